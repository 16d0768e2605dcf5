// One idle meter pass of 64 meters in 4 runs (send the cached chain, the
// stand-in's operation 1 with its log off, receive, display) against the
// bare work it contains: 64 word-to-fraction conversions, 64 log10 calls and
// one copy of the 64 words.
#include "BenchRatio.h"
#include "algorithm/cALGORITHM.h"
#include "params/ZCParamExtensionMeter.h"
#include "platform/PlatformHostShell.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;
constexpr int kMeters = 64;

// The overrides produce no buffer chains, so parameter updates add no traffic of their own.
// Activate and Params open inherited members to the rig.
class BenchAlgorithm : public tl::cALGORITHM {
public:
    BenchAlgorithm() : cALGORITHM(tl::TolvaComponentInfo(), g_noContainer) {}
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
    void Activate() { m_ProcessActive = true; }
    std::vector<tl::sCONTROL_PARAM>& Params() { return m_Params; }
};

// Members are destroyed in reverse order: the meters, then the algorithm that was handed their raw
// pointers, then the host it calls back into.
struct Rig {
    tl::Platform::ZCHostStandIn host;
    BenchAlgorithm alg;
    std::vector<std::unique_ptr<tl::ZCParamExtensionMeter>> meters;
    Rig()
    {
        host.SetLogging(false);
        const intptr_t ref = host.NewInstance();
        // 512 words cover the highest offset used below, which is 315.
        host.SetMemoryWords(ref, 0, 512);
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        alg.Activate();
        alg.Params().resize(kMeters);
        for (int i = 0; i < kMeters; ++i) {
            alg.Params()[i].SetScaleLin(-144, 0, 0.1);
            meters.push_back(std::make_unique<tl::ZCParamExtensionMeter>(g_noContainer));
            // Sixteen consecutive words per run, with runs 100 apart: meter 15 reads word 15,
            // meter 16 word 100 and meter 63 word 315. The gaps keep the four runs separate.
            meters.back()->SetStatesReadOffset((i / 16) * 100 + i % 16);
            alg.GetMeterManager().AddMeter(meters.back().get(), uint32_t(i));
            // Gives each meter its own level, from 0.01 to 0.64. It needs the callback set above.
            alg.InitOneState(meters.back()->GetStatesReadOffset(), float(0.01 * (i + 1)));
        }
        // The -144 lower end of the scale as a linear value, about 6.3e-8.
        alg.GetMeterManager().SetFloor(std::pow(10.0, -144.0 / 20.0));
        // Comes after the last AddMeter, so the ordering takes in all 64 meters.
        alg.GetMeterManager().OptimizeMeterOrder();
    }
};

void MeterPass(benchmark::State& state)
{
    Rig rig;
    tl::ZCMeterManager& manager = rig.alg.GetMeterManager();
    for (auto _ : state) {
        tl::ZTBufferChain* chain = manager.ReadMetersSend();
        // Sends without freeing, since the manager keeps this chain for the next pass. The receive
        // step below depends on the words this brings back.
        rig.alg.SendBuffers(chain, 1);
        manager.ReadMetersReceive();
        // The levels stay the same from pass to pass, so the flag is set by hand before each
        // display update.
        manager.SetNeedsUpdate(true);
        manager.UpdateDisplay();
        benchmark::DoNotOptimize(rig.alg.Params()[kMeters - 1].m_dState[0]);
    }
}

void RawMeterWork(benchmark::State& state)
{
    Rig rig;
    std::vector<int32_t> words(kMeters), copy(kMeters);
    // Prepares the same 64 levels as the rig's, outside the timing; only the way back from word to
    // fraction is measured.
    for (int i = 0; i < kMeters; ++i)
        rig.alg.GetFracConverter()(0.01 * (i + 1), &words[i]);
    const tl::ZTConvertWordToFrac inverse = rig.alg.GetFracInverse();
    std::vector<double> values(kMeters);
    for (auto _ : state) {
        std::memcpy(copy.data(), words.data(), kMeters * sizeof(int32_t));
        for (int i = 0; i < kMeters; ++i) {
            inverse(&copy[i], &values[i]);
            // The clamp keeps log10 away from zero and matches the manager's floor: 6.3e-8 gives
            // about -144, 0.01 gives -40 and 0.64 about -3.9.
            values[i] = 20.0 * std::log10(std::max(values[i], 6.3e-8));
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(MeterPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawMeterWork)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"MeterPass", "RawMeterWork"}});
}
