// A drag request through a parameter registration ("MouseVertical",
// OffsetParamValue) against the algorithm's UpdateParamRequestState with the
// same state called directly, the stand-in's log off; both free the chain.
#include "algorithm/cALGORITHM.h"
#include "bench/BenchRatio.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "gui/ZCParamRegistrationData.h"
#include "platform/PlatformHostShell.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kWords = 16;
constexpr int kCoefs = 4096;

class BenchAlgorithm : public tl::cALGORITHM {
public:
    using cALGORITHM::cALGORITHM;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override
    {
        tl::ZTBufferChain* b = NewBuffer(1, getToWRITE(), 1, 0, kWords, 0);
        if (b != nullptr)
            std::memcpy(b->data, words, sizeof words);
        return b;
    }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
    int32_t words[kWords] = {};
    using cALGORITHM::m_Params;
};

struct Fixture {
    Fixture()
    {
        folder = (boost::filesystem::temp_directory_path() / ("tolva-bench-reg-" + std::to_string(getpid()))).string();
        const std::string res = folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/AlgXML");
        std::ofstream(res + "/resource_config.yaml") << "Extensions:\n  AlgXML: .xml\n";
        std::ofstream(res + "/AlgXML/1001.xml") << "<AlgXML><cALGORITHM><AlgName>B</AlgName></cALGORITHM></AlgXML>";
        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Bnch");
        info.pluginFilePath = tl::FM::ZCStPath((folder + "/Bench.bundle").c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(info.pluginFilePath, 0);
        host.SetLogging(false);
        reference = host.NewInstance();
        host.SetMemoryWords(reference, 1, kCoefs);
        alg = std::make_unique<BenchAlgorithm>(info, container->GetResContainerRefRef());
        alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, reference);
        alg->DSPReqResRecord().InternalY = kCoefs;
        alg->InitData();
        alg->m_Params.emplace_back();
        alg->m_Params.back().SetScaleLog(20.0, 20000.0, 0.1);
    }
    ~Fixture()
    {
        alg.reset();
        container.reset();
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    tl::Platform::ZCHostStandIn host;
    intptr_t reference = 0;
    std::unique_ptr<BenchAlgorithm> alg;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void RegistrationOffset(benchmark::State& state)
{
    Fixture& f = Shared();
    tl::ZCRegisterInfo info(tl::eRegisterMouseVertical, nullptr);
    tl::ZCParamRegistrationData r(f.alg.get(), 0, true, info);
    double delta = 300.0;
    f.alg->UpdateParamRequestState(0, 400.0);
    for (auto _ : state) {
        delta = -delta;
        tl::ZTBufferChain* chain = r.OffsetParamValue(delta, tl::eRegisterMouseVertical, nullptr);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

void DirectRequestAnchor(benchmark::State& state)
{
    Fixture& f = Shared();
    f.alg->UpdateParamRequestState(0, 400.0);
    double next = 400.0;
    for (auto _ : state) {
        next = next == 100.0 ? 400.0 : 100.0;
        tl::ZTBufferChain* chain = f.alg->UpdateParamRequestState(0, next);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

} // namespace

BENCHMARK(RegistrationOffset);
BENCHMARK(DirectRequestAnchor);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"RegistrationOffset", "DirectRequestAnchor"}});
}
