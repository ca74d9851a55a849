#include "winlib/graphics/Bitmap.h"
#include "winlib/gdi/GdiBridge.h"
#include "winlib/graphics/GraphicBridge.h"
#include "winlib/graphics/PictureFormats.h"

#include <QResource>

namespace {

[[noreturn]] void OutOfResources()
{
    const std::string& reason = GetLastErrorText();
    throw EOutOfResources(reason.empty() ? "Out of system resources" : reason);
}

} // namespace

TCanvas* TBitmap::Canvas()
{
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvas>(*this);
        m_canvas->OnChange = [this](TObject*) { Changed(); };
    }
    return m_canvas.get();
}

void TBitmap::SetSize(int width, int height)
{
    TBitmapHandle bitmap(CreateBitmap(width, height));
    if (!bitmap)
        OutOfResources();
    HDC dc = CreateCompatibleDC();
    if (!dc)
        OutOfResources();
    SelectObject(dc, bitmap.get());
    FillRect(dc, TRect{0, 0, width, height}, ColorToRGB(clWhite));
    DeleteDC(dc);
    Replace(std::move(bitmap));
}

void TBitmap::LoadFromResourceName(const String& name)
{
    const QResource resource(QStringLiteral(":/") + QString::fromStdString(name));
    if (!resource.isValid())
        throw Exception("Resource " + name + " not found");
    // Only plainly stored bytes stay in the program's image for as long as the bitmap needs them.
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        throw Exception("Resource " + name + " is compressed");
    TPictureRead read = ReadPicture({resource.data(), static_cast<std::size_t>(resource.size())});
    switch (read.Error) {
    case TPictureError::None:
        break;
    case TPictureError::NotAPicture:
        throw Exception("Bitmap image is not valid");
    case TPictureError::OutOfResources:
        OutOfResources();
    }
    Replace(std::move(read.Bitmap));
}

void TBitmap::Replace(TBitmapHandle handle)
{
    if (m_canvas)
        m_canvas->FreeHandle();
    m_handle = std::move(handle);
    Changed();
}

void TBitmap::Draw(TPainter& painter, const TRect& rect)
{
    if (m_handle)
        PaintBitmap(painter, m_handle.get(),
                    QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
    if (m_canvas)
        m_canvas->PaintDone();
}
