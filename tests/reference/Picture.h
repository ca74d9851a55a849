#pragma once

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace reference {

// A rectangle of a picture or of the screen, in pixels.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
    Rect MovedBy(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    int CenterX() const { return x + width / 2; }
    int CenterY() const { return y + height / 2; }
};

std::string ToString(const Rect& r);
// For GoogleTest's messages.
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << ToString(r);
}

// A grid of 0x00RRGGBB pixels, rows top first: the portrait as its file holds it, what the tests
// expect and what they read back from the screen.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    static Picture Filled(int width, int height, std::uint32_t rgb);
    // From rows of blue, green, red, pad bytes, as a 32-bit surface holds them.
    static Picture FromBgrx(const std::uint8_t* bits, int width, int height, std::size_t stride);

    std::uint32_t At(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    void Set(int x, int y, std::uint32_t rgb)
    {
        pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = rgb;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The part inside r, which must lie within the picture.
    Picture Crop(const Rect& r) const;
    bool operator==(const Picture&) const = default;

    // The words in memory are blue, green, red, 0: the layout of a 32-bit surface, for libraries
    // that take one.
    const std::uint8_t* Bytes() const
    {
        return reinterpret_cast<const std::uint8_t*>(pixels.data());
    }
    std::size_t ByteCount() const { return pixels.size() * sizeof(std::uint32_t); }
    int Stride() const { return width * int(sizeof(std::uint32_t)); }
};

static_assert(std::endian::native == std::endian::little,
              "Picture::Bytes assumes little-endian words");

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// 0x00RRGGBB and a TColor's 0x00BBGGRR into each other.
constexpr std::uint32_t SwapRedBlue(std::uint32_t c)
{
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// Reads the uncompressed 32-bit BMP the program carries (bottom-up rows of blue, green, red, 0).
// Throws std::runtime_error on anything else, so a changed asset cannot pass unnoticed.
Picture LoadBmp32(const std::string& path);
// The program's portrait, read from its file once.
const Picture& Portrait();

// Each pixel as a factor × factor block, as a screen scaled by a whole factor shows a picture.
Picture Enlarged(const Picture& p, int factor);

// Empty when both are equal; else how many pixels differ, and where the first ones are with
// both colours in hex.
std::string Difference(const Picture& actual, const Picture& expected);

} // namespace reference
