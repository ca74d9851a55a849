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

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    m_canvas.reset();
    DeleteObject(m_handle);
}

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
    HBITMAP bitmap = CreateBitmap(width, height);
    if (!bitmap)
        OutOfResources();
    HDC dc = CreateCompatibleDC();
    if (!dc) {
        DeleteObject(bitmap);
        OutOfResources();
    }
    SelectObject(dc, bitmap);
    FillRect(dc, TRect{0, 0, width, height}, ColorToRGB(clWhite));
    DeleteDC(dc);
    Replace(bitmap);
}

void TBitmap::LoadFromResourceName(const String& name)
{
    const QResource resource(QStringLiteral(":/") + QString::fromStdString(name));
    if (!resource.isValid())
        throw Exception("Resource " + name + " not found");
    // Only plainly stored bytes stay in the program's image for as long as the bitmap needs them.
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        throw Exception("Resource " + name + " is compressed");
    const TPictureRead read =
        ReadPicture({resource.data(), static_cast<std::size_t>(resource.size())});
    switch (read.Error) {
    case TPictureError::None:
        break;
    case TPictureError::NotAPicture:
        throw Exception("Bitmap image is not valid");
    case TPictureError::OutOfResources:
        OutOfResources();
    }
    Replace(read.Bitmap);
}

void TBitmap::Replace(HBITMAP handle)
{
    if (m_canvas)
        m_canvas->FreeHandle();
    DeleteObject(m_handle);
    m_handle = handle;
    Changed();
}

void TBitmap::Draw(TPainter& painter, const TRect& rect)
{
    if (m_handle)
        PaintBitmap(painter, m_handle, QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
    if (m_canvas)
        m_canvas->PaintDone();
}
