#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shipped picture read straight from its file, so that floors and peers
// work on the same bytes as the program without going through the window library.
class BmpPicture {
public:
    explicit BmpPicture(const std::string& path);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width * 4; }
    std::size_t ByteCount() const { return m_bits.size(); }

    // Rows top first, each pixel blue, green, red, 0: the layout of a 32-bit surface.
    const std::uint8_t* Bits() const { return m_bits.data(); }
    // 0x00BBGGRR, as a canvas reads it.
    std::uint32_t Color(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};
