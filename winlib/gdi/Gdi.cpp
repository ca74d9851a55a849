#include "winlib/gdi/GdiFaults.h"
#include "winlib/gdi/GdiObjects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace winlib {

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

// A bitmap that owns the platform's pixels and draws on them.
TBitmapHandle BitmapOwning(std::unique_ptr<TPixelStore> store)
{
    TBitmapHandle bitmap(new BitmapObject);
    bitmap->Width = store->Width;
    bitmap->Height = store->Height;
    SetBits(*bitmap, store->Bits, store->Stride);
    bitmap->Store = std::move(store);
    return bitmap;
}

// The platform's pixels of the given size; null, with the system's reason, when it has none.
std::unique_ptr<TPixelStore> NewPixels(int width, int height)
{
    std::string error;
    std::unique_ptr<TPixelStore> store = NewPixelStore(width, height, error);
    if (!store)
        s_lastError = std::move(error);
    return store;
}

} // namespace

TBitmapHandle CreateSharedBitmap(const std::uint8_t* topRow, std::ptrdiff_t stride, int width,
                                 int height)
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateBitmap))
        return nullptr;
    TBitmapHandle bitmap(new BitmapObject);
    // Read-only memory: a write first gives the bitmap pixels of its own.
    bitmap->Width = width;
    bitmap->Height = height;
    SetBits(*bitmap, const_cast<std::uint8_t*>(topRow), stride);
    bitmap->Shared = true;
    return bitmap;
}

TBitmapHandle CreateBitmapFromStore(std::unique_ptr<TPixelStore> store)
{
    s_lastError.clear();
    if (Failing(TGdiCall::CreateBitmap))
        return nullptr;
    return BitmapOwning(std::move(store));
}

bool UnshareBitmap(HBITMAP bitmap)
{
    std::unique_ptr<TPixelStore> store = NewPixels(bitmap->Width, bitmap->Height);
    if (!store)
        return false;
    CopyUpright(bitmap->Bits, bitmap->Stride, bitmap->Width, bitmap->Height, store->Bits,
                store->Stride);
    SetBits(*bitmap, store->Bits, store->Stride);
    bitmap->Shared = false;
    bitmap->Store = std::move(store);
    return true;
}

COLORREF PaletteColor(int index)
{
    return SystemColor(index);
}

void PaintBitmap(TPainter& painter, HBITMAP bitmap, const TRect& target)
{
    PaintPixels(painter,
                {bitmap->Bits, bitmap->Stride, bitmap->Width, bitmap->Height, bitmap->Store},
                target.Left, target.Top, target.Width(), target.Height());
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
    std::unique_ptr<TPixelStore> store = NewPixels(width, height);
    if (!store)
        return nullptr;
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(store->Bits + y * store->Stride), width,
                    ToPixel(0));
    return BitmapOwning(std::move(store));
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
    if (b->Shared && !UnshareBitmap(b))
        return CLR_INVALID;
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
    if (b->Shared && !UnshareBitmap(b))
        return;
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
