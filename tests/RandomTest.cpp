#include "rtl/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(RandomTest, EveryThreadStartsFromTheSeededState)
{
    std::uint64_t seen = 0;
    std::thread([&] { seen = RandomState; }).join();
    EXPECT_EQ(seen, 0x00000000015A4E36u);
}

TEST(RandomTest, FirstSixteenDrawsBelowEightAfterStart)
{
    std::vector<int> draws;
    std::thread([&] {
        for (int i = 0; i < 16; ++i)
            draws.push_back(RandomBelow(8));
    }).join();
    EXPECT_EQ(draws, (std::vector<int>{5, 4, 2, 0, 0, 3, 4, 6, 6, 5, 1, 4, 0, 4, 3, 3}));
}

TEST(RandomTest, BelowZeroGivesZeroWithoutDrawing)
{
    RandomState = 0x123456789ABCDEF0u;
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomState, 0x123456789ABCDEF0u);
}

TEST(RandomTest, ValueIsBits32To62OfTheNewState)
{
    RandomState = 0;
    EXPECT_EQ(RandomBelow(0x7FFFFFFF), 0); // the step from 0 gives 1: bits 32 and up are 0
    RandomState = 0xFFFFFFFFFFFFFFFFu;
    // The step gives 1 - m = 0xFFFFFEA5FFFFB1CC: bit 63 is dropped, bits 32 to 62 are 0x7FFFFEA5.
    EXPECT_EQ(RandomBelow(0x7FFFFFFF), 0x7FFFFEA5);
    EXPECT_GE(RandomBelow(-7), 0); // never negative, whatever the divisor's sign
}
