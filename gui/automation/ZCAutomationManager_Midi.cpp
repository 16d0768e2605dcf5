// The automation controls' MIDI side: learn, incoming note, controller and
// pitch-bend events, the host's query of the controls an event drives, and
// the attachments kept in a preset's control list.
#include "gui/ZCAutomationManager.h"

#include "algorithm/TolvaMidiEvent.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/model/CPresetInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int32_t kControlIndexOutOfRange = -5016;
// Note-on and control change numbers of 127 are not reported to the host.
constexpr int32_t kLastQueriedNumber = 127;
// The divisor lies above 16383, the largest 14-bit value, so a well-formed bend stays just under
// 1000, while a data byte of 127 over kDataByteDivisor gives exactly 1000.
constexpr double kPitchBendDivisor = 16385.0;
constexpr double kDataByteDivisor = 127.0;

// Gate for both event entry points. ScaledValue treats whatever is not a pitch bend as a value
// byte, so a new type added here needs a look at that function and at ClassifySwitch.
bool IsHandledType(uint32_t type)
{
    return type == tlMIDI::eMidiNoteOn || type == tlMIDI::eMidiControlChange || type == tlMIDI::eMidiPitchBend;
}

// The note or controller number; pitch bend has none.
int32_t EventNumber(const tlMIDI::TolvaMidiEvent& event)
{
    // The 0 for pitch bend is also what LearnMidi stores as its control ID, so Matches later
    // compares 0 with 0. Other numbers are masked to 0..127 and so can't equal the unattached
    // marker -1.
    return event.GetMidiEventType() == tlMIDI::eMidiPitchBend ? 0 : (event.Data1() & 0x7F);
}

// Pitch bend: 14 bits on the 0..1000 scale (16383 gives 999.88); else the value byte.
double ScaledValue(const tlMIDI::TolvaMidiEvent& event, int32_t& raw)
{
    if (event.GetMidiEventType() == tlMIDI::eMidiPitchBend) {
        // Data2 holds the high seven bits. A centred bend of Data2 64 and Data1 0 gives raw 8192
        // and 499.97 on the scale.
        raw = event.Data2() * 128 + event.Data1();
        return raw * 1000.0 / kPitchBendDivisor;
    }
    raw = event.Data2();
    return raw * 1000.0 / kDataByteDivisor;
}

// Sustain, portamento, sostenuto, soft pedal and hold 2 are pedals: they
// toggle a discrete parameter on press.
bool IsSwitchController(int32_t number)
{
    return (number >= 64 && number <= 67) || number == 69;
}

// How an event acts on a discrete parameter; pressed has a meaning only when isSwitch is set.
struct SwitchEvent {
    bool isSwitch = false;
    bool pressed = false;
};

// A note-on with velocity 0 is a release, as MIDI defines it. Pedals count as pressed from 64 up,
// so controller 64 with value 63 is a release. Pitch bend and the other controllers keep both
// flags false.
SwitchEvent ClassifySwitch(const tlMIDI::TolvaMidiEvent& event, int32_t number, int32_t v)
{
    SwitchEvent s;
    if (event.GetMidiEventType() == tlMIDI::eMidiNoteOn) {
        s.isSwitch = true;
        s.pressed = v != 0;
    } else if (event.GetMidiEventType() == tlMIDI::eMidiControlChange && IsSwitchController(number)) {
        s.isSwitch = true;
        s.pressed = v >= 64;
    }
    return s;
}

// Tested before GetLeadParamID is used: a control without parameters, or with a lead index past
// the end, has no lead.
bool HasLead(const ZCAutomationControl& control)
{
    return control.GetLeadParamIndex() < control.GetParamDataVec().size();
}

// The event type is part of the match, so note 64 and controller 64 drive different controls. The
// channel is not compared.
bool Matches(const ZCAutomationControl& control, uint32_t type, int32_t number)
{
    return control.GetMIDIEventType() == static_cast<int32_t>(type) && control.GetMIDIControlID() == number;
}

// A result of eParamTypeDiscrete also tells the caller that the algorithm and the lead parameter
// exist; GetMIDIEventControls relies on this before it uses both.
EParamType LeadParamType(cALGORITHM* algorithm, const ZCAutomationControl& control)
{
    if (algorithm == nullptr || !HasLead(control))
        return eParamTypeNotSet;
    return algorithm->GetParamType(control.GetLeadParamID());
}

// The state after the current one of a discrete lead parameter, wrapping; -1
// when the parameter has no states to step through.
double NextDiscreteState(cALGORITHM& algorithm, const ZCAutomationControl& control, int32_t numStates)
{
    if (numStates <= 0)
        return -1.0;
    // With 3 states, state 1 gives 2 and state 2 gives 3 % 3 = 0. The 64-bit type leaves room for
    // the + 1 on a 32-bit state.
    const auto current = static_cast<int64_t>(algorithm.GetParamState(control.GetLeadParamID()));
    return static_cast<double>((current + 1) % numStates);
}

// An existing attachment stays; a note-on attaches only to a discrete parameter.
void LearnMidi(cALGORITHM* algorithm, ZCAutomationControl& control, int32_t eventType, int32_t controlID)
{
    // A control ID of -1 marks a control as unattached. Both early returns leave learn mode as it
    // was, so a control that refused a note can still take a later event.
    if (control.GetMIDIControlID() != -1)
        return;
    if (eventType == tlMIDI::eMidiNoteOn && LeadParamType(algorithm, control) != eParamTypeDiscrete)
        return;
    control.SetMIDIControlID(controlID);
    control.SetMIDIEventType(eventType);
    control.SetMIDIChannel(0);
    control.SetMIDILearnMode(false);
}

} // namespace

// Gives one attachment and learn state to the controls of a group. The event type is left alone,
// so the members may still answer to different types. A group of -1 means "no group" and changes
// nothing, even when -1 is passed in.
int32_t ZCAutomationManager::SyncronizeMidiGroup(bool learnMode, int32_t group, int32_t controlID, int32_t channel)
{
    for (auto& control : m_Controls) {
        if (control->GetMIDIGroup() == -1 || control->GetMIDIGroup() != group)
            continue;
        control->SetMIDILearnMode(learnMode);
        control->SetMIDIControlID(controlID);
        control->SetMIDIChannel(channel);
    }
    return eNoErr;
}

// Resets just the control ID, which is enough to detach: event numbers run from 0 to 127 and so
// can't match -1. Event type and channel keep their old values until the next learn or load.
int32_t ZCAutomationManager::ClearMidiControlsAttachment()
{
    for (auto& control : m_Controls)
        control->SetMIDIControlID(-1);
    return eNoErr;
}

// The preset argument is ignored; the attachments of this manager's controls are cleared.
int32_t ZCAutomationManager::ClearMidiControlsAttachment(Preset::CPresetInfo*)
{
    return ClearMidiControlsAttachment();
}

// Success means that the index named a control, not that it was attached: LearnMidi may have kept
// an existing attachment or refused a note.
int32_t ZCAutomationManager::AttachMIDIToLearnMode(int32_t eventType, int32_t controlID, int32_t index)
{
    ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr)
        return kControlIndexOutOfRange;
    LearnMidi(m_Algorithm, *control, eventType, controlID);
    return eNoErr;
}

// Splits the 0..127 range into equal bands, one for each state. With 4 states the step is 32, so
// value 31 gives state 0, value 32 state 1 and value 100 (3.125) state 3. The middle argument is
// unused.
int32_t ZCAutomationManager::CalculateNextState(int32_t numStates, int32_t, int32_t value)
{
    const float step = 128.0f / static_cast<float>(numStates);
    if (step == 0.0f)
        return 0;
    const auto state = static_cast<int32_t>(static_cast<float>(value) / step);
    return std::min(numStates, state);
}

// Offers the event to a learning control first; failing that, sets the controls attached to its
// type and number. The returned code is that of the last SetControllerValue call, or eNoErr when
// no value was set.
int32_t ZCAutomationManager::MidiProcessControlChange(tlMIDI::TolvaMidiEvent& event)
{
    const uint32_t type = event.GetMidiEventType();
    if (!IsHandledType(type))
        return eNoErr;
    const int32_t number = EventNumber(event);
    // A control in learn mode takes the event.
    if (ZCAutomationControl* learning = GetAutomationControl(WhichControlInMIDILearn())) {
        // The event ends here even if LearnMidi refuses it, so it doesn't also drive the controls
        // already attached to it.
        LearnMidi(m_Algorithm, *learning, static_cast<int32_t>(type), number);
        return eNoErr;
    }
    int32_t raw = 0;
    const double scaled = ScaledValue(event, raw);
    // State choices use the value masked to 0..127, while raw and scaled come from the unmasked
    // bytes.
    const int32_t v = event.Data2() & 0x7F;
    const SwitchEvent sw = ClassifySwitch(event, number, v);
    int32_t result = eNoErr;
    // By index: the plug-in's hooks run in between.
    auto drive = [&](size_t i) {
        ZCAutomationControl& control = *m_Controls[i];
        // A copy for this control, so that an adjustment by ReinterpretMidiValue does not carry
        // over to the next one.
        double value = scaled;
        control.ReinterpretMidiValue(static_cast<int32_t>(type), raw, value);
        const bool hasLead = HasLead(control);
        const uint32_t lead = hasLead ? control.GetLeadParamID() : 0;
        const bool discrete =
            hasLead && m_Algorithm != nullptr && m_Algorithm->GetParamType(lead) == eParamTypeDiscrete;
        // Without a discrete lead parameter the value goes out as a whole number on the 0..1000
        // scale: a data byte of 64 gives 503.94 and is sent as 503.
        if (!discrete) {
            value = std::trunc(value);
        } else {
            // For a discrete lead the value becomes a state number and replaces the scaled one. A
            // press steps to the next state, a release gives -1, and other controllers pick the
            // state by their position.
            const int32_t numStates = m_Algorithm->GetParamNumStates(lead);
            if (sw.isSwitch)
                value = sw.pressed ? NextDiscreteState(*m_Algorithm, control, numStates) : -1.0;
            else
                value = numStates > 0 ? CalculateNextState(numStates, 0, v) : -1.0;
        }
        if (value == -1.0)
            return;
        // This flag and the lead ID are taken before SetControllerValue runs, so Touch and Release
        // get the same parameter even if a hook alters the control in between.
        const bool notify = hasLead && m_Algorithm != nullptr;
        result = SetControllerValue(static_cast<int32_t>(i), value);
        if (notify) {
            m_Algorithm->Touch(lead);
            m_Algorithm->NotifyParamValue(lead);
            m_Algorithm->Release(lead);
        }
    };
    auto walkFrom = [&](size_t first) {
        // Size and match are tested again at each step, so controls that a hook added, removed or
        // detached are taken as they stand when the walk reaches them.
        for (size_t i = first; i < m_Controls.size(); ++i)
            if (Matches(*m_Controls[i], type, number))
                drive(i);
    };
    // Up to eight indexes fit on the stack, which spares an allocation. AttachedControls can
    // return a count above the array's size; the array is then left unused and the whole list is
    // walked.
    size_t taken[8];
    const size_t count = AttachedControls(type, number, taken);
    if (count > std::size(taken)) {
        walkFrom(0);
        return result;
    }
    // The attached controls, as the index found them; once a hook changed
    // the list or an attachment, the rest is the plain walk.
    const uint32_t changes = m_Changes.load(std::memory_order_relaxed);
    for (size_t k = 0; k < count; ++k) {
        drive(taken[k]);
        // Relaxed order is enough to see a change made by a hook on this same thread.
        if (m_Changes.load(std::memory_order_relaxed) != changes) {
            // Resumes behind the control just driven, so that none before it is driven twice. If
            // taken holds 2, 5 and 9 and the change comes while 5 is driven, the walk starts at 6.
            // This needs the indexes in ascending order.
            walkFrom(taken[k] + 1);
            break;
        }
    }
    return result;
}

// Answers which controls the event would drive, without setting them. Indexes are appended to the
// caller's vector, which is not cleared. When several controls write value, the last one wins;
// value and apply keep what the caller put in where no control changes them.
int32_t ZCAutomationManager::GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls,
                                                  int32_t& value, bool& apply)
{
    const uint32_t type = event.GetMidiEventType();
    if (!IsHandledType(type))
        return eNoErr;
    const int32_t number = EventNumber(event);
    if (type != tlMIDI::eMidiPitchBend && number == kLastQueriedNumber)
        return eNoErr;
    int32_t raw = 0;
    // Data bytes above 127 are no MIDI; the answer stays on the state scale
    // as SetControllerValue would clamp it.
    const auto scaled = std::min(static_cast<int32_t>(ScaledValue(event, raw)), 1000);
    const int32_t v = event.Data2() & 0x7F;
    const SwitchEvent sw = ClassifySwitch(event, number, v);
    size_t few[8];
    std::vector<size_t> all;
    size_t count = AttachedControls(type, number, few);
    const size_t* attached = few;
    // Too many for the stack array: the indexes are collected on the heap, and a failed allocation
    // returns before the caller's vector is touched.
    if (count > std::size(few)) {
        const int32_t listed = Detail::NoThrowCode([&] {
            for (size_t i = 0; i < m_Controls.size(); ++i)
                if (Matches(*m_Controls[i], type, number))
                    all.push_back(i);
            return eNoErr;
        });
        if (listed != eNoErr)
            return listed;
        attached = all.data();
        count = all.size();
    }
    for (size_t k = 0; k < count; ++k) {
        const size_t i = attached[k];
        const ZCAutomationControl& control = *m_Controls[i];
        const int32_t added = Detail::NoThrowCode([&] {
            controls.push_back(static_cast<uint32_t>(i));
            return eNoErr;
        });
        // Indexes added before the failure stay in the caller's vector.
        if (added != eNoErr)
            return added;
        if (LeadParamType(m_Algorithm, control) != eParamTypeDiscrete) {
            if (apply)
                value = scaled;
            continue;
        }
        const int32_t numStates = m_Algorithm->GetParamNumStates(control.GetLeadParamID());
        bool pressed = sw.pressed;
        // A two-state parameter toggles on any value but 0, which applies nothing.
        if (numStates == 2) {
            pressed = true;
            // The flag holds for the rest of the loop: controls after this one are still listed,
            // but no longer write value.
            if (v == 0)
                apply = false;
        }
        if (!apply || numStates <= 0)
            continue;
        // A release leaves value as it was. For a two-state parameter a plain controller toggles
        // too, in place of picking a state by position.
        if (sw.isSwitch || numStates == 2) {
            if (pressed)
                value = static_cast<int32_t>(NextDiscreteState(*m_Algorithm, control, numStates));
        } else {
            // Spreads 0..127 over the states so that both ends are reached: with 5 states, 0 gives
            // 0, 64 gives 2.02 and so 2, and 127 gives 4.
            value = static_cast<int32_t>(std::round((numStates - 1) * v / kDataByteDivisor));
        }
    }
    return eNoErr;
}

// For callers that want just the indexes; the value and the apply flag are dropped.
int32_t ZCAutomationManager::GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls)
{
    int32_t value = -1;
    bool apply = true;
    return GetMIDIEventControls(event, controls, value, apply);
}

int32_t ZCAutomationManager::SaveControlsToPreset(Preset::sPresetData& record, EPluginSetup, EPluginSetup)
{
    // One test serves both the count and the writing loop, so the room reserved matches the
    // entries added.
    auto saved = [](const ZCAutomationControl& control) {
        return control.GetMIDIControlID() != -1 && control.GetControlFlag(eSaveMIDIAttachment);
    };
    const auto count = std::count_if(m_Controls.begin(), m_Controls.end(),
                                     [&](const std::unique_ptr<ZCAutomationControl>& c) { return saved(*c); });
    // Room first, so that a failed allocation leaves the list as it was.
    const int32_t room = Detail::NoThrowCode([&] {
        // The entries are appended to those already in the record, so their number counts towards
        // the room.
        record.m_ControlData.reserve(record.m_ControlData.size() + static_cast<size_t>(count));
        return eNoErr;
    });
    if (room != eNoErr)
        return room;
    for (const auto& control : m_Controls) {
        if (!saved(*control))
            continue;
        Preset::sPresetControlData data;
        // An entry is tied to its control by name, which is how LoadControlsFromPreset finds it
        // again; the lead parameter, on, off and transposed note fields are filled with -1.
        data.m_ByLeadParam = false;
        data.m_Latching = false;
        data.m_Keyswitch = false;
        data.m_LeadParamID = -1;
        data.m_Name = control->GetNamePtr();
        data.m_MIDIChannel = control->GetMIDIChannel();
        data.m_MIDIEventType = control->GetMIDIEventType();
        data.m_MIDIControlID = control->GetMIDIControlID();
        data.m_OnValue = -1;
        data.m_OffValue = -1;
        data.m_TransposedNote = -1;
        record.m_ControlData.push_back(data);
    }
    return eNoErr;
}

// Entries whose name matches no control are skipped. Nothing is cleared beforehand, so a control
// the preset doesn't name keeps its attachment. A null record counts as success.
int32_t ZCAutomationManager::LoadControlsFromPreset(Preset::sPresetData* record, EPluginSetup, EPluginSetup)
{
    if (record == nullptr)
        return eNoErr;
    for (const Preset::sPresetControlData& data : record->m_ControlData) {
        ZCAutomationControl* control = GetAutomationControlByName(data.m_Name.c_str());
        if (control == nullptr)
            continue;
        control->SetMIDIControlID(data.m_MIDIControlID);
        control->SetMIDIChannel(data.m_MIDIChannel);
        control->SetMIDIEventType(data.m_MIDIEventType);
    }
    return eNoErr;
}

TOLVA_END_NAMESPACE
