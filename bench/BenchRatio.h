#pragma once
// A console reporter that also keeps every repetition's time per iteration, and a
// main that runs on a warm heap and prints "ours / anchor" ratios with their
// spread over the repetitions for named pairs.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolva_bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs stay plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    // Time per iteration of each repetition, in the order they ran.
    std::map<std::string, std::vector<double>> times;
};

// Keeps freed blocks in the heap: no trimming, no block of its own mapped for a
// large request, so a buffer freed in one iteration is reused by the next and no
// ratio measures page faults. Returns whether malloc took every setting.
inline bool WarmHeap()
{
    constexpr int kTrimThreshold = 1 << 30;
    constexpr int kTopPad = 64 << 20;
    constexpr int kMmapThreshold = 32 << 20; // glibc's largest on 64-bit
    bool ok = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    ok = mallopt(M_TOP_PAD, kTopPad) == 1 && ok;
    ok = mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && ok;
    ok = mallopt(M_MMAP_MAX, 0) == 1 && ok;
    return ok;
}

// One rig per size argument, made at its first use and kept to the end.
template <class Rig> Rig& RigOfSize(int size)
{
    static std::map<int, Rig*> rigs;
    Rig*& rig = rigs[size];
    if (rig == nullptr)
        rig = new Rig(size);
    return *rig;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

// pairs: {ours, anchor} benchmark names as reported (with their arguments).
// Every benchmark runs 5 times unless --benchmark_repetitions (or its
// environment variable) says otherwise.
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    const bool warm = WarmHeap();

    // The default goes first so that a repetition count given on the command line wins.
    std::string defaultRepetitions = "--benchmark_repetitions=5";
    std::vector<char*> args(argv, argv + argc);
    if (!std::getenv("BENCHMARK_REPETITIONS"))
        args.insert(args.begin() + (argc > 0 ? 1 : 0), defaultRepetitions.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());

    std::printf("%s\n", warm ? "warm heap: malloc keeps freed memory (no trimming, no mmap per block)"
                             : "warm heap: NOT set, malloc refused its thresholds; ratios may include page faults");
    std::fflush(stdout);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nratio (ours / anchor, time per iteration; below 1 is faster): median of the ratios of the\n"
                "i-th repetitions of both sides, (min\u2013max) over those repetitions\n");
    for (const auto& [ours, anchor] : pairs) {
        auto a = reporter.times.find(ours), b = reporter.times.find(anchor);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(a->second.size(), b->second.size()); ++i)
            if (b->second[i] > 0)
                ratios.push_back(a->second[i] / b->second[i]);
        if (ratios.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("  %-45s / %-45s = %.3f (%.3f\u2013%.3f, %zu reps)\n", ours.c_str(), anchor.c_str(), Median(ratios),
                    *lo, *hi, ratios.size());
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace tolva_bench
