/*
 * Exercises menus, their scripted tracker, and pens, bitmaps and drawing without a real screen.
 * The menu test works on handles alone, while the tracker test needs a window whose procedure
 * records the messages it gets and answers the measuring ones. Scripts are queued before a menu is
 * tracked and decide its outcome; the tracker keeps a record of each menu shown. Drawing calls are
 * likewise recorded on a device context and read back. Live-object counts are compared with those
 * taken at the start, so objects made elsewhere do not matter.
 */
#include "platform/PlatformGDI.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::Platform;

namespace {

// Filled by Recorder and shared by the whole file. Clear it right before tracking, or earlier
// messages to the window are counted too.
std::vector<uint32_t> g_messages;

// For a measure message lParam points to the record to fill in, and the tracker reads the 50 by 10
// back from it once this returns. Other messages are just noted.
intptr_t Recorder(WindowHandle, uint32_t message, uintptr_t, intptr_t lParam)
{
    g_messages.push_back(message);
    if (message == kMsgMeasureItem) {
        auto* m = reinterpret_cast<MeasureItemRecord*>(lParam);
        m->itemWidth = 50;
        m->itemHeight = 10;
    }
    return 0;
}

MenuItem Text(const char* text, uint32_t command, uint32_t type = kMenuTypeString)
{
    MenuItem item;
    item.text = text;
    item.command = command;
    item.type = type;
    return item;
}

} // namespace

TEST(PlatformMenus, RegistryInsertDeleteAndRemove)
{
    const int before = LiveMenuCount();
    MenuHandle menu = CreatePopupMenuHandle();
    MenuHandle sub = CreatePopupMenuHandle();
    ASSERT_TRUE(IsMenuHandle(menu));
    // With false the second argument is a command, with true a position. The menu has no command
    // 10 yet, so this item is appended.
    ASSERT_TRUE(InsertMenuItemAt(menu, 10, false, kMenuFieldAll, Text("ten", 10)));
    ASSERT_TRUE(InsertMenuItemAt(menu, 20, false, kMenuFieldAll, Text("twenty", 20)));
    // By command: before the item of that command, else at the end.
    ASSERT_TRUE(InsertMenuItemAt(menu, 20, false, kMenuFieldAll, Text("before twenty", 20)));
    ASSERT_TRUE(InsertMenuItemAt(menu, 99, false, kMenuFieldAll, Text("last", 99)));
    MenuItem opener = Text("opens", 30);
    opener.subMenu = sub;
    ASSERT_TRUE(InsertMenuItemAt(menu, 0, true, kMenuFieldAll, opener));
    // "before twenty" went in front of the item with command 20, 99 matched nothing and went last,
    // and "opens" was put at position 0.
    const char* order[] = {"opens", "ten", "before twenty", "twenty", "last"};
    ASSERT_EQ(5, MenuItemCount(menu));
    for (int i = 0; i < 5; ++i) {
        MenuItem item;
        ASSERT_TRUE(GetMenuItem(menu, uint32_t(i), true, item));
        EXPECT_EQ(order[i], item.text);
    }
    // Only the masked fields change.
    MenuItem state;
    state.state = kMenuStateChecked;
    // The text is filled in as well to show that the mask, not the content of the item, decides
    // what is stored.
    state.text = "ignored";
    ASSERT_TRUE(SetMenuItem(menu, 10, false, kMenuFieldState, state));
    MenuItem ten;
    ASSERT_TRUE(GetMenuItem(menu, 10, false, ten));
    EXPECT_EQ("ten", ten.text);
    EXPECT_EQ(kMenuStateChecked, ten.state);

    // Remove leaves the sub-menu alive; delete destroys it.
    ASSERT_TRUE(RemoveMenuItem(menu, 0, true));
    EXPECT_TRUE(IsMenuHandle(sub));
    // Removal took the item but not its sub-menu, so the same opener can be put back for the
    // deletion to be tried.
    ASSERT_TRUE(InsertMenuItemAt(menu, 0, true, kMenuFieldAll, opener));
    ASSERT_TRUE(DeleteMenuItem(menu, 30, false));
    EXPECT_FALSE(IsMenuHandle(sub));
    // The item went with the first deletion, so command 30 finds nothing and the call answers
    // false.
    EXPECT_FALSE(DeleteMenuItem(menu, 30, false));

    // A destroyed handle is not a menu, and a new one never takes its place.
    ASSERT_TRUE(DestroyMenuHandle(menu));
    EXPECT_FALSE(IsMenuHandle(menu));
    // -1 tells a dead handle from a living menu that has 0 items.
    EXPECT_EQ(-1, MenuItemCount(menu));
    EXPECT_FALSE(InsertMenuItemAt(menu, 0, true, kMenuFieldAll, Text("x", 1)));
    MenuHandle next = CreatePopupMenuHandle();
    EXPECT_NE(menu, next);
    EXPECT_FALSE(IsMenuHandle(menu));
    DestroyMenuHandle(next);
    // sub needs no call of its own: deleting its opener destroyed it, and menu and next were
    // destroyed by handle.
    EXPECT_EQ(before, LiveMenuCount());
}

TEST(PlatformMenus, TrackerNotifiesMeasuresDrawsAndAnswersTheScript)
{
    RegisterWindowClassEx("TrackerOwner", ExecutableModule(), Recorder, 0);
    WindowCreateParams p;
    p.className = "TrackerOwner";
    p.module = ExecutableModule();
    WindowHandle owner = CreateWindowOfClass(p);
    ASSERT_NE(nullptr, owner);
    MenuHandle menu = CreatePopupMenuHandle();
    // Two of the three items are owner-drawn, so two measure and two draw messages are due; the
    // plain text item causes neither. Command 0 is given on purpose, to be told from a cancelled
    // menu.
    InsertMenuItemAt(menu, 0, true, kMenuFieldAll, Text("zero", 0, kMenuTypeOwnerDraw));
    MenuItem off = Text("off", 1, kMenuTypeOwnerDraw);
    off.state = kMenuStateDisabled;
    InsertMenuItemAt(menu, 1, true, kMenuFieldAll, off);
    InsertMenuItemAt(menu, 2, true, kMenuFieldAll, Text("plain", 2));
    ScriptedMenuTracker& tracker = GetScriptedMenuTracker();

    // No script: cancelled, after the notice and the owner-draw messages.
    g_messages.clear();
    MenuTrackResult result = TrackPopupMenu(menu, owner, WindowPoint{5, 6}, 0);
    EXPECT_FALSE(result.chosen);
    // The notice comes first, then both items are measured before either is drawn.
    const std::vector<uint32_t> expected = {kMsgInitMenuPopup, kMsgMeasureItem, kMsgMeasureItem, kMsgDrawItem,
                                            kMsgDrawItem};
    EXPECT_EQ(expected, g_messages);

    // Command 0 is a choice of its own; a disabled item is none.
    g_messages.clear();
    tracker.Push(MenuTrackScript::Command(0));
    result = TrackPopupMenu(menu, owner, WindowPoint{5, 6}, kTrackNoNotify);
    EXPECT_TRUE(result.chosen);
    EXPECT_EQ(0u, result.command);
    // kTrackNoNotify drops the opening notice, leaving 4 of the 5 messages; measuring and drawing
    // still take place.
    EXPECT_EQ(4u, g_messages.size());
    // Position 1 holds the disabled item, so a path ending there chooses nothing.
    tracker.Push(MenuTrackScript::Path({{"", 1}}));
    EXPECT_FALSE(TrackPopupMenu(menu, owner, WindowPoint{}, 0).chosen);
    // The item's text is "plain": blanks around a path step's text do not keep it from matching.
    tracker.Push(MenuTrackScript::Path({{" plain "}}));
    result = TrackPopupMenu(menu, owner, WindowPoint{}, 0);
    EXPECT_TRUE(result.chosen);
    EXPECT_EQ(2u, result.command);

    const auto opened = tracker.Opened();
    // One entry for each menu shown so far: the unscripted one, the command and the two paths.
    // Entry 0 is the unscripted one, entry 1 the one with the flag.
    ASSERT_EQ(4u, opened.size());
    EXPECT_EQ(3u, opened[0].items.size());
    EXPECT_EQ(5, opened[0].point.x);
    EXPECT_EQ(owner, opened[0].owner);
    EXPECT_EQ(kTrackNoNotify, opened[1].flags);
    ASSERT_EQ(2u, opened[0].measured.size());
    EXPECT_EQ(50u, opened[0].measured[0].itemWidth);
    EXPECT_EQ(4u, tracker.TrackCount());
    // A dead owner or menu shows nothing.
    tracker.Push(MenuTrackScript::Command(2));
    DestroyWindow(owner);
    EXPECT_FALSE(TrackPopupMenu(menu, owner, WindowPoint{}, 0).chosen);
    // The count stays at 4, as a menu refused for its dead owner is not recorded even with a
    // script waiting.
    EXPECT_EQ(4u, tracker.TrackCount());
    DestroyMenuHandle(menu);
    UnregisterWindowClassIfUnused("TrackerOwner", ExecutableModule());
}

TEST(PlatformGDIObjects, PensBitmapsAndTheDrawingRecord)
{
    const int pens = LivePenObjects();
    const int bitmaps = LiveBitmapObjects();
    PenHandle pen = CreatePenObject(kPenSolid, 2, MakeColorWord(1, 2, 3));
    BitmapHandle check = LoadSystemBitmap(kSystemBitmapCheck);
    // The size has to be set before loading, since the arrow's 9 by 7 is read from the bitmap
    // loaded next. The check mark keeps its 16.
    SetSystemBitmapSize(kSystemBitmapMenuArrow, 9, 7);
    BitmapHandle arrow = LoadSystemBitmap(kSystemBitmapMenuArrow);
    EXPECT_EQ(nullptr, LoadSystemBitmap(1));
    // A width of 0 is refused. Neither this nor the unknown bitmap above counts as live, so the
    // total grows by 2 and not 4.
    EXPECT_EQ(nullptr, CreateBitmapObject(nullptr, 0, 5, nullptr));
    BitmapInfo info;
    ASSERT_TRUE(GetBitmapInfo(check, info));
    EXPECT_EQ(16, info.width);
    ASSERT_TRUE(GetBitmapInfo(arrow, info));
    EXPECT_EQ(9, info.width);
    EXPECT_EQ(7, info.height);
    EXPECT_EQ(pens + 1, LivePenObjects());
    EXPECT_EQ(bitmaps + 2, LiveBitmapObjects());

    DeviceContextHandle dc = CreateMemoryDeviceContext(nullptr);
    SetTextColor(dc, 0x11);
    SetBackgroundColor(dc, 0x22);
    // Pen and colours are state of the context, so they must be set before the calls that use
    // them.
    SelectPen(dc, pen);
    const WindowRect rect{0, 0, 10, 10};
    DrawTextAt(dc, 1, 2, &rect, true, true, "hi");
    DrawLine(dc, WindowPoint{0, 5}, WindowPoint{10, 5});
    DrawBitmap(dc, check, 0, 3, 16, 16);
    FillRectangle(dc, rect, 0x33);
    const auto drawn = DrawnOn(dc);
    ASSERT_EQ(4u, drawn.size());
    EXPECT_EQ("hi", drawn[0].text);
    EXPECT_EQ(0x11u, drawn[0].textColor);
    EXPECT_EQ(0x22u, drawn[0].backColor);
    EXPECT_TRUE(drawn[0].opaque && drawn[0].clipped);
    // The line has no colour argument and takes colour and width 2 from the selected pen. The fill
    // uses its own 0x33, not the background colour 0x22.
    EXPECT_EQ(MakeColorWord(1, 2, 3), drawn[1].color);
    EXPECT_EQ(2, drawn[1].penWidth);
    EXPECT_EQ(check, drawn[2].bitmap);
    EXPECT_EQ(0x33u, drawn[3].color);
    // The context goes before the pen, which is still selected into it.
    DeleteMemoryDeviceContext(dc);

    EXPECT_TRUE(DeletePenObject(pen));
    EXPECT_FALSE(DeletePenObject(pen));
    EXPECT_TRUE(DeleteBitmapObject(check));
    EXPECT_TRUE(DeleteBitmapObject(arrow));
    EXPECT_FALSE(GetBitmapInfo(check, info));
    EXPECT_EQ(pens, LivePenObjects());
    EXPECT_EQ(bitmaps, LiveBitmapObjects());

    // System colours, the menu font and the check-mark width are settable.
    SetSystemColor(kColorMenu, 0x123456);
    EXPECT_EQ(0x123456u, GetSystemColor(kColorMenu));
    SetCheckMarkWidth(21);
    EXPECT_EQ(21, GetCheckMarkWidth());
    FontDescription font = GetMenuFontDescription();
    EXPECT_STRNE("", font.faceName);
}
