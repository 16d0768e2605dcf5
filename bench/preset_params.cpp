// Parameter values as plug-in-specific blocks: loading 1000 parameters by
// name against hash look-ups of the same names plus the number parse, and
// saving them against formatting the same values with snprintf.
#include "bench/BenchRatio.h"

#include "foundation/ZUStringConversions.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/PresetParams.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;

namespace {

// Times saving and loading 1000 parameters through a preset, each beside the bare text and look-up
// work. Every benchmark starts from the same MakeParams values, and those that need a preset get
// one from NewPreset. The load benchmarks first save once outside the loop, so that there is a
// block to read. The same setup and index are used for saving, finding and loading and have to
// stay in step.
constexpr uint32_t kParams = 1000;

// Names stay unique because the full index ends them: 123 gives "Band 3 Parameter 123".
std::string Name(uint32_t i)
{
    return "Band " + std::to_string(i % 10) + " Parameter " + std::to_string(i);
}

Preset::ParamsVec MakeParams()
{
    Preset::ParamsVec params(kParams);
    for (uint32_t i = 0; i < kParams; ++i) {
        params[i].m_Name = Name(i).c_str();
        params[i].SetScaleLin(0, 100, 0.01);
        // Values run from 0.123456789 for index 0 to 10.113456789 for index 999, within the 0 to
        // 100 given to SetScaleLin. The state is then derived from the real value, so the scale
        // has to be set first.
        params[i].m_dRealWorld[0] = 0.01 * i + 0.123456789;
        params[i].m_dState[0] = params[i].RealWorldToState(params[i].m_dRealWorld[0]);
    }
    return params;
}

// The caller owns the returned preset, and the benchmarks here hold it in a unique_ptr.
Preset::CPresetInfo* NewPreset()
{
    auto* preset = new Preset::CPresetInfo;
    auto* record = new Preset::sPresetData;
    record->m_Setup = tl::eSetupA;
    preset->SetPresetData(record);
    return preset;
}

void BM_LoadAllParamsFromPreset(benchmark::State& state)
{
    Preset::ParamsVec params = MakeParams();
    std::unique_ptr<Preset::CPresetInfo> preset(NewPreset());
    Preset::SaveParamsToPreset(*preset, params, kParams, 0, tl::eSetupA);
    for (auto _ : state) {
        Preset::LoadAllParamsFromPreset(*preset, params, kParams, 0, nullptr, tl::eSetupA);
        benchmark::DoNotOptimize(params.data());
    }
}
BENCHMARK(BM_LoadAllParamsFromPreset)->Unit(benchmark::kMicrosecond);

// The same work without the block: a hash map from the names to the value
// texts built from the descriptors, a look-up and a parse per parameter.
void BM_UnorderedMapLookupsAndAtof(benchmark::State& state)
{
    Preset::ParamsVec params = MakeParams();
    std::unique_ptr<Preset::CPresetInfo> preset(NewPreset());
    Preset::SaveParamsToPreset(*preset, params, kParams, 0, tl::eSetupA);
    const auto& pairs = preset->FindPluginSpecific_Index(0, tl::eSetupA)->GetDescriptorMap();
    // The look-up keys are copied to std::string before timing, so the loop doesn't pay for
    // building them.
    std::vector<std::string> names;
    for (const auto& p : params)
        names.emplace_back(p.m_Name.c_str());
    for (auto _ : state) {
        // The map is built again in every iteration, so the cost of hashing and copying all pairs
        // counts beside the look-ups. A name missing from the map leaves its parameter at the old
        // value.
        std::unordered_map<std::string, std::string> values;
        values.reserve(pairs.size());
        for (const auto& pair : pairs)
            values.emplace(pair.first.c_str(), pair.second.c_str());
        for (uint32_t i = 0; i < kParams; ++i) {
            const auto it = values.find(names[i]);
            if (it != values.end())
                params[i].m_dRealWorld[0] = tl::ZUAtof(it->second.c_str());
        }
        benchmark::DoNotOptimize(params.data());
    }
}
BENCHMARK(BM_UnorderedMapLookupsAndAtof)->Unit(benchmark::kMicrosecond);

// Each iteration saves into a new preset, so no save finds the block of an earlier one. Creating
// and destroying the preset is therefore part of the measured time.
void BM_SaveParamsToPreset(benchmark::State& state)
{
    const Preset::ParamsVec params = MakeParams();
    for (auto _ : state) {
        std::unique_ptr<Preset::CPresetInfo> preset(NewPreset());
        Preset::SaveParamsToPreset(*preset, params, kParams, 0, tl::eSetupA);
        benchmark::DoNotOptimize(preset.get());
    }
}
BENCHMARK(BM_SaveParamsToPreset)->Unit(benchmark::kMicrosecond);

void BM_SnprintfValues(benchmark::State& state)
{
    const Preset::ParamsVec params = MakeParams();
    std::vector<std::string> texts(kParams);
    for (auto _ : state) {
        char text[64];
        for (uint32_t i = 0; i < kParams; ++i) {
            // Ten decimals turn the first value into "0.1234567890", and the longest text has 13
            // characters, well inside the 64-byte buffer. That is why n can serve directly as the
            // length of the text.
            const int n = std::snprintf(text, sizeof text, "%.10f", params[i].m_dRealWorld[0]);
            texts[i].assign(text, size_t(n));
        }
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_SnprintfValues)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to run before the benchmarks allocate. It asks malloc to serve large blocks from the
    // heap, where freed memory can be reused, instead of mapping each one separately.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_LoadAllParamsFromPreset", "BM_UnorderedMapLookupsAndAtof"},
                                       {"BM_SaveParamsToPreset", "BM_SnprintfValues"}});
}
