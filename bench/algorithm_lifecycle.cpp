// The algorithm shell's per-instance overhead against its anchor in the same
// run: constructing an algorithm (which reads its cached description),
// handing it the host stand-in's callback, disposing and destroying it, 1000
// times, against 1000 cached GetAndFilterXMLResourceByComponentInfo hits of
// the same description by a plain resource-container user. Heap growth per
// batch is reported as a counter (0 expected).
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kInstances = 1000;

const char kAlgXML[] = R"(<AlgXML>
  <cALGORITHM SubComp="Othr"><AlgName>Other</AlgName></cALGORITHM>
  <cALGORITHM>
    <AlgName>Bench Algorithm</AlgName>
    <AlgNameList><Name NumChars="3">BEN</Name></AlgNameList>
    <AlgType>'Bnch'</AlgType><PresetCompatibleType>'Bnc2'</PresetCompatibleType>
    <UndoLevel>8</UndoLevel><IsTempoListener/><IsMidiListener/><DontSuspendProcess/>
  </cALGORITHM>
</AlgXML>)";

struct Fixture : tolva_bench::AlgorithmBundle {
    Fixture() : AlgorithmBundle("tolva-bench-alg-", kAlgXML) {}
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void AlgorithmLifeCycle(benchmark::State& state)
{
    Fixture& f = Shared();
    size_t before = 0, growth = 0;
    bool first = true;
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) {
            auto alg = std::make_unique<tolva_bench::BenchAlgorithm>(f.info, f.container->GetResContainerRefRef());
            alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, f.reference);
            alg->Dispose();
            benchmark::DoNotOptimize(alg->GetOptionWord());
        }
        // The first batch warms caches; later batches must not grow the heap.
        const size_t now = HeapInUse();
        if (!first && now > before)
            growth += now - before;
        before = now;
        first = false;
    }
    state.counters["heap_growth_bytes"] = static_cast<double>(growth);
}

void CachedDescriptionHits(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) {
            tl::RM::ZCResContainerUser user(&f.container->GetResContainerRefRef());
            tl::XML::CXMLElement* element = nullptr;
            const int code =
                tl::GetAndFilterXMLResourceByComponentInfo(user, tl::ZCResKey("AlgXML", 1001), f.info, element);
            benchmark::DoNotOptimize(code);
            benchmark::DoNotOptimize(element);
            user.release_all_loaded_resources();
        }
    }
}

} // namespace

BENCHMARK(AlgorithmLifeCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(CachedDescriptionHits)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"AlgorithmLifeCycle", "CachedDescriptionHits"}});
}
