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

    HDC Handle()
    {
        if (!m_handle)
            CreateHandle();
        return m_handle;
    }
    TColor BrushColor() const { return m_brushColor; }

    // Outside the bitmap: the invalid colour.
    TColor Pixels(int X, int Y) { return static_cast<TColor>(GetPixel(Handle(), X, Y)); }
    // Outside the bitmap: nothing.
    void SetPixels(int X, int Y, TColor Color)
    {
        SetPixel(Handle(), X, Y, ColorToRGB(Color));
        Changed();
    }
    void FillRect(const TRect& Rect);

    // Raised once for any number of changes, until PaintDone() says they have been shown.
    TNotifyEvent OnChange;
    void PaintDone() { m_changeReported = false; }

    // Gives the device context back; the next drawing takes a new one.
    void FreeHandle();
    static void FreeMemoryContexts();

private:
    void Changed()
    {
        if (!m_changeReported)
            ReportChange();
    }
    void ReportChange();
    void CreateHandle();

    TBitmap& m_bitmap;
    HDC m_handle = nullptr;
    TColor m_brushColor = clWhite; // solid; nothing changes it
    bool m_changeReported = false;
};
