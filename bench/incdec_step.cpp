// One repeated step of an increment/decrement button: the timer tick (rate
// due, pointer on the button), the step of its registration and the chain
// sent and freed through the GUI and the host stand-in; against the same
// registration stepped directly and the chain sent and freed through the
// algorithm.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include "controls/CIncDec.h"
#include "gui/CStandardGUI_X.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Each update answers a one-buffer write chain, so every step has a chain
// to send and free.
class StepAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::m_Params;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index), 1, 0);
    }
};

// A button that steps at every tick: one rate of one tick.
class TickingIncDec : public tl::CIncDec {
public:
    using CIncDec::CIncDec;
    void Prepare()
    {
        m_Rates.assign(1, GetInterval());
        m_WhenToChangeRates.clear();
        m_MousePos = tl::ZCPoint2D<short>(20, 20);
        m_Inside = true;
        m_Pushed = true;
    }
};

struct Fixture {
    Fixture() : algorithm(info, noContainer), gui(noContainer)
    {
        host.SetLogging(false);
        const intptr_t ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        if (algorithm.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref) != 0)
            std::abort();
        algorithm.m_Params.resize(2);
        for (auto& p : algorithm.m_Params) {
            p.SetScaleLin(0, 1000, 1);
            p.SetStateAndUpdate(0, tl::eSetupA);
        }
        gui.InitDefaultGUI(&algorithm);
        button = std::make_unique<TickingIncDec>(&gui);
        button->SetDrawableRect(tl::ZURect<short>(10, 10, 30, 50));
        const bool none[tl::kModifierCount] = {false, false, false, false};
        tl::ZCParamRegistrationData own(&algorithm, 0, false, tl::ZCRegisterInfo(tl::eRegisterMouseDown, none));
        if (button->Register(own) != 0)
            std::abort();
        button->FinishCreate();
        button->Prepare();
        direct = std::make_unique<tl::ZCParamRegistrationData>(&algorithm, 1, false,
                                                               tl::ZCRegisterInfo(tl::eRegisterMouseDown, none));
    }
    // Both parameters run over the same states: back to 0 near the end.
    void Rewind(uint32_t id)
    {
        if (algorithm.GetParamState(id) >= 999)
            algorithm.m_Params[id].SetStateAndUpdate(0, tl::eSetupA);
    }

    tl::Platform::ZCHostStandIn host;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* noContainer = nullptr;
    StepAlgorithm algorithm;
    tl::CStandardGUI_X gui;
    std::unique_ptr<TickingIncDec> button;
    std::unique_ptr<tl::ZCParamRegistrationData> direct;
};

Fixture& TheFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void IncDecTick(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        f.button->YourCallbackFunc();
        f.Rewind(0);
    }
    benchmark::DoNotOptimize(f.algorithm.GetParamState(0));
}

void DirectStep(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const bool none[tl::kModifierCount] = {false, false, false, false};
    for (auto _ : state) {
        tl::ZTBufferChain* chain = f.direct->OffsetParamValueToNextDifferentValue(1.0, tl::eRegisterMouseDown, none);
        f.algorithm.SendAndFreeBuffers(chain, 0, true);
        f.Rewind(1);
    }
    benchmark::DoNotOptimize(f.algorithm.GetParamState(1));
}

} // namespace

BENCHMARK(IncDecTick);
BENCHMARK(DirectStep);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"IncDecTick", "DirectStep"}});
}
