#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// A grid of 0xRRGGBB pixels: what the tests expect and what they read back from the screen.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    static Picture Filled(int width, int height, std::uint32_t rgb);

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void Set(int x, int y, std::uint32_t rgb) { pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = rgb; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Reads the uncompressed 32-bit BMP the program carries (bottom-up rows of blue, green, red, 0).
// Throws std::runtime_error on anything else, so a changed asset cannot pass unnoticed.
Picture LoadBmp32(const std::string& path);

} // namespace e2e

namespace e2e {

// Empty when both are equal; else how many pixels differ and where the first ones are.
std::string Difference(const Picture& actual, const Picture& expected);

} // namespace e2e
