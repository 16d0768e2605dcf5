#pragma once
// A console reporter that also keeps each run's time per iteration, and a main that prints
// "ours / anchor" ratios for named pairs after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolva_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// pairs: {ours, anchor} benchmark names as reported (with their arguments).
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio (ours / anchor, time per iteration; below 1 is faster)\n");
    for (const auto& [ours, anchor] : pairs) {
        auto a = reporter.times.find(ours), b = reporter.times.find(anchor);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("  %-45s / %-45s = %.3f\n", ours.c_str(), anchor.c_str(), a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tolva_bench
