#include "tests/reference/Rules.h"
#include "tests/reference/Layout.h"

namespace reference {

int RandomDraws::RandomBelow(int n)
{
    // For 0 the state does not advance, and the modulo is never reached.
    if (n == 0)
        return 0;
    m_state = m_state * 0x0000015A00004E35ULL + 1;
    // Takes bits 32 to 62 of the state, so the value is never negative.
    const auto value = std::int32_t((m_state >> 32) & 0x7FFFFFFF);
    return value % n;
}

Picture ExpectedShrink(const Picture& source, int panelWidth, int panelHeight)
{
    Picture p = Picture::Filled(panelWidth, panelHeight, kWhite);
    // Halves round down: a 289 × 449 panel gets 144 × 224 pixels.
    for (int i = 0; i < panelHeight / 2; ++i)
        for (int j = 0; j < panelWidth / 2; ++j)
            p.Set(j, i, source.Contains(2 * j, 2 * i) ? source.At(2 * j, 2 * i) : kBlack);
    return p;
}

Picture ExpectedFilter(const Picture& source, int panelWidth, int panelHeight, RandomDraws& draws)
{
    Picture p = Picture::Filled(panelWidth, panelHeight, kBlack);
    ForEachFilterSource(
        panelWidth, panelHeight, [&](int n) { return draws.RandomBelow(n); },
        [&](int col, int row, int x, int y) {
            if (source.Contains(x, y))
                p.Set(col, row, source.At(x, y));
        });
    return p;
}

const Picture& ShrunkResultPanel()
{
    static const Picture p =
        ExpectedShrink(Portrait(), layout::kImage2.width, layout::kImage2.height);
    return p;
}

Picture FilteredResultPanel(RandomDraws& draws)
{
    return ExpectedFilter(Portrait(), layout::kImage2.width, layout::kImage2.height, draws);
}

} // namespace reference
