#include "winlib/gdi/GdiBridge.h"
#include "winlib/gdi/GdiFaults.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace winlib {

struct Storage
{
    QImage Pixels; // the bitmap's own pixels; null for foreign ones
    QImage Opaque; // for foreign pixels: an upright copy to paint, made on the first paint
};

BitmapObject::~BitmapObject() = default;

namespace {

std::string s_lastError;

struct Fault
{
    int Succeeding = 0;
    std::string ErrorText;
};
std::array<std::optional<Fault>, 2> s_faults;

// True when the call is to fail now.
bool Failing(TGdiCall call)
{
    auto& fault = s_faults[static_cast<std::size_t>(call)];
    if (!fault)
        return false;
    if (fault->Succeeding > 0) {
        --fault->Succeeding;
        return false;
    }
    s_lastError = fault->ErrorText;
    return true;
}

TBitmapHandle NewBitmap(std::uint8_t* bits, std::ptrdiff_t stride, int width, int height,
                        bool shared, Storage store)
{
    TBitmapHandle bitmap(new BitmapObject);
    bitmap->Width = width;
    bitmap->Height = height;
    SetBits(*bitmap, bits, stride);
    bitmap->Shared = shared;
    bitmap->Store = std::make_unique<Storage>(std::move(store));
    return bitmap;
}

// A bitmap that owns the image and draws on its pixels.
TBitmapHandle BitmapOwningImage(QImage image)
{
    std::uint8_t* bits = image.bits();
    const std::ptrdiff_t stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    return NewBitmap(bits, stride, width, height, false, Storage{std::move(image), {}});
}

// An upright copy with the unused byte set, so that no target takes it for transparency.
QImage OpaqueCopy(HBITMAP bitmap)
{
    const PixelView from = ViewOf(bitmap);
    QImage copy(bitmap->Width, bitmap->Height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap->Height; ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(copy.scanLine(y));
        for (int x = 0; x < bitmap->Width; ++x)
            to[x] = LoadPixel(from, x, y) | 0xFF000000;
    }
    return copy;
}

} // namespace

TBitmapHandle CreateSharedBitmap(const std::uint8_t* topRow, std::ptrdiff_t stride, int width,
                                 int height)
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateBitmap))
        return nullptr;
    // Read-only memory: a write first gives the bitmap pixels of its own.
    return NewBitmap(const_cast<std::uint8_t*>(topRow), stride, width, height, true, {});
}

TBitmapHandle CreateBitmapFromImage(const QImage& image)
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateBitmap))
        return nullptr;
    return BitmapOwningImage(image.convertToFormat(QImage::Format_RGB32));
}

void UnshareBitmap(HBITMAP bitmap)
{
    Storage& store = *bitmap->Store;
    store.Pixels = OpaqueCopy(bitmap);
    store.Opaque = QImage();
    SetBits(*bitmap, store.Pixels.bits(), store.Pixels.bytesPerLine());
    bitmap->Shared = false;
}

COLORREF PaletteColor(int index)
{
    struct Entry
    {
        QPalette::ColorGroup Group;
        QPalette::ColorRole Role;
    };
    using P = QPalette;
    // Indices 0 to 30 of the classic system colours, taken from the desktop's palette.
    static constexpr std::array<std::optional<Entry>, SystemColorCount> table{{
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
    return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void PaintBitmap(QPainter& painter, HBITMAP bitmap, const QRect& target)
{
    Storage& store = *bitmap->Store;
    if (!bitmap->Shared) {
        painter.drawImage(target, store.Pixels);
        return;
    }
    if (store.Opaque.isNull())
        store.Opaque = OpaqueCopy(bitmap);
    painter.drawImage(target, store.Opaque);
}

void SetGdiFault(TGdiCall call, int succeeding, std::string errorText)
{
    s_faults[static_cast<std::size_t>(call)] = Fault{succeeding, std::move(errorText)};
}

void ClearGdiFaults()
{
    s_faults.fill(std::nullopt);
}

} // namespace winlib

using namespace winlib;

TBitmapHandle CreateBitmap(int width, int height)
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateBitmap) || width < 0 || height < 0)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() && width > 0 && height > 0)
        return nullptr;
    image.fill(0xFF000000);
    return BitmapOwningImage(std::move(image));
}

void DeleteObject(HBITMAP bitmap)
{
    delete bitmap;
}

TDCHandle CreateCompatibleDC()
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateDC))
        return nullptr;
    return TDCHandle(new DeviceContext);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap)
{
    HBITMAP previous = dc->Bitmap;
    dc->Bitmap = bitmap;
    return previous;
}

void DeleteDC(HDC dc)
{
    delete dc;
}

const std::string& GetLastErrorText()
{
    return s_lastError;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    return ReadPixel(ViewOf(dc->Bitmap), x, y);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    HBITMAP b = dc->Bitmap;
    if (!Contains(ViewOf(b), x, y))
        return CLR_INVALID;
    if (b->Shared)
        UnshareBitmap(b);
    StorePixel(ViewOf(b), x, y, ToPixel(color));
    return color & 0x00FFFFFF;
}

void FillRect(HDC dc, const TRect& rect, COLORREF brush)
{
    HBITMAP b = dc->Bitmap;
    if (!b)
        return;
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, b->Width);
    const int bottom = std::min(rect.Bottom, b->Height);
    if (left >= right || top >= bottom)
        return;
    if (b->Shared)
        UnshareBitmap(b);
    const std::uint32_t pixel = ToPixel(brush);
    const PixelView v = ViewOf(b);
    const auto rowBytes = static_cast<std::size_t>(right - left) * 4;
    // A colour of four equal bytes (white) is a memset, in one piece when the rows lie end to end.
    if (pixel == (pixel & 0xFF) * 0x01010101u) {
        const int byte = static_cast<int>(pixel & 0xFF);
        if (b->Stride == static_cast<std::ptrdiff_t>(rowBytes)) {
            std::memset(PixelAddress(v, left, top), byte,
                        rowBytes * static_cast<std::size_t>(bottom - top));
            return;
        }
        for (int y = top; y < bottom; ++y)
            std::memset(PixelAddress(v, left, y), byte, rowBytes);
        return;
    }
    for (int x = left; x < right; ++x)
        StorePixel(v, x, top, pixel);
    // The other rows copy the first: memcpy is vectorised, the pixel loop is not.
    const std::uint8_t* first = PixelAddress(v, left, top);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(PixelAddress(v, left, y), first, rowBytes);
}
