// One control-change event through the real-time MIDI map with 8 mapped
// parameters, against a hand-written direct index into arrays of the same
// shape doing the same checks, scaling and copies.
#include "BenchRatio.h"
#include "algorithm/MidiParamController.h"

#include <cstring>
#include <memory>

namespace tl = TOLVA_NAMESPACE;
using tl::tlMIDI::TolvaMidiEvent;

namespace {

// Ids run up to 100 + 10 * (kMapped - 1), which has to stay below the 700 slots of
// DirectMap::params.
constexpr int kMapped = 8;
// Status 0xB0 is a control change on the first channel and 7 the controller number set up below;
// the 90 is replaced before each send.
const uint8_t kData[4] = {0xB0, 7, 90, 0};

void SendMidiController(benchmark::State& state)
{
    auto map = std::make_unique<tl::MidiParamController>(0);
    tl::MidiController* c = map->GetController(0, tl::tlMIDI::eMidiControlChange, 7);
    for (int p = 0; p < kMapped; ++p) {
        c->AddParam(100 + 10 * p);
        map->GetParam(100 + 10 * p)->SetStateScale(0, 1000);
    }
    TolvaMidiEvent event(1, 0, tl::tlMIDI::eMidiControlChange, 0, kData, nullptr);
    uint8_t value = 0;
    for (auto _ : state) {
        // The mask keeps the data byte in 0..127, and the uint8_t wrap from 255 to 0 falls where
        // the masked sequence restarts anyway.
        event.GetEventData()[2] = value++ & 0x7F;
        benchmark::DoNotOptimize(map->SendMidiController(event));
        benchmark::DoNotOptimize(map->GetChangedParams());
        benchmark::ClobberMemory();
    }
}

// The same work on plain arrays.
struct Controller {
    int32_t params[kMapped];
    int32_t inMin = 0, inMax = 127, note = -1;
    double outMin = 0.0, outMax = 1.0;
    bool momentary = true;
};
struct Param {
    double state = 0.0, minimum = 0.0, maximum = 1.0;
};
struct DirectMap {
    // Indexed by event type, then by controller number; the channel is range-checked but selects
    // nothing.
    Controller controllers[16][128];
    Param params[700];
    int32_t changed[kMapped];
    TolvaMidiEvent changedMidi;
    bool midiChanged = false;
};

void DirectIndex(benchmark::State& state)
{
    auto map = std::make_unique<DirectMap>();
    // The timed lookup has to land on this entry. make_unique value-initialises the others, so
    // their params hold 0, not the empty mark -1.
    Controller& c = map->controllers[4][7];
    for (int p = 0; p < kMapped; ++p) {
        c.params[p] = 100 + 10 * (kMapped - 1 - p);
        map->params[c.params[p]].maximum = 1000.0;
    }
    TolvaMidiEvent event(1, 0, tl::tlMIDI::eMidiControlChange, 0, kData, nullptr);
    uint8_t value = 0;
    for (auto _ : state) {
        event.GetEventData()[2] = value++ & 0x7F;
        bool result = false;
        const uint8_t* d = event.GetEventData();
        // The unsigned cast turns a negative channel into a huge number, so one comparison rejects
        // both ends.
        if (static_cast<uint32_t>(event.GetMidiChannel()) < 16 && d[1] < 128) {
            Controller& k = map->controllers[event.GetMidiEventType()][d[1]];
            const int32_t raw = d[2];
            // -1.0 marks "no value" and needs momentary off, so it is not produced here. A raw 90
            // gives 90 / 127 = 0.709, which the loop below turns into a state of about 708.7.
            const double scaled = !k.momentary && raw == k.inMin
                                      ? -1.0
                                      : double(raw - k.inMin) / double(k.inMax - k.inMin) * (k.outMax - k.outMin) +
                                            k.outMin;
            for (int i = 0; i < kMapped; ++i) {
                if (k.params[i] != -1 && scaled != -1.0) {
                    Param& p = map->params[k.params[i]];
                    p.state = (p.maximum - p.minimum) * scaled + p.minimum;
                    result = true;
                }
                map->changed[i] = k.params[i];
            }
            map->changedMidi = event;
            map->midiChanged = k.note != -1;
        }
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(map->changed);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(SendMidiController);
BENCHMARK(DirectIndex);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"SendMidiController", "DirectIndex"}});
}
