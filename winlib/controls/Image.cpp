#include "winlib/controls/Image.h"
#include "winlib/classes/ClassRegistry.h"
#include "winlib/controls/ControlBridge.h"
#include "winlib/graphics/Bitmap.h"
#include "winlib/graphics/GraphicBridge.h"
#include "winlib/graphics/PictureFormats.h"
#include "winlib/streaming/Reader.h"

#include <QAccessible>
#include <QAccessibleWidget>

using namespace winlib;

namespace {

[[maybe_unused]] const bool s_registered = RegisterClass<TImage>("TImage");

// What assistive technology says when a panel shows a new picture: its name, from its hint, and
// that it changed.
QString ChangeText(const TImage& image)
{
    return QString::fromStdString(image.Hint()) + QStringLiteral(" changed");
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement event, and screen readers drop what other objects than the
// focused one report, except that a notification has shown: Orca 43 speaks that whatever has the
// focus. The panel's notice is an empty widget that shows for a moment; its name says what
// changed. A changed description on the focused button would be spoken too, but Qt 6.4 sends
// the object in place of the new text, which Orca refuses.
class ChangeNotice : public QWidget
{
public:
    explicit ChangeNotice(QWidget* panel) : QWidget(panel)
    {
        setGeometry(0, 0, 0, 0);
        hide();
    }

    void Announce()
    {
        show();
        hide();
    }
};
#endif

class ImageWidget : public QWidget
{
public:
    explicit ImageWidget(TImage& image) : m_image(image) {}

    const TImage& Image() const { return m_image; }
    void PictureChanged()
    {
        m_changed = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TPainter painter(this);
        m_image.Paint(painter);
        // Assistive technology hears of a new picture once it is on screen: once per command,
        // however many pixels it wrote. The first paint shows the panel as it starts, which is
        // no change. Qt passes no VisibleDataChanged on to AT-SPI; of the events it does pass
        // on, a changed description is the one that sends a listener back to read the panel.
        // Screen readers speak only the announcement.
        if (m_changed && m_painted && QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            QAccessibleAnnouncementEvent announcement(this, ChangeText(m_image));
            QAccessible::updateAccessibility(&announcement);
#else
            m_notice->Announce();
#endif
        }
        m_changed = false;
        m_painted = true;
    }

private:
    TImage& m_image;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    ChangeNotice* m_notice = new ChangeNotice(this); // owned by this widget, as its child
#endif
    bool m_changed = false;
    bool m_painted = false;
};

// A panel is a picture to assistive technology. It has no caption, so its hint names it.
class ImageAccessible : public QAccessibleWidget
{
public:
    explicit ImageAccessible(ImageWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QString::fromStdString(static_cast<ImageWidget*>(widget())->Image().Hint());
        return QAccessibleWidget::text(t);
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
class NoticeAccessible : public QAccessibleWidget
{
public:
    explicit NoticeAccessible(ChangeNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return ChangeText(static_cast<ImageWidget*>(widget()->parentWidget())->Image());
        return QAccessibleWidget::text(t);
    }
};
#endif

QAccessibleInterface* ImageAccessibleFactory(const QString&, QObject* object)
{
    if (auto* widget = dynamic_cast<ImageWidget*>(object))
        return new ImageAccessible(widget);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* notice = dynamic_cast<ChangeNotice*>(object))
        return new NoticeAccessible(notice);
#endif
    return nullptr;
}

// The factory goes in before the first panel's widget exists, which assistive technology may be
// told of as soon as it is made.
std::unique_ptr<TControlWidget> MakeImageWidget(TImage& image)
{
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(&ImageAccessibleFactory), true);
    return MakeControlWidget(std::make_unique<ImageWidget>(image));
}

} // namespace

TImage::TImage(TComponent* Owner)
    : TControl(Owner, MakeImageWidget(*this)),
      m_picture([this](TObject*) { static_cast<ImageWidget*>(WidgetOf(*this))->PictureChanged(); })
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
