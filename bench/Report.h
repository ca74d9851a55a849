#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <vector>

enum class Want
{
    AtMost,
    AtLeast
};

// A ratio of two cases' times, each less another case's where the ratio compares overheads.
struct Ratio
{
    struct Part
    {
        const char* of;
        const char* less = nullptr;
    };
    const char* what;
    Part numerator;
    Part denominator;
    Want want = Want::AtMost;
    double bound = 0; // 0: shown without a target

    // The names of its cases, numerator first.
    std::vector<std::string> Cases() const;
    // From the times of its cases, in the order of Cases().
    double Of(std::span<const double> times) const;
};

std::span<const Ratio> Ratios();
// Ratio benchmarks are named by what they compare, after this.
constexpr const char* RatioPrefix = "ratio/";

struct RatioFigures
{
    double median = 0; // 0: not measured
    double minimum = 0;
};

// Prints the usual console lines and keeps each case's median real time, and each ratio's median
// and minimum over the repetitions, for the table.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Microseconds; 0 when the case did not run (filtered out, or its peer not built).
    double Median(const std::string& name) const;
    RatioFigures RatioOf(const Ratio& ratio) const;

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_single;
    std::map<std::string, RatioFigures> m_ratios;
};

struct CheckResult
{
    std::string name;
    std::string difference; // empty when the peer matches
};

struct MemoryFigures
{
    int earlyClicks = 0;
    int totalClicks = 0;
    double earlyKiB = 0;
    double totalKiB = 0;
};

void PrintTable(const MedianReporter& medians, const std::vector<CheckResult>& checks,
                const MemoryFigures* memory);
