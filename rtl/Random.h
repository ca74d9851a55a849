#pragma once

#include <cstdint>

// The run time's random generator: a 64-bit linear congruential generator, one state per thread.
// Each thread starts from the state that seeding with 1 leaves behind.
extern constinit thread_local std::uint64_t RandomState;

constexpr std::uint64_t RandomMultiplier = 0x0000015A00004E35;

// Seeding sets the state to the seed and advances its low half once by the 32-bit rule.
constexpr std::uint64_t SeededRandomState(std::uint32_t seed)
{
    const std::uint32_t low = seed * 0x015A4E35u + 1u;
    return low;
}

// Advances the state and returns bits 32 to 62 of it.
inline std::int32_t RandomNext()
{
    RandomState = RandomState * RandomMultiplier + 1;
    return static_cast<std::int32_t>((RandomState >> 32) & 0x7FFFFFFF);
}

// The remainder of the next value divided by n; 0 without drawing when n is 0.
inline std::int32_t RandomBelow(std::int32_t n)
{
    return n == 0 ? 0 : RandomNext() % n;
}
