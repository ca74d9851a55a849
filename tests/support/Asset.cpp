/*
 * Shares one asset, loaded at the first call of Portrait.
 */
#include "tests/support/Asset.h"

const TAsset& TAsset::Portrait()
{
    static const TAsset asset;
    return asset;
}

std::uint32_t TAsset::Pixel(int x, int y) const
{
    return m_picture.Contains(x, y) ? SwapRedBlue(m_picture.At(x, y)) : 0;
}
