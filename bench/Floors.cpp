#include "Bench.h"

#include "rtl/Random.h"
#include "tests/reference/Layout.h"
#include "tests/reference/Rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What "Filter" cannot avoid: two dependent draws per pixel of the panel.
constexpr int filterDraws =
    2 * reference::layout::kImage2.width * reference::layout::kImage2.height;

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

// The least a white fill of the picture's size can cost.
double SetPicture(std::vector<std::uint8_t>& target)
{
    return Bench::Timed([&] {
        std::memset(target.data(), 0xFF, target.size());
        benchmark::DoNotOptimize(target.data());
    });
}

// A plain array of pixels with its size, as a canvas's view holds a bitmap's.
struct PlainPixels
{
    std::uint32_t* Pixels = nullptr;
    unsigned Width = 0;
    unsigned Height = 0;
};

// Where the canvas takes a rare path, a call that may change the pixels it is given (the canvas's
// may take a device context or copy the picture), so the loop must load them again after it.
[[gnu::cold, gnu::noinline]] void RarePath(PlainPixels& pixels)
{
    benchmark::DoNotOptimize(&pixels);
}

// "Zmenši" on plain arrays, by its rules and in the handler's loop shape: the white fill, then for
// each copied pixel a checked read and a checked write, each with the canvas's rare path (no device
// context yet for a read outside; a write outside) as that call, and both bounds read anew from
// the panel. What the handler would cost with no canvas between.
double ShrinkOnArrays(std::vector<std::uint32_t>& target)
{
    const Bench::Picture& picture = Bench::Portrait();
    // The picture as the program reads it in place: bottom row first in memory.
    static std::vector<std::uint32_t> bottomUp = [&] {
        std::vector<std::uint32_t> rows(picture.pixels.size());
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(&picture.pixels[std::size_t(y) * picture.width], picture.width,
                        &rows[std::size_t(picture.height - 1 - y) * picture.width]);
        return rows;
    }();
    PlainPixels source{bottomUp.data() + std::size_t(picture.height - 1) * picture.width,
                       unsigned(picture.width), unsigned(picture.height)};
    PlainPixels panel{target.data(), source.Width, source.Height};
    struct
    {
        int Width;
        int Height;
    } bounds{int(panel.Width), int(panel.Height)};
    const void* deviceContext = &source;
    benchmark::DoNotOptimize(&bounds);
    benchmark::DoNotOptimize(deviceContext);
    return Bench::Timed([&] {
        std::memset(panel.Pixels, 0xFF, std::size_t(panel.Width) * panel.Height * 4);
        for (int i = 0; i < bounds.Height / 2; ++i)
            for (int j = 0; j < bounds.Width / 2; ++j) {
                const auto x = unsigned(2 * j);
                const auto y = unsigned(2 * i);
                const bool inside = x < source.Width && y < source.Height;
                if (!inside && !deviceContext) [[unlikely]]
                    RarePath(source);
                const std::uint32_t pixel =
                    inside ? source.Pixels[-std::ptrdiff_t(y * source.Width) + x] | 0xFF000000 : 0;
                if (unsigned(j) < panel.Width && unsigned(i) < panel.Height) [[likely]]
                    panel.Pixels[unsigned(i) * panel.Width + unsigned(j)] = pixel;
                else
                    RarePath(panel);
            }
        benchmark::DoNotOptimize(panel.Pixels);
    });
}

} // namespace

void Bench::RegisterFloors()
{
    AddCase("floor/memcpy_picture",
            [target = std::vector<std::uint8_t>(Portrait().ByteCount())]() mutable {
                return CopyPicture(target);
            });
    AddCase("floor/memset_picture",
            [target = std::vector<std::uint8_t>(Portrait().ByteCount())]() mutable {
                return SetPicture(target);
            });
    AddCase("floor/RandomBelow8_chain", DrawChain);
    AddCase("floor/RandomBelow8_chain_through_memory", DrawChainThroughMemory);
    AddCase("floor/filter_on_arrays",
            [target = std::vector<std::uint32_t>(Portrait().pixels.size())]() mutable {
                return FilterOnArrays(target);
            });
    AddCase("floor/shrink_on_arrays",
            [target = std::vector<std::uint32_t>(Portrait().pixels.size())]() mutable {
                return ShrinkOnArrays(target);
            });
}
