/*
 * Loads a 32-bit BMP, turns its rows top first and reads single pixels from it. The constructor
 * tests signature, depth, dimensions and file length before copying, and throws std::runtime_error
 * when one does not fit.
 */
#include "BmpPicture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Does not test the range; the caller's check for 54 header bytes covers the offsets used.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8
        | std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 3]) << 24;
}

}

BmpPicture::BmpPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t headerBytes = 54;
    if (file.size() < headerBytes || file[0] != 'B' || file[1] != 'M')
        throw std::runtime_error("not a BMP file: " + path);
    const std::uint32_t offset = ReadLe32(file, 10);
    m_width = int(ReadLe32(file, 18));
    m_height = int(ReadLe32(file, 22));
    const unsigned bitsPerPixel = file[28] | file[29] << 8;
    // A negative height, which marks a top-down BMP, is refused here too.
    if (bitsPerPixel != 32 || m_width <= 0 || m_height <= 0
        || file.size() < offset + std::size_t(m_width) * std::size_t(m_height) * 4)
        throw std::runtime_error("not a bottom-up 32-bit BMP: " + path);

    m_bits.resize(std::size_t(Stride()) * std::size_t(m_height));
    // Of 449 rows, row 0 comes from file row 448. Four-byte pixels need no row padding.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_bits.data() + std::size_t(y) * Stride(),
            file.data() + offset + std::size_t(m_height - 1 - y) * Stride(), std::size_t(Stride()));
}

// Bytes 10, 20, 30 (hex) give 0x102030. The caller must keep x and y inside the picture.
std::uint32_t BmpPicture::Color(int x, int y) const
{
    const std::uint8_t* p = m_bits.data() + std::size_t(y) * Stride() + std::size_t(x) * 4;
    return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
}
