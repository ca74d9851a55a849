#pragma once

#include "BmpPicture.h"
#include "Report.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the cases share: the picture, the program's own results for checking peers against,
// and the list of those checks, run once before timing starts.
namespace Bench {

// A panel's content as a canvas reads it: 0x00BBGGRR, rows top first.
struct Colors {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Converts a 32-bit surface (blue, green, red, pad) into colours; a peer's result goes through this.
Colors FromBgrx(const std::uint8_t* bits, int width, int height, std::size_t stride);
// True when both cover the top-left width x height and agree on every pixel of it.
bool SameArea(const Colors& a, const Colors& b, int width, int height);

const BmpPicture& Picture();
// The result panel after "Zmenši", and after "Filter" drawn from the generator's start-up state.
const Colors& ShrinkResult();
const Colors& FilterFirstResult();

void AddCheck(std::string name, std::function<bool()> check);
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
