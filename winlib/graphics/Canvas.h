#pragma once

#include "winlib/gdi/Gdi.h"
#include "winlib/graphics/Color.h"
#include "winlib/sysutils/Object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class TBitmap;

// The drawing surface of a bitmap, and the one owner of what drawing on it needs: the device
// context, taken from the drawing services at the first drawing and given back when the
// application goes idle; the views of the bitmap's pixels that the inline accessors go through;
// and whether the bitmap has told of a change since it was last painted.
class TCanvas : public TObject
{
public:
    explicit TCanvas(TBitmap& bitmap);
    ~TCanvas() override;

    TColor BrushColor() const { return m_brushColor; }

    // Outside the bitmap: the invalid colour. The first read takes the device context.
    TColor Pixels(int X, int Y)
    {
        if (!Inside(m_reading, X, Y) && !m_handle) [[unlikely]]
            CreateHandle();
        return Inside(m_reading, X, Y) ? static_cast<TColor>(ToColorRef(Load(m_reading, X, Y)))
                                       : static_cast<TColor>(CLR_INVALID);
    }
    // Outside the bitmap: nothing. The first write of a command also tells of the change.
    void SetPixels(int X, int Y, TColor Color)
    {
        const std::uint32_t pixel = ToPixel(ColorToRGB(Color));
        if (Inside(m_writing, X, Y)) [[likely]]
            Store(m_writing, X, Y, pixel);
        else
            SetPixelsOutsideView(X, Y, pixel);
    }
    void FillRect(const TRect& Rect);

    // The bitmap has been painted: its next change is told again.
    void PaintDone();
    // Gives the device context back; the next drawing takes a new one.
    void FreeHandle();

private:
    struct TIdleRelease; // Canvas.cpp

    // The bitmap's pixels as the inline accessors reach them: rows of 32-bit words 0xXXRRGGBB
    // (blue, green, red, unused byte in memory), as the drawing services lay them out.
    struct TView
    {
        std::uint8_t* Bits = nullptr; // the top row
        std::ptrdiff_t Stride = 0;    // from one row to the one below it; negative for bottom-up
        unsigned Width = 0;           // 0: nothing is inside
        unsigned Height = 0;
    };
    static bool Inside(const TView& v, int x, int y)
    {
        return static_cast<unsigned>(x) < v.Width && static_cast<unsigned>(y) < v.Height;
    }
    // Inside only. Unsigned offsets, as the bounds test has made them: no sign extension.
    static std::uint8_t* Address(const TView& v, int x, int y)
    {
        return v.Bits + static_cast<unsigned>(y) * v.Stride +
               static_cast<std::size_t>(static_cast<unsigned>(x)) * 4;
    }
    // Foreign pixels need not be aligned, so they are moved as bytes; this costs nothing on x86.
    static std::uint32_t Load(const TView& v, int x, int y)
    {
        std::uint32_t p;
        std::memcpy(&p, Address(v, x, y), sizeof p);
        return p;
    }
    // Only a bitmap's own, aligned pixels are written.
    static void Store(const TView& v, int x, int y, std::uint32_t p)
    {
        *reinterpret_cast<std::uint32_t*>(Address(v, x, y)) = p;
    }
    // Pixel words and colours 0x00BBGGRR, each one byte swap: the compiler cancels the two swaps
    // of a read followed by a write, which leaves setting the unused byte.
    static COLORREF ToColorRef(std::uint32_t p) { return __builtin_bswap32(p << 8); }
    static std::uint32_t ToPixel(COLORREF c) { return 0xFF000000 | __builtin_bswap32(c) >> 8; }

    HDC Handle()
    {
        if (!m_handle)
            CreateHandle();
        return m_handle.get();
    }
    void CreateHandle();
    void SetPixelsOutsideView(int X, int Y, std::uint32_t Pixel);
    void Changed();
    void Keep(winlib::TDCHandle handle, bool changeTold);

    TBitmap& m_bitmap;
    winlib::TDCHandle m_handle;
    // The bitmap's pixels where reads and writes need no more than the bounds test. Empty until
    // the device context is taken; for writes also until the change is told and the pixels are
    // the bitmap's own. Only the canvas draws on its bitmap, so the views stay true.
    TView m_reading;
    TView m_writing;
    TColor m_brushColor = clWhite; // solid; nothing changes it
    bool m_changeTold = false;
    std::unique_ptr<TIdleRelease> m_idleRelease;
};
