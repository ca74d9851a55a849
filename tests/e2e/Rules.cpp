/*
 * Computes expected panel pictures from a source picture, with a 64-bit generator whose state
 * carries over from draw to draw.
 */
#include "Rules.h"

namespace e2e {

int RandomDraws::RandomBelow(int n)
{
    if (n == 0)
        return 0;
    // The state wraps at 64 bits and bits 32 to 62 form the value: the first draw from kStartState
    // gives 1410184549, so RandomBelow(8) returns 5.
    m_state = m_state * 0x0000015A00004E35ULL + 1;
    const auto value = std::int32_t((m_state >> 32) & 0x7FFFFFFF);
    return value % n;
}

Picture ExpectedShrink(const Picture& source, int panelWidth, int panelHeight)
{
    Picture p = Picture::Filled(panelWidth, panelHeight, kWhite);
    for (int i = 0; i < panelHeight / 2; ++i)
        for (int j = 0; j < panelWidth / 2; ++j)
            p.Set(j, i, source.Contains(2 * j, 2 * i) ? source.At(2 * j, 2 * i) : kBlack);
    return p;
}

Picture ExpectedFilter(const Picture& source, int panelWidth, int panelHeight, RandomDraws& draws)
{
    Picture p = Picture::Filled(panelWidth, panelHeight, kBlack);
    for (int row = 0; row < panelHeight; ++row)
        for (int col = 0; col < panelWidth; ++col) {
            // Both draws precede the bounds check, so pixels left black use them up too.
            const int dy = draws.RandomBelow(8);
            const int dx = draws.RandomBelow(8);
            if (source.Contains(col + dx, row + dy))
                p.Set(col, row, source.At(col + dx, row + dy));
        }
    return p;
}

} // namespace e2e
