#include "editmodes/CTolvaEditModes_X.h"

#include "editmodes/ZCGUIEditor.h"
#include "files/FMFileDialogs.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "views/PluginViewManager.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"

#include <atomic>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTEditModesMaker> gMaker{nullptr};

const ZCFileType kXMLOutputFileType("XML files", "xml", ZCFourCC(0x54455854u), kTolvaCreatorCode); // 'TEXT'
} // namespace

void SetEditModesMaker(ZTEditModesMaker maker)
{
    gMaker.store(maker);
}

ZTEditModesMaker GetEditModesMaker()
{
    return gMaker.load();
}

CTolvaEditModes_X::CTolvaEditModes_X(CStandardGUI_X* gui) : m_GUI(gui) {}

CTolvaEditModes_X::~CTolvaEditModes_X()
{
    delete m_ActiveEditor;
    delete m_MouseOverlay;
    if (m_PopupMenu != nullptr)
        PluginViewManager::DisposeMenu(m_PopupMenu);
}

void CTolvaEditModes_X::SetGUIAndAlgorithm(CStandardGUI_X* gui, cALGORITHM* algorithm)
{
    m_GUI = gui;
    m_Alg = algorithm;
}

void CTolvaEditModes_X::SetActiveEditor(ZCGUIEditor* editor)
{
    if (editor == m_ActiveEditor)
        return;
    delete m_ActiveEditor;
    m_ActiveEditor = editor;
}

void CTolvaEditModes_X::EnterGUIEditorMode()
{
    SetActiveEditor(nullptr);
    SetActiveEditor(new (std::nothrow) ZCGUIEditorGUIMaker(this, m_GUI, m_Alg));
}

void CTolvaEditModes_X::ExitGUIEditorMode()
{
    if (dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor) != nullptr)
        SetActiveEditor(nullptr);
}

void CTolvaEditModes_X::SetGUIEditorMode_Move()
{
    EnterGUIEditorMode();
    if (auto* maker = dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor))
        maker->SetMode(ZCGUIEditorGUIMaker::eModeMove);
}

void CTolvaEditModes_X::SetGUIEditorMode_Resize()
{
    EnterGUIEditorMode();
    if (auto* maker = dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor))
        maker->SetMode(ZCGUIEditorGUIMaker::eModeResize);
}

bool CTolvaEditModes_X::DoMouseDown(PluginViewManager::ZCEventData& event)
{
    if (m_ActiveEditor == nullptr)
        return false;
    Detail::NoThrowCode([&] {
        m_ActiveEditor->OnMouseDown(&event);
        return eNoErr;
    });
    return true;
}

bool CTolvaEditModes_X::DoMouseMove(PluginViewManager::ZCEventData& event)
{
    bool consumed = false;
    if (m_ActiveEditor != nullptr && event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft] &&
        event.GetMouseClickCount() == PluginViewManager::eClickSingle) {
        Detail::NoThrowCode([&] {
            m_ActiveEditor->OnMouseDrag(&event);
            return eNoErr;
        });
        consumed = true;
    }
    m_LastMouseLocation = event.GetMouseLocation();
    return consumed;
}

bool CTolvaEditModes_X::DoMouseUp(PluginViewManager::ZCEventData& event)
{
    if (m_ActiveEditor == nullptr)
        return false;
    Detail::NoThrowCode([&] {
        m_ActiveEditor->OnMouseUp(&event);
        return eNoErr;
    });
    if (m_ActiveEditor->IsFinished())
        SetActiveEditor(nullptr);
    return true;
}

int CTolvaEditModes_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNoErr;
}

int CTolvaEditModes_X::GetFileFromUser(FM::ZCStPath& out, const ZCFixedStringBase& defaultName)
{
    return Detail::NoThrowCode([&] {
        FM::ZCDialogCreationOptions options;
        options.m_FileTypes.push_back(kXMLOutputFileType);
        options.m_Message = "Create new XML output file as:";
        options.m_Title = "Save XML Output File";
        options.m_DefaultFileName = defaultName.c_str();
        if (m_GUI != nullptr) {
            void* native = nullptr;
            if (PluginViewManager::ServicesGetNativeView(m_GUI->GetPluginView(), native) == eNoErr)
                options.m_ParentWindow = native;
        }
        FM::ZCDialogReply reply;
        const int err = FM::SaveAsDialog(options, reply);
        if (err != eNoErr)
            return err;
        if (!reply.m_Chosen)
            return eUserCanceled;
        out = reply.m_Path;
        return eNoErr;
    });
}

TOLVA_END_NAMESPACE
