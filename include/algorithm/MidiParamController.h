#pragma once
// The real-time MIDI map of a plug-in: one controller record per event type
// and note or controller number, each driving up to eight parameters, with
// one MIDI-driven state per parameter and MIDI learn.
#include "algorithm/TolvaMidiEvent.h"
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ControllerInfo {
    int32_t m_Channel = 0;
    int32_t m_Number = 0;
    tlMIDI::MidiEventType m_Type = tlMIDI::eMidiNone;
};
static_assert(sizeof(ControllerInfo) == 12, "three 32-bit words");

class TOLVA_API MidiController {
public:
    static constexpr int kMaxParams = 8;

    MidiController() = default;

    // False when listed already or full; the slots stay sorted descending
    // with the free ones (-1) last.
    bool AddParam(int32_t index);
    void RemoveParam(int32_t index);
    // Also drops the transposed note.
    void RemoveAllParams();
    // Every field but the info to its default.
    void Reset();

    bool ControlsParam(int32_t index) const;
    // Some slot holds an index above 0.
    bool HasMappedParams() const;
    int32_t GetNumMappedParams() const;
    const int32_t* GetControlledParams() const { return m_Params; }

    void SetInfo(int32_t channel, int32_t number, tlMIDI::MidiEventType type);
    const ControllerInfo& GetInfo() const { return m_Info; }
    void SetScale(int32_t minimum, int32_t maximum);
    void SetOutputScale(double minimum, double maximum);
    double GetMaxOutputVal() const { return m_OutputMax; }
    void SetOutNoteNum(int32_t note) { m_TransposedNote = note; }
    int32_t GetTransposedNote() const { return m_TransposedNote; }
    bool HasTransposedNote() const { return m_TransposedNote != -1; }
    void DisableNoteOutput() { m_TransposedNote = -1; }
    void SetChoiceID(int32_t id) { m_ChoiceID = id; }
    bool HasChoiceID() const { return m_ChoiceID != -1; }
    void SetMomentary(bool on) { m_Momentary = on; }
    bool IsLatching() const { return !m_Momentary; }

    // -1.0 (no change) for a latching controller at the input minimum.
    double GetScaledVal(int32_t raw) const;
    // Puts the transposed note into the event; false without one.
    bool SetMidiEventWithTransposedNote(tlMIDI::TolvaMidiEvent& event) const;

private:
    void Sort();

    ControllerInfo m_Info;
    int32_t m_Params[kMaxParams] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_InputMin = 0;
    int32_t m_InputMax = 127;
    int32_t m_TransposedNote = -1;
    int32_t m_ChoiceID = -1;
    double m_OutputMin = 0.0;
    double m_OutputMax = 1.0;
    bool m_Momentary = true;
};

class TOLVA_API ControlledParam {
public:
    explicit ControlledParam(int32_t index = 0) : m_Index(index) {}

    void SetStateScale(int32_t minimum, int32_t maximum);
    void SetReversed();
    void SetMaxState(double maximum) { m_StateMax = maximum; }
    double GetMaxState() const { return m_StateMax; }
    void SetStateStep(double step) { m_StateStep = step; }
    void SetLatching(bool on) { m_Latching = on; }
    bool GetIsLatching() const { return m_Latching; }
    void SetIndex(int32_t index) { m_Index = index; }
    int32_t GetIndex() const { return m_Index; }
    void SetState(double state) { m_State = state; }
    // Every field but the index to its default.
    void Reset();

    void SetStateFromNormalized(double x);
    double ScaleVal(double x) const;
    double GetStateNormalized() const;
    double GetMiddleValue() const;
    void SetStateLatching(double x);
    // A latching parameter takes x through SetStateLatching first.
    double GetState(double x);

private:
    int32_t m_Index;
    double m_State = 0.0;
    bool m_Latching = false;
    double m_Unread = 0.0;
    double m_StateMin = 0.0;
    double m_StateMax = 1.0;
    double m_StateStep = 0.0;
};

class TOLVA_API MidiParamController {
public:
    static constexpr int kNumTypes = 16;
    static constexpr int kNumNumbers = 128;
    static constexpr int kNumParams = 700;
    static constexpr int kNumChannels = 16;

    explicit MidiParamController(int32_t unused = 0);

    // Null for a channel above 15, a note-off taken as note-on, a number
    // outside its row (128 for types 1-4, 1 for 6 and 7, none otherwise).
    MidiController* GetController(const tlMIDI::TolvaMidiEvent& event);
    MidiController* GetController(int32_t channel, tlMIDI::MidiEventType type, int32_t number);
    MidiController* GetController(int32_t channel, tlMIDI::MidiEventType type, const uint8_t* eventData);
    // Null outside 0..699.
    ControlledParam* GetParam(int32_t index);

    void FindParamInControllerType(std::vector<ControllerInfo>& list, int32_t index, int32_t channel,
                                   tlMIDI::MidiEventType type);
    std::vector<ControllerInfo> GetControllerList(int32_t index);
    std::vector<ControllerInfo> GetNoteControllerList(int32_t index);
    bool NoteHasMappedParams(int32_t note, int32_t channel);

    // Learning takes indexes 1..699; others leave the map as it is (false).
    bool StartMidiLearn(int32_t index);
    void StopMidiLearn();
    bool IsLearning(int32_t index) const;
    int32_t GetLearnedParam() const { return m_LearnedParam; }
    void SendMidiForLearning(const tlMIDI::TolvaMidiEvent& event);
    // True when some parameter's state changed.
    bool SendMidiController(const tlMIDI::TolvaMidiEvent& event);

    void RemoveParamFromAllControls(int32_t index);
    void RemoveParamFromAllControlsExceptNotes(int32_t index);
    void RemoveAllMappedParams();
    void RemoveAllMappedParamsExceptNotes();
    void RemoveAllMappedNotes();
    // Controllers and parameters to their set-up; channel, flags and the
    // learned parameter stay.
    void ResetAllMappings();

    const int32_t* GetChangedParams() const { return m_ChangedParams; }
    tlMIDI::TolvaMidiEvent GetChangedMidi() const { return m_ChangedMidi; }
    bool HasMidiChanged() const { return m_MidiChanged; }
    bool GetShouldSendToProcess() const { return m_ShouldSendToProcess; }
    void SetShouldSendToProcess(bool on) { m_ShouldSendToProcess = on; }

private:
    void SetUpRows();
    MidiController* Row(int type) { return m_Controllers[type]; }

    MidiController m_Controllers[kNumTypes][kNumNumbers];
    int32_t m_Channel = 0;
    ControlledParam m_Params[kNumParams];
    int32_t m_ChangedParams[MidiController::kMaxParams] = {-1, -1, -1, -1, -1, -1, -1, -1};
    tlMIDI::TolvaMidiEvent m_ChangedMidi;
    int32_t m_LearnedParam = -1;
    bool m_ShouldSendToProcess = false;
    bool m_MidiChanged = false;
};

TOLVA_END_NAMESPACE
