/*
 * Checks the tree of popup menu items and the native menus built from it. A tree is filled either
 * by ReadFromXML or by InsertSubMenuItem, and CreatePopUpMenu turns it into native menus whose
 * entries carry ids and a pointer back to their item. A scripted tracker then plays the user, so a
 * test pushes its script first, activates the menu and compares the returned userData with the
 * item it expects. The data tests need no window; those with native menus use an owner window or a
 * plugin view, and several compare the count of live menus to see that none is left over.
 */
#include "views/ZCPopupMenu.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "ViewFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;
using Platform::MenuTrackScript;

namespace {

// The menu XML as python's xml.etree writes it from a nested list of
// (tag, text, children).
std::string PythonXML(const std::string& tree)
{
    // The tree goes through eval, so it must be a Python literal. A text of None leaves the
    // element empty, which is how the tests write pure flags such as Checked, and
    // encoding='unicode' yields plain text without an XML declaration.
    const auto made = tolva_test::RunPython("import sys, xml.etree.ElementTree as E\n"
                                            "def build(p, node):\n"
                                            "    tag, text, kids = node\n"
                                            "    e = E.SubElement(p, tag)\n"
                                            "    if text is not None: e.text = text\n"
                                            "    for k in kids: build(e, k)\n"
                                            "root = E.Element('Menu')\n"
                                            "for n in eval(sys.argv[1]): build(root, n)\n"
                                            "sys.stdout.write(E.tostring(root, encoding='unicode'))\n",
                                            {tree});
    // EXPECT instead of ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_EQ(0, made.status) << made.out;
    return made.out;
}

// A failed ASSERT leaves only this function, not the test that called it. The test then goes on
// with whatever root holds.
void Parse(const std::string& text, XML::CXMLElement& root)
{
    XML::CXMLTreeBuilder builder(root);
    ASSERT_EQ(0, builder.BuildFromSingleBuffer(text.data(), text.size())) << text;
}

// The item is allocated with new because the tree takes it over on InsertSubMenuItem. The tests
// never delete one themselves, and a pointer to it is good only as long as the tree keeps it.
ZCPopupMenuItemData* Item(const char* title, ePopupMenuItemType type = ePopupMenuItemPlain)
{
    return new ZCPopupMenuItemData(type, title);
}

// Looks one level down only, in insertion order: A, Factory{Warm}, B gives A, Factory, B. Deeper
// levels need a call of their own on the child.
std::vector<std::string> Titles(const ZCPopupMenuItemData& item)
{
    std::vector<std::string> out;
    for (const ZCPopupMenuItemData* child : item.GetSubMenuItemVec())
        out.push_back(child->title.c_str());
    return out;
}

} // namespace

TEST(PopupMenuData, XMLFormGivesTitlesFlagsImagesAndMenuFlags)
{
    XML::CXMLElement root;
    // Several elements are there to be passed over: the Text inside Flags must not replace the
    // title A, the MenuItem inside Other must not appear among the children, and Bogus must set
    // nothing.
    Parse(PythonXML("[('MenuItem', None, [('Text', 'A', []),"
                    "  ('MenuItem', None, [('Text', 'B', []), ('IdleImageResID', '1201', []),"
                    "                      ('SelectedImageResID', 'x12', []), ('Checked', None, [])]),"
                    "  ('MenuItem', None, [('Text', 'C', []), ('Seperator', 'anything', []), ('Underlined', None, []),"
                    "                      ('Disabled', None, []), ('Separator', None, []), ('Bogus', 'z', [])])]),"
                    " ('MenuItem', None, [('MenuItem', None, [('Text', 'D', [])])]),"
                    " ('Flags', None, [('disable_checkmarks', None, []), ('Text', 'ignored', [])]),"
                    " ('Other', None, [('MenuItem', None, [('Text', 'hidden', [])])])]"),
          root);
    ZCPopupMenuData data;
    ASSERT_EQ(eNoErr, data.ReadFromXML(&root));

    // Both MenuItem elements describe the root; only direct children count.
    EXPECT_STREQ("A", data.root.title.c_str());
    // B and C come from the first MenuItem and D from the second, in document order. The second
    // has no Text of its own, so the title A from the first one stays.
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), Titles(data.root));
    EXPECT_EQ(ePopupMenuCheckMarksDisabled, data.menuFlags);

    const auto& items = data.root.GetSubMenuItemVec();
    EXPECT_EQ(1201, items[0]->idleImageId);
    EXPECT_EQ(-1, items[0]->selectedImageId); // not a number: stays -1
    EXPECT_EQ(ePopupItemCheckedFromXML, items[0]->flags);
    // The presence of the element sets the flag; Underlined and Disabled carry no text at all.
    EXPECT_EQ(eMenuItemSeparator | ePopupItemUnderlined | eMenuItemDisabled, items[1]->flags);
    EXPECT_EQ(-1, items[1]->idleImageId);
    // Reading XML sets the separator flag but leaves the type plain. Code that wants to recognise
    // a separator from XML has to look at the flags.
    EXPECT_EQ(ePopupMenuItemPlain, items[1]->GetMenuItemType());
    EXPECT_FALSE(data.Empty());

    // Unchecking reaches every item, children before their parent.
    struct Seen {
        // The void pointer is the vector handed to ApplyFuncOnAllMenuItems. Recording and
        // unchecking in one callback lets a single walk show both the order of the visit and its
        // effect on the flags.
        static void Record(ZCPopupMenuItemData* item, void* data)
        {
            static_cast<std::vector<std::string>*>(data)->push_back(item->title.c_str());
            ZCPopupMenuData::UnCheckItem(item, nullptr);
        }
    };
    // D gets a child here because without one the order of children and parent could not be seen:
    // E has to be recorded before D.
    data.root.GetSubMenuItemVec()[2]->InsertSubMenuItem(Item("E"));
    std::vector<std::string> order;
    data.ApplyFuncOnAllMenuItems(Seen::Record, &order);
    EXPECT_EQ((std::vector<std::string>{"B", "C", "E", "D"}), order);
    EXPECT_EQ(0u, items[0]->flags & ePopupItemCheckedFromXML);
    order.clear();
    // With false as the last argument the walk stays on the given level, so E below D is no longer
    // visited.
    ZCPopupMenuData::ApplyFuncOnAllMenuItems(data.root.GetSubMenuItemVec(), Seen::Record, &order, false);
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), order);
}

TEST(PopupMenuItemData, TypeSetsFlags)
{
    // Initialize works on the flags that are already there instead of starting from zero. A plain
    // type keeps 0x88 untouched, a separator loses the check mark but stays disabled, and a
    // sub-menu keeps its check mark and gains the sub-menu flag.
    struct Case {
        ePopupMenuItemType type;
        uint32_t before;
        uint32_t after;
    } const cases[] = {
        {ePopupMenuItemPlain, 0x88, 0x88},
        {ePopupMenuItemSeparator, eMenuItemChecked | eMenuItemDisabled, eMenuItemSeparator | eMenuItemDisabled},
        {ePopupMenuItemDisabled, 0, eMenuItemDisabled},
        {ePopupMenuItemSubMenu, eMenuItemChecked, eMenuItemChecked | eMenuItemHasSubMenu},
    };
    for (const Case& c : cases) {
        ZCPopupMenuItemData item;
        item.flags = c.before;
        item.Initialize(c.type, "t");
        EXPECT_EQ(c.after, item.flags) << c.type;
        EXPECT_EQ(c.type, item.GetMenuItemType());
    }
    // The constructor starts from no flags, so the type alone decides the result.
    EXPECT_EQ(eMenuItemSeparator, ZCPopupMenuItemData(ePopupMenuItemSeparator, "-").flags);
}

TEST(PopupMenuItemData, SubMenusOfOneTitleMergeOthersAppend)
{
    ZCPopupMenuItemData top;
    // The first item inserted under a title is the one that survives a merge, so this pointer
    // stays usable through the whole test.
    ZCPopupMenuItemData* factory = Item("Factory", ePopupMenuItemSubMenu);
    factory->InsertSubMenuItem(Item("Warm"));
    top.InsertSubMenuItem(factory);

    ZCPopupMenuItemData* again = Item("Factory", ePopupMenuItemSubMenu);
    // Set by hand on the second item, so that the merge has flags to carry over which the first
    // item lacks.
    again->flags |= eMenuItemChecked | eMenuItemDarkLook;
    again->InsertSubMenuItem(Item("Bright"));
    ZCPopupMenuItemData* nested = Item("Pads", ePopupMenuItemSubMenu);
    nested->InsertSubMenuItem(Item("Soft"));
    again->InsertSubMenuItem(nested);
    // From here on `again` must not be touched. Its children now hang below `factory`, after Warm,
    // and its flags have been added to those of `factory`.
    EXPECT_EQ(eNoErr, top.InsertSubMenuItem(again)); // merged, then deleted (ASan)
    ASSERT_EQ((std::vector<std::string>{"Factory"}), Titles(top));
    EXPECT_EQ((std::vector<std::string>{"Warm", "Bright", "Pads"}), Titles(*factory));
    EXPECT_EQ(eMenuItemHasSubMenu | eMenuItemChecked | eMenuItemDarkLook, factory->flags);

    // A sub-menu without children adds nothing; a plain item of the title,
    // a different title or a byte-different one append.
    top.InsertSubMenuItem(Item("Factory", ePopupMenuItemSubMenu));
    top.InsertSubMenuItem(Item("Factory"));
    top.InsertSubMenuItem(Item("factory", ePopupMenuItemSubMenu));
    // Three inserts lengthen the list by two only, as the childless sub-menu went into the first
    // Factory.
    EXPECT_EQ((std::vector<std::string>{"Factory", "Factory", "factory"}), Titles(top));
    EXPECT_EQ(eNoErr, top.InsertSubMenuItem(nullptr));

    // Two direct children have this title and the first one is returned. Pads sits below Factory
    // and is not found from here, so the search does not descend.
    EXPECT_EQ(factory, top.GetChildByName("Factory"));
    EXPECT_EQ(nullptr, top.GetChildByName(nullptr));
    EXPECT_EQ(nullptr, top.GetChildByName("Pads"));
    EXPECT_TRUE(ZCPopupMenuItemData::AreItemsSubMenusAndIdentical(factory, top.GetSubMenuItemVec()[0]));
    EXPECT_FALSE(ZCPopupMenuItemData::AreItemsSubMenusAndIdentical(factory, top.GetSubMenuItemVec()[1]));
    // This comparison accepts Factory and factory as the same, while the merge above kept them
    // apart. It therefore cannot replace the test that decides about merging.
    EXPECT_TRUE(ZCPopupMenuItemData::CompareItemTitles(top.GetSubMenuItemVec()[0], top.GetSubMenuItemVec()[2]));

    top.CheckAllItems();
    // Index 2 is Pads and its child is Soft, two levels below the top's own entry, so checking has
    // to go all the way down.
    EXPECT_TRUE(factory->GetSubMenuItemVec()[2]->GetSubMenuItemVec()[0]->flags & eMenuItemChecked);
}

TEST(PopupMenuItemData, CloneCopiesDeeplyAndResetLeavesUserDataAlone)
{
    int preset = 7; // owned by the caller, as the presets manager's presets are
    ZCPopupMenuItemData original(ePopupMenuItemSubMenu, "Presets");
    original.SetUserCommand(42);
    original.idleImageId = 5;
    ZCPopupMenuItemData* leaf = Item("Warm");
    leaf->SetUserData(&preset);
    original.InsertSubMenuItem(leaf);

    ZCPopupMenuItemData copy(original);
    EXPECT_EQ(Titles(original), Titles(copy));
    // The child was copied too and is a separate object; changing or resetting one tree leaves the
    // other's items alone.
    EXPECT_NE(leaf, copy.GetSubMenuItemVec()[0]);
    EXPECT_EQ(&preset, copy.GetSubMenuItemVec()[0]->userData); // shared, as the tree never owns it
    EXPECT_EQ(42, copy.userCommand);
    EXPECT_EQ(5, copy.idleImageId);
    EXPECT_EQ(ePopupMenuItemSubMenu, copy.GetMenuItemType());

    copy.Clone(copy); // of itself: everything stays
    EXPECT_EQ((std::vector<std::string>{"Warm"}), Titles(copy));

    // Resetting both leaves frees nothing that belongs to the caller (ASan
    // sees a bad free of the stack value otherwise).
    copy.GetSubMenuItemVec()[0]->Reset();
    leaf->Reset();
    EXPECT_EQ(nullptr, leaf->userData);
    EXPECT_EQ(7, preset);
    original.SetUserData(&preset);
    // Reset also empties the child list, so `leaf` must not be used afterwards. The image id goes
    // back to -1, the value for no image, and not to 0.
    original.Reset();
    EXPECT_TRUE(original.GetSubMenuItemVec().empty());
    EXPECT_EQ(0u, original.flags);
    EXPECT_TRUE(original.title.empty());
    EXPECT_EQ(-1, original.idleImageId);
}

namespace {

const char* const kOwnerClass = "PopupMenuOwnerForTests";

// The owner window only has to exist while a menu is open, so each message is answered with 0.
intptr_t OwnerProcedure(Platform::WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

class PopupMenus : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::RegisterWindowClassEx(kOwnerClass, Platform::ExecutableModule(), OwnerProcedure, 0);
        Platform::WindowCreateParams p;
        p.className = kOwnerClass;
        p.module = Platform::ExecutableModule();
        p.width = 200;
        p.height = 100;
        owner = Platform::CreateWindowOfClass(p);
        ASSERT_NE(owner, nullptr);
        // The later counts are compared with this number and not with zero, so menus that were
        // alive before the test do not matter.
        menusBefore = Platform::LiveMenuCount();
    }
    void TearDown() override
    {
        // By now the locals of the test body are destroyed, so the menus of a ZCPopupMenu declared
        // there must be gone as well.
        EXPECT_EQ(menusBefore, Platform::LiveMenuCount());
        // The window goes before its class, because a class still used by a window cannot be
        // unregistered.
        Platform::DestroyWindow(owner);
        Platform::UnregisterWindowClassIfUnused(kOwnerClass, Platform::ExecutableModule());
    }
    // The preset-like tree A, Factory{Warm, Deep{Dark}}, B.
    static void Fill(ZCPopupMenuData& data)
    {
        // Three lists have entries here, those of the root, Factory and Deep, which is why
        // building this tree adds three native menus.
        data.root.InsertSubMenuItem(Item("A"));
        ZCPopupMenuItemData* factory = Item("Factory", ePopupMenuItemSubMenu);
        factory->InsertSubMenuItem(Item("Warm"));
        ZCPopupMenuItemData* deep = Item("Deep", ePopupMenuItemSubMenu);
        deep->InsertSubMenuItem(Item("Dark"));
        factory->InsertSubMenuItem(deep);
        data.root.InsertSubMenuItem(factory);
        data.root.InsertSubMenuItem(Item("B"));
    }
    // Reads the entry from the native menu itself, past the wrapper functions. The position counts
    // from zero, and a failed read is reported but still returns a default item.
    Platform::MenuItem NativeItem(ZSMenu* menu, int position)
    {
        Platform::MenuItem item;
        EXPECT_TRUE(Platform::GetMenuItem(NativeMenu(menu), uint32_t(position), true, item));
        return item;
    }

    Platform::WindowHandle owner = nullptr;
    int menusBefore = 0;
};

} // namespace

TEST_F(PopupMenus, IdsFollowTheCounterAndTheChoiceLeadsBackToItsItem)
{
    ZCPopupMenuData data;
    Fill(data);
    ZCPopupMenu menu(nullptr, 11);
    ASSERT_EQ(eNoErr, menu.CreatePopUpMenu(data, 3500, 3650));
    ASSERT_NE(nullptr, menu.GetTopMenu());
    // The list holds sub-menus only, Factory at 0 and Deep at 1; the top menu is reached through
    // GetTopMenu.
    ASSERT_EQ(2u, menu.GetSubMenus().size());
    EXPECT_EQ(menusBefore + 3, Platform::LiveMenuCount());

    int16_t count = 0;
    ASSERT_EQ(eNoErr, GetMenuItemCount(menu.GetTopMenu(), count));
    EXPECT_EQ(3, count);
    ZCMenuItemInfo info;
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu.GetTopMenu(), 2, info, true));
    // A plain entry carries the id of the menu it is in, so A and B share 3500 and only the
    // position tells them apart. Sub-menus take theirs from the second number, raised before each
    // use: from 3650, Factory gets 3651 and Deep 3652.
    EXPECT_EQ(3500, info.id);
    EXPECT_EQ(data.root.GetSubMenuItemVec()[2], info.userData);
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu.GetTopMenu(), 1, info, true));
    // An entry that opens a sub-menu carries the id of that sub-menu, not the 3500 of the menu it
    // stands in.
    EXPECT_EQ(3651, info.id);
    EXPECT_EQ(menu.GetSubMenus()[0], MenuFromNative(NativeItem(menu.GetTopMenu(), 1).subMenu));
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu.GetSubMenus()[0], 0, info, true));
    EXPECT_EQ(3651, info.id);
    ASSERT_EQ(eNoErr, GetMenuItemByIndex(menu.GetSubMenus()[1], 0, info, true));
    EXPECT_EQ(3652, info.id);

    // The look of the top menu leaves check marks on; the system draws it.
    EXPECT_EQ(0u, NativeItem(menu.GetTopMenu(), 0).type & Platform::kMenuTypeOwnerDraw);

    const ZCPopupMenuItemData* dark = data.root.GetSubMenuItemVec()[1]->GetSubMenuItemVec()[1]->GetSubMenuItemVec()[0];
    // The script has to be queued before ActivatePopup, which returns only once a choice or a
    // cancel has been played.
    Platform::GetScriptedMenuTracker().Push(MenuTrackScript::Path({{"Factory"}, {"Deep"}, {"Dark"}}));
    ZSMenu* chosen = nullptr;
    ZCMenuItemInfo picked;
    ASSERT_EQ(eNoErr, ActivatePopup(menu.GetTopMenu(), owner, ZCPoint2D<short>(3, 4), chosen, picked, false));
    EXPECT_EQ(dark, picked.userData);
    // The menu handed back is the one the choice was made in, here Deep's, and not the top menu
    // that was opened.
    EXPECT_EQ(menu.GetSubMenus()[1], chosen);

    // Building again replaces the menus; clearing leaves none.
    ASSERT_EQ(eNoErr, menu.CreatePopUpMenu(data, 1, 2));
    // Still three more than at the start, so the second build released the menus of the first.
    EXPECT_EQ(menusBefore + 3, Platform::LiveMenuCount());
    EXPECT_EQ(eNoErr, menu.ClearMenus());
    EXPECT_EQ(menusBefore, Platform::LiveMenuCount());
    EXPECT_EQ(nullptr, menu.GetTopMenu());
}

TEST_F(PopupMenus, EmptyTreesOverflowAndNothingChosen)
{
    ZCPopupMenu menu(nullptr, 12);
    ZCPopupMenuData empty;
    // A root without children is an error and leaves no top menu behind, so a caller has to check
    // the result before showing anything.
    EXPECT_EQ(eGenericErr, menu.CreatePopUpMenu(empty, 1, 2));
    EXPECT_EQ(nullptr, menu.GetTopMenu());
    ZSMenu* chosen = nullptr;
    ZCMenuItemInfo info;
    EXPECT_EQ(eGenericErr, menu.ActivatePopupMenu(nullptr, ZCPoint2D<short>(0, 0), chosen, info));

    ZCPopupMenuData data;
    Fill(data);
    // Counting from 32766, Factory takes 32767, the largest 16-bit signed value, and Deep would
    // need 32768.
    EXPECT_EQ(eOutOfRangeNumber, menu.CreatePopUpMenu(data, 1, 32766)); // the second sub-menu overflows
    EXPECT_EQ(eNoErr, menu.ClearMenus());

    {
        // The inner scope makes the destructor run before the live menus are counted below.
        ZCPopupMenu shown(nullptr, 12);
        ASSERT_EQ(eNoErr, shown.CreatePopUpMenu(data, 1, 2));
        Platform::GetScriptedMenuTracker().Push(MenuTrackScript::Cancel());
        EXPECT_EQ(eUserCanceled, ActivatePopup(shown.GetTopMenu(), owner, ZCPoint2D<short>(0, 0), chosen, info, false));
    } // the destructor clears
    EXPECT_EQ(menusBefore, Platform::LiveMenuCount());
}

namespace {
class PopupMenuOnView : public tolva_test::ViewFixture {};
} // namespace

TEST_F(PopupMenuOnView, TheTrackerLeadsBackToTheItemAndNothingChosenIsMinusTwo)
{
    ZSPluginView* view = MakeView();
    ASSERT_NE(nullptr, view);
    ZCPopupMenuData data;
    data.root.InsertSubMenuItem(Item("Init"));
    ZCPopupMenuItemData* bank = Item("Bank", ePopupMenuItemSubMenu);
    bank->InsertSubMenuItem(Item("Warm"));
    data.root.InsertSubMenuItem(bank);
    ZCPopupMenu menu(nullptr, 12);
    ASSERT_EQ(eNoErr, menu.CreatePopUpMenu(data, 10, 20));

    ZSMenu* chosen = nullptr;
    ZCMenuItemInfo info;
    Platform::GetScriptedMenuTracker().Push(MenuTrackScript::Path({{"Bank"}, {"Warm"}}));
    ASSERT_EQ(eNoErr, menu.ActivatePopupMenu(view, ZCPoint2D<short>(5, 6), chosen, info));
    EXPECT_EQ(bank->GetSubMenuItemVec()[0], info.userData);
    // Bank is the first sub-menu counted from 20, and its entry Warm carries the id of that menu.
    EXPECT_EQ(21, info.id);
    Platform::GetScriptedMenuTracker().Push(MenuTrackScript::Cancel());
    EXPECT_EQ(eUserCanceled, menu.ActivatePopupMenu(view, ZCPoint2D<short>(5, 6), chosen, info));
}

TEST_F(PopupMenuOnView, AChoiceInASubMenuIsNotTheSubMenusEntryOfTheSameCommand)
{
    ZSPluginView* view = MakeView();
    ASSERT_NE(nullptr, view);
    // Kick is the first item of Drums and opens the sub-menu whose id it takes:
    // its entry and Kick A inside it both read (3652, 0).
    ZCPopupMenuData data;
    ZCPopupMenuItemData* drums = Item("Drums", ePopupMenuItemSubMenu);
    ZCPopupMenuItemData* kick = Item("Kick", ePopupMenuItemSubMenu);
    kick->InsertSubMenuItem(Item("Kick A"));
    drums->InsertSubMenuItem(kick);
    data.root.InsertSubMenuItem(drums);
    ZCPopupMenu menu(nullptr, 12);
    // Drums becomes 3651 and Kick 3652. Id and position together are therefore not enough to find
    // the chosen item; the menu in which the choice was made has to count as well.
    ASSERT_EQ(eNoErr, menu.CreatePopUpMenu(data, 3500, 3650));
    ZSMenu* chosen = nullptr;
    ZCMenuItemInfo info;
    Platform::GetScriptedMenuTracker().Push(MenuTrackScript::Path({{"Drums"}, {"Kick"}, {"Kick A"}}));
    ASSERT_EQ(eNoErr, menu.ActivatePopupMenu(view, ZCPoint2D<short>(5, 6), chosen, info));
    EXPECT_EQ(kick->GetSubMenuItemVec()[0], info.userData);
    EXPECT_EQ(menu.GetSubMenus()[1], chosen);
}
