// One control-change event through the automation manager's MIDI input over
// 10, 100 and 1000 automation controls of which one is attached to the event,
// against a linear scan of as many (type, id) pairs followed by the same
// SetControllerValue.
#include "BenchRatio.h"
#include "algorithm/TolvaMidiEvent.h"
#include "bench/BenchAlgorithm.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCParamRegistrationData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::tlMIDI::TolvaMidiEvent;

namespace {

constexpr int kSizes[] = {10, 100, 1000};
constexpr int32_t kNumber = 7;
const uint8_t kData[4] = {0xB0, kNumber, 0, 0};

class MidiAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using tl::cALGORITHM::m_Params;
};

// As many continuous parameters as controls, each leading one automation
// control; every control but the last (so that both sides walk the whole
// list) is attached to some other type and number.
struct Rig {
    explicit Rig(int controls) : alg(info, container)
    {
        host.SetLogging(false);
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, host.NewInstance());
        alg.m_Params.resize(static_cast<size_t>(controls));
        for (auto& p : alg.m_Params)
            p.SetScaleLin(0, 100, 0.001);
        tl::ZCAutomationManager& manager = alg.GetAutomationManager();
        manager.Init(&alg);
        const int match = controls - 1;
        for (int i = 0; i < controls; ++i) {
            auto control = std::make_unique<tl::ZCAutomationControl>();
            control->SetName(tl::ZCFixedString<63>("Control"));
            tl::ZCParamRegistrationData registration(&alg, static_cast<uint32_t>(i), false, tl::ZCRegisterInfo());
            control->Register(registration);
            const int32_t type = i == match ? int32_t(tl::tlMIDI::eMidiControlChange) : 10 + i % 100;
            const int32_t id = i == match ? kNumber : i % 128;
            control->SetMIDIEventType(type);
            control->SetMIDIControlID(id);
            pairs.emplace_back(type, id);
            manager.AddControl(std::move(control));
        }
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    tl::Platform::ZCHostStandIn host;
    MidiAlgorithm alg;
    std::vector<std::pair<int32_t, int32_t>> pairs;
};

void MidiProcessControlChange(benchmark::State& state)
{
    Rig& rig = tolva_bench::RigOfSize<Rig>(static_cast<int>(state.range(0)));
    TolvaMidiEvent event(1, 0, tl::tlMIDI::eMidiControlChange, 0, kData, nullptr);
    uint8_t value = 0;
    for (auto _ : state) {
        event.GetEventData()[2] = value++ & 0x7F;
        benchmark::DoNotOptimize(rig.alg.GetAutomationManager().MidiProcessControlChange(event));
        benchmark::ClobberMemory();
    }
}

// The anchor: a linear scan of the pairs and SetControllerValue of the match;
// with the gesture, also the one the manager must tell the host of: Touch,
// NotifyParamValue and Release of the driven control's lead parameter.
template <bool kGesture> void LinearScanThenSet(benchmark::State& state)
{
    Rig& rig = tolva_bench::RigOfSize<Rig>(static_cast<int>(state.range(0)));
    TolvaMidiEvent event(1, 0, tl::tlMIDI::eMidiControlChange, 0, kData, nullptr);
    uint8_t value = 0;
    for (auto _ : state) {
        event.GetEventData()[2] = value++ & 0x7F;
        const int32_t type = static_cast<int32_t>(event.GetMidiEventType());
        const int32_t number = event.GetEventData()[1] & 0x7F;
        const double scaled = static_cast<int32_t>(event.GetEventData()[2] * 1000.0 / 127.0);
        int32_t result = 0;
        for (size_t i = 0; i < rig.pairs.size(); ++i)
            if (rig.pairs[i].first == type && rig.pairs[i].second == number) {
                result = rig.alg.GetAutomationManager().SetControllerValue(static_cast<int32_t>(i), scaled);
                if constexpr (kGesture) {
                    rig.alg.Touch(static_cast<uint32_t>(i));
                    rig.alg.NotifyParamValue(static_cast<uint32_t>(i));
                    rig.alg.Release(static_cast<uint32_t>(i));
                }
            }
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

void LinearScanThenSetControllerValue(benchmark::State& state)
{
    LinearScanThenSet<false>(state);
}

void LinearScanSetControllerValueAndGesture(benchmark::State& state)
{
    LinearScanThenSet<true>(state);
}

} // namespace

BENCHMARK(MidiProcessControlChange)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(LinearScanThenSetControllerValue)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(LinearScanSetControllerValueAndGesture)->Arg(10)->Arg(100)->Arg(1000);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int n : kSizes) {
        const std::string size = "/" + std::to_string(n);
        pairs.emplace_back("MidiProcessControlChange" + size, "LinearScanThenSetControllerValue" + size);
        pairs.emplace_back("MidiProcessControlChange" + size, "LinearScanSetControllerValueAndGesture" + size);
    }
    return tolva_bench::RunWithRatios(argc, argv, pairs);
}
