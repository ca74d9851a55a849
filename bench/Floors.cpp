#include "Bench.h"

#include "rtl/Random.h"
#include "tests/reference/Rules.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// What "Filter" cannot avoid: two dependent draws per pixel of the 289 x 449 panel.
constexpr int filterDraws = 259'522;

double CopyPicture(std::vector<std::uint8_t>& target)
{
    const Bench::Picture& picture = Bench::Portrait();
    return Bench::Timed([&] {
        std::memcpy(target.data(), picture.Bytes(), picture.ByteCount());
        benchmark::DoNotOptimize(target.data());
    });
}

double DrawChain()
{
    return Bench::Timed([] {
        int sum = 0;
        for (int i = 0; i < filterDraws; ++i)
            sum += RandomBelow(8);
        benchmark::DoNotOptimize(sum);
    });
}

// The same draws, two a pixel, with the generator's state stored and loaded again after each
// pixel, as in any loop that holds a call on some path, like the handler's.
double DrawChainThroughMemory()
{
    return Bench::Timed([] {
        int sum = 0;
        for (int i = 0; i < filterDraws / 2; ++i) {
            sum += RandomBelow(8);
            sum += RandomBelow(8);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(sum);
    });
}

// "Filter" on plain arrays, by its rules: what the pixel path would cost with no canvas between.
double FilterOnArrays(std::vector<std::uint32_t>& target)
{
    const Bench::Picture& source = Bench::Portrait();
    const auto width = unsigned(source.width);
    const auto height = unsigned(source.height);
    const std::uint32_t* pixels = source.pixels.data();
    std::uint32_t* to = target.data();
    return Bench::Timed([&] {
        reference::ForEachFilterSource(
            source.width, source.height, [](int n) { return RandomBelow(n); },
            [=](int col, int row, int x, int y) {
                const bool inside = unsigned(x) < width && unsigned(y) < height;
                to[row * width + col] = inside ? pixels[unsigned(y) * width + unsigned(x)] : 0;
            });
        benchmark::DoNotOptimize(to);
    });
}

} // namespace

void Bench::RegisterFloors()
{
    AddCase("floor/memcpy_picture",
            [target = std::vector<std::uint8_t>(Portrait().ByteCount())]() mutable {
                return CopyPicture(target);
            });
    AddCase("floor/RandomBelow8_chain", DrawChain);
    AddCase("floor/RandomBelow8_chain_through_memory", DrawChainThroughMemory);
    AddCase("floor/filter_on_arrays",
            [target = std::vector<std::uint32_t>(Portrait().pixels.size())]() mutable {
                return FilterOnArrays(target);
            });
}
