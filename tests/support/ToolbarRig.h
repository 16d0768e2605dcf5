/*
 * Lets a test press toolbar buttons and read back, as short text, what each press asked the GUI to
 * do. ToolbarRig opens the parent window and view, and Make builds a button on the rig's gui from
 * XML text. The System_Execute overrides end in Hear, which appends to one list, and Take hands
 * that list over and empties it. Destroy buttons before the rig, since they are given pointers
 * into it.
 */
#pragma once
// Toolbar buttons over a GUI double that records every system-bar action it
// hears, in a plug-in view of its own (mouse capture, history menus).
#include "gui/X_CToolbarButton.h"
#include "platform/PlatformMenus.h"
#include "presets/UndoAPI.h"
#include "platform/PlatformWindows.h"
#include "support/GUIControlRig.h"
#include "views/PluginViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_test {

class ToolbarGUI : public GUIDouble {
public:
    using GUIDouble::GUIDouble;

    void System_ExecuteAbout() override { Hear("About"); }
    void System_ExecuteCopy() override { Hear("Copy"); }
    void System_ExecuteHelp() override { Hear("Help"); }
    // The position becomes part of the text: x 10 and y 36 is heard as "Load 10,36". The caller
    // gets loadResult, which a test sets beforehand.
    int System_ExecuteLoadPreset(TOLVA_NAMESPACE::ZCPoint2D<short> at) override
    {
        Hear("Load " + Point(at));
        return loadResult;
    }
    int System_ExecuteSavePreset(TOLVA_NAMESPACE::ZCPoint2D<short> at) override
    {
        Hear("Save " + Point(at));
        return saveResult;
    }
    void System_ExecuteNextPrevPreset(bool next) override { Hear(next ? "Next" : "Prev"); }
    void System_ExecuteSideChainActive(bool on) override { Hear(on ? "SideChain on" : "SideChain off"); }
    void System_ExecutePluginSpecific(const TOLVA_NAMESPACE::ZCFixedStringBase& name) override
    {
        Hear(std::string("PluginSpecific ") + name.c_str());
    }
    void System_ExecuteUndo(unsigned short steps) override { Hear("Undo " + std::to_string(steps)); }
    void System_ExecuteRedo(unsigned short steps) override { Hear("Redo " + std::to_string(steps)); }
    void System_ExecuteSwitch() override { Hear("Switch"); }
    void System_ExecuteRenameSetup() override { Hear("RenameSetup"); }
    void System_ExecuteReset() override { Hear("Reset"); }
    void System_ExecuteOpenHtmlView() override { Hear("HtmlView"); }
    TOLVA_NAMESPACE::Undo::ZCUndoManagerAbs* GetUndoManager() override { return undo; }

    // The actions heard since the last call, space separated.
    std::string Take()
    {
        std::string out;
        // Actions can hold spaces themselves: "Undo 2" and "Switch" come out as "Undo 2 Switch",
        // so compare the whole string.
        for (const std::string& a : heard)
            out += (out.empty() ? "" : " ") + a;
        heard.clear();
        return out;
    }

    std::vector<std::string> heard;
    // The watched button's image mode and busy flag when each action came.
    TOLVA_NAMESPACE::X_CToolbarButton* watched = nullptr;
    // Grows only while watched is set and is not emptied by Take, so after a Take its indexes no
    // longer match those of heard.
    std::vector<std::pair<int32_t, bool>> states;
    int loadResult = 0;
    int saveResult = 0;
    TOLVA_NAMESPACE::Undo::ZTUndoManagerType undo = nullptr;

private:
    static std::string Point(TOLVA_NAMESPACE::ZCPoint2D<short> at)
    {
        return std::to_string(at.x) + "," + std::to_string(at.y);
    }
    // The watched button is read inside its own call, so states holds what it showed while the
    // action ran, not afterwards. The pointer is not owned and must be reset before that button
    // goes if more actions can follow.
    void Hear(const std::string& action)
    {
        heard.push_back(action);
        if (watched != nullptr)
            states.emplace_back(watched->GetBMPMode(), watched->IsBusy());
    }
};

// A GUI double in a plug-in view over a parent window.
struct ToolbarRig : RegistrationRig {
    ToolbarRig() : gui(container, &alg)
    {
        namespace tl = TOLVA_NAMESPACE;
        // The static registers the window class once per process, however many rigs are built.
        static const bool registered =
            tl::Platform::RegisterWindowClassEx("ToolbarTestParent", tl::Platform::ExecutableModule(), nullptr, 0);
        (void)registered;
        OpenViewInParent("ToolbarTestParent", parent, gui.view);
        tl::PluginViewManager::GetNativeView(gui.view, viewWindow);
        tl::Platform::GetScriptedMenuTracker().Reset();
    }
    ~ToolbarRig()
    {
        namespace tl = TOLVA_NAMESPACE;
        // Capture is released while the view window still exists. gui is destroyed after this
        // body, so its view can still be closed here.
        tl::Platform::ReleaseCaptureWindow();
        CloseViewInParent(parent, gui.view);
    }
    ToolbarRig(const ToolbarRig&) = delete;
    ToolbarRig& operator=(const ToolbarRig&) = delete;

    // A button of that class read from a "ToolButton" text.
    template <class B> std::unique_ptr<B> Make(const std::string& xml)
    {
        auto button = std::make_unique<B>(&gui);
        auto root = Parse(xml);
        button->ReadFromXMLWithAlg(root.get(), &alg, true);
        return button;
    }
    bool Captured() const { return TOLVA_NAMESPACE::Platform::GetCaptureWindow() == viewWindow; }

    ToolbarGUI gui;
    TOLVA_NAMESPACE::Platform::WindowHandle parent = nullptr;
    TOLVA_NAMESPACE::Platform::WindowHandle viewWindow = nullptr;
};

// A "ToolButton" at left 10, top 20, 40 x 16; body: its other children.
inline std::string ToolButtonXML(const std::string& type, const std::string& body = "",
                                 const std::string& name = "Button")
{
    // The arguments are pasted in unescaped, so name and type must be valid attribute text and
    // body well-formed XML.
    return "<ToolButton Name=\"" + name + "\" type=\"" + type +
           "\"><ControlRect left=\"10\" top=\"20\" width=\"40\" height=\"16\"/>" + body + "</ToolButton>";
}

} // namespace tolva_test
