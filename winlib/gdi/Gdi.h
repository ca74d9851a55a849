#pragma once

// The drawing services: 32-bit bitmaps, device contexts that draw on them, and system colours.
// Failures are reported as null handles; GetLastErrorText() then tells why, or is empty.

#include <cstddef>
#include <cstdint>
#include <cstring>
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

struct Storage;

// A bitmap's pixels: rows of 32-bit words 0xXXRRGGBB (blue, green, red, unused byte in memory).
struct BitmapObject
{
    std::uint8_t* Bits = nullptr; // the top row
    std::ptrdiff_t Stride = 0;    // from one row to the one below it; negative for bottom-up data
    int Width = 0;
    int Height = 0;
    bool Shared = false; // the pixels belong to someone else and are copied before a write
    std::unique_ptr<Storage> Store; // what keeps the pixels and their painted copy
};
using HBITMAP = BitmapObject*;

struct DeviceContext
{
    HBITMAP Bitmap = nullptr;
};
using HDC = DeviceContext*;

// A bitmap of width × height in the display's pixel format, black.
HBITMAP CreateBitmap(int width, int height);
// A bitmap over foreign 32-bit pixels, which must outlive it; they are copied before a write.
HBITMAP CreateSharedBitmap(const std::uint8_t* topRow, std::ptrdiff_t stride, int width,
                           int height);
void DeleteObject(HBITMAP bitmap);

// Owns a bitmap, which goes with DeleteObject.
struct TDeleteObject
{
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using TBitmapHandle = std::unique_ptr<BitmapObject, TDeleteObject>;

HDC CreateCompatibleDC();
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
void DeleteDC(HDC dc);

const std::string& GetLastErrorText();

// Gives the bitmap pixels of its own before they are written.
void UnshareBitmap(HBITMAP bitmap);

// What the pixel calls need of a bitmap, one load away from whoever holds it.
struct PixelView
{
    std::uint8_t* Bits = nullptr;
    std::ptrdiff_t Stride = 0;
    unsigned Width = 0; // 0: nothing is inside
    unsigned Height = 0;
};

inline PixelView ViewOf(HBITMAP b)
{
    if (!b)
        return {};
    return {b->Bits, b->Stride, static_cast<unsigned>(b->Width), static_cast<unsigned>(b->Height)};
}

inline bool Contains(const PixelView& v, int x, int y)
{
    return static_cast<unsigned>(x) < v.Width && static_cast<unsigned>(y) < v.Height;
}

// Inside only. Unsigned offsets, as the bounds test has made them: no sign extension.
inline std::uint8_t* PixelAddress(const PixelView& v, int x, int y)
{
    return v.Bits + static_cast<unsigned>(y) * v.Stride +
           static_cast<std::size_t>(static_cast<unsigned>(x)) * 4;
}

// Foreign pixels need not be aligned, so they are moved as bytes; this costs nothing on x86.
inline std::uint32_t LoadPixel(const PixelView& v, int x, int y)
{
    std::uint32_t p;
    std::memcpy(&p, PixelAddress(v, x, y), sizeof p);
    return p;
}

// Only a bitmap's own, aligned pixels are written.
inline void StorePixel(const PixelView& v, int x, int y, std::uint32_t p)
{
    *reinterpret_cast<std::uint32_t*>(PixelAddress(v, x, y)) = p;
}

// Pixel words 0xXXRRGGBB and colours 0x00BBGGRR, each one byte swap: the compiler cancels the two
// swaps of a read followed by a write, which leaves setting the unused byte.
inline COLORREF ToColorRef(std::uint32_t p)
{
    return __builtin_bswap32(p << 8);
}

inline std::uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000 | __builtin_bswap32(c) >> 8;
}

inline COLORREF GetPixel(const PixelView& v, int x, int y)
{
    return Contains(v, x, y) ? ToColorRef(LoadPixel(v, x, y)) : CLR_INVALID;
}

inline COLORREF GetPixel(HDC dc, int x, int y)
{
    return GetPixel(ViewOf(dc->Bitmap), x, y);
}

// Returns the colour written, or CLR_INVALID when (x, y) is outside the bitmap.
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    HBITMAP b = dc->Bitmap;
    if (!Contains(ViewOf(b), x, y))
        return CLR_INVALID;
    if (b->Shared)
        UnshareBitmap(b);
    StorePixel(ViewOf(b), x, y, ToPixel(color));
    return color & 0x00FFFFFF;
}

// Fills the rectangle, clipped to the bitmap, with a solid brush of the colour.
void FillRect(HDC dc, const TRect& rect, COLORREF brush);

constexpr int SystemColorCount = 31;
// The desktop's colour for an index below SystemColorCount; 0 for one that names none.
COLORREF PaletteColor(int index);

// The desktop's colour for a system colour index; 0 for an index that names none. The range test
// is inline, so that the invalid colour written as black costs no call.
inline COLORREF GetSysColor(int index)
{
    return static_cast<unsigned>(index) < SystemColorCount ? PaletteColor(index) : 0;
}

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNTEXT = 18;
