#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

namespace quillmere::bench {

// What one registered figure measured: its time per iteration in milliseconds (the
// median when repetitions were asked for), its counters, or why it was skipped.
struct Measured {
    double milliseconds = 0.0;
    std::map<std::string, double> counters;
    std::string error;
    bool fromMedian = false;
};

// The console report of Google Benchmark, keeping every result for the closing table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const std::map<std::string, Measured>& results() const { return m_results; }

private:
    std::map<std::string, Measured> m_results;
};

// The closing table: every figure beside its floor, the ratio and the budget it
// must meet, with a verdict. Returns the number of budgets missed.
int printVerdicts(const std::map<std::string, Measured>& results, std::ostream& out);

} // namespace quillmere::bench
