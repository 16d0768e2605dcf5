#pragma once
// A container that groups thumb controls: the controls of its dependents
// list get it as their father. It draws, reads and writes nothing of its own.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API ZCMultiThumbSlider : public ZCGUIControl {
public:
    explicit ZCMultiThumbSlider(CStandardGUI_X* gui);
    ZCMultiThumbSlider(const ZCMultiThumbSlider& other);
    ZCMultiThumbSlider& operator=(const ZCMultiThumbSlider&) = delete;
    ~ZCMultiThumbSlider() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
};

TOLVA_END_NAMESPACE
