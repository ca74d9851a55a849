#include "Bench.h"

#include "rtl/Random.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// What "Filter" cannot avoid: two dependent draws per pixel of the 289 x 449 panel.
constexpr int filterDraws = 259'522;

void CopyPicture(benchmark::State& state)
{
    const Bench::Picture& picture = Bench::Portrait();
    std::vector<std::uint8_t> target(picture.ByteCount());
    for (auto _ : state) {
        std::memcpy(target.data(), picture.Bytes(), picture.ByteCount());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void DrawChain(benchmark::State& state)
{
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < filterDraws; ++i)
            sum += RandomBelow(8);
        benchmark::DoNotOptimize(sum);
    }
}

}

void Bench::RegisterFloors()
{
    benchmark::RegisterBenchmark("floor/memcpy_picture", CopyPicture)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor/RandomBelow8_chain", DrawChain)->Unit(benchmark::kMicrosecond);
}
