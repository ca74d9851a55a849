#pragma once

#include "winlib/gdi/Gdi.h"
#include "winlib/gdi/PixelView.h"
#include "winlib/graphics/Color.h"
#include "winlib/platform/Platform.h"
#include "winlib/sysutils/Object.h"

#include <cstdint>
#include <optional>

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
        if (!winlib::Contains(m_reading, X, Y) && !m_handle) [[unlikely]]
            CreateHandle();
        return static_cast<TColor>(winlib::ReadPixel(m_reading, X, Y));
    }
    // Outside the bitmap: nothing. The first write of a command also tells of the change.
    void SetPixels(int X, int Y, TColor Color)
    {
        const std::uint32_t pixel = winlib::ToPixel(ColorToRGB(Color));
        if (winlib::Contains(m_writing, X, Y)) [[likely]]
            winlib::StorePixel(m_writing, X, Y, pixel);
        else
            SetPixelsOutsideView(X, Y, pixel);
    }
    void FillRect(const TRect& Rect);

    // The bitmap has been painted: its next change is told again.
    void PaintDone();
    // Gives the device context back; the next drawing takes a new one.
    void FreeHandle();

private:
    HDC Handle()
    {
        if (!m_handle)
            CreateHandle();
        return m_handle.get();
    }
    // Rare paths, cold so that the pixel loops keep their values in registers around them.
    [[gnu::cold]] void CreateHandle();
    [[gnu::cold]] void SetPixelsOutsideView(int X, int Y, std::uint32_t Pixel);
    void Changed();
    void Keep(winlib::TDCHandle handle, bool changeTold);

    TBitmap& m_bitmap;
    winlib::TDCHandle m_handle;
    // The bitmap's pixels where reads and writes need no more than the bounds test. Empty until
    // the device context is taken; for writes also until the change is told and the pixels are
    // the bitmap's own. Only the canvas draws on its bitmap, so the views stay true.
    winlib::PixelView m_reading;
    winlib::PixelView m_writing;
    TColor m_brushColor = clWhite; // solid; nothing changes it
    bool m_changeTold = false;
    // While the canvas holds a device context: the wait for the event loop to go idle, which
    // gives it back.
    std::optional<winlib::TIdleWatch> m_idleRelease;
};
