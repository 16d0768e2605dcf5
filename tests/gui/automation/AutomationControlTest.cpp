// The automation control: values for the host and MIDI, host notifications,
// the host's information record and the control-surface XML.
#include "algorithm/ParamShellRig.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformHostShell.h"
#include "support/AutomationControls.h"
#include "support/ControlBaseRig.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;
using tolva_test::kCont;
using tolva_test::kCyclic;
using tolva_test::kDisplayOnly;
using tolva_test::kDrag;
using tolva_test::kThree;

namespace {

// The registration rig on the host stand-in.
struct ControlRig {
    // The instance reference goes in with the callback, so calls from the algorithm reach this
    // host. The log is cleared last, which leaves only what a test itself causes.
    ControlRig()
    {
        ref = host.NewInstance();
        r.alg.SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref);
        host.ClearLog();
    }
    // Registers the ids in the given order. Without an explicit choice the first one leads: in
    // Make({kCont, kCyclic}) the control's value is that of kCont.
    std::unique_ptr<tl::ZCAutomationControl> Make(std::initializer_list<uint32_t> ids)
    {
        return tolva_test::MakeAutomationControl(&r.alg, "Gain", true, ids);
    }
    // Flattens each logged host call to its operation number and detail, such as "17 a=88 b=0
    // out=0", so that a whole gesture can be compared in one step, order included.
    std::vector<std::string> Details() const
    {
        std::vector<std::string> out;
        for (const auto& e : host.Log())
            out.push_back(std::to_string(e.operation) + " " + e.detail);
        return out;
    }
    tolva_test::RegistrationRig r;
    ZCHostStandIn host;
    intptr_t ref = 0;
};

tl::ZCParamRegistrationData DisplayOnlyRegistration(tl::cALGORITHM* alg, uint32_t id)
{
    tl::ZCRegisterInfo info;
    info.m_RegisterTypes.Set(tl::eRegisterDisplayOnly);
    return tl::ZCParamRegistrationData(alg, id, false, info);
}

// The builder gets a local copy as its root, so the caller's const element stays available for
// reading back afterwards.
std::string WriteXML(const tl::XML::CXMLElement& element)
{
    tl::XML::CXMLElement root(element);
    std::string text;
    tl::XML::CXMLTreeBuilder builder(root);
    builder.WriteToString(text);
    return text;
}

} // namespace

// A value outside the range is stored as -1 and not clamped to the nearest limit. The limits
// differ: 17 is a valid event type and control id but gives channel -1. A new control starts with
// channel 0, so the -1 also shows that a bad channel replaces the old value and is not just
// ignored.
TEST(AutomationControl, SettersKeepTheMidiFieldsInRange)
{
    struct Case {
        int32_t given;
        int32_t typeOrID; // event type and control id: 0..127
        int32_t channel;  // 0..16
    };
    const Case cases[] = {{0, 0, 0},    {16, 16, 16}, {17, 17, -1},      {127, 127, -1},   {128, -1, -1},
                          {-1, -1, -1}, {-5, -1, -1}, {INT_MIN, -1, -1}, {INT_MAX, -1, -1}};
    for (const Case& c : cases) {
        tl::ZCAutomationControl control;
        control.SetMIDIEventType(c.given);
        control.SetMIDIControlID(c.given);
        control.SetMIDIChannel(c.given);
        EXPECT_EQ(control.GetMIDIEventType(), c.typeOrID) << c.given;
        EXPECT_EQ(control.GetMIDIControlID(), c.typeOrID) << c.given;
        EXPECT_EQ(control.GetMIDIChannel(), c.channel) << c.given;
    }
    tl::ZCAutomationControl fresh;
    EXPECT_EQ(fresh.GetMIDIEventType(), -1);
    EXPECT_EQ(fresh.GetMIDIControlID(), -1);
    EXPECT_EQ(fresh.GetMIDIChannel(), 0);
    EXPECT_EQ(fresh.GetMIDIGroup(), -1);
    EXPECT_FALSE(fresh.GetMIDILearnMode());
    EXPECT_EQ(fresh.GetControlSurfaceDisplay(), 0u);
}

// The value given is the lead's new state, and the others move by the same difference. Here kCont
// goes from 500 to 700, so kCyclic gets +200, and each parameter is clamped to its own range
// afterwards.
TEST(AutomationControl, AValueMovesEveryRegistrationByTheLeadsDelta)
{
    ControlRig s;
    s.r.SetState(kCont, 500);
    s.r.SetState(kCyclic, 900);
    s.r.SetState(kDrag, 300);
    s.r.SetState(kDisplayOnly, 100);
    auto control = s.Make({kCont, kCyclic});
    tl::ZCParamRegistrationData shown = DisplayOnlyRegistration(&s.r.alg, kDrag);
    control->Register(shown);
    EXPECT_EQ(control->SetControllerValue(700.0), nullptr) << "the rig sends no buffers";
    EXPECT_EQ(s.r.alg.GetParamState(kCont), 700.0);
    EXPECT_EQ(s.r.alg.GetParamState(kCyclic), 1000.0) << "900 + 200, clamped";
    EXPECT_EQ(s.r.alg.GetParamState(kDrag), 300.0) << "a display-only registration keeps its parameter";
    // Index 1 is kCyclic, the second id given to Make. The cache has to hold the clamped 1000, not
    // the computed 1100.
    EXPECT_EQ(control->GetParamDataVec()[1].GetState(), 1000.0) << "kept as the cached state";

    // Values beyond the range are accepted and clamped: 1200 puts the lead at 1000, and -50 then
    // pulls both parameters down to 0.
    control->SetControllerValue(1200.0);
    EXPECT_EQ(s.r.alg.GetParamState(kCont), 1000.0);
    control->SetControllerValue(-50.0);
    EXPECT_EQ(s.r.alg.GetParamState(kCont), 0.0);
    EXPECT_EQ(s.r.alg.GetParamState(kCyclic), 0.0);

    // No lead registration: nothing changes.
    tl::ZCAutomationControl empty;
    EXPECT_EQ(empty.SetControllerValue(300.0), nullptr);
    // NaN compares false with both limits, so a range comparison alone would not stop it. The call
    // returns no buffers and the state stays at 0.
    EXPECT_EQ(control->SetControllerValue(std::nan("")), nullptr);
    EXPECT_EQ(s.r.alg.GetParamState(kCont), 0.0);
    // These are the operations that NotifySetControlValue, NotifyTouch and NotifyRelease send, in
    // that order. Setting a value must stay separate from them, so that a value coming from the
    // host is not echoed back to it.
    for (int32_t op : s.host.Operations())
        EXPECT_TRUE(op != 16 && op != 17 && op != 18) << op << ": setting a value does not report it to the host";
}

// Each parameter update can return its own buffer chain, and the control has to link them into
// one. A lost link would drop the coefficients of a parameter whose state has already moved.
TEST(AutomationControl, TheChainsOfEveryMoveAreJoinedInRegistrationOrder)
{
    tolva_test::ParamShellRig rig;
    ASSERT_EQ(rig.alg->PrepareParameterVec(), 0);
    // Makes every parameter update produce a coefficient buffer, so that moving two parameters
    // leaves two chains to join.
    rig.alg->onUpdateParam = [](tolva_test::ParamAlgorithm& a, uint32_t) {
        return a.PrepareCoefBufferWithBypass(0, 1, true);
    };
    // Puts parameter 0 at 100 and parameter 1 at 200. The chains returned by these first updates
    // belong to the caller, so they are freed here and do not enter the count below.
    for (uint32_t id : {0u, 1u}) {
        tl::ZTBufferChain* first = rig.alg->UpdateParamState(id, 100.0 * (id + 1));
        rig.alg->FreeBuffers(first);
    }
    auto control = tolva_test::MakeAutomationControl(rig.alg.get(), "Bands", true, {0, 1});
    rig.host.ClearLog();
    // The lead goes from 100 to 150, so parameter 1 follows by +50 from 200 to 250.
    tl::ZTBufferChain* chain = control->SetControllerValue(150.0);
    int buffers = 0;
    for (tl::ZTBufferChain* b = chain; b != nullptr; b = b->next)
        ++buffers;
    EXPECT_EQ(buffers, 2);
    // Freeing the head releases the joined chain, so it is done once and only after the buffers
    // have been counted.
    rig.alg->FreeBuffers(chain);
    EXPECT_NEAR(rig.alg->GetParamState(0), 150.0, 1e-9);
    EXPECT_NEAR(rig.alg->GetParamState(1), 250.0, 1e-9);
}

// A gesture is one touch, any number of values and one release. The touched flag pairs the two
// ends: a second touch and an unmatched release both return false and send nothing, so the host
// never sees an unbalanced start or end.
TEST(AutomationControl, HostNotificationsBalancePerGesture)
{
    ControlRig s;
    auto control = s.Make({kThree, kCont});
    control->NotifyTouch();
    control->NotifyRelease();
    control->NotifySetControlValue(250.0);
    EXPECT_TRUE(s.host.Log().empty()) << "host reference 1 is 0";

    // The first reference only has to be nonzero to open the way to the host. The second one is
    // what the host receives, seen as a=88 in the log.
    control->SetAutomationRefCons(5, 88);
    EXPECT_FALSE(control->NotifyRelease()) << "no release without a touch";
    EXPECT_TRUE(control->NotifyTouch());
    EXPECT_TRUE(control->GetTouched());
    EXPECT_FALSE(control->NotifyTouch()) << "one start per gesture";
    EXPECT_FALSE(control->NotifySetControlValue(250.0)) << "the value notice always answers false";
    EXPECT_TRUE(control->NotifyRelease());
    EXPECT_FALSE(control->NotifyRelease());
    EXPECT_FALSE(control->GetTouched());
    EXPECT_EQ(s.Details(), (std::vector<std::string>{"17 a=88 b=0 out=0", "16 a=88 value=250", "18 a=88 b=0 out=0"}));

    // The lead registration's index goes to the host.
    s.host.ClearLog();
    // The LeadParam attribute overrides the default lead. "Three" is the second entry, so the host
    // gets index 1, seen as b=1, where the control above sent 0.
    auto led = tolva_test::Parse("<cCONTROLLER Name='G'><ParameterList><Param Name='Cont'/>"
                                 "<Param Name='Three' LeadParam='true'/></ParameterList></cCONTROLLER>");
    tl::ZCAutomationControl second;
    second.ReadFromXMLWithAlg(led.get(), &s.r.alg, true);
    second.SetAutomationRefCons(1, 9);
    second.NotifyTouch();
    EXPECT_EQ(s.Details(), std::vector<std::string>{"17 a=9 b=1 out=0"});

    // Without a callback nothing is sent.
    tolva_test::RegistrationRig bare;
    // The reference is nonzero here, but the algorithm has no callback. The touch then fails and
    // must not set the touched flag, or a later release would look as if it had a partner.
    auto alone = tolva_test::MakeAutomationControl(&bare.alg, "Gain", true, {kCont});
    alone->SetAutomationRefCons(1, 2);
    EXPECT_FALSE(alone->NotifyTouch());
    EXPECT_FALSE(alone->GetTouched());
}

TEST(AutomationControl, TranslateControllerAndTheValueText)
{
    ControlRig s;
    // A reference into the algorithm's own parameter, so the flags and text changed below are the
    // ones the control works with.
    tl::sCONTROL_PARAM& p = s.r.alg.m_Params[kCont];
    // The function appends to the text it is given and does not clear it. What was there before
    // therefore decides the result, which the flag cases below rely on.
    p.SetDisplayFunc([](double state, double, tl::ZCFixedStringBase& text) { text << "s" << static_cast<int>(state); });
    auto control = s.Make({kCont});
    tl::ZCFixedString<127> text;
    EXPECT_EQ(control->TranslateController(250.0, text), 0);
    EXPECT_STREQ(text.c_str(), "s250");
    tl::ZCAutomationControl empty;
    // Without a lead registration there is no parameter to format the value, and the call reports
    // -1.
    EXPECT_EQ(empty.TranslateController(250.0, text), -1);

    struct Case {
        uint32_t flags;
        const char* before;
        const char* after;
    };
    // Starting from "old" at state 500, the default clears the text first and gives "s500", the
    // keep flag leaves it and gives "olds500", and the no-display flag skips the function. All
    // three count as success. The flag constants are bit positions, hence the shifts.
    const Case cases[] = {
        {0, "old", "s500"},
        {1u << tl::eParamFlagKeepValueString, "old", "olds500"},
        {1u << tl::eParamFlagNoDisplay, "old", "old"},
    };
    for (const Case& c : cases) {
        s.r.SetState(kCont, 500);
        p.SetFlags(c.flags);
        p.SetValueString(c.before);
        EXPECT_EQ(control->UpdateValueStringOfParam(kCont), 0);
        EXPECT_STREQ(p.GetStringValue().c_str(), c.after) << c.flags;
    }
    p.SetDisplayFunc(nullptr);
}

// Python unpacks the raw bytes of the record, so the test pins the binary layout itself: a moved
// or resized field fails here even if the C++ code still agrees with itself.
TEST(AutomationControl, TheHostRecordMatchesPythonsUnpack)
{
    ControlRig s;
    tl::sCONTROL_PARAM& three = s.r.alg.m_Params[kThree];
    three.m_DisplayFunc = nullptr; // keeps the text set below
    // Name, units and value text are all made longer than 31 characters. Each must arrive cut to
    // 31 plus the terminating zero, which fills its 32-byte field exactly.
    const std::string longValue(127, 'v');
    three.SetValueString(longValue.c_str());
    three.SetUnitsString(tl::ZCFixedString<127>(std::string(40, 'u').c_str()));
    auto control = s.Make({kThree});
    control->SetName(tl::ZCFixedString<63>("A control name of more than thirty-one characters"));
    control->SetControlFlag("StickyTouch", true);
    control->SetAutomationRefCons(-3, 1234567);
    // The orientation gives 0x10 and "Spread" gives 0x0C, together 0x1C, which is the 28 expected
    // in the record.
    auto surface = tolva_test::Parse("<cCONTROLLER><ControlSurface Type='Rotary'>"
                                     "<LedsPosition Orientation='MinRightMaxLeft' Display='Spread'/>"
                                     "</ControlSurface></cCONTROLLER>");
    // This XML carries neither a name nor a parameter list. The name set above and the
    // registration of kThree survive the read, because only what is present gets replaced.
    control->ReadFromXMLWithAlg(surface.get(), &s.r.alg, true);

    tl::ControllerAutomationInfoVer9 info;
    // Fills the record with a known pattern, so a field the call leaves alone can be recognised
    // afterwards. Version and index are set after the fill because the caller supplies them.
    std::memset(&info, 0x5A, sizeof info);
    info.m_Version = 9;
    info.m_Index = 4;
    ASSERT_EQ(control->GetControlAutomationInfo(&info), 0);

    const std::string dir = tolva_test::MakeTempDir("info");
    tolva_test::WriteFile(dir + "/info.bin", std::string(reinterpret_cast<const char*>(&info), sizeof info));
    // The "<" prefix turns off automatic alignment, so the gaps are written out: 8 integers (32),
    // three texts (96), 3 flags and 5 padding bytes (8), 3 doubles (24), one integer and 4 padding
    // bytes (8) make 168. Field f[3] is left out of the output because it is the reserved word at
    // offset 12, checked separately below.
    const char* script = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) == 168, len(data)
f = struct.unpack('<8i32s32s32s3?5x3di4x', data)
def text(b):
    assert b.index(b'\0') <= 31
    return b[:b.index(b'\0')].decode()
print(f[0], f[1], f[2], f[4], f[5], f[6], f[7])
print(text(f[8])); print(text(f[9])); print(text(f[10]))
print(f[11], f[12], f[13], f[14], f[15], f[16], f[17])
)";
    const tolva_test::ProcessResult py = tolva_test::RunPython(script, {dir + "/info.bin"});
    ASSERT_EQ(py.status, 0) << py.out;
    const double initial = s.r.alg.GetParamInitialState(kThree);
    // The initial state is read from the algorithm, not fixed here. Python prints a whole double
    // with ".0", so the integer conversion matches only while that state is a whole number.
    const std::string expected = "9 4 1001 3 28 -3 1234567\n"
                                 "A control name of more than thi\n" +
                                 std::string(31, 'u') + "\n" + std::string(31, 'v') + "\n" + "True False True " +
                                 std::to_string(static_cast<int>(initial)) + ".0 2.0 " + "2.0 1\n";
    EXPECT_EQ(py.out, expected);
    EXPECT_EQ(info.m_Reserved, 0x5A5A5A5A) << "offset 12 is never written";
}

// Three ways to have no usable lead parameter, with different outcomes: an unsupported version
// fails before anything is written, a missing lead still succeeds, and an id outside the
// parameters fails after the common fields are filled.
TEST(AutomationControl, TheHostRecordWithoutAValidLead)
{
    ControlRig s;
    struct Case {
        const char* what;
        std::vector<uint32_t> ids;
        int32_t version;
        int32_t result;
    };
    const Case cases[] = {
        {"another version", {kCont}, 8, -5017},
        {"no lead", {}, 9, 0},
        {"lead id outside the parameters", {99}, 9, -1},
    };
    for (const Case& c : cases) {
        // The control starts without registrations and the ids are added directly, which lets the
        // id 99 in although the algorithm has no such parameter.
        auto control = tolva_test::MakeAutomationControl(&s.r.alg, "Gain", true, {});
        for (uint32_t id : c.ids) {
            tl::ZCParamRegistrationData registration(&s.r.alg, id, false, tl::ZCRegisterInfo());
            control->Register(registration);
        }
        control->SetAutomationRefCons(7, 8);
        tl::ControllerAutomationInfoVer9 info;
        std::memset(&info, 0x5A, sizeof info);
        info.m_Version = c.version;
        EXPECT_EQ(control->GetControlAutomationInfo(&info), c.result) << c.what;
        if (c.version != 9) {
            // Builds the same pattern and version a second time and compares all bytes, so even a
            // single write to a refused record would show.
            tl::ControllerAutomationInfoVer9 untouched;
            std::memset(&untouched, 0x5A, sizeof untouched);
            untouched.m_Version = c.version;
            EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0) << c.what;
            continue;
        }
        // This flag only says that a registration exists. It is true for id 99 too, although the
        // call then returns -1, so the flag alone does not prove that the parameter fields are
        // filled.
        EXPECT_EQ(info.m_Automatable, !c.ids.empty()) << c.what;
        EXPECT_FALSE(info.m_Reserved2) << c.what;
        EXPECT_EQ(info.m_NumValues, 1001) << c.what;
        EXPECT_STREQ(info.m_Name, "Gain") << c.what;
        EXPECT_EQ(info.m_RefCon1, 7) << c.what;
        EXPECT_EQ(info.m_RefCon2, 8) << c.what;
        if (c.ids.empty()) {
            EXPECT_EQ(info.m_InitialState, 0.0);
            EXPECT_EQ(info.m_CurrentState, 0.0);
            // With no lead the two states are set to 0, but the id keeps the fill pattern even
            // though the call returns 0.
            EXPECT_EQ(info.m_LeadParamID, 0x5A5A5A5A);
        } else {
            EXPECT_EQ(info.m_LeadParamID, 0x5A5A5A5A) << "nothing is filled from the parameter";
        }
    }
    EXPECT_EQ(s.r.alg.GetControlAutomationInfo(nullptr), tl::eMemNullPointer) << "the manager refuses a null record";
    tl::ZCAutomationControl control;
    EXPECT_EQ(control.GetControlAutomationInfo(nullptr), tl::eMemNullPointer);
    EXPECT_TRUE(tl::ZCAutomationControl::IsControlAutomationInfoVersionSupported(9));
    EXPECT_FALSE(tl::ZCAutomationControl::IsControlAutomationInfoVersionSupported(10));
}

// Rotary surfaces set the display word and switch surfaces fill the LED map. Any other type
// changes neither.
TEST(AutomationControl, ReadsTheMidiGroupAndTheControlSurface)
{
    ControlRig s;
    struct Case {
        const char* what;
        const char* children;
        int32_t group;
        uint32_t display;
        std::vector<std::pair<int32_t, int32_t>> leds;
    };
    // An unknown orientation counts as 0, so "x" with "Wrap" gives 8, but a missing attribute
    // makes the whole position ignored and keeps the old 0x1C. In the switch case the first entry
    // for value 10 wins, so it stays LowShelf (1). The entry without a value and the one named
    // "Bandpass" are dropped.
    const Case cases[] = {
        {"rotary",
         "<MIDIGroup>2</MIDIGroup><ControlSurface Type='Rotary'>"
         "<LedsPosition Orientation='MinLeftMaxRight' Display='BoostCut'/></ControlSurface>",
         2,
         4,
         {}},
        {"rotary, other names",
         "<ControlSurface Type='Rotary'><LedsPosition Orientation='x' Display='Wrap'/>"
         "</ControlSurface>",
         -1,
         8,
         {}},
        {"rotary without a child", "<ControlSurface Type='Rotary'/>", -1, 0x1C, {}},
        {"rotary lacking an attribute",
         "<ControlSurface Type='Rotary'><LedsPosition Display='Wrap'/>"
         "</ControlSurface>",
         -1,
         0x1C,
         {}},
        {"switch",
         "<ControlSurface Type='Switch'>"
         "<LedsPosition Value='10' Name='LowShelf'/><LedsPosition Value='10' Name='Notch'/>"
         "<LedsPosition Value='3' Name='HighPass'/><LedsPosition Value='4' Name='Bandpass'/>"
         "<LedsPosition Name='LowPass'/><LedsPosition Value='7' Name='HighShelf'/>"
         "<LedsPosition Value='8' Name='Parametric'/><LedsPosition Value='9' Name='LowPass'/>"
         "</ControlSurface>",
         -1,
         0x1C,
         {{3, 0}, {7, 3}, {8, 2}, {9, 4}, {10, 1}}},
        {"another type",
         "<ControlSurface Type='Fader'><LedsPosition Value='1' Name='Notch'/></ControlSurface>",
         -1,
         0x1C,
         {}},
    };
    for (const Case& c : cases) {
        // The control first gets 0x1C from one read and then the case from a second. A kept
        // display word can so be told from one that was set to 0.
        tl::ZCAutomationControl control;
        // A switch keeps the display word; the rotary cases replace it.
        auto start = tolva_test::Parse("<cCONTROLLER><ControlSurface Type='Rotary'>"
                                       "<LedsPosition Orientation='MinRightMaxLeft' Display='Spread'/>"
                                       "</ControlSurface></cCONTROLLER>");
        control.ReadFromXMLWithAlg(start.get(), &s.r.alg, true);
        auto root = tolva_test::Parse(std::string("<cCONTROLLER Name='Q'>") + c.children + "</cCONTROLLER>");
        control.ReadFromXMLWithAlg(root.get(), &s.r.alg, true);
        EXPECT_STREQ(control.GetNamePtr(), "Q") << c.what;
        EXPECT_EQ(control.GetMIDIGroup(), c.group) << c.what;
        EXPECT_EQ(control.GetControlSurfaceDisplay(), c.display) << c.what;
        // The map iterates by ascending key, so the expected pairs are listed by value and not in
        // XML order.
        const std::vector<std::pair<int32_t, int32_t>> leds(control.GetLedValueMap().begin(),
                                                            control.GetLedValueMap().end());
        EXPECT_EQ(leds, c.leds) << c.what;
    }
    tl::ZCAutomationControl control;
    auto root = tolva_test::Parse("<cCONTROLLER><ControlSurface Type='Switch'><LedsPosition Value='10' "
                                  "Name='LowShelf'/></ControlSurface></cCONTROLLER>");
    control.ReadFromXMLWithAlg(root.get(), &s.r.alg, true);
    EXPECT_EQ(control.GetLedValueFromMap(10), 1);
    // -1 marks a value without an entry. It cannot be mistaken for a LED kind, since those seen
    // here start at 0.
    EXPECT_EQ(control.GetLedValueFromMap(11), -1);
}

// Checks the written XML from outside with xmllint and Python, and then reads it into a new
// control. Both tools have to be installed where the test runs.
TEST(AutomationControl, WritesTheSurfaceLastAndReadsItBackEqual)
{
    ControlRig s;
    struct Case {
        const char* what;
        const char* surface;
        int32_t group;
        const char* python; // what xml.etree sees after the base part
    };
    // Group -1 means none and writes no element, while 0 is a real group and is written. A control
    // that never read a surface still writes a rotary one with the names for display word 0.
    // Switch entries come out by ascending value, so 12, -4, 5 is written as -4, 5, 12.
    const Case cases[] = {
        {"rotary 0x18",
         "<ControlSurface Type='Rotary'><LedsPosition Orientation='MinRightMaxLeft' Display='Wrap'/>"
         "</ControlSurface>",
         -1, "ControlSurface Type=Rotary|LedsPosition Orientation=MinRightMaxLeft Display=Wrap"},
        {"rotary default", "", 3,
         "MIDIGroup 3|ControlSurface Type=Rotary|LedsPosition Orientation=MinLeftMaxRight "
         "Display=SingleDot"},
        {"switch",
         "<ControlSurface Type='Switch'><LedsPosition Value='12' Name='Notch'/>"
         "<LedsPosition Value='-4' Name='HighShelf'/><LedsPosition Value='5' Name='LowPass'/>"
         "</ControlSurface>",
         0,
         "MIDIGroup 0|ControlSurface Type=Switch|LedsPosition Value=-4 Name=HighShelf|"
         "LedsPosition Value=5 Name=LowPass|LedsPosition Value=12 Name=Notch"},
    };
    // The assertion on the last tag fixes the position of the surface element. Only the group and
    // the surface are printed, so the elements of the base part can change without breaking the
    // expected text.
    const char* script = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
names = [c.tag for c in root]
assert names[-1] == 'ControlSurface', names
out = []
for c in root:
    if c.tag not in ('MIDIGroup', 'ControlSurface'):
        continue
    for e in [c] + list(c):
        attrs = ' '.join('%s=%s' % kv for kv in e.attrib.items())
        out.append((e.tag + ' ' + (e.text or '').strip() + ' ' + attrs).replace('  ', ' ').strip())
print('|'.join(out))
)";
    for (const Case& c : cases) {
        auto control = s.Make({kCont});
        control->SetControlFlag("CanAttachToMIDI", true);
        auto root = tolva_test::Parse(std::string("<cCONTROLLER>") + c.surface + "</cCONTROLLER>");
        control->ReadFromXMLWithAlg(root.get(), &s.r.alg, true);
        // Set after the read, so that the group of the case is the one written whatever the XML
        // contained.
        control->SetMIDIGroup(c.group);
        tl::XML::CXMLElement element("cCONTROLLER", "");
        ASSERT_EQ(control->WriteToXMLWithAlg(&element, &s.r.alg), &element);
        const std::string dir = tolva_test::MakeTempDir("surface");
        tolva_test::WriteFile(dir + "/c.xml", WriteXML(element));
        const tolva_test::ProcessResult lint = tolva_test::RunProgram({"xmllint", "--noout", dir + "/c.xml"});
        EXPECT_EQ(lint.status, 0) << lint.out;
        const tolva_test::ProcessResult py = tolva_test::RunPython(script, {dir + "/c.xml"});
        ASSERT_EQ(py.status, 0) << py.out;
        EXPECT_EQ(py.out, std::string(c.python) + "\n") << c.what;

        // Reads from the element in memory, not from the file, so this half tests the control's
        // own reading and writing without the text form in between.
        tl::ZCAutomationControl back;
        back.ReadFromXMLWithAlg(&element, &s.r.alg, true);
        EXPECT_STREQ(back.GetNamePtr(), "Gain") << c.what;
        EXPECT_EQ(back.GetMIDIGroup(), control->GetMIDIGroup()) << c.what;
        EXPECT_EQ(back.GetControlSurfaceDisplay(), control->GetControlSurfaceDisplay()) << c.what;
        EXPECT_EQ(back.GetLedValueMap(), control->GetLedValueMap()) << c.what;
        EXPECT_EQ(back.GetControlFlags(), control->GetControlFlags()) << c.what;
        EXPECT_EQ(back.GetLeadParamID(), static_cast<uint32_t>(kCont)) << c.what;
    }
}

TEST(AutomationControl, FinishCreateAndClone)
{
    ControlRig s;
    auto control = s.Make({kCont, kThree});
    // FinishCreate derives the save flag from CanAttachToMIDI as it stands at the time of the
    // call. Setting the attach flag later has no effect on it until FinishCreate runs again, as
    // the second call shows.
    control->FinishCreate();
    EXPECT_FALSE(control->GetControlFlag(tl::eSaveMIDIAttachment));
    control->SetControlFlag("CanAttachToMIDI", true);
    control->FinishCreate();
    EXPECT_TRUE(control->GetControlFlag(tl::eSaveMIDIAttachment));
    EXPECT_TRUE(control->CanAttachToMIDI());
    EXPECT_FALSE(control->CanAttachToRTMIDI());

    control->SetAutomationRefCons(3, 4);
    control->SetMIDIEventType(4);
    control->SetMIDIControlID(64);
    control->SetMIDIChannel(2);
    control->SetMIDIGroup(5);
    control->SetMIDILearnMode(true);
    auto surface = tolva_test::Parse("<cCONTROLLER><ControlSurface Type='Switch'><LedsPosition Value='1' "
                                     "Name='Notch'/></ControlSurface></cCONTROLLER>");
    control->ReadFromXMLWithAlg(surface.get(), &s.r.alg, true);
    // The touch succeeds because the first reference is 3 and the rig has a callback. The clone
    // made next therefore copies a control in the middle of a gesture, touched flag included.
    control->NotifyTouch();
    // The caller owns the clone. The cast pointer below only borrows it and is valid as long as
    // base is.
    std::unique_ptr<tl::ZCBaseControl> base(control->Clone());
    auto* copy = dynamic_cast<tl::ZCAutomationControl*>(base.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAutomationRefCon1(), 3);
    EXPECT_EQ(copy->GetAutomationRefCon2(), 4);
    EXPECT_TRUE(copy->GetTouched());
    EXPECT_TRUE(copy->GetMIDILearnMode());
    EXPECT_EQ(copy->GetMIDIEventType(), 4);
    EXPECT_EQ(copy->GetMIDIControlID(), 64);
    EXPECT_EQ(copy->GetMIDIChannel(), 2);
    EXPECT_EQ(copy->GetMIDIGroup(), 5);
    EXPECT_EQ(copy->GetLedValueFromMap(1), tl::eLedNotch);
    EXPECT_EQ(copy->GetParamDataVec().size(), 2u);
    EXPECT_STREQ(copy->GetNamePtr(), "Gain");
    tl::ZCAutomationControl plain;
    // The argument needs a modifiable double. The temporary pointer keeps it alive until the end
    // of the full expression, which covers the call.
    EXPECT_FALSE(plain.ReinterpretMidiValue(4, 3, *std::make_unique<double>(1.0)));
}
