// Input routing of the GUI: mouse down, drag, up, wheel, keys and text entry
// over a GUI built from its description, with the host stand-in counting
// every chain sent and freed.
#include "files/ZCStPath.h"
#include "foundation/UtilsCursors.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformWindows.h"
#include "support/AutomationControls.h"
#include "support/ControlsRig.h"
#include "support/GUIControlRig.h"
#include "support/GUIViewHandler.h"
#include "views/PluginViewManager.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using tolva_test::ControlsRig;
using tolva_test::ControlXML;
using tolva_test::ParameterXML;
using tolva_test::RegistrationsXML;

namespace {

const std::vector<tolva_test::PNGFixture> kPictures = {{100, 20, 20}};

std::string Thumb()
{
    return "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/></Selection></ImageList>"
           "<MaxSelection>3</MaxSelection>";
}

// A slider at "left top width height" moving the parameter of its name.
std::string Slider(const std::string& name, const std::string& rect, const std::string& type = "MouseVertical")
{
    // The parameter bears the control's own name, so a test has to hand Make() a ParameterXML() of
    // that name and can use one string for both Control() and State().
    return ControlXML(name, "Slider", rect, "", Thumb() + RegistrationsXML({{name.c_str(), {type}}}));
}

// Holds the one rig of a test and, if asked for, a window with a plug-in view. Tests build them
// through Make(), send events made by At() and Up(), and read the control states and the host's
// log; TearDown() then checks for every test using the fixture that no chain was left behind.
class GUIInput : public testing::Test {
protected:
    void TearDown() override
    {
        if (rig != nullptr) {
            // Every chain an event handed over was freed again.
            const std::vector<int32_t> ops = rig->host.Operations();
            // Operation 0 is a chain sent, 4 a chain freed. Chains that were freed without being
            // sent are added on the left: one sent and two from a failed join make three frees.
            EXPECT_EQ(std::count(ops.begin(), ops.end(), 0) + unsentFrees, std::count(ops.begin(), ops.end(), 4));
            // The counts would also agree for a chain neither sent nor freed; such a chain shows
            // up here as a live buffer.
            EXPECT_EQ(rig->host.LiveBuffers(), 0u);
        }
        // The GUI was given the view's pointer, so it goes before the view is closed.
        rig.reset();
        if (view != nullptr)
            tolva_test::CloseViewInParent(parent, view);
    }
    // Builds the rig from the two description texts and ties the view, if there is one, to its
    // GUI. The returned reference holds until TearDown() resets rig; a second call in one test
    // would destroy the first rig without its chain checks.
    ControlsRig& Make(const std::string& controls, const std::string& params, bool withView = false)
    {
        if (withView) {
            tl::Platform::RegisterWindowClassEx("GUIInputParent", tl::Platform::ExecutableModule(), nullptr, 0);
            EXPECT_TRUE(tolva_test::OpenViewInParent("GUIInputParent", parent, view));
        }
        rig = std::make_unique<ControlsRig>(controls, params, kPictures);
        if (view != nullptr && rig->gui != nullptr)
            rig->gui->SetPluginView(view);
        return *rig;
    }
    // Returned by value and kept in a variable by the tests, because the GUI takes the event by
    // reference and writes to it: the hidden cursor test reads such a mark from its mouse-down.
    static ControlsRig::Event At(short x, short y, std::initializer_list<tl::ZEModifier> m = {},
                                 PVM::ZEClickCount clicks = PVM::eClickSingle)
    {
        return ControlsRig::MouseEvent(x, y, m, clicks);
    }
    static ControlsRig::Event Up(short x, short y)
    {
        // MouseEvent() describes a pressed button; the reset turns the event into a release at
        // that point.
        ControlsRig::Event e = ControlsRig::MouseEvent(x, y);
        e.ResetMouseButtonState();
        return e;
    }

    std::unique_ptr<ControlsRig> rig;
    // Chains freed without being sent (a failed join).
    long unsentFrees = 0;
    tl::Platform::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
};

// Limits and delta share the state scale of 0 to 1000 and are both changed in place. With a
// selection at 990, a delta of 30 would end at 1020, so it is cut to 10; at 10, a delta of -30 is
// cut to -10. A selection that reaches from 0 to 1000 has no room either way.
TEST(GUIInputLimits, TrimsTheDeltaAndMovesTheRectangle)
{
    // {top, left, bottom, right} as a control at 990 on both axes leaves it.
    const struct {
        double low, high, d, trimmed;
    } cases[] = {
        {990, 990, 30, 10}, {1000, 1000, 5, 0}, {990, 990, -20, -20},
        {10, 10, -30, -10}, {0, 0, -1, 0},      {0, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.d));
        tl::ZURect<double> limits(c.low, c.low, c.high, c.high);
        tl::ZCPoint2D<double> delta(c.d, c.d);
        tl::CStandardGUI_X::LimitsRect_Update(limits, delta);
        EXPECT_DOUBLE_EQ(delta.x, c.trimmed);
        EXPECT_DOUBLE_EQ(delta.y, c.trimmed);
        EXPECT_DOUBLE_EQ(limits.top, c.low + c.trimmed);
        EXPECT_DOUBLE_EQ(limits.right, c.high + c.trimmed);
    }
}

TEST_F(GUIInput, DragStopsAtTheTopLimitThenMovesNothing)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    r.SetState("V", 990);
    r.TakeUpdates();
    auto down = At(30, 80);
    EXPECT_EQ(r.gui->DoMouseDown(down), tl::eNoErr);
    EXPECT_EQ(r.gui->GetCurrentControl(), r.Control("V"));
    // The limits begin at the state of the pressed control; bottom is the high end that an upward
    // drag runs into.
    EXPECT_DOUBLE_EQ(r.gui->GetDragState().limits[0].bottom, 990);

    auto move = At(30, 50);
    EXPECT_EQ(r.gui->DoMouseMove(move), tl::eNoErr);
    EXPECT_DOUBLE_EQ(r.State("V"), 1000);
    EXPECT_DOUBLE_EQ(r.gui->GetDragState().limits[0].bottom, 1000);
    const std::vector<int32_t> ops = r.host.Operations();
    EXPECT_GT(std::count(ops.begin(), ops.end(), 0), 0) << "the drag's chain went to the process code";
    // Empties the list of updates, so that the check after the next move sees that move alone.
    r.TakeUpdates();
    // Still upward: the trimmed delta is 0 and nothing more is requested.
    auto further = At(30, 30);
    r.gui->DoMouseMove(further);
    EXPECT_DOUBLE_EQ(r.State("V"), 1000);
    EXPECT_TRUE(r.TakeUpdates().empty());
    auto back = At(30, 60);
    // The pointer is still 20 pixels above where the button went down, yet the state falls at
    // once: the step counts from the last position, 30 to 60, and the distance lost at the limit
    // is not made up first.
    r.gui->DoMouseMove(back);
    EXPECT_LT(r.State("V"), 1000);
    auto up = Up(30, 60);
    r.gui->DoMouseUp(up);
    EXPECT_FALSE(r.gui->GetDragState().mouseButtonDown);
}

// Calls the two delta filters directly; each rewrites the delta it is given. K registers one
// parameter for each axis, which makes it a two-axis control.
TEST_F(GUIInput, ControlLocksOneAxisOfATwoAxisControlAndFinesTheDelta)
{
    auto& r = Make(ControlXML("K", "Slider", "10 20 80 80", "",
                              Thumb() + RegistrationsXML({{"A", {"MouseVertical"}}, {"B", {"MouseHorizontal"}}})),
                   ParameterXML("A") + ParameterXML("B"));
    auto down = At(50, 60, {tl::eModifierControl});
    r.gui->DoMouseDown(down);
    ASSERT_TRUE(r.Control("K")->IsControllerOnTwoAxes());
    // The rows build on each other. The first delta with Control, (1, 5), is mostly vertical and
    // sets the vertical lock; (10, 0) then comes out as (0, 0), since the lock and not the new
    // direction decides. The row without Control drops the lock and passes (7, -2) whole, so (6,
    // 2) can choose again, now horizontally.
    const struct {
        bool control;
        double dx, dy, wantX, wantY;
        bool vertical, horizontal;
    } steps[] = {
        {true, 1, 5, 0, 5, true, false},   // mostly vertical: the vertical lock
        {true, 10, 0, 0, 0, true, false},  // horizontal movement ignored while locked
        {true, 7, -2, 0, -2, true, false}, // still vertical
        {false, 7, -2, 7, -2, false, false}, {true, 6, 2, 6, 0, false, true}, // mostly horizontal: the horizontal lock
        {true, 0, 9, 0, 0, false, true},
    };
    for (const auto& s : steps) {
        tl::ZCPoint2D<double> d(s.dx, s.dy);
        r.gui->MouseDelta_RestrictToAxis(d, s.control);
        EXPECT_DOUBLE_EQ(d.x, s.wantX);
        EXPECT_DOUBLE_EQ(d.y, s.wantY);
        // The locks are read through static members, so they belong to no single GUI object.
        EXPECT_EQ(tl::CStandardGUI_X::IsVerticalAxisLocked(), s.vertical);
        EXPECT_EQ(tl::CStandardGUI_X::IsHorizontalAxisLocked(), s.horizontal);
    }
    // High precision divides both components by four, 8 to 2 and -4 to -1; with the flag false the
    // delta stays as it is.
    tl::ZCPoint2D<double> fine(8, -4);
    r.gui->MouseDelta_HighPrecision(fine, true);
    EXPECT_DOUBLE_EQ(fine.x, 2);
    EXPECT_DOUBLE_EQ(fine.y, -1);
    tl::ZCPoint2D<double> plain(8, -4);
    r.gui->MouseDelta_HighPrecision(plain, false);
    EXPECT_DOUBLE_EQ(plain.x, 8);
    auto up = Up(50, 60);
    r.gui->DoMouseUp(up);
}

TEST_F(GUIInput, ShiftClickSelectsWithoutMouseDownAndUpOutsideSendsNoMouseUp)
{
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("W", "100 20 40 120"), ParameterXML("V") + ParameterXML("W"));
    tl::ZCGUIControl* v = r.Control("V");
    auto shift = At(30, 80, {tl::eModifierShift});
    r.gui->DoMouseDown(shift);
    EXPECT_GT(v->GetSelection(), 0);
    // MouseDown keeps where the cursor returns to: untouched by a Shift-click.
    EXPECT_EQ(v->GetCursorPosOnRelease(), tl::ZCPoint2D<short>(0, 0));
    auto shiftUp = Up(30, 80);
    r.gui->DoMouseUp(shiftUp);

    auto down = At(31, 81);
    r.gui->DoMouseDown(down);
    EXPECT_EQ(v->GetCursorPosOnRelease(), tl::ZCPoint2D<short>(31, 81));
    // Zeroed as a marker: a MouseUp that reaches the control leaves 1 here.
    v->SetOffsetAtMouseUp(0);
    auto outside = Up(300, 280);
    r.gui->DoMouseUp(outside);
    EXPECT_EQ(v->GetOffsetAtMouseUp(), 0) << "no MouseUp outside the control with the cursor visible";

    r.gui->DoMouseDown(down);
    v->SetOffsetAtMouseUp(0);
    r.gui->SetCaptureMouseUpEvent(true);
    r.gui->DoMouseUp(outside);
    EXPECT_EQ(v->GetOffsetAtMouseUp(), 1) << "capture-mouse-up lets it through";

    r.gui->DoMouseDown(down);
    v->SetOffsetAtMouseUp(0);
    auto inside = Up(31, 82);
    r.gui->DoMouseUp(inside);
    EXPECT_EQ(v->GetOffsetAtMouseUp(), 1);
}

// The gesture a mouse-down began ends with the mouse-up, also outside the
// control, where no MouseUp is sent: the host is never left with a touched
// parameter.
TEST_F(GUIInput, UpOutsideStillReleasesTheTouchedParameter)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    auto control = tolva_test::MakeAutomationControl(r.alg.get(), "AutoV", true, {0});
    control->SetAutomationRefCons(1, 77);
    r.alg->GetAutomationManager().AddControl(std::move(control));
    for (bool inside : {true, false}) {
        // Each round counts from an empty log, so the single 17 and the single 18 belong to one
        // gesture, and a second begin sent by the drag would show.
        r.host.ClearLog();
        auto down = At(31, 81);
        r.gui->DoMouseDown(down);
        auto drag = At(31, 60);
        r.gui->DoMouseMove(drag);
        auto up = inside ? Up(31, 60) : Up(300, 280);
        r.gui->DoMouseUp(up);
        const std::vector<int32_t> ops = r.host.Operations();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), 17), 1) << "inside " << inside;
        EXPECT_EQ(std::count(ops.begin(), ops.end(), 18), 1) << "inside " << inside;
    }
}

TEST_F(GUIInput, WheelAcceleratesBelow200msAndStepsWholeParametersByOne)
{
    // The clock stands still between the calls that advance it, so the gap between two notches is
    // exactly the one the test sets.
    tl::Platform::UseManualMicrosecondClock(1000000);
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("D", "100 20 40 120"),
                   ParameterXML("V") + ParameterXML("D", 0, 4, 1));
    tl::ZCPoint2D<double> d(0, 1);
    // Besides checking the first notch, this call leaves the time from which the table's first gap
    // of 100 ms is measured.
    r.gui->AccelerateMouseWheel(d);
    EXPECT_DOUBLE_EQ(d.y, 1) << "the first notch is not accelerated";
    // Below 200 ms a notch becomes 32 - 0.15 * ms: 17 after 100 ms, 24.5 after 50 and 2.15 after
    // 199; from 200 on it passes unchanged. The notch's size is replaced, not multiplied, as the 2
    // in the third row shows: there both axes come out as -24.5. An axis at 0 stays 0. Each gap
    // counts from the row before.
    const struct {
        uint64_t ms;
        double dx, dy, wantX, wantY;
    } notches[] = {
        {100, 0, 1, 0, 17}, {100, 0, -1, 0, -17}, {50, 2, -1, -24.5, -24.5}, {199, 0, 1, 0, 32 - 0.15 * 199},
        {200, 0, 1, 0, 1},  {250, 1, 0, 1, 0},
    };
    for (const auto& n : notches) {
        SCOPED_TRACE(n.ms);
        tl::Platform::AdvanceManualMicrosecondClock(n.ms * 1000);
        tl::ZCPoint2D<double> step(n.dx, n.dy);
        r.gui->AccelerateMouseWheel(step);
        EXPECT_DOUBLE_EQ(step.x, n.wantX);
        EXPECT_DOUBLE_EQ(step.y, n.wantY);
    }

    // A whole-step parameter moves one state whatever the notch count.
    const double start = r.State("D");
    std::vector<double> moved;
    for (int notch : {1, 3, 12}) {
        // Ten milliseconds is well inside the accelerated range, where a notch would become 30.5;
        // the parameter still moves by a single step.
        tl::Platform::AdvanceManualMicrosecondClock(10000);
        // The point lies over D, which was not clicked before: the wheel goes to the control under
        // the pointer.
        auto wheel = ControlsRig::MouseEvent(120, 80);
        wheel.ResetMouseButtonState();
        wheel.SetMouseWheelAxis(PVM::eMouseWheelVertical);
        wheel.SetMouseWheelDelta(notch);
        const double before = r.State("D");
        EXPECT_EQ(r.gui->DoMouseWheel(wheel), tl::eNoErr);
        moved.push_back(r.State("D") - before);
    }
    EXPECT_GT(moved[0], 0);
    EXPECT_DOUBLE_EQ(moved[1], moved[0]);
    EXPECT_DOUBLE_EQ(moved[2], moved[0]);
    EXPECT_GT(r.State("D"), start);
}

TEST_F(GUIInput, HiddenCursorIsCentredOnTheChosenOfTwoMonitors)
{
    tl::Platform::SetScreens({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}});
    tl::Platform::SetCursorPosition(2500, 500);
    // An argument of 0 reads the display count without changing it. Hiding the cursor takes one
    // off, and the release has to bring back this very value.
    const int shown = tl::Platform::ChangeCursorDisplayCount(0);
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"), true);
    auto down = At(30, 80);
    r.gui->DoMouseDown(down);
    EXPECT_TRUE(r.gui->IsCursorHidden());
    EXPECT_TRUE(down.GetCursorHiddenByDifferentGUI());
    EXPECT_EQ(tl::Platform::ChangeCursorDisplayCount(0), shown - 1);
    EXPECT_EQ(r.gui->GetChosenScreenIndex(), 1);
    ASSERT_EQ(r.gui->GetScreenLimitRects().size(), 2u);
    // Top, left, bottom, right: the second screen drawn in by 2 pixels on each side, 1920 to 1922
    // and 3840 to 3838.
    EXPECT_EQ(r.gui->GetScreenLimitRects()[1], tl::ZURect<short>(2, 1922, 1078, 3838));

    // Inside a shrunk monitor nothing moves; past its edge the cursor goes
    // to the chosen monitor's centre.
    auto near = At(30, 70);
    r.gui->DoMouseMove(near);
    int x = 0, y = 0;
    tl::Platform::GetCursorPosition(x, y);
    EXPECT_EQ(x, 2500);
    auto edge = At(30, 1);
    r.gui->DoMouseMove(edge);
    tl::Platform::GetCursorPosition(x, y);
    EXPECT_EQ(x, 2880);
    EXPECT_EQ(y, 540);
    // The stored point goes along with the jump; if it stayed behind, the next move would take the
    // way to the centre for a drag.
    EXPECT_EQ(r.gui->GetDragState().lastPoint.x, 2880);

    auto up = Up(2880, 540);
    r.gui->DoMouseUp(up);
    EXPECT_FALSE(r.gui->IsCursorHidden());
    EXPECT_EQ(tl::Platform::ChangeCursorDisplayCount(0), shown);
    tl::Platform::GetCursorPosition(x, y);
    // The mouse-up puts the cursor where the control says, not where the drag left it.
    const tl::ZCPoint2D<short> release = r.Control("V")->GetCursorPosOnRelease();
    EXPECT_EQ(x, release.x);
    EXPECT_EQ(y, release.y);
}

TEST_F(GUIInput, KeysSendSelectablesHomeAndTabMoves)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    auto down = At(30, 80);
    r.gui->DoMouseDown(down);
    auto up = Up(30, 80);
    r.gui->DoMouseUp(up);
    ASSERT_EQ(r.gui->GetCurrentControl(), r.Control("V"));
    for (PVM::ZEKeyCode code : {PVM::eKeyEscape, PVM::eKeyReturn, PVM::eKeyClear}) {
        // The key of the round before cleared the selection, so every round clicks V anew.
        r.gui->DoMouseDown(down);
        r.gui->DoMouseUp(up);
        auto key = ControlsRig::KeyEvent(code);
        bool consumed = false;
        EXPECT_EQ(r.gui->DoKey(key, consumed), tl::eNoErr);
        EXPECT_TRUE(consumed);
        EXPECT_EQ(r.Control("V")->GetSelection(), 0);
        EXPECT_EQ(r.gui->GetCurrentControl(), nullptr);
    }
    // Nothing selected: Escape is left to the host.
    auto key = ControlsRig::KeyEvent(PVM::eKeyEscape);
    // Starts as true, so a false afterwards must have been written by DoKey().
    bool consumed = true;
    r.gui->DoKey(key, consumed);
    EXPECT_FALSE(consumed);
}

// A plug-in's GUI class overriding the steps of drawing across a row and of
// the selection rectangle: the GUI's input routing calls them.
class DrawStepsGUI : public tolva_test::BasicControlsGUI<tl::CStandardGUI_X> {
public:
    using BasicControlsGUI::BasicControlsGUI;
    // The base runs first here because the entry names what it found; a dash stands for no
    // control.
    tl::ZCGUIControl* FindUpdatedControlForDraw(Event& event, uint32_t drawParam, bool yRange) override
    {
        tl::ZCGUIControl* found = CStandardGUI_X::FindUpdatedControlForDraw(event, drawParam, yRange);
        steps.push_back(std::string("find ") + (found != nullptr ? found->GetNamePtr() : "-"));
        return found;
    }
    tl::ZTBufferChain* InterpolateSkippedControlsForDraw(Event& event, uint32_t drawParam, bool yRange) override
    {
        steps.push_back("interpolate");
        return CStandardGUI_X::InterpolateSkippedControlsForDraw(event, drawParam, yRange);
    }
    int UpdateControlsSelectionToSelectionRect(Event& event) override
    {
        steps.push_back("rect");
        return CStandardGUI_X::UpdateControlsSelectionToSelectionRect(event);
    }
    std::vector<std::string> steps;
};

TEST(GUIInputSteps, DrawingAcrossARowAndTheSelectionRectangleCallTheirMembers)
{
    // Three controls side by side drawing "P".
    const std::string reg = RegistrationsXML({{"P", {"MouseDrawVertical"}}});
    // D1 and D2 draw the same parameter P and so form a row; D0 stands beside them with a
    // parameter of its own, as the one that must stay out.
    tolva_test::BasicControlsRig<DrawStepsGUI> r(Slider("D0", "10 20 20 100", "MouseDrawVertical") +
                                                     ControlXML("D1", "Slider", "40 20 20 100", "", Thumb() + reg) +
                                                     ControlXML("D2", "Slider", "70 20 20 100", "", Thumb() + reg),
                                                 ParameterXML("D0") + ParameterXML("P"));
    DrawStepsGUI& gui = *r.gui;
    // Above the row the pointer's x still finds the control; with the y range it does not.
    auto above = ControlsRig::MouseEvent(45, 5);
    EXPECT_EQ(gui.FindUpdatedControlForDraw(above, r.ParamID("P"), false), r.Control("D1"));
    EXPECT_EQ(gui.FindUpdatedControlForDraw(above, r.ParamID("P"), true), nullptr);
    // D0's parameter is not on D1, the control at x 45, so the search by parameter finds nothing
    // there.
    EXPECT_EQ(gui.FindUpdatedControlForDraw(above, r.ParamID("D0"), false), nullptr);
    gui.steps.clear();

    // Down on D1 and on to D2: the routing asks the members.
    auto down = ControlsRig::MouseEvent(50, 70);
    // The press itself calls none of the logged steps; the list after the move starts with the
    // move's search.
    gui.DoMouseDown(down);
    auto across = ControlsRig::MouseEvent(80, 40);
    gui.DoMouseMove(across);
    EXPECT_EQ(gui.steps, (std::vector<std::string>{"find D2", "interpolate"}));
    auto up = ControlsRig::MouseEvent(80, 40);
    up.ResetMouseButtonState();
    gui.DoMouseUp(up);

    // A drag from the empty corner selects by the rectangle.
    gui.steps.clear();
    auto corner = ControlsRig::MouseEvent(300, 250);
    gui.DoMouseDown(corner);
    // The rectangle spans x from 35 to 300. D0 ends at x 30 and stays out; D1 from 40 and D2 from
    // 70 lie inside.
    auto over = ControlsRig::MouseEvent(35, 10);
    gui.DoMouseMove(over);
    EXPECT_EQ(gui.steps, std::vector<std::string>{"rect"});
    EXPECT_GT(r.Control("D1")->GetSelection(), 0);
    EXPECT_GT(r.Control("D2")->GetSelection(), 0);
    EXPECT_EQ(r.Control("D0")->GetSelection(), 0);
}

} // namespace

namespace {

using Touch = tl::PluginViewManager::ZCTouchEvent;

// A text entry with a value window over "Gain".
std::string TextEntry()
{
    // The entry covers 10 to 70 on both axes, so all the points tapped or clicked for it, from
    // (20, 20) to (50, 20) and (20, 50), hit it.
    return ControlXML("E", "TextEntry", "10 10 60 60", "",
                      "<Flags><ReciveTextEntery/></Flags><MaxSelection>3</MaxSelection><ParameterList><Param "
                      "Name=\"Gain\" UpdateGraphics=\"true\"><RegisterType>MouseDown</RegisterType><TextWin "
                      "Type=\"Value\"/></Param></ParameterList>");
}

Touch MakeTouch(int32_t id, uint32_t flags, short x, short y)
{
    Touch t;
    t.id = id;
    t.flags = flags;
    t.location = {x, y};
    return t;
}

// The records back to back, then extra bytes that make no whole record.
void Fill(tl::Utils::ZCStMemObj& block, std::initializer_list<Touch> touches, uint32_t extra = 0)
{
    // Builds the block as raw memory, the form DoTouch() gets it in. The function returns void
    // because ASSERT_EQ needs it; a failure there leaves Fill() but not the caller.
    std::string bytes;
    for (const Touch& t : touches)
        bytes.append(reinterpret_cast<const char*>(&t), sizeof(Touch));
    bytes.append(extra, '\x7f');
    ASSERT_EQ(block.Assign(bytes.data(), static_cast<uint32_t>(bytes.size())), tl::eNoErr);
}

// One call is one block, so touches that must arrive together, as for a pinch, go into one list.
int Send(tl::CStandardGUI_X& gui, std::initializer_list<Touch> touches, uint32_t extra = 0)
{
    tl::Utils::ZCStMemObj block;
    Fill(block, touches, extra);
    bool consumed = false;
    return gui.DoTouch(block, consumed);
}

TEST_F(GUIInput, TouchBlocksStepByTheRecordSizeAndKeepWholeRecordsOnly)
{
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("W", "100 20 40 120"), ParameterXML("V") + ParameterXML("W"));
    // Had the record 32 bytes, a reader stepping by 32 would pass unnoticed.
    static_assert(sizeof(Touch) != 32, "the records are not the 32-bit layout");
    // One byte short of a third record is the longest rest that must not count as one.
    Send(*r.gui, {MakeTouch(1, PVM::eTouchDown | PVM::eTouchPrimary, 30, 80), MakeTouch(2, PVM::eTouchDown, 120, 60)},
         sizeof(Touch) - 1);
    ASSERT_EQ(r.gui->GetTouchMap().size(), 2u);
    // The second record is the telling one: with a wrong step its id and point would be read from
    // the wrong place.
    EXPECT_EQ(r.gui->GetTouchMap().at(2).startPoint, tl::ZCPoint2D<short>(120, 60));
    EXPECT_EQ(r.gui->GetTouchMap().at(2).controls, std::vector<tl::ZCGUIControl*>{r.Control("W")});

    // Mouse input waits while touches are open.
    auto down = At(30, 80);
    r.gui->DoMouseDown(down);
    EXPECT_FALSE(r.gui->GetDragState().mouseButtonDown);

    // A touch that moves its control.
    const double before = r.State("V");
    Send(*r.gui, {MakeTouch(1, PVM::eTouchMove, 30, 10)});
    EXPECT_NE(r.State("V"), before);
    EXPECT_EQ(r.gui->GetTouchMap().at(1).lastPoint, tl::ZCPoint2D<short>(30, 10));

    // Unknown ids: -1 from the single-touch operations.
    Touch unknown = MakeTouch(9, PVM::eTouchUp, 0, 0);
    bool consumed = false;
    tl::ZTBufferChain* chain = nullptr;
    // These functions hand their chain out through the last argument; a refused call leaves it
    // null, so there is nothing here to free.
    EXPECT_EQ(r.gui->DoSingleTouchUp(unknown, false, consumed, chain), -1);
    Touch again = MakeTouch(1, PVM::eTouchDown, 30, 80);
    EXPECT_EQ(r.gui->DoSingleTouchDown(again, consumed, chain), -1) << "an id already open";
    Touch press = MakeTouch(9, PVM::eTouchLongPress, 0, 0);
    EXPECT_EQ(r.gui->DoSingleTouchDown(press, consumed, chain), -1);
    EXPECT_TRUE(press.handled);
    EXPECT_EQ(chain, nullptr);

    // Touches 1 and 2 were still down; clearing drops them without an up.
    EXPECT_EQ(r.gui->ClearTouchEventsMap(), tl::eNoErr);
    EXPECT_TRUE(r.gui->GetTouchMap().empty());
    EXPECT_EQ(r.gui->GetTouchCount(), 0u);
}

// The map refers to controls by pointer. A long press takes the control from the touch's entry
// instead of looking under the pointer, so an entry must not outlive its control.
TEST_F(GUIInput, LongPressReusesTheTouchedControlAndNeverADeletedOne)
{
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("W", "100 20 40 120"), ParameterXML("V") + ParameterXML("W"));
    Send(*r.gui, {MakeTouch(5, PVM::eTouchDown | PVM::eTouchPrimary, 30, 80)});
    ASSERT_EQ(r.gui->GetTouchMap().count(5), 1u);
    // The press lies elsewhere; the entry's control and start point are used.
    Send(*r.gui, {MakeTouch(5, PVM::eTouchLongPress, 200, 200)});
    ASSERT_EQ(r.gui->GetTouchMap().count(5), 1u);
    EXPECT_TRUE(r.gui->GetTouchMap().at(5).longPressed);
    EXPECT_EQ(r.gui->GetTouchMap().at(5).controls, std::vector<tl::ZCGUIControl*>{r.Control("V")});
    Send(*r.gui, {MakeTouch(5, PVM::eTouchUp, 30, 80)});
    EXPECT_TRUE(r.gui->GetTouchMap().empty());

    Send(*r.gui, {MakeTouch(6, PVM::eTouchDown | PVM::eTouchPrimary, 120, 80)});
    ASSERT_EQ(r.gui->GetTouchMap().count(6), 1u);
    EXPECT_EQ(r.gui->DeleteControl(r.Control("W"), true), tl::eNoErr);
    EXPECT_EQ(r.gui->GetTouchMap().count(6), 0u) << "the deleted control's touch is gone";
    tl::Utils::ZCStMemObj block;
    Fill(block, {MakeTouch(6, PVM::eTouchLongPress, 120, 80)});
    bool consumed = false;
    EXPECT_EQ(r.gui->DoTouch(block, consumed), -1);
    EXPECT_EQ(r.gui->ClearTouchEventsMap(), tl::eNoErr);
}

// Text typed into the box comes from a queue of input steps. The two steps wait there until a
// double tap opens the box and takes them, so an unchanged queue means that no box was opened.
TEST_F(GUIInput, DoubleTapWithin500msAndUnder30PixelsStartsTextEntry)
{
    tl::Platform::UseManualMicrosecondClock(5000000);
    auto& r = Make(TextEntry(), ParameterXML("Gain"), true);
    tl::Platform::PushInputStep(tl::Platform::InputStep::Text("42"));
    tl::Platform::PushInputStep(tl::Platform::InputStep::Key(13));
    const size_t script = tl::Platform::PendingInputSteps();
    // Just too late at 501 ms, and too far at exactly 30 pixels on either axis. The last row
    // passes: 400 ms, and 20 and 19 pixels apart, about 27.6 in a straight line.
    const struct {
        uint64_t ms;
        short dx, dy;
        bool doubleTap;
    } cases[] = {{501, 0, 0, false}, {100, 30, 0, false}, {100, 0, 30, false}, {400, 20, 19, true}};
    int32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ms) + " ms");
        // The first tap ends; the second ends that long after, that far away.
        Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, 20, 20)});
        Send(*r.gui, {MakeTouch(id, PVM::eTouchUp, 20, 20)});
        tl::Platform::AdvanceManualMicrosecondClock(c.ms * 1000);
        // The second tap has an id of its own, so the pairing rests on time and place.
        Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, short(20 + c.dx), short(20 + c.dy))});
        Send(*r.gui, {MakeTouch(id, PVM::eTouchUp, short(20 + c.dx), short(20 + c.dy))});
        EXPECT_EQ(tl::Platform::PendingInputSteps() == script, !c.doubleTap);
        EXPECT_TRUE(r.gui->GetTouchMap().empty());
        // Two seconds, so that the second tap of this row is not paired with the first of the
        // next.
        tl::Platform::AdvanceManualMicrosecondClock(2000000);
    }
    EXPECT_NEAR(r.State("Gain"), 420, 1e-6) << "the text typed after the double tap";
}

TEST_F(GUIInput, TextEntryAcceptsRefusesWithABeepAndCancels)
{
    auto& r = Make(TextEntry(), ParameterXML("Gain"), true);
    // Queues the typing first, because the box runs inside DoMouseUp(): by the time that call
    // returns, the entry has been accepted or cancelled. The press of the double-click just marks
    // it as pending.
    auto entry = [&r](const char* typed, int key) {
        if (typed != nullptr) {
            tl::Platform::PushInputStep(tl::Platform::InputStep::Text(typed));
            tl::Platform::PushInputStep(tl::Platform::InputStep::Key(key));
        }
        auto twice = ControlsRig::MouseEvent(20, 20, {}, PVM::eClickDouble);
        r.gui->DoMouseDown(twice);
        EXPECT_TRUE(r.gui->GetDragState().textEntryPending);
        auto up = ControlsRig::MouseEvent(20, 20, {}, PVM::eClickDouble);
        up.ResetMouseButtonState();
        r.gui->DoMouseUp(up);
        EXPECT_FALSE(r.gui->GetDragState().textEntryPending);
        EXPECT_FALSE(r.gui->IsTextEntryActive());
    };
    const int beeps = tl::Platform::BeepCount();
    entry("42", 13);
    EXPECT_NEAR(r.State("Gain"), 420, 1e-6);
    EXPECT_EQ(tl::Platform::BeepCount(), beeps);
    // Refused: a beep and the box again, which the empty script cancels.
    entry("abc", 13);
    EXPECT_NEAR(r.State("Gain"), 420, 1e-6);
    EXPECT_EQ(tl::Platform::BeepCount(), beeps + 1);
    // Both steps went to the refused box, so the second box found the queue empty.
    EXPECT_EQ(tl::Platform::PendingInputSteps(), 0u);
    // Escape cancels without applying.
    entry("7", 27);
    EXPECT_NEAR(r.State("Gain"), 420, 1e-6);
}

} // namespace

namespace {

// The host is made to fail a chain call while two selected controls answer a drag, which takes the
// path on which two finished chains can't be joined into one.
TEST_F(GUIInput, AFailedJoinFreesBothChains)
{
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("W", "100 20 40 120"), ParameterXML("V") + ParameterXML("W"));
    // In the middle of the range, so no limit cuts the drag short for either control.
    r.SetState("V", 500);
    r.SetState("W", 500);
    auto first = At(30, 80);
    r.gui->DoMouseDown(first);
    auto second = At(120, 80, {tl::eModifierShift});
    r.gui->DoMouseDown(second);
    ASSERT_EQ(r.gui->GetCurrentlySlectedControls().size(), 2u);
    r.host.FailNthChain(1);
    auto move = At(120, 60);
    r.gui->DoMouseMove(move);
    EXPECT_EQ(r.TakeUpdates().size(), 2u) << "both controls answered a chain";
    EXPECT_EQ(r.host.LiveBuffers(), 0u) << "the two chains of the failed join were freed";
    // Tells TearDown() about two frees without a send, or its balance would be off by two.
    unsentFrees = 2;
    auto up = Up(120, 60);
    r.gui->DoMouseUp(up);
}

// Sends window messages in place of events, through a view created here with a handler that passes
// its events on to the GUI.
TEST_F(GUIInput, WindowMessagesOfAHeadlessViewDragASlider)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    r.SetState("V", 500);
    tl::Platform::RegisterWindowClassEx("GUIInputHost", tl::Platform::ExecutableModule(), nullptr, 0);
    tl::Platform::WindowCreateParams p;
    p.className = "GUIInputHost";
    p.module = tl::Platform::ExecutableModule();
    p.width = 400;
    p.height = 300;
    p.visible = true;
    // Stored in the fixture's member, as view is below, so that TearDown() closes both.
    parent = tl::Platform::CreateWindowOfClass(p);
    ASSERT_NE(parent, nullptr);
    PVM::ZCPluginViewCreateOptions o;
    o.parent = parent;
    o.width = 400;
    o.height = 300;
    o.handler = &tolva_test::ForwardToGUI;
    o.handlerReference = r.gui;
    ASSERT_EQ(PVM::CreatePluginView(o, view), 0);
    r.gui->SetPluginView(view);
    tl::Platform::WindowHandle window = nullptr;
    PVM::GetNativeView(view, window);

    namespace P = tl::Platform;
    P::SendWindowMessage(window, P::kMsgLeftButtonDown, 1, tolva_test::MessagePoint(30, 80));
    EXPECT_EQ(r.gui->GetCurrentControl(), r.Control("V"));
    EXPECT_TRUE(r.gui->IsCursorHidden());
    P::SendWindowMessage(window, P::kMsgMouseMove, 1, tolva_test::MessagePoint(30, 70));
    EXPECT_GT(r.State("V"), 500);
    P::SendWindowMessage(window, P::kMsgLeftButtonUp, 0, tolva_test::MessagePoint(30, 70));
    EXPECT_FALSE(r.gui->IsCursorHidden());
    EXPECT_FALSE(r.gui->GetDragState().mouseButtonDown);
    // view itself stays set, so TearDown() still closes it after the GUI has let go.
    r.gui->ResetPluginView();
}

} // namespace

namespace {

std::string DesktopFile(const std::string& leaf)
{
    tl::FM::ZCStPath desktop(tl::eUserDomain, tl::eDesktopFolder);
    return std::string(desktop.c_str()) + "/" + leaf;
}

TEST_F(GUIInput, ControlDownAndF6WriteTheWholeGUIToTheDesktop)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    // Both file names start with the algorithm's name, so an empty one would leave nothing but the
    // extensions to look for.
    const std::string name = r.alg->GetAlgName().c_str();
    ASSERT_FALSE(name.empty());
    // Down needs Control, F6 needs no modifier; eKeyF1 + 5 is F6, as the function keys follow each
    // other.
    const struct {
        PVM::ZEKeyCode code;
        bool control;
        bool written;
    } cases[] = {{PVM::eKeyDown, false, false},
                 {PVM::eKeyDown, true, true},
                 {static_cast<PVM::ZEKeyCode>(PVM::eKeyF1 + 5), false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.control ? " with Control" : ""));
        for (const char* kind : {".gs", ".yaml"})
            std::remove(DesktopFile(name + kind).c_str());
        // Both files were just removed, so one found after the key was written by it.
        auto key = c.control ? ControlsRig::KeyEvent(c.code, 0, {tl::eModifierControl}) : ControlsRig::KeyEvent(c.code);
        bool consumed = false;
        r.gui->DoKey(key, consumed);
        for (const char* kind : {".gs", ".yaml"})
            EXPECT_EQ(boost::filesystem::exists(DesktopFile(name + kind)), c.written) << kind;
    }
    // The stream file carries its data inline: the decoder reads it alone.
    const tolva_test::ProcessResult decoded =
        tolva_test::RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/gs_decode.py", "--json",
                                DesktopFile(name + ".gs")});
    EXPECT_EQ(decoded.status, 0) << decoded.out;
}

} // namespace

namespace {

TEST_F(GUIInput, PinchBlocksMoveTheControlByTenTimesTheDistanceChange)
{
    auto& r = Make(Slider("Z", "10 20 200 120", "TouchPinchHorizontal"), ParameterXML("Z"));
    r.SetState("Z", 500);
    constexpr uint32_t kPinch = 0x80;
    // The view layer never sets the pinch flag: direct blocks only.
    Send(*r.gui, {MakeTouch(1, kPinch | PVM::eTouchDown, 50, 80), MakeTouch(2, PVM::eTouchDown, 90, 80)});
    ASSERT_EQ(r.gui->GetTouchMap().count(1), 1u);
    EXPECT_EQ(r.gui->GetTouchMap().at(1).controls, std::vector<tl::ZCGUIControl*>{r.Control("Z")});
    // The first step only notes the distance; then 40 -> 45 pixels is +50 states.
    Send(*r.gui, {MakeTouch(1, kPinch | PVM::eTouchMove, 50, 80), MakeTouch(2, PVM::eTouchMove, 90, 80)});
    EXPECT_NEAR(r.State("Z"), 500, 1e-9);
    Send(*r.gui, {MakeTouch(1, kPinch | PVM::eTouchMove, 50, 80), MakeTouch(2, PVM::eTouchMove, 95, 80)});
    EXPECT_NEAR(r.State("Z"), 550, 1e-6);
    // The fingers are now at 52 and 93, 41 apart after 45: four pixels less take 40 states off
    // 550.
    Send(*r.gui, {MakeTouch(1, kPinch | PVM::eTouchMove, 52, 80), MakeTouch(2, PVM::eTouchMove, 93, 80)});
    EXPECT_NEAR(r.State("Z"), 510, 1e-6);
    // The first record going up ends the pinch and its touch.
    Send(*r.gui, {MakeTouch(1, kPinch | PVM::eTouchUp, 52, 80), MakeTouch(2, PVM::eTouchUp, 93, 80)});
    EXPECT_TRUE(r.gui->GetTouchMap().empty());
}

} // namespace

namespace {

// Ops 17 minus ops 18 of the host's log: the gestures it was told began and
// not yet told ended.
long OpenGestures(const tl::Platform::ZCHostStandIn& host)
{
    // Two ends for one begin give a negative sum, so a comparison with 0 catches a missing end and
    // a doubled one alike. The count covers the log since the last ClearLog(); clearing in the
    // middle of a gesture would leave its end unmatched.
    long open = 0;
    for (const auto& entry : host.Log())
        open += entry.operation == 17 ? 1 : entry.operation == 18 ? -1 : 0;
    return open;
}

// The ids follow the order of the parameters in the description: V is 0, and W or E is 1.
void AddAutomation(ControlsRig& r, std::initializer_list<uint32_t> params)
{
    for (uint32_t id : params) {
        auto control =
            tolva_test::MakeAutomationControl(r.alg.get(), ("Auto" + std::to_string(id)).c_str(), true, {id});
        control->SetAutomationRefCons(1, static_cast<int32_t>(100 + id));
        r.alg->GetAutomationManager().AddControl(std::move(control));
    }
}

// A key that sends the selection home, a draw onto another control or an
// arrow key on a control without the automatable flag: the host still hears
// the end of every gesture it heard begin.
TEST_F(GUIInput, MouseGesturesAndKeysEndWhatTheyBegin)
{
    auto& r = Make(Slider("V", "10 20 40 120") + Slider("W", "100 20 40 120"), ParameterXML("V") + ParameterXML("W"));
    AddAutomation(r, {0, 1});
    // Escape, Return and Clear during a drag send the selection home.
    for (PVM::ZEKeyCode code : {PVM::eKeyEscape, PVM::eKeyReturn, PVM::eKeyClear}) {
        SCOPED_TRACE(code);
        r.host.ClearLog();
        auto down = At(30, 80);
        r.gui->DoMouseDown(down);
        EXPECT_EQ(OpenGestures(r.host), 1);
        auto key = ControlsRig::KeyEvent(code);
        bool consumed = false;
        r.gui->DoKey(key, consumed);
        EXPECT_TRUE(r.gui->GetCurrentlySlectedControls().empty());
        // The button comes up after the key has emptied the selection: a second end here would
        // make the count -1.
        auto up = Up(30, 70);
        r.gui->DoMouseUp(up);
        EXPECT_EQ(OpenGestures(r.host), 0);
    }
    // An arrow key is a whole gesture of its own.
    r.host.ClearLog();
    auto click = At(120, 80);
    r.gui->DoMouseDown(click);
    auto release = Up(120, 80);
    r.gui->DoMouseUp(release);
    ASSERT_FALSE(r.gui->GetCurrentlySlectedControls().empty());
    auto arrow = ControlsRig::KeyEvent(PVM::eKeyUp);
    bool consumed = false;
    r.gui->DoKey(arrow, consumed);
    const std::vector<int32_t> ops = r.host.Operations();
    // One 17 comes from the click, so more than one means the key began a gesture too.
    EXPECT_GT(std::count(ops.begin(), ops.end(), 17), 1) << "the key touched the parameter again";
    EXPECT_EQ(OpenGestures(r.host), 0);
}

// A touch's gesture ends with a double tap's text entry, with the touch map
// cleared, with the deletion of its control and with the GUI's disposal.
TEST_F(GUIInput, EveryWayATouchEndsEndsItsGesture)
{
    tl::Platform::UseManualMicrosecondClock(5000000);
    // E takes text and also follows a vertical drag, so touching it begins a gesture that has to
    // be over once the text entry is done.
    const std::string typing = ControlXML("E", "TextEntry", "200 10 60 60", "",
                                          "<Flags><ReciveTextEntery/></Flags><MaxSelection>3</MaxSelection>"
                                          "<ParameterList><Param Name=\"E\"><RegisterType>MouseVertical</RegisterType>"
                                          "<TextWin Type=\"Value\"/></Param></ParameterList>");
    auto& r = Make(Slider("V", "10 20 40 120") + typing, ParameterXML("V") + ParameterXML("E"), true);
    AddAutomation(r, {0, 1});
    int32_t id = 0;
    auto tap = [&r, &id](short x, short y) {
        Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, x, y)});
        Send(*r.gui, {MakeTouch(id, PVM::eTouchUp, x, y)});
    };
    // The double tap's text entry is cancelled: no script.
    tap(220, 30);
    tl::Platform::AdvanceManualMicrosecondClock(100000);
    // The second tap is sent in halves, to see the gesture open between them; its up then starts
    // the text entry.
    Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, 220, 30)});
    EXPECT_EQ(OpenGestures(r.host), 1);
    Send(*r.gui, {MakeTouch(id, PVM::eTouchUp, 220, 30)});
    EXPECT_TRUE(r.gui->GetTouchMap().empty());
    EXPECT_EQ(OpenGestures(r.host), 0) << "after the double tap";
    // Past the double-tap time, so the next touches count as first ones.
    tl::Platform::AdvanceManualMicrosecondClock(2000000);

    // From here on no touch is lifted: clearing the map, deleting the control and disposing of the
    // GUI each have to send the end themselves.
    Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, 30, 80)});
    EXPECT_EQ(OpenGestures(r.host), 1);
    EXPECT_EQ(r.gui->ClearTouchEventsMap(), tl::eNoErr);
    EXPECT_EQ(OpenGestures(r.host), 0) << "after ClearTouchEventsMap";

    Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, 30, 80)});
    EXPECT_EQ(OpenGestures(r.host), 1);
    EXPECT_EQ(r.gui->DeleteControl(r.Control("V"), true), tl::eNoErr);
    EXPECT_TRUE(r.gui->GetTouchMap().empty());
    EXPECT_EQ(OpenGestures(r.host), 0) << "after the control's deletion";

    Send(*r.gui, {MakeTouch(++id, PVM::eTouchDown | PVM::eTouchPrimary, 220, 30)});
    EXPECT_EQ(OpenGestures(r.host), 1);
    r.gui->Dispose();
    EXPECT_EQ(OpenGestures(r.host), 0) << "after the disposal";
}

// The mouse's gesture ends with the disposal too.
TEST_F(GUIInput, DisposalEndsAMouseGesture)
{
    auto& r = Make(Slider("V", "10 20 40 120"), ParameterXML("V"));
    AddAutomation(r, {0});
    auto down = At(30, 80);
    r.gui->DoMouseDown(down);
    EXPECT_EQ(OpenGestures(r.host), 1);
    // No mouse-up was sent, so the end of the gesture has to come from Dispose().
    r.gui->Dispose();
    EXPECT_EQ(OpenGestures(r.host), 0);
}

} // namespace
