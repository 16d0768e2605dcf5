// Operations of the GUI that are not implemented yet: each answers
// eNotImplemented, null, false or does nothing. Move a body out of this file
// when it is implemented.
#include "gui/CStandardGUI_X.h"

TOLVA_BEGIN_NAMESPACE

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

TOLVA_END_NAMESPACE
