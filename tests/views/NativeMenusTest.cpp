/*
 * Tests the popup-menu functions with a scripted tracker that plays the user's part, and checks
 * the outcome in the native items, the recorded drawing and the counts of live objects. The Menus
 * fixture owns a window whose procedure passes the measure and draw messages to the menu code. A
 * test builds a menu with the fixture's helpers, Show queues a script and activates the menu, and
 * tracker().Opened() then tells what was opened, measured and painted. The script must be queued
 * before the activation, which runs the whole showing. The closing test puts a plug-in view in the
 * place of the plain window.
 */
#include "views/NativeMenus.h"
#include "views/PluginViewManager.h"
#include "views/ZCGDIObjectCache.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;
using Platform::MenuTrackScript;

namespace {

const char* const kOwnerClass = "MenuOwnerForTests";
// Kept at file level because the window procedure is a plain function and cannot reach the
// fixture; SetUp clears both values.
std::vector<uintptr_t> g_initMenus;
// Counts the measure and draw messages that the menu code declined. Tests that use just the
// library's own items expect 0.
int g_unhandled = 0;

// A plain window that forwards the owner-draw messages, as a view does.
intptr_t OwnerProcedure(Platform::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == Platform::kMsgInitMenuPopup)
        g_initMenus.push_back(wParam);
    if (message == Platform::kMsgMeasureItem) {
        // The message carries the address of the record in lParam. The result goes back as the
        // answer, so false leaves the item to the system.
        const bool handled = MeasureMenuItem(reinterpret_cast<Platform::MeasureItemRecord*>(lParam));
        g_unhandled += handled ? 0 : 1;
        return handled;
    }
    if (message == Platform::kMsgDrawItem) {
        const bool handled = DrawMenuItem(reinterpret_cast<const Platform::DrawItemRecord*>(lParam));
        g_unhandled += handled ? 0 : 1;
        return handled;
    }
    return 0;
}

ZCRGBAColor Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return ZCRGBAColor(r, g, b, 255);
}

// The form in which drawing operations record a colour; the alpha byte is left out.
uint32_t Word(const ZCRGBAColor& c)
{
    return Platform::MakeColorWord(c.red, c.green, c.blue);
}

class Menus : public testing::Test {
protected:
    void SetUp() override
    {
        g_initMenus.clear();
        g_unhandled = 0;
        // The class has to exist before a window of it can be created.
        Platform::RegisterWindowClassEx(kOwnerClass, Platform::ExecutableModule(), OwnerProcedure, 0);
        Platform::WindowCreateParams p;
        p.className = kOwnerClass;
        p.module = Platform::ExecutableModule();
        // The window's place is used later: a menu point of (10, 20) must come out as (110, 70) on
        // the screen.
        p.x = 100;
        p.y = 50;
        p.width = 400;
        p.height = 300;
        owner = Platform::CreateWindowOfClass(p);
        ASSERT_NE(owner, nullptr);
        // The baseline for the leak check in TearDown.
        menusBefore = Platform::LiveMenuCount();
    }
    void TearDown() override
    {
        // Taken by reference because DisposeMenu sets the pointer to null. Sub-menus are not in
        // the list, since they go with their parent.
        for (ZSMenu*& m : made)
            EXPECT_EQ(eNoErr, DisposeMenu(m));
        EXPECT_EQ(menusBefore, Platform::LiveMenuCount());
        // The window goes before its class, which can be removed once no window uses it.
        Platform::DestroyWindow(owner);
        Platform::UnregisterWindowClassIfUnused(kOwnerClass, Platform::ExecutableModule());
    }

    // Pass keep = false when something other than TearDown disposes of the menu: a parent menu, or
    // the test itself.
    ZSMenu* NewMenu(const ZCMenuCreationOptions& options = ZCMenuCreationOptions(), bool keep = true)
    {
        ZSMenu* menu = nullptr;
        EXPECT_EQ(eNoErr, CreatePopupMenu(options, menu));
        if (keep)
            made.push_back(menu);
        return menu;
    }
    // A userData of 0 means none is set, and AddMenuItem then puts the index there. The returned
    // record is the one AddMenuItem filled in, with its index and menu.
    ZCMenuItemInfo Add(ZSMenu* menu, const char* text, int16_t id, uint32_t flags = 0, intptr_t userData = 0)
    {
        ZCMenuItemInfo info;
        info.text = text;
        info.id = id;
        info.flags = flags;
        if (userData != 0)
            info.SetUserData(reinterpret_cast<void*>(userData));
        EXPECT_EQ(eNoErr, AddMenuItem(menu, info)) << text;
        return info;
    }
    // The parent takes the sub-menu over, so it is made with keep = false and must not be disposed
    // of separately.
    ZSMenu* AddSub(ZSMenu* menu, const char* text, int16_t id)
    {
        ZSMenu* sub = NewMenu(ZCMenuCreationOptions(), false);
        ZCMenuItemInfo info;
        info.text = text;
        info.id = id;
        EXPECT_EQ(eNoErr, AddSubMenu(menu, info, sub));
        return sub;
    }
    // Reads the native item by position and not through the library, so the text is the one shown,
    // with any padding or doubled ampersands.
    Platform::MenuItem Item(ZSMenu* menu, int position)
    {
        Platform::MenuItem item;
        EXPECT_TRUE(Platform::GetMenuItem(NativeMenu(menu), uint32_t(position), true, item));
        return item;
    }
    // Shows the menu once with the script; answers the result.
    int Show(ZSMenu* menu, MenuTrackScript script, ZCMenuItemInfo& info, ZSMenu*& chosen, bool preMark = false)
    {
        // The tracker takes its script during the activation, so it has to be waiting by then.
        tracker().Push(std::move(script));
        return ActivatePopup(menu, owner, ZCPoint2D<short>(10, 20), chosen, info, preMark);
    }
    // A showing that ends in a cancel. The items are measured and painted all the same, which is
    // what most callers are after.
    int Show(ZSMenu* menu)
    {
        ZCMenuItemInfo info;
        ZSMenu* chosen = nullptr;
        return Show(menu, MenuTrackScript::Cancel(), info, chosen);
    }
    // What Opened() returns grows with each showing until Reset(), so a test that counts showings
    // has to take the earlier ones into account.
    static Platform::ScriptedMenuTracker& tracker() { return Platform::GetScriptedMenuTracker(); }

    Platform::WindowHandle owner = nullptr;
    std::vector<ZSMenu*> made;
    int menusBefore = 0;
};

// A bitmap to show with an item.
ZCNativeImage SmallImage()
{
    ZCNativeImage image;
    image.SetNativeImage(Platform::CreateBitmapObject(nullptr, 2, 2, nullptr));
    return image;
}

} // namespace

TEST_F(Menus, AppendTakesTheNextIndexAndItsCommand)
{
    ZSMenu* menu = NewMenu();
    Add(menu, "a", 1);
    Add(menu, "b", 2);
    Add(menu, "c", 3);
    ZCMenuItemInfo appended = Add(menu, "d", 7);
    // Indexes start at 0, so the fourth item has index 3.
    EXPECT_EQ(3, appended.GetIndex());
    EXPECT_EQ(menu, appended.menu);
    // The command holds the ID in its high 16 bits and the index in the low 16: 7 * 65536 + 3 =
    // 458755.
    EXPECT_EQ(7u * 65536 + 3, Item(menu, 3).command);
    // No user data was set, so the index stands in for it.
    EXPECT_EQ(reinterpret_cast<void*>(3), appended.userData);
    int16_t count = 0;
    ASSERT_EQ(eNoErr, GetMenuItemCount(menu, count));
    EXPECT_EQ(4, count);

    // An explicit index goes before the item of the same command.
    ZCMenuItemInfo before;
    before.text = "first";
    before.id = 1;
    // ID 1 with index 0 makes the command 65536, which is the one "a" received, so the new item
    // lands in front of "a".
    before.index = 0;
    ASSERT_EQ(eNoErr, AddMenuItem(menu, before));
    EXPECT_EQ("first", Item(menu, 0).text);

    // Indexes are 16-bit: the item that would need 32768 is refused.
    ZSMenu* full = NewMenu();
    Platform::MenuItem filler;
    // Filled through the platform, which has no such limit. The indexes 0 to 32767 are then used
    // up, and the next would be 32768, one more than an int16_t holds.
    for (int i = 0; i < 32768; ++i)
        ASSERT_TRUE(Platform::InsertMenuItemAt(NativeMenu(full), uint32_t(i), true, Platform::kMenuFieldAll, filler));
    ZCMenuItemInfo tooMany;
    tooMany.id = 1;
    EXPECT_EQ(eOutOfRangeNumber, AddMenuItem(full, tooMany));
    // A refused item leaves the menu as it was.
    EXPECT_EQ(32768, Platform::MenuItemCount(NativeMenu(full)));
}

// An item text longer than an item holds keeps its whole characters only.
TEST_F(Menus, LongItemTextsAreCutAtWholeCharacters)
{
    // Two bytes in UTF-8, so the text is 400 bytes long.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";
    ZSMenu* menu = NewMenu();
    Add(menu, accents.c_str(), 1);
    // 254 bytes are 127 whole characters; a 255th byte would be the first half of the next one.
    EXPECT_EQ(accents.substr(0, 254), Item(menu, 0).text);
    ZCMenuItemInfo info;
    // The caller's text is read back with the same cut, so the rest is not kept anywhere.
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, 0, info, true));
    EXPECT_EQ(accents.substr(0, 254), std::string(info.text.c_str()));
}

TEST(MenuLooks, MergeGroupByGroup)
{
    ZCMenuUICustomization size20;
    size20.fontSize = 20;
    size20.setMask = eLookFontSize;
    // The argument wins in the groups its mask names, and the other groups come from the object
    // itself. Here the size is replaced and the dark face, colours and offset stay.
    const ZCMenuUICustomization dark = ZCMenuUICustomization::DarkLook().MergeWith(size20);
    EXPECT_STREQ("ARIALN", dark.fontName.c_str());
    EXPECT_EQ(20, dark.fontSize);
    EXPECT_EQ(56, dark.normalBackground.red);
    EXPECT_EQ(215, dark.selectedBackground.blue);
    EXPECT_EQ(190, dark.normalText.green);
    EXPECT_EQ(8, dark.textOffset);
    EXPECT_EQ(0x3Fu, dark.setMask);

    // The two records overlap in the font name, differ in the other groups and both carry an
    // italic option that neither mask names.
    ZCMenuUICustomization a, b;
    a.fontName = "A";
    a.textOffset = 3;
    a.options = eLookOptionBold | eLookOptionItalic;
    a.setMask = eLookFontName | eLookTextOffset | eLookBold;
    b.fontName = "B";
    b.normalText = Rgb(1, 2, 3);
    b.disabledText = Rgb(4, 5, 6);
    b.selectedText = Rgb(7, 8, 9);
    b.options = eLookOptionNoCheckMarks | eLookOptionItalic; // italic is not set by its mask
    b.setMask = eLookFontName | eLookTextColors | eLookNoCheckMarks;
    // The name comes from b, which wins over a. The offset and bold come from a because b does not
    // set them. The text colours and the missing check marks come from b. The size stays at the
    // default 14, since neither side sets it, and italic is dropped although both option words
    // hold it.
    const ZCMenuUICustomization m = a.MergeWith(b);
    EXPECT_STREQ("B", m.fontName.c_str());
    EXPECT_EQ(3, m.textOffset);
    EXPECT_EQ(14, m.fontSize);
    EXPECT_EQ(9, m.selectedText.blue);
    EXPECT_EQ(4, m.disabledText.red);
    EXPECT_EQ(0, m.normalBackground.red);
    EXPECT_EQ(uint32_t(eLookOptionBold | eLookOptionNoCheckMarks), m.options);
    // The merged mask is the union of both masks.
    EXPECT_EQ(uint32_t(eLookFontName | eLookTextOffset | eLookBold | eLookTextColors | eLookNoCheckMarks), m.setMask);

    // Nothing set on either side: the defaults.
    const ZCMenuUICustomization none = ZCMenuUICustomization().MergeWith(ZCMenuUICustomization());
    EXPECT_STREQ("Geneva", none.fontName.c_str());
    EXPECT_EQ(0u, none.setMask);

    ZCMenuUICustomization out;
    // The static form takes null for a missing side. It answers false when both are missing, and
    // otherwise merges the second over the first, so with a and b the offset 3 of a shows through.
    EXPECT_FALSE(ZCMenuUICustomization::MergeWith(out, nullptr, nullptr));
    EXPECT_TRUE(ZCMenuUICustomization::MergeWith(out, nullptr, &b));
    EXPECT_STREQ("B", out.fontName.c_str());
    EXPECT_TRUE(ZCMenuUICustomization::MergeWith(out, &a, &b));
    EXPECT_EQ(3, out.textOffset);
}

// Which looks the library paints and with what font.
TEST_F(Menus, TheLookDecidesWhoDrawsTheItem)
{
    // An item is painted by the library once a font or a colour is set for it or its menu; hiding
    // check marks alone leaves it to the system. The item's look lies over the menu's: a dark menu
    // with an item size of 20 keeps ARIALN and replaces the height. With a size and no name the
    // face is "Menu Sans", not the "Geneva" that an unset record holds.
    const struct {
        const char* name;
        uint32_t menuOptions;
        uint32_t itemMask;
        int16_t itemSize;
        uint32_t itemFlags;
        bool ownerDrawn;
        const char* face;
        int32_t height;
    } cases[] = {
        {"nothing set", 0, 0, 0, 0, false, "", 0},
        {"option 1 alone", 0, eLookNoCheckMarks, 0, 0, false, "", 0},
        {"size only", 0, eLookFontSize, 20, 0, true, "Menu Sans", 20},
        {"dark item", 0, 0, 0, eMenuItemDarkLook, true, "ARIALN", 18},
        {"dark menu, item size", eMenuOptionDarkLook, eLookFontSize, 20, 0, true, "ARIALN", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the showings of the previous case, or the count of 1 below would fail from the
        // second case on.
        tracker().Reset();
        ZCMenuCreationOptions options;
        options.options = c.menuOptions;
        ZSMenu* menu = NewMenu(options);
        ZCMenuItemInfo info;
        info.text = "Item";
        info.id = 1;
        info.flags = c.itemFlags;
        info.look.fontSize = c.itemSize;
        info.look.options = c.itemMask == eLookNoCheckMarks ? uint32_t(eLookOptionNoCheckMarks) : 0u;
        info.look.setMask = c.itemMask;
        ASSERT_EQ(eNoErr, AddMenuItem(menu, info));
        EXPECT_EQ(eUserCanceled, Show(menu));
        const auto opened = tracker().Opened();
        ASSERT_EQ(1u, opened.size());
        // Taken from the tracker's record of the opened menu, since the item type matters at the
        // moment of showing.
        EXPECT_EQ(c.ownerDrawn, (opened[0].items[0].type & Platform::kMenuTypeOwnerDraw) != 0);
        if (!c.ownerDrawn) {
            EXPECT_TRUE(opened[0].drawing.empty());
            continue;
        }
        ASSERT_EQ(1u, opened[0].drawing.size());
        EXPECT_EQ(c.face, opened[0].drawing[0].fontFace);
        EXPECT_EQ(c.height, opened[0].drawing[0].fontHeight);
    }
    EXPECT_EQ(0, g_unhandled);
}

TEST_F(Menus, CreationOptionsGiveTheMenuItsStyleAndLook)
{
    ZCMenuCreationOptions noChecks;
    // The option is set without its bit in setMask, and the menu still gets the style.
    noChecks.options = eLookOptionNoCheckMarks;
    Platform::MenuInfo info;
    ASSERT_TRUE(Platform::GetMenuInfo(NativeMenu(NewMenu(noChecks)), info));
    EXPECT_TRUE(info.style & Platform::kMenuStyleNoCheck);
    ASSERT_TRUE(Platform::GetMenuInfo(NativeMenu(NewMenu()), info));
    EXPECT_FALSE(info.style & Platform::kMenuStyleNoCheck);
    // The library keeps its own record in the menu's data. AddSubMenu refuses a menu that has
    // none.
    EXPECT_NE(0, info.data);
}

// Every showing derives its texts from the caller's: they do not grow, and
// reading gives the caller's text back.
TEST_F(Menus, ASecondShowingShowsTheSameTexts)
{
    ZSMenu* menu = NewMenu();
    ZCMenuItemInfo pictured;
    pictured.text = "Pic";
    pictured.id = 1;
    // One item with a bitmap is enough to have the texts of the whole menu rewritten for display.
    pictured.image = SmallImage();
    ASSERT_EQ(eNoErr, AddMenuItem(menu, pictured));
    Add(menu, "A&B", 2);
    Add(menu, "   Lead", 3);
    Add(menu, "Longest text", 4); // L = 12
    Add(menu, "x&&y", 5);
    Add(menu, "", 6, eMenuItemSeparator);
    Show(menu);
    Show(menu);
    const auto opened = tracker().Opened();
    ASSERT_EQ(2u, opened.size());
    std::vector<std::string> first, second;
    for (const auto& item : opened[0].items)
        first.push_back(item.text);
    for (const auto& item : opened[1].items)
        second.push_back(item.text);
    EXPECT_EQ(first, second);
    // The texts are filled up to L + 8 = 20 characters, the two leading spaces included: "A&B"
    // takes 2 + 3 and gets 15 more. The doubled ampersand is not counted, so the text shown has
    // 21.
    const std::string padded = std::string("  A&B") + std::string(15, ' ');
    EXPECT_EQ("  Pic", first[0]); // an item with a bitmap is not padded
    EXPECT_EQ("  A&&B" + std::string(15, ' '), first[1]);
    ASSERT_EQ(20u, padded.size());
    // The caller's own three leading spaces give way to the usual two: 2 + 4 + 14 = 20.
    EXPECT_EQ("  Lead" + std::string(14, ' '), first[2]);
    EXPECT_EQ("  Longest text" + std::string(6, ' '), first[3]);
    // An ampersand that is already doubled stays as it is: 2 + 4 + 14 = 20.
    EXPECT_EQ("  x&&y" + std::string(14, ' '), first[4]);

    const char* callers[] = {"Pic", "A&B", "   Lead", "Longest text", "x&&y"};
    // The rewriting touches the shown text alone. The caller's leading spaces and single ampersand
    // come back unchanged.
    for (int i = 0; i < 5; ++i) {
        ZCMenuItemInfo read;
        ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, int16_t(i), read, true));
        EXPECT_STREQ(callers[i], read.text.c_str());
    }

    // Without a bitmap nothing is rewritten; an empty text shows one space.
    ZSMenu* plain = NewMenu();
    Add(plain, "", 1);
    Add(plain, "A&B", 2);
    Show(plain);
    EXPECT_EQ(" ", Item(plain, 0).text);
    EXPECT_EQ("A&B", Item(plain, 1).text);
}

TEST_F(Menus, TheChoiceIsReadBackAndCancelLeavesTheInfo)
{
    ZSMenu* menu = NewMenu();
    // A command of 0 could be taken for "nothing chosen", so this item proves that it counts as a
    // real choice.
    Add(menu, "Zero", 0, 0, 100); // command Pack(0, 0) = 0
    Add(menu, "One", 1, 0, 101);
    ZSMenu* sub = AddSub(menu, "Sub", 2);
    Add(sub, "Inner", 9, eMenuItemChecked, 109);

    ZCMenuItemInfo info;
    ZSMenu* chosen = nullptr;
    ASSERT_EQ(eNoErr, Show(menu, MenuTrackScript::Command(0), info, chosen));
    EXPECT_EQ(0, info.id);
    EXPECT_EQ(0, info.index);
    EXPECT_STREQ("Zero", info.text.c_str());
    EXPECT_EQ(reinterpret_cast<void*>(100), info.userData);
    EXPECT_EQ(menu, chosen);
    // The owner is the view's window, at the view point in screen pixels.
    const auto opened = tracker().Opened();
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(owner, opened[0].owner);
    // The window stands at (100, 50) and Show asks for (10, 20), so the menu opens at 100 + 10 and
    // 50 + 20.
    EXPECT_EQ(110, opened[0].point.x);
    EXPECT_EQ(70, opened[0].point.y);
    EXPECT_TRUE(opened[0].flags & Platform::kTrackNoNotify);
    EXPECT_TRUE(opened[0].flags & Platform::kTrackReturnCommand);
    // With the no-notify flag the owner gets no message about a popup being opened.
    EXPECT_TRUE(g_initMenus.empty());

    info.Reset();
    ASSERT_EQ(eNoErr, Show(menu, MenuTrackScript::Path({{"Sub"}, {"Inner"}}), info, chosen));
    EXPECT_EQ(9, info.id);
    // The index counts within the sub-menu, where "Inner" is the first item. Both the chosen menu
    // and info.menu name the sub-menu and not the root.
    EXPECT_EQ(0, info.index);
    EXPECT_EQ(sub, chosen);
    EXPECT_EQ(sub, info.menu);
    EXPECT_TRUE(info.flags & eMenuItemChecked);
    EXPECT_EQ(3u, tracker().Opened().size()); // the menu, then the sub-menu

    // Cancelling, or choosing what cannot be chosen, leaves info and menu alone.
    const MenuTrackScript nothing[] = {MenuTrackScript::Cancel(), MenuTrackScript::Path({{"Sub"}}),
                                       MenuTrackScript::Command(12345)};
    // The path that ends at "Sub" stops on an item that merely opens a menu, and 12345 is the
    // command of no item. Both have to look like a cancel.
    for (const MenuTrackScript& script : nothing) {
        ZCMenuItemInfo before = info;
        ZSMenu* chosenBefore = chosen;
        EXPECT_EQ(eUserCanceled, Show(menu, script, info, chosen));
        EXPECT_EQ(before.id, info.id);
        EXPECT_EQ(before.index, info.index);
        EXPECT_STREQ(before.text.c_str(), info.text.c_str());
        EXPECT_EQ(before.userData, info.userData);
        EXPECT_EQ(chosenBefore, chosen);
    }

    // Without a view there is no owner: nothing is shown.
    const std::size_t tracked = tracker().TrackCount();
    tracker().Push(MenuTrackScript::Command(0));
    EXPECT_EQ(eMenuNoOwnerView, ActivatePopup(menu, Platform::WindowHandle(nullptr), ZCPoint2D<short>(0, 0), chosen, info, false));
    EXPECT_EQ(tracked, tracker().TrackCount());
    tracker().Reset();
}

TEST_F(Menus, PreMarkChecksTheItemAndItsPath)
{
    ZSMenu* menu = NewMenu();
    Add(menu, "A", 1, eMenuItemChecked, 1);
    ZSMenu* sub1 = AddSub(menu, "Sub", 2);
    Add(sub1, "B", 3, eMenuItemChecked, 2);
    ZSMenu* sub2 = AddSub(sub1, "Sub2", 4);
    Add(sub2, "C", 5, 0, 3);
    Add(sub2, "D", 6, 0, 4);
    // Looks at the native state, because the marks are set on the items themselves and stay after
    // the menu has closed.
    auto checked = [&](ZSMenu* m, int position) {
        return (Item(m, position).state & Platform::kMenuStateChecked) != 0;
    };

    // User data no item has: nothing changes.
    ZCMenuItemInfo info;
    // The item to mark is searched by user data, and the items here carry 1 to 4. Without a match
    // the old marks have to survive, so they may not be cleared before the search succeeds.
    info.SetUserData(reinterpret_cast<void*>(99));
    ZSMenu* chosen = nullptr;
    EXPECT_EQ(eUserCanceled, Show(menu, MenuTrackScript::Cancel(), info, chosen, true));
    EXPECT_TRUE(checked(menu, 0));
    EXPECT_TRUE(checked(sub1, 0));
    EXPECT_FALSE(checked(menu, 1));

    // 3 belongs to "C", two levels down. The items that lead to it, "Sub" and "Sub2", are checked
    // along with it, and the earlier marks on "A" and "B" are cleared at their own levels.
    info.SetUserData(reinterpret_cast<void*>(3));
    EXPECT_EQ(eUserCanceled, Show(menu, MenuTrackScript::Cancel(), info, chosen, true));
    EXPECT_FALSE(checked(menu, 0));
    EXPECT_TRUE(checked(menu, 1));  // "Sub"
    EXPECT_FALSE(checked(sub1, 0)); // "B"
    EXPECT_TRUE(checked(sub1, 1));  // "Sub2"
    EXPECT_TRUE(checked(sub2, 0));  // "C"
    EXPECT_FALSE(checked(sub2, 1));
}

// Painting and measuring with a look that sets every colour.
TEST_F(Menus, ItemsArePaintedAndMeasuredInTheirLook)
{
    ZCMenuCreationOptions options;
    // Each colour has a value of its own, so the recorded colour tells which setting was used.
    options.normalBackground = Rgb(10, 10, 10);
    options.selectedBackground = Rgb(20, 20, 20);
    options.normalText = Rgb(30, 30, 30);
    options.disabledText = Rgb(40, 40, 40);
    options.selectedText = Rgb(50, 50, 50);
    options.fontSize = 12;
    options.textOffset = 3;
    options.setMask =
        eLookNormalBackground | eLookSelectedBackground | eLookTextColors | eLookFontSize | eLookTextOffset;
    ZSMenu* menu = NewMenu(options);
    Add(menu, "Plain", 1);
    Add(menu, "Chosen", 2, eMenuItemChecked);
    Add(menu, "Off", 3, eMenuItemDisabled);
    Add(menu, "", 4, eMenuItemSeparator);
    ZCMenuItemInfo info;
    ZSMenu* chosen = nullptr;
    // ID 2 at index 1 makes the command 131073. The chosen item "Chosen" is the one painted in the
    // selected colours.
    ASSERT_EQ(eNoErr, Show(menu, MenuTrackScript::Command(2u * 65536 + 1), info, chosen));
    const auto opened = tracker().Opened();
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(0, g_unhandled);

    // Measured: arrow 16 + 7 per character + 2 + check mark 15; height 12 + 2 x 3.
    ASSERT_EQ(4u, opened[0].measured.size());
    // For "Plain" that is 16 + 35 + 2 + 15 = 68.
    EXPECT_EQ(16u + 5 * 7 + 2 + 15, opened[0].measured[0].itemWidth);
    EXPECT_EQ(18u, opened[0].measured[0].itemHeight);
    // A separator has a fixed size of 100 by 20, whatever the font and offset are.
    EXPECT_EQ(100u, opened[0].measured[3].itemWidth);
    EXPECT_EQ(20u, opened[0].measured[3].itemHeight);

    // Sorted by kind because the checks below look at texts, bitmaps and lines separately; an
    // operation that is neither text nor bitmap is put with the lines.
    std::vector<Platform::DrawOperation> texts, bitmaps, lines;
    for (const auto& op : opened[0].drawing)
        (op.kind == Platform::DrawOperation::Kind::eText     ? texts
         : op.kind == Platform::DrawOperation::Kind::eBitmap ? bitmaps
                                                             : lines)
            .push_back(op);
    // The separator counts too: it paints three spaces over its background before its line.
    ASSERT_EQ(4u, texts.size());
    const struct {
        const char* text;
        uint32_t color, back;
    } expected[] = {{"Plain", Word(options.normalText), Word(options.normalBackground)},
                    {"Chosen", Word(options.selectedText), Word(options.selectedBackground)},
                    {"Off", Word(options.disabledText), Word(options.normalBackground)},
                    {"   ", Word(options.normalText), Word(options.normalBackground)}};
    // Items lie directly below one another, so the bottom of one is the expected top of the next.
    int32_t top = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(expected[i].text, texts[i].text);
        EXPECT_EQ(expected[i].color, texts[i].textColor);
        EXPECT_EQ(expected[i].back, texts[i].backColor);
        EXPECT_TRUE(texts[i].opaque);
        // The separator, at index 3, is the one whose text is not clipped.
        EXPECT_EQ(i != 3, texts[i].clipped);
        // The text begins after a margin of 2 and the check-mark column of 15, whether the item is
        // checked or not. Its distance from the top is the text offset of 3.
        EXPECT_EQ(2 + 15, texts[i].x);
        EXPECT_EQ(top + 3, texts[i].y);
        EXPECT_EQ(top, texts[i].rect.top);
        top = texts[i].rect.bottom;
    }
    // The check mark of the checked item at (0, y) in its own size.
    ASSERT_EQ(1u, bitmaps.size());
    EXPECT_EQ(0, bitmaps[0].x);
    EXPECT_EQ(texts[1].y, bitmaps[0].y);
    EXPECT_EQ(16, bitmaps[0].width);
    Platform::BitmapInfo check;
    ASSERT_TRUE(Platform::GetBitmapInfo(bitmaps[0].bitmap, check));
    EXPECT_EQ(Platform::kSystemBitmapCheck, check.systemId);
    // The separator's line across its middle in the normal text colour.
    ASSERT_EQ(1u, lines.size());
    // The line starts in the text column, 2 + 15 = 17, and ends the same distance before the right
    // edge.
    EXPECT_EQ(17, lines[0].x);
    EXPECT_EQ((texts[3].rect.top + texts[3].rect.bottom) / 2, lines[0].y);
    EXPECT_EQ(texts[3].rect.right - 17, lines[0].to.x);
    EXPECT_EQ(Word(options.normalText), lines[0].color);
    EXPECT_EQ(1, lines[0].penWidth);

    // Option 1: no check-mark column and no check mark.
    tracker().Reset();
    options.options = eLookOptionNoCheckMarks;
    // The option counts in the merged look once its mask bit is set, so both are needed.
    options.setMask |= eLookNoCheckMarks;
    ZSMenu* bare = NewMenu(options);
    Add(bare, "Chosen", 2, eMenuItemChecked);
    Show(bare);
    const auto plain = tracker().Opened();
    ASSERT_EQ(1u, plain.size());
    // Without the column's 15 the width is 16 + 42 + 2 = 60, and the text moves left to x = 2.
    EXPECT_EQ(16u + 6 * 7 + 2, plain[0].measured[0].itemWidth);
    // Just the text: the item is checked, but no bitmap is painted for it.
    ASSERT_EQ(1u, plain[0].drawing.size());
    EXPECT_EQ(2, plain[0].drawing[0].x);
}

TEST_F(Menus, ItemsOfOneLookShareFontAndPenUntilTheLastGoes)
{
    ZCGDIObjectCache& cache = ZCGDIObjectCache::Get();
    // The counts are compared with these starting values, because other code may hold fonts and
    // pens of its own.
    const int fonts = Platform::LiveFontObjects();
    const int pens = Platform::LivePenObjects();
    const std::size_t cachedFonts = cache.FontCount();
    ZSMenu* menu = NewMenu();
    // Two items with the same look are needed to see that one font and one pen serve both.
    for (int16_t id : {1, 2}) {
        ZCMenuItemInfo info;
        info.text = "Same";
        info.id = id;
        info.look.fontName = "Shared Face";
        info.look.setMask = eLookFontName;
        ASSERT_EQ(eNoErr, AddMenuItem(menu, info));
    }
    Show(menu);
    Show(menu); // a second preparing swaps each reference for the same one
    EXPECT_EQ(fonts + 1, Platform::LiveFontObjects());
    EXPECT_EQ(pens + 1, Platform::LivePenObjects());
    EXPECT_EQ(cachedFonts + 1, cache.FontCount());
    const auto drawing = tracker().Opened()[0].drawing;
    EXPECT_EQ("Shared Face", drawing[0].fontFace);

    // The last item goes first so that index 0 stays valid. One reference is left, so the shared
    // objects must still be alive.
    ASSERT_EQ(eNoErr, RemoveMenuItem(menu, 1));
    EXPECT_EQ(fonts + 1, Platform::LiveFontObjects());
    EXPECT_EQ(pens + 1, Platform::LivePenObjects());
    // With the last reference the objects go at once, not when the menu is disposed of, and the
    // cache entry goes with them.
    ASSERT_EQ(eNoErr, RemoveMenuItem(menu, 0));
    EXPECT_EQ(fonts, Platform::LiveFontObjects());
    EXPECT_EQ(pens, Platform::LivePenObjects());
    EXPECT_EQ(cachedFonts, cache.FontCount());
    EXPECT_EQ(eMenuItemNotFound, RemoveMenuItem(menu, 0));
}

TEST_F(Menus, ReadingItemsBackAndLookingThemUp)
{
    ZSMenu* menu = NewMenu();
    Add(menu, "Plain", 1, 0, 11);
    Add(menu, "", 2, eMenuItemSeparator);
    Add(menu, "Off", 3, eMenuItemDisabled | eMenuItemChecked, 13);
    // Set with the radio flag alone, but read back with the checked flag as well.
    Add(menu, "Radio", 4, eMenuItemRadioChecked, 14);
    ZSMenu* sub = AddSub(menu, "Sub", 5);
    Add(sub, "Deep", 6, 0, 16);
    Add(sub, "Deeper", 7, 0, 17);

    const struct {
        int16_t position;
        uint32_t flags;
        const char* text;
    } cases[] = {{0, 0, "Plain"},
                 {1, eMenuItemSeparator, ""},
                 {2, eMenuItemDisabled | eMenuItemChecked, "Off"},
                 {3, eMenuItemChecked | eMenuItemRadioChecked, "Radio"},
                 {4, eMenuItemHasSubMenu, "Sub"}};
    for (const auto& c : cases) {
        ZCMenuItemInfo info;
        // A leftover bit shows that reading by index replaces the flags. Reading by user data,
        // further down, keeps them.
        info.flags = 0x40;
        ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, c.position, info, true)) << c.text;
        EXPECT_EQ(c.flags, info.flags) << c.text;
        EXPECT_STREQ(c.text, info.text.c_str());
        EXPECT_EQ(c.position, info.index);
        EXPECT_EQ(menu, info.menu);
    }
    // By command, found in the sub-menu.
    ZCMenuItemInfo byCommand;
    byCommand.id = 7;
    // With false as the last argument the ID and index form a command: 7 * 65536 + 1 is "Deeper",
    // second in the sub-menu. The search goes into sub-menus and the record names the menu where
    // the item was found.
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, 1, byCommand, false));
    EXPECT_STREQ("Deeper", byCommand.text.c_str());
    EXPECT_EQ(sub, byCommand.menu);
    byCommand.id = 8;
    // An unknown command gives the system error, while unknown user data gives eMenuItemNotFound.
    EXPECT_EQ(eGenericSystemError, GetMenuItemByIndex(menu, 1, byCommand, false));

    // By user data, depth first; the caller's flag bits stay.
    ZCMenuItemInfo found;
    found.flags = eMenuItemDarkLook;
    ASSERT_EQ(eNoErr, GetMenuItemByUserData(menu, reinterpret_cast<void*>(17), found));
    EXPECT_STREQ("Deeper", found.text.c_str());
    EXPECT_EQ(uint32_t(eMenuItemDarkLook), found.flags);
    EXPECT_EQ(eMenuItemNotFound, GetMenuItemByUserData(menu, reinterpret_cast<void*>(99), found));

    ZSMenu* out = nullptr;
    ZCMenuItemInfo subInfo;
    EXPECT_EQ(eMenuNoSubMenu, GetSubMenuByIndex(menu, 0, subInfo, out));
    ASSERT_EQ(eNoErr, GetSubMenuByIndex(menu, 4, subInfo, out));
    EXPECT_EQ(sub, out);
    // The record then names the sub-menu itself, not the menu that holds the item.
    EXPECT_EQ(sub, subInfo.menu);

    int16_t leaves = 0;
    ASSERT_EQ(eNoErr, GetMenuItemCountRecursive(menu, leaves));
    // Four items at the top, the separator among them, and two in the sub-menu. The item "Sub" is
    // not counted, as it only leads on.
    EXPECT_EQ(6, leaves);

    // Updating: the record's look and text, states anew, empty shows a space.
    ZCMenuItemInfo update;
    update.id = 1;
    update.text = "";
    update.flags = eMenuItemChecked;
    ASSERT_EQ(eNoErr, UpdateMenuItem(menu, 0, update));
    EXPECT_EQ(" ", Item(menu, 0).text);
    EXPECT_TRUE(Item(menu, 0).state & Platform::kMenuStateChecked);
    // The update fills in the index, as adding an item does.
    EXPECT_EQ(0, update.index);
    ZCMenuItemInfo reread;
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, 0, reread, true));
    // The space is there for display alone; the caller's empty text comes back empty.
    EXPECT_STREQ("", reread.text.c_str());
    // The update carried no user data, so the item keeps the 11 it was added with.
    EXPECT_EQ(reinterpret_cast<void*>(11), reread.userData);

    // A sub-menu without the library's record is refused.
    Platform::MenuHandle bare = Platform::CreatePopupMenuHandle();
    ZCMenuItemInfo barely;
    barely.id = 9;
    EXPECT_EQ(eMenuNoRecord, AddSubMenu(menu, barely, MenuFromNative(bare)));
    Platform::DestroyMenuHandle(bare);
}

// Item data the library did not make is never read as a record, even when it
// looks like one.
TEST_F(Menus, ForeignItemDataIsLeftToTheSystem)
{
    // Static, because the menu still refers to it when TearDown disposes of the menu, after this
    // function has returned.
    alignas(8) static unsigned char lookalike[512];
    std::memset(lookalike, 0xAB, sizeof lookalike);
    const uint32_t tag = 0xDEAD7371;
    std::memcpy(lookalike, &tag, 4);
    // The tag stands at both places, so its presence alone must not make the block count as a
    // record.
    std::memcpy(lookalike + 296, &tag, 4);
    ZSMenu* menu = NewMenu();
    Platform::MenuItem foreign;
    foreign.type = Platform::kMenuTypeOwnerDraw;
    foreign.command = 5;
    foreign.text = "Theirs";
    foreign.data = reinterpret_cast<intptr_t>(lookalike);
    // Inserted through the platform, past the library, so that the library has not made a record
    // for it.
    ASSERT_TRUE(Platform::InsertMenuItemAt(NativeMenu(menu), 0, true, Platform::kMenuFieldAll, foreign));

    Platform::MeasureItemRecord measure;
    measure.itemData = foreign.data;
    EXPECT_FALSE(MeasureMenuItem(&measure));
    Platform::DrawItemRecord draw;
    draw.itemData = foreign.data;
    EXPECT_FALSE(DrawMenuItem(&draw));

    ZCMenuItemInfo info;
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu, 0, info, true));
    // Foreign data is handed out as it is, as the item's user data.
    EXPECT_EQ(static_cast<void*>(lookalike), info.userData);
    EXPECT_STREQ("Theirs", info.text.c_str());
    EXPECT_EQ(eUserCanceled, Show(menu));
    EXPECT_EQ(2, g_unhandled); // measured and drawn by the system
    // Byte 8 lies behind the first tag and still has its fill value, so nothing was written there.
    EXPECT_EQ(0xAB, lookalike[8]);
}

TEST_F(Menus, DisposingFreesTheMenuItsSubMenusAndTheirObjects)
{
    const int fonts = Platform::LiveFontObjects();
    const int bitmaps = Platform::LiveBitmapObjects();
    ZCMenuCreationOptions dark;
    dark.options = eMenuOptionDarkLook;
    ZSMenu* menu = NewMenu(dark, false);
    Add(menu, "A", 1, eMenuItemChecked);
    ZSMenu* sub = AddSub(menu, "Sub", 2);
    Add(sub, "B", 3);
    Show(menu);
    // Fonts are made for the dark look by the time the menu has been shown, so there is something
    // to free.
    EXPECT_GT(Platform::LiveFontObjects(), fonts);
    EXPECT_EQ(eNoErr, DisposeMenu(menu));
    EXPECT_EQ(nullptr, menu);
    // The sub-menu was not disposed of by name; it went with its parent. The old pointer serves
    // here just to ask whether its handle is still a menu.
    EXPECT_FALSE(Platform::IsMenuHandle(NativeMenu(sub)));
    EXPECT_EQ(fonts, Platform::LiveFontObjects());
    EXPECT_EQ(bitmaps, Platform::LiveBitmapObjects());
    // Not a menu any more: nothing to do.
    ZSMenu* again = sub;
    EXPECT_EQ(eNoErr, DisposeMenu(again));
    EXPECT_EQ(nullptr, again);
    ZCMenuItemInfo info;
    // Adding to a menu that is gone is an error, while disposing of it again is not.
    EXPECT_EQ(eGenericErr, AddMenuItem(sub, info));
}

namespace {

// Claims each event as handled. The menu messages must reach the menu code even with such a
// handler, as the test below expects.
bool ConsumeAll(void*, PluginViewManager::ZEEventTypes, PluginViewManager::ZCEventData*, void*)
{
    return true;
}

} // namespace

// Through a plug-in view, the view procedure hands the owner-draw messages
// to the menu code: the items come back measured and painted in their look.
TEST_F(Menus, AViewOwnsTheMenuAndItsProcedurePaintsTheItems)
{
    ZCPluginViewCreateOptions o;
    o.parent = owner;
    o.x = 10;
    o.y = 10;
    o.width = 200;
    o.height = 100;
    o.handler = &ConsumeAll;
    ZSPluginView* view = nullptr;
    ASSERT_EQ(eNoErr, CreatePluginView(o, view));

    ZCMenuCreationOptions options;
    options.selectedText = Rgb(50, 50, 50);
    // Setting the text colours is enough to have the item painted by the library.
    options.setMask = eLookTextColors;
    ZSMenu* menu = NewMenu(options);
    Add(menu, "Plain", 1);
    ZCMenuItemInfo info;
    ZSMenu* chosen = nullptr;
    // Queued by hand because Show passes the plain window, and here the view has to be the owner.
    // The command is ID 1 at index 0.
    tracker().Push(MenuTrackScript::Command(1u * 65536 + 0));
    EXPECT_EQ(eNoErr, ActivatePopup(menu, view, ZCPoint2D<short>(5, 5), chosen, info, false));
    EXPECT_EQ(menu, chosen);
    const auto opened = tracker().Opened();
    ASSERT_EQ(1u, opened.size());
    ASSERT_EQ(1u, opened[0].measured.size());
    // The same 68 as through the plain window's procedure.
    EXPECT_EQ(16u + 5 * 7 + 2 + 15, opened[0].measured[0].itemWidth);
    ASSERT_EQ(1u, opened[0].drawing.size());
    EXPECT_EQ("Plain", opened[0].drawing[0].text);
    // The chosen item is painted selected.
    EXPECT_EQ(Word(options.selectedText), opened[0].drawing[0].textColor);

    // The view is a child of the fixture's window, so it is disposed of before TearDown destroys
    // that window.
    EXPECT_EQ(eNoErr, DisposePluginView(view));
    // A typed null picks the form of ActivatePopup that takes a view; it reports the missing owner
    // with the same code as the window form.
    ZSPluginView* none = nullptr;
    EXPECT_EQ(eMenuNoOwnerView, ActivatePopup(menu, none, ZCPoint2D<short>(0, 0), chosen, info, false));
}
