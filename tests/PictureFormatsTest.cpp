/*
 * Builds small BMP files in memory and checks what ReadPicture makes of them. Bmp writes the
 * headers and pixels through PutLittleEndian; the parameterised test reads the resulting bitmap
 * back through GDI with Pixels and compares it with Expected, whatever the row order or depth. The
 * remaining tests feed in damaged or foreign bytes and a simulated GDI failure, and each of the
 * two must surface as its own exception type with a fixed message.
 */
#include "winlib/graphics/PictureFormats.h"
#include "winlib/gdi/GdiFaults.h"
#include "winlib/gdi/GdiObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using winlib::ReadPicture;

namespace {

using TBytes = std::vector<std::uint8_t>;

void PutLittleEndian(TBytes& file, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A BMP of 2 × 2 pixels with BITMAPINFOHEADER, written field by field. Its pixels, top row
// first: red, green / blue, white. `height` is 2 for rows stored bottom row first, -2 for top row
// first.
TBytes Bmp(int bitCount, int height)
{
    // Rows are padded to a multiple of four bytes: at 24 bits, 6 bytes become (6 + 3) / 4 * 4 = 8,
    // and at 32 bits 8 stays 8, so either file has 54 + 16 = 70 bytes.
    const std::size_t rowBytes = (2 * bitCount / 8 + 3) / 4 * 4;
    TBytes file(54 + 2 * rowBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    PutLittleEndian(file, 10, 54, 4);
    PutLittleEndian(file, 14, 40, 4);
    PutLittleEndian(file, 18, 2, 4);
    // The cast keeps the two's complement bits, so -2 is stored as FE FF FF FF.
    PutLittleEndian(file, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(file, 26, 1, 2);
    PutLittleEndian(file, 28, static_cast<std::uint32_t>(bitCount), 2);
    // Written low byte first, a value lands as blue, green, red; at 32 bits the fourth byte is 0.
    const std::uint32_t rows[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}}; // 0xRRGGBB
    for (int stored = 0; stored < 2; ++stored) {
        const int y = height > 0 ? 1 - stored : stored;
        for (int x = 0; x < 2; ++x)
            PutLittleEndian(file, 54 + stored * rowBytes + x * bitCount / 8, rows[y][x],
                            bitCount / 8);
    }
    return file;
}

// The four pixels as GetPixel gives them, 0x00BBGGRR.
std::vector<COLORREF> Pixels(HBITMAP bitmap)
{
    winlib::DeviceContext dc;
    SelectObject(&dc, bitmap);
    return {GetPixel(&dc, 0, 0), GetPixel(&dc, 1, 0), GetPixel(&dc, 0, 1), GetPixel(&dc, 1, 1)};
}

const std::vector<COLORREF> Expected = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};

struct TReadCase
{
    const char* Name;
    TBytes File;
    // True if the bitmap's Bits must point into File itself, which then has to outlive the bitmap;
    // false if they must lie elsewhere.
    bool InPlace;
};

void PrintTo(const TReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PictureReadTest : public testing::TestWithParam<TReadCase>
{
};

} // namespace

TEST_P(PictureReadTest, GivesTheUprightPixels)
{
    const TReadCase& c = GetParam();
    const winlib::TBitmapHandle bitmap = ReadPicture(c.File);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ((std::pair{bitmap->Width, bitmap->Height}), (std::pair{2, 2}));
    EXPECT_EQ(Pixels(bitmap.get()), Expected);
    const bool inFile =
        bitmap->Bits >= c.File.data() && bitmap->Bits < c.File.data() + c.File.size();
    EXPECT_EQ(inFile, c.InPlace);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureReadTest,
                         testing::Values(TReadCase{"Bmp32BottomUp", Bmp(32, 2), true},
                                         TReadCase{"Bmp32TopDown", Bmp(32, -2), true},
                                         TReadCase{"Bmp24Decoded", Bmp(24, 2), false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PictureReadTest, FilesOfNoKnownFormatAreNoPicture)
{
    TBytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    TBytes headerOnly = Bmp(32, 2);
    // Cuts inside the 40-byte info header, which starts at offset 14; the signature is still
    // right.
    headerOnly.resize(20);
    TBytes badSignature = Bmp(32, 2);
    badSignature[1] = 'A';
    for (const TBytes& file : {TBytes{}, TBytes{'B'}, gif, headerOnly, badSignature}) {
        try {
            ReadPicture(file);
            ADD_FAILURE() << file.size() << " bytes read as a picture";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Bitmap image is not valid") << file.size() << " bytes";
        }
    }
}

TEST(PictureReadTest, ABitmapTheSystemCannotMakeIsOutOfResources)
{
    // The 32-bit file is used in place and the 24-bit one is decoded, so both ways must report the
    // failed creation with the fault's message.
    for (const TBytes& file : {Bmp(32, 2), Bmp(24, 2)}) {
        winlib::SetGdiFault(winlib::TGdiCall::CreateBitmap, 0, "No room");
        try {
            ReadPicture(file);
            ADD_FAILURE() << "read without a bitmap";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message(), "No room");
        }
        winlib::ClearGdiFaults();
    }
}
