#pragma once

// The pixels of a bitmap as the drawing services and the canvas's inline accessors reach them:
// rows of 32-bit words 0xXXRRGGBB (blue, green, red, unused byte in memory). The program's loops
// inline the accessors, so this layout reaches them too; what the handles point at does not.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace winlib {

// What the pixel calls need of a bitmap, one load away from whoever holds it. A table of the
// rows' addresses spares each read a multiplication by the stride, whichever way up the rows lie.
struct PixelView
{
    std::uint8_t* const* Rows = nullptr; // each row's first pixel, from the top row down
    std::uint8_t* Top = nullptr;         // the top row's first pixel
    unsigned Width = 0;                  // 0: nothing is inside
    unsigned Height = 0;
};

inline bool Contains(const PixelView& v, int x, int y)
{
    return static_cast<unsigned>(x) < v.Width && static_cast<unsigned>(y) < v.Height;
}

// Inside only. Unsigned offsets, as the bounds test has made them: no sign extension.
inline std::uint8_t* PixelAddress(const PixelView& v, int x, int y)
{
    return v.Rows[static_cast<unsigned>(y)] +
           static_cast<std::size_t>(static_cast<unsigned>(x)) * 4;
}

// Foreign pixels need not be aligned, so they are moved as bytes; this costs nothing on x86.
inline std::uint32_t LoadPixel(const std::uint8_t* address)
{
    std::uint32_t p;
    std::memcpy(&p, address, sizeof p);
    return p;
}

inline std::uint32_t LoadPixel(const PixelView& v, int x, int y)
{
    return LoadPixel(PixelAddress(v, x, y));
}

// Only a bitmap's own, aligned pixels are written, and those lie top row first with no gap between
// rows. So a write finds its place from the width it has just tested, not through the row table:
// the store's address then waits on no further loads, which makes "Zmenši" 7 % faster.
inline void StorePixel(const PixelView& v, int x, int y, std::uint32_t p)
{
    const std::size_t index =
        static_cast<std::size_t>(static_cast<unsigned>(y)) * v.Width + static_cast<unsigned>(x);
    *reinterpret_cast<std::uint32_t*>(v.Top + index * 4) = p;
}

// Pixel words 0xXXRRGGBB and colours 0x00BBGGRR, each one byte swap: the compiler cancels the two
// swaps of a read followed by a write, which leaves setting the unused byte.
inline std::uint32_t ToColorRef(std::uint32_t p)
{
    return __builtin_bswap32(p << 8);
}

inline std::uint32_t ToPixel(std::uint32_t c)
{
    return 0xFF000000 | __builtin_bswap32(c) >> 8;
}

// Copies width × height pixels whose rows lie stride apart from the top row (negative for
// bottom-up ones) to rows that lie toStride apart, top row first, with the unused byte set, so
// that no target takes it for transparency.
inline void CopyUpright(const std::uint8_t* top, std::ptrdiff_t stride, int width, int height,
                        std::uint8_t* to, std::ptrdiff_t toStride)
{
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = top + y * stride;
        auto* row = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < width; ++x)
            row[x] = LoadPixel(from + static_cast<std::ptrdiff_t>(x) * 4) | 0xFF000000;
    }
}

// The colour at (x, y), 0x00BBGGRR; outside: the invalid colour.
inline std::uint32_t ReadPixel(const PixelView& v, int x, int y)
{
    return Contains(v, x, y) ? ToColorRef(LoadPixel(v, x, y)) : 0xFFFFFFFF;
}

} // namespace winlib
