#include "winlib/graphics/PictureFormats.h"
#include "winlib/gdi/GdiObjects.h"
#include "winlib/graphics/GdiCheck.h"
#include "winlib/platform/Platform.h"
#include "winlib/sysutils/LittleEndian.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace winlib {

namespace {

using TFile = std::span<const std::uint8_t>;

[[noreturn]] void NotAPicture()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Where the pixels of a 32-bit uncompressed BMP lie; nullopt for any other kind of BMP.
struct TBmpLayout
{
    int Width;
    int Height;
    bool BottomUp;
    const std::uint8_t* Pixels;
};
std::optional<TBmpLayout> InPlaceLayout(TFile file)
{
    constexpr std::size_t fileHeader = 14;
    if (file.size() < fileHeader + 40)
        return std::nullopt;
    const std::uint32_t offset = ReadLittleEndian32(&file[10]);
    const std::uint8_t* info = &file[fileHeader];
    const std::uint32_t headerSize = ReadLittleEndian32(info);
    const auto width = static_cast<std::int32_t>(ReadLittleEndian32(info + 4));
    const auto height = static_cast<std::int32_t>(ReadLittleEndian32(info + 8));
    const unsigned bitCount = ReadLittleEndian16(info + 14);
    const std::uint32_t compression = ReadLittleEndian32(info + 16);
    constexpr std::uint32_t BI_RGB = 0;
    if (headerSize < 40 || bitCount != 32 || compression != BI_RGB || width <= 0 || height == 0 ||
        height == INT32_MIN)
        return std::nullopt;
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::uint64_t bytes = rows * static_cast<std::uint64_t>(width) * 4;
    if (offset > file.size() || bytes > file.size() - offset)
        return std::nullopt;
    return TBmpLayout{width, static_cast<int>(rows), height > 0, &file[offset]};
}

// A Windows BMP: 32-bit uncompressed files are used in place, the system decodes the other kinds.
TBitmapHandle ReadBmp(TFile file)
{
    if (const auto layout = InPlaceLayout(file)) {
        const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(layout->Width) * 4;
        const std::uint8_t* first = layout->Pixels;
        if (layout->BottomUp)
            return GDICheck(CreateSharedBitmap(first + (layout->Height - 1) * rowBytes, -rowBytes,
                                               layout->Width, layout->Height));
        return GDICheck(CreateSharedBitmap(first, rowBytes, layout->Width, layout->Height));
    }
    std::unique_ptr<TPixelStore> decoded = DecodePicture(file);
    if (!decoded)
        NotAPicture();
    return GDICheck(CreateBitmapFromStore(std::move(decoded)));
}

struct TPictureFormat
{
    const char* Name;
    std::string_view Signature; // the file's first bytes
    TBitmapHandle (*Read)(TFile file);
};

const TPictureFormat Formats[] = {
    {"BMP", "BM", &ReadBmp},
};

} // namespace

TBitmapHandle ReadPicture(TFile file)
{
    // The first matching signature decides; if its reader throws, no other format is tried.
    for (const TPictureFormat& format : Formats)
        if (file.size() >= format.Signature.size() &&
            std::equal(format.Signature.begin(), format.Signature.end(), file.begin()))
            return format.Read(file);
    NotAPicture();
}

String PictureFormatNames()
{
    String names;
    for (const TPictureFormat& format : Formats)
        names += (names.empty() ? "" : " or ") + String(format.Name);
    return names;
}

} // namespace winlib
