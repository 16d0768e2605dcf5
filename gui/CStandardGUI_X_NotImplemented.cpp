// Operations of the GUI that are not implemented yet: each answers
// eNotImplemented, null, false or does nothing. Move a body out of this file
// when it is implemented.
#include "gui/CStandardGUI_X.h"

TOLVA_BEGIN_NAMESPACE

// Algorithm notices and toolbar actions.
void CStandardGUI_X::ActiveSetupChanged(EPluginSetup) {}
void CStandardGUI_X::ActiveSideChainChanged(bool) {}
void CStandardGUI_X::SetupTitleChanged(EPluginSetup) {}
void CStandardGUI_X::SetupTitleChangedWithString(EPluginSetup, const ZCFixedStringBase&) {}
void CStandardGUI_X::System_ExecuteAbout() {}
void CStandardGUI_X::System_ExecuteCopy() {}
void CStandardGUI_X::System_ExecuteHelp() {}
int CStandardGUI_X::System_ExecuteLoadPreset(ZCPoint2D<short>)
{
    return eNotImplemented;
}
int CStandardGUI_X::System_ExecuteSavePreset(ZCPoint2D<short>)
{
    return eNotImplemented;
}
void CStandardGUI_X::System_ExecuteNextPrevPreset(bool) {}
void CStandardGUI_X::System_ExecuteSideChainActive(bool) {}
void CStandardGUI_X::System_ExecutePluginSpecific(const ZCFixedStringBase&) {}
void CStandardGUI_X::System_ExecuteUndo(unsigned short) {}
void CStandardGUI_X::System_ExecuteRedo(unsigned short) {}
void CStandardGUI_X::System_ExecuteSwitch() {}
void CStandardGUI_X::System_ExecuteReset() {}

// Presets and undo in the GUI.
int CStandardGUI_X::CreateUndoManager()
{
    return eNotImplemented;
}
void CStandardGUI_X::AddUndoEventForSaveableSelectedControllers() {}
void CStandardGUI_X::RecordUndo(Undo::EInsertToStackType, Undo::EUndoType) {}
void CStandardGUI_X::PresetModifiedReset(EPluginSetup) {}
bool CStandardGUI_X::IsPresetModified(EPluginSetup)
{
    return false;
}
void CStandardGUI_X::PostLoadMenu(Preset::CPresetsManager*) {}
int CStandardGUI_X::System_ExecuteOldLoadPresetMenu(ZCPoint2D<short>)
{
    return eNotImplemented;
}
int CStandardGUI_X::System_ExecuteOpenHtmlView(ZCPoint2D<short>)
{
    return eNotImplemented;
}
bool CStandardGUI_X::IsToolbarControlUnderPoint(const ZCPoint2D<short>&)
{
    return false;
}
void CStandardGUI_X::NotifyToolbar_updateIndex(const char*) {}
void CStandardGUI_X::NotifyToolbar_update(const char*, const ZCFixedStringBase&) {}

// Input routing.
int CStandardGUI_X::ModifyControlsOnMouseDown(Event&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnMouseDrag(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnMouseHover(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnMouseUp(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnKey(Event&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnMouseWheel(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyControlsOnMouseDraw(Event&, const std::vector<ZCGUIControl*>&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyToolBarControlsOnMouseDown(Event&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::ModifyToolBarControlsOnMouseUp(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoMouseDown(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoMouseMove(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoMouseUp(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoMouseWheel(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoKey(Event&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoTouch(Utils::ZCStMemObj&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoPinchGesture(Utils::ZCStMemObj&, bool&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoSingleTouch(TouchEvent&, bool, bool&, ZTBufferChain*&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoSingleTouchDown(TouchEvent&, bool&, ZTBufferChain*&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoSingleTouchMove(TouchEvent&, bool&, ZTBufferChain*&)
{
    return eNotImplemented;
}
int CStandardGUI_X::DoSingleTouchUp(TouchEvent&, bool, bool&, ZTBufferChain*&)
{
    return eNotImplemented;
}
ZTBufferChain* CStandardGUI_X::DoSingleTouch_ControlUp(ZCGUIControl*)
{
    return nullptr;
}
ZTBufferChain* CStandardGUI_X::DoSingleTouch_ControlDrag(ZCGUIControl*, const ZCPoint2D<double>&, ZURect<double>*)
{
    return nullptr;
}
int CStandardGUI_X::CenterMousePositionOnScreenLimits(Event&, ZCPoint2D<short>&)
{
    return eNotImplemented;
}

// Drawing and the description writer.
int CStandardGUI_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNotImplemented;
}
// Draws no background yet; controls that draw over it go on.
int CStandardGUI_X::GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter&, const ZURect<short>&)
{
    return eNoErr;
}
int CStandardGUI_X::GetDrawInstructionsForControl(unsigned, tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNotImplemented;
}
int CStandardGUI_X::GetDrawInstructionsSelectedRect(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return eNotImplemented;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML(XML::CXMLElement* root) const
{
    return root;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML_ToolbarList(XML::CXMLElement* parent) const
{
    return parent;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML_ControlsList(XML::CXMLElement* parent) const
{
    return parent;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML_ControlOrderList(XML::CXMLElement* parent) const
{
    return parent;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML_PictList(XML::CXMLElement* parent) const
{
    return parent;
}
XML::CXMLElement* CStandardGUI_X::WriteToXML_ViewRect_List(XML::CXMLElement* parent) const
{
    return parent;
}

// Control order, tab order, selection, skins and HTML windows.
int CStandardGUI_X::PrepareTabOrder()
{
    return eNotImplemented;
}
void CStandardGUI_X::PrepareControlOrder() {}
std::vector<ZCGUIControl*> CStandardGUI_X::CheckGetOrderedControlList(bool)
{
    return {};
}
uint32_t CStandardGUI_X::GetNumSelectedControllers()
{
    return 0;
}
int CStandardGUI_X::GetSelectedController()
{
    return -1;
}
int CStandardGUI_X::UpdateSelectRect(Event&)
{
    return eNotImplemented;
}
int CStandardGUI_X::SetSkin()
{
    return eNotImplemented;
}
int CStandardGUI_X::UpdateFromSkinXML(const XML::CXMLElement*)
{
    return eNotImplemented;
}
int CStandardGUI_X::Update_Controls_List_SkinXML(const XML::CXMLElement*)
{
    return eNotImplemented;
}
int CStandardGUI_X::UpdateSkin(const char*)
{
    return eNotImplemented;
}
const char* CStandardGUI_X::GetSkinName() const
{
    return "";
}
tlWebView::ZSWebView** CStandardGUI_X::GetHTMLViewRefPtr(int)
{
    return nullptr;
}
tlWebView::ZSWebView* CStandardGUI_X::GetHTMLViewRef(int)
{
    return nullptr;
}
void CStandardGUI_X::ShowHTMLByIndex(int) {}
void CStandardGUI_X::HideHTMLByIndex(int) {}

// The GUI's own services.
int CStandardGUI_X::GetPathToIconFile(ZCFixedStringBase&)
{
    return eNotImplemented;
}
int CStandardGUI_X::GteNumBitsOfProcessCodeArch()
{
    return 32;
}
void CStandardGUI_X::ReadWSAddressFromFendorConfigFile() {}
void CStandardGUI_X::AutomaticTestingDump() {}

TOLVA_END_NAMESPACE
