#include "Report.h"

#include <sched.h>

#include <cstdio>
#include <fstream>

namespace {

struct Case {
    const char* name;
    const char* label;
};

// The order of the table; peers that were not built show as "-".
constexpr Case cases[] = {
    { "handler/Zmensi", "Zmenši handler (Button1Click)" },
    { "click_to_painted/Zmensi", "Zmenši click to painted panel" },
    { "handler/Filter", "Filter handler (Button2Click)" },
    { "click_to_painted/Filter", "Filter click to painted panel" },
    { "floor/memcpy_picture", "memcpy of the picture's 519,044 bytes" },
    { "floor/RandomBelow8_chain", "259,522 RandomBelow(8) draws" },
    { "opencv/resize_nearest_white", "OpenCV nearest resize into white" },
    { "opencv/map_remap", "OpenCV map from the generator + remap" },
    { "magick/crop_sample", "Magick++ crop 288x448 + sample 50%" },
    { "magick/spread4", "Magick++ spread radius 4" },
    { "gegl/noise_spread4", "GEGL noise-spread amount 4" },
};

enum class Want { AtMost, Below, AtLeast };

struct Target {
    const char* what;
    const char* numerator;
    const char* denominator;
    Want want;
    double bound;
};

constexpr Target targets[] = {
    { "Filter handler / draw chain", "handler/Filter", "floor/RandomBelow8_chain", Want::AtMost, 1.5 },
    { "Filter handler / OpenCV map+remap", "handler/Filter", "opencv/map_remap", Want::Below, 1.0 },
    { "Magick++ spread / Filter handler", "magick/spread4", "handler/Filter", Want::AtLeast, 40 },
    { "GEGL noise-spread / Filter handler", "gegl/noise_spread4", "handler/Filter", Want::AtLeast, 0 },
    { "Zmenši handler / OpenCV resize", "handler/Zmensi", "opencv/resize_nearest_white", Want::AtMost, 1.5 },
    { "Magick++ crop+sample / Zmenši handler", "magick/crop_sample", "handler/Zmensi", Want::AtLeast, 20 },
    { "Zmenši click to painted / handler", "click_to_painted/Zmensi", "handler/Zmensi", Want::AtMost, 1.5 },
    { "Filter click to painted / handler", "click_to_painted/Filter", "handler/Filter", Want::AtMost, 1.5 },
    { "Zmenši handler / memcpy", "handler/Zmensi", "floor/memcpy_picture", Want::AtLeast, 0 },
};

std::string CpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

void PrintTarget(const Target& t, double numerator, double denominator)
{
    if (numerator <= 0 || denominator <= 0) {
        std::printf("  %-40s %9s\n", t.what, "-");
        return;
    }
    const double ratio = numerator / denominator;
    if (t.bound <= 0) {
        std::printf("  %-40s %9.2f\n", t.what, ratio);
        return;
    }
    const bool met = t.want == Want::AtMost ? ratio <= t.bound
        : t.want == Want::Below              ? ratio < t.bound
                                             : ratio >= t.bound;
    const char* relation = t.want == Want::AtMost ? "<=" : t.want == Want::Below ? "<" : ">=";
    std::printf("  %-40s %9.2f   %s %-5g %s\n", t.what, ratio, relation, t.bound, met ? "met" : "MISSED");
}

}

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const double us = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            m_medians[run.run_name.function_name] = us;
        else if (run.run_type == Run::RT_Iteration)
            m_single[run.run_name.function_name] = us;
    }
    ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::Median(const std::string& name) const
{
    if (const auto found = m_medians.find(name); found != m_medians.end())
        return found->second;
    // One repetition has no aggregates; its single figure stands in.
    const auto found = m_single.find(name);
    return found == m_single.end() ? 0 : found->second;
}

void PrintTable(const MedianReporter& medians, const std::vector<CheckResult>& checks, const MemoryFigures* memory)
{
    cpu_set_t usable;
    const int processors = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
    std::printf("\nMachine: nproc %d, %s\n", processors, CpuModel().c_str());
    std::printf("\nMedians (real time, microseconds)\n");
    for (const Case& c : cases) {
        const double us = medians.Median(c.name);
        if (us > 0)
            std::printf("  %-40s %9.1f\n", c.label, us);
        else
            std::printf("  %-40s %9s\n", c.label, "-");
    }
    std::printf("\nRatios of medians\n");
    for (const Target& t : targets)
        PrintTarget(t, medians.Median(t.numerator), medians.Median(t.denominator));
    std::printf("\nPeer results against the program's\n");
    for (const CheckResult& c : checks) {
        std::printf("  %-50s %s\n", c.name.c_str(), c.difference.empty() ? "match" : "MISMATCH");
        if (!c.difference.empty())
            std::printf("    %s\n", c.difference.c_str());
    }
    if (memory) {
        const double growth = memory->totalKiB - memory->earlyKiB;
        std::printf("\nResident memory (VmRSS, offscreen, alternating clicks)\n");
        std::printf("  after %-5d clicks %10.0f KiB\n", memory->earlyClicks, memory->earlyKiB);
        std::printf("  after %-5d clicks %10.0f KiB\n", memory->totalClicks, memory->totalKiB);
        std::printf("  growth %26.0f KiB   <= 1024 %s\n", growth, growth <= 1024 ? "met" : "MISSED");
    }
}
