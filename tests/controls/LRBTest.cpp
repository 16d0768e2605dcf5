/*
 * Drives a channel selector with simulated clicks and reads back which parameters its dependents
 * are registered to afterwards. SelectorRig adds channel and gain parameters to the rig's
 * algorithm, builds the dependents and the selector from XML, and releases the chain a click
 * returns. The tests make and finish the dependents before the selector, because its XML refers to
 * them by name and its finish step runs inside the helper. Selector state carries over from click
 * to click, so expected values depend on the clicks before them. Further cases cover a selector
 * without boxes, a dependent that is forgotten and destroyed, the draw order, and the XML round
 * trip.
 */
#include "controls/CLRB_X.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCAutomationManager.h"
#include "support/AutomationControls.h"
#include "support/GUIControlRig.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::CLRB_X;
using Event = tl::PluginViewManager::ZCEventData;

// Numbering starts at kRigParams, so the rig's own parameters keep their indexes; kChannelParams
// is the total count and not a parameter. The order must match the names array in SelectorRig,
// which is indexed by i - kL0: kR0 gives entry 2, "R0".
enum ChannelParam : uint32_t { kL0 = kRigParams, kL1, kR0, kR1, kGainL, kGainR, kChannelParams };

// Boxes at 100..120 and 140..160 of a selector at 100, 100; the link area
// is the gap between them.
const char* kSelectorClass = "<Class Type=\"LRB\">"
                             "<LeftBox left=\"100\" top=\"100\" right=\"120\" bottom=\"120\"/>"
                             "<RightBox left=\"140\" top=\"100\" right=\"160\" bottom=\"120\"/>"
                             "<Image Type=\"LRB_LEFT_OFF\" ResID=\"1\"/><Image Type=\"LRB_LEFT_ON\" ResID=\"2\"/>"
                             "<Image Type=\"LRB_RIGHT_OFF\" ResID=\"3\"/><Image Type=\"LRB_RIGHT_ON\" ResID=\"4\"/>"
                             "<Image Type=\"LRB_nCHANS_OFF\" ResID=\"5\"/><Image Type=\"LRB_nCHANS_ON\" ResID=\"6\"/>"
                             "</Class>";

struct SelectorRig : GUIControlRig {
    SelectorRig()
    {
        const char* names[] = {"L0", "L1", "R0", "R1", "GainL", "GainR"};
        alg.m_Params.resize(kChannelParams);
        for (uint32_t i = kL0; i < kChannelParams; ++i) {
            alg.m_Params[i].m_Name = names[i - kL0];
            alg.m_Params[i].SetScaleLin(0, 100, 0.001);
        }
    }
    // Returns an unfinished control, so the caller must run FinishCreate. The order of params
    // becomes the order of the registrations, which is what the tests compare.
    std::unique_ptr<tl::ZCGUIControl> Dependent(const char* name, std::initializer_list<const char*> params,
                                                const char* cls = "Knob")
    {
        std::string list;
        for (const char* p : params)
            list += ParamXML(p, {"MouseVertical"});
        return Make(ControllerXML(name, "0 0 50 50", "<ParameterList>" + list + "</ParameterList>", cls));
    }
    // Unlike Dependent, this finishes the control before returning it. The cls argument replaces
    // the whole Class element, which lets a test leave out the boxes and images.
    std::unique_ptr<CLRB_X> Selector(const std::string& dependents, const char* cls = kSelectorClass)
    {
        auto lrb = Make<CLRB_X>("<cCONTROLLER Name=\"LRB\">" + std::string(cls) +
                                "<ControlRect left=\"100\" top=\"100\" width=\"60\" height=\"20\"/>"
                                "<ImageList Type=\"BackGround\"><Image ResID=\"7\"/></ImageList>"
                                "<DependentsList>" +
                                dependents + "</DependentsList><ParameterList>" + ParamXML("Cont", {"MouseDown"}) +
                                "</ParameterList></cCONTROLLER>");
        lrb->FinishCreate();
        return lrb;
    }
    // Takes view coordinates, not coordinates relative to the selector. The returned chain is
    // released without being executed, so a test sees just what MouseDown changes directly.
    void ClickAt(CLRB_X& lrb, int x, int y)
    {
        Event e;
        e.SetMouseLocation(tl::ZCPoint2D<short>(short(x), short(y)));
        e.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
        tl::ZURect<double> limits;
        bool handled = true;
        tl::ZTBufferChain* chain = lrb.MouseDown(e, &limits, handled);
        alg.FreeBuffers(chain);
    }
    // Joins the names in registration order with single spaces, so "L0 R0" and "R0 L0" count as
    // different results. A control without registrations gives an empty string.
    std::string Names(const tl::ZCBaseControl& control)
    {
        std::string out;
        for (const tl::ZCParamRegistrationData& r : control.GetParamDataVec()) {
            tl::ZCFixedString<63> name;
            alg.GetParamName(r.GetParamID(), name);
            out += (out.empty() ? "" : " ") + std::string(name.c_str());
        }
        return out;
    }
};

// A graph that records which registrations it was asked to refresh.
class GraphDouble : public tl::ZCGUIControl {
public:
    using ZCGUIControl::ZCGUIControl;
    // Registration indexes in the order of the calls; the test clears the list to look at one
    // click at a time.
    std::vector<int> pointers;
    void UpdatePointer(int index) override
    {
        pointers.push_back(index);
        ZCGUIControl::UpdatePointer(index);
    }
};

// One column inside each area: 105 lies in the left box (100 to 120), 125 in the gap (120 to 140)
// and 145 in the right box (140 to 160). Row 105 is inside all three.
constexpr int kLeft = 105, kLink = 125, kRight = 145, kRow = 105;

// One table of clicks, read back as each dependent's registrations; the
// automation control of "Knob" follows the knob, "Pair" has none, and a gain
// control with one registration stays as it is.
TEST(LRB, ChannelAndLinkSequencesReBindTheDependents)
{
    SelectorRig rig;
    // The automation control has the same name as the knob, and it starts with the same four
    // parameters in the same order.
    rig.alg.GetAutomationManager().AddControl(MakeAutomationControl(&rig.alg, "Knob", true, {kL0, kL1, kR0, kR1}));
    auto graph = rig.Make<GraphDouble>(
        ControllerXML("Graph", "0 0 50 50", "<ParameterList>" + ParamXML("Cont", {}) + "</ParameterList>", "Graph"));
    auto knob = rig.Dependent("Knob", {"L0", "L1", "R0", "R1"});
    auto pair = rig.Dependent("Pair", {"L0", "R0"});
    auto gain = rig.Dependent("Gain", {"GainL", "GainR"});
    auto solo = rig.Dependent("GainSolo", {"GainL"});
    // The cast gives the braced list a single element type; a GraphDouble pointer next to
    // ZCGUIControl pointers would not deduce.
    for (auto* c : {static_cast<tl::ZCGUIControl*>(graph.get()), knob.get(), pair.get(), gain.get(), solo.get()})
        c->FinishCreate();
    auto lrb = rig.Selector("<Dependent>Graph</Dependent><Dependent>Knob</Dependent><Dependent>Pair</Dependent>"
                            "<Dependent>Gain</Dependent><Dependent>GainSolo</Dependent>");
    EXPECT_EQ(lrb->GetLinkLR(), 1);
    EXPECT_EQ(lrb->GetGraph(), graph.get());
    ASSERT_EQ(lrb->GetDependentRecords().size(), 4u);
    tl::ZCAutomationControl* automation = rig.alg.GetAutomationControlByName("Knob");
    ASSERT_NE(automation, nullptr);

    // Rows build on each other, starting from channel 0 and linked. Choosing the right channel
    // puts its half first: "L0 L1 R0 R1" becomes "R0 R1 L0 L1". Unlinking drops the second half,
    // and linking again appends the other channel. The automation control keeps four entries: a
    // left click while unlinked rewrites its first half alone, giving "L0 L1 L0 L1".
    const struct {
        int x;
        short chan, link;
        const char *knob, *pair, *gain, *automation;
    } steps[] = {
        {kRight, 1, 1, "R0 R1 L0 L1", "R0 L0", "GainL GainR", "R0 R1 L0 L1"},
        {kRight, 1, 1, "R0 R1 L0 L1", "R0 L0", "GainL GainR", "R0 R1 L0 L1"},
        // Linking changes the control's registrations, not the automation control's.
        {kLink, 1, 0, "R0 R1", "R0", "GainL", "R0 R1 L0 L1"},
        {kLeft, 0, 0, "L0 L1", "L0", "GainL", "L0 L1 L0 L1"},
        {kLink, 0, 1, "L0 L1 R0 R1", "L0 R0", "GainL GainR", "L0 L1 L0 L1"},
        {kLink, 0, 0, "L0 L1", "L0", "GainL", "L0 L1 L0 L1"},
        {kLink, 0, 1, "L0 L1 R0 R1", "L0 R0", "GainL GainR", "L0 L1 L0 L1"},
    };
    for (const auto& s : steps) {
        graph->pointers.clear();
        rig.ClickAt(*lrb, s.x, kRow);
        EXPECT_EQ(lrb->GetCurrentChan(), s.chan) << s.x;
        EXPECT_EQ(lrb->GetLinkLR(), s.link) << s.x;
        EXPECT_EQ(rig.Names(*knob), s.knob) << s.x;
        EXPECT_EQ(rig.Names(*pair), s.pair) << s.x;
        EXPECT_EQ(rig.Names(*gain), s.gain) << s.x;
        EXPECT_EQ(rig.Names(*solo), "GainL") << s.x;
        EXPECT_EQ(rig.Names(*graph), "Cont") << s.x;
        EXPECT_EQ(rig.Names(*automation), s.automation) << s.x;
    }
    // Only a channel change refreshes the graph.
    rig.ClickAt(*lrb, kRight, kRow);
    // The list was last cleared before the table's final link click, so the single entry covers
    // that click and this one together.
    EXPECT_EQ(graph->pointers, std::vector<int>{0});
    graph->pointers.clear();
    rig.ClickAt(*lrb, kRight, kRow);
    EXPECT_TRUE(graph->pointers.empty());
}

TEST(LRB, WithoutBoxesOnlyAnEmptyLinkAreaRemainsAndClicksDoNothing)
{
    SelectorRig rig;
    auto knob = rig.Dependent("Knob", {"L0", "R0"});
    knob->FinishCreate();
    auto lrb = rig.Selector("<Dependent>Knob</Dependent>", "<Class Type=\"LRB\"/>");
    EXPECT_TRUE(lrb->GetBox(CLRB_X::eLinkArea).IsEmpty());
    // Samples from the left edge to the last column of the 60 pixel wide control, including places
    // where the default class has its boxes and link area.
    for (int x : {100, 105, 130, 159})
        rig.ClickAt(*lrb, x, kRow);
    EXPECT_EQ(lrb->GetCurrentChan(), 0);
    EXPECT_EQ(lrb->GetLinkLR(), 1);
    EXPECT_EQ(rig.Names(*knob), "L0 R0");
}

TEST(LRB, AForgottenDependentIsNoLongerReBound)
{
    SelectorRig rig;
    auto knob = rig.Dependent("Knob", {"L0", "R0"});
    knob->FinishCreate();
    auto lrb = rig.Selector("<Dependent>Knob</Dependent>");
    // A second finish, as after a skin update, keeps boxes and records.
    lrb->FinishCreateSelf();
    // Arguments run top, left, bottom, right: the right box at 140, 100 minus the selector's
    // origin 100, 100. Subtracting the origin a second time would move left from 40 to -60.
    EXPECT_EQ(lrb->GetBox(CLRB_X::eRightBox), tl::ZURect<short>(0, 40, 20, 60));
    EXPECT_EQ(lrb->GetDependentRecords().size(), 1u);
    rig.ClickAt(*lrb, kRight, kRow);
    EXPECT_EQ(rig.Names(*knob), "R0 L0");
    // The selector must drop its record before the knob is destroyed, since the clicks below would
    // otherwise reach a dead control. The left click still brings the channel back from 1 to 0.
    lrb->ForgetControl(knob.get());
    rig.gui.controls.clear();
    knob.reset();
    rig.ClickAt(*lrb, kLeft, kRow);
    rig.ClickAt(*lrb, kLink, kRow);
    EXPECT_EQ(lrb->GetCurrentChan(), 0);
}

TEST(LRB, DrawsBackgroundLinkAndBothBoxesThenWritesImagesAndBoxes)
{
    SelectorRig rig;
    auto lrb = rig.Selector("");
    auto drawn = [&] {
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        lrb->GetDrawInstructions(writer);
        return DecodedLines(writer, "id", "resid,draw_rect");
    };
    // Channel 0 and linked: background 7, link picture 6, left box on (2), right box off (3).
    // Rectangles are left, top, width, height within the selector.
    EXPECT_EQ(drawn(), "ePNG 7 [0, 0, 0, 0]\nePNG 6 [20, 0, 20, 20]\nePNG 2 [0, 0, 20, 20]\nePNG 3 [40, 0, 20, 20]\n");
    rig.ClickAt(*lrb, kRight, kRow);
    rig.ClickAt(*lrb, kLink, kRow);
    // Channel 1 and unlinked. The current channel's box is drawn ahead of the other one, so the
    // right box now precedes the left.
    EXPECT_EQ(drawn(), "ePNG 7 [0, 0, 0, 0]\nePNG 5 [20, 0, 20, 20]\nePNG 4 [40, 0, 20, 20]\nePNG 1 [0, 0, 20, 20]\n");

    tl::XML::CXMLElement written("Class", "");
    lrb->WriteToXMLWithAlgSelf(&written, &rig.alg);
    // The boxes, relative once finished, are written in view coordinates again.
    EXPECT_NE(XMLText(written).find("<LeftBox left=\"100\" top=\"100\" width=\"20\" height=\"20\"/>"),
              std::string::npos)
        << XMLText(written);
    EXPECT_NE(XMLText(written).find("<RightBox left=\"140\" top=\"100\" width=\"20\" height=\"20\"/>"),
              std::string::npos);
    // This copy is never finished, so its boxes stay in the view coordinates it has just read and
    // can be written out again unchanged.
    CLRB_X again(&rig.gui);
    again.ReadFromXMLWithAlgSelf(&written, &rig.alg);
    tl::XML::CXMLElement rewritten("Class", "");
    again.WriteToXMLWithAlgSelf(&rewritten, &rig.alg);
    EXPECT_EQ(XMLText(rewritten), XMLText(written));
    EXPECT_NE(XMLText(written).find("LRB_nCHANS_ON"), std::string::npos);
}

} // namespace
} // namespace tolva_test
