// The popup-menu mix-in through "Popup" and "Toggle" controls of a real GUI:
// items from the description and from parameter states, the native menu the
// scripted tracker shows, and the choice sent at the mouse-up.
#include "MenuControlsFixture.h"

#include "controls/CPopup_X.h"
#include "controls/CToggle_X.h"
#include "params/ZCParamExtensionMenu.h"
#include "platform/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using namespace tolva_test;

namespace {

intptr_t UserData(const PVM::ZCMenuItemInfo& info)
{
    return reinterpret_cast<intptr_t>(info.userData);
}

const std::string kMixedList = "<MenuItemList>"
                               "<MenuItem State=\"7\">Seven</MenuItem>"
                               "<Other>not an item</Other>"
                               "<MenuItem Separator=\"true\">line</MenuItem>"
                               "<MenuItem Separator=\"True\">Plain</MenuItem>"
                               "<MenuItem>Last</MenuItem>"
                               "</MenuItemList>";

} // namespace

// Items: description children numbered in document order with every child
// counting, "State" as user data, separators only for exactly "true";
// generated items take the texts of the states and their position in the
// whole list; the shown menu carries them in order.
TEST_F(MenuControls, ItemsFromTheDescriptionAndFromParameterStates)
{
    const auto popupParams =
        RegistrationsXML({{"Two", {"PopUp"}}, {"Other", {"MouseDown"}}, {"Pair", {"PopUpRightButton:Shift"}}});
    auto& rig = Make(ControlXML("XML", "Popup", "10 10 40 20", kMixedList, RegistrationsXML({{"Three", {"PopUp"}}})) +
                         ControlXML("Gen", "Popup", "60 10 40 20", "<PopulateMenuFromParameter/>", popupParams) +
                         ControlXML("Three", "Toggle", "110 10 40 20", "<PopulateMenuFromParameter/>",
                                    RegistrationsXML({{"Three", {"PopUp"}}})) +
                         ControlXML("None", "Popup", "160 10 40 20", "<PopulateMenuFromParameter/>",
                                    RegistrationsXML({{"One", {"MouseDown"}}})),
                     StatesParameter("Two", {"Off", "On"}) + StatesParameter("Other", {"x", "y", "z"}) +
                         StatesParameter("Pair", {"Left", "Right"}) + StatesParameter("Three", {"Lo", "Mid", "Hi"}) +
                         StatesParameter("One", {"Only"}));
    struct Expected {
        std::string text;
        int16_t index;
        intptr_t userData;
        bool separator;
    };
    const struct {
        const char* control;
        std::vector<Expected> items;
    } cases[] = {
        {"XML", {{"Seven", 0, 7, false}, {"line", 2, 2, true}, {"Plain", 3, 3, false}, {"Last", 4, 4, false}}},
        {"Gen", {{"Off", 0, 0, false}, {"On", 1, 1, false}, {"Left", 0, 2, false}, {"Right", 1, 3, false}}},
        {"Three", {{"Lo", 0, 0, false}, {"Mid", 1, 1, false}, {"Hi", 2, 2, false}}},
        {"None", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        auto* menu = dynamic_cast<tl::CPopupMenu_X*>(rig.Control(c.control));
        ASSERT_NE(menu, nullptr);
        const auto& items = menu->GetPopupItems();
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].info.text.c_str(), c.items[i].text);
            EXPECT_EQ(items[i].info.index, c.items[i].index);
            EXPECT_EQ(UserData(items[i].info), c.items[i].userData);
            EXPECT_EQ((items[i].info.flags & PVM::eMenuItemSeparator) != 0, c.items[i].separator);
        }
    }

    // The description's menu as the tracker saw it: a separator item in
    // place and the texts of the others.
    Cancel();
    auto e = Click(20, 20);
    rig.Down(*rig.Control("XML"), e);
    ASSERT_EQ(Tracker().Opened().size(), 1u);
    const auto shown = Tracker().Opened()[0].items;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(LastTexts()[0], "Seven");
    EXPECT_NE(shown[1].type & tl::Platform::kMenuTypeSeparator, 0u);
    EXPECT_EQ(shown[2].type & tl::Platform::kMenuTypeSeparator, 0u);
    EXPECT_EQ(rig.Up(*rig.Control("XML"), e), 0u);
}

// The menu settings are written back: items with the values they send,
// also where a child that is no item moved them on, separators and texts;
// a menu made from the parameter comes back as that.
TEST_F(MenuControls, WrittenMenuSettingsReadBackToTheSameItems)
{
    const std::string params = StatesParameter("Two", {"Off", "On"}) + StatesParameter("Three", {"Lo", "Mid", "Hi"});
    auto items = [](ControlsRig& r, const char* name) {
        std::vector<std::string> out;
        if (auto* menu = dynamic_cast<tl::CPopupMenu_X*>(r.Control(name)))
            for (const auto& item : menu->GetPopupItems())
                out.push_back(std::string(item.info.text.c_str()) + "=" + std::to_string(UserData(item.info)) +
                              ((item.info.flags & PVM::eMenuItemSeparator) != 0 ? "|" : ""));
        return out;
    };
    auto& first = Make(ControlXML("XML", "Popup", "10 10 40 20", kMixedList, RegistrationsXML({{"Three", {"PopUp"}}})) +
                           ControlXML("Gen", "Toggle", "60 10 40 20", "<PopulateMenuFromParameter/>",
                                      RegistrationsXML({{"Two", {"PopUp"}}})),
                       params);
    const std::vector<std::string> list = items(first, "XML"), made = items(first, "Gen");
    EXPECT_EQ(list, (std::vector<std::string>{"Seven=7", "line=2|", "Plain=3", "Last=4"}));
    EXPECT_EQ(made, (std::vector<std::string>{"Off=0", "On=1"}));
    const std::string written = first.WrittenXML(*first.Control("XML")) + first.WrittenXML(*first.Control("Gen"));
    EXPECT_EQ(written.find("<MenuItem State=\"1\""), std::string::npos) << "no item sends 1";
    auto& second = Make(written, params);
    EXPECT_EQ(items(second, "XML"), list);
    EXPECT_EQ(items(second, "Gen"), made);
    auto* gen = dynamic_cast<tl::CPopupMenu_X*>(second.Control("Gen"));
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->GetPopulateFromParameter());
}

// Each script outcome against what the mouse-up sends: a choice sends the
// chosen item's user data; a cancel sends nothing but still marks the event
// modal; a menu that cannot be shown (no view) sends nothing, not even the
// choice of the activation before it.
TEST_F(MenuControls, ScriptOutcomesAndTheMouseUp)
{
    auto& rig = Make(ControlXML("P", "Popup", "10 10 40 20", "<PopulateMenuFromParameter/>",
                                RegistrationsXML({{"Mode", {"PopUp"}}})),
                     StatesParameter("Mode", {"A", "B", "C", "D"}));
    auto* popup = rig.As<tl::CPopup_X>("P");
    ASSERT_NE(popup, nullptr);

    enum Outcome { eChoose2, eCancel, eNoView };
    const struct {
        const char* name;
        Outcome outcome;
        short result;
        std::vector<std::pair<uint32_t, double>> sent;
        bool modal;
    } cases[] = {
        {"choose", eChoose2, 2, {{rig.ParamID("Mode"), 2}}, true},
        {"cancel", eCancel, 1, {}, true},
        {"choose again", eChoose2, 2, {{rig.ParamID("Mode"), 2}}, true},
        {"no view", eNoView, -1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetState("Mode", 1);
        rig.gui->SetPluginView(c.outcome == eNoView ? nullptr : view);
        if (c.outcome == eChoose2)
            Choose(2);
        else
            Cancel();
        auto e = Click(20, 20);
        ASSERT_EQ(popup->CreatePopUpMenu(), tl::eNoErr);
        EXPECT_EQ(popup->ActivatePopUpMenu(&e), c.result);
        EXPECT_EQ(e.GetModalWindowOnMouseDownFlag(), c.modal);
        EXPECT_EQ(popup->GetChosenItem().index, c.outcome == eChoose2 ? 2 : -1);
        rig.TakeUpdates();
        rig.Up(*popup, e);
        EXPECT_EQ(rig.TakeUpdates(), c.sent);
    }
    Tracker().Reset();
}

// Right button for "PopUpRightButton" with any modifiers, left button for
// "PopUp" with exactly the event's modifiers; the mouse-up sends through
// the registration of the button that was pressed.
TEST_F(MenuControls, ButtonsAndModifiersDecideWhichRegistrationOpensTheMenu)
{
    auto& rig = Make(ControlXML("Left", "Popup", "10 10 40 20", "<PopulateMenuFromParameter/>",
                                RegistrationsXML({{"Mode", {"PopUp"}}})) +
                         ControlXML("Right", "Toggle", "60 10 40 20", "<PopulateMenuFromParameter/>",
                                    RegistrationsXML({{"Mode", {"PopUpRightButton"}}})) +
                         ControlXML("ShiftRight", "Toggle", "110 10 40 20", "<PopulateMenuFromParameter/>",
                                    RegistrationsXML({{"Mode", {"PopUpRightButton:Shift"}}})),
                     StatesParameter("Mode", {"A", "B", "C"}));
    const struct {
        const char* name;
        const char* control;
        std::initializer_list<tl::ZEModifier> modifiers;
        bool right;
        bool opens;
        bool sends;
    } cases[] = {
        {"left, no modifiers", "Left", {}, false, true, true},
        {"left with Shift", "Left", {tl::eModifierShift}, false, false, false},
        {"right on a left-button popup", "Left", {}, true, false, false},
        {"right with Shift", "Right", {tl::eModifierShift}, true, true, true},
        {"right without modifiers", "Right", {}, true, true, true},
        {"left on a right-button menu", "Right", {}, false, false, false},
        // The right button's choice is sent without modifiers only.
        {"right on a Shift registration", "ShiftRight", {}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tracker().Reset();
        rig.SetState("Mode", 0);
        Choose(1);
        const tl::ZURect<short>& r = rig.Control(c.control)->GetDrawableRect();
        auto e = Click(short(r.left + 5), short(r.top + 5), c.modifiers, c.right);
        rig.Down(*rig.Control(c.control), e);
        EXPECT_EQ(Tracker().TrackCount(), c.opens ? 1u : 0u);
        rig.TakeUpdates();
        rig.Up(*rig.Control(c.control), e);
        const auto sent = rig.TakeUpdates();
        if (c.sends) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].second, 1.0);
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
    Tracker().Reset();
}

// The lead parameter's menu extension disables items: a list as long as the
// items rebuilds the menu when an entry changes (1 disables), a shorter one
// is ignored and keeps the menu.
TEST_F(MenuControls, EnabledStatesOfTheMenuExtensionRebuildTheMenu)
{
    auto& rig = Make(ControlXML("P", "Popup", "10 10 40 20", "<PopulateMenuFromParameter/>",
                                RegistrationsXML({{"Mode", {"PopUp"}}})),
                     StatesParameter("Mode", {"A", "B", "C"}, "<ExtensionClass Type=\"Menu\"/>"));
    auto* popup = rig.As<tl::CPopup_X>("P");
    auto* extension = dynamic_cast<tl::ZCParamExtensionMenu*>(rig.alg->GetParamExtension(rig.ParamID("Mode")));
    ASSERT_NE(extension, nullptr);
    using S = tl::ZCParamExtensionMenu::eMenuItemEnabledState;
    auto disabledShown = [&] {
        std::vector<bool> out;
        const auto opened = Tracker().Opened();
        for (const auto& item : opened.back().items)
            out.push_back((item.state & tl::Platform::kMenuStateDisabled) != 0);
        return out;
    };
    auto click = [&] {
        Cancel();
        auto e = Click(20, 20);
        rig.Down(*popup, e);
        rig.Up(*popup, e);
        return popup->GetZCMenuRef();
    };

    tl::ZSMenu* first = click();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(disabledShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(click(), first) << "an unchanged menu is shown again";

    extension->SetMenuItemEnabledStates({S(0), S(1), S(2)});
    tl::ZSMenu* second = click();
    EXPECT_FALSE(tl::Platform::IsMenuHandle(tl::PluginViewManager::NativeMenu(first)));
    EXPECT_EQ(disabledShown(), (std::vector<bool>{false, true, false}));

    extension->SetMenuItemEnabledStates({S(1), S(1)});
    EXPECT_EQ(click(), second) << "a list shorter than the items is ignored";
    EXPECT_EQ(disabledShown(), (std::vector<bool>{false, true, false}));

    extension->SetMenuItemEnabledStates({S(1), S(0), S(0), S(0)});
    click();
    EXPECT_EQ(disabledShown(), (std::vector<bool>{true, false, false}));
    Tracker().Reset();
}

// Creation options and the place: no check marks exactly with
// "PopupNoCheckmark"; the menu opens at the control's lower-left corner
// minus the parent offset, or at the cursor with "PopupAppearOnMousePos".
TEST_F(MenuControls, CheckMarksAndWhereTheMenuOpens)
{
    auto& rig = Make(ControlXML("Plain", "Popup", "10 30 40 20", "<PopulateMenuFromParameter/>",
                                RegistrationsXML({{"Mode", {"PopUp"}}})) +
                         ControlXML("AtMouse", "Popup", "60 30 40 20", "<PopulateMenuFromParameter/>",
                                    "<Flags><PopupNoCheckmark/><PopupAppearOnMousePos/></Flags>" +
                                        RegistrationsXML({{"Mode", {"PopUp"}}})),
                     StatesParameter("Mode", {"A", "B"}));
    ASSERT_TRUE(rig.Control("AtMouse")->GetControlFlag(tl::ePopupAppearOnMousePos));
    tl::Platform::SetCursorPosition(345, 267);
    struct {
        const char* control;
        short x;
        bool noCheck;
        tl::Platform::WindowPoint at;
    } cases[] = {
        {"Plain", 20, false, {10 - 3, 50 - 4}},
        {"AtMouse", 70, true, {345, 267}},
    };
    tl::Platform::ClientToScreen(viewWindow, cases[0].at);
    for (auto& c : cases) {
        SCOPED_TRACE(c.control);
        Tracker().Reset();
        Cancel();
        auto e = Click(c.x, 40);
        e.SetParentWindowOffset({3, 4});
        rig.Down(*rig.Control(c.control), e);
        ASSERT_EQ(Tracker().Opened().size(), 1u);
        EXPECT_EQ(Tracker().Opened()[0].point.x, c.at.x);
        EXPECT_EQ(Tracker().Opened()[0].point.y, c.at.y);
        tl::Platform::MenuInfo info;
        auto* menu = dynamic_cast<tl::CPopupMenu_X*>(rig.Control(c.control));
        ASSERT_TRUE(tl::Platform::GetMenuInfo(PVM::NativeMenu(menu->GetZCMenuRef()), info));
        EXPECT_EQ((info.style & tl::Platform::kMenuStyleNoCheck) != 0, c.noCheck);
        rig.Up(*rig.Control(c.control), e);
    }
    Tracker().Reset();
}

// Item pictures drawn by PIL reach the shown menu as native bitmaps decoded
// from the bundle's PNGs: the idle picture with the text, the selected one
// in place of the check mark, pixel for pixel as PIL reads the files. With
// "NoImages" on the GUI no picture is loaded, whatever the description says.
TEST_F(MenuControls, ItemPicturesBecomeNativeBitmapsUnlessTheGUIHasNoImages)
{
    const std::string list = "<MenuItemList><MenuItem>Pics<Image Type=\"SelectBitmap\" ResID=\"300\"/>"
                             "<Image Type=\"IdleBitmap\" ResID=\"301\"/><Image Type=\"Other\" ResID=\"300\"/>"
                             "</MenuItem><MenuItem>Plain</MenuItem></MenuItemList>";
    const std::vector<PNGFixture> pngs = {{300, 3, 2, {250, 10, 20, 255}, {0, 0, 1, 1}},
                                          {301, 2, 2, {5, 60, 200, 128}, {1, 1, 2, 2}}};
    for (const bool noImages : {false, true}) {
        SCOPED_TRACE(noImages ? "NoImages" : "images");
        Tracker().Reset();
        auto& rig =
            Make(ControlXML("P", "Popup", "10 10 40 20", list, RegistrationsXML({{"Mode", {"PopUp"}}})),
                 StatesParameter("Mode", {"A", "B"}), pngs, noImages ? "<Flag_List><NoImages/></Flag_List>" : "");
        auto* popup = rig.As<tl::CPopup_X>("P");
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetPopupItems().size(), 2u);
        EXPECT_EQ(popup->GetPopupItems()[0].selectImageData != nullptr, !noImages);
        EXPECT_EQ(popup->GetPopupItems()[0].idleImageData != nullptr, !noImages);
        EXPECT_EQ(popup->GetPopupItems()[1].idleImageData, nullptr);

        Cancel();
        auto e = Click(20, 20);
        rig.Down(*popup, e);
        rig.Up(*popup, e);
        const auto opened = Tracker().Opened();
        ASSERT_EQ(opened.size(), 1u);
        const auto& items = opened[0].items;
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].bitmap, nullptr);
        if (noImages) {
            EXPECT_EQ(items[0].bitmap, nullptr);
            EXPECT_EQ(items[0].checkedBitmap, nullptr);
            continue;
        }
        // PIL's view of the two files: width, height, then b g r a per pixel.
        const auto model = RunPython(R"(
import sys
from PIL import Image
for name in sys.argv[2:]:
    im = Image.open('%s/Contents/Resources/PNG_/%s.png' % (sys.argv[1], name)).convert('RGBA')
    px = [im.getpixel((x, y)) for y in range(im.height) for x in range(im.width)]
    print(im.width, im.height, *[c for r, g, b, a in px for c in (b, g, r, a)])
)",
                                     {rig.bundlePath, "301", "300"});
        ASSERT_EQ(model.status, 0) << model.out;
        std::string ours;
        for (tl::Platform::BitmapHandle bitmap : {items[0].bitmap, items[0].checkedBitmap}) {
            tl::Platform::BitmapInfo info;
            ASSERT_TRUE(tl::Platform::GetBitmapInfo(bitmap, info));
            ours += std::to_string(info.width) + " " + std::to_string(info.height);
            for (uint8_t b : info.bits)
                ours += " " + std::to_string(b);
            ours += "\n";
        }
        EXPECT_EQ(ours, model.out);
    }
}

// A clone builds and disposes of its own menu: destroying it leaves the
// prototype's menu alive, and after both are gone no menu is left.
TEST_F(MenuControls, ClonesOwnTheirMenus)
{
    auto& rig = Make(ControlXML("Toggle", "Toggle", "10 10 40 20", kMixedList, "") +
                         ControlXML("Popup", "Popup", "60 10 40 20", kMixedList, "") +
                         ControlXML("TextEntry", "TextEntry", "110 10 40 20", kMixedList, "") +
                         ControlXML("AutoTrim", "AutoTrim", "160 10 40 20", kMixedList, ""),
                     StatesParameter("Mode", {"A", "B"}));
    for (const char* name : {"Toggle", "Popup", "TextEntry", "AutoTrim"}) {
        SCOPED_TRACE(name);
        const int before = tl::Platform::LiveMenuCount();
        auto* prototype = dynamic_cast<tl::CPopupMenu_X*>(rig.Control(name));
        ASSERT_NE(prototype, nullptr);
        ASSERT_EQ(prototype->CreatePopUpMenu(), tl::eNoErr);
        tl::ZSMenu* own = prototype->GetZCMenuRef();
        std::unique_ptr<tl::ZCBaseControl> clone(rig.Control(name)->Clone());
        auto* copy = dynamic_cast<tl::CPopupMenu_X*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(typeid(*clone).name(), typeid(*rig.Control(name)).name());
        EXPECT_EQ(copy->GetZCMenuRef(), nullptr);
        EXPECT_EQ(copy->GetPopupItems().size(), 4u);
        ASSERT_EQ(copy->CreatePopUpMenu(), tl::eNoErr);
        EXPECT_NE(copy->GetZCMenuRef(), own);
        EXPECT_EQ(tl::Platform::LiveMenuCount(), before + 2);
        clone.reset();
        EXPECT_TRUE(tl::Platform::IsMenuHandle(PVM::NativeMenu(own))) << "the prototype's menu lives on";
        EXPECT_EQ(tl::Platform::LiveMenuCount(), before + 1);
    }
}
