#pragma once

#include "winlib/classes/Object.h"
#include "winlib/gdi/Gdi.h"
#include "winlib/graphics/Color.h"

class TBitmap;

// The drawing surface of a bitmap. It takes a device context from the drawing services when it
// first draws and gives it back when the application goes idle.
class TCanvas : public TObject
{
public:
    explicit TCanvas(TBitmap& bitmap);
    ~TCanvas() override;

    TColor BrushColor() const { return m_brushColor; }

    // Outside the bitmap: the invalid colour. The first read takes the device context.
    TColor Pixels(int X, int Y)
    {
        if (!Contains(m_reading, X, Y) && !m_handle) [[unlikely]]
            CreateHandle();
        return static_cast<TColor>(GetPixel(m_reading, X, Y));
    }
    // Outside the bitmap: nothing. The first write of a command also reports the change.
    void SetPixels(int X, int Y, TColor Color)
    {
        const std::uint32_t pixel = ToPixel(ColorToRGB(Color));
        if (Contains(m_writing, X, Y)) [[likely]]
            StorePixel(m_writing, X, Y, pixel);
        else
            SetPixelFirst(X, Y, pixel);
    }
    void FillRect(const TRect& Rect);

    // Raised once for any number of changes, until PaintDone() says they have been shown.
    TNotifyEvent OnChange;
    void PaintDone();

    // Gives the device context back; the next drawing takes a new one.
    void FreeHandle();
    static void FreeMemoryContexts();

private:
    HDC Handle()
    {
        if (!m_handle)
            CreateHandle();
        return m_handle;
    }
    void CreateHandle();
    void SetPixelFirst(int X, int Y, std::uint32_t Pixel);
    void Changed();
    void UpdateViews();

    TBitmap& m_bitmap;
    HDC m_handle = nullptr;
    // The bitmap's pixels where reads and writes need no more than the bounds test. Empty until
    // the device context is taken; for writes also until the change is reported and the pixels
    // are the bitmap's own. Only the canvas draws on its bitmap, so the views stay true.
    PixelView m_reading;
    PixelView m_writing;
    TColor m_brushColor = clWhite; // solid; nothing changes it
    bool m_changeReported = false;
};
