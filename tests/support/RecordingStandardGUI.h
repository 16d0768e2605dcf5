/*
 * Stands in for the GUI with two classes that write calls as text into one shared list, so a test
 * can compare both their content and their order. The GUI object owns the list and the edit modes
 * object, which holds only a reference to it, so edit mode entries fall between GUI entries in the
 * order they came. Answers are either fixed in the overrides or taken from public fields that a
 * test may change at any moment. Several getters answer without leaving an entry, so their absence
 * from the list does not prove they were not called.
 */
#pragma once
// A GUI for shell tests: records what the selectors and the preset browser
// ask of it and answers scripted values.
#include "editmodes/CTolvaEditModes_X.h"
#include "gui/CStandardGUI_X.h"

#include <string>
#include <vector>

namespace tolva_test {

class RecordingEditModes : public TOLVA_NAMESPACE::CTolvaEditModes_X {
public:
    explicit RecordingEditModes(std::vector<std::string>& log) : m_Log(log) {}
    void SetGUIEditorMode_Move() override { m_Log.push_back("edit move"); }
    void SetGUIEditorMode_Resize() override { m_Log.push_back("edit resize"); }
    void ExitGUIEditorMode() override { m_Log.push_back("edit exit"); }

private:
    // A reference, not a copy: the list must outlive this object.
    std::vector<std::string>& m_Log;
};

class RecordingStandardGUI : public TOLVA_NAMESPACE::CStandardGUI_X {
public:
    using EPluginSetup = TOLVA_NAMESPACE::EPluginSetup;
    using Point = TOLVA_NAMESPACE::ZCPoint2D<short>;

    explicit RecordingStandardGUI(TOLVA_NAMESPACE::ZTResContainerType*& container, bool ready = true)
        : CStandardGUI_X(container), editModes(calls)
    {
        // Set in the body because a base class member cannot appear in this constructor's
        // initializer list.
        m_GUIReady = ready;
    }
    void SetReady(bool ready) { m_GUIReady = ready; }

    void SetNeedToRedrawGUI() override { calls.push_back("SetNeedToRedrawGUI"); }
    void PresetModified(EPluginSetup s) override { calls.push_back("PresetModified " + std::to_string(s)); }
    TOLVA_NAMESPACE::ZSPluginView* GetPluginView() const override { return nullptr; }

    // The answer follows the presetModified field alone. PresetModified and PresetModifiedReset
    // leave entries but do not change it.
    bool IsPresetModified(EPluginSetup s) override
    {
        calls.push_back("IsPresetModified " + std::to_string(s));
        return presetModified;
    }
    bool IsToolbarControlUnderPoint(const Point& p) override
    {
        calls.push_back("IsToolbarControlUnderPoint " + std::to_string(p.x) + "," + std::to_string(p.y));
        return true;
    }
    // The sum lets a test check that both coordinates arrived: (3, 4) gives 7. Swapped coordinates
    // give the same answer.
    int InsideWhichControl(const Point& p) override { return p.x + p.y; }
    int GetSelectedController() override { return 6; }
    uint32_t GetNumGUIControllers() override { return 12; }
    uint32_t GetNumSelectedControllers() override { return 2; }
    int GetPathToIconFile(TOLVA_NAMESPACE::ZCFixedStringBase& path) override
    {
        path = "/icons/plugin.png";
        return 0;
    }
    void SetIsDirectText(bool on) override { calls.push_back(std::string("SetIsDirectText ") + (on ? "1" : "0")); }
    void DeSelectAllControls() override { calls.push_back("DeSelectAllControls"); }
    // The comma operator records the call first and then yields 9, whatever the index was.
    int SelectControl(unsigned index) override { return calls.push_back("SelectControl " + std::to_string(index)), 9; }
    // Clearing withEditModes makes this null, which lets a test run callers without edit modes.
    TOLVA_NAMESPACE::CTolvaEditModes_X* GetEditModes() override { return withEditModes ? &editModes : nullptr; }
    TOLVA_NAMESPACE::tlWebView::ZSWebView* GetHTMLViewRef(int index) override
    {
        calls.push_back("GetHTMLViewRef " + std::to_string(index));
        return webView;
    }
    void ReadWSAddressFromFendorConfigFile() override { calls.push_back("ReadWSAddressFromFendorConfigFile"); }
    const char* GetWSAddress() const override { return address.c_str(); }
    void PostLoadMenu(TOLVA_NAMESPACE::Preset::CPresetsManager*) override { calls.push_back("PostLoadMenu"); }
    void PresetModifiedReset(EPluginSetup s) override { calls.push_back("PresetModifiedReset " + std::to_string(s)); }
    TOLVA_NAMESPACE::Undo::ZCUndoManagerAbs* GetUndoManager() override { return undoManager; }

    // Must stay declared before editModes, which is constructed with a reference to it; members
    // are built in declaration order and destroyed in reverse.
    std::vector<std::string> calls;
    bool presetModified = true;
    bool withEditModes = true;
    RecordingEditModes editModes;
    TOLVA_NAMESPACE::tlWebView::ZSWebView* webView = nullptr;
    std::string address = "ws://127.0.0.1:4040";
    // Like webView, handed out as it is and not deleted here, so the test keeps ownership.
    TOLVA_NAMESPACE::Undo::ZCUndoManagerAbs* undoManager = nullptr;
};

} // namespace tolva_test
