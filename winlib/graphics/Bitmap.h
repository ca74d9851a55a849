#pragma once

#include "winlib/gdi/Gdi.h"
#include "winlib/graphics/Canvas.h"
#include "winlib/graphics/Graphic.h"
#include "winlib/sysutils/Exceptions.h"

#include <memory>

// A 32-bit bitmap with a canvas.
class TBitmap : public TGraphic
{
public:
    int Width() const override;
    int Height() const override;
    HBITMAP Handle() const { return m_handle.get(); }
    TCanvas* Canvas();

    // Replaces the pixels with white ones of the new size.
    void SetSize(int width, int height);
    // Loads a picture file from the program's embedded resources, of a kind PictureFormats reads.
    void LoadFromResourceName(const String& name);

    void Draw(winlib::TPainter& painter, const TRect& rect) override;

private:
    friend class TCanvas; // tells of the changes it draws
    void Replace(winlib::TBitmapHandle handle);

    winlib::TBitmapHandle m_handle;
    std::unique_ptr<TCanvas> m_canvas; // goes before the bitmap it draws on
};
