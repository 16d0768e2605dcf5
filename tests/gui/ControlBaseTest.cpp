/*
 * Checks how a base control keeps its list of parameter registrations and how that list ties it to
 * the parameters of an algorithm. Registrations come in through Register or from XML; one that
 * follows the display also enters the control in the controller list of its parameter, and
 * UpdateControllers on that parameter then redraws it. The tests change the list and watch the
 * recorded redraws, write controls to XML and read them back, and stream the graph data of the
 * registered parameters. RegistrationRig supplies the algorithm, and the recording control notes
 * redraws and disabled registrations.
 */
#include "gui/ZCBaseControl.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "support/ControlBaseRig.h"
#include "support/ParamDoubles.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string Text(const tl::XML::CXMLElement* element)
{
    std::string out;
    tl::XML::WriteXMLToString(out, element, false, false, 0);
    return out;
}

// A GUI control that reads its registrations with the GUI reader, and
// keeps the control base's element form.
class GUIReadingControl : public RecordingGUIControl {
public:
    // The qualified call goes straight to the version in ZCBaseControl, past whatever the classes
    // in between define. The write method below does the same, so both directions use one XML
    // form.
    void ReadFromXMLWithAlg(const tl::XML::CXMLElement* element, tl::cALGORITHM* algorithm, bool fromList) override
    {
        tl::ZCBaseControl::ReadFromXMLWithAlg(element, algorithm, fromList);
    }
    tl::XML::CXMLElement* WriteToXMLWithAlg(tl::XML::CXMLElement* element, tl::cALGORITHM* algorithm) override
    {
        return tl::ZCBaseControl::WriteToXMLWithAlg(element, algorithm);
    }
    // Replaces how a single registration is read, while the list around it is still read by the
    // base control. The round trip test needs this reader for fixed states, modifiers and roles.
    void ReadFromXMLParameterList_Registration(const tl::XML::CXMLElement* element,
                                               tl::ZCParamRegistrationData& registration) override
    {
        registration.ReadFromXMLForGUI(element, m_Container, tl::ZURect<short>());
    }
    // Stays null in these tests and is passed on to the reader like that.
    tl::ZTResContainerType* m_Container = nullptr;
};

// With update left at true the registration follows the display; false registers the parameter
// without entering the control in its controller list.
tl::ZCParamRegistrationData Reg(RegistrationRig& rig, uint32_t id, bool update = true)
{
    return tl::ZCParamRegistrationData(&rig.alg, id, update, tl::ZCRegisterInfo());
}

// Triggers one update of the parameter and returns what this control recorded, one parameter id
// for each redrawn registration. An empty result means that the control no longer listens to that
// parameter; other controls on the same parameter do not show up here.
std::vector<int64_t> Redraws(RegistrationRig& rig, RecordingGUIControl& control, uint32_t id)
{
    // Drops redraws from earlier calls, so the result belongs to this update alone.
    control.pointers.clear();
    rig.alg.GetParam(id).UpdateControllers();
    return control.pointers;
}

} // namespace

TEST(ControlFlags, NamesAndAliases)
{
    // flag is a bit number, or -1 for a name that is not known. Two names can share a bit:
    // SliderCopyFromBackground and EraseWithBackground both give 7, and bit 7 is written as
    // EraseWithBackground. Lookup is case-sensitive, so "hidden" is unknown although "Hidden" is a
    // flag.
    struct Case {
        const char* name;
        int flag;
        const char* written; // null: not written back
    } cases[] = {
        {"DisplayCursor", 0, "DisplayCursor"},
        {"SliderCopyFromBackground", 7, "EraseWithBackground"},
        {"EraseWithBackground", 7, "EraseWithBackground"},
        {"ClippingRect", 40, "ShouldClip"},
        {"ImmediateDrawOnTouchDrag", 34, "ImmediateDrawOnTouchDrag"},
        {"NoMouseUpAfterDrag", 31, "NoMouseUpAfterDrag"},
        {"NoMultipleSelection", -1, nullptr},
        {"hidden", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tl::ControlFlagFromString(c.name), c.flag) << c.name;
        if (c.written != nullptr) {
            tl::ZCFixedString<63> out;
            tl::ControlFlag2String(static_cast<tl::EControlFlags>(c.flag), out);
            EXPECT_STREQ(out.c_str(), c.written);
        }
    }
    // Bits without a name leave the output string alone. It starts as "kept" so that clearing it
    // would be noticed as well.
    for (int unnamed : {32, 33, 41}) {
        tl::ZCFixedString<63> out("kept");
        tl::ControlFlag2String(static_cast<tl::EControlFlags>(unnamed), out);
        EXPECT_STREQ(out.c_str(), "kept");
    }
    // Every name maps back to its own bit.
    for (int i = 0; i <= tl::kLastControlFlag; ++i) {
        // A fresh string for each bit: if it is still empty after the call, the bit has no name
        // and is passed over.
        tl::ZCFixedString<63> out;
        tl::ControlFlag2String(static_cast<tl::EControlFlags>(i), out);
        if (!out.empty()) {
            EXPECT_EQ(tl::ControlFlagFromString(out.c_str()), i);
        }
    }
}

TEST(ControlFlags, ValueAttribute)
{
    // Value="OFF", in capitals or small letters, clears the flag. The other cases set it: "no", an
    // empty value and no attribute at all.
    struct Case {
        const char* xml;
        bool hidden;
    } cases[] = {
        {"<Hidden Value=\"OFF\"/>", false}, {"<Hidden Value=\"off\"/>", false},
        {"<Hidden Value=\"no\"/>", true},   {"<Hidden/>", true},
        {"<Hidden Value=\"\"/>", true},
    };
    for (const Case& c : cases) {
        tl::ZCBaseControl control;
        control.SetControlFlag("Hidden", !c.hidden); // the reader must overwrite it
        // The unknown element must not disturb the flag read before it.
        auto xml = Parse(std::string("<Flags>") + c.xml + "<Unknown/></Flags>");
        control.ReadFromXMLFlags(xml.get(), nullptr);
        EXPECT_EQ(control.GetControlFlag(tl::eHidden), c.hidden) << c.xml;
    }
}

TEST(ControlBase, ReadsParametersAndLead)
{
    RegistrationRig rig;
    RecordingGUIControl control;
    auto xml = Parse("<cCONTROLLER Name=\"Knob\"><ParameterList>"
                     "<Param Name=\"Cont\" UpdateGraphics=\"true\"/>"
                     "<Param Name=\"Missing\" LeadParam=\"true\"/>"
                     "<Other Name=\"Three\"/>"
                     "<Param Name=\"Three\" UpdateGraphics=\"true\"/>"
                     "<Param Name=\"Cyclic\" LeadParam=\"true\" UpdateGraphics=\"TRUE\"/>"
                     "</ParameterList><Flags><SliderCopyFromBackground/></Flags></cCONTROLLER>");
    EXPECT_EQ(control.GetLeadParamID(), 0xFFFFFFFFu);
    control.ReadFromXMLWithAlg(xml.get(), &rig.alg, true);
    EXPECT_STREQ(control.GetNamePtr(), "Knob");
    // Four Param elements are read but three remain: Missing names no parameter of the algorithm,
    // and Other is not a Param. That leaves Cont at 0, Three at 1 and Cyclic at 2, so the lead
    // mark on Missing is lost and Cyclic becomes the lead at index 2.
    ASSERT_EQ(control.GetParamDataVec().size(), 3u);
    EXPECT_EQ(control.GetLeadParamIndex(), 2u);
    EXPECT_EQ(control.GetLeadParamID(), static_cast<uint32_t>(kCyclic));
    // "TRUE" in capitals does not count as true here, unlike the OFF value of flags, which ignores
    // case.
    EXPECT_FALSE(control.GetParamDataVec()[2].GetUpdateGraphics());
    EXPECT_EQ(rig.alg.GetParam(kCont).GetControllers().size(), 1u);
    EXPECT_TRUE(control.GetControlFlag(tl::eEraseWithBackground));

    // Written back: only the third "Param" is the lead; the alias is written by its name.
    auto out = std::make_unique<tl::XML::CXMLElement>("cCONTROLLER", "");
    control.WriteToXMLWithAlg(out.get(), &rig.alg);
    const std::string text = Text(out.get());
    EXPECT_NE(text.find("<EraseWithBackground"), std::string::npos) << text;
    // Equal first and last positions mean that LeadParam occurs at most once. The next check
    // proves that it is there, and on Cyclic.
    EXPECT_EQ(text.find("LeadParam"), text.rfind("LeadParam")) << text;
    EXPECT_NE(text.find("Name=\"Cyclic\" UpdateGraphics=\"false\" LeadParam=\"true\""), std::string::npos) << text;
}

TEST(ControlBase, TemplateRegistrationsNeverFollowTheDisplay)
{
    RegistrationRig rig;
    RecordingGUIControl control;
    auto xml = Parse("<c><ParameterList><Param Name=\"Cont\" UpdateGraphics=\"true\"/>"
                     "<Param Name=\"ConstDisabled\"/></ParameterList></c>");
    // With false as the last argument the registrations are still stored, but
    // UpdateGraphics="true" no longer enters the control in the controller list.
    control.ReadFromXMLWithAlg(xml.get(), &rig.alg, false);
    ASSERT_EQ(control.GetParamDataVec().size(), 2u);
    EXPECT_TRUE(rig.alg.GetParam(kCont).GetControllers().empty());
    // The recorded number is the index of the registration: ConstDisabled is the second Param, so
    // 1.
    EXPECT_EQ(control.disabled, std::vector<int>{1});
}

TEST(ControlBase, NoFlagsNoParamsWritesOnlyTheName)
{
    tl::ZCBaseControl control;
    auto out = std::make_unique<tl::XML::CXMLElement>("cCONTROLLER", "");
    // A control without flags and registrations needs no algorithm, so null is accepted and
    // nothing is added to the element.
    control.WriteToXMLWithAlg(out.get(), nullptr);
    EXPECT_TRUE(out->empty());
}

// After any unregistering, a parameter change redraws the registration that
// now holds that parameter.
TEST(ControlBase, DisplaysFollowTheirParametersAfterUnregistering)
{
    RegistrationRig rig;
    RecordingGUIControl control;
    for (uint32_t id : {kCont, kThree, kCyclic}) {
        auto r = Reg(rig, id);
        // Register returns 0 for success, not the index: all three calls are expected to give 0.
        ASSERT_EQ(control.Register(r), 0);
    }
    // The registrations behind the removed one move down, Three from 1 to 0 and Cyclic from 2 to
    // 1. A link that kept its old index would now redraw the wrong registration or none.
    control.UnRegister(0);
    EXPECT_EQ(Redraws(rig, control, kCont), std::vector<int64_t>{});
    EXPECT_EQ(Redraws(rig, control, kThree), std::vector<int64_t>{kThree});
    EXPECT_EQ(Redraws(rig, control, kCyclic), std::vector<int64_t>{kCyclic});
    control.UnRegister(5); // ignored
    EXPECT_EQ(control.GetParamDataVec().size(), 2u);

    RecordingGUIControl doubled;
    // Cont is registered twice, at 0 and 2. UnRegisterParam has to remove both, and the indexes
    // shift while it does so: Three ends at 0 and Cyclic at 1.
    for (uint32_t id : {kCont, kThree, kCont, kCyclic}) {
        auto r = Reg(rig, id);
        doubled.Register(r);
    }
    doubled.UnRegisterParam(kCont);
    ASSERT_EQ(doubled.GetParamDataVec().size(), 2u);
    EXPECT_EQ(Redraws(rig, doubled, kCont), std::vector<int64_t>{});
    EXPECT_EQ(Redraws(rig, doubled, kThree), std::vector<int64_t>{kThree});
    EXPECT_EQ(Redraws(rig, doubled, kCyclic), std::vector<int64_t>{kCyclic});
    // Both controls are linked to Three and Cyclic at this point, so the controller lists become
    // empty only after both have let go.
    doubled.UnRegisterAll();
    control.UnRegisterAll();
    for (uint32_t id : {kCont, kThree, kCyclic})
        EXPECT_TRUE(rig.alg.GetParam(id).GetControllers().empty());
}

TEST(ControlBase, RegisterRules)
{
    RegistrationRig rig;
    RecordingGUIControl control;
    // A default registration has no parameter, and Register refuses it with -1.
    tl::ZCParamRegistrationData none;
    EXPECT_EQ(control.Register(none), -1);
    auto hidden = Reg(rig, kCont, false);
    EXPECT_EQ(control.Register(hidden), 0);
    EXPECT_TRUE(rig.alg.GetParam(kCont).GetControllers().empty());
    auto disabled = Reg(rig, kConstDisabled);
    // Second registration after Cont, so its index 1 is reported as disabled.
    control.Register(disabled);
    EXPECT_EQ(control.disabled, std::vector<int>{1});

    // Array registrations wait for their parameter.
    auto plain = Reg(rig, kThree);
    EXPECT_EQ(control.AddParamArrayRegData(plain), -1);
    // Holds the name of an array instead of a parameter id. AddParamArrayRegData takes it for that
    // reason, and refuses the one above, which already has its parameter.
    tl::ZCParamRegistrationData pending(&rig.alg, tl::ZCFixedString<127>("Band"), true, tl::ZCRegisterInfo());
    EXPECT_EQ(control.AddParamArrayRegData(pending), 0);
    EXPECT_EQ(control.RegisterFromParamArrayRegData(tl::ZCFixedString<127>("Other"), kThree), -1);
    // The name has to match a waiting registration, so "Other" was refused. "Band" is now bound to
    // kThree and becomes an ordinary registration at index 2, after Cont and ConstDisabled, which
    // redraws like any other.
    EXPECT_EQ(control.RegisterFromParamArrayRegData(tl::ZCFixedString<127>("Band"), kThree), 0);
    EXPECT_FALSE(control.GetParamDataVec()[2].IsParamArrayRegData());
    EXPECT_EQ(Redraws(rig, control, kThree), std::vector<int64_t>{kThree});

    // Moves the registration from kThree to kCyclic. The display link has to move with it: the old
    // parameter must stop redrawing the control and the new one must start.
    control.ChgRegister(&rig.alg, kThree, kCyclic, true);
    EXPECT_EQ(Redraws(rig, control, kThree), std::vector<int64_t>{});
    EXPECT_EQ(Redraws(rig, control, kCyclic), std::vector<int64_t>{kCyclic});
    control.UnRegisterAll();
}

TEST(ControlBase, NeedToResetParam)
{
    tl::ZCBaseControl control;
    const bool alt[4] = {false, false, false, true};
    // Differs from alt in slot 1. The control accepts this combination for an option reset, while
    // IsOptionReset on the registration alone refuses it, so the two checks are not
    // interchangeable.
    const bool altSecondary[4] = {false, true, false, true};
    const bool altShift[4] = {false, false, true, true};
    const bool none[4] = {false, false, false, false};
    tl::ZCParamRegistrationData option;
    option.SetRegisterFlag(tl::eRegisterOptionReset, true);
    EXPECT_TRUE(control.NeedToResetParam(alt, option));
    EXPECT_TRUE(control.NeedToResetParam(altSecondary, option));
    EXPECT_FALSE(control.NeedToResetParam(altShift, option));
    EXPECT_FALSE(option.IsOptionReset(altSecondary));
    tl::ZCParamRegistrationData reset;
    reset.SetRegisterFlag(tl::eRegisterReset, true);
    // A plain reset wants no modifier at all, so the combination that triggers an option reset is
    // refused here.
    EXPECT_TRUE(control.NeedToResetParam(none, reset));
    EXPECT_FALSE(control.NeedToResetParam(alt, reset));
}

TEST(ControlBase, OffsetParamIter)
{
    RegistrationRig rig;
    tl::ZCBaseControl control;
    rig.SetState(kThree, 0);
    rig.alg.m_Params[kThree].SetScaleToggle(5);
    auto r = Reg(rig, kThree);
    // Starting from state 0, an offset of 2.5 has to arrive as 3, so the fraction is not simply
    // cut off.
    control.OffsetParamIter(r, 2.5);
    ASSERT_EQ(rig.alg.updates.size(), 1u);
    EXPECT_EQ(rig.alg.updates[0].second, 3);
    // An offset of zero returns null and sends no update, which is why the count stays at 1.
    EXPECT_EQ(control.OffsetParamIter(r, 0), nullptr);
    EXPECT_EQ(rig.alg.updates.size(), 1u);
}

// Fixed states and both modifiers survive a write and a read.
TEST(ControlBase, RoundTripKeepsFixedStatesAndModifiers)
{
    RegistrationRig rig;
    GUIReadingControl first;
    const std::string source = "<cCONTROLLER Name=\"Pad\"><Flags><Hidden/><ClippingRect/></Flags><ParameterList>"
                               "<Param Name=\"Cont\" UpdateGraphics=\"true\">"
                               "<RegisterType State=\"250\">FixedState</RegisterType>"
                               "<RegisterType Modifiers=\"Alt\">MouseDown</RegisterType>"
                               "<RegisterType Modifiers=\"Shift\">MouseDown</RegisterType>"
                               "<Role>Pad role</Role></Param>"
                               "<Param Name=\"Three\" LeadParam=\"true\"><RegisterType>Cyclic</RegisterType></Param>"
                               "</ParameterList></cCONTROLLER>";
    auto xml = Parse(source);
    first.ReadFromXMLWithAlg(xml.get(), &rig.alg, true);
    ASSERT_EQ(first.GetParamDataVec().size(), 2u);
    // Checked before writing, so that a value lost on the first read is not blamed on the writer.
    EXPECT_EQ(first.GetParamDataVec()[0].GetFixedState(), 250);

    auto written = std::make_unique<tl::XML::CXMLElement>("cCONTROLLER", "");
    first.WriteToXMLWithAlg(written.get(), &rig.alg);
    const std::string text = Text(written.get());

    GUIReadingControl second;
    auto again = Parse(text);
    // The second control starts blank and gets everything from the written text, so whatever the
    // writer leaves out shows up as a difference below.
    second.ReadFromXMLWithAlg(again.get(), &rig.alg, true);
    ASSERT_EQ(second.GetParamDataVec().size(), 2u) << text;
    const auto& a = first.GetParamDataVec()[0];
    const auto& b = second.GetParamDataVec()[0];
    EXPECT_EQ(b.GetFixedState(), 250) << text;
    EXPECT_TRUE(b.GetRegisterModifier(tl::eModifierAlt)) << text;
    EXPECT_TRUE(b.GetRegisterModifier(tl::eModifierShift)) << text;
    EXPECT_TRUE(b.IsRegisteredToTypes(a.GetRegisterInfo().m_RegisterTypes));
    EXPECT_STREQ(b.GetRole().c_str(), "Pad role");
    EXPECT_TRUE(second.GetParamDataVec()[1].GetRegisterFlag(tl::eRegisterCyclic));
    EXPECT_EQ(second.GetLeadParamIndex(), 1u);
    EXPECT_EQ(second.GetControlFlags(), first.GetControlFlags());
    EXPECT_STREQ(second.GetNamePtr(), "Pad");

    // Written again: the same text.
    auto twice = std::make_unique<tl::XML::CXMLElement>("cCONTROLLER", "");
    second.WriteToXMLWithAlg(twice.get(), &rig.alg);
    // One pass may reorder or normalise the source, but writing what was read back has to give
    // identical text, otherwise files would change with each save.
    EXPECT_EQ(Text(twice.get()), text);

    // Checked by tools we did not write: well-formed, and the element order.
    const std::string dir = MakeTempDir("controlbase");
    WriteFile(dir + "/c.xml", text);
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/c.xml"}).status, 0);
    const ProcessResult order =
        RunPython("import sys, xml.etree.ElementTree as E\n"
                  "r = E.parse(sys.argv[1]).getroot()\n"
                  "print(' '.join(c.tag for c in r))\n"
                  "p = r.find('ParameterList')[0]\n"
                  "print(' '.join(c.tag + ':' + (c.text or '') + ':' + c.get('Modifiers', '') for c in p))\n"
                  "print(p.get('Value'), p.find('RegisterType').get('State'))\n",
                  {dir + "/c.xml"});
    // Types and modifiers are not kept as pairs. The source gives FixedState no modifier and
    // MouseDown both, yet FixedState comes out once with Alt and once with Shift, MouseDown with
    // Alt, and the role carries Alt too. The fixed state stands twice, as Value on the parameter
    // and as State on the type.
    EXPECT_EQ(order.out, "Flags ParameterList\n"
                         "RegisterType:FixedState:Alt RegisterType:MouseDown:Alt RegisterType:FixedState:Shift "
                         "Role:Pad role:Alt\n"
                         "250 250\n");
}

// A graph item whose points are not of the drawable kind.
class RefusingGraphData : public IntGraphData {
public:
    using IntGraphData::IntGraphData;
    // Without this override a clone would be a plain IntGraphData, which does not refuse to draw.
    tl::ZCGraphDataBase* Clone() const override { return new RefusingGraphData(*this); }
    int GetGraphDataAsGraphicStream(tl::tlGS::ZCGraphicStreamBinaryWriter&) override { return -7; }
};

// Each parameter with graph points gets its id as meta-data; a graph that
// cannot draw itself leaves a remark instead of the clip.
TEST(ControlBase, GraphDataStreamDecodedByPython)
{
    RegistrationRig rig;
    tl::ZCBaseControl control;
    IntGraphData graph(rig.container);
    // Four registrations cover four cases: Cont has no graph, Three has four points, Cyclic has a
    // graph without points, and Drag has points but refuses to draw. Cont and Cyclic leave no
    // trace in the stream.
    graph.ResizeGraph(4);
    rig.alg.GetParam(kThree).SetGraphDataObject(&graph);
    IntGraphData empty(rig.container);
    rig.alg.GetParam(kCyclic).SetGraphDataObject(&empty);
    RefusingGraphData refusing(rig.container);
    refusing.ResizeGraph(2);
    rig.alg.GetParam(kDrag).SetGraphDataObject(&refusing);
    for (uint32_t id : {kCont, kThree, kCyclic, kDrag}) {
        auto r = Reg(rig, id, false);
        control.Register(r);
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(1u << 20);
    // The expected output contains a remark, so remarks are switched on before the control writes.
    writer.ActivateRemarks(true);
    const int result = control.GetGraphDataAsGraphicStream(writer);
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    const std::string dir = MakeTempDir("graphstream");
    // The size is given explicitly because binary data may contain zero bytes, which would end a C
    // string early.
    WriteFile(dir + "/stream.bin", std::string(bytes.GetPtr(), bytes.GetPtrSize()));
    const ProcessResult decoded =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/gs_decode.py", dir + "/stream.bin"});
    ASSERT_EQ(decoded.status, 0) << decoded.out;
    EXPECT_EQ(decoded.out, "data:META:ParamID: 1\ncVIN\ndata:META:ParamID: 3\n"
                           "data:#REM:No graph points because graph type is not ZTPoint2s paramID 3\n");
    // The code of the refusing graph comes back to the caller, although the clip of Three is
    // already in the stream.
    EXPECT_EQ(result, -7);
    // The plain listing shows the clip just by its id, so the stream is decoded again as JSON to
    // check its method.
    const std::string json = RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/gs_decode.py",
                                         "--json", dir + "/stream.bin"})
                                 .out;
    EXPECT_NE(json.find("\"method\": \"strp\""), std::string::npos) << json;
}

TEST(ControlBase, ControlNameOfLength)
{
    tl::ZCBaseControl control;
    // 70 letters fit into the string passed in, but the control keeps 63 of them.
    control.SetName(tl::ZCFixedString<127>(std::string(70, 'n').c_str()));
    EXPECT_EQ(std::strlen(control.GetNamePtr()), 63u);
    char out[8];
    // Filled with x so that a missing terminator cannot pass unnoticed. The buffer needs one byte
    // more than the length asked for: 4 letters and the terminator take 5 of the 8.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(control.GetControlNameOfLength(4, out), 0);
    EXPECT_STREQ(out, "nnnn");
    control.SetName(tl::ZCFixedString<15>("ab"));
    std::memset(out, 'x', sizeof out);
    control.GetControlNameOfLength(6, out);
    EXPECT_STREQ(out, "ab");
    // For a name shorter than the length the byte at that length is zero as well, not just the one
    // right after "ab".
    EXPECT_EQ(out[6], '\0');
}

TEST(ControlBase, SavableToUndo)
{
    RegistrationRig rig;
    struct Case {
        uint32_t param;
        tl::ERegisterType type;
        bool savable;
    } cases[] = {
        {kDisplayOnly, tl::eRegisterNone, false},
        {kDisplayOnly, tl::eRegisterMouseDown, true},
        {kCont, tl::eRegisterNone, true},
    };
    tl::ZCBaseControl empty;
    // With no registrations there is nothing to save, so the answer is false.
    EXPECT_FALSE(empty.AreRegisteredParamsSavableToUndo());
    for (const Case& c : cases) {
        tl::ZCBaseControl control;
        // update is false, so no link to this control stays in the algorithm when it goes out of
        // scope at the end of each round.
        tl::ZCParamRegistrationData r(&rig.alg, c.param, false, tl::ZCRegisterInfo(c.type, nullptr));
        control.Register(r);
        EXPECT_EQ(control.AreRegisteredParamsSavableToUndo(), c.savable) << c.param << " " << c.type;
    }
}
