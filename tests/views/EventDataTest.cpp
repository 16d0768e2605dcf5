/*
 * Checks the records that travel with view events: translating keys, calculating with 16-bit
 * points and rectangles, resetting, copying, listing touches and surviving a failed allocation.
 * Mouse values and rectangles sit in the event record itself, while the system message lives in a
 * separate heap block that each copy must own. Most tests need nothing but records they build
 * themselves. Two depend on state outside them: key states have to be set before Reset reads them,
 * and the heap failure hook has to be put back after use.
 */
#include "views/ZCEventData.h"
#include "views/ZCTouchEvent.h"

#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;
using Point = ZCEventData::Point;
using Rect = ZCEventData::Rect;

TEST(KeyTranslation, TableEntriesAndCodesBeyondIt)
{
    struct Case {
        uint32_t virtualKey;
        ZEKeyCode code;
    } cases[] = {
        {8, eKeyBackspace},
        {9, eKeyTab},
        {12, eKeyClear},
        {13, eKeyReturn},
        {27, eKeyEscape},
        {32, eKeySpace},
        {33, eKeyPageUp},
        {34, eKeyPageDown},
        {35, eKeyEnd},
        {36, eKeyHome},
        {37, eKeyLeft},
        {38, eKeyUp},
        {39, eKeyRight},
        {40, eKeyDown},
        {46, eKeyDelete},
        {47, eKeyHelp},
        {96, eKeyNumPad0},
        {100, ZEKeyCode(36)},
        {105, eKeyNumPad9},
        {112, eKeyF1},
        {113, ZEKeyCode(18)},
        {126, eKeyF15},
        {127, eKeyNone},
        {65, eKeyNone},
        {0, eKeyNone},
        {255, eKeyNone},
        // Beyond the table: a posted message may carry any number.
        {256, eKeyNone},
        {300, eKeyNone},
        {0xFFFF, eKeyNone},
        // Only the low 16 bits count.
        {0x10000 + 113, ZEKeyCode(18)},
        {0xFFFF0000u + 8, eKeyBackspace},
    };
    // For 0x10000 + 113 the low 16 bits are 113, so it translates like 113 itself. 256 keeps its
    // value within those bits and must be turned away by a range check instead of reading past the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertVirtualKeyToKeyCode(c.virtualKey), c.code) << c.virtualKey;
    // No key in the table's range may give eKeyEnter; the Return key, 13, gives eKeyReturn.
    for (uint32_t key = 0; key < 256; ++key)
        EXPECT_NE(ConvertVirtualKeyToKeyCode(key), eKeyEnter) << key;
    EXPECT_EQ(GetKeyCharForVirtualKey('A'), 'a');
    EXPECT_EQ(GetKeyCharForVirtualKey('7'), '7');
    // 113 is the F2 key here but also the character code of 'q'. The result 0 shows that a key
    // number is not simply passed through as a character.
    EXPECT_EQ(GetKeyCharForVirtualKey(113), 0);
}

TEST(EventData, MouseDeltaDistanceAndWrapping)
{
    ZCEventData e;
    e.SetMouseLocation(Point(10, 10));
    // Nothing set an old location, yet the first delta is zero and not (10, 10), so a fresh record
    // does not report a jump from the origin.
    e.CalcMouseDelta();
    EXPECT_EQ(e.GetMouseDelta(), Point(0, 0));
    ZCEventData moved;
    moved.SetMouseLocation(Point(13, 7));
    // Set after the new location on purpose: as the record above shows, setting a location on a
    // fresh record leaves no distance to the old one, so the other order could lose this point.
    moved.SetMouseOldLocation(Point(10, 10));
    moved.CalcMouseDelta();
    // The horizontal part is 13 - 10 = 3, the vertical part is old minus new, 10 - 7 = 3.
    EXPECT_EQ(moved.GetMouseDelta(), Point(3, 3)); // upward is positive
    // Calculating also moves the old location up to the current one, so the next delta starts from
    // here.
    EXPECT_EQ(moved.GetMouseOldLocation(), Point(13, 7));
    moved.SetMouseDownLocation(Point(20, -5));
    // 13 - 20 = -7 and 7 - (-5) = 12. Here the vertical part is new minus old, the opposite sign
    // from the delta.
    EXPECT_EQ(moved.GetMouseDistanceFromDragStart(), Point(-7, 12));

    // 16-bit arithmetic wraps.
    ZCEventData wrap;
    wrap.SetMouseLocation(Point(32767, -32768));
    wrap.SetMouseOldLocation(Point(-1, 1));
    wrap.CalcMouseDelta();
    // Horizontally 32767 - (-1) = 32768 wraps to -32768; vertically 1 - (-32768) = 32769 wraps to
    // -32767.
    EXPECT_EQ(wrap.GetMouseDelta(), Point(-32768, -32767));
}

TEST(EventData, TranslateAndScale)
{
    struct Case {
        const char* name;
        double factor; // NaN: translate by (5, -3) instead
        Rect before, after;
        Point pointAfter;
    } cases[] = {
        {"scale 1.5", 1.5, Rect(10, 20, 30, 41), Rect(15, 30, 45, 61), Point(4, -6)},
        {"scale 2", 2.0, Rect(10, 20, 30, 41), Rect(20, 40, 60, 82), Point(8, -12)},
        {"scale -1.5", -1.5, Rect(10, 20, 30, 41), Rect(-15, -30, -45, -61), Point(-4, 6)},
        {"scale 0.5", 0.5, Rect(3, -3, 5, 7), Rect(1, -1, 2, 3), Point(0, 0)},
        {"translate", std::nan(""), Rect(10, 20, 30, 40), Rect(7, 25, 27, 45), Point(9, -9)},
    };
    for (const Case& c : cases) {
        ZCEventData e;
        e.SetRect(c.before);
        e.SetMouseLocation(Point(4, -6));
        e.SetMouseDownLocation(Point(4, -6));
        e.SetMouseDelta(Point(1, 2));
        // NaN compares unequal even to itself, so the marker has to be found with isnan.
        if (std::isnan(c.factor))
            e.Translate(Point(5, -3));
        else
            e.ScaleEventData(c.factor);
        EXPECT_EQ(e.GetRect(), c.after) << c.name;
        EXPECT_EQ(e.GetMouseLocation(), c.pointAfter) << c.name;
        EXPECT_EQ(e.GetMouseOldLocation(), c.pointAfter) << c.name;
        EXPECT_EQ(e.GetMouseDownLocation(), c.pointAfter) << c.name;
        EXPECT_EQ(e.GetMouseDelta(), Point(1, 2)) << c.name; // never touched
    }
    // Factors far outside 16 bits wrap instead of overflowing.
    ZCEventData e;
    e.SetRect(Rect(1, 2, 3, 4));
    e.SetMouseLocation(Point(3, 1));
    // 65537 is 65536 + 1, so in 16 bits each product wraps back to the value it came from: 3 *
    // 65537 = 196611, which leaves 3.
    e.ScaleEventData(65537.0);
    EXPECT_EQ(e.GetRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(e.GetMouseLocation(), Point(3, 1));
    // Infinity has no integer value to wrap, and the expected outcome is a rectangle of zeros.
    e.ScaleEventData(std::numeric_limits<double>::infinity());
    EXPECT_EQ(e.GetRect(), Rect(0, 0, 0, 0));
    e.SetRect(Rect(30000, 0, 0, 0));
    e.ScaleEventData(2.0);
    // 30000 * 2 = 60000 does not fit into 16 bits and becomes 60000 - 65536 = -5536.
    EXPECT_EQ(e.GetRect().top, -5536);
}

TEST(EventData, ResetKeepsWhatTheDispatcherOwnsAndReadsTheModifiers)
{
    ZCEventData e;
    int osEvent = 0, menu = 0;
    // Every field gets a value that differs from its reset state; otherwise the checks after Reset
    // could not tell kept from cleared.
    e.SetRect(Rect(1, 2, 3, 4));
    e.SetControlID(7);
    e.SetCommand(9);
    e.SetMouseDownLocation(Point(5, 6));
    e.SetParentWindowOffset(Point(1, 1));
    e.SetOtherWindowEventOffset(Point(2, 2));
    e.SetOSEvent(&osEvent);
    e.SetMenuRef(&menu);
    // Any non-null address will do, since the test just compares the reference with null.
    e.SetParentViewRef(reinterpret_cast<ZSPluginView*>(&menu));
    e.SetMouseLocation(Point(8, 8));
    e.SetMouseDelta(Point(1, 1));
    e.SetKeyChar('x');
    e.SetKeyCode(eKeyTab);
    e.SetMouseClickCount(eClickDouble);
    e.SetMouseWheelDelta(3);
    e.SetMouseWheelAxis(eMouseWheelVertical);
    e.SetMouseButtonPressed(eMouseButtonRight, true);
    e.SetCursorHiddenByDifferentGUI(true);
    e.SetModalWindowOnMouseDownFlag(true);
    e.SetEventComingFromOtherWindowFlag(true);
    Platform::WindowMessage m;
    m.message = 0x201;
    e.SetSystemMsg(ZCEventMessage(m));

    // Pressed before Reset, because that is when the record takes over the modifiers. The right
    // Windows key must count as the Windows modifier.
    Platform::SetKeyState(Platform::kVirtualKeyShift, true);
    Platform::SetKeyState(Platform::kVirtualKeyRightWindows, true);
    e.Reset();
    // This first group survives Reset, including the mouse-down location that a running drag is
    // measured from; the second group below goes back to its defaults.
    EXPECT_EQ(e.GetRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(e.GetControlID(), 7);
    EXPECT_EQ(e.GetCommand(), 9);
    EXPECT_EQ(e.GetMouseDownLocation(), Point(5, 6));
    EXPECT_EQ(e.GetParentWindowOffset(), Point(1, 1));
    EXPECT_EQ(e.GetOtherWindowEventOffset(), Point(2, 2));
    EXPECT_EQ(e.GetOSEvent(), &osEvent);
    EXPECT_EQ(e.GetSystemMsg().GetOSMessage()->message, 0x201u);

    EXPECT_EQ(e.GetMenu_Ref(), nullptr);
    EXPECT_EQ(e.GetParentViewRef(), nullptr);
    EXPECT_EQ(e.GetMouseLocation(), Point(0, 0));
    EXPECT_EQ(e.GetMouseDelta(), Point(0, 0));
    EXPECT_EQ(e.GetKeyChar(), 0);
    EXPECT_EQ(e.GetKeyCode(), eKeyNone);
    EXPECT_EQ(e.GetMouseClickCount(), eClickNone);
    EXPECT_EQ(e.GetMouseWheelDelta(), 0);
    EXPECT_EQ(e.GetMouseWheelAxis(), eMouseWheelNone);
    EXPECT_FALSE(e.GetMouseButtonPressed()[eMouseButtonRight]);
    EXPECT_FALSE(e.GetCursorHiddenByDifferentGUI());
    EXPECT_FALSE(e.GetModalWindowOnMouseDownFlag());
    EXPECT_FALSE(e.GetEventComingFromOtherWindowFlag());
    const bool expected[kModifierCount] = {false, true, true, false}; // Control, Windows, Shift, Alt
    EXPECT_TRUE(e.CompareKeyModifiers(expected));

    // Reading all modifiers and comparing them with the same record must agree, which shows both
    // use the same order.
    bool copy[kModifierCount] = {};
    e.GetAllKeyModifiers(copy);
    EXPECT_TRUE(e.CompareKeyModifiers(copy));
    e.SetKeyModifier(eModifierNone, true); // changes nothing
    EXPECT_TRUE(e.CompareKeyModifiers(expected));
    e.SetKeyModifier(eModifierAlt, true);
    EXPECT_FALSE(e.CompareKeyModifiers(expected));
    const bool none[kModifierCount] = {};
    e.SetAllKeyModifiers(none);
    EXPECT_TRUE(e.CompareKeyModifiers(none));
}

TEST(EventData, CopiesOwnTheirMessageBlock)
{
    Platform::WindowMessage m;
    m.window = reinterpret_cast<Platform::WindowHandle>(0x1230);
    m.message = 0x100;
    m.wParam = 65;
    m.lParam = 0x1E0001;
    m.time = 99;
    m.extraInfo = 5;
    // Held by pointer so that the original can be destroyed while its copies live on.
    auto held = std::make_unique<ZCEventData>();
    held->SetSystemMsg(ZCEventMessage(m));
    held->SetCommand(4);
    ZCEventData copy(*held);
    ZCEventData assigned;
    assigned = *held;
    // Different addresses prove that construction and assignment each made a block of their own; a
    // shared one would be read after its release below.
    EXPECT_NE(copy.GetSystemMsg().GetOSMessage(), held->GetSystemMsg().GetOSMessage());
    EXPECT_NE(assigned.GetSystemMsg().GetOSMessage(), held->GetSystemMsg().GetOSMessage());
    held.reset(); // the original's block is gone; the copies still read theirs
    for (const ZCEventData* e : {&copy, &assigned}) {
        const Platform::WindowMessage* os = e->GetSystemMsg().GetOSMessage();
        ASSERT_NE(os, nullptr);
        EXPECT_EQ(os->window, m.window);
        EXPECT_EQ(os->message, 0x100u);
        EXPECT_EQ(os->wParam, 65u);
        EXPECT_EQ(os->lParam, 0x1E0001);
        EXPECT_EQ(os->time, 99u);
        EXPECT_EQ(os->extraInfo, 5);
        EXPECT_EQ(e->GetCommand(), 4);
    }
    ZCEventMessage self(m);
    // Assigning a message to itself must keep its bytes, so the block may not be released before
    // it is copied.
    self = self;
    EXPECT_EQ(self.GetOSMessage()->wParam, 65u);
}

TEST(TouchEvents, ClearedRecordsAndListGrowth)
{
    ZCTouchEvent t;
    t.id = 4;
    t.flags = eTouchDown | eTouchPrimary;
    t.location = ZCPoint2D<short>(3, 4);
    t.parentView = reinterpret_cast<ZSPluginView*>(&t);
    t.handled = true;
    t.source = &t;
    ZCTouchEvent copy = t;
    EXPECT_EQ(copy.flags, 18u);
    EXPECT_EQ(copy.source, &t);
    t.Clear();
    // A cleared record has to match a newly built one in every field, so both go through the same
    // checks.
    for (const ZCTouchEvent& cleared : {t, ZCTouchEvent()}) {
        EXPECT_EQ(cleared.id, 0);
        EXPECT_EQ(cleared.flags, 0u);
        EXPECT_EQ(cleared.location, ZCPoint2D<short>(0, 0));
        EXPECT_EQ(cleared.parentView, nullptr);
        EXPECT_FALSE(cleared.handled);
        EXPECT_FALSE(cleared.comingFromOtherWindow);
        EXPECT_EQ(cleared.source, nullptr);
    }

    // The list keeps its elements in this block, so the block is declared first and outlives it.
    Utils::ZCStMemObj block;
    Utils::ZCStMemObjVec<ZCTouchEvent> list(block);
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 5; ++i) {
        ZCTouchEvent e;
        e.id = 100 + i;
        ASSERT_EQ(list.push_back(e), 0);
        capacities.push_back(list.capacity());
    }
    // The capacity doubles when the list is full: the third element takes it from 2 to 4, the
    // fourth still fits, and the fifth takes it to 8.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 4, 8}));
    EXPECT_EQ(list.size(), 5u);
    // The block's size follows the elements in use, 5, and not the capacity of 8.
    EXPECT_EQ(block.GetPtrSize() / sizeof(ZCTouchEvent), 5u);
    int expected = 100;
    for (const ZCTouchEvent& e : list)
        EXPECT_EQ(e.id, expected++);
    EXPECT_EQ(list[3].id, 103);
    ASSERT_EQ(list.reserve(3), 0); // enough already
    EXPECT_EQ(list.capacity(), 8u);
    // Twice the capacity would be 16, which is less than 20, so the request itself is taken.
    ASSERT_EQ(list.reserve(20), 0); // more than twice: exactly n
    EXPECT_EQ(list.capacity(), 20u);
    EXPECT_EQ(list[4].id, 104);
    EXPECT_NE(list.reserve(std::size_t(UINT32_MAX)), 0); // beyond a block's size: refused, unchanged
    EXPECT_EQ(list.size(), 5u);
}

TEST(EventData, AMessageBlockThatCannotBeAllocatedIsNullAndHarmless)
{
    // Fails just the requests of exactly this size, so that other allocations go on working while
    // the record is built.
    auto failMessageBlocks = [](uint32_t n) { return n == sizeof(Platform::WindowMessage); };
    Utils::ZTHeapFailureHook previous = Utils::SetHeapFailureHook(failMessageBlocks);
    ZCEventData starved;
    // The hook is put back as soon as the record exists, because the messages built below need
    // blocks of the same size.
    Utils::SetHeapFailureHook(previous);
    EXPECT_EQ(starved.GetSystemMsg().GetOSMessage(), nullptr);

    Platform::WindowMessage m;
    m.message = 0x202;
    ZCEventData fed;
    fed.SetSystemMsg(ZCEventMessage(m));
    fed = starved; // nothing to copy from: the target keeps its block and bytes
    ASSERT_NE(fed.GetSystemMsg().GetOSMessage(), nullptr);
    EXPECT_EQ(fed.GetSystemMsg().GetOSMessage()->message, 0x202u);
    starved = fed; // nothing to copy into
    // Memory is available again, but a record that started without a block does not get one later;
    // the message is dropped and the pointer stays null.
    starved.SetSystemMsg(ZCEventMessage(m));
    EXPECT_EQ(starved.GetSystemMsg().GetOSMessage(), nullptr);
}
