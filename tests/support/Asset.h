#pragma once

#include <cstdint>
#include <vector>

// The built-in picture as the test reads it from the asset file, by the BMP format's own rules.
class TAsset
{
public:
    static const TAsset& Portrait();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0x00BBGGRR, or black outside the picture.
    std::uint32_t Pixel(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_file;
};
