#include "winlib/win32/Win32.h"

#include <cstring>
#include <vector>

// The drawing services' pixels on Win32: DIB sections, which the canvas reads and writes in place.

namespace winlib {

namespace {

// 32 bits a pixel, top row first: the layout of the library's pixel views.
BITMAPINFO TopDown(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

struct TDibSection : TPixelStore
{
    TDibSection() = default;
    TDibSection(const TDibSection&) = delete;
    TDibSection& operator=(const TDibSection&) = delete;
    ~TDibSection() override { DeleteObject(Section); }

    HBITMAP Section = nullptr;
};

} // namespace

std::unique_ptr<TPixelStore> NewPixelStore(int width, int height, std::string& error)
{
    auto store = std::make_unique<TDibSection>();
    if (width == 0 || height == 0)
        return store;
    const BITMAPINFO info = TopDown(width, height);
    void* bits = nullptr;
    SetLastError(ERROR_SUCCESS);
    store->Section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!store->Section) {
        error = LastErrorText();
        return nullptr;
    }
    store->Bits = static_cast<std::uint8_t*>(bits);
    store->Stride = static_cast<std::ptrdiff_t>(width) * 4;
    store->Width = width;
    store->Height = height;
    return store;
}

std::unique_ptr<TPixelStore> DecodePicture(std::span<const std::uint8_t> file)
{
    // A BMP file: its header, then BITMAPINFO as the system reads it, then the pixels.
    constexpr std::size_t fileHeader = sizeof(BITMAPFILEHEADER);
    if (file.size() < fileHeader + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const std::uint32_t offset = reinterpret_cast<const BITMAPFILEHEADER*>(file.data())->bfOffBits;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(&file[fileHeader]);
    if (header->biSize < sizeof(BITMAPINFOHEADER) || offset >= file.size() ||
        offset < fileHeader + header->biSize || header->biWidth <= 0 || header->biHeight == 0 ||
        header->biHeight == INT32_MIN || header->biPlanes != 1)
        return nullptr;
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // The system reads as many bytes as the header promises: a file that holds fewer is padded.
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(width) * header->biBitCount + 31) / 32 * 4;
    const std::uint64_t promised =
        header->biCompression == BI_RGB || header->biCompression == BI_BITFIELDS
            ? rowBytes * height
            : header->biSizeImage;
    if (promised > (std::uint64_t{1} << 31))
        return nullptr;
    std::vector<std::uint8_t> pixels(file.begin() + offset, file.end());
    if (pixels.size() < promised)
        pixels.resize(promised);
    std::vector<std::uint8_t> info(file.begin() + fileHeader, file.begin() + offset);

    std::string error;
    std::unique_ptr<TPixelStore> store = NewPixelStore(width, height, error);
    if (!store)
        return nullptr;
    const HDC screen = GetDC(nullptr);
    const int rows =
        SetDIBits(screen, static_cast<TDibSection&>(*store).Section, 0, height, pixels.data(),
                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        return nullptr;
    // The unused byte set, as the library's own pixels have it.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(store->Bits + y * store->Stride);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xFF000000;
    }
    return store;
}

std::uint32_t SystemColor(int index)
{
    return GetSysColor(index);
}

void PaintPixels(TPainter& painter, const TPaintedPixels& pixels, int left, int top, int width,
                 int height)
{
    if (pixels.Width == 0 || pixels.Height == 0)
        return;
    // Rows of 32-bit pixels need no padding, so a DIB describes the bitmap where it lies: top
    // row first, or bottom row first where the stride runs up.
    BITMAPINFO info = TopDown(pixels.Width, pixels.Height);
    const std::uint8_t* bits = pixels.Bits;
    if (pixels.Stride < 0) {
        info.bmiHeader.biHeight = pixels.Height;
        bits += (pixels.Height - 1) * pixels.Stride;
    }
    SetStretchBltMode(painter.Dc, COLORONCOLOR);
    StretchDIBits(painter.Dc, left, top, width, height, 0, 0, pixels.Width, pixels.Height, bits,
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace winlib
