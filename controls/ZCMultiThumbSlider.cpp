/*
 * A vertical slider control that makes itself the father of its thumbs, which are its non-null
 * dependents, when creation finishes.
 */
#include "controls/ZCMultiThumbSlider.h"

#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

ZCMultiThumbSlider::ZCMultiThumbSlider(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

ZCMultiThumbSlider::ZCMultiThumbSlider(const ZCMultiThumbSlider& other) = default;
ZCMultiThumbSlider::~ZCMultiThumbSlider() = default;

ZCBaseControl* ZCMultiThumbSlider::Clone() const
{
    // Gives nullptr when the copy throws.
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCMultiThumbSlider(*this); });
}

void ZCMultiThumbSlider::FinishCreateSelf()
{
    for (ZCGUIControl* thumb : m_Dependents)
        if (thumb != nullptr)
            thumb->SetFatherControl(this);
}

TOLVA_END_NAMESPACE
