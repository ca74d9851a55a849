#pragma once

#include "Report.h"
#include "tests/reference/Picture.h"

#include <cstdint>
#include <functional>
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

// A check gives the difference of the peer's picture from the program's, empty when they agree.
void AddCheck(std::string name, std::function<std::string()> check);
std::vector<CheckResult> RunChecks();

// These three need the window open: clicks alternating between the commands with the resident
// memory after the first 10 and after all; the results the peers are checked against; the cases.
MemoryFigures MeasureClickMemory(int clicks);
void CaptureResults();
void RegisterWindowCases();

void RegisterFloors();
void RegisterMagickPeer();
void RegisterOpenCvPeer();
void RegisterGeglPeer();

}
