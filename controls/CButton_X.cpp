/*
 * A thin button base over ZCGUIControl that leaves creation to its parent and reports a constant
 * 200 by 200 drag rectangle.
 */
#include "controls/CButton_X.h"

TOLVA_BEGIN_NAMESPACE

CButton_X::CButton_X(CStandardGUI_X* gui) : ZCGUIControl(gui) {}

CButton_X::CButton_X(const CButton_X& other) = default;
CButton_X& CButton_X::operator=(const CButton_X& other) = default;
CButton_X::~CButton_X() = default;

void CButton_X::FinishCreate()
{
    ZCGUIControl::FinishCreate();
}

ZURect<short> CButton_X::GetMouseDragRect() const
{
    return ZURect<short>(0, 0, 200, 200);
}

TOLVA_END_NAMESPACE
