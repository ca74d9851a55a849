#include "Bench.h"

#include <benchmark/benchmark.h>
#include <gegl.h>

#include <memory>
#include <vector>

namespace {

// Noise-spread with amount 4 moves each pixel by up to 4 either way, the nearest
// random-displacement operation GEGL has to "Filter"'s 0 to 7 one way.
class NoiseSpread
{
public:
    NoiseSpread()
    {
        // Cairo's RGB24 is blue, green, red, pad in memory on this machine: the picture as it is.
        m_source =
            gegl_buffer_linear_new_from_data(const_cast<std::uint8_t*>(m_picture.Bytes()), m_format,
                                             &m_extent, m_picture.Stride(), nullptr, nullptr);
        m_graph = gegl_node_new();
        GeglNode* input = gegl_node_new_child(m_graph, "operation", "gegl:buffer-source", "buffer",
                                              m_source, nullptr);
        m_spread = gegl_node_new_child(m_graph, "operation", "gegl:noise-spread", "amount-x", 4,
                                       "amount-y", 4, nullptr);
        gegl_node_link(input, m_spread);
    }
    NoiseSpread(const NoiseSpread&) = delete;
    NoiseSpread& operator=(const NoiseSpread&) = delete;
    ~NoiseSpread()
    {
        g_object_unref(m_graph);
        g_object_unref(m_source);
    }

    double Run()
    {
        return Bench::Timed([&] {
            // A new seed, as every click of "Filter" draws anew; it also keeps GEGL from reusing
            // its cache.
            gegl_node_set(m_spread, "seed", ++m_seed, nullptr);
            gegl_node_blit(m_spread, 1.0, &m_extent, m_format, m_target.data(), m_picture.Stride(),
                           GEGL_BLIT_DEFAULT);
            benchmark::DoNotOptimize(m_target.data());
        });
    }

private:
    const Bench::Picture& m_picture = Bench::Portrait();
    const GeglRectangle m_extent{0, 0, m_picture.width, m_picture.height};
    const Babl* m_format = babl_format("cairo-RGB24");
    GeglBuffer* m_source = nullptr;
    GeglNode* m_graph = nullptr;
    GeglNode* m_spread = nullptr;
    std::vector<std::uint8_t> m_target = std::vector<std::uint8_t>(m_picture.ByteCount());
    int m_seed = 0;
};

} // namespace

void Bench::RegisterGeglPeer()
{
    gegl_init(nullptr, nullptr);
    // The program draws on one thread; so do the peers.
    g_object_set(gegl_config(), "threads", 1, nullptr);
    AddCase("gegl/noise_spread4",
            [spread = std::make_shared<NoiseSpread>()] { return spread->Run(); });
}
