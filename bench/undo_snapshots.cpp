// One undo step per gesture: a preset snapshot of 1000 parameters inserted
// against a present state that differs in one value, against copying the
// same values into a new vector and comparing it with the previous one; and
// the same with the plug-in adding a 1 MB compressed block, against
// compressing that MB alone.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include "algorithm/CPublicAlg.h"
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"
#include "presets/model/CPresetInfo.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Undo = tl::Undo;

namespace {

// Compares an undo step with the bare work it contains, once for parameters alone and once with a
// compressed block. Gestures serves both undo benchmarks: it inserts a first snapshot of
// SnapshotAlgorithm, then per iteration changes one parameter, adds an event and inserts a new
// snapshot. The change must come before the snapshot, as the insertion is asked to pass over an
// equal state. The counterparts copy and compare the same values by hand, or call compress2 on the
// same bytes.
constexpr uint32_t kParams = 1000;
constexpr uint32_t kMB = 1 << 20;

tl::ZTResContainerType* g_noContainer = nullptr;

// The same bytes as the preset bench's compressible block.
std::vector<char> PluginData()
{
    std::vector<char> v(kMB);
    // Six bytes in seven are i % 13 and compress well; the seventh is the top byte of a product
    // that wraps at 32 bits. So v[7] is 83 and v[8] is 8.
    for (uint32_t i = 0; i < kMB; ++i)
        v[i] = char(i % 7 != 0 ? i % 13 : (i * 2654435761u) >> 24);
    return v;
}

class SnapshotAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    explicit SnapshotAlgorithm(bool withBlock)
        : BenchAlgorithm(tl::TolvaComponentInfo(), g_noContainer),
          m_Block(withBlock ? PluginData() : std::vector<char>())
    {
        m_Params.resize(kParams);
        for (uint32_t i = 0; i < kParams; ++i) {
            m_Params[i].SetScaleLin(0, 100, 0.01);
            // Both array entries get the same values: parameter 250 has the real-world value 50
            // and the state 500.
            for (int s : {0, 1}) {
                m_Params[i].m_dRealWorld[s] = double(i % 100);
                m_Params[i].m_dState[s] = double(i % 100) * 10;
            }
        }
    }
    int32_t SaveToPresetSelf(tl::Preset::CPresetInfo* preset, tl::EPluginSetup setup) override
    {
        // An empty block is the variant without plug-in data: it adds nothing and still returns 0.
        if (m_Block.empty())
            return 0;
        return preset->AddPluginSpecifcData(m_Block.data(), kMB, "blob", 1, tl::Preset::eCompressedBase64, setup);
    }
    // One value moves between two numbers, so every gesture's state differs from the last.
    void Move(bool odd) { m_Params[7].m_dRealWorld[0] = odd ? 7.5 : 7.0; }
    double Value(uint32_t i) const { return m_Params[i].m_dRealWorld[0]; }

private:
    std::vector<char> m_Block;
};

void Gestures(benchmark::State& state, bool withBlock)
{
    SnapshotAlgorithm alg(withBlock);
    const tl::CPublicAlg facade(&alg);
    Undo::ZTUndoManagerType manager = nullptr;
    Undo::API::CreateDefaultUndoManager(manager);
    Undo::API::SetUndoLevel(manager, 0); // the replaced state is dropped at once
    // The state the first gesture is compared with. Parameter 7 starts at 7.0 and the first Move
    // sets 7.5, so that gesture already differs.
    Undo::API::InsertCommand(manager, new Undo::ZCUndoCommandPreset(facade, 0, nullptr), Undo::eInsertUnlessSame);
    bool odd = false;
    for (auto _ : state) {
        alg.Move(odd = !odd);
        Undo::API::AddUndoEvent(manager, "Gain");
        Undo::API::InsertCommand(manager, new Undo::ZCUndoCommandPreset(facade, 2, nullptr), Undo::eInsertUnlessSame);
    }
    // Comes while alg is still alive, since the commands were made from a facade on its address.
    Undo::API::DisposeUndoManager(manager);
}

void BM_UndoSnapshotGesture(benchmark::State& state)
{
    Gestures(state, false);
}
BENCHMARK(BM_UndoSnapshotGesture)->Unit(benchmark::kMicrosecond);

void BM_VectorCopyAndEqual(benchmark::State& state)
{
    SnapshotAlgorithm alg(false);
    // Starts as zeros, so the first comparison fails at index 1; later ones fail at index 7, the
    // value Move changes. So same is false each time, and each iteration makes one vector and
    // frees one.
    std::unique_ptr<std::vector<double>> current = std::make_unique<std::vector<double>>(kParams);
    bool odd = false;
    for (auto _ : state) {
        alg.Move(odd = !odd);
        auto next = std::make_unique<std::vector<double>>(kParams);
        for (uint32_t i = 0; i < kParams; ++i)
            (*next)[i] = alg.Value(i);
        const bool same = std::equal(next->begin(), next->end(), current->begin());
        benchmark::DoNotOptimize(same);
        if (!same)
            current = std::move(next);
    }
}
BENCHMARK(BM_VectorCopyAndEqual)->Unit(benchmark::kMicrosecond);

void BM_UndoSnapshotGestureWithBlock(benchmark::State& state)
{
    Gestures(state, true);
}
BENCHMARK(BM_UndoSnapshotGestureWithBlock)->Unit(benchmark::kMillisecond);

void BM_Compress2Level9(benchmark::State& state)
{
    const std::vector<char> input = PluginData();
    std::vector<Bytef> stream(compressBound(kMB));
    for (auto _ : state) {
        // compress2 replaces length with the compressed size, so it needs the full capacity again
        // before each call.
        uLongf length = uLongf(stream.size());
        const int z = compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(input.data()), kMB, 9);
        benchmark::DoNotOptimize(z);
        benchmark::DoNotOptimize(stream.data());
    }
}
BENCHMARK(BM_Compress2Level9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"BM_UndoSnapshotGesture", "BM_VectorCopyAndEqual"},
                                       {"BM_UndoSnapshotGestureWithBlock", "BM_Compress2Level9"}});
}
