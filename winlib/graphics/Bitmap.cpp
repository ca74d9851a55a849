#include "winlib/graphics/Bitmap.h"
#include "winlib/gdi/GdiObjects.h"
#include "winlib/graphics/GdiCheck.h"
#include "winlib/graphics/PictureFormats.h"
#include "winlib/platform/Platform.h"

using namespace winlib;

int TBitmap::Width() const
{
    return m_handle ? m_handle->Width : 0;
}

int TBitmap::Height() const
{
    return m_handle ? m_handle->Height : 0;
}

TCanvas* TBitmap::Canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<TCanvas>(*this);
    return m_canvas.get();
}

void TBitmap::SetSize(int width, int height)
{
    TBitmapHandle bitmap = GDICheck(CreateBitmap(width, height));
    const TDCHandle dc = GDICheck(CreateCompatibleDC());
    // The context only borrows the bitmap, which is why ownership can still move to Replace below.
    SelectObject(dc.get(), bitmap.get());
    FillRect(dc.get(), TRect{0, 0, width, height}, ColorToRGB(clWhite));
    Replace(std::move(bitmap));
}

void TBitmap::LoadFromResourceName(const String& name)
{
    // Read in place: the program's image holds the bytes for as long as the bitmap needs them.
    const auto resource = ProgramResource(name);
    if (!resource)
        throw Exception("Resource " + name + " not found");
    Replace(ReadPicture(*resource));
}

void TBitmap::Replace(TBitmapHandle handle)
{
    // The canvas's device context and pixel views point into the old bitmap, which the next
    // assignment deletes.
    if (m_canvas)
        m_canvas->FreeHandle();
    m_handle = std::move(handle);
    Changed();
}

void TBitmap::Draw(TPainter& painter, const TRect& rect)
{
    if (m_handle)
        PaintBitmap(painter, m_handle.get(), rect);
    if (m_canvas)
        m_canvas->PaintDone();
}
