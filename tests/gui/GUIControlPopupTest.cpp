/*
 * The tests open a control's context menu without a user: a scripted tracker stands in for the
 * tracking, so the chosen item is fixed before the menu opens. Popup queues the script and calls
 * the control, then Shown turns the last menu recorded by the tracker into strings. Effects are
 * checked on the automation control, on the MIDI map and in the lists kept by the algorithm. The
 * tracker is shared by the tests and holds its records until reset, so each test starts from a
 * reset one.
 */
#include "gui/ZCGUIControl.h"

#include "algorithm/MidiParamController.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "support/AutomationControls.h"
#include "support/GUIControlRig.h"
#include "views/PluginViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using tl::Platform::MenuTrackScript;

namespace {

// An algorithm with a MIDI map that records what the popups pass on.
class MidiAlgorithm : public RegistrationAlgorithm {
public:
    using RegistrationAlgorithm::RegistrationAlgorithm;
    tl::MidiParamController* GetMidiParamController() override { return map.get(); }
    // Only logs the call, so a test sees the arguments in this order: (true, 3, -1, 0) means on,
    // group 3, id -1, channel 0.
    int32_t SyncronizeMidiGroup(bool on, int32_t group, int32_t id, int32_t channel) override
    {
        synced.emplace_back(on, group, id, channel);
        return 0;
    }
    void UpdateMidiParamSelf(uint32_t index) override { midiUpdates.push_back(index); }

    std::unique_ptr<tl::MidiParamController> map = std::make_unique<tl::MidiParamController>();
    std::vector<std::tuple<bool, int32_t, int32_t, int32_t>> synced;
    std::vector<uint32_t> midiUpdates;
};

// A control over the rig's parameters in a plug-in view of its own.
class Popups : public testing::Test {
protected:
    // The parameters must exist before a control is read, since Make binds its control to "Cont"
    // by name.
    void SetUp() override
    {
        alg.m_Params.resize(kRigParams);
        alg.m_Params[kCont].m_Name = "Cont";
        alg.m_Params[kCont].SetScaleLin(0, 100, 0.001);
        // The static makes the registration run once per process, although SetUp runs for every
        // test.
        static const bool registered =
            tl::Platform::RegisterWindowClassEx("PopupTestParent", tl::Platform::ExecutableModule(), nullptr, 0);
        (void)registered;
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(OpenViewInParent("PopupTestParent", parent, gui.view));
        tracker().Reset();
    }
    void TearDown() override { CloseViewInParent(parent, gui.view); }
    static tl::Platform::ScriptedMenuTracker& tracker() { return tl::Platform::GetScriptedMenuTracker(); }

    // Builds a control named "Gain Knob", the text that heads each menu, with "Cont" as its
    // parameter. The flags choose which popup it offers, and the class adds items: "Toggle" brings
    // "Momentary".
    std::unique_ptr<tl::ZCGUIControl> Make(const std::string& flags, const std::string& cls = "Knob")
    {
        auto control = std::make_unique<tl::ZCGUIControl>(&gui);
        auto root = Parse(ControllerXML("Gain Knob", "10 10 40 40",
                                        "<Flags>" + flags + "</Flags><ParameterList>" +
                                            ParamXML("Cont", {"MouseVertical"}) + "</ParameterList>",
                                        cls));
        control->ReadFromXMLWithAlg(root.get(), &alg, true);
        return control;
    }
    // The items of the last menu shown: text, "[off]" when disabled, "[x]"
    // when checked, "-" for a separator.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        const auto opened = tracker().Opened();
        // Without a menu the result is empty; back() on an empty list would be undefined.
        if (opened.empty())
            return out;
        for (const tl::Platform::MenuItem& item : opened.back().items) {
            if (item.type & tl::Platform::kMenuTypeSeparator) {
                out.push_back("-");
                continue;
            }
            std::string text = item.text;
            // The marks are added in a fixed order, so an item both disabled and checked would
            // read "Text[off][x]".
            if ((item.state & tl::Platform::kMenuStateDisabled) != 0)
                text += "[off]";
            if ((item.state & tl::Platform::kMenuStateChecked) != 0)
                text += "[x]";
            out.push_back(text);
        }
        return out;
    }
    // The script has to be queued before the call, because the menu is opened and answered inside
    // it. Returns the control's own result.
    int Popup(tl::ZCGUIControl& control, MenuTrackScript script)
    {
        tracker().Push(std::move(script));
        tl::PluginViewManager::ZCEventData e;
        e.SetMouseLocation({60, 50});
        e.SetParentWindowOffset({10, 5});
        const int result = control.DoControlPopupMenuSelf(e);
        // Checked on every popup, also for the control that opens no menu at all.
        EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
        return result;
    }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    // The order of these members matters: the algorithm is built from info and container, and the
    // GUI takes the algorithm's address, so the GUI comes later and is destroyed first.
    MidiAlgorithm alg{info, container};
    GUIDouble gui{container, &alg};
    tl::Platform::WindowHandle parent = nullptr;
};

// A path of one step, which picks an item of the top menu by its text.
MenuTrackScript Choose(const char* text)
{
    return MenuTrackScript::Path({{text}});
}

} // namespace

// Without a MIDI assignment: name, separator, "Learn"; choosing it turns
// learn mode on, and the next popup offers "Cancel Learn". An assignment
// shows its id and "Clear", which drops it.
TEST_F(Popups, AutomationControlPopup)
{
    // Added before any popup opens, because the popup depends on finding an automation control
    // whose lead parameter is kCont.
    alg.GetAutomationManager().AddControl(MakeAutomationControl(&alg, "Gain", true, {kCont}));
    tl::ZCAutomationControl* automation = alg.GetAutomationControlByLeadParamID(kCont);
    ASSERT_NE(automation, nullptr);
    automation->SetMIDIGroup(3);
    auto control = Make("");

    EXPECT_EQ(Popup(*control, Choose("Learn")), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "-", "Learn"}));
    EXPECT_EQ(tracker().Opened().back().point.x, 50);
    EXPECT_TRUE(automation->GetMIDILearnMode());
    ASSERT_EQ(alg.synced.size(), 1u);
    EXPECT_EQ(alg.synced[0], std::make_tuple(true, 3, -1, 0));

    // Dismissing the menu leaves learn mode on, yet the group is synchronized again: the log grows
    // from 1 to 2 entries without a choice.
    EXPECT_EQ(Popup(*control, MenuTrackScript::Cancel()), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "-", "Cancel Learn"}));
    EXPECT_TRUE(automation->GetMIDILearnMode());
    EXPECT_EQ(alg.synced.size(), 2u);

    // Learn mode has to be off again, otherwise the last entry checked in the loop would start
    // with true.
    automation->SetMIDILearnMode(false);
    const struct {
        int32_t type;
        const char* text;
    } assigned[] = {{tl::tlMIDI::eMidiNoteOn, "MIDI Note ID: 60[off]"},
                    {tl::tlMIDI::eMidiControlChange, "MIDI Control ID: 60[off]"},
                    {tl::tlMIDI::eMidiPitchBend, "MIDI Pitch Bend[off]"}};
    // Each pass sets the assignment anew, because "Clear" puts the id back to -1 and the channel
    // to 0. Pitch bend shows no number even though its id is 60 too.
    for (const auto& a : assigned) {
        automation->SetMIDIEventType(a.type);
        automation->SetMIDIControlID(60);
        automation->SetMIDIChannel(5);
        EXPECT_EQ(Popup(*control, Choose("Clear")), 0);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", a.text, "-", "Clear"}));
        EXPECT_EQ(automation->GetMIDIControlID(), -1);
        EXPECT_EQ(automation->GetMIDIChannel(), 0);
        // The log holds the values after clearing, -1 and 0, not the 60 and 5 set above.
        EXPECT_EQ(alg.synced.back(), std::make_tuple(false, 3, -1, 0));
    }

    // A control whose lead parameter has no automation control shows nothing.
    tl::ZCGUIControl bare(&gui);
    // Drops the menus recorded so far, so that an empty list proves that this popup opened none.
    tracker().Reset();
    EXPECT_EQ(Popup(bare, MenuTrackScript::Cancel()), 0);
    EXPECT_TRUE(tracker().Opened().empty());
    // No menu opened to use up the queued Cancel, so it is dropped before it can answer a later
    // popup.
    tracker().Reset();
}

// The real-time MIDI popup over the map: "Learn" without controllers,
// "Cancel Learn" while learning; with a controller its id, "Momentary" for
// toggles (checked while not latching) and "Clear".
TEST_F(Popups, RealTimeMidiPopup)
{
    // This flag leads to the popup over the map; the control without it in the test above gets the
    // automation popup.
    auto knob = Make("<CanAttachToRTMIDI/>");
    EXPECT_EQ(Popup(*knob, Choose("Learn")), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "-", "Learn"}));
    EXPECT_TRUE(alg.map->IsLearning(kCont));
    EXPECT_EQ(alg.midiUpdates, (std::vector<uint32_t>{kCont}));

    EXPECT_EQ(Popup(*knob, Choose("Cancel Learn")), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "-", "Cancel Learn"}));
    EXPECT_FALSE(alg.map->IsLearning(kCont));

    tl::MidiController* bend = alg.map->GetController(0, tl::tlMIDI::eMidiPitchBend, 0);
    ASSERT_NE(bend, nullptr);
    ASSERT_TRUE(bend->AddParam(kCont));
    EXPECT_EQ(Popup(*knob, MenuTrackScript::Cancel()), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "MIDI Pitch Bend[off]", "-", "Clear"}));
    // Detached so that the next menu lists the control change controller alone.
    bend->RemoveParam(kCont);

    // The 7 comes back in the menu as "MIDI Control ID: 7".
    tl::MidiController* cc = alg.map->GetController(0, tl::tlMIDI::eMidiControlChange, 7);
    ASSERT_NE(cc, nullptr);
    ASSERT_TRUE(cc->AddParam(kCont));
    auto toggle = Make("<CanAttachToRTMIDI/>", "Toggle");
    ASSERT_NE(alg.map->GetParam(kCont), nullptr);
    // "Momentary" is the opposite of latching: false shows it checked, choosing it makes the
    // parameter latch, and the next popup shows it unchecked.
    alg.map->GetParam(kCont)->SetLatching(false);
    EXPECT_EQ(Popup(*toggle, Choose("Momentary")), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gain Knob[off]", "MIDI Control ID: 7[off]", "-", "Momentary[x]", "-",
                                                 "Clear"}));
    EXPECT_TRUE(alg.map->GetParam(kCont)->GetIsLatching());
    EXPECT_EQ(Popup(*toggle, MenuTrackScript::Cancel()), 0);
    // Index 3 follows the name, the id line and the first separator.
    EXPECT_EQ(Shown()[3], "Momentary");

    // Emptied so that the single entry expected below can only come from "Clear".
    alg.midiUpdates.clear();
    EXPECT_EQ(Popup(*toggle, Choose("Clear")), 0);
    EXPECT_TRUE(alg.map->GetControllerList(kCont).empty());
    EXPECT_EQ(alg.midiUpdates, (std::vector<uint32_t>{kCont}));
    // Nothing chosen: nothing updated.
    EXPECT_EQ(Popup(*toggle, MenuTrackScript::Cancel()), 0);
    // Still the one entry from "Clear", so the dismissed popup added none.
    EXPECT_EQ(alg.midiUpdates.size(), 1u);
}
