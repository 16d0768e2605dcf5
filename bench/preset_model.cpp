// Preset deep copy, compressed plug-in data and duplicate-name marking, each against the plain work.
#include "bench/BenchRatio.h"

#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetInfo;

namespace {

// Times three operations of the preset code, each beside a benchmark that does comparable work
// with plain library calls. SourcePreset and Presets build their data once, in function-local
// statics, and later calls share it, so setup stays out of the timed loops. The flags in the
// Presets list survive from one iteration and benchmark to the next, which is why both users clear
// them first. main pairs the benchmarks by name, so renaming a function means changing its string
// there too.
constexpr uint32_t kMB = 1 << 20;

// The fixed seed gives the same bytes on every run. With compressible set, six bytes in seven
// follow the pattern i % 13 and each seventh is random, so zlib has repeats to find but also some
// real work. Without it every byte is random and zlib can hardly shrink the block.
std::vector<char> Noise(uint32_t n, bool compressible)
{
    std::mt19937 gen(7);
    std::vector<char> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = char(compressible && i % 7 != 0 ? i % 13 : gen());
    return v;
}

const CPresetInfo& SourcePreset()
{
    static CPresetInfo p = [] {
        CPresetInfo source;
        source.SetPresetName("Bench");
        for (tl::EPluginSetup setup : {tl::eSetupA, tl::eSetupB}) {
            auto* r = new Preset::sPresetData;
            r->m_Setup = setup;
            r->m_NumParameters = 1000;
            r->m_States.assign(1000, 500);
            r->m_RealWorldValues.assign(1000, 0.25);
            r->m_ValueFlags.assign(1000, 0);
            source.SetPresetData(r);
        }
        // A type-5 block whose stored stream is 1 MB.
        const std::vector<char> noise = Noise(kMB, false);
        source.AddPluginSpecifcData(noise.data(), kMB, "blob", 1, Preset::eCompressedBase64, tl::eSetupA);
        return source;
    }();
    return p;
}

// The copy is destroyed at the end of each iteration, so its destructor is timed along with the
// copy constructor.
void BM_PresetDeepCopy(benchmark::State& state)
{
    const CPresetInfo& source = SourcePreset();
    for (auto _ : state) {
        CPresetInfo copy(source);
        benchmark::DoNotOptimize(copy.GetPresetDataVec().data());
    }
}
BENCHMARK(BM_PresetDeepCopy)->Unit(benchmark::kMicrosecond);

void BM_PresetPayloadMemcpy(benchmark::State& state)
{
    const CPresetInfo& source = SourcePreset();
    const auto* block = source.FindPluginSpecific_Index(0, tl::eSetupA);
    const auto& records = source.GetPresetDataVec();
    std::vector<char> blob(block->GetDataSize());
    // The buffers are allocated before the loop, so the loop measures copying alone. Both records
    // go into the same buffers, the second over the first.
    std::vector<int32_t> states(1000), flags(1000);
    std::vector<double> values(1000);
    Preset::sPluginSpecific* mutableBlock = const_cast<Preset::sPluginSpecific*>(block);
    const char* data = mutableBlock->GetData().GetPtr();
    for (auto _ : state) {
        for (const auto* r : records) {
            // The byte counts follow from the 1000 entries set in SourcePreset: 4000 is 1000
            // four-byte values and 8000 is 1000 doubles. Changing the number of parameters there
            // means changing these counts and the buffer sizes above.
            std::memcpy(states.data(), r->m_States.data(), 4000);
            std::memcpy(values.data(), r->m_RealWorldValues.data(), 8000);
            std::memcpy(flags.data(), r->m_ValueFlags.data(), 4000);
        }
        std::memcpy(blob.data(), data, blob.size());
        benchmark::DoNotOptimize(blob.data());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_PresetPayloadMemcpy)->Unit(benchmark::kMicrosecond);

void BM_Type5BuildAndRead(benchmark::State& state)
{
    const std::vector<char> input = Noise(kMB, true);
    std::vector<char> out(kMB);
    for (auto _ : state) {
        Preset::sPluginSpecific block(input.data(), kMB, "z", 1, Preset::eCompressedBase64);
        const int err = CPresetInfo::GetPluginSpecificData(&block, out.data(), kMB, Preset::eNoEndianityCorrection);
        benchmark::DoNotOptimize(err);
    }
}
BENCHMARK(BM_Type5BuildAndRead)->Unit(benchmark::kMillisecond);

void BM_Compress2AndUncompress(benchmark::State& state)
{
    const std::vector<char> input = Noise(kMB, true);
    std::vector<char> out(kMB);
    // Leaves room for input that doesn't shrink: 1048576 + 10485 + 12 = 1059073 bytes, above
    // zlib's own worst-case bound for 1 MB.
    std::vector<Bytef> stream(kMB + kMB / 100 + 12);
    for (auto _ : state) {
        // compress2 reads the capacity from length and overwrites it with the size of the stream,
        // so it must be set anew in each iteration. back works the same way for uncompress.
        uLongf length = uLongf(stream.size());
        compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(input.data()), kMB, 9);
        uLongf back = kMB;
        const int z = uncompress(reinterpret_cast<Bytef*>(out.data()), &back, stream.data(), length);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_Compress2AndUncompress)->Unit(benchmark::kMillisecond);

Preset::PresetInfoPtrVec& Presets()
{
    static Preset::PresetInfoPtrVec list = [] {
        Preset::PresetInfoPtrVec l;
        // Entry 9 is named "Preset number 4" and repeats entry 4. Entry 19 is named "Preset number
        // 9", which no other entry carries because entry 9 was itself renamed. So 250 of the 5000
        // names are repeats.
        for (int i = 0; i < 5000; ++i) {
            l.push_back(new CPresetInfo);
            // One name in ten repeats an earlier one.
            l.back()->SetPresetName(("Preset number " + std::to_string(i % 10 == 9 ? i / 2 : i)).c_str());
        }
        return l;
    }();
    return list;
}

void BM_DisableDuplicatePresets(benchmark::State& state)
{
    Preset::PresetInfoPtrVec& list = Presets();
    for (auto _ : state) {
        for (CPresetInfo* p : list)
            p->SetFlag(Preset::eDisabled, false);
        Preset::CPresetAPI::DisableDuplicatePresets(list);
        benchmark::DoNotOptimize(list.back()->GetFlags());
    }
}
BENCHMARK(BM_DisableDuplicatePresets)->Unit(benchmark::kMicrosecond);

void BM_UnorderedSetOfNames(benchmark::State& state)
{
    Preset::PresetInfoPtrVec& list = Presets();
    for (auto _ : state) {
        for (CPresetInfo* p : list)
            p->SetFlag(Preset::eDisabled, false);
        // insert reports false for a name already in the set, so the first preset of a name stays
        // enabled and later ones are disabled: entry 4 stays, entry 9 goes. The set is rebuilt in
        // every iteration, and its construction counts as part of the work.
        std::unordered_set<std::string_view> names;
        names.reserve(list.size());
        for (CPresetInfo* p : list) {
            const auto& name = p->GetPresetName();
            if (!names.insert(std::string_view(name.c_str(), name.size())).second)
                p->SetFlag(Preset::eDisabled, true);
        }
        benchmark::DoNotOptimize(list.back()->GetFlags());
    }
}
BENCHMARK(BM_UnorderedSetOfNames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A warm heap: large blocks are reused instead of mapped and unmapped in every iteration.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    // Asks malloc to keep up to 512 MB of free memory at the top of the heap instead of giving it
    // back to the system. Both settings have to come before the benchmarks run.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_PresetDeepCopy", "BM_PresetPayloadMemcpy"},
                                       {"BM_Type5BuildAndRead", "BM_Compress2AndUncompress"},
                                       {"BM_DisableDuplicatePresets", "BM_UnorderedSetOfNames"}});
}
