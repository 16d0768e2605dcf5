// Operations of the GUI that are not implemented yet: each answers
// eNotImplemented, null, false or does nothing. Move a body out of this file
// when it is implemented.
#include "gui/CStandardGUI_X.h"

TOLVA_BEGIN_NAMESPACE

// Touch routing.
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
TOLVA_END_NAMESPACE
