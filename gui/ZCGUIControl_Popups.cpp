/*
 * Runs the popup menus that tie a control's lead parameter to a MIDI source.
 * DoControlPopupMenuSelf picks the path by flag: controls with eCanAttachToRTMIDI work through the
 * MidiParamController, others through the automation control found for the lead parameter. Both
 * build a menu, wait for the choice and act on it, with StPopup owning the menu and setting the
 * event's modal flag on the way out. The first path recognises the chosen item by its user data,
 * the second goes by the MIDI state read before the menu opened.
 */
#include "algorithm/MidiParamController.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCGUIControl.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"

#include <cstdio>
#include <cstring>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

// The popups' look.
constexpr int16_t kPopupFontSize = 14;
// Items need an id of their own; the index makes each command unique.
constexpr int16_t kPopupItemID = 1;

// These numbers travel as user data of the menu items and come back in the switch of
// DoRTMidiControlPopupMenu, so each must stay distinct.
enum ERTMidiItem : intptr_t {
    eRTMidiName = 0,
    eRTMidiID = 1,
    eRTMidiLearn = 2,
    eRTMidiMomentary = 3,
    eRTMidiClear = 4,
    eRTMidiCancelLearn = 5,
};

PluginViewManager::ZCMenuCreationOptions PopupOptions()
{
    PluginViewManager::ZCMenuCreationOptions options;
    options.fontSize = kPopupFontSize;
    return options;
}

// Disposes the menu and sets the event's modal flag however the popup ends.
class StPopup {
public:
    explicit StPopup(PluginViewManager::ZCEventData& event) : m_Event(event) {}
    ~StPopup()
    {
        m_Event.SetModalWindowOnMouseDownFlag(true);
        if (menu != nullptr)
            PluginViewManager::DisposeMenu(menu);
    }
    // A copy would dispose of the same menu twice.
    StPopup(const StPopup&) = delete;
    StPopup& operator=(const StPopup&) = delete;

    // Shows the menu at the mouse, in the parent window's coordinates.
    int Show(const CStandardGUI_X* gui, PluginViewManager::ZCMenuItemInfo& info)
    {
        // Mouse at (300, 200) with a parent offset of (100, 50) opens the menu at (200, 150).
        const ZCPoint2D<short> at = m_Event.GetMouseLocation() - m_Event.GetParentWindowOffset();
        ZSMenu* chosen = nullptr;
        return PluginViewManager::ActivatePopup(menu, gui != nullptr ? gui->GetPluginView() : nullptr, at, chosen, info,
                                                false);
    }

    // Null until CreatePopupMenu fills it; from then on the destructor disposes of it.
    ZSMenu* menu = nullptr;

private:
    PluginViewManager::ZCEventData& m_Event;
};

} // namespace

int ZCGUIControl::AddItemToMenu(ZSMenu* menu, const char* text, uint32_t flags, intptr_t userData, bool hasUserData)
{
    PluginViewManager::ZCMenuItemInfo info;
    info.text = text;
    info.id = kPopupItemID;
    info.flags = flags;
    // A separate flag is needed because 0 is a valid value, eRTMidiName. The number is carried in
    // the pointer and not dereferenced here.
    if (hasUserData)
        info.SetUserData(reinterpret_cast<void*>(userData));
    return PluginViewManager::AddMenuItem(menu, info);
}

int ZCGUIControl::DoControlPopupMenuSelf(Event& event)
{
    if (GetControlFlag(eCanAttachToRTMIDI))
        return DoRTMidiControlPopupMenu(event);
    cALGORITHM* algorithm = GetAlgorithm();
    ZCAutomationControl* automation =
        algorithm != nullptr ? algorithm->GetAutomationControlByLeadParamID(GetLeadParamID()) : nullptr;
    // A null algorithm also ends here, which is why the code below may use both pointers
    // unchecked. No StPopup exists yet, so the modal flag is set by hand.
    if (automation == nullptr) {
        event.SetModalWindowOnMouseDownFlag(true);
        return eNoErr;
    }
    // The menu goes before the settings are passed on.
    Detail::NoThrowCode([&] {
        StPopup popup(event);
        using namespace PluginViewManager;
        if (CreatePopupMenu(PopupOptions(), popup.menu) != eNoErr)
            return eNoErr;
        // Read once before the menu opens, so the items shown and the action taken rest on the
        // same state. An id of -1 means nothing is assigned.
        const int32_t id = automation->GetMIDIControlID();
        const bool learning = automation->GetMIDILearnMode();
        if (AddItemToMenu(popup.menu, m_Name.c_str(), eMenuItemDisabled, 0, false) != eNoErr)
            return eNoErr;
        if (id != -1) {
            // Starts empty, and stays so for event types outside the switch; then no line is
            // added.
            char text[64] = {};
            switch (automation->GetMIDIEventType()) {
            case tlMIDI::eMidiNoteOn:
                std::snprintf(text, sizeof(text), "MIDI Note ID: %d", id);
                break;
            case tlMIDI::eMidiControlChange:
                std::snprintf(text, sizeof(text), "MIDI Control ID: %d", id);
                break;
            case tlMIDI::eMidiPitchBend:
                std::snprintf(text, sizeof(text), "MIDI Pitch Bend");
                break;
            default:
                break;
            }
            if (text[0] != '\0' && AddItemToMenu(popup.menu, text, eMenuItemDisabled, 0, false) != eNoErr)
                return eNoErr;
        }
        if (AddItemToMenu(popup.menu, "", eMenuItemSeparator, 0, false) != eNoErr)
            return eNoErr;
        if (id == -1 && !learning && AddItemToMenu(popup.menu, "Learn", 0, 0, false) != eNoErr)
            return eNoErr;
        if (learning && AddItemToMenu(popup.menu, "Cancel Learn", 0, 0, false) != eNoErr)
            return eNoErr;
        if (id != -1 && AddItemToMenu(popup.menu, "Clear", 0, 0, false) != eNoErr)
            return eNoErr;
        ZCMenuItemInfo info;
        if (popup.Show(m_GUI, info) != eNoErr)
            return eNoErr;
        // Without an id the menu holds one enabled item, Learn or Cancel Learn, so a successful
        // choice can simply flip the learn mode.
        if (id == -1) {
            automation->SetMIDILearnMode(!learning);
        } else {
            automation->SetMIDIControlID(-1);
            automation->SetMIDIChannel(0);
        }
        return eNoErr;
    });
    // Runs also when the menu was dismissed or could not be built. The values are read again here
    // because the choice may have changed them.
    algorithm->SyncronizeMidiGroup(automation->GetMIDILearnMode(), automation->GetMIDIGroup(),
                                   automation->GetMIDIControlID(), automation->GetMIDIChannel());
    return eNoErr;
}

ZCFixedString<63> ZCGUIControl::GetMidiControlID(MidiParamController* controller) const
{
    ZCFixedString<63> text;
    if (controller == nullptr)
        return text;
    const std::vector<ControllerInfo> list = controller->GetControllerList(static_cast<int32_t>(GetLeadParamID()));
    if (list.empty())
        return text;
    // With several controllers the first one names the line: control change 7 gives "MIDI Control
    // ID: 7", whatever follows it in the list.
    const ControllerInfo& first = list.front();
    switch (first.m_Type) {
    case tlMIDI::eMidiNoteOn:
        text << "MIDI Note ID:" << first.m_Number;
        break;
    case tlMIDI::eMidiControlChange:
        text << "MIDI Control ID: " << first.m_Number;
        break;
    case tlMIDI::eMidiPitchBend:
        text = "MIDI Pitch Bend";
        break;
    default:
        break;
    }
    return text;
}

int ZCGUIControl::SetRTMidiPopupMenu(ZSMenu* menu, MidiParamController* controller, bool hasControllers)
{
    using namespace PluginViewManager;
    if (controller == nullptr)
        return eMemNullPointer;
    const int32_t lead = static_cast<int32_t>(GetLeadParamID());
    // result chains the steps: once an item fails, the ones after it are left out and the error is
    // returned.
    int result = AddItemToMenu(menu, m_Name.c_str(), eMenuItemDisabled, eRTMidiName, true);
    // The temporary text lives until the end of this statement, so its c_str() is valid during the
    // call.
    if (result == eNoErr && hasControllers)
        result = AddItemToMenu(menu, GetMidiControlID(controller).c_str(), eMenuItemDisabled, eRTMidiID, true);
    if (result == eNoErr)
        result = AddItemToMenu(menu, "", eMenuItemSeparator, 0, false);
    if (result != eNoErr)
        return result;
    // Learning is tested first, so a parameter that is learning gets Cancel Learn even when it
    // already has controllers.
    if (controller->IsLearning(lead))
        return AddItemToMenu(menu, "Cancel Learn", 0, eRTMidiCancelLearn, true);
    if (!hasControllers)
        return AddItemToMenu(menu, "Learn", 0, eRTMidiLearn, true);
    if (std::strcmp(m_ControlClass.c_str(), "Toggle") == 0 || std::strcmp(m_ControlClass.c_str(), "TempTouch") == 0) {
        const ControlledParam* param = controller->GetParam(lead);
        const bool latching = param != nullptr && param->GetIsLatching();
        result = AddItemToMenu(menu, "Momentary", latching ? 0u : uint32_t(eMenuItemChecked), eRTMidiMomentary, true);
        if (result == eNoErr)
            result = AddItemToMenu(menu, "", eMenuItemSeparator, 0, false);
        if (result != eNoErr)
            return result;
    }
    return AddItemToMenu(menu, "Clear", 0, eRTMidiClear, true);
}

int ZCGUIControl::DoRTMidiControlPopupMenu(Event& event)
{
    cALGORITHM* algorithm = GetAlgorithm();
    MidiParamController* controller = algorithm != nullptr ? algorithm->GetMidiParamController() : nullptr;
    // Built before the null test so that the modal flag is set even when there is no controller.
    StPopup popup(event);
    if (controller == nullptr)
        return eNoErr;
    const int32_t lead = static_cast<int32_t>(GetLeadParamID());
    Detail::NoThrowCode([&] {
        using namespace PluginViewManager;
        const bool hasControllers =
            Detail::NoThrow(false, [&] { return !controller->GetControllerList(lead).empty(); });
        if (CreatePopupMenu(PopupOptions(), popup.menu) != eNoErr ||
            SetRTMidiPopupMenu(popup.menu, controller, hasControllers) != eNoErr)
            return eNoErr;
        ZCMenuItemInfo info;
        if (popup.Show(m_GUI, info) != eNoErr)
            return eNoErr;
        switch (reinterpret_cast<intptr_t>(info.userData)) {
        case eRTMidiLearn:
            controller->StartMidiLearn(lead);
            break;
        case eRTMidiMomentary:
            // Fetched by id after the menu closes; if it is gone nothing is switched, but the
            // update below still runs.
            if (ControlledParam* param = controller->GetParam(lead))
                param->SetLatching(!param->GetIsLatching());
            break;
        case eRTMidiClear:
            controller->RemoveParamFromAllControlsExceptNotes(lead);
            break;
        case eRTMidiCancelLearn:
            controller->StopMidiLearn();
            break;
        default:
            return eNoErr;
        }
        algorithm->UpdateMidiParamSelf(static_cast<uint32_t>(lead));
        return eNoErr;
    });
    return eNoErr;
}

TOLVA_END_NAMESPACE
