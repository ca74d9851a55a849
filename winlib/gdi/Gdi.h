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

// Foreign pixels need not be aligned, so they are moved as bytes; this costs nothing on x86.
inline std::uint32_t LoadPixel(HBITMAP b, int x, int y)
{
    std::uint32_t v;
    std::memcpy(&v, b->Bits + y * b->Stride + x * 4, sizeof v);
    return v;
}

// Only a bitmap's own, aligned pixels are written.
inline void StorePixel(HBITMAP b, int x, int y, std::uint32_t v)
{
    reinterpret_cast<std::uint32_t*>(b->Bits + y * b->Stride)[x] = v;
}

inline bool Contains(HBITMAP b, int x, int y)
{
    return b && static_cast<unsigned>(x) < static_cast<unsigned>(b->Width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(b->Height);
}

inline COLORREF GetPixel(HDC dc, int x, int y)
{
    if (!Contains(dc->Bitmap, x, y))
        return CLR_INVALID;
    return __builtin_bswap32(LoadPixel(dc->Bitmap, x, y)) >> 8;
}

inline std::uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000 | (__builtin_bswap32(c) >> 8);
}

// Returns the colour written, or CLR_INVALID when (x, y) is outside the bitmap.
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    HBITMAP b = dc->Bitmap;
    if (!Contains(b, x, y))
        return CLR_INVALID;
    if (b->Shared)
        UnshareBitmap(b);
    StorePixel(b, x, y, ToPixel(color));
    return color & 0x00FFFFFF;
}

// Fills the rectangle, clipped to the bitmap, with a solid brush of the colour.
void FillRect(HDC dc, const TRect& rect, COLORREF brush);

// The desktop's colour for a system colour index; 0 for an index that names none.
COLORREF GetSysColor(int index);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNTEXT = 18;
