#pragma once

// What the drawing services' handles point at, for the window library's own sources and tests;
// not for programs.

#include "winlib/gdi/Gdi.h"
#include "winlib/gdi/PixelView.h"
#include "winlib/platform/Platform.h"

#include <memory>

namespace winlib {

struct BitmapObject
{
    std::uint8_t* Bits = nullptr; // the top row
    std::ptrdiff_t Stride = 0;    // from one row to the one below it; negative for bottom-up data
    int Width = 0;
    int Height = 0;
    bool Shared = false; // the pixels belong to someone else and are copied before a write
    // The platform's own pixels; for foreign ones, what the platform keeps to paint them from.
    std::unique_ptr<TPixelStore> Store;
};

struct DeviceContext
{
    HBITMAP Bitmap = nullptr;
};

inline PixelView ViewOf(HBITMAP b)
{
    if (!b)
        return {};
    return {b->Bits, b->Stride, static_cast<unsigned>(b->Width), static_cast<unsigned>(b->Height)};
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
