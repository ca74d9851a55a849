#include "winlib/gdi/PixelView.h"
#include "winlib/platform/Platform.h"
#include "winlib/qt/GraphicBridge.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include <array>
#include <optional>

// The drawing services' pixels on Qt: 32-bit images.

namespace winlib {

namespace {

struct TQtPixelStore : TPixelStore
{
    explicit TQtPixelStore(QImage image) : Image(std::move(image))
    {
        Bits = Image.bits();
        Stride = Image.bytesPerLine();
        Width = Image.width();
        Height = Image.height();
    }

    QImage Image;
};

} // namespace

std::unique_ptr<TPixelStore> NewPixelStore(int width, int height, std::string& error)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() && width > 0 && height > 0) {
        error.clear(); // Qt gives no reason
        return nullptr;
    }
    return std::make_unique<TQtPixelStore>(std::move(image));
}

std::unique_ptr<TPixelStore> DecodePicture(std::span<const std::uint8_t> file)
{
    QImage decoded;
    if (!decoded.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"))
        return nullptr;
    return std::make_unique<TQtPixelStore>(decoded.convertToFormat(QImage::Format_RGB32));
}

namespace {

// Whether the target ignores the unused byte of what is drawn on it: an RGB32 image (the offscreen
// backing store) does, and so does the store of an X11 window without alpha, whose image Qt keeps
// with alpha only to blend faster: the window has a depth of 24, and the server drops the byte.
// Any other target with alpha takes a 0 there for transparency.
bool IgnoresUnusedByte(const QPainter& painter)
{
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device->devType() != QInternal::Image)
        return false;
    if (static_cast<const QImage*>(device)->format() == QImage::Format_RGB32)
        return true;
    const auto* widget = dynamic_cast<const QWidget*>(painter.device());
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    QBackingStore* store = widget->backingStore();
    const QWindow* window = widget->window()->windowHandle();
    return store && store->paintDevice() == device && window && !window->format().hasAlpha();
}

} // namespace

void PaintPixels(TPainter& painter, const TPaintedPixels& pixels, int left, int top, int width,
                 int height)
{
    const QRect target(left, top, width, height);
    // Foreign pixels are drawn where they lie where the target ignores their unused byte and
    // their rows are 32-bit aligned, as QImage needs them: a copy would cost the program's start
    // a third of a millisecond and half a megabyte. Bottom-up rows are drawn through a flip.
    const std::ptrdiff_t rowBytes = pixels.Stride < 0 ? -pixels.Stride : pixels.Stride;
    const std::uint8_t* lowest =
        pixels.Stride < 0 ? pixels.Bits + (pixels.Height - 1) * pixels.Stride : pixels.Bits;
    if (!pixels.Store && reinterpret_cast<std::uintptr_t>(lowest) % 4 == 0 && rowBytes % 4 == 0 &&
        IgnoresUnusedByte(painter)) {
        const QImage inPlace(lowest, pixels.Width, pixels.Height, rowBytes, QImage::Format_RGB32);
        const QTransform before = painter.transform();
        if (pixels.Stride < 0)
            painter.setTransform(QTransform(1, 0, 0, -1, 0, 2 * top + height), true);
        painter.drawImage(target, inPlace);
        painter.setTransform(before);
        return;
    }
    // Elsewhere from an upright copy with the unused byte set; foreign pixels never change, so
    // one copy serves every paint.
    if (!pixels.Store) {
        QImage copy(pixels.Width, pixels.Height, QImage::Format_RGB32);
        CopyUpright(pixels.Bits, pixels.Stride, pixels.Width, pixels.Height, copy.bits(),
                    copy.bytesPerLine());
        pixels.Store = std::make_unique<TQtPixelStore>(std::move(copy));
    }
    painter.drawImage(target, static_cast<const TQtPixelStore&>(*pixels.Store).Image);
}

std::uint32_t SystemColor(int index)
{
    struct Entry
    {
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    using P = QPalette;
    // Indices 0 to 30 of the classic system colours, taken from the desktop's palette.
    static constexpr std::array<std::optional<Entry>, 31> table{{
        Entry{P::Active, P::Button},            // scroll bar
        Entry{P::Active, P::Dark},              // desktop
        Entry{P::Active, P::Highlight},         // active caption
        Entry{P::Inactive, P::Highlight},       // inactive caption
        Entry{P::Active, P::Window},            // menu
        Entry{P::Active, P::Base},              // window
        Entry{P::Active, P::Shadow},            // window frame
        Entry{P::Active, P::WindowText},        // menu text
        Entry{P::Active, P::WindowText},        // window text
        Entry{P::Active, P::HighlightedText},   // caption text
        Entry{P::Active, P::Window},            // active border
        Entry{P::Active, P::Window},            // inactive border
        Entry{P::Active, P::Mid},               // application workspace
        Entry{P::Active, P::Highlight},         // highlight
        Entry{P::Active, P::HighlightedText},   // highlight text
        Entry{P::Active, P::Button},            // button face
        Entry{P::Active, P::Dark},              // button shadow
        Entry{P::Disabled, P::Text},            // grey text
        Entry{P::Active, P::ButtonText},        // button text
        Entry{P::Inactive, P::HighlightedText}, // inactive caption text
        Entry{P::Active, P::Light},             // button highlight
        Entry{P::Active, P::Shadow},            // 3-D dark shadow
        Entry{P::Active, P::Midlight},          // 3-D light
        Entry{P::Active, P::ToolTipText},       // tooltip text
        Entry{P::Active, P::ToolTipBase},       // tooltip background
        std::nullopt,                           // 25: none
        Entry{P::Active, P::Link},              // hot-tracked item
        Entry{P::Active, P::Highlight},         // active caption gradient
        Entry{P::Inactive, P::Highlight},       // inactive caption gradient
        Entry{P::Active, P::Highlight},         // menu highlight
        Entry{P::Active, P::Window},            // menu bar
    }};
    if (!table[index])
        return 0;
    const QColor c = QGuiApplication::palette().color(table[index]->Group, table[index]->Role);
    return static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace winlib
