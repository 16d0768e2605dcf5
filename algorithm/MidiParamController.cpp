/*
 * Maps MIDI notes, controllers, pressure and pitch bend to parameters and turns incoming events
 * into parameter states. MidiParamController keeps a row of MidiController objects per event type;
 * these hold the mapped parameter indices, while ControlledParam objects hold the states.
 * SendMidiController finds the controller of an event, scales its value and writes the result to
 * the mapped parameters. StartMidiLearn frees a parameter from its old controllers, and
 * SendMidiForLearning then binds it to the controller of a fitting event. Learning steps and
 * removals raise m_ShouldSendToProcess.
 */
#include "algorithm/MidiParamController.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

TOLVA_BEGIN_NAMESPACE

using tlMIDI::MidiEventType;
using tlMIDI::TolvaMidiEvent;

namespace {

// Also turns down -1, which stands for a free slot and for no learned parameter.
bool IsParamIndex(int32_t index)
{
    return index >= 0 && index < MidiParamController::kNumParams;
}

// Numbers a row holds: notes and controllers 128, pressure and bend one.
int RowCount(uint32_t type)
{
    switch (type) {
    case tlMIDI::eMidiNoteOff:
    case tlMIDI::eMidiNoteOn:
    case tlMIDI::eMidiPolyKeyPressure:
    case tlMIDI::eMidiControlChange:
        return MidiParamController::kNumNumbers;
    case tlMIDI::eMidiChannelPressure:
    case tlMIDI::eMidiPitchBend:
        return 1;
    // A count of 0 makes GetController answer nullptr for these types, program change among them.
    default:
        return 0;
    }
}

// The numbers are MidiEventType values, which also select the row. A type added here needs a count
// in RowCount, or the loops pass over it.
constexpr int kAllRows[] = {1, 2, 3, 4, 6, 7};
constexpr int kNonNoteRows[] = {3, 4, 6, 7};
constexpr int kNoteRows[] = {1, 2};

} // namespace

// MidiController.

void MidiController::Sort()
{
    // Descending puts the free slots (-1) last.
    std::sort(m_Params, m_Params + kMaxParams, std::greater<int32_t>());
}

// Fails for an index outside the map, for one already held and when no slot is free. Sorting after
// the insert keeps used slots in front: 3, -1 plus 7 becomes 3, 7 and then 7, 3.
bool MidiController::AddParam(int32_t index)
{
    if (!IsParamIndex(index) || ControlsParam(index))
        return false;
    int32_t* free = std::find(m_Params, m_Params + kMaxParams, -1);
    if (free == m_Params + kMaxParams)
        return false;
    *free = index;
    Sort();
    return true;
}

void MidiController::RemoveParam(int32_t index)
{
    std::replace(m_Params, m_Params + kMaxParams, index, -1);
    // The removed entry leaves a -1 between used slots; sorting moves it to the end, where
    // GetNumMappedParams expects it.
    Sort();
}

void MidiController::RemoveAllParams()
{
    std::fill(m_Params, m_Params + kMaxParams, -1);
    m_TransposedNote = -1;
}

// Puts scales, slots and flags back to their defaults but keeps channel, number and type, so the
// object still knows which controller it is.
void MidiController::Reset()
{
    const ControllerInfo info = m_Info;
    *this = MidiController();
    m_Info = info;
}

bool MidiController::ControlsParam(int32_t index) const
{
    // -1 marks a free slot, not a parameter.
    return index >= 0 && std::find(m_Params, m_Params + kMaxParams, index) != m_Params + kMaxParams;
}

bool MidiController::HasMappedParams() const
{
    return std::any_of(m_Params, m_Params + kMaxParams, [](int32_t p) { return p > 0; });
}

int32_t MidiController::GetNumMappedParams() const
{
    // Relies on the order kept by Sort: the position of the first -1 equals the number of used
    // slots. With no -1 the search ends at kMaxParams, the right count for a full set.
    return static_cast<int32_t>(std::find(m_Params, m_Params + kMaxParams, -1) - m_Params);
}

void MidiController::SetInfo(int32_t channel, int32_t number, MidiEventType type)
{
    m_Info.m_Channel = channel;
    m_Info.m_Number = number;
    m_Info.m_Type = type;
}

void MidiController::SetScale(int32_t minimum, int32_t maximum)
{
    m_InputMin = minimum;
    m_InputMax = maximum;
}

void MidiController::SetOutputScale(double minimum, double maximum)
{
    m_OutputMin = minimum;
    m_OutputMax = maximum;
}

// Maps the input range linearly to the output range. With input -8192 to 8192 and output 0 to 1,
// raw 0 gives 8192 / 16384 = 0.5. For a controller that is not momentary the lowest input gives
// -1.0 instead, which SendMidiController takes as no change. The two input ends must differ.
double MidiController::GetScaledVal(int32_t raw) const
{
    if (!m_Momentary && raw == m_InputMin)
        return -1.0;
    const double in = static_cast<double>(raw) - m_InputMin;
    const double range = static_cast<double>(m_InputMax) - m_InputMin;
    return in / range * (m_OutputMax - m_OutputMin) + m_OutputMin;
}

bool MidiController::SetMidiEventWithTransposedNote(TolvaMidiEvent& event) const
{
    if (m_TransposedNote == -1)
        return false;
    // The bytes are copied out first because SetAll overwrites the event they come from. Status
    // and velocity stay; the note number is replaced.
    const uint8_t data[TolvaMidiEvent::kEventDataLength] = {event.Status(), static_cast<uint8_t>(m_TransposedNote),
                                                            event.Data2(), 0};
    event.SetAll(event.GetEventVerion(), event.GetTimeStamp(), event.GetMidiEventType(), event.GetMidiChannel(), data,
                 nullptr);
    return true;
}

// ControlledParam.

void ControlledParam::SetStateScale(int32_t minimum, int32_t maximum)
{
    m_StateMin = minimum;
    m_StateMax = maximum;
    m_Unread = 0.0;
}

// With the ends swapped ScaleVal runs downwards: for 0 and 1, an x of 0.25 now gives 0.75, and
// GetStateNormalized turns that back into 0.25.
void ControlledParam::SetReversed()
{
    std::swap(m_StateMin, m_StateMax);
}

void ControlledParam::Reset()
{
    *this = ControlledParam(m_Index);
}

void ControlledParam::SetStateFromNormalized(double x)
{
    m_State = ScaleVal(x);
}

double ControlledParam::ScaleVal(double x) const
{
    return (m_StateMax - m_StateMin) * x + m_StateMin;
}

double ControlledParam::GetStateNormalized() const
{
    return (m_State - m_StateMin) / (m_StateMax - m_StateMin);
}

double ControlledParam::GetMiddleValue() const
{
    return (m_StateMax - m_StateMin) * 0.5 + m_StateMin;
}

void ControlledParam::SetStateLatching(double x)
{
    const double middle = GetMiddleValue();
    // For a range of 0 to 1, a press (x = 1) on a state of 1 switches it to 0, and a release (x =
    // 0) leaves it at 1. From 0 the state simply follows x.
    if (m_State > middle)
        m_State = x > middle ? m_StateMin : m_StateMax;
    else
        m_State = x;
}

double ControlledParam::GetState(double x)
{
    if (m_Latching)
        SetStateLatching(x);
    return m_State;
}

// MidiParamController.

MidiParamController::MidiParamController(int32_t)
{
    // The index has to be in place before any Reset, which rebuilds the parameter from m_Index.
    for (int32_t i = 0; i < kNumParams; ++i)
        m_Params[i].SetIndex(i);
    SetUpRows();
}

void MidiParamController::SetUpRows()
{
    for (int type : kAllRows) {
        for (int n = 0; n < RowCount(type); ++n) {
            MidiController& c = Row(type)[n];
            c.Reset();
            c.SetInfo(m_Channel, n, static_cast<MidiEventType>(type));
        }
    }
    // The ranges of these two must follow the loop, as Reset puts the default scale back.
    Row(tlMIDI::eMidiChannelPressure)[0].SetScale(0, 16129);
    Row(tlMIDI::eMidiPitchBend)[0].SetScale(-8192, 8192);
}

// The channel is checked for range but does not select anything: the channels share one map. The
// unsigned cast rejects negative channels as well. Note-off events use the note-on row, so a press
// and its release reach the same controller.
MidiController* MidiParamController::GetController(int32_t channel, MidiEventType type, int32_t number)
{
    if (static_cast<uint32_t>(channel) >= kNumChannels)
        return nullptr;
    if (type == tlMIDI::eMidiNoteOff)
        type = tlMIDI::eMidiNoteOn;
    if (number < 0 || number >= RowCount(type))
        return nullptr;
    return &Row(static_cast<int>(type))[number];
}

MidiController* MidiParamController::GetController(int32_t channel, MidiEventType type, const uint8_t* eventData)
{
    // These types have no number in their data, so entry 0 is asked for and eventData may be null.
    // For the others byte 1 holds the note or controller number.
    const bool single =
        type == tlMIDI::eMidiProgramChange || type == tlMIDI::eMidiChannelPressure || type == tlMIDI::eMidiPitchBend;
    if (!single && eventData == nullptr)
        return nullptr;
    return GetController(channel, type, single ? 0 : static_cast<int32_t>(eventData[1]));
}

MidiController* MidiParamController::GetController(const TolvaMidiEvent& event)
{
    const uint8_t data[TolvaMidiEvent::kEventDataLength] = {event.Status(), event.Data1(), event.Data2(), 0};
    return GetController(event.GetMidiChannel(), event.GetMidiEventType(), data);
}

ControlledParam* MidiParamController::GetParam(int32_t index)
{
    return IsParamIndex(index) ? &m_Params[index] : nullptr;
}

void MidiParamController::FindParamInControllerType(std::vector<ControllerInfo>& list, int32_t index, int32_t,
                                                    MidiEventType type)
{
    if (static_cast<uint32_t>(type) >= kNumTypes)
        return;
    for (int n = 0; n < kNumNumbers; ++n) {
        const MidiController& c = Row(static_cast<int>(type))[n];
        if (c.ControlsParam(index))
            list.push_back(c.GetInfo());
    }
}

std::vector<ControllerInfo> MidiParamController::GetControllerList(int32_t index)
{
    std::vector<ControllerInfo> list;
    // Leaves out types 1 and 2, the note rows, which GetNoteControllerList covers. Types from
    // kNumTypes upwards are skipped by the callee.
    for (int type : {0, 3, 4, 5, 6, 7, 8})
        FindParamInControllerType(list, index, m_Channel, static_cast<MidiEventType>(type));
    return list;
}

std::vector<ControllerInfo> MidiParamController::GetNoteControllerList(int32_t index)
{
    std::vector<ControllerInfo> list;
    for (int type : kNoteRows)
        FindParamInControllerType(list, index, m_Channel, static_cast<MidiEventType>(type));
    return list;
}

bool MidiParamController::NoteHasMappedParams(int32_t note, int32_t)
{
    const MidiController* c = GetController(0, tlMIDI::eMidiNoteOn, note);
    return c != nullptr && c->HasMappedParams();
}

// Learning.

bool MidiParamController::StartMidiLearn(int32_t index)
{
    // A learned index outside the map would be bound to a controller later.
    if (!IsParamIndex(index))
        return false;
    // The old mappings go first, so the parameter ends up on the newly learned controller alone.
    RemoveParamFromAllControls(index);
    m_LearnedParam = index;
    m_ShouldSendToProcess = true;
    return true;
}

void MidiParamController::StopMidiLearn()
{
    m_LearnedParam = -1;
    m_ShouldSendToProcess = true;
}

bool MidiParamController::IsLearning(int32_t index) const
{
    if (index < 0)
        return m_LearnedParam > 0;
    return index == m_LearnedParam;
}

void MidiParamController::SendMidiForLearning(const TolvaMidiEvent& event)
{
    if (m_LearnedParam <= 0)
        return;
    const MidiEventType type = event.GetMidiEventType();
    if (type == tlMIDI::eMidiNoteOn || type == tlMIDI::eMidiNoteOff)
        return;
    MidiController* c = GetController(event);
    // When the controller has no free slot AddParam fails and learning stays on, waiting for
    // another event.
    if (c != nullptr && c->AddParam(m_LearnedParam)) {
        m_LearnedParam = -1;
        m_ShouldSendToProcess = true;
    }
}

bool MidiParamController::SendMidiController(const TolvaMidiEvent& event)
{
    if (m_LearnedParam > 0)
        return false;
    MidiController* c = GetController(event);
    if (c == nullptr)
        return false;
    int32_t raw = event.Data2();
    switch (event.GetMidiEventType()) {
    case tlMIDI::eMidiNoteOn:
        // Velocity is reduced to on or off. A note-on with velocity 0 counts as a release, as MIDI
        // defines it.
        raw = event.Data2() != 0 ? 127 : 0;
        break;
    case tlMIDI::eMidiNoteOff:
        raw = 0;
        break;
    case tlMIDI::eMidiPitchBend:
        // Joins two 7-bit halves and centres them: 64 and 0 give 64 * 128 + 0 - 8192 = 0, the
        // wheel at rest.
        raw = event.Data2() * 128 + event.Data1() - 8192;
        break;
    default:
        break;
    }
    const double scaled = c->GetScaledVal(raw);
    bool changed = false;
    const int32_t* slots = c->GetControlledParams();
    for (int i = 0; i < MidiController::kMaxParams; ++i) {
        if (slots[i] != -1 && scaled != -1.0) {
            if (ControlledParam* param = GetParam(slots[i])) {
                param->SetStateFromNormalized(scaled);
                changed = true;
            }
        }
        // Copied for free slots too, so no index from an earlier event remains in m_ChangedParams.
        m_ChangedParams[i] = slots[i];
    }
    m_ChangedMidi = event;
    // Works on the copy, so the caller's event keeps its note. Without a transposed note the copy
    // equals the event and the flag is false.
    m_MidiChanged = c->SetMidiEventWithTransposedNote(m_ChangedMidi);
    return changed;
}

// Removals.

void MidiParamController::RemoveParamFromAllControls(int32_t index)
{
    for (int type : kAllRows)
        for (int n = 0; n < RowCount(type); ++n)
            Row(type)[n].RemoveParam(index);
    m_ShouldSendToProcess = true;
}

void MidiParamController::RemoveParamFromAllControlsExceptNotes(int32_t index)
{
    for (int type : kNonNoteRows)
        for (int n = 0; n < RowCount(type); ++n)
            Row(type)[n].RemoveParam(index);
    m_ShouldSendToProcess = true;
}

void MidiParamController::RemoveAllMappedParams()
{
    for (int type : kAllRows)
        for (int n = 0; n < RowCount(type); ++n)
            Row(type)[n].RemoveAllParams();
    m_ShouldSendToProcess = true;
}

void MidiParamController::RemoveAllMappedParamsExceptNotes()
{
    for (int type : kNonNoteRows)
        for (int n = 0; n < RowCount(type); ++n)
            Row(type)[n].RemoveAllParams();
    m_ShouldSendToProcess = true;
}

void MidiParamController::RemoveAllMappedNotes()
{
    for (int type : kNoteRows)
        for (int n = 0; n < RowCount(type); ++n)
            Row(type)[n].RemoveAllParams();
    m_ShouldSendToProcess = true;
}

void MidiParamController::ResetAllMappings()
{
    // Controllers keep their place in the map and parameters their index; mappings, scales and
    // states return to defaults.
    SetUpRows();
    for (ControlledParam& param : m_Params)
        param.Reset();
}

TOLVA_END_NAMESPACE
