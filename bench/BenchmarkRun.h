#pragma once
// The start of a benchmark program's main: runs the benchmarks the command line names, then prints the load
// average, so that the figures the program prints after it can be read against how busy the machine was.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace benchrun {

// False when the command line holds an argument the benchmark library does not know.
inline bool runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("load average %.2f, %.2f, %.2f\n", load[0], load[1], load[2]);
    return true;
}

} // namespace benchrun
