#pragma once

#include "Report.h"
#include "tests/reference/Picture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the cases share: the picture, the program's own results for checking peers against,
// and the list of those checks, run once before timing starts.
namespace Bench {

using reference::Picture;

// Empty when both cover the top-left width x height and agree on every pixel of it; else how
// they differ there.
std::string AreaDifference(const Picture& a, const Picture& b, int width, int height);

// The shipped picture read straight from its file, so that floors and peers work on the same
// pixels as the program without going through the window library.
using reference::Portrait;
// The result panel after "Zmenši", and after "Filter" drawn from the generator's start-up state.
const Picture& ShrinkResult();
const Picture& FilterFirstResult();

// One run of a case: its seconds, or nothing when it failed to do its work. What the case does
// to settle between runs is not timed.
using TimedRun = std::function<std::optional<double>()>;

// The seconds of the work, with everything it wrote in memory before the clock stops.
template <class Work>
double Timed(Work&& work)
{
    const auto begin = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Registers the case with Google Benchmark and keeps it for the ratios.
void AddCase(const std::string& name, TimedRun run);
// One benchmark for each ratio whose cases are all there. Within each of its iterations the
// ratio's cases run in turn, so that a busy spell of the machine falls on all of them alike; its
// counter "ratio" is the ratio over one repetition.
void RegisterRatios();

// A check gives the difference of the peer's picture from the program's, empty when they agree.
void AddCheck(std::string name, std::function<std::string()> check);
std::vector<CheckResult> RunChecks();

// These four need the window open: clicks alternating between the commands with the resident
// memory after the first 10 and after all; the results the peers are checked against; the cases;
// the fills of the result panel.
MemoryFigures MeasureClickMemory(int clicks);
void CaptureResults();
void RegisterWindowCases();
void RegisterFillCases();

void RegisterPeerWindow();
void RegisterFloors();
void RegisterMagickPeer();
void RegisterOpenCvPeer();
void RegisterGeglPeer();

} // namespace Bench
