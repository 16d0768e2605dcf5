// Named plug-in values by key: a parameter field through the pattern item
// and an exact key, each beside the bare look-up it stands on (the
// pattern's std::regex_match, a std::map find of the registered keys).
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <map>
#include <regex>
#include <string>
#include <string_view>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kParams = 20;

struct Fixture : tolva_bench::ParamBundle {
    Fixture() : ParamBundle("tolva-bench-pv-")
    {
        for (int i = 1; i < kParams; ++i) {
            alg->m_Params.emplace_back();
            alg->m_Params.back().SetScaleLog(20.0, 20000.0, 0.1);
        }
        alg->InitExportItemMap();
        for (const auto& entry : alg->GetExportItemMap().GetItems())
            keys.emplace(entry.first, entry.second.get());
    }
    // The registry's exact names, as a plain map.
    std::map<std::string, void*, std::less<>> keys;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void PatternKey(benchmark::State& state)
{
    Fixture& f = Shared();
    tl::ZCFixedString<511> out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(f.alg->GetPluginValueStr("param:17:state", out));
        benchmark::DoNotOptimize(out.c_str());
    }
}
BENCHMARK(PatternKey);

void RegexMatchOnly(benchmark::State& state)
{
    const std::regex pattern("param:(\\d+):(.+)");
    const char* key = "param:17:state";
    for (auto _ : state) {
        std::cmatch groups;
        benchmark::DoNotOptimize(std::regex_match(key, groups, pattern));
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(RegexMatchOnly);

void ExactKey(benchmark::State& state)
{
    Fixture& f = Shared();
    tl::ZCFixedString<511> out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(f.alg->GetPluginValueStr("samplerate", out));
        benchmark::DoNotOptimize(out.c_str());
    }
}
BENCHMARK(ExactKey);

void MapFindOnly(benchmark::State& state)
{
    Fixture& f = Shared();
    const char* key = "samplerate";
    for (auto _ : state) {
        auto it = f.keys.find(std::string_view(key));
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(MapFindOnly);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"PatternKey", "RegexMatchOnly"}, {"ExactKey", "MapFindOnly"}});
}
