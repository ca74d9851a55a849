/*
 * Keeps the benchmark cases by name and the checks in order of registration, and builds the ratio
 * benchmarks out of the kept cases. A case measures itself: the seconds its TimedRun returns go to
 * Google Benchmark as manual time. RegisterRatios finds cases by name, so it must run after the
 * AddCase calls it depends on.
 */
#include "Bench.h"

#include <algorithm>
#include <map>

namespace {

struct Check
{
    std::string name;
    std::function<std::string()> run;
};

// A local static is built on first use, so registration works however early it is called.
std::vector<Check>& Checks()
{
    static std::vector<Check> checks;
    return checks;
}

std::map<std::string, Bench::TimedRun>& Cases()
{
    static std::map<std::string, Bench::TimedRun> cases;
    return cases;
}

// Without the test for empty, the end iterator would be dereferenced.
double Minimum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The runs in turn, each once per iteration. Gives the sum of each run's times, or nothing when
// one failed.
std::optional<std::vector<double>> TimeInTurn(benchmark::State& state,
                                              const std::vector<Bench::TimedRun>& runs)
{
    std::vector<double> sums(runs.size());
    for (auto _ : state) {
        double iteration = 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const std::optional<double> seconds = runs[i]();
            // SkipWithError stops the outer loop but not this one, hence the break; the test below
            // then leaves before a partial time is set.
            if (!seconds) {
                state.SkipWithError("a case failed to do its work");
                break;
            }
            sums[i] += *seconds;
            iteration += *seconds;
        }
        if (state.error_occurred())
            return std::nullopt;
        state.SetIterationTime(iteration);
    }
    return sums;
}

void TimeRatio(benchmark::State& state, const Ratio& ratio,
               const std::vector<Bench::TimedRun>& runs)
{
    // Sums serve as well as averages, since each case ran equally often: 50 and 40 over ten
    // iterations give 1.25, as 5 and 4 do.
    if (const auto sums = TimeInTurn(state, runs))
        state.counters["ratio"] = ratio.Of(*sums);
}

} // namespace

std::string Bench::AreaDifference(const Picture& a, const Picture& b, int width, int height)
{
    // Sizes are tested first, so both crops lie inside their pictures.
    if (a.width < width || a.height < height || b.width < width || b.height < height)
        return "smaller than " + std::to_string(width) + "x" + std::to_string(height);
    const reference::Rect area{0, 0, width, height};
    return reference::Difference(a.Crop(area), b.Crop(area));
}

void Bench::AddCase(const std::string& name, TimedRun run)
{
    // The lambda takes its own copy of run, so this must come before the move into the map.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run](benchmark::State& state) { TimeInTurn(state, {run}); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    Cases()[name] = std::move(run);
}

void Bench::RegisterRatios()
{
    for (const Ratio& ratio : Ratios()) {
        std::vector<TimedRun> runs;
        for (const std::string& name : ratio.Cases())
            if (const auto found = Cases().find(name); found != Cases().end())
                runs.push_back(found->second);
        // A ratio with a case missing is left out. The runs otherwise stand in the order of
        // Cases(), which Ratio::Of relies on.
        if (runs.size() < ratio.Cases().size())
            continue;
        benchmark::RegisterBenchmark((std::string(RatioPrefix) + ratio.what).c_str(), TimeRatio,
                                     ratio, runs)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", Minimum);
    }
}

void Bench::AddCheck(std::string name, std::function<std::string()> check)
{
    Checks().push_back({std::move(name), std::move(check)});
}

std::vector<CheckResult> Bench::RunChecks()
{
    std::vector<CheckResult> results;
    for (const Check& check : Checks())
        results.push_back({check.name, check.run()});
    return results;
}
