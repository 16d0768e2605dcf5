#pragma once
// The controls rig with its GUI inside a plug-in view, so that menus can be
// shown; the scripted menu tracker answers them. A tracker in front of the
// scripted one can run a step while a menu is open. At the end no menu may
// be left alive.
#include "platform/PlatformMenus.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformWindows.h"
#include "support/ControlsRig.h"
#include "support/GUIControlRig.h"
#include "views/PluginViewManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolva_test {

// A parameter of n discrete states whose value texts are the given texts.
inline std::string StatesParameter(const std::string& name, const std::vector<std::string>& texts,
                                   const std::string& extra = "")
{
    std::string strings = "<DisplayFunction>DisplayRealWorldString</DisplayFunction><DisplayStrings>";
    for (size_t i = 0; i < texts.size(); ++i)
        strings += "<RealWorld String=\"" + texts[i] + "\" Value=\"" + std::to_string(i) + "\"/>";
    strings += "</DisplayStrings>";
    return ParameterXML(name, 0, 0, double(texts.size()), "toggle", strings + extra);
}

// Runs a step while a menu is shown, then lets the scripted tracker answer.
class SteppingTracker : public TOLVA_NAMESPACE::Platform::IMenuTracker {
public:
    TOLVA_NAMESPACE::Platform::MenuTrackResult Track(TOLVA_NAMESPACE::Platform::MenuHandle menu,
                                                     TOLVA_NAMESPACE::Platform::WindowHandle owner,
                                                     TOLVA_NAMESPACE::Platform::WindowPoint screen,
                                                     uint32_t flags) override
    {
        if (whileOpen)
            whileOpen();
        return TOLVA_NAMESPACE::Platform::GetScriptedMenuTracker().Track(menu, owner, screen, flags);
    }
    std::function<void()> whileOpen;
};

class MenuControls : public testing::Test {
protected:
    using MenuTrackScript = TOLVA_NAMESPACE::Platform::MenuTrackScript;

    void SetUp() override
    {
        namespace tl = TOLVA_NAMESPACE;
        tl::Platform::RegisterWindowClassEx("MenuControlsParent", tl::Platform::ExecutableModule(), nullptr, 0);
        ASSERT_TRUE(OpenViewInParent("MenuControlsParent", parent, view));
        tl::PluginViewManager::GetNativeView(view, viewWindow);
        Tracker().Reset();
        tl::Platform::SetMenuTracker(&stepping);
    }
    void TearDown() override
    {
        namespace tl = TOLVA_NAMESPACE;
        rig.reset();
        tl::Platform::SetMenuTracker(nullptr);
        CloseViewInParent(parent, view);
        EXPECT_EQ(tl::Platform::LiveMenuCount(), 0) << "every menu is disposed of";
    }

    // The rig over the controls and parameters, its GUI in the view.
    ControlsRig& Make(const std::string& controls, const std::string& params, const std::vector<PNGFixture>& pngs = {},
                      const std::string& guiExtra = "")
    {
        rig = std::make_unique<ControlsRig>(controls, params, pngs, guiExtra);
        if (rig->gui != nullptr)
            rig->gui->SetPluginView(view);
        return *rig;
    }
    static TOLVA_NAMESPACE::Platform::ScriptedMenuTracker& Tracker()
    {
        return TOLVA_NAMESPACE::Platform::GetScriptedMenuTracker();
    }
    // Chooses the item at that position of the top menu.
    static void Choose(int position) { Tracker().Push(MenuTrackScript::Path({{"", position}})); }
    static void Cancel() { Tracker().Push(MenuTrackScript::Cancel()); }
    static ControlsRig::Event Click(short x, short y, std::initializer_list<TOLVA_NAMESPACE::ZEModifier> modifiers = {},
                                    bool right = false)
    {
        namespace PVM = TOLVA_NAMESPACE::PluginViewManager;
        return ControlsRig::MouseEvent(x, y, modifiers, PVM::eClickSingle,
                                       right ? PVM::eMouseButtonRight : PVM::eMouseButtonLeft);
    }
    // The texts of the menu opened last.
    static std::vector<std::string> LastTexts()
    {
        std::vector<std::string> out;
        const auto opened = Tracker().Opened();
        if (!opened.empty())
            for (const auto& item : opened.back().items)
                out.push_back(item.text);
        return out;
    }

    TOLVA_NAMESPACE::Platform::WindowHandle parent = nullptr;
    TOLVA_NAMESPACE::ZSPluginView* view = nullptr;
    TOLVA_NAMESPACE::Platform::WindowHandle viewWindow = nullptr;
    SteppingTracker stepping;
    std::unique_ptr<ControlsRig> rig;
};

} // namespace tolva_test
