/*
 * Builds, loads, cuts and compares the pictures the tests work with. Pixels come from a BMP file,
 * a 32-bit surface or another picture; each function first makes a picture of the final size and
 * then sets its pixels one by one, so the vector never grows on the way. Difference reduces two
 * pictures to a text that an assertion can print.
 */
#include "tests/reference/Picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace reference {

namespace {

std::uint32_t ReadLittleEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    // Goes from the highest byte down, each shift making room for the next lower one: 21 01 00 00
    // gives 0x121, which is 289. b.at() throws std::out_of_range past the end.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b.at(at + std::size_t(i));
    return v;
}

} // namespace

Picture Picture::Filled(int width, int height, std::uint32_t rgb)
{
    return Picture{width, height,
                   std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), rgb)};
}

Picture Picture::FromBgrx(const std::uint8_t* bits, int width, int height, std::size_t stride)
{
    // The pad byte is left out: libraries fill it as they please (white as 255, for one).
    Picture p = Filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows start stride bytes apart, which may be more than width * 4 where a surface pads
            // its rows.
            const std::uint8_t* at = bits + std::size_t(y) * stride + std::size_t(x) * 4;
            // Bytes 01 02 03 FF become 0x030201.
            p.Set(x, y, std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0]);
        }
    return p;
}

std::string ToString(const Rect& r)
{
    std::ostringstream s;
    s << '(' << r.x << ',' << r.y << ") " << r.width << 'x' << r.height;
    return s.str();
}

Picture Enlarged(const Picture& p, int factor)
{
    Picture big = Picture::Filled(p.width * factor, p.height * factor, 0);
    // Integer division repeats the source pixels: with factor 2, columns 0 and 1 take source
    // column 0, columns 2 and 3 take column 1.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.Set(x, y, p.At(x / factor, y / factor));
    return big;
}

Picture Picture::Crop(const Rect& r) const
{
    // The right and bottom edges are exclusive: in a picture 289 wide, x 280 with width 9 passes
    // and width 10 throws. An empty rectangle passes too and gives an empty picture.
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > width ||
        r.y + r.height > height)
        throw std::out_of_range(ToString(r) + " is not inside the picture");
    Picture p = Filled(r.width, r.height, 0);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            p.Set(x, y, At(r.x + x, r.y + y));
    return p;
}

Picture LoadBmp32(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    auto fail = [&](const char* what) { throw std::runtime_error(path + ": " + what); };

    // The size is tested first, so a shorter file is refused before its bytes are indexed, and the
    // header reads below stay within the 54 bytes of the two headers.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        fail("not a BMP file");
    const std::uint32_t offset = ReadLittleEndian(b, 10, 4);
    // The signed cast turns a stored 0xFFFFFFFF into -1, so a file with top-down rows, marked by a
    // negative height, meets the check below.
    const auto width = std::int32_t(ReadLittleEndian(b, 18, 4));
    const auto height = std::int32_t(ReadLittleEndian(b, 22, 4));
    if (ReadLittleEndian(b, 14, 4) != 40 || ReadLittleEndian(b, 28, 2) != 32 ||
        ReadLittleEndian(b, 30, 4) != 0)
        fail("expected BITMAPINFOHEADER, 32 bits per pixel, no compression");
    if (width <= 0 || height <= 0)
        fail("expected positive width and height (bottom-up rows)");
    // Widened before multiplying, so the product is not computed in int. The loop below indexes b
    // unchecked and relies on this test; extra bytes after the pixels are accepted.
    if (b.size() < offset + std::size_t(width) * std::size_t(height) * 4)
        fail("pixel data is cut short");

    Picture p = Picture::Filled(width, height, 0);
    for (int y = 0; y < height; ++y) {
        // Flips the rows: at height 449, y 0 reads the file's row 448 and y 448 reads row 0. Rows
        // of 4-byte pixels need no padding.
        const std::size_t row = offset + std::size_t(height - 1 - y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = row + std::size_t(x) * 4;
            p.Set(x, y, std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 1]) << 8 | b[at]);
        }
    }
    return p;
}

const Picture& Portrait()
{
    // Loaded at the first call. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const Picture portrait = LoadBmp32(PIXARTA_PORTRAIT);
    return portrait;
}

namespace {

// Formatted here, into the text: a stream manipulator would not outlive GoogleTest's own
// formatting of each value.
std::string Hex(std::uint32_t rgb)
{
    // Six digits take 9 characters with prefix and terminator; a value using its top byte takes up
    // to 11.
    char s[16];
    std::snprintf(s, sizeof s, "0x%06X", unsigned(rgb));
    return s;
}

} // namespace

std::string Difference(const Picture& actual, const Picture& expected)
{
    // Sizes must match before the loops, which index both pictures by actual's size.
    if (actual.width != expected.width || actual.height != expected.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               ", expected " + std::to_string(expected.width) + "x" +
               std::to_string(expected.height);
    std::size_t differing = 0;
    std::string first;
    // The count goes up only where pixels differ and covers them all, while the text stops after
    // the first five in row order.
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.At(x, y) != expected.At(x, y) && ++differing <= 5)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                         Hex(actual.At(x, y)) + ", expected " + Hex(expected.At(x, y)) + ";";
    if (differing == 0)
        return {};
    return std::to_string(differing) + " of " + std::to_string(actual.pixels.size()) +
           " pixels differ:" + first;
}

} // namespace reference
