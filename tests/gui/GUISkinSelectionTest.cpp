#include "gui/CStandardGUI_X.h"

#include "GUIDrawingRig.h"
#include "foundation/ZTErrName.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCHTMLBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

std::string Rect(int left, int top, int width, int height)
{
    return "<ControlRect left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

std::string PluginButton(const std::string& text, int left)
{
    return "<ToolButton Name=\"PS\" type=\"PluginSpecific\">" + Rect(left, 0, 10, 10) + "<TextString>" + text +
           "</TextString></ToolButton>";
}

const std::string kGUI = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"200\" "
                         "height=\"100\"/></ViewRect_List><ToolBarControl_List>" +
                         PluginButton("One", 0) + PluginButton("Two", 20) + "<ToolButton Name=\"H\" type=\"Help\">" +
                         Rect(40, 0, 10, 10) + "</ToolButton></ToolBarControl_List><Control_List>" +
                         Knob("A", "0 0 10 10") + Knob("B", "20 0 10 10") + "</Control_List></GUITree>";

// Base sets both controls and a larger view, Mid moves B again, Top moves A
// again and two toolbar buttons; an unknown control is ignored.
const std::string kSkins =
    "<Skins><Skin Name=\"Base\" FatherName=\"\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" "
    "height=\"300\"/></ViewRect_List><Control_List><cCONTROLLER Name=\"A\">" +
    Rect(100, 0, 10, 10) + "</cCONTROLLER><cCONTROLLER Name=\"B\">" + Rect(110, 0, 10, 10) +
    "</cCONTROLLER></Control_List></Skin>"
    "<Skin Name=\"Mid\" FatherName=\"Base\"><Control_List><cCONTROLLER Name=\"B\">" +
    Rect(120, 0, 10, 10) +
    "</cCONTROLLER></Control_List></Skin>"
    "<Skin Name=\"Top\" FatherName=\"Mid\"><Control_List><cCONTROLLER Name=\"A\">" +
    Rect(130, 0, 10, 10) + "</cCONTROLLER><cCONTROLLER Name=\"Nope\">" + Rect(1, 1, 1, 1) +
    "</cCONTROLLER></Control_List><ToolBarControl_List>" + PluginButton("Two", 50) + "<ToolButton type=\"Help\">" +
    Rect(60, 0, 10, 10) + "</ToolButton><ToolButton type=\"\"/>" + "</ToolBarControl_List></Skin></Skins>";

struct SkinRig : DrawingRig {
    explicit SkinRig(bool skins = true)
        : DrawingRig(skins ? XMLResourceBundle::Table{{"GUIXML", {{"1000", kGUI}}}, {"Skin", {{"1", kSkins}}}}
                           : XMLResourceBundle::Table{{"GUIXML", {{"1000", kGUI}}}})
    {
        gui.InitDefaultGUI(&alg);
    }
    short Left(const char* name) { return Control(name)->GetDrawableRect().left; }
    short ButtonLeft(unsigned index) { return gui.GetToolbarButton(index)->GetDrawableRect().left; }
};

} // namespace

// The chain is applied from the oldest ancestor down, so each skin keeps
// what its father set unless it sets it again; the view takes the skin's
// inherited size; a full redraw follows.
TEST(GUISkins, ChainAppliesFromTheOldestAncestor)
{
    SkinRig rig;
    ASSERT_EQ(rig.gui.GetSkinsData().GetNumSkins(), 4u);
    EXPECT_TRUE(rig.gui.HasSkins());
    ASSERT_STREQ(rig.gui.GetSkinsData().GetCurrentSkinName(), "Default");
    rig.gui.GetDrawInstructions(*std::make_unique<tl::tlGS::ZCGraphicStreamBinaryWriter>(0));
    rig.gui.GetDrawInstructions(*std::make_unique<tl::tlGS::ZCGraphicStreamBinaryWriter>(0));
    ASSERT_EQ(rig.gui.GetRedrawCounter(), 0);

    EXPECT_EQ(rig.gui.UpdateSkin("Top"), tl::eNoErr);
    EXPECT_STREQ(rig.gui.GetSkinsData().GetCurrentSkinName(), "Top");
    EXPECT_EQ(rig.Left("A"), 130);
    EXPECT_EQ(rig.Left("B"), 120);
    EXPECT_EQ(rig.gui.GetDrawableRect(), tl::ZURect<short>(0, 0, 300, 400));
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 2);
    // Only the plug-in button of the same name and text moved.
    EXPECT_EQ(rig.ButtonLeft(0), 0);
    EXPECT_EQ(rig.ButtonLeft(1), 50);
    EXPECT_EQ(rig.ButtonLeft(2), 60);
    EXPECT_EQ(rig.gui.GetNumToolbarButtons(), 3u);

    // The same skin again, or one that does not exist, changes nothing.
    rig.Control("A")->Move(0, 0);
    for (const char* name : {"Top", "Nowhere", ""})
        EXPECT_EQ(rig.gui.UpdateSkin(name), tl::eNoErr) << name;
    EXPECT_EQ(rig.Left("A"), 0);
    EXPECT_STREQ(rig.gui.GetSkinsData().GetCurrentSkinName(), "Top");

    // "Default" is the description itself.
    EXPECT_EQ(rig.gui.UpdateSkin("Default"), tl::eNoErr);
    EXPECT_EQ(rig.Left("B"), 20);
    EXPECT_EQ(rig.gui.GetDrawableRect(), tl::ZURect<short>(0, 0, 100, 200));
}

TEST(GUISkins, FewerThanTwoSkinsDoNothing)
{
    SkinRig rig(false);
    EXPECT_EQ(rig.gui.GetSkinsData().GetNumSkins(), 0u);
    EXPECT_FALSE(rig.gui.HasSkins());
    rig.gui.GetSkinsData().SetRequestedSkinName("Default");
    EXPECT_EQ(rig.gui.SetSkin(), tl::eNoErr);
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 0);
    EXPECT_STREQ(rig.gui.GetSkinsData().GetCurrentSkinName(), "Default");
    EXPECT_EQ(rig.gui.UpdateSkin("Top"), tl::eNoErr);
    EXPECT_EQ(rig.Left("A"), 0);
}

// Counts and the index of the highest selected control, only once the GUI
// is created; hidden controls are not in the selected list.
TEST(GUISelection, SelectedControlsAndTheCurrentOne)
{
    DrawingRig rig;
    rig.Read("<Control_List>" + Knob("A", "0 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("B", "20 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("C", "40 0 10 10", "<MaxSelection>3</MaxSelection>") + "</Control_List>");
    rig.gui.FinishCreate();
    tl::ZCGUIControl* a = rig.Control("A");
    tl::ZCGUIControl* b = rig.Control("B");
    tl::ZCGUIControl* c = rig.Control("C");
    a->SetSelection(2, false);
    c->SetSelection(2, false);
    // B takes the home's Active level as a click gives it.
    tl::CSelectable::SwapSelections(b, &rig.gui);
    c->Hide();
    EXPECT_EQ(rig.gui.GetNumSelectedControllers(), 0u) << "not created";
    EXPECT_EQ(rig.gui.GetSelectedController(), -1);
    EXPECT_FALSE(rig.gui.IsMultipleControlsSelected());
    rig.gui.m_GUIReady = true;
    EXPECT_EQ(rig.gui.GetNumSelectedControllers(), 3u);
    EXPECT_TRUE(rig.gui.IsMultipleControlsSelected());
    EXPECT_EQ(rig.gui.GetSelectedController(), 1);
    rig.gui.PrepareCurrSelectedList();
    EXPECT_EQ(rig.gui.GetCurrentlySlectedControls(), (std::vector<tl::ZCGUIControl*>{a, b}));
    EXPECT_EQ(rig.gui.GetCurrentControl(), b);

    // Home again: nothing selected, and the home is no control of the list.
    rig.gui.GoHome(false);
    EXPECT_EQ(rig.gui.GetNumSelectedControllers(), 0u);
    EXPECT_FALSE(rig.gui.IsMultipleControlsSelected());
    EXPECT_EQ(rig.gui.GetSelectedController(), -1);
    rig.gui.PrepareCurrSelectedList();
    EXPECT_TRUE(rig.gui.GetCurrentlySlectedControls().empty());
    EXPECT_EQ(rig.gui.GetCurrentControl(), nullptr);
}

// SelectControl makes the control the selected controller as a click does:
// the selected list and the current control follow, Tab moves on from it
// and Escape sends it home.
TEST(GUISelection, SelectControlMakesItTheSelectedController)
{
    DrawingRig rig;
    rig.Read("<Control_List>" + Knob("A", "0 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("B", "20 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("C", "40 0 10 10", "<MaxSelection>3</MaxSelection>") +
             "</Control_List><TabOrder_List><TabHORIZ><Control Name=\"A\"/><Control Name=\"B\"/>"
             "<Control Name=\"C\"/></TabHORIZ></TabOrder_List>");
    rig.gui.PrepareTabOrder();
    rig.gui.FinishCreate();
    rig.gui.m_GUIReady = true;
    ASSERT_EQ(rig.gui.GetSelectedController(), -1);
    EXPECT_EQ(rig.gui.SelectControl(0), tl::eNoErr);
    EXPECT_EQ(rig.gui.GetSelectedController(), 0);
    EXPECT_EQ(rig.gui.GetNumSelectedControllers(), 1u);
    EXPECT_EQ(rig.gui.GetCurrentControl(), rig.Control("A"));
    EXPECT_EQ(rig.gui.GetCurrentlySlectedControls(), (std::vector<tl::ZCGUIControl*>{rig.Control("A")}));
    // Out of range: the selection stays.
    EXPECT_EQ(rig.gui.SelectControl(3), tl::eNoErr);
    EXPECT_EQ(rig.gui.GetSelectedController(), 0);

    tl::PluginViewManager::ZCEventData tab;
    tab.SetKeyCode(tl::PluginViewManager::eKeyTab);
    bool consumed = false;
    rig.gui.DoKey(tab, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(rig.gui.GetSelectedController(), 1);
    EXPECT_EQ(rig.gui.GetCurrentControl(), rig.Control("B"));
    EXPECT_EQ(rig.gui.SelectControl(2), tl::eNoErr);
    EXPECT_EQ(rig.gui.GetSelectedController(), 2);
    EXPECT_EQ(rig.Control("B")->GetSelection(), 0);

    tl::PluginViewManager::ZCEventData escape;
    escape.SetKeyCode(tl::PluginViewManager::eKeyEscape);
    consumed = false;
    rig.gui.DoKey(escape, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(rig.gui.GetSelectedController(), -1);
    EXPECT_EQ(rig.Control("C")->GetSelection(), 0);
}

// A drag selection: the rectangle from the mouse-down point to the pointer;
// the first control inside takes the home's Active level, those after it
// the selected level, and one that falls outside gives Active back.
TEST(GUISelection, SelectionRectangleFollowsThePointer)
{
    DrawingRig rig;
    rig.Read("<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"200\" height=\"100\"/></ViewRect_List>"
             "<Control_List>" +
             Knob("A", "0 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("B", "20 0 10 10", "<MaxSelection>3</MaxSelection>") +
             Knob("C", "100 0 10 10", "<MaxSelection>3</MaxSelection>") + "</Control_List>");
    rig.gui.FinishCreate();
    auto levels = [&] {
        return std::to_string(rig.Control("A")->GetSelection()) + std::to_string(rig.Control("B")->GetSelection()) +
               std::to_string(rig.Control("C")->GetSelection()) + std::to_string(rig.gui.GetSelection());
    };
    ASSERT_EQ(levels(), "0003");
    rig.gui.GetDrawInstructions(*std::make_unique<tl::tlGS::ZCGraphicStreamBinaryWriter>(0));
    rig.gui.GetDrawInstructions(*std::make_unique<tl::tlGS::ZCGraphicStreamBinaryWriter>(0));
    rig.gui.m_Drag.mouseDownPoint = tl::ZCPoint2D<short>(30, 15);
    rig.gui.m_Drag.notedSelectionLevel = tl::eSelectLevelActive;
    tl::PluginViewManager::ZCEventData event;
    event.SetMouseLocation(tl::ZCPoint2D<short>(2, 2));
    EXPECT_EQ(rig.gui.UpdateSelectRect(event), tl::eNoErr);
    EXPECT_EQ(rig.gui.m_Drag.selectRect, tl::ZURect<short>(2, 2, 15, 30));
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 2);
    EXPECT_EQ(levels(), "3200");

    event.SetMouseLocation(tl::ZCPoint2D<short>(25, 5));
    EXPECT_EQ(rig.gui.UpdateSelectRect(event), tl::eNoErr);
    EXPECT_EQ(rig.gui.m_Drag.selectRect, tl::ZURect<short>(5, 25, 15, 30));
    EXPECT_EQ(levels(), "0302");

    // Outside the view nothing moves.
    event.SetMouseLocation(tl::ZCPoint2D<short>(250, 5));
    EXPECT_EQ(rig.gui.UpdateSelectRect(event), tl::eNoErr);
    EXPECT_EQ(rig.gui.m_Drag.selectRect, tl::ZURect<short>(5, 25, 15, 30));
    EXPECT_EQ(levels(), "0302");
}

// The HTML windows' views by index; none, or an index past them, is null.
TEST(GUISelection, HTMLWindowsByIndex)
{
    DrawingRig rig;
    EXPECT_EQ(rig.gui.GetHTMLViewRef(0), nullptr);
    EXPECT_EQ(rig.gui.GetHTMLViewRefPtr(0), nullptr);
    rig.gui.ShowHTMLByIndex(0);
    rig.gui.HideHTMLByIndex(0);
    auto* window = new tl::ZCHTMLBase(&rig.gui);
    rig.gui.m_HTMLWindows.push_back(window);
    EXPECT_EQ(rig.gui.GetHTMLViewRefPtr(0), window->GetLocalSearchViewRefPtr());
    EXPECT_EQ(rig.gui.GetHTMLViewRef(0), nullptr) << "not activated";
    for (int index : {-1, 1, 5}) {
        EXPECT_EQ(rig.gui.GetHTMLViewRefPtr(index), nullptr) << index;
        EXPECT_EQ(rig.gui.GetHTMLViewRef(index), nullptr) << index;
        rig.gui.ShowHTMLByIndex(index);
    }
    rig.gui.ShowHTMLByIndex(0);
    rig.gui.HideHTMLByIndex(0);
    rig.gui.m_HTMLWindows.clear();
    delete window;
}
