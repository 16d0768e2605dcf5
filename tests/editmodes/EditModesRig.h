#pragma once
// A described GUI of five sliders on the host stand-in, shown in a headless
// plug-in view, with the edit modes the library made for it. "Beta" and
// "Gamma" overlap; "Delta" cannot be selected; "Edge" sits at the view's
// bottom-right corner. Menus and file dialogs answer from their scripts.
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/ZCGUIEditor.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformWindows.h"
#include "support/ControlsRig.h"
#include "support/GUIControlRig.h"
#include "support/TestEnvironment.h"
#include "views/PluginViewManager.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_test {

inline std::string EditSlider(const std::string& name, const std::string& rect, int maxSelection,
                              const std::string& images = "")
{
    return ControlXML(name, "Slider", rect, "",
                      "<MaxSelection>" + std::to_string(maxSelection) + "</MaxSelection>" + images +
                          RegistrationsXML({{name.c_str(), {"MouseVertical"}}}));
}

inline std::string EditControls()
{
    const std::string alphaImages = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/><Image "
                                    "Type=\"Selected\" ResID=\"101\"/></Selection><Image Type=\"ForeGround\" "
                                    "ResID=\"102\"/></ImageList>";
    return EditSlider("Alpha", "10 10 40 40", 3, alphaImages) + EditSlider("Beta", "100 10 60 40", 3) +
           EditSlider("Gamma", "120 20 60 40", 3) + EditSlider("Delta", "200 100 30 30", 0) +
           EditSlider("Edge", "380 290 20 10", 1);
}

inline std::string EditParams()
{
    std::string out;
    for (const char* n : {"Alpha", "Beta", "Gamma", "Delta", "Edge"})
        out += ParameterXML(n);
    return out;
}

class EditModesRig {
public:
    using Event = ControlsRig::Event;
    using Modifier = ControlsRig::Modifier;

    // skins: a "Skins" document for the GUI's container.
    explicit EditModesRig(const std::string& skins = "")
        : rig(EditControls(), EditParams(), {{100, 20, 10}, {101, 24, 12}, {102, 8, 8}, {1234, 33, 21}}, "", skins)
    {
        namespace tl = TOLVA_NAMESPACE;
        static const bool registered =
            tl::Platform::RegisterWindowClassEx("EditModesTestParent", tl::Platform::ExecutableModule(), nullptr, 0);
        (void)registered;
        tl::Platform::WindowCreateParams p;
        p.className = "EditModesTestParent";
        p.module = tl::Platform::ExecutableModule();
        p.width = 400;
        p.height = 300;
        p.visible = true;
        parent = tl::Platform::CreateWindowOfClass(p);
        EXPECT_NE(parent, nullptr);
        // The host's handler hands the view's mouse events to the GUI.
        tl::PluginViewManager::ZCPluginViewCreateOptions o;
        o.parent = parent;
        o.width = 400;
        o.height = 300;
        o.handlerReference = rig.gui;
        o.handler = [](void*, tl::PluginViewManager::ZEEventTypes kind, Event* e, void* reference) {
            auto* gui = static_cast<tl::CStandardGUI_X*>(reference);
            if (kind == tl::PluginViewManager::eEventMouseDown)
                gui->DoMouseDown(*e);
            else if (kind == tl::PluginViewManager::eEventMouseMove)
                gui->DoMouseMove(*e);
            else if (kind == tl::PluginViewManager::eEventMouseUp)
                gui->DoMouseUp(*e);
            return true;
        };
        EXPECT_EQ(tl::PluginViewManager::CreatePluginView(o, view), 0);
        tl::Platform::PumpWindowMessages();
        rig.gui->SetPluginView(view);
        modes = dynamic_cast<TOLVA_NAMESPACE::CTolvaEditModes_X*>(rig.gui->GetEditModes());
        EXPECT_NE(modes, nullptr) << "the library makes every GUI's edit modes";
        tracker().Reset();
        dialogs().Reset();
    }
    ~EditModesRig()
    {
        rig.gui->ResetPluginView();
        CloseViewInParent(parent, view);
        tracker().Reset();
        dialogs().Reset();
    }
    EditModesRig(const EditModesRig&) = delete;
    EditModesRig& operator=(const EditModesRig&) = delete;

    static TOLVA_NAMESPACE::Platform::ScriptedMenuTracker& tracker()
    {
        return TOLVA_NAMESPACE::Platform::GetScriptedMenuTracker();
    }
    static TOLVA_NAMESPACE::Platform::ScriptedFileDialogs& dialogs()
    {
        return TOLVA_NAMESPACE::Platform::GetScriptedFileDialogs();
    }

    // Mouse events as the view hands them over; the popup modifiers are
    // Shift and the secondary (Windows) key.
    static Event At(short x, short y, std::initializer_list<Modifier> modifiers = {})
    {
        return ControlsRig::MouseEvent(x, y, modifiers);
    }
    static Event PopupAt(short x, short y)
    {
        return At(x, y, {TOLVA_NAMESPACE::eModifierShift, TOLVA_NAMESPACE::eModifierWindowsKey});
    }
    bool Down(Event e) { return modes->DoMouseDown(e); }
    bool Drag(short x, short y)
    {
        Event e = At(x, y);
        return modes->DoMouseMove(e);
    }
    bool Up(short x = 0, short y = 0)
    {
        Event e = At(x, y);
        e.SetMouseButtonPressed(TOLVA_NAMESPACE::PluginViewManager::eMouseButtonLeft, false);
        return modes->DoMouseUp(e);
    }
    // A mouse-down with the popup modifiers whose popup takes the path.
    Event Popup(short x, short y, TOLVA_NAMESPACE::Platform::MenuTrackScript script)
    {
        tracker().Push(std::move(script));
        Event e = PopupAt(x, y);
        EXPECT_TRUE(modes->DoMouseDown(e));
        return e;
    }
    static TOLVA_NAMESPACE::Platform::MenuTrackScript Path(std::vector<std::string> texts)
    {
        std::vector<TOLVA_NAMESPACE::Platform::MenuPathStep> steps;
        for (auto& t : texts)
            steps.push_back({t});
        return TOLVA_NAMESPACE::Platform::MenuTrackScript::Path(std::move(steps));
    }

    // A native message into the view, its queue pumped; the key states
    // (16 Shift, 91 secondary, 18 Alt) are the thread's while it is handled.
    void Inject(uint32_t message, short x, short y, std::initializer_list<int> keys = {})
    {
        namespace tl = TOLVA_NAMESPACE;
        for (int k : keys)
            tl::Platform::SetKeyState(k, true);
        tl::Platform::WindowHandle window = nullptr;
        tl::PluginViewManager::GetNativeView(view, window);
        const intptr_t at = intptr_t((uint32_t(uint16_t(y)) << 16) | uint32_t(uint16_t(x)));
        tl::Platform::InjectMessage(window, message, message == tl::Platform::kMsgLeftButtonUp ? 0 : 1, at, 0);
        tl::Platform::PumpWindowMessages();
        for (int k : keys)
            tl::Platform::SetKeyState(k, false);
    }

    TOLVA_NAMESPACE::ZCGUIControl* Control(const char* name) { return rig.gui->GetControlPtrByName(name); }
    TOLVA_NAMESPACE::ZURect<short> Rect(const char* name)
    {
        TOLVA_NAMESPACE::ZCGUIControl* c = Control(name);
        return c != nullptr ? c->GetDrawableRect() : TOLVA_NAMESPACE::ZURect<short>();
    }
    TOLVA_NAMESPACE::ZCGUIEditorGUIMaker* Maker()
    {
        return dynamic_cast<TOLVA_NAMESPACE::ZCGUIEditorGUIMaker*>(modes->GetActiveEditor());
    }

    // The items of an opened menu: text, "[off]" when disabled, "[x]" when
    // checked, "-" for a separator.
    static std::vector<std::string> Items(const TOLVA_NAMESPACE::Platform::OpenedMenu& menu)
    {
        std::vector<std::string> out;
        for (const TOLVA_NAMESPACE::Platform::MenuItem& item : menu.items) {
            if (item.type & TOLVA_NAMESPACE::Platform::kMenuTypeSeparator) {
                out.push_back("-");
                continue;
            }
            std::string text = item.text;
            if ((item.state & TOLVA_NAMESPACE::Platform::kMenuStateDisabled) != 0)
                text += "[off]";
            if ((item.state & TOLVA_NAMESPACE::Platform::kMenuStateChecked) != 0)
                text += "[x]";
            out.push_back(text);
        }
        return out;
    }

    ControlsRig rig;
    TOLVA_NAMESPACE::Platform::WindowHandle parent = nullptr;
    TOLVA_NAMESPACE::ZSPluginView* view = nullptr;
    TOLVA_NAMESPACE::CTolvaEditModes_X* modes = nullptr;
};

// The diagnostics folder that turns the edit mode on, under the test's home.
inline void EnableEditMode()
{
    const TOLVA_NAMESPACE::FM::ZCStPath preferences(TOLVA_NAMESPACE::eUserDomain,
                                                    TOLVA_NAMESPACE::eTolvaPreferencesFolder);
    ASSERT_TRUE(preferences.IsValid());
    boost::filesystem::create_directories(std::string(preferences.GetNativePathString().c_str()) +
                                          "/Diagnostics/EnableTolvaEditMode");
}

// A save-dialog answer: the path, confirmed.
inline TOLVA_NAMESPACE::Platform::FileDialogScriptStep SaveTo(const std::string& path)
{
    TOLVA_NAMESPACE::Platform::FileDialogScriptStep s;
    s.confirm = true;
    s.path = path;
    return s;
}

// A picture file written by python's zlib and struct.
inline void WritePNGFile(const std::string& path, int width, int height)
{
    const ProcessResult made =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/editmodes_fixtures.py", "png", path,
                    std::to_string(width), std::to_string(height)});
    EXPECT_EQ(made.status, 0) << made.out;
}

// The process clipboard's text, opened and closed as an application does;
// empty when it holds none.
inline std::string ClipboardText()
{
    namespace tl = TOLVA_NAMESPACE;
    std::string text;
    if (tl::Platform::OpenClipboard(nullptr)) {
        tl::Platform::GetClipboardText(text);
        tl::Platform::CloseClipboard();
    }
    return text;
}
inline bool SetClipboard(const std::string& text)
{
    namespace tl = TOLVA_NAMESPACE;
    if (!tl::Platform::OpenClipboard(nullptr))
        return false;
    const bool set = tl::Platform::EmptyClipboard() && tl::Platform::SetClipboardText(text);
    tl::Platform::CloseClipboard();
    return set;
}

} // namespace tolva_test
