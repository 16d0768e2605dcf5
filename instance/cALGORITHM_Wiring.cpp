// The instance's wiring of the shell: it makes the GUI and the text-command
// handler through their registered makers, reports to the attached Redis
// reporter and tells the GUI and the presets manager what the shell changed.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCAutomationManager.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"
#include "remote/ZCPluginTextCommandHandler.h"
#include "remote/ZCTolvaRedisReporter.h"

// Connects the shell to the GUI, presets and remote layers, which it reaches through makers and
// pointers that may be absent. Reports pass through CanReport, and the calls to the GUI do nothing
// while m_GUI is null. The two functions that receive a manager as an argument use it directly, so
// their caller has to pass a non-null one.
TOLVA_BEGIN_NAMESPACE

ZCAutomationManager& cALGORITHM::GetAutomationManager()
{
    // The cast holds because the maker registered at library load creates a ZCAutomationManager; a
    // maker of another type would make it invalid. m_Automation has to be set before this call.
    return static_cast<ZCAutomationManager&>(*m_Automation);
}

bool cALGORITHM::CanReport() const
{
    return m_RedisReporter != nullptr && m_RedisReporter->IsValid();
}

void cALGORITHM::ReportDetail(const char* field, const char* text) const
{
    if (CanReport())
        m_RedisReporter->report_runtime_detail(field, text);
}

// A plain int converts equally well to int64_t and to bool, which makes the call ambiguous; cast
// such a value to int64_t.
void cALGORITHM::ReportDetail(const char* field, int64_t value) const
{
    if (CanReport())
        m_RedisReporter->report_runtime_detail(field, value);
}

void cALGORITHM::ReportDetail(const char* field, bool value) const
{
    if (CanReport())
        m_RedisReporter->report_runtime_detail(field, value);
}

CStandardGUI_X* cALGORITHM::CreateGUI(ZTResContainerType*& container)
{
    const ZTStandardGUICreator creator = GetStandardGUICreator();
    if (creator == nullptr)
        return nullptr;
    CStandardGUI_X* gui = Detail::NoThrow<CStandardGUI_X*>(nullptr, [&] { return creator(container); });
    if (gui != nullptr)
        ReportDetail("gui state", "created");
    return gui;
}

void cALGORITHM::MakeTextCommandHandler()
{
    const ZSTextCommandHandlerMaker maker = GetTextCommandHandlerMaker();
    // A maker with a part missing is passed over: Destroy goes into the owning handle and Run is
    // what TextCommand calls, so a handler needs both.
    if (maker.Create != nullptr && maker.Destroy != nullptr && maker.Run != nullptr) {
        ZCPluginTextCommandHandler* handler =
            Detail::NoThrow<ZCPluginTextCommandHandler*>(nullptr, [&] { return maker.Create(this); });
        if (handler != nullptr)
            SetTextCommandHandler(ZTOwnedHandle<ZCPluginTextCommandHandler>(handler, maker.Destroy), maker.Run);
    }
}

void cALGORITHM::InitPresetsManager()
{
    // Creates the manager if there is none yet, then initialises it.
    if (Preset::CPresetsManager* manager = GetPresetsManager())
        manager->Init(CPublicAlg(this));
}

void cALGORITHM::TellGUIToRedraw()
{
    if (m_GUI != nullptr)
        m_GUI->SetNeedToRedrawGUI();
}

void cALGORITHM::TellGUIPresetModified(EPluginSetup setup)
{
    if (m_GUI != nullptr)
        m_GUI->PresetModified(setup);
}

void cALGORITHM::TellPresetsManagerActiveSetup(Preset::CPresetsManager* manager, EPluginSetup setup)
{
    manager->SetActiveSetup(setup);
}

Preset::CPresetInfo* cALGORITHM::GetPresetsManagerSetupPreset(Preset::CPresetsManager* manager, EPluginSetup setup)
{
    return manager->GetSetupPresetInfo(setup);
}

void cALGORITHM::TellPresetsManagerSetupCopied(EPluginSetup from, EPluginSetup to)
{
    // Reads the member instead of calling GetPresetsManager, so copying a setup never creates a
    // manager.
    if (m_PresetsManager != nullptr)
        m_PresetsManager->CopySetup(from, to);
}

TOLVA_END_NAMESPACE
