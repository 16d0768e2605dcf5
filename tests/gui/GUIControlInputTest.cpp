/*
 * Drives ZCGUIControl with synthetic mouse, wheel, touch, key and text input, and checks its hit
 * tests, geometry, redraw marks and cursors. Most cases parse a control from a short XML string
 * against a rig that holds the parameters, send it a PVM_Event, then read parameter states or
 * recorded updates back from the rig. State in the rig and the control persists within a case, so
 * many assertions depend on the calls before them. The alpha, frozen-control and chain cases build
 * their own algorithm and GUI objects, since they need particular images, a plug-in path or a host
 * callback.
 */
#include "gui/ZCGUIControl.h"

#include "gui/ZCStaticText.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformHostShell.h"
#include "support/GUIControlRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using PVM_Event = tl::PluginViewManager::ZCEventData;

namespace {

// Builds an event in which exactly the listed modifiers are down; an empty list gives an event
// with none.
PVM_Event EventWith(const std::vector<tl::ZEModifier>& down = {})
{
    PVM_Event e;
    // Four initialisers: a kModifierCount below four would not compile, and a larger one still
    // starts its extra entries at false.
    bool m[tl::kModifierCount] = {false, false, false, false};
    for (tl::ZEModifier d : down)
        m[d] = true;
    e.SetAllKeyModifiers(m);
    return e;
}

// Serves as a parameter's mouse delta function that leaves the delta as it is, so the conversion
// can be checked with exact numbers.
double Identity(double d)
{
    return d;
}

} // namespace

// A drag of dy moves each "MouseVertical" registration whose modifiers equal
// the event's with Control left out, in the control's step direction.
TEST(GUIControlInput, DragTable)
{
    // One drag. `param` indexes both the `names` array below and the rig's parameters, `flags` is
    // raw XML placed inside the Flags element, and `expected` lists the requested states in order,
    // where an empty list means that no request may be made.
    struct Case {
        const char* what;
        uint32_t param;
        const char* type;
        const char* flags;
        std::vector<tl::ZEModifier> down;
        double dy;
        std::vector<double> expected;
    };
    // Cont and Cyclic start at state 500, so a drag of 10 asks for 510, or for 490 where the
    // opposite direction applies. The two Control rows give the same 510 whether or not the
    // registration names Primary.
    const Case cases[] = {
        {"plain drag", kCont, "MouseVertical", "", {}, 10, {510}},
        {"opposite on a discrete parameter", kThree, "MouseVertical", "<SetOppositeNextState/>", {}, 1, {1}},
        {"opposite on a cyclic control", kCyclic, "MouseVertical", "<SetOppositeNextState/>", {}, 10, {490}},
        {"opposite ignored on a continuous one", kCont, "MouseVertical", "<SetOppositeNextState/>", {}, 10, {510}},
        {"Control is left out", kCont, "MouseVertical:Primary", "", {tl::eModifierControl}, 10, {510}},
        {"Control down, no modifier registered", kCont, "MouseVertical", "", {tl::eModifierControl}, 10, {510}},
        {"Shift must match", kCont, "MouseVertical", "", {tl::eModifierShift}, 10, {}},
        {"horizontal only", kCont, "MouseHorizontal", "", {}, 10, {}},
        {"non-finite delta moves nothing", kCont, "MouseVertical", "", {}, INFINITY, {}},
    };
    // The order has to match the rig's parameter constants, because a row's `param` picks its name
    // here and its updates from the rig.
    const char* names[kRigParams] = {"Cont", "Three", "Cyclic", "Drag", "DisplayOnly", "ConstDisabled", "NoStates"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIControlRig rig;
        auto control = rig.Make(ControllerXML("K", "0 0 50 50",
                                              std::string("<Flags>") + c.flags + "</Flags><ParameterList>" +
                                                  ParamXML(names[c.param], {c.type}) + "</ParameterList>"));
        control->FinishCreate();
        // Takes off whatever creation recorded, so that the list compared after the drag holds
        // only the drag's own requests.
        rig.Updates(c.param);
        PVM_Event e = EventWith(c.down);
        bool before[tl::kModifierCount];
        // Snapshot for the comparison after the drag: matching leaves Control out, but the
        // caller's event must come back with its modifiers unchanged.
        e.GetAllKeyModifiers(before);
        // No buffer chain is expected from this rig; the requests are seen through its updates.
        // RequestsComeBackAsOneChain covers a returned chain.
        EXPECT_EQ(control->MouseDrag(e, 0, c.dy, nullptr), nullptr);
        EXPECT_EQ(rig.Updates(c.param), c.expected);
        // The event and the registration get their Primary flag back.
        EXPECT_TRUE(e.CompareKeyModifiers(before));
        // The expected flag is derived from the row's type string, so it is true just for
        // "MouseVertical:Primary" and also shows that a plain registration does not gain the flag.
        EXPECT_EQ(control->GetParamDataVec()[0].GetRegisterModifier(tl::eModifierControl),
                  std::string(c.type).find("Primary") != std::string::npos);
    }
}

// Discrete parameters take one state per 96 accumulated units and carry the
// rest (truncated toward zero); continuous ones scale by the resolution,
// which an empty drag rectangle leaves at 0: no delta, no request.
TEST(GUIControlInput, MouseDeltaConversion)
{
    GUIControlRig rig;
    rig.alg.m_Params[kThree].SetMouseDeltaFunc(&Identity);
    rig.alg.m_Params[kCont].SetMouseDeltaFunc(&Identity);
    auto control = rig.Make(ControllerXML("K", "0 0 50 50",
                                          "<ParameterList>" + ParamXML("Three", {"MouseVertical"}) +
                                              ParamXML("Cont", {"MouseVertical"}) + "</ParameterList>"));
    // Read from the control instead of being written as a number, so the expectations hold for
    // whatever step Three has. A step of 0 would make every product below 0 and prove nothing,
    // hence the assert.
    const double step = control->GetParamDataVec()[0].GetActiveControllerParameterStateStep();
    ASSERT_GT(step, 0);
    // Pixels fed in, whole states expected out, and the remainder expected to stay in the
    // accumulator.
    struct Step {
        double pixels, states, carried;
    };
    // Shared by all the steps below, so their order matters: each starts from the remainder the
    // previous one left.
    double accumulator = 0;
    // Traced: 50 is below 96 and stays; 50 + 50 = 100 gives one state and leaves 4; 4 - 100 = -96
    // gives -1 and leaves 0; -50 stays; -50 - 150 = -200 gives -2 and leaves -8; -8 + 150 = 142
    // gives 1 and leaves 46. Rounding down instead of toward zero would already turn the lone -50
    // into a state of -1.
    for (const Step& s : {Step{50, 0, 50}, Step{50, 1, 4}, Step{-100, -1, 0}, Step{-50, 0, -50}, Step{-150, -2, -8},
                          Step{150, 1, 46}}) {
        SCOPED_TRACE(s.pixels);
        EXPECT_EQ(control->ConvertMouseDeltaFromPixelsToState(s.pixels, accumulator, 0, 100), s.states * step);
        EXPECT_EQ(accumulator, s.carried);
    }

    const double states = control->GetParamDataVec()[1].GetNumStates();
    double unused = 0;
    // For the continuous parameter, 10 pixels at a resolution of 200 are a twentieth of its number
    // of states, with nothing rounded to whole steps.
    EXPECT_DOUBLE_EQ(control->ConvertMouseDeltaFromPixelsToState(10, unused, 1, 200), states * 10 / 200);
    // A negative resolution is treated like 0. Dividing by 0 would give an infinite delta, and by
    // -4 a drag in the wrong direction.
    for (short resolution : {short(0), short(-4)}) {
        const double delta = control->ConvertMouseDeltaFromPixelsToState(10, unused, 1, resolution);
        EXPECT_EQ(delta, 0.0) << resolution;
        // Clears the record before the drag, so that the empty list below speaks for the zero
        // delta alone.
        rig.Updates(kCont);
        PVM_Event e;
        control->MouseDrag(e, 0, delta, nullptr);
        EXPECT_TRUE(rig.Updates(kCont).empty());
    }
    // Index 7 is past the two registrations and must yield 0 rather than read beyond them.
    EXPECT_EQ(control->ConvertMouseDeltaFromPixelsToState(10, unused, 7, 100), 0.0);
}

// A wheel step always lands on a different displayed value.
TEST(GUIControlInput, WheelMovesToTheNextDifferentValue)
{
    GUIControlRig rig;
    // A real-world range of 0 to 10 in steps of 1 is coarse enough for neighbouring states to
    // share a value. A wheel step of one state from 500 could then show no change, so the control
    // has to go further.
    rig.alg.m_Params[kCont].SetScaleLin(0, 10, 1);
    rig.SetState(kCont, 500);
    auto control = rig.Make(
        ControllerXML("K", "0 0 50 50", "<ParameterList>" + ParamXML("Cont", {"MouseVertical"}) + "</ParameterList>"));
    const double before = rig.alg.GetParamRealWorld(kCont);
    PVM_Event e = EventWith({tl::eModifierControl});
    control->MouseWheel(e, 0, 1, nullptr);
    // Only the direction and a changed value are required; the exact state reached is left open.
    EXPECT_GT(rig.alg.GetParamState(kCont), 500);
    EXPECT_NE(rig.alg.GetParamRealWorld(kCont), before);
    // Control was down during the wheel step and must still be set in the caller's event
    // afterwards.
    EXPECT_TRUE(e.GetKeyModifiers()[tl::eModifierControl]);

    // A step that changes the value goes by its own size.
    GUIControlRig fine;
    // With the rig's default scale each state has its own value, so a step of 3 from 500 lands on
    // 503 without being extended.
    auto knob = fine.Make(
        ControllerXML("K", "0 0 50 50", "<ParameterList>" + ParamXML("Cont", {"MouseVertical"}) + "</ParameterList>"));
    PVM_Event plain;
    knob->MouseWheel(plain, 0, 3, nullptr);
    EXPECT_EQ(fine.alg.GetParamState(kCont), 503);
}

// "MouseUp" steps one state per click; not after a changing drag under
// "NoMouseUpAfterDrag", and not on the right click that opens the MIDI popup.
TEST(GUIControlInput, MouseUpToggles)
{
    // One press, optional drag and release. A `dragDy` of 0 means that MouseDrag is not called at
    // all, and `expected` is the state after release, starting from 0.
    struct Case {
        const char* what;
        const char* flags;
        double dragDy;
        bool right;
        tl::PluginViewManager::ZEClickCount clicks;
        double expected;
    };
    // With two states, a drag of 1 goes from 0 to 1 and the release then steps on and wraps back
    // to 0. Under NoMouseUpAfterDrag the release is ignored and 1 stays. A drag of -1 at state 0
    // has nowhere to go, so it does not count as a change and the release still steps to 1.
    const Case cases[] = {
        {"click toggles", "", 0, false, tl::PluginViewManager::eClickSingle, 1},
        {"drag then up toggles back", "", 1, false, tl::PluginViewManager::eClickSingle, 0},
        {"no mouse up after a changing drag", "<NoMouseUpAfterDrag/>", 1, false, tl::PluginViewManager::eClickSingle,
         1},
        {"unchanged drag still toggles", "<NoMouseUpAfterDrag/>", -1, false, tl::PluginViewManager::eClickSingle, 1},
        {"right click for MIDI", "<CanAttachToMIDI/>", 0, true, tl::PluginViewManager::eClickSingle, 0},
        {"right double click steps", "<CanAttachToMIDI/>", 0, true, tl::PluginViewManager::eClickDouble, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIControlRig rig;
        // Two states make each step a toggle, which lets the table tell one step (1) from two (0).
        rig.alg.m_Params[kThree].SetScaleToggle(2);
        rig.SetState(kThree, 0);
        auto control =
            rig.Make(ControllerXML("T", "0 0 50 50",
                                   std::string("<Flags>") + c.flags + "</Flags><ParameterList>" +
                                       ParamXML("Three", {"MouseUp", "MouseVertical"}) + "</ParameterList>"));
        control->FinishCreate();
        PVM_Event e;
        e.SetMouseButtonPressed(tl::PluginViewManager::eMouseButtonRight, c.right);
        e.SetMouseClickCount(c.clicks);
        bool handled = true;
        control->MouseDown(e, nullptr, handled);
        if (c.dragDy != 0)
            control->MouseDrag(e, 0, c.dragDy, nullptr);
        control->MouseUp(e);
        EXPECT_EQ(rig.alg.GetParamState(kThree), c.expected);
        // The release has to clear the drag mark in every row, including those whose drag changed
        // the state, or the next click would be taken for the end of that drag.
        EXPECT_FALSE(control->IsDraggedAndChanged());
    }

    // One-shot skips.
    GUIControlRig rig;
    rig.alg.m_Params[kThree].SetScaleToggle(2);
    rig.SetState(kThree, 0);
    auto control = rig.Make(
        ControllerXML("T", "0 0 50 50", "<ParameterList>" + ParamXML("Three", {"MouseUp"}) + "</ParameterList>"));
    PVM_Event e;
    // The flag covers a single release: the first MouseUp uses it up and leaves 0, the second
    // steps to 1.
    control->SetSkipNextMouseUp(true);
    control->MouseUp(e);
    EXPECT_EQ(rig.alg.GetParamState(kThree), 0);
    control->MouseUp(e);
    EXPECT_EQ(rig.alg.GetParamState(kThree), 1);
}

// Arrows step to the next different state; they are handled even when
// nothing moves. The cursor position of the last press becomes
// window-relative on release.
TEST(GUIControlInput, KeysAndCursorPosition)
{
    GUIControlRig rig;
    rig.alg.m_Params[kThree].SetScaleToggle(2);
    rig.SetState(kThree, 0);
    auto control = rig.Make(
        ControllerXML("T", "0 0 50 50", "<ParameterList>" + ParamXML("Three", {"MouseDown"}) + "</ParameterList>"));
    PVM_Event e;
    e.SetKeyCode(tl::PluginViewManager::eKeyUp);
    // `handled` is set back to false before each key, so a true value can only come from that call
    // and not from the key before.
    bool handled = false;
    control->Key(e, handled);
    EXPECT_TRUE(handled);
    // The parameter is registered for MouseDown only, yet the up arrow steps it from 0 to 1.
    EXPECT_EQ(rig.alg.GetParamState(kThree), 1);
    handled = false;
    e.SetKeyCode(tl::PluginViewManager::eKeyLeft);
    control->Key(e, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(rig.alg.GetParamState(kThree), 1);
    handled = false;
    // Space is not one of the stepping keys, so the control must leave the event to others.
    e.SetKeyCode(tl::PluginViewManager::eKeySpace);
    control->Key(e, handled);
    EXPECT_FALSE(handled);

    PVM_Event click;
    // On release the window offset is subtracted from the location: 70 - 20 = 50 and 90 - 30 = 60,
    // the point checked at the end.
    click.SetMouseLocation({70, 90});
    click.SetParentWindowOffset({20, 30});
    click.SetMouseClickCount(tl::PluginViewManager::eClickDouble);
    // The string is the flag's lookup key, so its spelling must stay as it is here.
    control->SetControlFlag("ReciveTextEntery", true);
    // Starts out true, so that the false checked below must have been written by MouseDown.
    handled = true;
    control->MouseDown(click, nullptr, handled);
    EXPECT_FALSE(handled); // a double click asks for text entry
    control->MouseUp(click);
    EXPECT_EQ(control->GetCursorPosOnRelease(), (tl::ZCPoint2D<short>(50, 60)));
}

// Typed text goes to every registration but "DisplayOnly" ones; a control
// without registrations takes none.
TEST(GUIControlInput, EnterText)
{
    GUIControlRig rig;
    auto control = rig.Make(ControllerXML("K", "0 0 50 50",
                                          "<ParameterList>" + ParamXML("Cont", {"MouseVertical"}) +
                                              ParamXML("Cyclic", {"DisplayOnly"}) + "</ParameterList>"));
    // Starts as rejected, so acceptance has to come from the call itself.
    tl::ETranslateTextRetType result = tl::eTranslateTextRejected;
    control->EnterText(tl::ZCFixedString<63>("25"), result);
    EXPECT_EQ(result, tl::eTranslateTextAccepted);
    // The text is read as a real-world value, not as a state number: "25" gives 25 on the
    // parameter's scale.
    EXPECT_DOUBLE_EQ(rig.alg.GetParamRealWorld(kCont), 25);
    // Cyclic keeps its starting state of 500 because its only registration is DisplayOnly.
    EXPECT_EQ(rig.alg.GetParamState(kCyclic), 500);

    // Made without any XML, so it has no registrations. The result is set back to rejected because
    // the call above left it accepted.
    tl::ZCGUIControl empty(&rig.gui);
    result = tl::eTranslateTextRejected;
    EXPECT_EQ(empty.EnterText(tl::ZCFixedString<63>("25"), result), nullptr);
    EXPECT_EQ(result, tl::eTranslateTextRejected);
}

// Drag limits widen to hold the states; touches act only for drag
// registrations; a pinch moves only registrations with "TouchPinchHorizontal".
TEST(GUIControlInput, LimitsTouchesAndPinch)
{
    GUIControlRig rig;
    rig.SetState(kCont, 700);
    auto control = rig.Make(ControllerXML("K", "0 0 50 50",
                                          "<ParameterList>" + ParamXML("Cont", {"MouseVertical"}) +
                                              ParamXML("Cyclic", {"MouseDrawVertical"}) + "</ParameterList>"));
    // The rectangle's order is top, left, bottom, right. The bottom limit grows from 100 to Cont's
    // state of 700 and the right one from 100 to Cyclic's 500; top and left stay at 0.
    tl::ZURect<double> limits(0, 0, 100, 100);
    PVM_Event e;
    bool handled = true;
    control->MouseDown(e, &limits, handled);
    EXPECT_EQ(limits, (tl::ZURect<double>(0, 0, 700, 500)));

    auto pinch = rig.Make(ControllerXML("P", "0 0 50 50",
                                        "<ParameterList>" + ParamXML("Cont", {"TouchPinchVertical"}) +
                                            ParamXML("Cyclic", {"TouchPinchHorizontal", "TouchPinchVertical"}) +
                                            "</ParameterList>"));
    rig.alg.updates.clear();
    // Cyclic has both pinch types and takes both deltas, 500 + 5 + 7 = 512. Cont has only the
    // vertical type and stays at 700, although the vertical delta is not 0.
    pinch->TouchPinchGesture(5, 7);
    EXPECT_EQ(rig.alg.GetParamState(kCont), 700);
    EXPECT_EQ(rig.alg.GetParamState(kCyclic), 512);

    auto toggle = rig.Make(
        ControllerXML("T", "0 0 50 50", "<ParameterList>" + ParamXML("Three", {"MouseUp"}) + "</ParameterList>"));
    // Emptied so that the pinch's updates are not mistaken for ones made by the touch.
    rig.alg.updates.clear();
    EXPECT_EQ(toggle->TouchUp(e), nullptr);
    EXPECT_TRUE(rig.alg.updates.empty());
}

// Resize moves the windows that had the control's rectangle and leaves the
// others; Move carries every window along.
TEST(GUIControlInput, ResizeAndMove)
{
    GUIControlRig rig;
    // The position reads left, top, width, height, so the bounds start as top 20, left 10, bottom
    // 50, right 50. The value window has no rectangle of its own and shares the control's, while
    // the units window has a separate one.
    auto control = rig.Make(ControllerXML(
        "K", "10 20 40 30",
        "<ParameterList>" +
            ParamXML("Cont", {"MouseVertical"},
                     "<TextWin Type=\"Value\"/><TextWin Type=\"Units\"><PositionRect left=\"60\" top=\"20\" "
                     "width=\"30\" height=\"10\"/></TextWin>") +
            "</ParameterList>"));
    const tl::ZCParamRegistrationData& r = control->GetParamDataVec()[0];
    ASSERT_NE(r.GetValueWin(), nullptr);
    ASSERT_NE(r.GetUnitsWin(), nullptr);
    // Width comes first: the right edge becomes 10 + 100 = 110 and the bottom 20 + 50 = 70, with
    // the top left corner fixed.
    control->Resize(100, 50);
    EXPECT_EQ(control->GetBounds(), (tl::ZURect<short>(20, 10, 70, 110)));
    EXPECT_EQ(r.GetValueWin()->GetDrawableRect(), control->GetBounds());
    EXPECT_EQ(r.GetUnitsWin()->GetDrawableRect(), (tl::ZURect<short>(20, 60, 30, 90)));
    EXPECT_EQ(control->GetValueRect(), control->GetBounds());

    // Takes an absolute position. Going from left 10, top 20 to 0, 0 shifts everything by -10 and
    // -20, so the units window goes from top 20, left 60 to top 0, left 50.
    control->Move(0, 0);
    EXPECT_EQ(control->GetBounds(), (tl::ZURect<short>(0, 0, 50, 100)));
    EXPECT_EQ(r.GetValueWin()->GetDrawableRect(), control->GetBounds());
    EXPECT_EQ(r.GetUnitsWin()->GetDrawableRect(), (tl::ZURect<short>(0, 50, 10, 80)));
}

// The hit test's quick answer for points outside the control's rectangle
// follows every move of what it covers: the control, its value windows and
// image rectangles, and registrations made or dropped after it was asked.
TEST(GUIControlInput, HitBoundsFollowMovesResizesAndRegistrations)
{
    GUIControlRig rig;
    auto control = rig.Make(
        ControllerXML("K", "10 20 40 30",
                      "<ParameterList>" +
                          ParamXML("Cont", {"MouseVertical"},
                                   "<TextWin Type=\"Value\"><PositionRect left=\"100\" top=\"100\" width=\"20\" "
                                   "height=\"10\"/></TextWin>") +
                          "</ParameterList>"));
    using P = tl::ZCPoint2D<short>;
    using R = tl::ZURect<short>; // top, left, bottom, right
    // Points are x, y while rectangles start with top, left; keep the two orders apart when
    // changing the numbers.
    auto inside = [&](short x, short y) { return control->IsInside(P(x, y)); };
    // The value window covers x 100 to 120 and y 100 to 110, the control x 10 to 50 and y 20 to
    // 50. These first queries also make the control work out its hit bounds, so the later ones
    // show whether a change refreshes them.
    EXPECT_TRUE(inside(105, 105));
    EXPECT_TRUE(inside(15, 25));
    EXPECT_FALSE(inside(5, 5));
    EXPECT_FALSE(inside(200, 200));

    control->Move(0, 0); // the value window goes along, by -10, -20
    EXPECT_FALSE(inside(105, 105));
    EXPECT_TRUE(inside(95, 85));
    EXPECT_FALSE(inside(45, 25));
    // The control now covers x 0 to 100 and y 0 to 50, which takes in (95, 45). The value window
    // has its own rectangle, so it stays at y 80 to 90 and still answers for (95, 85).
    control->Resize(100, 50);
    EXPECT_TRUE(inside(95, 45));
    EXPECT_TRUE(inside(95, 85));

    // A registration made after the bounds were cached, with a window far off.
    tl::ZCParamRegistrationData late(&rig.alg, 0, false, tl::ZCRegisterInfo());
    auto* window = new tl::ZCStaticText(rig.container);
    window->SetDrawableRect(R(200, 200, 220, 260));
    late.SetValueWin(window);
    // Filling in the registration object does not affect the control until Register. Asking here
    // also leaves bounds without the new window in place just before it is added.
    EXPECT_FALSE(inside(210, 205));
    ASSERT_EQ(control->Register(late), 0);
    EXPECT_TRUE(inside(210, 205));

    // Windows and image rectangles moved through the registrations.
    tl::ZCParamRegistrationData& first = control->GetParamDataVec()[0];
    // The window is moved directly, without a call on the control, so the hit bounds must pick up
    // the change by themselves.
    first.GetValueWin()->SetDrawableRect(R(300, 300, 310, 340));
    EXPECT_FALSE(inside(95, 85));
    EXPECT_TRUE(inside(305, 305));
    first.SetImageRect(R(400, 400, 410, 410));
    EXPECT_TRUE(inside(405, 405));

    // Drops the registrations along with their windows and image rectangle, so `first` must not be
    // used from here on. Only the control's own rectangle still answers.
    control->UnRegisterAll();
    EXPECT_FALSE(inside(305, 305));
    EXPECT_FALSE(inside(210, 205));
    EXPECT_TRUE(inside(95, 45));
}

// The alpha mask decides inside; scale marks rescue a point the mask keeps;
// value windows count unless "IgnoreMouseOnTextWin"; the rubber band finds
// opaque pixels and checks the last hit first.
TEST(GUIControlInput, AlphaHitTests)
{
    // 64 x 64, opaque in columns 0..31; the marks mask opaque in rows 0..7.
    AlphaImages images({{500, 64, 64, 0, 0, 32, 64}, {501, 64, 64, 0, 0, 64, 8}, {502, 64, 64, 0, 0, 0, 0}});
    tl::TolvaComponentInfo info;
    RegistrationAlgorithm alg(info, images.container);
    alg.m_Params.resize(1);
    alg.m_Params[0].m_Name = "Cont";
    alg.m_Params[0].SetScaleLin(0, 100, 0.001);
    GUIDouble gui(images.container, &alg);
    // Builds a control at 100, 100 with the given alpha mask and with image 501 as its marks mask.
    // Its value window lies below it, at y 170 to 182. The controls are constructed on `gui`,
    // which is declared earlier and therefore outlives them.
    auto make = [&](const std::string& flags, short mask) {
        auto c = std::make_unique<tl::ZCGUIControl>(&gui);
        auto root = Parse(ControllerXML(
            "K", "100 100 64 64",
            "<Flags>" + flags + "</Flags><ImageList><Image Type=\"AlphaSelection\" ResID=\"" + std::to_string(mask) +
                "\"/><Image Type=\"ScaleMarksMask\" ResID=\"501\"/></ImageList><ParameterList>" +
                ParamXML("Cont", {"MouseVertical"},
                         "<TextWin Type=\"Value\"><PositionRect left=\"100\" top=\"170\" width=\"64\" "
                         "height=\"12\"/></TextWin>") +
                "</ParameterList>"));
        c->ReadFromXMLWithAlg(root.get(), &alg, true);
        return c;
    };
    using P = tl::ZCPoint2D<short>;
    struct Case {
        const char* flags;
        P point;
        bool inside;
    };
    // Subtract 100 to get the mask pixel. (105, 150) is column 5, opaque; (140, 150) is column 40,
    // transparent; x 99 is left of the control; (120, 175) lies in the value window. (140, 103) is
    // transparent in the alpha mask but falls in row 3 of the marks mask, so it counts with
    // JumpToScaleMarks, while row 50 does not.
    const Case cases[] = {
        {"", P(105, 150), true},
        {"", P(140, 150), false},
        {"", P(99, 150), false},
        {"", P(120, 175), true},
        {"<IgnoreMouseOnTextWin/>", P(120, 175), false},
        {"<JumpToScaleMarks/>", P(140, 103), true},
        {"<JumpToScaleMarks/>", P(140, 150), false},
    };
    for (const Case& c : cases) {
        auto control = make(c.flags, 500);
        EXPECT_EQ(control->IsPointInside(c.point, nullptr), c.inside)
            << c.flags << " " << c.point.x << "," << c.point.y;
    }

    auto control = make("<IgnoreMouseOnTextWin/>", 500);
    using R = tl::ZURect<short>;
    // The rectangle overlaps the control, but only in columns 40 to 63, where the mask is
    // transparent.
    EXPECT_FALSE(control->DoYouIntersect(R(100, 140, 164, 164), nullptr));
    // Covers rows 10 to 19 from column 20 on. The first opaque pixel is column 20, row 10, and it
    // is stored relative to the control.
    EXPECT_TRUE(control->DoYouIntersect(R(110, 120, 120, 164), nullptr));
    EXPECT_EQ(control->GetLastAlphaHit(), (P(20, 10)));
    // A fresh search of the whole control would meet the opaque pixel at 0, 0 first, so an
    // unchanged (20, 10) proves that the stored hit was tried before any search.
    EXPECT_TRUE(control->AnalyzeIfSelectRectTouchesAlphaSelection(R(100, 100, 164, 164), nullptr));
    EXPECT_EQ(control->GetLastAlphaHit(), (P(20, 10))); // the last hit answers at once
    EXPECT_FALSE(control->AnalyzeIfSelectRectTouchesAlphaSelection(R(0, 0, 10, 10), nullptr));
    control->SetControlFlag("NoMultipleSelection", true);
    // The same rectangle that was hit above is refused once multiple selection is switched off.
    EXPECT_FALSE(control->DoYouIntersect(R(110, 120, 120, 164), nullptr));

    // Image 502 has no opaque pixel, so neither a rectangle around the whole control nor a point
    // within it may count.
    auto clear = make("<IgnoreMouseOnTextWin/>", 502);
    EXPECT_FALSE(clear->AnalyzeIfSelectRectTouchesAlphaSelection(R(0, 0, 500, 500), nullptr));
    EXPECT_FALSE(clear->IsPointInside(P(110, 110), nullptr));
}

// Disabled modes, "Hidden", cursors, redraw marks and pointer updates.
TEST(GUIControlInput, StateAndRedraw)
{
    GUIControlRig rig(tl::eGUIFlagNoAlwaysDraw);
    auto hidden = rig.Make(ControllerXML("H", "0 0 50 50", "<MaxSelection>3</MaxSelection><Flags><Hidden/></Flags>"));
    EXPECT_TRUE(hidden->IsHidden());
    EXPECT_TRUE(hidden->IsDisabled());
    // Hiding only masks the configured maximum of 3: it reads as 0 while hidden and is back once
    // the flag is cleared.
    EXPECT_EQ(hidden->GetMaxSelection(), 0);
    hidden->SetControlFlag("Hidden", false);
    EXPECT_FALSE(hidden->IsHidden());
    EXPECT_EQ(hidden->GetMaxSelection(), 3);

    // "WhenAllDisabled" follows only when every parameter is disabled.
    rig.alg.m_Params[kConstDisabled].UpdateDisabledMode(1, tl::eSetupA);
    auto both = rig.Make(ControllerXML("B", "0 0 50 50",
                                       "<DisableMode>WhenAllDisabled</DisableMode><Flags><HideWhenDisabled/></Flags>"
                                       "<ParameterList>" +
                                           ParamXML("Cont", {"MouseVertical"}) +
                                           ParamXML("ConstDisabled", {"MouseVertical"}) + "</ParameterList>"));
    // Cont is still enabled, so under WhenAllDisabled the control stays enabled, and
    // HideWhenDisabled has nothing to act on.
    EXPECT_FALSE(both->IsDisabled());
    EXPECT_FALSE(both->ShouldDisableGUIControl(1));
    EXPECT_FALSE(both->IsHidden());
    auto one = rig.Make(ControllerXML("O", "0 0 50 50",
                                      "<Flags><HideWhenDisabled/></Flags><ParameterList>" +
                                          ParamXML("ConstDisabled", {"MouseVertical"}) + "</ParameterList>"));
    // Without that mode, a control whose only parameter is disabled is itself disabled, and the
    // flag then hides it as well.
    EXPECT_TRUE(one->IsDisabled());
    EXPECT_TRUE(one->IsHidden());

    auto knob = rig.Make(ControllerXML("K", "0 0 50 50",
                                       "<Flags><DisplayCursor/></Flags><DependentsList><Dependent>H</Dependent>"
                                       "<Dependent>Nobody</Dependent><DrawDependent>O</DrawDependent>"
                                       "</DependentsList><ParameterList>" +
                                           ParamXML("Cont", {"MouseVertical"},
                                                    "<TextWin Type=\"Value\"/>"
                                                    "<TextWin Type=\"Units\"/>") +
                                           "</ParameterList>"));
    // Turns the dependent names into pointers, so H and O have to exist by now. "Nobody" matches
    // no control and is dropped, which leaves one dependent and an empty list of names.
    knob->FinishCreate();
    ASSERT_EQ(knob->GetControlDependentsVector().size(), 1u);
    EXPECT_EQ(knob->GetControlDependentsVector()[0], hidden.get());
    EXPECT_TRUE(knob->GetControlDependentsIDs().empty());
    ASSERT_EQ(knob->GetControlDrawDependentsVector().size(), 1u);

    // One mark lasts two passes, and marks the draw dependents too.
    while (knob->NeedToRedrawControl())
        knob->UpdateRedrawControl();
    // Uses up the marks left from creation on both controls, so that the counts below come from
    // UpdatePointer alone.
    while (one->NeedToRedrawControl())
        one->UpdateRedrawControl();
    rig.SetState(kCont, 250);
    tl::ZCParamRegistrationData& r = knob->GetParamDataVec()[0];
    // A marker text: UpdatePointer must rewrite the value window and leave the units window
    // untouched.
    r.GetUnitsWin()->SetText("stale");
    knob->UpdatePointer(0);
    // Only index 0 is registered; index 5 must be ignored and leave the counts below at 2.
    knob->UpdatePointer(5);
    EXPECT_EQ(knob->GetRedrawCount(), 2);
    EXPECT_EQ(one->GetRedrawCount(), 2);
    tl::ZCFixedString<127> shown;
    rig.alg.GetParamValueString(kCont, shown);
    EXPECT_EQ(r.GetValueWin()->GetText(), shown);
    EXPECT_EQ(std::string(r.GetUnitsWin()->GetText().c_str()), "stale");
    knob->UpdateRedrawControl();
    knob->UpdateRedrawControl();
    // One pass more than the two marked, to show that the count stops at zero instead of going
    // below it.
    knob->UpdateRedrawControl();
    EXPECT_FALSE(knob->NeedToRedrawControl());

    // The second cursor for a vertical lead registration; the arrow outside.
    PVM_Event e;
    knob->MouseOver(e, true, nullptr);
    // Cursor indexes start at 0, so 1 is the second one.
    EXPECT_EQ(rig.gui.CurrentCursor(), 1);
    EXPECT_TRUE(knob->IsMouseOver());
    knob->MouseOver(e, false, nullptr);
    EXPECT_EQ(tl::Platform::GetCurrentCursor(), tl::Platform::StandardArrowCursor());
}

// A control with "HasDynamicGUI_OnInit" hides when the diagnostics folder
// holds "FreezeDynamicGUI_Controls".
TEST(GUIControlInput, FrozenDynamicControlsHide)
{
    const std::string root = MakeTempDir("freeze");
    std::filesystem::create_directories(root + "/Plugins/Diagnostics/FreezeDynamicGUI_Controls");
    std::filesystem::create_directories(root + "/A/B");
    WriteFile(root + "/A/B/Plug.so", "");
    // Only the plug-in path differs between the passes. The diagnostics folder is looked up
    // relative to it: from A/B under the root it is found, from the root itself it is not.
    for (bool frozen : {true, false}) {
        tl::TolvaComponentInfo info;
        info.pluginFilePath = tl::FM::ZCStPath((root + (frozen ? "/A/B/Plug.so" : "/Plug.so")).c_str());
        tl::ZTResContainerType* container = nullptr;
        RegistrationAlgorithm alg(info, container);
        GUIDouble gui(container, &alg);
        tl::ZCGUIControl control(&gui);
        // Set by hand because no XML is read, and before FinishCreate so that it is in place when
        // creation ends.
        control.SetControlFlag("HasDynamicGUI_OnInit", true);
        control.FinishCreate();
        EXPECT_EQ(control.IsHidden(), frozen);
    }
}

// Every request of one input call comes back as one chain, joined through the
// GUI's host operation 3; the host sees no buffer left once it is freed.
TEST(GUIControlInput, RequestsComeBackAsOneChain)
{
    ChainRig chains(500);
    ASSERT_EQ(chains.alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, chains.ref), 0);
    GUIDouble gui(chains.container, &chains.alg);
    auto control = std::make_unique<tl::ZCGUIControl>(&gui);
    auto root =
        Parse(ControllerXML("K", "0 0 50 50",
                            "<ParameterList>" + ParamXML("A", {"MouseVertical"}) + ParamXML("B", {"MouseVertical"}) +
                                ParamXML("C", {"MouseHorizontal"}) + "</ParameterList>"));
    control->ReadFromXMLWithAlg(root.get(), &chains.alg, true);
    // Drops what creation logged, so that the host's record begins with the drag.
    chains.host.ClearLog();
    PVM_Event e;
    // The vertical delta of 6 reaches A and B, the horizontal one of 4 reaches C. That makes three
    // requests with one buffer each, and chaining three takes two joins.
    tl::ZTBufferChain* chain = control->MouseDrag(e, 4, 6, nullptr);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(gui.joins, 2);
    EXPECT_EQ(chains.alg.updates.size(), 3u);
    EXPECT_EQ(chains.host.LiveBuffers(), 3u);
    // One call on the head must release the whole chain: the live count falls from 3 to 0. Freeing
    // has to come before the final report, which would otherwise be taken with buffers still live.
    EXPECT_EQ(chains.alg.FreeBuffers(chain), 0);
    EXPECT_EQ(chains.host.LiveBuffers(), 0u);
    EXPECT_TRUE(chains.host.FinalReport().empty());
}
