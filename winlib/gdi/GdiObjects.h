#pragma once

// What the drawing services' handles point at, for the window library's own sources and tests;
// not for programs.

#include "winlib/gdi/Gdi.h"
#include "winlib/gdi/PixelView.h"
#include "winlib/platform/Platform.h"

#include <memory>
#include <vector>

namespace winlib {

struct BitmapObject
{
    std::uint8_t* Bits = nullptr; // the top row
    std::ptrdiff_t Stride = 0;    // from one row to the one below it; negative for bottom-up data
    int Width = 0;
    int Height = 0;
    bool Shared = false; // the pixels belong to someone else and are copied before a write
    std::vector<std::uint8_t*> Rows; // each row's first pixel, for the pixel calls: SetBits
    // The platform's own pixels; for foreign ones, what the platform keeps to paint them from.
    std::unique_ptr<TPixelStore> Store;
};

struct DeviceContext
{
    HBITMAP Bitmap = nullptr;
};

// Points the bitmap of its width and height at its pixels, its table of rows with them.
inline void SetBits(BitmapObject& b, std::uint8_t* bits, std::ptrdiff_t stride)
{
    b.Bits = bits;
    b.Stride = stride;
    b.Rows.resize(static_cast<std::size_t>(b.Height));
    for (std::size_t y = 0; y < b.Rows.size(); ++y)
        b.Rows[y] = bits + static_cast<std::ptrdiff_t>(y) * stride;
}

inline PixelView ViewOf(HBITMAP b)
{
    if (!b)
        return {};
    return {b->Rows.data(), b->Bits, static_cast<unsigned>(b->Width),
            static_cast<unsigned>(b->Height)};
}

// A bitmap over foreign 32-bit pixels, which must outlive it; they are copied before a write.
TBitmapHandle CreateSharedBitmap(const std::uint8_t* topRow, std::ptrdiff_t stride, int width,
                                 int height);
// A bitmap that owns the platform's pixels.
TBitmapHandle CreateBitmapFromStore(std::unique_ptr<TPixelStore> store);
// Gives the bitmap pixels of its own before they are written; false when the system has none.
bool UnshareBitmap(HBITMAP bitmap);
// Draws the bitmap into the rectangle of the window being painted.
void PaintBitmap(TPainter& painter, HBITMAP bitmap, const TRect& target);

} // namespace winlib
