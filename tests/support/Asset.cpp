#include "tests/support/Asset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& f, std::size_t at)
{
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (std::uint32_t{f[at + 3]} << 24);
}

} // namespace

const TAsset& TAsset::Portrait()
{
    static const TAsset asset = [] {
        TAsset a;
        std::ifstream in(PIXARTA_SOURCE_DIR "/resources/portrait.bmp", std::ios::binary);
        a.m_file.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(a.m_file.size(), 519098u);
        a.m_width = static_cast<int>(Le32(a.m_file, 18));
        a.m_height = static_cast<int>(Le32(a.m_file, 22));
        EXPECT_EQ(Le32(a.m_file, 10), 54u);
        return a;
    }();
    return asset;
}

std::uint32_t TAsset::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Rows are stored bottom row first, each pixel blue, green, red, zero.
    const std::size_t at = 54 + (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 4;
    return m_file[at + 2] | (m_file[at + 1] << 8) | (std::uint32_t{m_file[at]} << 16);
}
