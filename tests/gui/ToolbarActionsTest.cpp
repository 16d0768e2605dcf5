// The GUI's toolbar actions over a test algorithm: setup titles and modified
// marks, undo recording and stepping, presets through a fixture presets
// manager, help and the about box through the scripted stand-ins, and
// notices that arrive on another thread.
#include "gui/CStandardGUI_X.h"

#include "algorithm/CPublicAlg.h"
#include "files/RMResourceManager.h"
#include "foundation/ZCStMemObj.h"
#include "gui/GUIFactories.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "presets/UndoAPI.h"
#include "support/GUIControlRig.h"
#include "support/PlatformScope.h"
#include "support/RecordingPresetsManager.h"
#include "support/ToolbarRig.h"
#include "support/XMLResourceBundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace P = TOLVA_NAMESPACE::Platform;
namespace U = TOLVA_NAMESPACE::Undo::API;
using namespace tolva_test;

namespace {

// A presets manager whose menus and preset stepping answer scripted codes;
// a successful step loads the scripted state into parameter 0.
class FixtureManager : public RecordingPresetsManager {
public:
    using RecordingPresetsManager::RecordingPresetsManager;
    // The point and the look are recorded before the result is used, so a menu that answers -2
    // still shows up in the call list. Only loadResult 0 puts loadedState into the algorithm.
    int32_t LoadPresetMenu(const CPublicAlg& alg, const TOLVA_NAMESPACE::ZCPoint2D<short>& at,
                           bool touchFriendlyMenu) override
    {
        calls.push_back("LoadPresetMenu " + std::to_string(at.x) + "," + std::to_string(at.y));
        touchFriendly.push_back(touchFriendlyMenu);
        return Loaded(alg, loadResult);
    }
    // Answers the scripted code and touches neither the algorithm nor the current preset. The
    // point is not recorded, so the expected entry is the bare word "SavePresetMenu".
    int32_t SavePresetMenu(const CPublicAlg&, const TOLVA_NAMESPACE::ZCPoint2D<short>&, bool touchFriendlyMenu) override
    {
        calls.push_back("SavePresetMenu");
        touchFriendly.push_back(touchFriendlyMenu);
        return saveResult;
    }
    // Both directions load the same loadedState, so the recorded word, "Next" or "Prev", is what
    // tells them apart.
    int32_t LoadPresetFromCurrentPresetSection(const CPublicAlg& alg, bool forward) override
    {
        calls.push_back(forward ? "Next" : "Prev");
        return Loaded(alg, stepResult);
    }
    int32_t loadResult = 0;
    int32_t saveResult = 0;
    int32_t stepResult = 0;
    // Differs from the 100 that ActionRig gives both setups, so a successful load is visible in
    // State().
    double loadedState = 700;
    // The look each menu was asked for.
    std::vector<bool> touchFriendly;

private:
    // As a real manager, the loaded preset becomes its current one.
    int32_t Loaded(const CPublicAlg& alg, int32_t result)
    {
        // Any other code is handed back with nothing changed, which lets a test check that a
        // failed step leaves the state, the modified mark and the undo stack as they were.
        if (result == 0) {
            // The state is set before SaveToPreset runs, so the current preset is written from the
            // loaded value and not from the one before it. Only parameter 0 of the active setup
            // changes.
            alg.Algorithm()->GetParam(0).SetStateAndUpdate(loadedState, alg.Algorithm()->GetActiveSetup());
            alg.SaveToPreset(&GetCurrentPreset(), true, false, true);
        }
        return result;
    }
};

// Logs the toolbar calls that reach the algorithm, in order, as strings a test can compare. The
// using declarations make the named setters public here.
class ActionAlgorithm : public RegistrationAlgorithm {
public:
    using cALGORITHM::SetAlgName;
    using cALGORITHM::SetUserManualName;
    using RegistrationAlgorithm::RegistrationAlgorithm;
    // The pointer is borrowed, not owned. Null is a valid setting and stands for an algorithm
    // without a presets manager.
    TOLVA_NAMESPACE::Preset::CPresetsManager* GetPresetsManager() override { return manager; }
    TOLVA_NAMESPACE::Preset::CPresetsManager* manager = nullptr;
    std::vector<std::string> actions;
    // Logs and then runs the base's copy. The side chain and plug-in specific overrides below only
    // log, so those two actions change nothing in the algorithm.
    void CopySetup() override
    {
        actions.push_back("CopySetup");
        cALGORITHM::CopySetup();
    }
    // The int8_t is promoted to int by std::to_string, so true is logged as "SideChain 1" and not
    // as a control character.
    int32_t ChangeSideChainActive(int8_t on) override
    {
        actions.push_back("SideChain " + std::to_string(on));
        return 0;
    }
    void ActivatePluginSpecificToolBarSelf() override { actions.push_back("PluginSpecific"); }
};

// Remembers the thread of every text it is given.
class ThreadButton : public TOLVA_NAMESPACE::X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void UpdateText(const char* text) override
    {
        threads.push_back(std::this_thread::get_id());
        X_CToolbarButton::UpdateText(text);
    }
    std::vector<std::thread::id> threads;
};

// Gives tests a way into the GUI's button, control and selection lists. It keeps a plain pointer
// to the algorithm, which must therefore outlive it.
struct ActionGUI : tl::CStandardGUI_X {
    ActionGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    // A test may already have called Dispose by hand, as the undo manager test does, so Dispose
    // has to bear a second call on the same object.
    ~ActionGUI() override { Dispose(); }
    // A button of the type read from its element; the GUI owns it.
    template <class B = tl::X_CToolbarButton> B* AddButton(const char* type, const std::string& body = "")
    {
        B* button = nullptr;
        // The factory returns the plain button type, which cannot be assigned to a pointer to a
        // derived one. The discarded branch is not instantiated, so a type such as ThreadButton
        // compiles and is constructed directly, with its type string coming from the XML alone.
        if constexpr (std::is_same_v<B, tl::X_CToolbarButton>)
            button = tl::CreateDefaultToolbarButtons(tl::ZCFixedString<63>(type), this);
        else
            button = new B(this);
        auto root = Parse(ToolButtonXML(type, body, type));
        button->ReadFromXMLWithAlg(root.get(), m_Alg, true);
        // The order of the AddButton calls is the order in this list. Tests depend on it: a title
        // or side chain notice reaches the first button of its type, and a second one of the same
        // type stays untouched.
        m_ToolbarButtons.push_back(button);
        return button;
    }
    // Puts the same pointer in both the control list and the selection, as if the user had picked
    // the control. The selection is what names an undo step later on.
    tl::ZCGUIControl* AddSelected(const std::string& name, const std::string& params)
    {
        auto* control = new tl::ZCGUIControl(this);
        auto root = Parse(ControllerXML(name, "0 0 10 10", "<ParameterList>" + params + "</ParameterList>"));
        control->ReadFromXMLWithAlg(root.get(), m_Alg, true);
        m_Controls.push_back(control);
        m_SelectedControls.push_back(control);
        return control;
    }
    void Press(tl::X_CToolbarButton* button) { m_PressedToolbarButton = button; }
    void SetAboutPicture(short id) { m_AboutPictID = id; }
};

// An algorithm of two parameters over a bundle of XML resources, its GUI
// and a fixture presets manager.
struct ActionRig {
    explicit ActionRig(const XMLResourceBundle::Table& resources = {}) : bundle(resources)
    {
        // Must be filled in before the algorithm is built from info. The help test later writes
        // its manual below this same path.
        info.pluginFilePath = tl::FM::ZCStPath(bundle.path.c_str());
        alg = std::make_unique<ActionAlgorithm>(info, bundle.container);
        // Index 0, "Gain", is the parameter that Change(), the default of State() and the
        // fixture's preset loading all work on. Control XML in the tests refers to it by that
        // name.
        alg->m_Params.resize(2);
        alg->m_Params[0].m_Name = "Gain";
        alg->m_Params[1].m_Name = "Mix";
        // Both setups start from state 100, so this is the value an undo back to the start has to
        // give, whichever setup is active.
        for (auto& p : alg->m_Params) {
            p.SetScaleLin(0, 100, 0.001);
            p.SetStateAndUpdate(100, tl::eSetupA);
            p.SetStateAndUpdate(100, tl::eSetupB);
        }
        // Set before any undo manager exists. Tests that need another level, such as 0 or 1,
        // overwrite it before they call CreateUndoManager.
        alg->SetUndoLevel(10);
        alg->manager = &manager;
        gui = std::make_unique<ActionGUI>(bundle.container, alg.get());
    }
    ~ActionRig()
    {
        // The GUI holds a plain pointer to the algorithm, so it has to go first. The manager and
        // the bundle are members declared earlier and are destroyed after both.
        gui.reset();
        alg.reset();
    }
    // Asked from the GUI on every call and not kept, because the manager does not exist until
    // CreateUndoManager or ActivateWindow has run and is gone again after Dispose.
    tl::Undo::ZTUndoManagerType Undo() { return gui->GetUndoManagerRef(); }
    // Recorded names come back with a trailing space, as in "Reset ", so expectations must include
    // it. The string stays empty when nothing was recorded.
    std::string Last()
    {
        tl::ZCFixedString<255> name;
        U::GetLastUndoCommandName(Undo(), name);
        return name.c_str();
    }
    double State(uint32_t id = 0) { return alg->GetParamState(id); }
    // Moves the state without announcing an undo event. A test that wants an undo step has to call
    // AddUndoEvent and then RecordUndo itself.
    void Change(double state) { alg->m_Params[0].SetStateAndUpdate(state, alg->GetActiveSetup()); }

    XMLResourceBundle bundle;
    tl::TolvaComponentInfo info;
    std::vector<std::string> managerCalls;
    // Declared after managerCalls because it is constructed from that vector and appends its calls
    // to it.
    FixtureManager manager{managerCalls};
    std::unique_ptr<ActionAlgorithm> alg;
    std::unique_ptr<ActionGUI> gui;
};

} // namespace

// Without a name the title is "Setup A" or "Setup B"; with one it is the setup's letter, a colon
// and the name. The modified mark adds an asterisk to either form. The GUI's methods are called
// directly here, without FinishCreate or the algorithm's broadcaster.
TEST(ToolbarActions, SwitchTitleFollowsActiveSetupNameAndModifiedMark)
{
    struct Case {
        tl::EPluginSetup active;
        const char* name;
        bool modified;
        const char* title;
    };
    const Case cases[] = {
        {tl::eSetupA, "", false, "Setup A"},     {tl::eSetupA, "", true, "Setup A*"},
        {tl::eSetupB, "", false, "Setup B"},     {tl::eSetupB, "", true, "Setup B*"},
        {tl::eSetupA, "Lead", false, "A: Lead"}, {tl::eSetupA, "Lead", true, "A: Lead*"},
        {tl::eSetupB, "Bass", false, "B: Bass"}, {tl::eSetupB, "Bass", true, "B: Bass*"},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.active) + " '" + c.name + "' " + std::to_string(c.modified);
        ActionRig rig;
        // The Copy button comes first, so the title can only arrive by type and not by position.
        // The second Switch button shows that the search stops at the first match.
        tl::X_CToolbarButton* second = rig.gui->AddButton("Copy");
        tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
        tl::X_CToolbarButton* other = rig.gui->AddButton("Switch");
        rig.alg->ToggleActiveSetup(c.active);
        rig.alg->SetSetupName(c.name, c.active);
        if (c.modified)
            rig.gui->PresetModified(c.active);
        else
            rig.gui->SetupTitleChanged(tl::eCurrentSetup);
        EXPECT_STREQ(switcher->GetCurrentText(), c.title) << label;
        EXPECT_STREQ(other->GetCurrentText(), "") << label;
        EXPECT_STREQ(second->GetCurrentText(), "") << label;
        EXPECT_EQ(rig.gui->IsPresetModified(c.active), c.modified) << label;
        EXPECT_FALSE(rig.gui->IsPresetModified(c.active == tl::eSetupA ? tl::eSetupB : tl::eSetupA)) << label;

        // The passive setup's title never reaches the button.
        const tl::EPluginSetup passive = rig.alg->GetPassiveSetup();
        rig.alg->SetSetupName("Other", passive);
        rig.gui->SetupTitleChanged(passive);
        rig.gui->PresetModified(passive);
        EXPECT_STREQ(switcher->GetCurrentText(), c.title) << label;
        // A notice for the passive setup sets no mark either, which is why the count of modified
        // setups can be 0 after the active one alone is reset.
        EXPECT_FALSE(rig.gui->IsPresetModified(passive)) << label;

        // Resetting clears the mark and refreshes.
        rig.gui->PresetModifiedReset(c.active);
        // Cuts the asterisk off the expected title: "A: Lead*" has 8 characters, and keeping 7
        // leaves "A: Lead". Titles of unmodified cases are kept whole.
        const std::string plain = std::string(c.title).substr(0, std::strlen(c.title) - (c.modified ? 1 : 0));
        EXPECT_EQ(switcher->GetCurrentText(), plain) << label;
        EXPECT_EQ(rig.gui->GetModifiedSetups(), 0u) << label;
    }
}

TEST(ToolbarActions, PresetModifiedOfTheCurrentSetupMarksNothingButRefreshes)
{
    ActionRig rig;
    tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
    rig.alg->SetSetupName("Pad", tl::eSetupA);
    // The value for the current setup is not resolved to setup A here: no mark is set, yet the
    // button picks up the new name.
    rig.gui->PresetModified(tl::eCurrentSetup);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Pad");
    EXPECT_EQ(rig.gui->GetModifiedSetups(), 0u);
    // Once marked, a further notice changes nothing, not even a new name.
    rig.gui->PresetModified(tl::eSetupA);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Pad*");
    rig.alg->SetSetupName("Keys", tl::eSetupA);
    rig.gui->PresetModified(tl::eSetupA);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Pad*");
    EXPECT_EQ(rig.gui->GetModifiedSetups(), 1u);
    // Unlike PresetModified, the reset does accept the current setup: A's mark goes, and the
    // refresh finally shows the name "Keys" that the repeated notice had skipped.
    rig.gui->PresetModifiedReset(tl::eCurrentSetup);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Keys");
}

TEST(ToolbarActions, AlgorithmNoticesUpdateCopySwitchAndFirstSideChainButton)
{
    ActionRig rig;
    tl::X_CToolbarButton* copy =
        rig.gui->AddButton("Copy", "<TextString>A to B</TextString><TextString>B to A</TextString>");
    tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
    tl::X_CToolbarButton* side = rig.gui->AddButton("SideChain");
    tl::X_CToolbarButton* side2 = rig.gui->AddButton("SideChain");
    // The notices below are sent by the algorithm and not called on the GUI, so the GUI has to be
    // finished first.
    ASSERT_EQ(rig.gui->FinishCreate(), tl::eNoErr);
    rig.alg->SetSetupName("Lead", tl::eSetupB);

    rig.alg->ToggleActiveSetup(tl::eSetupB);
    // The active setup picks one of the button's two texts: A gives the first, "A to B", and B the
    // second, "B to A".
    EXPECT_STREQ(copy->GetCurrentText(), "B to A");
    EXPECT_STREQ(switcher->GetCurrentText(), "B: Lead");
    rig.gui->ActiveSetupChanged(tl::eSetupA);
    EXPECT_STREQ(copy->GetCurrentText(), "B to A") << "the index is the active setup's";

    // Going on, off and on again shows that the button returns to idle and can be selected once
    // more, not just that it changes once.
    for (bool on : {true, false, true}) {
        rig.alg->Broadcaster().ActiveSideChainChanged(on);
        EXPECT_EQ(side->GetBMPMode(), on ? tl::X_CToolbarButton::eBMPSelectionMode : tl::X_CToolbarButton::e_bmpIdle);
        EXPECT_EQ(side2->GetBMPMode(), tl::X_CToolbarButton::e_bmpIdle);
    }
    // Nothing for a type no button has, or none.
    rig.gui->NotifyToolbar_update(nullptr, tl::ZCFixedString<127>("x"));
    rig.gui->NotifyToolbar_update("Help", tl::ZCFixedString<127>("x"));
    EXPECT_STREQ(switcher->GetCurrentText(), "B: Lead");
    rig.gui->NotifyToolbar_update("Switch", tl::ZCFixedString<127>("Free"));
    EXPECT_STREQ(switcher->GetCurrentText(), "Free");
}

TEST(ToolbarActions, ToolbarActionsReachTheAlgorithm)
{
    ActionRig rig;
    tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
    rig.gui->System_ExecuteCopy();
    rig.gui->System_ExecuteSideChainActive(true);
    rig.gui->System_ExecuteSideChainActive(false);
    rig.gui->System_ExecutePluginSpecific(tl::ZCFixedString<63>("Meter"));
    // Renaming leaves no entry in the algorithm's log and no title on the button, so the list
    // below has four entries for five calls.
    rig.gui->System_ExecuteRenameSetup();
    EXPECT_EQ(rig.alg->actions,
              (std::vector<std::string>{"CopySetup", "SideChain 1", "SideChain 0", "PluginSpecific"}));
    // Copying marks the passive setup only in the algorithm's notices, not here.
    EXPECT_EQ(rig.gui->GetModifiedSetups(), 0u);
    EXPECT_STREQ(switcher->GetCurrentText(), "");

    // Created only now, so the actions above cannot add steps, and the two counted at the end
    // belong to the switch and the reset.
    ASSERT_EQ(rig.gui->CreateUndoManager(), tl::eNoErr);
    rig.gui->System_ExecuteSwitch();
    EXPECT_EQ(rig.alg->GetActiveSetup(), tl::eSetupB);
    EXPECT_EQ(rig.Last(), "Switch Setup ");
    rig.Change(300);
    rig.gui->System_ExecuteReset();
    EXPECT_EQ(rig.Last(), "Reset ");
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 2u);
}

TEST(ToolbarActions, UndoManagerStartsWithInitialSettingsAndRecordsOnlyPendingEvents)
{
    ActionRig rig;
    EXPECT_EQ(rig.gui->GetUndoManager(), nullptr);
    // Activating the window creates the undo manager on first use. The second call below must keep
    // it, because a new one would lose the recorded steps.
    rig.gui->ActivateWindow(nullptr);
    ASSERT_NE(rig.Undo(), nullptr);
    tl::Undo::ZTUndoManagerType first = rig.Undo();
    rig.gui->ActivateWindow(nullptr);
    EXPECT_EQ(rig.Undo(), first) << "made once";
    unsigned short level = 0;
    U::GetUndoLevel(rig.Undo(), level);
    EXPECT_EQ(level, 10);
    EXPECT_EQ(rig.Last(), "Initial Settings ");
    EXPECT_TRUE(U::IsPresetCommand(rig.Undo()));
    // The initial settings are the base state to go back to: they supply the last command name but
    // do not count as a step.
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 0u);

    // Nothing pending: nothing recorded, however the state moved.
    rig.Change(400);
    // The state went from 100 to 400, but no event was added, so RecordUndo has nothing to record.
    // A moved state alone is not enough.
    rig.gui->RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 0u);

    // Selected controls name the step; one without savable parameters does not.
    const std::string longName(70, 'k');
    // The 70 character name is longer than a step name can hold. The recorded one keeps 63
    // characters and then gets the usual trailing space.
    rig.gui->AddSelected(longName, ParamXML("Gain", {"MouseVertical"}));
    rig.gui->AddSelected("Dead", "");
    rig.gui->AddUndoEventForSaveableSelectedControllers();
    // Two controls are selected but only one event is pending: "Dead" has no parameters and must
    // not add an event or take over the name.
    EXPECT_EQ(U::GetNumEvents(rig.Undo()), 1);
    rig.gui->RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 1u);
    EXPECT_EQ(rig.Last(), std::string(63, 'k') + " ");
    EXPECT_FALSE(U::IsPresetCommand(rig.Undo()));

    rig.gui->Dispose();
    EXPECT_EQ(rig.gui->GetUndoManager(), nullptr);
}

TEST(ToolbarActions, UndoLevelZeroRecordsNothing)
{
    ActionRig rig;
    // Set before the manager is created, so even the initial settings are not recorded and the
    // last name is empty from the start.
    rig.alg->SetUndoLevel(0);
    ASSERT_EQ(rig.gui->CreateUndoManager(), tl::eNoErr);
    EXPECT_EQ(rig.Last(), "");
    for (int i = 0; i < 3; ++i) {
        // The states are 200, 300 and 400, different on each pass, so an unchanged state cannot be
        // the reason that nothing is recorded.
        rig.Change(200 + 100 * i);
        U::AddUndoEvent(rig.Undo(), tl::ZCFixedString<63>("Gain"));
        rig.gui->RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
        rig.gui->System_ExecuteSwitch();
    }
    EXPECT_EQ(rig.Last(), "");
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 0u);
    EXPECT_FALSE(U::CanUndo(rig.Undo()));
}

TEST(ToolbarActions, UndoAtLevelOneTogglesIntoRedo)
{
    ActionRig rig;
    rig.alg->SetUndoLevel(1);
    ASSERT_EQ(rig.gui->CreateUndoManager(), tl::eNoErr);
    rig.Change(600);
    U::AddUndoEvent(rig.Undo(), tl::ZCFixedString<63>("Gain"));
    rig.gui->RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
    ASSERT_EQ(U::GetUndoStackSize(rig.Undo()), 1u);

    // Three steps with one state to undo: one undo, then two redos.
    rig.gui->System_ExecuteUndo(3);
    // The undo takes 600 back to 100, the first redo restores 600 and the second finds the redo
    // stack empty. Had each of the three steps toggled on its own, the state would end at 100.
    EXPECT_DOUBLE_EQ(rig.State(), 600);
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 1u);
    EXPECT_EQ(U::GetRedoStackSize(rig.Undo()), 0u);
    // One step at a time it toggles.
    rig.gui->System_ExecuteUndo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 100);
    rig.gui->System_ExecuteUndo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 600);

    // At a higher level nothing to undo stays nothing.
    rig.alg->SetUndoLevel(10);
    // Raising the algorithm's level is enough to stop the toggling, even for a manager made at
    // level 1. The first of the two steps goes from 600 to 100; the second finds nothing to undo
    // and does not turn into a redo.
    rig.gui->System_ExecuteUndo(2);
    EXPECT_DOUBLE_EQ(rig.State(), 100);
    rig.gui->System_ExecuteUndo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 100);
    EXPECT_EQ(U::GetRedoStackSize(rig.Undo()), 1u);
}

TEST(ToolbarActions, RedoOfAPresetStepClearsTheModifiedMark)
{
    ActionRig rig;
    tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
    ASSERT_EQ(rig.gui->CreateUndoManager(), tl::eNoErr);
    rig.gui->System_ExecuteNextPrevPreset(true);
    // The name is "Load Preset: " plus the setup's name plus a space. The setup has no name here,
    // hence two spaces; with "Lead" it becomes "Load Preset: Lead ".
    EXPECT_EQ(rig.Last(), "Load Preset:  ");
    rig.gui->System_ExecuteUndo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 100);
    rig.gui->PresetModified(tl::eSetupA);
    EXPECT_STREQ(switcher->GetCurrentText(), "Setup A*");
    // The step being redone is a preset load, so after it the setup again matches a loaded preset
    // and the mark set just before no longer applies.
    rig.gui->System_ExecuteRedo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 700);
    EXPECT_STREQ(switcher->GetCurrentText(), "Setup A");

    // A redo of a control step leaves the mark.
    rig.Change(800);
    // This event makes the change from 700 to 800 an ordinary control step. Redoing it brings back
    // an edit and not a preset, so the mark has to stay.
    U::AddUndoEvent(rig.Undo(), tl::ZCFixedString<63>("Gain"));
    rig.gui->RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
    rig.gui->System_ExecuteUndo(1);
    rig.gui->PresetModified(tl::eSetupA);
    rig.gui->System_ExecuteRedo(1);
    EXPECT_DOUBLE_EQ(rig.State(), 800);
    EXPECT_TRUE(rig.gui->IsPresetModified(tl::eSetupA));
}

TEST(ToolbarActions, NextPreviousLoadAndSaveThroughThePresetsManager)
{
    ActionRig rig;
    tl::X_CToolbarButton* switcher = rig.gui->AddButton("Switch");
    ASSERT_EQ(rig.gui->CreateUndoManager(), tl::eNoErr);
    rig.alg->SetSetupName("Lead", tl::eSetupA);
    // Marked before the failing step, so the check that follows can tell a mark that was kept from
    // one that was never set.
    rig.gui->PresetModified(tl::eSetupA);

    rig.manager.stepResult = -7967;
    rig.gui->System_ExecuteNextPrevPreset(false);
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 0u);
    EXPECT_TRUE(rig.gui->IsPresetModified(tl::eSetupA));

    rig.manager.stepResult = 0;
    rig.gui->System_ExecuteNextPrevPreset(true);
    EXPECT_EQ(rig.Last(), "Load Preset: Lead ");
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), 1u);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Lead");
    EXPECT_TRUE(U::IsPresetCommand(rig.Undo()));

    // Save: a menu answer other than 0 is returned at once.
    rig.gui->PresetModified(tl::eSetupA);
    rig.manager.saveResult = -2;
    EXPECT_EQ(rig.gui->System_ExecuteSavePreset(tl::ZCPoint2D<short>(5, 6)), -2);
    EXPECT_TRUE(rig.gui->IsPresetModified(tl::eSetupA));
    // The mark survived the refused save above. Only an answer of 0 counts as saved and clears it.
    rig.manager.saveResult = 0;
    rig.Change(250);
    EXPECT_EQ(rig.gui->System_ExecuteSavePreset(tl::ZCPoint2D<short>(5, 6)), 0);
    EXPECT_FALSE(rig.gui->IsPresetModified(tl::eSetupA));
    EXPECT_EQ(rig.Last(), "Load Preset: Lead ");

    // Load without the service: the preset menu at the point.
    rig.manager.loadResult = -2;
    EXPECT_EQ(rig.gui->System_ExecuteLoadPreset(tl::ZCPoint2D<short>(7, 8)), -2);
    // Counted after the refused load, so the one step added later can only come from the load that
    // succeeds.
    const unsigned steps = U::GetUndoStackSize(rig.Undo());
    rig.manager.loadResult = 0;
    rig.manager.loadedState = 900;
    EXPECT_EQ(rig.gui->System_ExecuteLoadPreset(tl::ZCPoint2D<short>(7, 8)), 0);
    EXPECT_DOUBLE_EQ(rig.State(), 900);
    EXPECT_EQ(U::GetUndoStackSize(rig.Undo()), steps + 1);
    EXPECT_EQ(rig.managerCalls, (std::vector<std::string>{"Prev", "Next", "SavePresetMenu", "SavePresetMenu",
                                                          "LoadPresetMenu 7,8", "LoadPresetMenu 7,8"}));

    // Without a manager nothing happens and saving answers 0.
    rig.alg->manager = nullptr;
    // A code the manager would return if it were asked. The answer of 0 below therefore proves
    // that saving never reached it, and the call count stays at 6.
    rig.manager.saveResult = 5;
    EXPECT_EQ(rig.gui->System_ExecuteSavePreset(tl::ZCPoint2D<short>()), 0);
    EXPECT_EQ(rig.gui->System_ExecuteLoadPreset(tl::ZCPoint2D<short>()), 0);
    rig.gui->System_ExecuteNextPrevPreset(true);
    EXPECT_EQ(rig.managerCalls.size(), 6u);
}

// The touch-friendly look of the preset menus is the algorithm's flag.
TEST(ToolbarActions, PresetMenusTakeTheAlgorithmsTouchFriendlyFlag)
{
    ActionRig rig;
    EXPECT_FALSE(rig.gui->IsTouchFriendlyMenu());
    // With -2 neither menu loads or saves anything, so only the look passed to each menu matters.
    // The flag is read at each call: changing it between calls changes the next menu.
    rig.manager.loadResult = -2;
    rig.manager.saveResult = -2;
    rig.gui->System_ExecuteOldLoadPresetMenu(tl::ZCPoint2D<short>());
    rig.alg->SetTouchFriendlyMenu(true);
    EXPECT_TRUE(rig.alg->IsTouchFriendlyMenu());
    EXPECT_TRUE(rig.gui->IsTouchFriendlyMenu());
    rig.gui->System_ExecuteOldLoadPresetMenu(tl::ZCPoint2D<short>());
    rig.gui->System_ExecuteSavePreset(tl::ZCPoint2D<short>());
    rig.alg->SetTouchFriendlyMenu(false);
    rig.gui->System_ExecuteSavePreset(tl::ZCPoint2D<short>());
    EXPECT_EQ(rig.manager.touchFriendly, (std::vector<bool>{false, true, true, false}));
}

TEST(ToolbarActions, HelpOpensTheManualOrSaysWhyNot)
{
    ActionRig rig;
    rig.alg->SetUserManualName("Manual");
    PlatformScope platform;
    P::RecordingShellOpen& shell = platform.ShellOpen();
    P::ScriptedMessageBoxes& boxes = P::GetScriptedMessageBoxes();

    // Missing: the alert's answer (its one button) is the result.
    EXPECT_EQ(rig.gui->LaunchHelpFile(), tl::eNoErr);
    // From here on the manual exists, so the next launch opens it and the one after fails in the
    // shell instead of at the file check.
    WriteFile(rig.bundle.path + "/Contents/Resources/Manual.pdf", "%PDF-1.4");
    rig.gui->System_ExecuteHelp();
    shell.result = tl::eGenericErr;
    EXPECT_EQ(rig.gui->LaunchHelpFile(), tl::eNoErr);
    const auto requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "The plug-in documentation file 'Manual.pdf' is missing.");
    EXPECT_EQ(requests[1].text, "Documentation viewer (PDF) is not installed");
    // Three launches give two targets and two alerts: the missing file never reached the shell,
    // the successful open raised no alert, and the failing open did both.
    ASSERT_EQ(shell.targets.size(), 2u);
    EXPECT_EQ(shell.targets[0], rig.bundle.path + "/Contents/Resources/Manual.pdf");
}

TEST(ToolbarActions, AboutBoxShowsNameVersionProcessTypeAndInformationLines)
{
    ActionRig rig(
        {{"InfoXML",
          {{"1000", "<TolvaInfo><CompanyInfo><string>Tolva Audio</string><string>1 Harbour Road</string>"
                    "<string>Dockside</string><string>www.example.test</string></CompanyInfo></TolvaInfo>"}}}});
    // A 3 x 2 picture as the about image.
    static const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                         0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02,
                                         0x00, 0x00, 0x00, 0x12, 0x16, 0xf1, 0x4d, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44,
                                         0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0x12, 0x91, 0x83, 0x20, 0x06, 0x38, 0x0b,
                                         0x00, 0x0d, 0xac, 0x01, 0x69, 0xf8, 0x51, 0x7e, 0xdc, 0x00, 0x00, 0x00, 0x00,
                                         0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    tl::ZTPtr data = tl::Utils::NewZTPtr(sizeof kPng);
    std::memcpy(data, kPng, sizeof kPng);
    tl::ZTResourceType* resource = nullptr;
    ASSERT_EQ(tl::eNoErr, tl::RM::AddResource(rig.bundle.container, "PNG_", 300, data, sizeof kPng, resource));
    ASSERT_EQ(tl::eNoErr, tl::RM::WriteResource(resource));
    ASSERT_EQ(tl::eNoErr, tl::RM::ReleaseResource(resource));
    // Has to be the id under which the picture was added above; the recorded request must name the
    // same one.
    rig.gui->SetAboutPicture(300);
    rig.alg->SetAlgName("Tolva Test");

    std::string lines;
    P::WindowRect box;
    // System_ExecuteAbout does not return while the box is open, so reading the box and closing it
    // are queued beforehand. The step writes to lines and box by reference, and both outlive it
    // because it runs inside that call.
    P::PushInputStep(P::InputStep::Call([&] {
        P::WindowHandle d = P::ActiveDialog();
        P::GetWindowRectangle(d, box);
        lines = P::GetControlText(P::GetDialogItem(d, 1021));
        // This click closes the box, so everything read from the dialog has to be read before it
        // is posted.
        P::PostWindowMessage(d, P::kMsgLeftButtonDown, 1, 0);
    }));
    rig.gui->System_ExecuteAbout();
    tl::ZCFixedString<63> version;
    // Version, process type and bit count are asked for and not written out, so the expected text
    // holds for whichever build runs the test.
    rig.alg->GetVersNumString(version, false);
    const std::string type = rig.alg->GetProcessorTypeString().c_str();
    EXPECT_EQ(lines, "Tolva Test\nVersion: " + std::string(version.c_str()) + "\nProcess Type: " + type + " [" +
                         std::to_string(rig.gui->GteNumBitsOfProcessCodeArch()) +
                         "bit]\nTolva Audio\n1 Harbour Road\nDockside\nwww.example.test\n");
    const auto records = P::DialogRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().title, "About Tolva Test...");
    EXPECT_EQ(box.right - box.left, 300);
    EXPECT_EQ(box.bottom - box.top, 440);
    // Every field the box was given is recorded, as message boxes are.
    const auto boxes = P::AboutBoxRequests();
    ASSERT_FALSE(boxes.empty());
    const P::AboutBoxRequest& about = boxes.back();
    EXPECT_EQ(about.title, "About Tolva Test...");
    // The empty last entry explains the line break at the end of the text read from the dialog,
    // where the lines are joined.
    EXPECT_EQ(about.lines,
              (std::vector<std::string>{"Tolva Test", "Version: " + std::string(version.c_str()),
                                        "Process Type: " + type + " [" +
                                            std::to_string(rig.gui->GteNumBitsOfProcessCodeArch()) + "bit]",
                                        "Tolva Audio", "1 Harbour Road", "Dockside", "www.example.test", ""}));
    EXPECT_EQ(about.imageID, 300);
    EXPECT_FALSE(about.picturePath.empty());
    EXPECT_EQ(about.textColor, 0xFF000000u);
    EXPECT_EQ(about.secondColor, 0xFFCCCCCCu);
    EXPECT_EQ(about.width, 300);
    EXPECT_EQ(about.height, 440);
    EXPECT_EQ(about.flag, 0);

    // Without a picture the box ends at once, and its fields are still recorded.
    rig.gui->SetAboutPicture(-1);
    // No input step is queued this time, because a box without a picture does not wait to be
    // closed.
    rig.gui->System_ExecuteAbout();
    const auto again = P::AboutBoxRequests();
    ASSERT_EQ(again.size(), boxes.size() + 1);
    EXPECT_EQ(again.back().imageID, -1);
    EXPECT_TRUE(again.back().picturePath.empty());
    EXPECT_EQ(again.back().lines.front(), "Tolva Test");
}

// The load-preset text command runs on the Redis subscriber thread and its
// notices reach the GUI there: they wait for the GUI's thread.
TEST(ToolbarActions, NoticesFromAnotherThreadRunOnTheGUIsThread)
{
    ActionRig rig;
    auto* switcher = rig.gui->AddButton<ThreadButton>("Switch");
    tl::X_CToolbarButton* copy =
        rig.gui->AddButton("Copy", "<TextString>A to B</TextString><TextString>B to A</TextString>");
    tl::X_CToolbarButton* side = rig.gui->AddButton("SideChain");
    ASSERT_EQ(rig.gui->FinishCreate(), tl::eNoErr);
    rig.alg->SetSetupName("Lead", tl::eSetupA);
    // Drops any text set while the GUI was being prepared, so each thread recorded from here on
    // belongs to the notices under test.
    switcher->threads.clear();

    // Four notices go through the algorithm's broadcaster and the last calls the GUI directly, so
    // both ways in have to hand their work over to the GUI's thread.
    std::thread subscriber([&] {
        tl::cALGORITHM& alg = *rig.alg;
        alg.Broadcaster().PresetModified(tl::eSetupA);
        alg.Broadcaster().SetupTitleChanged(tl::eSetupA, tl::ZCFixedString<127>("Lead"));
        alg.Broadcaster().ActiveSideChainChanged(true);
        alg.Broadcaster().ActiveSetupChanged(tl::eSetupA);
        rig.gui->PresetModifiedReset(tl::eSetupB);
    });
    // Joining before the checks avoids a data race on the GUI's state, and it means that all five
    // notices have been sent by the time the checks find nothing changed.
    subscriber.join();
    // Nothing of the GUI changed on the other thread.
    EXPECT_EQ(rig.gui->GetModifiedSetups(), 0u);
    EXPECT_TRUE(switcher->threads.empty());
    EXPECT_EQ(side->GetBMPMode(), tl::X_CToolbarButton::e_bmpIdle);
    EXPECT_STREQ(copy->GetCurrentText(), "");

    // Runs the waiting notices on this thread. The mark for A is set and the title refreshed,
    // giving "A: Lead*"; the reset was for B and leaves A's mark alone.
    P::PumpWindowMessages();
    EXPECT_EQ(rig.gui->GetModifiedSetups(), 1u);
    EXPECT_STREQ(switcher->GetCurrentText(), "A: Lead*");
    EXPECT_EQ(side->GetBMPMode(), tl::X_CToolbarButton::eBMPSelectionMode);
    EXPECT_STREQ(copy->GetCurrentText(), "A to B");
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // thread.
    ASSERT_FALSE(switcher->threads.empty());
    for (std::thread::id id : switcher->threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // Work still queued when the GUI goes is dropped.
    std::thread late([&] { rig.alg->Broadcaster().PresetModified(tl::eSetupA); });
    late.join();
    // Destroyed between queuing and pumping on purpose: the notice is still waiting, and running
    // it now would use a GUI that is gone.
    rig.gui.reset();
    P::PumpWindowMessages();
}
