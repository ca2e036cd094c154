#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Google Benchmark's own main, for a benchmark that sets up its
// application first.
inline int runBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
