#include "winlib/controls/Image.h"
#include "winlib/classes/ClassRegistry.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/graphics/PictureFormats.h"
#include "winlib/streaming/Reader.h"

using namespace winlib;

namespace {

[[maybe_unused]] const bool s_registered = RegisterClass<TImage>("TImage");

} // namespace

TImage::TImage(TComponent* Owner)
    : TControl(Owner, &NewImageWindow),
      m_picture([this](TObject*) { static_cast<TImageWindow&>(Window()).PictureChanged(); })
{
}

TCanvas* TImage::Canvas()
{
    if (!m_picture.Graphic()) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(Width(), Height());
        m_picture.SetGraphic(std::move(bitmap));
    }
    auto* bitmap = dynamic_cast<TBitmap*>(m_picture.Graphic());
    if (!bitmap)
        throw EInvalidOperation("Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::SetCenter(bool center)
{
    m_center = center;
    Invalidate();
}

void TImage::SetProportional(bool proportional)
{
    m_proportional = proportional;
    Invalidate();
}

TRect TImage::DestRect() const
{
    std::int64_t w = m_picture.Width();
    std::int64_t h = m_picture.Height();
    const int cw = Width();
    const int ch = Height();
    if (m_proportional && w > 0 && h > 0 && (w > cw || h > ch)) {
        if (w * ch > h * cw) {
            h = h * cw / w;
            w = cw;
        } else {
            w = w * ch / h;
            h = ch;
        }
    }
    int x = 0;
    int y = 0;
    if (m_center) {
        x = static_cast<int>((cw - w) / 2);
        y = static_cast<int>((ch - h) / 2);
    }
    return TRect{x, y, x + static_cast<int>(w), y + static_cast<int>(h)};
}

void TImage::Paint(TPainter& painter)
{
    // Without a picture the panel draws nothing and its parent shows through.
    if (TGraphic* graphic = m_picture.Graphic())
        graphic->Draw(painter, DestRect());
}

bool TImage::ReadProperty(TReader& reader, const TPropertyNode& property)
{
    if (property.Name == "Center")
        SetCenter(reader.ReadBoolean(property));
    else if (property.Name == "Proportional")
        SetProportional(reader.ReadBoolean(property));
    else if (property.Name == "Picture.Resource") {
        const String name = reader.ReadString(property);
        auto bitmap = std::make_unique<TBitmap>();
        try {
            bitmap->LoadFromResourceName(name);
        } catch (const EOutOfResources&) {
            throw; // the system's fault, not the description's
        } catch (const Exception& e) {
            const String found = "'" + name + "': " + e.Message();
            DescriptionError(property.Line, "expected an embedded " + PictureFormatNames() +
                                                " picture for " + property.Name + ", found " +
                                                found);
        }
        m_picture.SetGraphic(std::move(bitmap));
    } else
        return TControl::ReadProperty(reader, property);
    return true;
}
