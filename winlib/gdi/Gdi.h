#pragma once

// The drawing services: 32-bit bitmaps, device contexts that draw on them, and system colours.
// As in the system's own API, a failure gives a null handle and GetLastErrorText() then tells
// why, or is empty; the window library above turns that into its exceptions. What the handles
// point at is the services' own (GdiObjects.h); a created object comes with an owning handle.

#include <cstdint>
#include <memory>
#include <string>

using COLORREF = std::uint32_t; // 0x00BBGGRR
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

namespace winlib {
struct BitmapObject;
struct DeviceContext;
} // namespace winlib

using HBITMAP = winlib::BitmapObject*;
using HDC = winlib::DeviceContext*;

void DeleteObject(HBITMAP bitmap);
void DeleteDC(HDC dc);

namespace winlib {

struct TDeleteObject
{
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
struct TDeleteDC
{
    void operator()(HDC dc) const { DeleteDC(dc); }
};
// The one owner of a bitmap or a device context, which goes with it.
using TBitmapHandle = std::unique_ptr<BitmapObject, TDeleteObject>;
using TDCHandle = std::unique_ptr<DeviceContext, TDeleteDC>;

} // namespace winlib

// A bitmap of width × height in the display's pixel format, black.
winlib::TBitmapHandle CreateBitmap(int width, int height);
// A device context that draws on the bitmap selected into it, none at first.
winlib::TDCHandle CreateCompatibleDC();
// Returns the bitmap selected before; the context does not own either.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);

const std::string& GetLastErrorText();

// Outside the bitmap: CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour written, or CLR_INVALID when (x, y) is outside the bitmap.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// Fills the rectangle, clipped to the bitmap, with a solid brush of the colour.
void FillRect(HDC dc, const TRect& rect, COLORREF brush);

namespace winlib {
constexpr int SystemColorCount = 31;
// The desktop's colour for an index below SystemColorCount; 0 for one that names none.
COLORREF PaletteColor(int index);
} // namespace winlib

// The desktop's colour for a system colour index; 0 for an index that names none. The range test
// is inline, so that the invalid colour written as black costs no call.
inline COLORREF GetSysColor(int index)
{
    return static_cast<unsigned>(index) < winlib::SystemColorCount ? winlib::PaletteColor(index)
                                                                   : 0;
}

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNTEXT = 18;
