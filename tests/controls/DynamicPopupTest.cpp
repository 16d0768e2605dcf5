// The popup's look while its menu is open and its cursor, and the dynamic
// popup whose parameter's menu extension prepares, owns and ends the menu.
#include "MenuControlsFixture.h"

#include "controls/CPopup_X.h"
#include "controls/ZCDynamicPopup.h"
#include "foundation/UtilsCursors.h"
#include "params/ZCParamExtensionMenu.h"
#include "platform/PlatformDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using namespace tolva_test;

namespace {

using Updates = std::vector<std::pair<uint32_t, double>>;

tl::ZTResContainerType* g_noContainer = nullptr;

std::vector<int> DrawnPNGs(tl::CDrawable& control)
{
    std::vector<int> out;
    for (const auto& png : ControlsRig::Only(ControlsRig::Drawn(control), "ePNG"))
        out.push_back(png["resid"].get<int>());
    return out;
}

// A menu extension that fills its own menu and records the calls it gets.
class RecordingMenuExtension : public tl::ZCParamExtensionMenu {
public:
    RecordingMenuExtension(tl::ZTResContainerType*& container, std::vector<std::string>& log)
        : ZCParamExtensionMenu(container), m_Log(log)
    {
    }
    void PrepareMenu(PVM::ZCEventData*) override
    {
        m_Log.push_back("prepare");
        tl::ZSMenu*& menu = GetZCMenuRef();
        if (menu != nullptr || !build)
            return;
        PVM::ZCMenuCreationOptions options;
        PVM::CreatePopupMenu(options, menu);
        intptr_t state = 0;
        for (const char* text : {"zero", "one", "two"}) {
            PVM::ZCMenuItemInfo item;
            item.text = text;
            item.id = 1;
            item.SetUserData(reinterpret_cast<void*>(state++));
            PVM::AddMenuItem(menu, item);
        }
    }
    void PreActivate(PVM::ZCMenuItemInfo& item, bool& markCurrent) override
    {
        m_Log.push_back("pre-activate");
        ZCParamExtensionMenu::PreActivate(item, markCurrent);
        item.SetUserData(reinterpret_cast<void*>(intptr_t(1)));
    }
    void MenuSelect() override { m_Log.push_back("select " + std::to_string(GetCurrentState())); }

    bool build = true;

private:
    std::vector<std::string>& m_Log;
};

} // namespace

// While the menu is shown (a redraw from inside the scripted menu) the
// popup draws selection image 2, before and after image 0; without either
// image and without "DefaultDraw" it draws no picture of its own.
TEST_F(MenuControls, PopupLooksSelectedOnlyWhileItsMenuIsOpen)
{
    const std::string selection = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"400\"/>"
                                  "<Image Type=\"Selected\" ResID=\"402\"/></Selection></ImageList>";
    auto& rig = Make(ControlXML("P", "Popup", "10 10 40 20", "<PopulateMenuFromParameter/>",
                                selection + RegistrationsXML({{"Mode", {"PopUp"}}})) +
                         ControlXML("Bare", "Popup", "60 10 40 20", "<PopulateMenuFromParameter/>",
                                    RegistrationsXML({{"Mode", {"PopUp"}}})),
                     StatesParameter("Mode", {"A", "B"}), {{400, 40, 20}, {402, 40, 20}});
    auto* popup = rig.As<tl::CPopup_X>("P");
    EXPECT_EQ(DrawnPNGs(*popup), std::vector<int>{400});
    std::vector<int> whileOpen;
    bool openSeen = false;
    stepping.whileOpen = [&] {
        openSeen = popup->IsMenuOpen();
        whileOpen = DrawnPNGs(*popup);
    };
    Choose(1);
    auto e = Click(20, 20);
    rig.Down(*popup, e);
    stepping.whileOpen = nullptr;
    EXPECT_TRUE(openSeen);
    EXPECT_EQ(whileOpen, std::vector<int>{402});
    EXPECT_FALSE(popup->IsMenuOpen());
    EXPECT_EQ(DrawnPNGs(*popup), std::vector<int>{400});
    rig.Up(*popup, e);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{rig.ParamID("Mode"), 1}}));

    // Outside the hit area nothing opens; the flag is down again.
    auto outside = Click(5, 5);
    rig.Down(*popup, outside);
    EXPECT_EQ(Tracker().TrackCount(), 1u);
    EXPECT_FALSE(popup->IsMenuOpen());
    EXPECT_TRUE(DrawnPNGs(*rig.Control("Bare")).empty());
    Tracker().Reset();
}

// Without "DisplayCursor" the popup leaves the cursor alone; with it, and
// no popup cursor in the GUI, the arrow comes back.
TEST_F(MenuControls, PopupCursorOnlyWithDisplayCursor)
{
    auto& rig = Make(ControlXML("C", "Popup", "10 10 40 20", "",
                                "<Flags><DisplayCursor/></Flags>" + RegistrationsXML({{"Mode", {"PopUp"}}})) +
                         ControlXML("N", "Popup", "60 10 40 20", "", RegistrationsXML({{"Mode", {"PopUp"}}})),
                     StatesParameter("Mode", {"A", "B"}));
    ASSERT_EQ(rig.gui->GetGUICursor(tl::kPopupCursorIndex), nullptr);
    const unsigned char bytes[] = {0, 0, 2, 0, 1, 0};
    tl::Platform::CursorObject* other = tl::Platform::CreateCursorFromBytes(bytes, sizeof bytes, false);
    ASSERT_NE(other, nullptr);
    const struct {
        const char* control;
        bool over;
        bool arrow;
    } cases[] = {{"N", true, false}, {"N", false, false}, {"C", true, true}, {"C", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.over ? " over" : " away"));
        tl::Platform::SetCurrentCursor(other);
        auto e = Click(20, 20);
        EXPECT_EQ(rig.Control(c.control)->MouseOverSelf(e, c.over, nullptr), nullptr);
        EXPECT_EQ(tl::Platform::GetCurrentCursor() == tl::Platform::StandardArrowCursor(), c.arrow);
    }
    tl::Platform::SetCurrentCursor(tl::Platform::StandardArrowCursor());
    tl::Platform::DestroyCursor(other);
}

// The dynamic popup asks its parameter's extension: prepare, pre-activate,
// show the extension's menu, tell the extension the record's user data
// whatever happened, send the choice, select, and destroy the menu after
// every activation when the extension says so.
TEST_F(MenuControls, DynamicPopupFollowsItsMenuExtension)
{
    auto& rig =
        Make(ControlXML("D", "DynamicPopup", "10 10 40 20", "",
                        RegistrationsXML({{"Dyn", {"PopUp"}}, {"Plain", {"PopUp"}}})) +
                 ControlXML("NoExt", "DynamicPopup", "60 10 40 20", "", RegistrationsXML({{"Plain", {"PopUp"}}})),
             StatesParameter("Dyn", {"a", "b", "c"}, "<ExtensionClass Type=\"Menu\"/>") +
                 StatesParameter("Plain", {"a", "b", "c"}));
    auto* popup = rig.As<tl::ZCDynamicPopup>("D");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetSelectableFlag(tl::eSelectableNoMultipleSelection));
    const uint32_t dyn = rig.ParamID("Dyn");
    const uint32_t plain = rig.ParamID("Plain");
    std::vector<std::string> log;
    {
        // The plug-in's own extension class replaces the description's.
        auto* stock = dynamic_cast<tl::ZCParamExtensionMenu*>(rig.alg->GetParamExtension(dyn));
        ASSERT_NE(stock, nullptr);
        auto* mine = new RecordingMenuExtension(g_noContainer, log);
        mine->SetDataPtr(stock->GetDataPtr());
        rig.alg->m_Params[dyn].SetParamExtension(mine);
    }
    auto* extension = dynamic_cast<RecordingMenuExtension*>(rig.alg->GetParamExtension(dyn));
    ASSERT_NE(extension, nullptr);

    const struct {
        const char* name;
        bool choose;
        bool destroy;
        Updates sent;
        int16_t state;
        bool menuLeft;
    } cases[] = {
        {"choose, destroyed after", true, true, {{dyn, 2}, {plain, 2}}, 2, false},
        {"dismiss, destroyed after", false, true, {}, 1, false},
        {"choose, kept", true, false, {{dyn, 2}, {plain, 2}}, 2, true},
        {"dismiss, kept", false, false, {}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        rig.SetState("Dyn", 0);
        rig.SetState("Plain", 0);
        extension->SetDestroyMenuAfterActivate(c.destroy);
        if (c.choose)
            Choose(2);
        else
            Cancel();
        auto e = Click(20, 20);
        rig.Down(*popup, e);
        EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
        EXPECT_EQ(log, (std::vector<std::string>{"prepare", "pre-activate", "select " + std::to_string(c.state)}));
        EXPECT_EQ(extension->GetCurrentState(), c.state);
        EXPECT_EQ(rig.TakeUpdates(), c.sent);
        EXPECT_EQ(extension->GetZCMenuRef() != nullptr, c.menuLeft);
        EXPECT_EQ(popup->GetMenuRef() != nullptr, true);
        rig.Up(*popup, e);
        EXPECT_TRUE(rig.TakeUpdates().empty()) << "the mouse-up sends nothing more";
    }
    extension->DestroyMenu();

    // A right click without a right-button registration, a left click with
    // Shift and a parameter without an extension open nothing; a touch-up is
    // a whole click.
    Tracker().Reset();
    log.clear();
    auto right = Click(20, 20, {}, true);
    auto shift = Click(20, 20, {tl::eModifierShift});
    auto noExt = Click(70, 20);
    rig.Down(*popup, right);
    rig.Down(*popup, shift);
    rig.Down(*rig.Control("NoExt"), noExt);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Tracker().TrackCount(), 0u);
    EXPECT_FALSE(noExt.GetModalWindowOnMouseDownFlag());

    extension->SetDestroyMenuAfterActivate(true);
    rig.SetState("Dyn", 1);
    rig.SetState("Plain", 1);
    Choose(0);
    auto touch = Click(20, 20);
    bool handled = true;
    tl::ZURect<double> limits;
    EXPECT_EQ(popup->TouchDown(touch, &limits, handled), nullptr);
    EXPECT_EQ(Tracker().TrackCount(), 0u);
    rig.Deliver(popup->TouchUp(touch));
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{dyn, 0}, {plain, 0}}));
    EXPECT_EQ(extension->GetZCMenuRef(), nullptr);
    Tracker().Reset();
}
