#pragma once

#include <benchmark/benchmark.h>

namespace zelvio::bench {

// What a benchmark program does once its fixtures are ready: read the options (refusing one it does
// not know, so a typing error never runs the whole set), run what they select, and end.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zelvio::bench
