#pragma once

#include "Picture.h"

#include <cstdint>

// The two commands and the random draws, written down from their rules so that every
// expected picture is computed here, independently of the program's own code.
namespace e2e {

class RandomDraws {
public:
    // The state the program's first draw starts from.
    static constexpr std::uint64_t kStartState = 0x00000000015A4E36;

    int RandomBelow(int n);

private:
    std::uint64_t m_state = kStartState;
};

// "Zmenši" on a result panel of the given size: white, with every second pixel of every
// second row of the picture in the top-left quarter.
Picture ExpectedShrink(const Picture& source, int panelWidth, int panelHeight);

// "Filter": every pixel from 0..7 further right and down, vertical draw first; black where
// that falls outside the picture. Advances the draws by two per pixel.
Picture ExpectedFilter(const Picture& source, int panelWidth, int panelHeight, RandomDraws& draws);

} // namespace e2e
