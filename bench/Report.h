#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console lines and keeps each case's median real time for the table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Microseconds; 0 when the case did not run (filtered out, or its peer not built).
    double Median(const std::string& name) const;

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_single;
};

struct CheckResult {
    std::string name;
    std::string difference; // empty when the peer matches
};

struct MemoryFigures {
    int earlyClicks = 0;
    int totalClicks = 0;
    double earlyKiB = 0;
    double totalKiB = 0;
};

void PrintTable(const MedianReporter& medians, const std::vector<CheckResult>& checks, const MemoryFigures* memory);
