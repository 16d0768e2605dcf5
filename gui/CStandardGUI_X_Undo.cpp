// The GUI's undo manager, its modified marks, its setup titles and the
// algorithm's notices; notices from other threads run on the GUI's thread.
#include "gui/CStandardGUI_X.h"

#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCGUIWorkQueue.h"
#include "presets/CPresetsManager.h"
#include "presets/UndoCommand.h"

#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {

// These two setups have a bit in m_ModifiedSetups. Code that shifts by a setup checks this first,
// since other values, such as a relative one, are not valid bit positions.
bool IsMaskBit(EPluginSetup setup)
{
    return setup == eSetupA || setup == eSetupB;
}

} // namespace

// Returns true when the work was handed to the queue, and the caller must then return at once.
// False means the caller is on the GUI's thread, or there is no queue, and does the work itself.
// Callers post a call to themselves, which takes the false branch when the queue runs it. The work
// holds a plain this pointer, so the GUI must still exist at that time.
bool CStandardGUI_X::PostToGUIThread(std::function<void()> work)
{
    if (m_WorkQueue == nullptr || m_WorkQueue->IsOwnThread())
        return false;
    // Off the GUI's thread nothing of the GUI is touched, posted or not.
    m_WorkQueue->Post(std::move(work));
    return true;
}

void CStandardGUI_X::PresetModified(EPluginSetup setup)
{
    // The thread test stands first so that m_Alg is not even read on a foreign thread. The other
    // notices keep the same order.
    if (PostToGUIThread([this, setup] { PresetModified(setup); }) || m_Alg == nullptr)
        return;
    const EPluginSetup absolute = m_Alg->GetAbsoluteSetup(setup);
    // A setup that already has its mark returns here, so a run of parameter changes does not
    // rebuild the title each time.
    if (!IsMaskBit(absolute) || (m_ModifiedSetups & (1u << absolute)) != 0)
        return;
    if (setup == m_Alg->GetActiveSetup())
        m_ModifiedSetups |= 1u << absolute;
    SetupTitleChanged(absolute);
}

void CStandardGUI_X::PresetModifiedReset(EPluginSetup setup)
{
    if (PostToGUIThread([this, setup] { PresetModifiedReset(setup); }) || m_Alg == nullptr)
        return;
    const EPluginSetup absolute = m_Alg->GetAbsoluteSetup(setup);
    if (!IsMaskBit(absolute) || (m_ModifiedSetups & (1u << absolute)) == 0)
        return;
    // The bit must go before the title is rebuilt, because the title asks IsPresetModified whether
    // to add its star.
    m_ModifiedSetups &= ~(1u << absolute);
    SetupTitleChanged(absolute);
}

// Answers directly and does not post, so it reads the marks on the caller's thread. Without an
// algorithm the setup is taken as absolute already.
bool CStandardGUI_X::IsPresetModified(EPluginSetup setup)
{
    const EPluginSetup absolute = m_Alg != nullptr ? m_Alg->GetAbsoluteSetup(setup) : setup;
    return IsMaskBit(absolute) && (m_ModifiedSetups & (1u << absolute)) != 0;
}

void CStandardGUI_X::ActiveSetupChanged(EPluginSetup setup)
{
    if (PostToGUIThread([this, setup] { ActiveSetupChanged(setup); }) || m_Alg == nullptr)
        return;
    SetupTitleChanged(m_Alg->GetAbsoluteSetup(setup));
    NotifyToolbar_updateIndex("Copy");
}

void CStandardGUI_X::ActiveSideChainChanged(bool active)
{
    if (PostToGUIThread([this, active] { ActiveSideChainChanged(active); }))
        return;
    // Stops at the first button of this class; a second one would keep its old picture.
    for (X_CToolbarButton* button : m_ToolbarButtons)
        if (std::strcmp(button->GetControlClass(), "SideChain") == 0) {
            button->SetBMPMode(active ? X_CToolbarButton::eBMPSelectionMode : X_CToolbarButton::e_bmpIdle);
            return;
        }
}

void CStandardGUI_X::SetupTitleChanged(EPluginSetup setup)
{
    if (PostToGUIThread([this, setup] { SetupTitleChanged(setup); }) || m_Alg == nullptr)
        return;
    SetupTitleChangedWithString(setup, ZCFixedString<127>(m_Alg->GetSetupName(m_Alg->GetAbsoluteSetup(setup))));
}

void CStandardGUI_X::SetupTitleChangedWithString(EPluginSetup setup, const ZCFixedStringBase& name)
{
    // The name is copied: the caller's text may be gone when the work runs.
    const ZCFixedString<127> copy(name.c_str());
    if (PostToGUIThread([this, setup, copy] { SetupTitleChangedWithString(setup, copy); }) || m_Alg == nullptr)
        return;
    const EPluginSetup absolute = m_Alg->GetAbsoluteSetup(setup);
    // The button shows the active setup, so a new name for the other one changes nothing here. It
    // is fetched when that setup becomes active.
    if (absolute != m_Alg->GetActiveSetup() || !IsMaskBit(absolute))
        return;
    const bool isA = absolute == eSetupA;
    ZCFixedString<255> title;
    // For setup A with changes, the name "Warm" gives "A: Warm*" and an empty name gives "Setup
    // A*".
    if (copy.empty())
        title = isA ? "Setup A" : "Setup B";
    else {
        title = isA ? "A: " : "B: ";
        title.append(copy.c_str());
    }
    if (IsPresetModified(absolute))
        title.append("*");
    NotifyToolbar_update("Switch", title);
}

// Class names are compared exactly, and the first match in toolbar order wins. The two notify
// methods below rely on the null result to do nothing when a toolbar lacks the button.
X_CToolbarButton* CStandardGUI_X::FirstToolbarButtonOfType(const char* type) const
{
    if (type == nullptr)
        return nullptr;
    for (X_CToolbarButton* button : m_ToolbarButtons)
        if (std::strcmp(button->GetControlClass(), type) == 0)
            return button;
    return nullptr;
}

void CStandardGUI_X::NotifyToolbar_update(const char* type, const ZCFixedStringBase& text)
{
    if (X_CToolbarButton* button = FirstToolbarButtonOfType(type))
        button->UpdateText(text.c_str());
}

void CStandardGUI_X::NotifyToolbar_updateIndex(const char* type)
{
    if (X_CToolbarButton* button = FirstToolbarButtonOfType(type))
        button->UpdateTextFromIndex(m_Alg != nullptr ? static_cast<unsigned>(m_Alg->GetActiveSetup()) : 0u);
}

// Undo.

int CStandardGUI_X::CreateUndoManager()
{
    if (m_UndoManager != nullptr)
        return eNoErr;
    if (const int result = Undo::API::CreateDefaultUndoManager(m_UndoManager))
        return result;
    if (m_Alg != nullptr)
        Undo::API::SetUndoLevel(m_UndoManager, static_cast<unsigned short>(m_Alg->GetUndoLevel()));
    // The event has to come first, because RecordUndo returns early while the manager has none.
    // Together they store the starting state as the first step.
    Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>("Initial Settings"));
    RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoInitialSettings);
    return eNoErr;
}

void CStandardGUI_X::AddUndoEventForSaveableSelectedControllers()
{
    for (ZCGUIControl* control : m_SelectedControls)
        if (control->AreRegisteredParamsSavableToUndo())
            Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>(control->GetNamePtr()));
}

// The gate for ordinary steps: an undo level of 0 turns recording off, and at least one event must
// have been added before.
void CStandardGUI_X::RecordUndo(Undo::EInsertToStackType insert, Undo::EUndoType type)
{
    if (m_Alg == nullptr || m_UndoManager == nullptr || m_Alg->GetUndoLevel() == 0 ||
        Undo::API::GetNumEvents(m_UndoManager) == 0)
        return;
    InsertPresetCommand(type, nullptr, insert);
}

// Builds the command from the algorithm and passes it to the manager; it is not freed here. It
// does not look at the undo level or the number of events, unlike RecordUndo. If memory runs out,
// the step is dropped without a report.
void CStandardGUI_X::InsertPresetCommand(Undo::EUndoType type, const Preset::CPresetInfo* preset,
                                         Undo::EInsertToStackType insert)
{
    if (m_Alg == nullptr || m_UndoManager == nullptr)
        return;
    auto* command = new (std::nothrow) Undo::ZCUndoCommandPreset(CPublicAlg(m_Alg), type, preset);
    if (command != nullptr)
        Undo::API::InsertCommand(m_UndoManager, command, insert);
}

// Runs after a load, so the setup name it reads is the new one. The modified mark is cleared last,
// which also redraws the title without its star.
void CStandardGUI_X::AddLoadPresetUndoStep(Preset::CPresetsManager* manager)
{
    if (m_Alg == nullptr)
        return;
    ZCFixedString<63> event("Load Preset: ");
    event.append(m_Alg->GetSetupName(m_Alg->GetActiveSetup()).c_str());
    Undo::API::AddUndoEvent(m_UndoManager, event);
    InsertPresetCommand(Undo::eUndoPresetLoadOrSave, manager != nullptr ? &manager->GetCurrentPreset() : nullptr,
                        Undo::eInsertUnlessSame);
    PresetModifiedReset(eCurrentSetup);
}

void CStandardGUI_X::PostLoadMenu(Preset::CPresetsManager* manager)
{
    if (m_Alg == nullptr)
        return;
    m_Alg->UpdateDSPCoefs(true);
    AddLoadPresetUndoStep(manager);
}

void CStandardGUI_X::System_ExecuteUndo(unsigned short count)
{
    // With one level undo toggles: once nothing can be undone, this and
    // every further step redo, so a step taken back is not undone again.
    bool redoing = false;
    for (unsigned short i = 0; i < count; ++i) {
        // With an undo level of 1, one step to undo and a count of 2, the first round undoes and
        // the second finds nothing left and redoes. At other levels the surplus rounds do nothing.
        if (!redoing && Undo::API::CanUndo(m_UndoManager))
            Undo::API::ExecuteUndo(m_UndoManager);
        else if (m_Alg != nullptr && m_Alg->GetUndoLevel() == 1) {
            redoing = true;
            System_ExecuteRedo(1);
        }
    }
}

void CStandardGUI_X::System_ExecuteRedo(unsigned short count)
{
    for (unsigned short i = 0; i < count; ++i)
        if (Undo::API::CanRedo(m_UndoManager))
            Undo::API::ExecuteRedo(m_UndoManager);
    // If the manager reports a preset command after the steps, the current setup matches a preset
    // again and loses its modified mark, as it does after a load.
    if (Undo::API::IsPresetCommand(m_UndoManager))
        PresetModifiedReset(eCurrentSetup);
}

void CStandardGUI_X::System_ExecuteSwitch()
{
    if (m_Alg == nullptr)
        return;
    // The switch and the new coefficients come before the undo step, so the command is built with
    // the new setup already active.
    m_Alg->ToggleActiveSetup(eCurrentSetup);
    m_Alg->UpdateDSPCoefs(true);
    Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>("Switch Setup"));
    RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoSetupSwitch);
}

// Adds the undo step for a reset and changes no parameter itself.
void CStandardGUI_X::System_ExecuteReset()
{
    Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>("Reset"));
    RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoResetParams);
}

TOLVA_END_NAMESPACE
