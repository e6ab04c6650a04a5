/*
 * Runs the selected benchmarks and sets their times against targets. The library hands finished
 * runs to ReportRuns(), which boils them down to one Figure per function name in m_figures;
 * Finalize() then prints these figures and works out the ratios from them. A Target therefore
 * finds its benchmark by that name alone, without arguments.
 */
#include "run_benchmarks.h"

#include <cstdio>
#include <cstring>

namespace zelvio::bench {

void FigureReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        const bool single = r.run_type == Run::RT_Iteration;
        if (!median && !single)
            continue;
        Figure &f = m_figures[r.run_name.function_name];
        // A median, once stored, is not replaced by a single repetition. Without a median the last
        // repetition reported stays.
        if (single && f.fromMedian)
            continue;
        f.realTime = r.GetAdjustedRealTime();
        f.unit = benchmark::GetTimeUnitString(r.time_unit);
        f.fromMedian = median;
        // Drops the counters of the run this one replaces.
        f.counters.clear();
        for (const auto &[name, counter] : r.counters)
            f.counters[name] = counter.value;
    }
}

void FigureReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nfigures (medians of the repetitions, wall time) and targets:\n");
    for (const auto &[name, f] : m_figures) {
        std::printf("  %-36s %10.3f %-2s", name.c_str(), f.realTime, f.unit.c_str());
        for (const auto &[counter, value] : f.counters)
            std::printf("  %s=%.4g", counter.c_str(), value);
        for (const Target &t : m_targets) {
            if (t.benchmark == name && t.baseline.empty())
                std::printf("  [target: %s]", t.text.c_str());
        }
        std::printf("\n");
    }
    for (const Target &t : m_targets) {
        if (t.baseline.empty())
            continue;
        const auto a = m_figures.find(t.benchmark);
        const auto b = m_figures.find(t.baseline);
        // A filter on the command line may have left out either side, and a baseline of zero
        // cannot be divided by.
        if (a == m_figures.end() || b == m_figures.end() || b->second.realTime <= 0)
            continue;
        // Both times are in their own benchmark's unit, so the two must use the same one: 3 ms
        // over 2 ms gives x1.50, which meets a target of under 2. A ratio equal to the limit does
        // not.
        const double ratio = a->second.realTime / b->second.realTime;
        if (t.under <= 0) {
            std::printf("  ratio %s / %s = x%.2f  (%s)\n", t.benchmark.c_str(), t.baseline.c_str(), ratio, t.text.c_str());
            continue;
        }
        std::printf("  ratio %s / %s = x%.2f  [target: under x%.2f%s%s] %s\n", t.benchmark.c_str(), t.baseline.c_str(), ratio,
                    t.under, t.text.empty() ? "" : "; ", t.text.c_str(), ratio < t.under ? "met" : "NOT MET");
    }
    std::fflush(stdout);
}

int runBenchmarks(int argc, char **argv, std::vector<Target> targets)
{
    std::vector<char *> args(argv, argv + argc);
    bool chosen = false;
    // Compares the 38 characters of the option's name only, so "=false" counts as a choice too.
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    // An array and not a literal, because the argument list holds pointers to writable characters.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!chosen)
        args.insert(args.begin() + 1, interleave);
    // Counted before the closing null is added, as argc leaves out argv's.
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize() has removed the options it knows and lowered the count; what remains is
    // unknown.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    FigureReporter reporter(std::move(targets));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace zelvio::bench
