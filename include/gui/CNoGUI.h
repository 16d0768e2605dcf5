#pragma once
// The control of factory type "NoGUI": registrations, input and XML like any
// control, but never drawn.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CNoGUI : public ZCGUIControl {
public:
    explicit CNoGUI(CStandardGUI_X* gui);
    CNoGUI(const CNoGUI& other);
    CNoGUI(CNoGUI&& other);
    ~CNoGUI() override;

    ZCBaseControl* Clone() const override;
    bool IsDrawable() override { return false; }
};

TOLVA_END_NAMESPACE
