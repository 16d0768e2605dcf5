// The algorithm shell's per-instance overhead against its anchor in the same
// run: constructing an algorithm (which reads its cached description),
// handing it the host stand-in's callback, disposing and destroying it, 1000
// times, against 1000 cached GetAndFilterXMLResourceByComponentInfo hits of
// the same description by a plain resource-container user. Heap growth per
// batch is reported as a counter (0 expected).
#include "algorithm/cALGORITHM.h"
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "platform/PlatformHostShell.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kInstances = 1000;

class BenchAlgorithm : public tl::cALGORITHM {
public:
    using cALGORITHM::cALGORITHM;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
};

const char kAlgXML[] = R"(<AlgXML>
  <cALGORITHM SubComp="Othr"><AlgName>Other</AlgName></cALGORITHM>
  <cALGORITHM>
    <AlgName>Bench Algorithm</AlgName>
    <AlgNameList><Name NumChars="3">BEN</Name></AlgNameList>
    <AlgType>'Bnch'</AlgType><PresetCompatibleType>'Bnc2'</PresetCompatibleType>
    <UndoLevel>8</UndoLevel><IsTempoListener/><IsMidiListener/><DontSuspendProcess/>
  </cALGORITHM>
</AlgXML>)";

struct Fixture {
    Fixture()
    {
        folder = (boost::filesystem::temp_directory_path() / ("tolva-bench-alg-" + std::to_string(getpid()))).string();
        const std::string res = folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/AlgXML");
        std::ofstream(res + "/resource_config.yaml") << "Extensions:\n  AlgXML: .xml\n";
        std::ofstream(res + "/AlgXML/1001.xml") << kAlgXML;
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Bnch");
        info.pluginFilePath = tl::FM::ZCStPath((folder + "/Bench.bundle").c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(info.pluginFilePath, 0);
        host.SetLogging(false);
        reference = host.NewInstance();
    }
    ~Fixture()
    {
        container.reset();
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    tl::Platform::ZCHostStandIn host;
    intptr_t reference = 0;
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
            auto alg = std::make_unique<BenchAlgorithm>(f.info, f.container->GetResContainerRefRef());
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
