// The automation controls' MIDI side: learn, note, controller and pitch-bend
// events, the host's query of the controls an event drives, and the
// attachments saved in and loaded from presets.
#include "algorithm/TolvaMidiEvent.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformHostShell.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/CPresetInfoXML.h"
#include "support/AutomationControls.h"
#include "support/ControlBaseRig.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;
using tl::tlMIDI::TolvaMidiEvent;

namespace {

// Parameters of the rig: one continuous, discrete ones of 4, 2 and no states.
enum MidiParam : uint32_t { kLevel = 0, kFour, kTwo, kNone, kMidiParams };

constexpr int32_t kNoteOn = tl::tlMIDI::eMidiNoteOn;
constexpr int32_t kCC = tl::tlMIDI::eMidiControlChange;
constexpr int32_t kBend = tl::tlMIDI::eMidiPitchBend;

TolvaMidiEvent Event(int32_t type, uint8_t first, uint8_t second, int32_t channel = 0)
{
    const uint8_t status = static_cast<uint8_t>(0x80 + ((type - 1) << 4) + (channel & 0x0F));
    const uint8_t data[4] = {status, first, second, 0};
    return TolvaMidiEvent(1, 0, static_cast<tl::tlMIDI::MidiEventType>(type), channel, data, nullptr);
}

struct MidiRig {
    MidiRig() : alg(info, container)
    {
        alg.m_Params.resize(kMidiParams);
        const char* names[kMidiParams] = {"Level", "Four", "Two", "None"};
        for (uint32_t i = 0; i < kMidiParams; ++i)
            alg.m_Params[i].m_Name = names[i];
        alg.m_Params[kLevel].SetScaleLin(0, 100, 0.001);
        alg.m_Params[kFour].SetScaleToggle(4);
        alg.m_Params[kTwo].SetScaleToggle(2);
        alg.m_Params[kNone].SetScaleToggle(0);
        ref = host.NewInstance();
        alg.SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref);
        Manager().Init(&alg);
    }
    tl::ZCAutomationManager& Manager() { return alg.GetAutomationManager(); }
    // A control led by the parameter, attached to (type, id) unless type is -1.
    tl::ZCAutomationControl* Add(const char* name, uint32_t param, int32_t type = -1, int32_t id = -1)
    {
        auto control = tolva_test::MakeAutomationControl(&alg, name, true, {param});
        control->SetMIDIEventType(type);
        control->SetMIDIControlID(id);
        tl::ZCAutomationControl* raw = control.get();
        Manager().AddControl(std::move(control));
        return raw;
    }
    double State(uint32_t param) const { return alg.GetParamState(param); }
    void SetState(uint32_t param, double state) { alg.m_Params[param].SetStateAndUpdate(state, tl::eSetupA); }
    int32_t Send(int32_t type, uint8_t first, uint8_t second, int32_t channel = 0)
    {
        TolvaMidiEvent event = Event(type, first, second, channel);
        return alg.MidiProcessInput(event);
    }
    struct Query {
        std::vector<uint32_t> controls;
        int32_t value = -1;
        bool apply = true;
    };
    Query Ask(int32_t type, uint8_t first, uint8_t second)
    {
        Query q;
        TolvaMidiEvent event = Event(type, first, second);
        EXPECT_EQ(Manager().GetMIDIEventControls(event, q.controls, q.value, q.apply), 0);
        return q;
    }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    tolva_test::RegistrationAlgorithm alg;
    ZCHostStandIn host;
    intptr_t ref = 0;
};

} // namespace

TEST(AutomationMidi, NextStateIsTheValuesShareOfTheStatesInSinglePrecision)
{
    const struct {
        int32_t states, value, expected;
    } cases[] = {
        // 64 / (128 / 14) is 7 in double precision but 6.99... in single.
        {14, 64, 6}, {4, 0, 0},  {4, 31, 0},  {4, 32, 1},  {4, 127, 3},
        {2, 63, 0},  {2, 64, 1}, {1, 127, 0}, {0, 100, 0}, {128, 127, 127},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tl::ZCAutomationManager::CalculateNextState(c.states, 99, c.value), c.expected)
            << c.states << " states, value " << c.value;
}

TEST(AutomationMidi, ControlChangesDriveControlsByTypeAndNumber)
{
    MidiRig rig;
    rig.Add("Four", kFour, kCC, 7);
    rig.Add("Level", kLevel, kCC, 8);
    rig.Add("Bend", kLevel, kBend, 0);
    // A discrete parameter of 4 states takes the value's quarter.
    const std::pair<uint8_t, double> table[] = {{0, 0}, {31, 0}, {32, 1}, {127, 3}, {64, 2}};
    for (const auto& [value, state] : table) {
        EXPECT_EQ(rig.Send(kCC, 7, value), 0);
        EXPECT_EQ(rig.State(kFour), state) << "value " << int(value);
    }
    // The number is masked to 7 bits: 135 is controller 7.
    rig.Send(kCC, 135, 0);
    EXPECT_EQ(rig.State(kFour), 0);

    // A continuous parameter: value x 1000 / 127, truncated.
    rig.Send(kCC, 8, 64);
    EXPECT_EQ(rig.State(kLevel), 503.0); // 503.93...
    // Pitch bend: 14 bits x 1000 / 16385, so its top gives 999, not 1000.
    rig.Send(kBend, 0x7F, 0x7F);
    EXPECT_EQ(rig.State(kLevel), 999.0);
    rig.Send(kBend, 0, 0x40);
    EXPECT_EQ(rig.State(kLevel), 499.0); // 8192 x 1000 / 16385 = 499.97

    // Other types, other numbers and controls with no attachment change nothing.
    rig.SetState(kFour, 2);
    rig.Send(tl::tlMIDI::eMidiPolyKeyPressure, 7, 127);
    rig.Send(tl::tlMIDI::eMidiProgramChange, 7, 127);
    rig.Send(kNoteOn, 7, 127);
    rig.Send(kCC, 9, 127);
    EXPECT_EQ(rig.State(kFour), 2);
}

TEST(AutomationMidi, TwoStateParametersAndSwitchControllers)
{
    MidiRig rig;
    rig.Add("Two", kTwo, kCC, 7);
    rig.Add("Pedal", kFour, kCC, 64);
    rig.Add("Key", kFour, kNoteOn, 60);
    // A plain controller on two states: below 64 gives 0, from 64 on 1.
    const std::pair<uint8_t, double> table[] = {{100, 1}, {63, 0}, {64, 1}, {64, 1}, {0, 0}};
    for (const auto& [value, state] : table) {
        rig.Send(kCC, 7, value);
        EXPECT_EQ(rig.State(kTwo), state) << "value " << int(value);
    }
    // Pedals and keys step to the next state on press (wrapping) and ignore release.
    rig.SetState(kFour, 2);
    const struct {
        int32_t type;
        uint8_t number, value;
        double state;
    } steps[] = {{kCC, 64, 64, 3},    {kCC, 64, 63, 3},    {kCC, 64, 127, 0},
                 {kNoteOn, 60, 1, 1}, {kNoteOn, 60, 0, 1}, {kNoteOn, 60, 90, 2}};
    for (const auto& s : steps) {
        rig.Send(s.type, s.number, s.value);
        EXPECT_EQ(rig.State(kFour), s.state) << s.type << " " << int(s.number) << " " << int(s.value);
    }
}

TEST(AutomationMidi, DiscreteParameterWithoutStatesTakesNoValue)
{
    MidiRig rig;
    rig.Add("Key", kNone, kNoteOn, 60);
    rig.Add("Knob", kNone, kCC, 7);
    rig.SetState(kNone, 0);
    // The next state modulo no states at all would divide by zero.
    EXPECT_EQ(rig.Send(kNoteOn, 60, 100), 0);
    EXPECT_EQ(rig.Send(kCC, 7, 100), 0);
    EXPECT_EQ(rig.State(kNone), 0);
    const auto q = rig.Ask(kNoteOn, 60, 100);
    EXPECT_EQ(q.controls, (std::vector<uint32_t>{0}));
    EXPECT_EQ(q.value, -1);
}

TEST(AutomationMidi, EveryDrivenControlTellsTheHostTouchValueRelease)
{
    MidiRig rig;
    rig.Add("Four", kFour, kCC, 7)->SetAutomationRefCons(1, 41);
    rig.Add("Level", kLevel, kCC, 7)->SetAutomationRefCons(1, 42);
    rig.host.ClearLog();
    rig.Send(kCC, 7, 127);
    // The value's chain work (joins) comes first, the gesture after it.
    std::vector<ZCHostStandIn::LogEntry> gestures;
    for (const auto& e : rig.host.Log())
        if (e.operation >= 16)
            gestures.push_back(e);
    ASSERT_EQ(gestures.size(), 6u);
    const int32_t order[] = {17, 16, 18, 17, 16, 18};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(gestures[i].operation, order[i]) << i;
    EXPECT_EQ(gestures[1].detail, "a=41 value=3");
    EXPECT_EQ(gestures[4].detail, "a=42 value=1000");
    EXPECT_EQ(rig.host.Operations().back(), 18);
    EXPECT_FALSE(rig.Manager().GetAutomationControl(0)->GetTouched());

    // A released pedal sets nothing and so tells the host nothing.
    rig.Add("Pedal", kFour, kCC, 66)->SetAutomationRefCons(1, 43);
    rig.host.ClearLog();
    rig.Send(kCC, 66, 10);
    for (int32_t op : rig.host.Operations())
        EXPECT_LT(op, 16);
}

namespace {

// A control whose value hook attaches another control to the event.
class AttachingControl : public tl::ZCAutomationControl {
public:
    bool ReinterpretMidiValue(int32_t, int32_t, double&) override
    {
        if (other != nullptr)
            other->SetMIDIControlID(7);
        return false;
    }
    tl::ZCAutomationControl* other = nullptr;
};

// The host references of the values the host heard, in order.
std::string HeardValues(ZCHostStandIn& host)
{
    std::string heard;
    for (const auto& e : host.Log())
        if (e.operation == 16)
            heard += (heard.empty() ? "" : " ") + e.detail.substr(0, e.detail.find(' '));
    host.ClearLog();
    return heard;
}

} // namespace

// Attachments and learn modes set on listed controls, removed controls and a
// hook that attaches a later control while the event is handled: the event
// drives the controls attached to it at each moment, in list order.
TEST(AutomationMidi, EventsFollowAttachmentsMadeAfterTheControlsWereListed)
{
    MidiRig rig;
    // One continuous lead parameter per control, so that the host's values tell them apart.
    rig.alg.m_Params.resize(kMidiParams + 5);
    for (uint32_t i = kMidiParams; i < kMidiParams + 5; ++i)
        rig.alg.m_Params[i].SetScaleLin(0, 100, 0.001);
    tl::ZCAutomationControl* a = rig.Add("A", kMidiParams, kCC, 7);
    tl::ZCAutomationControl* b = rig.Add("B", kMidiParams + 1, kCC, 9);
    tl::ZCAutomationControl* c = rig.Add("C", kMidiParams + 2);
    for (auto [control, ref] : {std::pair{a, 41}, std::pair{b, 42}, std::pair{c, 43}})
        control->SetAutomationRefCons(1, ref);
    rig.host.ClearLog();
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "a=41");
    b->SetMIDIControlID(7);
    c->SetMIDIEventType(kCC);
    c->SetMIDIControlID(7);
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "a=41 a=42 a=43");

    // An attached control in learn mode keeps its attachment and takes the event.
    c->SetMIDILearnMode(true);
    EXPECT_EQ(rig.Manager().WhichControlInMIDILearn(), 2);
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "");
    c->SetMIDILearnMode(false);
    EXPECT_EQ(rig.Manager().WhichControlInMIDILearn(), -1);

    EXPECT_EQ(rig.Manager().DeleteAutomationControl(b), 0);
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "a=41 a=43");
    rig.Manager().ClearMidiControlsAttachment();
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "");

    // The hook of the first attached control attaches the last one.
    auto hooked = std::make_unique<AttachingControl>();
    hooked->SetName(tl::ZCFixedString<63>("H"));
    tl::ZCParamRegistrationData registration(&rig.alg, kMidiParams + 3, false, tl::ZCRegisterInfo());
    hooked->Register(registration);
    hooked->SetMIDIEventType(kCC);
    hooked->SetMIDIControlID(7);
    hooked->SetAutomationRefCons(1, 44);
    hooked->other = c;
    rig.Manager().AddControl(std::move(hooked));
    tl::ZCAutomationControl* d = rig.Add("D", kMidiParams + 4, kCC, -1);
    d->SetAutomationRefCons(1, 45);
    hooked = nullptr;
    static_cast<AttachingControl*>(rig.Manager().GetAutomationControl(2))->other = d;
    rig.Send(kCC, 7, 64);
    EXPECT_EQ(HeardValues(rig.host), "a=44 a=45");
}

TEST(AutomationMidi, LearnAttachesTheNextHandledEventAndEndsIt)
{
    MidiRig rig;
    tl::ZCAutomationControl* level = rig.Add("Level", kLevel);
    tl::ZCAutomationControl* key = rig.Add("Key", kFour);
    tl::ZCAutomationControl* driven = rig.Add("Driven", kTwo, kCC, 9);

    // A continuous parameter learns no note; the control stays in learn mode
    // and the event goes no further.
    level->SetMIDILearnMode(true);
    rig.Send(kNoteOn, 60, 100);
    EXPECT_EQ(level->GetMIDIControlID(), -1);
    EXPECT_TRUE(level->GetMIDILearnMode());
    // Unhandled types are not learned either.
    rig.Send(tl::tlMIDI::eMidiChannelPressure, 5, 100);
    EXPECT_TRUE(level->GetMIDILearnMode());
    // A controller is learned on channel 0, whatever the event's channel.
    rig.Send(kCC, 9, 127, 5);
    EXPECT_FALSE(level->GetMIDILearnMode());
    EXPECT_EQ(level->GetMIDIEventType(), kCC);
    EXPECT_EQ(level->GetMIDIControlID(), 9);
    EXPECT_EQ(level->GetMIDIChannel(), 0);
    EXPECT_EQ(rig.State(kTwo), 0) << "the learning event drives no control";

    // A control in learn mode with an attachment keeps it and still ends the event.
    level->SetMIDILearnMode(true);
    rig.Send(kCC, 9, 127);
    EXPECT_EQ(level->GetMIDIControlID(), 9);
    EXPECT_EQ(rig.State(kTwo), 0);
    level->SetMIDILearnMode(false);

    // Pitch bend is learned as number 0.
    key->SetMIDILearnMode(true);
    rig.Send(kBend, 0x33, 0x44);
    EXPECT_EQ(key->GetMIDIEventType(), kBend);
    EXPECT_EQ(key->GetMIDIControlID(), 0);
    // A discrete parameter learns a note and then follows it on any channel.
    key->SetMIDIControlID(-1);
    key->SetMIDILearnMode(true);
    rig.Send(kNoteOn, 200, 100, 3); // note 200 & 0x7F = 72
    EXPECT_EQ(key->GetMIDIEventType(), kNoteOn);
    EXPECT_EQ(key->GetMIDIControlID(), 72);
    for (int32_t channel : {0, 9, 15}) {
        const double before = rig.State(kFour);
        rig.Send(kNoteOn, 72, 100, channel);
        EXPECT_NE(rig.State(kFour), before) << "channel " << channel;
    }
    EXPECT_EQ(driven->GetMIDIControlID(), 9);

    // Attaching by index does the same; the index must name a control.
    EXPECT_EQ(rig.Manager().AttachMIDIToLearnMode(kCC, 11, 2), 0);
    EXPECT_EQ(driven->GetMIDIControlID(), 9) << "an existing attachment stays";
    driven->SetMIDIControlID(-1);
    EXPECT_EQ(rig.Manager().AttachMIDIToLearnMode(kCC, 11, 2), 0);
    EXPECT_EQ(driven->GetMIDIControlID(), 11);
    EXPECT_EQ(rig.Manager().AttachMIDIToLearnMode(kNoteOn, 40, 0), 0);
    EXPECT_EQ(rig.Manager().GetAutomationControl(0)->GetMIDIControlID(), 9);
    EXPECT_EQ(rig.Manager().AttachMIDIToLearnMode(kCC, 11, 3), -5016);
    EXPECT_EQ(rig.Manager().AttachMIDIToLearnMode(kCC, 11, -1), -5016);
}

TEST(AutomationMidi, GroupsShareAttachmentsAndClearingDetachesAll)
{
    MidiRig rig;
    tl::ZCAutomationControl* a = rig.Add("A", kLevel, kCC, 1);
    tl::ZCAutomationControl* b = rig.Add("B", kFour, kCC, 2);
    tl::ZCAutomationControl* c = rig.Add("C", kTwo, kCC, 3);
    a->SetMIDIGroup(4);
    b->SetMIDIGroup(4);
    EXPECT_EQ(rig.alg.SyncronizeMidiGroup(true, 4, 21, 17), 0);
    for (auto* control : {a, b}) {
        EXPECT_TRUE(control->GetMIDILearnMode());
        EXPECT_EQ(control->GetMIDIControlID(), 21);
        EXPECT_EQ(control->GetMIDIChannel(), -1) << "the setter refuses channel 17";
    }
    EXPECT_FALSE(c->GetMIDILearnMode());
    EXPECT_EQ(c->GetMIDIControlID(), 3);
    // Group -1 is no group.
    rig.Manager().SyncronizeMidiGroup(true, -1, 5, 5);
    EXPECT_FALSE(c->GetMIDILearnMode());

    EXPECT_EQ(rig.alg.ClearMidiControlsAttachment(nullptr), 0);
    for (auto* control : {a, b, c})
        EXPECT_EQ(control->GetMIDIControlID(), -1);
    EXPECT_EQ(c->GetMIDIEventType(), kCC) << "only the control id is cleared";
}

TEST(AutomationMidi, QueryNamesTheDrivenControlsAndTheirValue)
{
    MidiRig rig;
    rig.SetState(kTwo, 1);
    rig.SetState(kFour, 3);
    rig.Add("Level", kLevel, kCC, 7);
    rig.Add("Other", kLevel, kCC, 8);
    rig.Add("Four", kFour, kCC, 9);
    rig.Add("Two", kTwo, kCC, 10);
    rig.Add("Pedal", kFour, kCC, 64);
    rig.Add("Top", kLevel, kCC, 127);
    rig.Add("Key", kTwo, kNoteOn, 127);
    rig.Add("Bend", kLevel, kBend, 0);
    rig.Add("Two too", kTwo, kCC, 7);
    const struct {
        int32_t type;
        uint8_t first, second;
        std::vector<uint32_t> controls;
        int32_t value;
        bool apply;
    } cases[] = {
        {kCC, 7, 64, {0, 8}, 0, true},        // 503 for Level, then Two toggles from 1 to 0
        {kCC, 7, 0, {0, 8}, 0, false},        // 0 on two states clears apply after Level's 0
        {kCC, 8, 100, {1}, 787, true},        // continuous: truncated
        {kCC, 9, 21, {2}, 0, true},           // 3 x 21 / 127 = 0.496 rounds to 0
        {kCC, 9, 22, {2}, 1, true},           // 0.52 rounds to 1
        {kCC, 9, 127, {2}, 3, true},          // not a switch: no step from the current 3
        {kCC, 10, 1, {3}, 0, true},           // two states: any value but 0 toggles
        {kCC, 64, 64, {4}, 0, true},          // a pressed pedal steps 3 to 0
        {kCC, 64, 10, {4}, -1, true},         // a released one gives nothing
        {kCC, 127, 100, {}, -1, true},        // number 127 is never reported
        {kNoteOn, 127, 100, {}, -1, true},    // for notes either
        {kBend, 0x7F, 0x7F, {7}, 999, true},  // pitch bend has no number
        {kBend, 0xFF, 0xFF, {7}, 1000, true}, // bytes that are no MIDI stay on the state scale
        {kCC, 8, 0xFF, {1}, 1000, true},      // 255 x 1000 / 127 would be 2007
        {tl::tlMIDI::eMidiNoteOff, 5, 0, {}, -1, true},
    };
    for (const auto& c : cases) {
        const auto q = rig.Ask(c.type, c.first, c.second);
        EXPECT_EQ(q.controls, c.controls) << c.type << " " << int(c.first) << " " << int(c.second);
        EXPECT_EQ(q.value, c.value) << c.type << " " << int(c.first) << " " << int(c.second);
        EXPECT_EQ(q.apply, c.apply) << c.type << " " << int(c.first) << " " << int(c.second);
    }
    // The query changes nothing, and the slot's short form answers the same list.
    EXPECT_EQ(rig.State(kTwo), 1);
    EXPECT_EQ(rig.State(kFour), 3);
    TolvaMidiEvent event = Event(kCC, 7, 64);
    std::vector<uint32_t> controls;
    EXPECT_EQ(rig.alg.GetMIDIEventControls(event, controls), 0);
    EXPECT_EQ(controls, (std::vector<uint32_t>{0, 8}));
    // Controller 127 still drives its controls when it arrives.
    rig.Send(kCC, 127, 127);
    EXPECT_EQ(rig.State(kLevel), 1000);
}

TEST(AutomationMidi, PresetsKeepTheAttachmentsOfControlsThatSaveThem)
{
    MidiRig rig;
    tl::ZCAutomationControl* a = rig.Add("Alpha", kLevel, kCC, 7);
    a->SetMIDIChannel(3);
    a->SetControlFlag("SaveMIDIAttachment", true);
    rig.Add("Unsaved", kLevel, kCC, 8); // has no SaveMIDIAttachment
    rig.Add("Detached", kFour)->SetControlFlag("SaveMIDIAttachment", true);
    tl::ZCAutomationControl* key = rig.Add("Key", kFour, kNoteOn, 60);
    key->SetControlFlag("CanAttachToMIDI", true);
    rig.Manager().FinishCreate(); // CanAttachToMIDI brings SaveMIDIAttachment

    tl::Preset::sPresetData record;
    record.m_ControlData.resize(1); // entries are appended
    EXPECT_EQ(rig.Manager().SaveControlsToPreset(record, tl::eSetupA, tl::eSetupA), 0);
    ASSERT_EQ(record.m_ControlData.size(), 3u);
    const tl::Preset::sPresetControlData& first = record.m_ControlData[1];
    EXPECT_STREQ(first.m_Name.c_str(), "Alpha");
    EXPECT_EQ(first.m_MIDIChannel, 3);
    EXPECT_EQ(first.m_MIDIEventType, kCC);
    EXPECT_EQ(first.m_MIDIControlID, 7);
    EXPECT_FALSE(first.m_ByLeadParam);
    EXPECT_FALSE(first.m_Latching);
    EXPECT_FALSE(first.m_Keyswitch);
    EXPECT_EQ(first.m_LeadParamID, -1);
    EXPECT_EQ(first.m_OnValue, -1);
    EXPECT_EQ(first.m_OffValue, -1);
    EXPECT_EQ(first.m_TransposedNote, -1);
    EXPECT_STREQ(record.m_ControlData[2].m_Name.c_str(), "Key");
    EXPECT_EQ(record.m_ControlData[2].m_MIDIEventType, kNoteOn);

    // Loading goes by name through the setters; unnamed controls keep theirs.
    rig.Manager().ClearMidiControlsAttachment();
    rig.Manager().GetAutomationControl(1)->SetMIDIControlID(8);
    record.m_ControlData[0].m_Name = "Nobody";
    tl::Preset::sPresetControlData wild;
    wild.m_Name = "Detached";
    wild.m_MIDIControlID = 300;
    wild.m_MIDIChannel = 16;
    wild.m_MIDIEventType = kCC;
    record.m_ControlData.push_back(wild);
    EXPECT_EQ(rig.alg.LoadControlsFromPreset(nullptr, &record, tl::eSetupA), 0);
    EXPECT_EQ(a->GetMIDIControlID(), 7);
    EXPECT_EQ(a->GetMIDIChannel(), 3);
    EXPECT_EQ(key->GetMIDIControlID(), 60);
    EXPECT_EQ(rig.Manager().GetAutomationControl(1)->GetMIDIControlID(), 8);
    tl::ZCAutomationControl* detached = rig.Manager().GetAutomationControl(2);
    EXPECT_EQ(detached->GetMIDIControlID(), -1) << "300 is no MIDI number";
    EXPECT_EQ(detached->GetMIDIChannel(), 16);
    EXPECT_EQ(rig.Manager().LoadControlsFromPreset(nullptr, tl::eSetupA, tl::eSetupA), 0);
}

TEST(AutomationMidi, SavedPresetsCarryTheControlListThroughTheirXML)
{
    MidiRig rig;
    tl::ZCAutomationControl* a = rig.Add("Alpha & Co", kLevel, kCC, 7);
    a->SetMIDIChannel(3);
    a->SetControlFlag("SaveMIDIAttachment", true);
    tl::ZCAutomationControl* bend = rig.Add("Bend", kLevel, kBend, 0);
    bend->SetControlFlag("SaveMIDIAttachment", true);
    rig.Add("Unsaved", kLevel, kCC, 8);

    tl::Preset::CPresetInfo preset;
    preset.SetPresetName("P");
    ASSERT_EQ(rig.alg.SaveToPreset(&preset, false, true, false, false), 0);
    ASSERT_EQ(preset.GetPresetDataVec().size(), 2u);
    tl::XML::CXMLElement presetElement("Preset", "");
    tl::XML::CXMLElement* element = &presetElement;
    ASSERT_NE(tl::Preset::WriteToXML_CPresetInfo(preset, element), nullptr);
    std::string text;
    tl::XML::WriteXMLToString(text, element, false, true, 0);

    // Both setups carry the list, as an outside parser reads it.
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
root = ET.fromstring(sys.stdin.read())
for data in root.iter('PresetData'):
    rows = []
    for c in data.find('Controls'):
        assert c.tag == 'Control'
        assert 'Keyswitch' not in c.attrib and 'LeadParam' not in c.attrib
        assert c.find('OnValue') is None and c.find('Latching') is None
        rows.append('%s|%s|%s|%s' % (c.get('Name'), c.findtext('MIDIChannel'),
                                     c.findtext('MIDIControlID'), c.findtext('MIDIEventType')))
    print(data.get('Setup'), ';'.join(rows))
)";
    const auto r = tolva_test::RunPython(script, {}, text);
    ASSERT_EQ(r.status, 0) << r.out << text;
    const std::string row = "Alpha & Co|3|7|Control Change;Bend|0|0|Pitch Wheel Change";
    EXPECT_EQ(r.out, "SETUP_A " + row + "\nSETUP_B " + row + "\n");

    // Read back and loaded, the preset restores the attachments it names and
    // detaches the others.
    tl::Preset::CPresetInfo loaded;
    tl::Preset::ReadHeadersFromXML_CPresetInfo(element, loaded);
    tl::Preset::ReadDataFromXML_CPresetInfo(element, loaded);
    rig.Manager().ClearMidiControlsAttachment();
    a->SetMIDIEventType(-1);
    rig.Manager().GetAutomationControl(2)->SetMIDIControlID(8);
    rig.alg.LoadFromPreset(&loaded, false);
    EXPECT_EQ(a->GetMIDIControlID(), 7);
    EXPECT_EQ(a->GetMIDIEventType(), kCC);
    EXPECT_EQ(a->GetMIDIChannel(), 3);
    EXPECT_EQ(bend->GetMIDIEventType(), kBend);
    EXPECT_EQ(bend->GetMIDIControlID(), 0);
    EXPECT_EQ(rig.Manager().GetAutomationControl(2)->GetMIDIControlID(), -1);
}
