#include "Report.h"

#include "tests/reference/Layout.h"

#include <sched.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct Case
{
    // The key into the reporter's medians; the label is only printed.
    const char* name;
    const char* label;
};

// The order of the table; peers that were not built show as "-".
constexpr Case cases[] = {
    {"handler/Zmensi", "Zmenši handler (Button1Click)"},
    {"click_to_painted/Zmensi", "Zmenši click to painted panel"},
    {"handler/Filter", "Filter handler (Button2Click)"},
    {"click_to_painted/Filter", "Filter click to painted panel"},
    {"peer/click_to_painted", "Qt peer click to painted panel"},
    {"peer/fill", "Qt peer fill of its 289x449 QImage"},
    {"fill/FillRect_white", "FillRect of the panel in white"},
    {"fill/FillRect_grey", "FillRect of the panel in grey"},
    {"floor/memcpy_picture", "memcpy of the picture's 519,044 bytes"},
    {"floor/memset_picture", "memset of as many bytes"},
    {"floor/RandomBelow8_chain", "259,522 RandomBelow(8) draws"},
    {"floor/RandomBelow8_chain_through_memory", "the same, state through memory"},
    {"floor/filter_on_arrays", "Filter's rules on plain arrays"},
    {"floor/shrink_on_arrays", "Zmenši's rules on plain arrays"},
    {"opencv/resize_nearest_white", "OpenCV nearest resize into white"},
    {"opencv/map_remap", "OpenCV map from the generator + remap"},
    {"magick/crop_sample", "Magick++ crop 288x448 + sample 50%"},
    {"magick/spread4", "Magick++ spread radius 4"},
    {"gegl/noise_spread4", "GEGL noise-spread amount 4"},
};

// Each handler a pixel of the result panel beside the least that its work needs a pixel, in
// plain figures, so that a handler many times slower than before shows even in the shortest run.
constexpr struct
{
    const char* label;
    const char* handler;
    const char* floor;
} perPixel[] = {
    {"Filter handler / its draws alone", "handler/Filter", "floor/RandomBelow8_chain"},
    {"Zmenši handler / its rules on plain arrays", "handler/Zmensi", "floor/shrink_on_arrays"},
};
constexpr int panelPixels = reference::layout::kImage2.width * reference::layout::kImage2.height;

// A table, kept one ratio to a line.
// clang-format off
constexpr Ratio ratios[] = {
    {"Filter handler / draw chain", {"handler/Filter"}, {"floor/RandomBelow8_chain"}, Want::AtMost, 1.35},
    {"Filter handler / chain through memory", {"handler/Filter"}, {"floor/RandomBelow8_chain_through_memory"}, Want::AtMost, 1.1},
    {"Filter on plain arrays / draw chain", {"floor/filter_on_arrays"}, {"floor/RandomBelow8_chain"}},
    {"Filter handler / on plain arrays", {"handler/Filter"}, {"floor/filter_on_arrays"}},
    {"Filter handler / OpenCV map+remap", {"handler/Filter"}, {"opencv/map_remap"}, Want::AtMost, 0.8},
    {"Magick++ spread / Filter handler", {"magick/spread4"}, {"handler/Filter"}, Want::AtLeast, 40},
    {"GEGL noise-spread / Filter handler", {"gegl/noise_spread4"}, {"handler/Filter"}},
    {"Zmenši handler / on plain arrays", {"handler/Zmensi"}, {"floor/shrink_on_arrays"}, Want::AtMost, 1.15},
    {"Zmenši handler / OpenCV resize", {"handler/Zmensi"}, {"opencv/resize_nearest_white"}, Want::AtMost, 2.5},
    {"Magick++ crop+sample / Zmenši handler", {"magick/crop_sample"}, {"handler/Zmensi"}, Want::AtLeast, 20},
    {"Zmenši click to painted / handler", {"click_to_painted/Zmensi"}, {"handler/Zmensi"}},
    {"Filter click to painted / handler", {"click_to_painted/Filter"}, {"handler/Filter"}},
    // What a click costs besides its work: Qt's delivery, the button's and the panel's repaint.
    {"Zmenši click - handler / peer's - fill", {"click_to_painted/Zmensi", "handler/Zmensi"},
        {"peer/click_to_painted", "peer/fill"}, Want::AtMost, 1.2},
    {"Filter click - handler / peer's - fill", {"click_to_painted/Filter", "handler/Filter"},
        {"peer/click_to_painted", "peer/fill"}, Want::AtMost, 1.2},
    {"Zmenši handler / memcpy", {"handler/Zmensi"}, {"floor/memcpy_picture"}},
    {"FillRect white / memset", {"fill/FillRect_white"}, {"floor/memset_picture"}, Want::AtMost, 1.1},
    {"FillRect grey / memset", {"fill/FillRect_grey"}, {"floor/memset_picture"}},
};
// clang-format on

std::string CpuModel()
{
    // If the file cannot be opened or has no such line, the loop finds nothing and the answer is
    // "unknown". The value starts two characters past the colon, after the space.
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

void PrintRatio(const Ratio& r, const RatioFigures& figures)
{
    // Catches both a ratio that was not measured and one whose subtraction came out at zero or
    // below; neither is judged against its bound.
    if (figures.median <= 0) {
        std::printf("  %-40s %9s\n", r.what, "-");
        return;
    }
    std::printf("  %-40s %9.2f %9.2f", r.what, figures.median, figures.minimum);
    // The median alone decides, and equality meets the bound: with at most 1.35, 1.35 is met and
    // 1.40 is missed.
    if (r.bound > 0) {
        const double m = figures.median;
        const bool met = r.want == Want::AtMost ? m <= r.bound : m >= r.bound;
        const char* relation = r.want == Want::AtMost ? "<=" : ">=";
        std::printf("   %s %-5g %s", relation, r.bound, met ? "met" : "MISSED");
    }
    std::printf("\n");
}

} // namespace

std::vector<std::string> Ratio::Cases() const
{
    std::vector<std::string> names;
    // A part without a case to subtract adds one name, otherwise two, so a ratio has two to four.
    for (const char* name : {numerator.of, numerator.less, denominator.of, denominator.less})
        if (name)
            names.emplace_back(name);
    return names;
}

// Expects one time for each name from Cases(). Times 50, 40, 12 and 4 with both subtractions give
// (50 - 40) / (12 - 4) = 1.25.
double Ratio::Of(std::span<const double> times) const
{
    std::size_t next = 0;
    const auto value = [&](const Part& part) {
        const double of = times[next++];
        return part.less ? of - times[next++] : of;
    };
    // The numerator needs its own statement: value advances next, and the operands of a division
    // may be evaluated in either order, which could swap the parts.
    const double above = value(numerator);
    return above / value(denominator);
}

std::span<const Ratio> Ratios()
{
    return ratios;
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // The adjusted time is in the run's own unit; dividing by the multiplier gives seconds. 2
        // ms becomes 2 / 1e3 * 1e6 = 2000.
        const double us =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        // The function name leaves out suffixes such as "/manual_time", so it matches the name
        // given at registration.
        const std::string& name = run.run_name.function_name;
        if (name.rfind(RatioPrefix, 0) == 0) {
            const auto counter = run.counters.find("ratio");
            // TimeRatio sets the counter only when all its runs succeeded, so a failed ratio keeps
            // no figures.
            if (counter == run.counters.end())
                continue;
            // With the prefix cut off, the key equals Ratio::what, by which RatioOf looks it up.
            RatioFigures& figures = m_ratios[name.substr(std::strlen(RatioPrefix))];
            // One repetition has no aggregates; its single figure is both.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                figures.median = counter->second;
            // "min" is the statistic that RegisterRatios adds. Over several repetitions the single
            // runs write here as well, and the aggregates, reported after them, replace their
            // values.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "min")
                figures.minimum = counter->second;
        } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            m_medians[name] = us;
        else if (run.run_type == Run::RT_Iteration)
            m_single[name] = us;
    }
    // The base class does the console printing; the continue above skips only the bookkeeping.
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

// Two ratios with the same text in what would share one entry, so the texts must differ.
RatioFigures MedianReporter::RatioOf(const Ratio& ratio) const
{
    const auto found = m_ratios.find(ratio.what);
    return found == m_ratios.end() ? RatioFigures{} : found->second;
}

void PrintTable(const MedianReporter& medians, const std::vector<CheckResult>& checks,
                const MemoryFigures* memory)
{
    cpu_set_t usable;
    const int processors =
        sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
    std::printf("\nMachine: nproc %d, %s\n", processors, CpuModel().c_str());
    std::printf("\nMedians (real time, microseconds)\n");
    for (const Case& c : cases) {
        const double us = medians.Median(c.name);
        if (us > 0)
            std::printf("  %-40s %9.1f\n", c.label, us);
        else
            std::printf("  %-40s %9s\n", c.label, "-");
    }
    std::printf("\n%-42s %9s %9s %9s\n", "Per pixel of the result panel, nanoseconds", "handler",
                "floor", "ratio");
    for (const auto& p : perPixel) {
        const double handler = medians.Median(p.handler) * 1000 / panelPixels;
        const double floor = medians.Median(p.floor) * 1000 / panelPixels;
        if (handler > 0 && floor > 0)
            std::printf("  %-40s %9.2f %9.2f %9.2f\n", p.label, handler, floor, handler / floor);
        else
            std::printf("  %-40s %9s\n", p.label, "-");
    }
    std::printf("\nRatios, cases alternating within each repetition     median   minimum\n");
    for (const Ratio& r : ratios)
        PrintRatio(r, medians.RatioOf(r));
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
        std::printf("  growth %26.0f KiB   <= 1024 %s\n", growth,
                    growth <= 1024 ? "met" : "MISSED");
    }
}
