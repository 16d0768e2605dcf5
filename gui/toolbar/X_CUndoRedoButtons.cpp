// The undo and redo buttons over the GUI's undo manager, with their history menu.
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CToolbarButton.h"
#include "presets/UndoAPI.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"
#include "xml/CXMLElement.h"

#include <cstring>

// Steps undo or redo once on release, or several steps at a time through a popup listing the
// command names. The press runs PressHistoryMenu, which may show the popup and broadcast the
// chosen count; its answer is left in m_MenuUsed, and the release broadcasts a single step only if
// that is false. Both buttons share these helpers and differ in the stack they read and in when
// they are enabled. The enabled state is worked out again at each draw from the undo manager of
// the GUI.
TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int16_t kHistoryMenuFontSize = 14;

Undo::ZTUndoManagerType ManagerOf(CStandardGUI_X* gui)
{
    return gui != nullptr ? gui->GetUndoManager() : nullptr;
}

unsigned short UndoLevel(Undo::ZTUndoManagerType manager)
{
    // Starts at 1, which the callers treat as nothing to undo, so a GetUndoLevel that writes no
    // level gives that answer.
    unsigned short level = 1;
    Undo::API::GetUndoLevel(manager, level);
    return level;
}

bool HasHistoryMenuElement(const XML::CXMLElement* element)
{
    // Only direct children are looked at, and the presence of the element is enough; its
    // attributes and text are not read.
    if (element != nullptr)
        for (const XML::CXMLElement* child : *element)
            if (child != nullptr && std::strcmp(child->GetNameText(), "HistoryMenu") == 0)
                return true;
    return false;
}

XML::CXMLElement* WriteHistoryMenu(XML::CXMLElement* element, bool on)
{
    // Off is written as no element at all, which HasHistoryMenuElement reads back as false.
    if (element != nullptr && on)
        Detail::NoThrowCode([&] {
            element->push_back(new XML::CXMLElement("HistoryMenu", ""));
            return eNoErr;
        });
    return element;
}

// Disposes the menu however the history menu ends.
class StHistoryMenu {
public:
    StHistoryMenu() = default;
    ~StHistoryMenu()
    {
        if (menu != nullptr)
            PluginViewManager::DisposeMenu(menu);
    }
    // A copy would hold the same menu and dispose it a second time.
    StHistoryMenu(const StHistoryMenu&) = delete;
    StHistoryMenu& operator=(const StHistoryMenu&) = delete;

    // Filled by CreatePopupMenu; while it is null the destructor has nothing to dispose.
    ZSMenu* menu = nullptr;
};

// Shows the steps from the newest down and answers how many were chosen;
// 0 for none. Menu errors end it quietly.
unsigned short ChooseFromHistory(CStandardGUI_X* gui, PluginViewManager::ZCEventData& event, bool redo,
                                 unsigned stackSize)
{
    Undo::ZTUndoManagerType manager = ManagerOf(gui);
    StHistoryMenu popup;
    PluginViewManager::ZCMenuCreationOptions options;
    options.fontSize = kHistoryMenuFontSize;
    options.options |= PluginViewManager::eLookOptionNoCheckMarks;
    options.setMask |= PluginViewManager::eLookFontSize | PluginViewManager::eLookNoCheckMarks;
    if (PluginViewManager::CreatePopupMenu(options, popup.menu) != eNoErr)
        return 0;
    // Testing before the decrement lets the unsigned index reach 0 and stop: a stack of 3 gives 2,
    // 1, 0. The first menu item is thus the command at stackSize - 1.
    for (unsigned i = stackSize; i-- > 0;) {
        ZCFixedString<255> name;
        if (redo)
            Undo::API::GetRedoCommandName(manager, i, name);
        else
            Undo::API::GetUndoCommandName(manager, i, name);
        PluginViewManager::ZCMenuItemInfo info;
        info.text = redo ? "Redo " : "Undo ";
        info.text.append(name.c_str());
        // A menu missing an item would shift the positions that are turned into counts below, so
        // one failure gives up the whole menu.
        if (PluginViewManager::AddMenuItem(popup.menu, info) != eNoErr)
            return 0;
    }
    ZSMenu* chosen = nullptr;
    PluginViewManager::ZCMenuItemInfo info;
    const int result = PluginViewManager::ActivatePopup(popup.menu, gui != nullptr ? gui->GetPluginView() : nullptr,
                                                        event.GetMouseLocation(), chosen, info, false);
    // A cancelled popup sets the flag just as a choice does; other errors leave it alone.
    if (result == eNoErr || result == eUserCanceled)
        event.SetModalWindowOnMouseDownFlag(true);
    if (result != eNoErr)
        return 0;
    const int k = info.GetIndex();
    // The position becomes a count: in a stack of 3, position 0 is one step and position 2 is all
    // three, while 3 is refused. The 32767 limit keeps k + 1 within unsigned short.
    if (k < 0 || k >= 32767 || unsigned(k) + 1 > stackSize)
        return 0;
    return static_cast<unsigned short>(k + 1);
}

// The press on an undo or redo button: answers whether the history menu
// took it, and sets shown when the menu was shown so the caller releases.
template <class Broadcast>
bool PressHistoryMenu(CStandardGUI_X* gui, PluginViewManager::ZCEventData& event, bool historyMenu, bool redo,
                      bool& shown, Broadcast broadcast)
{
    shown = false;
    Undo::ZTUndoManagerType manager = ManagerOf(gui);
    const unsigned short level = UndoLevel(manager);
    // False leaves the action to the release, which sends a single step.
    if (!historyMenu)
        return false;
    const unsigned size = redo ? Undo::API::GetRedoStackSize(manager) : Undo::API::GetUndoStackSize(manager);
    // True with shown still false: the press is used up without a popup, so the release sends no
    // step and the caller runs no early base mouse-up.
    if (level <= 1 || size == 0)
        return true;
    // Zero steps, from a cancel or a menu error, is not broadcast, yet shown is still set, so the
    // caller releases the button either way.
    if (const unsigned short steps = ChooseFromHistory(gui, event, redo, size))
        broadcast(steps);
    shown = true;
    return true;
}

} // namespace

// Undo.

void X_CUndoButton::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    // Only sets the flag: reading an element without HistoryMenu leaves an earlier true in place.
    if (HasHistoryMenuElement(element))
        m_HistoryMenu = true;
}

XML::CXMLElement* X_CUndoButton::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    return WriteHistoryMenu(element, m_HistoryMenu);
}

bool X_CUndoButton::IsAbleToUndo() const
{
    Undo::ZTUndoManagerType manager = ManagerOf(m_GUI);
    // CanUndo alone is not enough: at level 1 or below the button is drawn disabled whatever it
    // answers.
    return Undo::API::CanUndo(manager) && UndoLevel(manager) > 1;
}

int X_CUndoButton::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (IsAbleToUndo())
        ClearDisabled();
    else
        SetDisabled();
    return X_CToolbarButton::GetDrawInstructions(writer);
}

ZTBufferChain* X_CUndoButton::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    X_CToolbarButton::MouseDownSelf(event, limits, handled);
    bool shown = false;
    // Kept for MouseUpSelf, which must know whether this press belonged to the menu. The chosen
    // steps are broadcast inside this call, before the press returns.
    m_MenuUsed = PressHistoryMenu(m_GUI, event, m_HistoryMenu, false, shown,
                                  [this](unsigned short steps) { Broadcast_ExecuteUndo(steps); });
    // After the popup the base is released here at once, with the event of the press.
    if (shown)
        X_CToolbarButton::MouseUpSelf(event);
    return nullptr;
}

ZTBufferChain* X_CUndoButton::MouseUpSelf(Event& event)
{
    // With the history menu on, PressHistoryMenu answers true in each case, so this single step
    // comes only from a button without the menu.
    if (!m_MenuUsed)
        Broadcast_ExecuteUndo(1);
    return X_CToolbarButton::MouseUpSelf(event);
}

// Redo.

void X_CRedoButton::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (HasHistoryMenuElement(element))
        m_HistoryMenu = true;
}

XML::CXMLElement* X_CRedoButton::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    return WriteHistoryMenu(element, m_HistoryMenu);
}

int X_CRedoButton::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Unlike undo, the level plays no part here, though PressHistoryMenu still needs it above 1 to
    // open the menu.
    if (Undo::API::CanRedo(ManagerOf(m_GUI)))
        ClearDisabled();
    else
        SetDisabled();
    return X_CToolbarButton::GetDrawInstructions(writer);
}

ZTBufferChain* X_CRedoButton::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    X_CToolbarButton::MouseDownSelf(event, limits, handled);
    bool shown = false;
    m_MenuUsed = PressHistoryMenu(m_GUI, event, m_HistoryMenu, true, shown,
                                  [this](unsigned short steps) { Broadcast_ExecuteRedo(steps); });
    if (shown)
        X_CToolbarButton::MouseUpSelf(event);
    return nullptr;
}

ZTBufferChain* X_CRedoButton::MouseUpSelf(Event& event)
{
    if (!m_MenuUsed)
        Broadcast_ExecuteRedo(1);
    return X_CToolbarButton::MouseUpSelf(event);
}

TOLVA_END_NAMESPACE
