#pragma once
// The GUI's controls as the parameter records see them: a record keeps the
// visible controls attached to it and asks them to redraw.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCBaseControl {
public:
    ZCBaseControl() = default;
    virtual ~ZCBaseControl();
    // Redraws the pointer (value) for the registration of that kind.
    virtual void UpdatePointer(int kind);
    // Updates the disabled look from the parameter's disabled mode.
    virtual void UpdateDisabledMode(int kind);
    // Sets a control flag by name; controls without that flag ignore it.
    virtual void SetControlFlag(const char*, bool) {}
};

// The visible-control class; only these are attached to parameter records.
class TOLVA_API ZCGUIControl : public ZCBaseControl {
public:
    ZCGUIControl() = default;
    ~ZCGUIControl() override;
};

TOLVA_END_NAMESPACE
