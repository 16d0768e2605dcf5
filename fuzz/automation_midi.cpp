// MIDI events into the automation manager: controls made by code with
// attachments, learn modes and groups from the input, then events through
// MidiProcessControlChange and GetMIDIEventControls. Every state stays in
// its parameter's range, every reported index names a matching control, and
// the host sees balanced gestures.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "algorithm/TolvaMidiEvent.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCParamRegistrationData.h"
#include "platform/PlatformHostShell.h"

using namespace tlTolvaV10_0_4_15;
using tolva_fuzz::Check;

namespace {

// Parameters: continuous, then discrete of 2, 4, 0 and 128 states.
constexpr uint32_t kParams = 5;
// -1 marks the continuous parameter, which the setup loop gives a linear scale; the other entries
// go to SetScaleToggle as they stand. CheckStates applies the upper limit only to entries above 0,
// so parameter 3 with its 0 states gets the general range check alone.
constexpr int kStates[kParams] = {-1, 2, 4, 0, 128};
constexpr size_t kMaxControls = 32;

class MidiAlgorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

// Byte returns 0 once the input is used up and leaves the position alone, so reading past the end
// is harmless. The loops ask More first, so that no control or command is built from such filler
// zeros.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More(size_t n) const { return at + n <= size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

void CheckStates(MidiAlgorithm& alg)
{
    for (uint32_t p = 0; p < kParams; ++p) {
        const double s = alg.GetParamState(p);
        Check(s >= 0.0 && s <= 1000.0);
        if (kStates[p] > 0)
            Check(s < kStates[p]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The host is made once and kept for all inputs. Its log is cleared at the start of each run,
    // since the gesture count at the end must see only the operations of this input; logging has
    // to be on for that count to see anything.
    static Platform::ZCHostStandIn* host = [] {
        auto* h = new Platform::ZCHostStandIn();
        h->SetLogging(true);
        return h;
    }();
    static const intptr_t reference = host->NewInstance();
    static TolvaComponentInfo info;
    ZTResContainerType* container = nullptr;
    host->ClearLog();
    auto alg = std::make_unique<MidiAlgorithm>(info, container);
    alg->SetExecCallBack(&Platform::ZCHostStandIn::ExecCallBack, reference);
    alg->m_Params.resize(kParams);
    for (uint32_t p = 0; p < kParams; ++p) {
        if (kStates[p] < 0)
            alg->m_Params[p].SetScaleLin(0, 100, 0.001);
        else
            alg->m_Params[p].SetScaleToggle(kStates[p]);
    }
    ZCAutomationManager& manager = alg->GetAutomationManager();
    manager.Init(alg.get());

    Reader in{data, size};
    // Controls of five bytes: lead parameter (or none), type, id, channel, flags.
    const size_t count = in.Byte() % (kMaxControls + 1);
    // The count is 0 to 32: a first byte of 33 gives none, 40 gives 7. Fewer than five bytes left
    // ends the loop early.
    for (size_t i = 0; i < count && in.More(5); ++i) {
        auto control = std::make_unique<ZCAutomationControl>();
        const uint8_t lead = in.Byte();
        // Remainders 0 to 4 register that parameter, 5 to 7 leave the control without one. A lead
        // byte of 12 picks parameter 4, 13 picks none.
        if (lead % 8 < kParams) {
            ZCParamRegistrationData registration(alg.get(), lead % 8, false, ZCRegisterInfo());
            control->Register(registration);
        }
        const uint8_t type = in.Byte();
        // Bytes below 0x80 fold into 0 to 9, the rest turn negative: 25 becomes 5, 0x80 becomes
        // -128.
        control->SetMIDIEventType(type < 0x80 ? type % 10 : static_cast<int8_t>(type));
        control->SetMIDIControlID(static_cast<int8_t>(in.Byte()));
        control->SetMIDIChannel(in.Byte() % 18);
        const uint8_t flags = in.Byte();
        // With flags 0x58 the low three bits are clear, so learn mode is on; bit 3 is set, so the
        // group is 5 % 3 = 2. Without bit 3 the group is -1.
        control->SetMIDILearnMode((flags & 0x07) == 0);
        control->SetMIDIGroup(flags & 0x08 ? (flags >> 4) % 3 : -1);
        control->SetAutomationRefCons(flags & 0x80 ? 1 : 0, flags);
        manager.AddControl(std::move(control));
    }
    // No command below adds a control, so this one reading stays the bound for every reported
    // index.
    const int32_t controls = manager.GetNumAutomationControllers();

    // Commands of five bytes: what, status, first and second data byte, extra.
    while (in.More(5)) {
        const uint8_t what = in.Byte();
        // Braced initializers are evaluated left to right, so status and data bytes are taken in
        // input order.
        const uint8_t bytes[4] = {in.Byte(), in.Byte(), in.Byte(), 0};
        const uint8_t extra = in.Byte();
        tlMIDI::MidiEventType type = tlMIDI::MIDICommandToMidiEventType(bytes[0]);
        // The top bit replaces the type derived from the status byte, so type and status may
        // disagree.
        if (what & 0x80)
            type = static_cast<tlMIDI::MidiEventType>(extra % 12);
        tlMIDI::TolvaMidiEvent event(1, 0, type, extra % 17, bytes, nullptr);
        switch (what % 5) {
        case 0:
        case 1:
            manager.MidiProcessControlChange(event);
            break;
        case 2: {
            std::vector<uint32_t> list;
            // -7 shows that the call left the value alone, which differs from -1, a result that is
            // accepted too.
            int32_t value = -7;
            bool apply = (extra & 1) != 0;
            Check(manager.GetMIDIEventControls(event, list, value, apply) == 0);
            for (size_t k = 0; k < list.size(); ++k) {
                Check(list[k] < static_cast<uint32_t>(controls));
                // Strictly rising indices also rule out duplicates: 0, 2, 5 passes and 2, 2 fails.
                Check(k == 0 || list[k] > list[k - 1]);
                const ZCAutomationControl* c = manager.GetAutomationControl(static_cast<int32_t>(list[k]));
                Check(c->GetMIDIEventType() == static_cast<int32_t>(type));
            }
            Check(value == -7 || value == -1 || (value >= 0 && value <= 1000));
            break;
        }
        case 3:
            manager.SyncronizeMidiGroup(extra & 1, (extra >> 1) % 3, static_cast<int8_t>(bytes[1]), bytes[2] % 20);
            break;
        default:
            // The signed remainder runs from -(controls + 1) to controls + 1, so indices on both
            // sides of the valid range occur. Adding 2 keeps the divisor above zero when there are
            // no controls.
            manager.AttachMIDIToLearnMode(static_cast<int8_t>(bytes[1]), static_cast<int8_t>(bytes[2]),
                                          static_cast<int8_t>(extra) % (controls + 2));
            break;
        }
        CheckStates(*alg);
    }

    // Every gesture the host saw started was ended.
    int open = 0;
    // The running count catches order as well as number: 18 followed by 17 sums to zero but fails
    // at the first step.
    for (int32_t op : host->Operations()) {
        if (op == 17)
            ++open;
        else if (op == 18)
            --open;
        Check(open >= 0);
    }
    Check(open == 0);
    for (int32_t i = 0; i < controls; ++i)
        Check(!manager.GetAutomationControl(i)->GetTouched());
    return 0;
}
