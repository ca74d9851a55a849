/*
 * Times ImageMagick's nearest counterparts of the program's two picture commands and checks the
 * first against the program's own result. The source image is built once at registration and
 * captured by each case; every run works on a copy made inside the timed part, so no run sees the
 * changes of the one before.
 */
#include "Bench.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The map string gives the bytes in memory order: blue, green, red and a pad byte that carries no
// colour.
Magick::Image Source()
{
    const Bench::Picture& picture = Bench::Portrait();
    Magick::Image image(std::size_t(picture.width), std::size_t(picture.height), "BGRP",
                        Magick::CharPixel, picture.Bytes());
    return image;
}

// Cropping off the odd last column and row first makes the 50 % sample pick pixel (2j, 2i).
Magick::Image CropAndSample(const Magick::Image& source)
{
    Magick::Image image = source;
    // 289x449 becomes 288x448 here, and the sample then gives 144x224.
    image.crop(Magick::Geometry(288, 448, 0, 0));
    image.sample(Magick::Geometry("50%"));
    return image;
}

std::string CropSampleDifference()
{
    Magick::Image result = CropAndSample(Source());
    const int width = int(result.columns());
    const int height = int(result.rows());
    std::vector<std::uint8_t> bits(std::size_t(width) * std::size_t(height) * 4);
    result.write(0, 0, std::size_t(width), std::size_t(height), "BGRP", Magick::CharPixel,
                 bits.data());
    const Bench::Picture& shrunk = Bench::ShrinkResult();
    // The program's result is the whole panel, so its size is halved by integer division: 289x449
    // gives 144x224. Only that top-left area is compared afterwards.
    if (width != shrunk.width / 2 || height != shrunk.height / 2)
        return "size " + std::to_string(width) + "x" + std::to_string(height) +
               ", expected half the panel's";
    return Bench::AreaDifference(
        Bench::Picture::FromBgrx(bits.data(), width, height, std::size_t(width) * 4), shrunk, width,
        height);
}

} // namespace

void Bench::RegisterMagickPeer()
{
    // The library has to be initialised before the first image is built.
    Magick::InitializeMagick(nullptr);
    // The program draws on one thread; so do the peers.
    Magick::ResourceLimits::thread(1);
    const Magick::Image source = Source();
    AddCase("magick/crop_sample", [source] {
        return Timed([&] {
            Magick::Image result = CropAndSample(source);
            benchmark::DoNotOptimize(result);
        });
    });
    AddCase("magick/spread4", [source] {
        return Timed([&] {
            Magick::Image result = source;
            result.spread(4);
            benchmark::DoNotOptimize(result);
        });
    });
    // This only stores the function; ShrinkResult is not asked for until the checks run.
    AddCheck("Magick++ crop+sample = Zmenši's copied area", CropSampleDifference);
}
