// MIDI events and the real-time MIDI map: look-ups, scaling, latching,
// learning and the changed parameters handed to the plug-in.
#include "algorithm/MidiParamController.h"
#include "algorithm/TolvaMidiEvent.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::ControlledParam;
using tl::MidiController;
using tl::MidiParamController;
using tl::tlMIDI::TolvaMidiEvent;
namespace midi = tl::tlMIDI;

namespace {

// Tests the MIDI classes from the bottom up: the event, one controller with its parameter slots,
// one controlled parameter, and the map that joins them. In the map an event picks a controller by
// type and number, the controller scales the raw value, the parameters in its slots take the
// result, and the slots are mirrored in the changed-parameter array. Learning instead uses the
// next usable event to fill a slot. The helpers build an event whose status byte fits its type,
// copy a controller's slots, and create a fresh map, so no bindings pass from one test to the
// next.
TolvaMidiEvent Event(midi::MidiEventType type, uint8_t first, uint8_t second, int32_t channel = 0)
{
    // Types count from 1 for note-off, so 0x70 + (1 << 4) gives 0x80, and control change (4) on
    // channel 3 gives 0xB3. The mask affects the status byte only: an event for channel 16 or -1
    // still carries that channel number, which the look-up tests rely on. No type gives 0 rather
    // than 0x70.
    const uint8_t status = type == midi::eMidiNone ? 0 : static_cast<uint8_t>(0x70 + (type << 4) + (channel & 15));
    const uint8_t data[4] = {status, first, second, 0};
    return TolvaMidiEvent(1, 0, type, channel, data, nullptr);
}

// Copies the free slots too, which hold -1, so a comparison checks the order and the fill level at
// once.
std::vector<int32_t> Slots(const MidiController& c)
{
    return std::vector<int32_t>(c.GetControlledParams(), c.GetControlledParams() + MidiController::kMaxParams);
}

std::unique_ptr<MidiParamController> Map()
{
    return std::make_unique<MidiParamController>(0);
}

} // namespace

TEST(MidiEvent, StatusBytesGiveTheTypesOfTheStatusTable)
{
    std::string ours;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int status = 0; status < 256; ++status)
        ours += std::to_string(midi::MIDICommandToMidiEventType(static_cast<uint8_t>(status))) + " ";
    // The channel voice messages of MIDI 1.0 by their status nibble, and the
    // system messages 0xF0..0xFF as one type.
    const char* script = R"(
import sys
voice = {0x8: 'note off', 0x9: 'note on', 0xA: 'poly key pressure', 0xB: 'control change',
         0xC: 'program change', 0xD: 'channel pressure', 0xE: 'pitch bend'}
order = ['note off', 'note on', 'poly key pressure', 'control change', 'program change',
         'channel pressure', 'pitch bend', 'system']
ours = [int(t) for t in sys.stdin.read().split()]
assert len(ours) == 256
for status, t in enumerate(ours):
    if status < 0x80:
        want = 0
    elif status >= 0xF0:
        want = order.index('system') + 1
    else:
        want = order.index(voice[status >> 4]) + 1
    assert t == want, (hex(status), t, want)
print('ok')
)";
    // A failed assert in the script ends it with a non-zero status, and the output then names the
    // status byte with the type found and the type wanted.
    const tolva_test::ProcessResult py = tolva_test::RunPython(script, {}, ours);
    EXPECT_EQ(py.status, 0) << py.out;
    EXPECT_EQ(py.out, "ok\n");
}

TEST(MidiEvent, ConstructionCopiesTheDataBytes)
{
    TolvaMidiEvent plain;
    EXPECT_EQ(plain.GetTimeStamp(), 0u);
    EXPECT_EQ(plain.GetMidiEventType(), midi::eMidiNone);
    EXPECT_EQ(plain.GetMidiChannel(), 1);
    EXPECT_EQ(plain.GetEventDataLength(), 4);
    EXPECT_EQ(plain.GetExtendedData(), nullptr);
    const uint8_t zeros[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(plain.GetEventData(), zeros, 4), 0);

    uint8_t data[4] = {0xB3, 7, 100, 9};
    uint8_t extended[2] = {1, 2};
    TolvaMidiEvent full(2, 77, midi::eMidiControlChange, 3, data, extended);
    data[1] = 8; // copied, not referenced
    EXPECT_EQ(full.GetEventVerion(), 2);
    EXPECT_EQ(full.GetTimeStamp(), 77u);
    EXPECT_EQ(full.GetMidiChannel(), 3);
    const uint8_t want[4] = {0xB3, 7, 100, 9};
    EXPECT_EQ(std::memcmp(full.GetEventData(), want, 4), 0);
    // Unlike the four data bytes, the extended data is held as the caller's pointer, so that array
    // has to live as long as it is read through the event.
    EXPECT_EQ(full.GetExtendedData(), extended);
    TolvaMidiEvent copy = full;
    EXPECT_EQ(std::memcmp(copy.GetEventData(), want, 4), 0);
    // Null data sets the four bytes to zero instead of leaving the old ones in place.
    copy.SetAll(5, 6, midi::eMidiNoteOn, 0, nullptr, nullptr);
    EXPECT_EQ(std::memcmp(copy.GetEventData(), zeros, 4), 0);
    copy.SetTimeStamp(9);
    EXPECT_EQ(copy.GetTimeStamp(), 9u);
}

TEST(MidiController, SlotsStaySortedDescendingWithTheFreeOnesLast)
{
    MidiController c;
    EXPECT_TRUE(c.AddParam(5));
    EXPECT_TRUE(c.AddParam(2));
    EXPECT_TRUE(c.AddParam(9));
    // In descending order -1 falls behind parameter 0, so free slots end up last without a rule of
    // their own.
    EXPECT_EQ(Slots(c), (std::vector<int32_t>{9, 5, 2, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(c.AddParam(5)) << "listed already";
    EXPECT_EQ(c.GetNumMappedParams(), 3);
    // With the three already listed, these five fill all eight slots. Parameter 0 takes a slot
    // like the others.
    for (int32_t p : {100, 30, 1, 0, 699})
        EXPECT_TRUE(c.AddParam(p)) << p;
    EXPECT_FALSE(c.AddParam(6)) << "a ninth is refused";
    EXPECT_EQ(Slots(c), (std::vector<int32_t>{699, 100, 30, 9, 5, 2, 1, 0}));
    c.RemoveParam(30);
    // The entries below 30 move up, so no free slot is left in the middle.
    EXPECT_EQ(Slots(c), (std::vector<int32_t>{699, 100, 9, 5, 2, 1, 0, -1}));
    EXPECT_TRUE(c.ControlsParam(0));
    EXPECT_FALSE(c.ControlsParam(-1)) << "a free slot is no parameter";
    // The note number is set first to show that RemoveAllParams clears the transposed note as well
    // as the slots.
    c.SetOutNoteNum(60);
    c.RemoveAllParams();
    EXPECT_EQ(c.GetNumMappedParams(), 0);
    EXPECT_FALSE(c.HasTransposedNote());

    // Parameter 0 alone counts as nothing mapped.
    c.AddParam(0);
    EXPECT_FALSE(c.HasMappedParams());
    c.AddParam(1);
    EXPECT_TRUE(c.HasMappedParams());
}

TEST(MidiController, IndexesOutsideTheMapAreRefused)
{
    MidiController c;
    // Valid indexes run from 0 to 699. A stored -1 could not be told from a free slot.
    for (int32_t p : {-1, -2, 700, 100000})
        EXPECT_FALSE(c.AddParam(p)) << p;
    EXPECT_EQ(c.GetNumMappedParams(), 0);
    auto map = Map();
    EXPECT_EQ(map->GetParam(700), nullptr);
    EXPECT_EQ(map->GetParam(-1), nullptr);
    ASSERT_NE(map->GetParam(699), nullptr);
    EXPECT_EQ(map->GetParam(699)->GetIndex(), 699);
}

TEST(MidiController, ScalingAndTheTransposedNote)
{
    struct Case {
        bool momentary;
        int32_t inMin, inMax;
        double outMin, outMax;
        int32_t raw;
        double scaled;
    };
    // A momentary controller maps linearly from the input range to the output range: raw 50 of
    // 0..100 onto 10..20 gives 10 + 0.5 * 10 = 15, and raw 0 of -8192..8192 gives 8192 / 16384 =
    // 0.5. A latching one returns -1 at its input minimum, outside the 0..1 output range, so that
    // a release can be told from a press.
    const Case cases[] = {
        {false, 0, 127, 0.0, 1.0, 0, -1.0},    {false, 0, 127, 0.0, 1.0, 127, 1.0},  {true, 0, 127, 0.0, 1.0, 0, 0.0},
        {true, -8192, 8192, 0.0, 1.0, 0, 0.5}, {true, 0, 100, 10.0, 20.0, 50, 15.0},
    };
    for (const Case& c : cases) {
        MidiController m;
        m.SetMomentary(c.momentary);
        m.SetScale(c.inMin, c.inMax);
        m.SetOutputScale(c.outMin, c.outMax);
        EXPECT_DOUBLE_EQ(m.GetScaledVal(c.raw), c.scaled) << c.raw << " " << c.momentary;
        EXPECT_EQ(m.IsLatching(), !c.momentary);
    }

    MidiController m;
    TolvaMidiEvent event = Event(midi::eMidiNoteOn, 60, 99, 2);
    // With no output note set, the call reports false. Once one is set, only the first data byte
    // changes; status, velocity and channel stay.
    EXPECT_FALSE(m.SetMidiEventWithTransposedNote(event));
    m.SetOutNoteNum(72);
    EXPECT_TRUE(m.SetMidiEventWithTransposedNote(event));
    EXPECT_EQ(event.Status(), 0x92);
    EXPECT_EQ(event.Data1(), 72);
    EXPECT_EQ(event.Data2(), 99);
    EXPECT_EQ(event.GetMidiChannel(), 2);
    m.DisableNoteOutput();
    EXPECT_EQ(m.GetTransposedNote(), -1);

    m.SetChoiceID(3);
    m.SetInfo(1, 2, midi::eMidiPitchBend);
    m.Reset();
    // Reset drops the choice ID and restores the output range, but the channel, number and type
    // stay, because they say which row of the map this controller is.
    EXPECT_FALSE(m.HasChoiceID());
    EXPECT_EQ(m.GetInfo().m_Number, 2) << "the info stays";
    EXPECT_EQ(m.GetMaxOutputVal(), 1.0);
}

TEST(ControlledParam, LatchingReversedAndNormalizedStates)
{
    struct Case {
        const char* what;
        int32_t minimum, maximum;
        bool reversed;
        double state;
        double x;
        double latched;    // after SetStateLatching(x)
        double normalized; // state after SetStateFromNormalized(x)
    };
    // Latching depends on where the state stands. At the minimum or in between it takes x as it
    // is; at the maximum 1 it takes 1 - x, so a second press with x = 1 switches back to 0. The
    // latched value is not scaled: the reversed 0..100 parameter latches to 0.25, while the
    // normalized road gives (1 - 0.25) * 100 = 75.
    const Case cases[] = {
        {"from the bottom up", 0, 1, false, 0.0, 1.0, 1.0, 1.0},
        {"from the top, x up", 0, 1, false, 1.0, 1.0, 0.0, 1.0},
        {"from the top, x down", 0, 1, false, 1.0, 0.0, 1.0, 0.0},
        {"at the middle takes x", 0, 1, false, 0.5, 0.9, 0.9, 0.9},
        {"reversed", 0, 100, true, 0.0, 0.25, 0.25, 75.0},
    };
    for (const Case& c : cases) {
        ControlledParam p(4);
        p.SetStateScale(c.minimum, c.maximum);
        if (c.reversed)
            p.SetReversed();
        p.SetState(c.state);
        p.SetStateLatching(c.x);
        EXPECT_DOUBLE_EQ(p.GetState(0.0), c.latched) << c.what;
        p.SetStateFromNormalized(c.x);
        EXPECT_DOUBLE_EQ(p.GetState(0.0), c.normalized) << c.what;
        EXPECT_DOUBLE_EQ(p.ScaleVal(c.x), c.normalized) << c.what;
        // Reading back normalized undoes both the scale and the reversal: 75 on the reversed
        // 0..100 parameter is 0.25 again.
        EXPECT_DOUBLE_EQ(p.GetStateNormalized(), c.x) << c.what;
    }
    ControlledParam p(7);
    p.SetStateScale(0, 10);
    EXPECT_DOUBLE_EQ(p.GetMiddleValue(), 5.0);
    p.SetLatching(true);
    p.SetState(8.0);
    EXPECT_DOUBLE_EQ(p.GetState(9.0), 0.0) << "a latching state goes through SetStateLatching";
    p.SetMaxState(4.0);
    p.SetStateStep(0.5);
    // Reset returns latching, maximum and state to their defaults but keeps the index, which ties
    // the parameter to its place in the map.
    p.Reset();
    EXPECT_EQ(p.GetIndex(), 7);
    EXPECT_FALSE(p.GetIsLatching());
    EXPECT_EQ(p.GetMaxState(), 1.0);
    EXPECT_EQ(p.GetState(3.0), 0.0);
}

TEST(MidiParamController, LookUpsByChannelTypeAndNumber)
{
    auto map = Map();
    struct Case {
        const char* what;
        TolvaMidiEvent event;
        int32_t type; // of the controller found; -1 none
        int32_t number;
    };
    // Channel pressure and pitch bend have a single row, number 0, so their first data byte does
    // not take part in the look-up. The other rows found here are numbered by that byte, which
    // must be at most 127. Channels outside 0..15 find nothing, even though the status byte of
    // such an event looks valid.
    const Case cases[] = {
        {"note-off uses the note-on row", Event(midi::eMidiNoteOff, 60, 0), midi::eMidiNoteOn, 60},
        {"control change", Event(midi::eMidiControlChange, 127, 5), midi::eMidiControlChange, 127},
        {"poly pressure", Event(midi::eMidiPolyKeyPressure, 3, 5), midi::eMidiPolyKeyPressure, 3},
        {"channel pressure ignores the first byte", Event(midi::eMidiChannelPressure, 90, 5),
         midi::eMidiChannelPressure, 0},
        {"pitch bend", Event(midi::eMidiPitchBend, 90, 64), midi::eMidiPitchBend, 0},
        {"program change has an empty row", Event(midi::eMidiProgramChange, 3, 0), -1, 0},
        {"system exclusive", Event(midi::eMidiSystemExclusive, 3, 0), -1, 0},
        {"no status", Event(midi::eMidiNone, 3, 0), -1, 0},
        {"number 128", Event(midi::eMidiControlChange, 128, 0), -1, 0},
        {"number 255", Event(midi::eMidiNoteOn, 255, 0), -1, 0},
        {"channel 15", Event(midi::eMidiControlChange, 1, 0, 15), midi::eMidiControlChange, 1},
        {"channel 16", Event(midi::eMidiControlChange, 1, 0, 16), -1, 0},
        {"channel -1", Event(midi::eMidiControlChange, 1, 0, -1), -1, 0},
    };
    for (const Case& c : cases) {
        const MidiController* found = map->GetController(c.event);
        if (c.type < 0) {
            EXPECT_EQ(found, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->GetInfo().m_Type, c.type) << c.what;
        EXPECT_EQ(found->GetInfo().m_Number, c.number) << c.what;
        // Channel 15 also ends at a controller marked channel 0: the rows are shared by the
        // channels, not kept per channel.
        EXPECT_EQ(found->GetInfo().m_Channel, 0) << c.what;
    }
    EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, -1), nullptr);
    EXPECT_EQ(map->GetController(0, midi::eMidiPitchBend, 1), nullptr);
    EXPECT_EQ(map->GetController(0, static_cast<midi::MidiEventType>(40), 0), nullptr);
    // The cast picks the overload that reads the number from data bytes rather than the one that
    // takes the number itself.
    EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, static_cast<const uint8_t*>(nullptr)), nullptr);
}

TEST(MidiParamController, ControllersDriveTheirParametersAndMirrorTheirSlots)
{
    auto map = Map();
    MidiController* cc = map->GetController(0, midi::eMidiControlChange, 7);
    cc->AddParam(3);
    cc->AddParam(12);
    // Parameter 3 keeps its default 0..1 range, so one event has to give 1.0 there and 100.0 here:
    // the controller sends a normalized value and each parameter applies its own range.
    map->GetParam(12)->SetStateScale(0, 100);

    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiControlChange, 7, 127)));
    EXPECT_DOUBLE_EQ(map->GetParam(3)->GetState(0), 1.0);
    EXPECT_DOUBLE_EQ(map->GetParam(12)->GetState(0), 100.0);
    EXPECT_EQ(std::vector<int32_t>(map->GetChangedParams(), map->GetChangedParams() + 8),
              (std::vector<int32_t>{12, 3, -1, -1, -1, -1, -1, -1}));
    // The event is kept even when unchanged; the flag tells only whether a transposed note rewrote
    // it.
    EXPECT_FALSE(map->HasMidiChanged());
    EXPECT_EQ(map->GetChangedMidi().Data2(), 127);

    // Pitch bend: second byte x 128 + first - 8192 over -8192..8192.
    map->GetController(0, midi::eMidiPitchBend, 0)->AddParam(5);
    // 64 * 128 + 0 - 8192 = 0, the middle of the range, hence 0.5.
    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiPitchBend, 0, 64)));
    EXPECT_DOUBLE_EQ(map->GetParam(5)->GetState(0), 0.5);
    EXPECT_EQ(map->GetChangedParams()[0], 5);
    EXPECT_EQ(map->GetChangedParams()[1], -1) << "the array mirrors the controller used last";

    // Notes: velocity 0 and note-off give raw 0; a transposed note rewrites the event.
    MidiController* note = map->GetController(0, midi::eMidiNoteOn, 60);
    note->AddParam(8);
    note->SetOutNoteNum(48);
    // Velocity 1 already gives the full 1.0, so a note works as a switch and its velocity does not
    // scale the parameter.
    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiNoteOn, 60, 1)));
    EXPECT_DOUBLE_EQ(map->GetParam(8)->GetState(0), 1.0);
    EXPECT_TRUE(map->HasMidiChanged());
    EXPECT_EQ(map->GetChangedMidi().Data1(), 48);
    EXPECT_EQ(map->GetChangedMidi().Data2(), 1);
    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiNoteOn, 60, 0)));
    EXPECT_DOUBLE_EQ(map->GetParam(8)->GetState(0), 0.0);
    // The state is already 0 after the velocity 0 event, so it is moved to 0.7 to make the effect
    // of the note-off visible. Its velocity of 90 plays no part.
    map->GetParam(8)->SetState(0.7);
    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiNoteOff, 60, 90)));
    EXPECT_DOUBLE_EQ(map->GetParam(8)->GetState(0), 0.0);
    // The binding was made through channel 0 and is found for channel 9 as well.
    EXPECT_TRUE(map->NoteHasMappedParams(60, 9));
    EXPECT_FALSE(map->NoteHasMappedParams(61, 0));

    // A latching controller at its minimum changes nothing but still reports its slots.
    cc->SetMomentary(false);
    // At raw 0 the latching controller scales to -1, so no parameter is touched and the call
    // returns false.
    EXPECT_FALSE(map->SendMidiController(Event(midi::eMidiControlChange, 7, 0)));
    EXPECT_DOUBLE_EQ(map->GetParam(3)->GetState(0), 1.0);
    // The note was the last controller used, so seeing 12 again proves that this event refreshed
    // the array although it changed no state.
    EXPECT_EQ(map->GetChangedParams()[0], 12);
    EXPECT_FALSE(map->SendMidiController(Event(midi::eMidiControlChange, 8, 50))) << "nothing mapped";
    EXPECT_FALSE(map->SendMidiController(Event(midi::eMidiProgramChange, 7, 50)));
    EXPECT_FALSE(map->SendMidiController(Event(midi::eMidiControlChange, 7, 50, 16)));
}

TEST(MidiParamController, LearningBindsTheNextNonNoteEvent)
{
    auto map = Map();
    // Parameter 9 is bound to a note and to a control change, so that both lists have something to
    // lose when learning starts.
    map->GetController(0, midi::eMidiNoteOn, 40)->AddParam(9);
    map->GetController(0, midi::eMidiControlChange, 1)->AddParam(9);
    EXPECT_TRUE(map->StartMidiLearn(9));
    EXPECT_TRUE(map->GetShouldSendToProcess());
    // An index of -1 asks whether learning is under way for whichever parameter.
    EXPECT_TRUE(map->IsLearning(-1));
    EXPECT_TRUE(map->IsLearning(9));
    EXPECT_FALSE(map->IsLearning(8));
    EXPECT_TRUE(map->GetNoteControllerList(9).empty()) << "learning drops the old bindings, notes included";
    EXPECT_TRUE(map->GetControllerList(9).empty());

    EXPECT_FALSE(map->SendMidiController(Event(midi::eMidiControlChange, 2, 100))) << "ignored while learning";
    map->SendMidiForLearning(Event(midi::eMidiNoteOn, 50, 100));
    map->SendMidiForLearning(Event(midi::eMidiNoteOff, 50, 100));
    map->SendMidiForLearning(Event(midi::eMidiProgramChange, 50, 100));
    EXPECT_EQ(map->GetLearnedParam(), 9) << "notes and empty rows are not learned";
    // Lowered by hand, so that the check below shows the binding itself raising the flag again.
    map->SetShouldSendToProcess(false);
    map->SendMidiForLearning(Event(midi::eMidiControlChange, 2, 100));
    EXPECT_EQ(map->GetLearnedParam(), -1);
    EXPECT_TRUE(map->GetShouldSendToProcess());
    const std::vector<tl::ControllerInfo> list = map->GetControllerList(9);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Type, midi::eMidiControlChange);
    EXPECT_EQ(list[0].m_Number, 2);
    // The learned binding works at once, since binding also ended the learning that had blocked
    // this same controller.
    EXPECT_TRUE(map->SendMidiController(Event(midi::eMidiControlChange, 2, 127)));

    // A full controller keeps learning going.
    MidiController* full = map->GetController(0, midi::eMidiControlChange, 3);
    // Parameters 20 to 27 take all eight slots, so 30 cannot be added. Learning then stays on 30
    // until StopMidiLearn, where a successful binding would have ended it.
    for (int32_t p = 20; p < 28; ++p)
        full->AddParam(p);
    map->StartMidiLearn(30);
    map->SendMidiForLearning(Event(midi::eMidiControlChange, 3, 1));
    EXPECT_EQ(map->GetLearnedParam(), 30);
    map->StopMidiLearn();
    EXPECT_EQ(map->GetLearnedParam(), -1);
    EXPECT_FALSE(map->IsLearning(-1));
}

TEST(MidiParamController, LearningParameterZeroOrOutsideTheMapBindsNothing)
{
    // Index 0 is the odd case: StartMidiLearn accepts it and GetLearnedParam reports 0, yet
    // IsLearning is false and the next event binds nothing. The other indexes are refused before
    // anything changes. Each gets its own map, so one case cannot hide the result of another.
    for (int32_t index : {0, 700, 5000, -3}) {
        auto map = Map();
        map->GetController(0, midi::eMidiControlChange, 1)->AddParam(0);
        const bool accepted = map->StartMidiLearn(index);
        EXPECT_EQ(accepted, index == 0) << index;
        EXPECT_FALSE(map->IsLearning(-1)) << index;
        map->SendMidiForLearning(Event(midi::eMidiControlChange, 2, 100));
        EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, 2)->GetNumMappedParams(), 0) << index;
        EXPECT_EQ(map->GetLearnedParam(), index == 0 ? 0 : -1) << index;
        // Only an accepted index unbinds: parameter 0 leaves controller 1.
        EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, 1)->GetNumMappedParams(), index == 0 ? 0 : 1)
            << index;
    }
}

TEST(MidiParamController, RemovalsAndResetKeepTheirRows)
{
    auto map = Map();
    // ASSERT_TRUE needs a function returning void and leaves only this lambda when it fails; the
    // test itself goes on.
    auto bind = [&](midi::MidiEventType type, int32_t number, int32_t p) {
        ASSERT_TRUE(map->GetController(0, type, number)->AddParam(p));
    };
    // Note bindings are listed apart from the rest, so a full count needs both lists.
    auto count = [&](int32_t p) { return map->GetControllerList(p).size() + map->GetNoteControllerList(p).size(); };
    bind(midi::eMidiNoteOn, 10, 4);
    bind(midi::eMidiPolyKeyPressure, 10, 4);
    bind(midi::eMidiControlChange, 10, 4);
    bind(midi::eMidiChannelPressure, 0, 4);
    bind(midi::eMidiPitchBend, 0, 4);
    bind(midi::eMidiControlChange, 11, 6);
    // The four are poly pressure, control change, channel pressure and pitch bend. Poly pressure
    // has a note number too but does not count as a note here.
    EXPECT_EQ(map->GetControllerList(4).size(), 4u);
    EXPECT_EQ(map->GetNoteControllerList(4).size(), 1u);
    // Free slots hold -1 as well, but asking for -1 must not match them.
    EXPECT_TRUE(map->GetControllerList(-1).empty());

    map->RemoveParamFromAllControlsExceptNotes(4);
    EXPECT_EQ(count(4), 1u);
    EXPECT_TRUE(map->GetShouldSendToProcess());
    map->RemoveParamFromAllControls(4);
    EXPECT_EQ(count(4), 0u);

    bind(midi::eMidiNoteOff, 12, 4); // lands in the note-on row
    bind(midi::eMidiControlChange, 12, 4);
    map->RemoveAllMappedNotes();
    EXPECT_EQ(count(4), 1u);
    // Parameter 6 has kept its binding to controller 11 through the removals for parameter 4 and
    // the removal of notes.
    EXPECT_EQ(count(6), 1u);
    map->RemoveAllMappedParamsExceptNotes();
    EXPECT_EQ(count(4), 0u);
    EXPECT_EQ(count(6), 0u);
    bind(midi::eMidiNoteOn, 1, 4);
    bind(midi::eMidiControlChange, 1, 6);
    map->RemoveAllMappedParams();
    EXPECT_EQ(count(4) + count(6), 0u);

    // Reset: the set-up of every row, the parameters' defaults; learning stays.
    MidiController* pressure = map->GetController(0, midi::eMidiChannelPressure, 0);
    pressure->SetScale(0, 10);
    pressure->SetMomentary(false);
    map->GetController(0, midi::eMidiControlChange, 5)->SetOutputScale(2.0, 3.0);
    map->GetController(0, midi::eMidiControlChange, 5)->AddParam(2);
    map->GetParam(2)->SetStateScale(0, 50);
    map->GetParam(2)->SetLatching(true);
    // Learning is started and the send flag lowered just before the reset, so a reset that touched
    // either of them would show in the first two checks.
    map->StartMidiLearn(8);
    map->SetShouldSendToProcess(false);
    map->ResetAllMappings();
    EXPECT_EQ(map->GetLearnedParam(), 8);
    EXPECT_FALSE(map->GetShouldSendToProcess());
    // The latching mode set above is gone: the row is back in momentary mode.
    EXPECT_FALSE(pressure->IsLatching());
    EXPECT_DOUBLE_EQ(pressure->GetScaledVal(16129), 1.0);
    EXPECT_DOUBLE_EQ(map->GetController(0, midi::eMidiPitchBend, 0)->GetScaledVal(-8192), 0.0);
    EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, 5)->GetNumMappedParams(), 0);
    EXPECT_EQ(map->GetController(0, midi::eMidiControlChange, 5)->GetMaxOutputVal(), 1.0);
    EXPECT_EQ(map->GetParam(2)->GetMaxState(), 1.0);
    EXPECT_FALSE(map->GetParam(2)->GetIsLatching());
    // The parameter loses its range and latching, but its index must survive, or look-ups by index
    // would return a parameter with the wrong number.
    EXPECT_EQ(map->GetParam(2)->GetIndex(), 2);
    EXPECT_EQ(map->GetController(0, midi::eMidiNoteOn, 127)->GetInfo().m_Type, midi::eMidiNoteOn);
}
