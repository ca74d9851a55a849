#include "Bench.h"

#include "rtl/Random.h"
#include "tests/reference/Rules.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

cv::Mat Source()
{
    const Bench::Picture& picture = Bench::Portrait();
    return cv::Mat(picture.height, picture.width, CV_8UC4,
                   const_cast<std::uint8_t*>(picture.Bytes()), std::size_t(picture.Stride()));
}

// Like "Zmenši": whiten the panel, then nearest-neighbour halve into its top-left quarter.
void ResizeIntoWhite(const cv::Mat& source, cv::Mat& target)
{
    target.setTo(cv::Scalar::all(255));
    const cv::Size half(source.cols / 2, source.rows / 2);
    cv::Mat quarter = target(cv::Rect(cv::Point(0, 0), half));
    cv::resize(source(cv::Rect(0, 0, half.width * 2, half.height * 2)), quarter, half, 0, 0,
               cv::INTER_NEAREST);
}

// Like "Filter": the program's generator, in the rules' order of draws, fills a map; what
// falls outside reads black.
void MapAndRemap(const cv::Mat& source, cv::Mat& map, cv::Mat& target)
{
    // The entries and the width in locals: the generator's stores to its state could otherwise
    // alias the map's fields, which would then be loaded again for every pixel.
    CV_Assert(map.isContinuous());
    cv::Vec2s* const entries = map.ptr<cv::Vec2s>();
    const std::size_t width = std::size_t(map.cols);
    reference::ForEachFilterSource(
        map.cols, map.rows, [](int n) { return RandomBelow(n); },
        [=](int col, int row, int x, int y) {
            entries[std::size_t(row) * width + std::size_t(col)] = cv::Vec2s(short(x), short(y));
        });
    cv::remap(source, target, map, cv::noArray(), cv::INTER_NEAREST, cv::BORDER_CONSTANT,
              cv::Scalar::all(0));
}

Bench::Picture Pixels(const cv::Mat& image)
{
    return Bench::Picture::FromBgrx(image.data, image.cols, image.rows, image.step);
}

std::string ResizeDifference()
{
    const cv::Mat source = Source();
    cv::Mat target(source.size(), source.type());
    ResizeIntoWhite(source, target);
    const Bench::Picture& shrunk = Bench::ShrinkResult();
    return Bench::AreaDifference(Pixels(target), shrunk, shrunk.width, shrunk.height);
}

std::string RemapDifference()
{
    const std::uint64_t saved = RandomState;
    RandomState = SeededRandomState(1);
    const cv::Mat source = Source();
    cv::Mat map(source.size(), CV_16SC2);
    cv::Mat target(source.size(), source.type());
    MapAndRemap(source, map, target);
    RandomState = saved;
    const Bench::Picture& filtered = Bench::FilterFirstResult();
    return Bench::AreaDifference(Pixels(target), filtered, filtered.width, filtered.height);
}

} // namespace

void Bench::RegisterOpenCvPeer()
{
    // The program draws on one thread; so do the peers.
    cv::setNumThreads(1);
    const cv::Mat source = Source();
    AddCase("opencv/resize_nearest_white",
            [source, target = cv::Mat(source.size(), source.type())]() mutable {
                return Timed([&] {
                    ResizeIntoWhite(source, target);
                    benchmark::DoNotOptimize(target.data);
                });
            });
    AddCase("opencv/map_remap", [source, map = cv::Mat(source.size(), CV_16SC2),
                                 target = cv::Mat(source.size(), source.type())]() mutable {
        return Timed([&] {
            MapAndRemap(source, map, target);
            benchmark::DoNotOptimize(target.data);
        });
    });
    AddCheck("OpenCV nearest resize = Zmenši's panel", ResizeDifference);
    AddCheck("OpenCV remap = Filter's first click", RemapDifference);
}
