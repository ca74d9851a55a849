#include "winlib/qt/IconBridge.h"
#include "winlib/sysutils/LittleEndian.h"

#include <QImage>
#include <QPixmap>

namespace winlib {

namespace {

using TFile = std::span<const std::uint8_t>;

// One image of the file: an info header, the palette, the colour indices and then the mask, both
// bottom row first, each row a whole number of 32-bit words; a set mask bit is transparent.
QImage ReadImage(TFile image)
{
    constexpr std::size_t infoSize = 40;
    if (image.size() < infoSize)
        return {};
    const std::uint8_t* info = image.data();
    const std::uint32_t headerSize = ReadLittleEndian32(info);
    const auto width = static_cast<std::int32_t>(ReadLittleEndian32(info + 4));
    // The height of the colours and the mask together.
    const auto doubleHeight = static_cast<std::int32_t>(ReadLittleEndian32(info + 8));
    const unsigned bitCount = ReadLittleEndian16(info + 14);
    const std::uint32_t compression = ReadLittleEndian32(info + 16);
    const std::uint32_t coloursUsed = ReadLittleEndian32(info + 32);
    constexpr int largest = 256;
    if (headerSize < infoSize || compression != 0 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8) || width <= 0 || width > largest ||
        doubleHeight <= 0 || doubleHeight > 2 * largest || doubleHeight % 2 != 0)
        return {};
    const int height = doubleHeight / 2;
    const std::size_t colours =
        coloursUsed != 0 && coloursUsed < (1u << bitCount) ? coloursUsed : 1u << bitCount;
    const auto rowBytes = [](int bits) { return static_cast<std::size_t>((bits + 31) / 32 * 4); };
    const std::size_t indexRow = rowBytes(width * static_cast<int>(bitCount));
    const std::size_t maskRow = rowBytes(width);
    const std::size_t palette = headerSize;
    const std::size_t indices = palette + colours * 4;
    const std::size_t mask = indices + indexRow * static_cast<std::size_t>(height);
    if (headerSize > image.size() ||
        mask + maskRow * static_cast<std::size_t>(height) > image.size())
        return {};

    QImage upright(width, height, QImage::Format_ARGB32);
    const unsigned indexMask = (1u << bitCount) - 1;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        const std::uint8_t* indexBits = &image[indices + row * indexRow];
        const std::uint8_t* maskBits = &image[mask + row * maskRow];
        auto* to = reinterpret_cast<QRgb*>(upright.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned bit = static_cast<unsigned>(x) * bitCount;
            const unsigned index = indexBits[bit / 8] >> (8 - bitCount - bit % 8) & indexMask;
            const bool transparent = maskBits[x / 8] & (0x80 >> (x % 8));
            const std::uint8_t* bgr = &image[palette + index * 4];
            to[x] = transparent || index >= colours ? 0 : qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return upright;
}

} // namespace

QIcon ReadIcon(TFile file)
{
    constexpr std::size_t directorySize = 6;
    constexpr std::size_t entrySize = 16;
    constexpr unsigned iconType = 1;
    QIcon icon;
    if (file.size() < directorySize || ReadLittleEndian16(&file[0]) != 0 ||
        ReadLittleEndian16(&file[2]) != iconType)
        return icon;
    const unsigned count = ReadLittleEndian16(&file[4]);
    for (unsigned i = 0; i < count && directorySize + (i + 1) * entrySize <= file.size(); ++i) {
        const std::uint8_t* entry = &file[directorySize + i * entrySize];
        const std::uint32_t size = ReadLittleEndian32(entry + 8);
        const std::uint32_t offset = ReadLittleEndian32(entry + 12);
        if (offset > file.size() || size > file.size() - offset)
            continue;
        const QImage image = ReadImage(file.subspan(offset, size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace winlib
