#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zelvio::bench {

// What a benchmark is held to, printed beside its figure: `text` after the benchmark's median
// (e.g. "under 2 ms"), or, with `baseline` set, the ratio of the two medians against `under` (0:
// the ratio is shown for reading, `text` says what it tells).
struct Target {
    std::string benchmark;
    std::string text;
    std::string baseline = {};
    double under = 0;
};

// The console table as usual, then every benchmark's median (or its single run) with its counters
// and its target, and each ratio with whether it is met.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    explicit FigureReporter(std::vector<Target> targets) : m_targets(std::move(targets)) {}
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    struct Figure {
        double realTime = 0; // in the benchmark's unit
        std::string unit;
        std::map<std::string, double> counters;
        bool fromMedian = false;
    };
    const std::map<std::string, Figure> &figures() const { return m_figures; }

private:
    std::vector<Target> m_targets;
    std::map<std::string, Figure> m_figures;
};

// What a benchmark program does once its fixtures are ready: read the options (refusing one it does
// not know, so a typing error never runs the whole set), run what they select, print the figures
// beside their targets, and end.
//
// Repetitions of different benchmarks run in random interleaved order unless the options say
// otherwise: a ratio of two benchmarks must not depend on which of them ran first (caches, the
// server's buffer pool, the other programs on the machine).
int runBenchmarks(int argc, char **argv, std::vector<Target> targets = {});

} // namespace zelvio::bench
