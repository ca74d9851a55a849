#include "Bench.h"

#include <benchmark/benchmark.h>
#include <gegl.h>

#include <vector>

namespace {

// Noise-spread with amount 4 moves each pixel by up to 4 either way, the nearest
// random-displacement operation GEGL has to "Filter"'s 0 to 7 one way.
void NoiseSpread(benchmark::State& state)
{
    const Bench::Picture& picture = Bench::Portrait();
    const GeglRectangle extent { 0, 0, picture.width, picture.height };
    // Cairo's RGB24 is blue, green, red, pad in memory on this machine: the picture as it is.
    const Babl* format = babl_format("cairo-RGB24");
    GeglBuffer* source = gegl_buffer_linear_new_from_data(const_cast<std::uint8_t*>(picture.Bytes()), format, &extent, picture.Stride(),
        nullptr, nullptr);
    GeglNode* graph = gegl_node_new();
    GeglNode* input = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", source, nullptr);
    GeglNode* spread = gegl_node_new_child(graph, "operation", "gegl:noise-spread", "amount-x", 4, "amount-y", 4,
        nullptr);
    gegl_node_link(input, spread);
    std::vector<std::uint8_t> target(picture.ByteCount());
    int seed = 0;
    for (auto _ : state) {
        // A new seed, as every click of "Filter" draws anew; it also keeps GEGL from reusing its cache.
        gegl_node_set(spread, "seed", ++seed, nullptr);
        gegl_node_blit(spread, 1.0, &extent, format, target.data(), picture.Stride(), GEGL_BLIT_DEFAULT);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    g_object_unref(graph);
    g_object_unref(source);
}

}

void Bench::RegisterGeglPeer()
{
    gegl_init(nullptr, nullptr);
    // The program draws on one thread; so do the peers.
    g_object_set(gegl_config(), "threads", 1, nullptr);
    benchmark::RegisterBenchmark("gegl/noise_spread4", NoiseSpread)->Unit(benchmark::kMicrosecond);
}
