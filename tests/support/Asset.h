#pragma once

#include "tests/reference/Picture.h"

#include <cstdint>

// The built-in picture as the test reads it from the asset file, in the canvas's colour order.
class TAsset
{
public:
    static const TAsset& Portrait();

    int Width() const { return m_picture.width; }
    int Height() const { return m_picture.height; }
    // 0x00BBGGRR, or black outside the picture.
    std::uint32_t Pixel(int x, int y) const;
    const reference::Picture& Picture() const { return m_picture; }

private:
    reference::Picture m_picture = reference::LoadBmp32(PIXARTA_PORTRAIT);
};

// 0x00RRGGBB and 0x00BBGGRR into each other.
inline std::uint32_t SwapRedBlue(std::uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
