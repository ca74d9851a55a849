#pragma once

#include "tests/reference/Picture.h"

#include <cstdint>

// The two commands and the random draws, written down from their rules so that every
// expected picture is computed here, independently of the program's own code.
namespace reference {

class RandomDraws
{
public:
    // The state the program's first draw starts from.
    static constexpr std::uint64_t kStartState = 0x00000000015A4E36;

    int RandomBelow(int n);
    std::uint64_t State() const { return m_state; }

private:
    std::uint64_t m_state = kStartState;
};

// How far right and down "Filter" may fetch: a draw below this.
constexpr int kFilterReach = 8;

// "Filter"'s order of draws: rows top first, each left to right, the vertical draw before the
// horizontal one. Calls visit(col, row, sourceX, sourceY) for every pixel of the panel; draw(n)
// gives a number below n, from whichever generator the caller holds.
template <class Draw, class Visit>
void ForEachFilterSource(int panelWidth, int panelHeight, Draw&& draw, Visit&& visit)
{
    for (int row = 0; row < panelHeight; ++row)
        for (int col = 0; col < panelWidth; ++col) {
            const int dy = draw(kFilterReach);
            const int dx = draw(kFilterReach);
            visit(col, row, col + dx, row + dy);
        }
}

// "Zmenši" on a result panel of the given size: white, with every second pixel of every
// second row of the picture in the top-left quarter.
Picture ExpectedShrink(const Picture& source, int panelWidth, int panelHeight);

// "Filter": every pixel from 0..7 further right and down, vertical draw first; black where
// that falls outside the picture. Advances the draws by two per pixel.
Picture ExpectedFilter(const Picture& source, int panelWidth, int panelHeight, RandomDraws& draws);

// Both on the program's own result panel, from its portrait.
const Picture& ShrunkResultPanel();
Picture FilteredResultPanel(RandomDraws& draws);

} // namespace reference
