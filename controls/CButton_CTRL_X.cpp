/*
 * A button whose drag handling comes from CArc_X: MouseDrag passes itself and its arguments to
 * PlainMouseDrag and returns that buffer chain, while the remaining behaviour is inherited from
 * CButton_X.
 */
#include "controls/CButton_CTRL_X.h"

#include "controls/CArc_X.h"
#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

CButton_CTRL_X::CButton_CTRL_X(CStandardGUI_X* gui) : CButton_X(gui) {}
CButton_CTRL_X::CButton_CTRL_X(const CButton_CTRL_X& other) = default;
CButton_CTRL_X& CButton_CTRL_X::operator=(const CButton_CTRL_X& other) = default;
CButton_CTRL_X::~CButton_CTRL_X() = default;

ZCBaseControl* CButton_CTRL_X::Clone() const
{
    // Copies through the copy constructor, with nullptr as the fallback result.
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CButton_CTRL_X(*this); });
}

ZTBufferChain* CButton_CTRL_X::MouseDrag(Event& event, double dx, double dy, Limits* limits)
{
    return CArc_X::PlainMouseDrag(*this, event, dx, dy, limits);
}

TOLVA_END_NAMESPACE
