#pragma once
// The GUI's controls as the parameter records see them: a record keeps the
// visible controls attached to it and asks them to redraw.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "gui/ZCParamRegistrationData.h"

#include <vector>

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

    // The control's parameter registrations, in order.
    std::vector<ZCParamRegistrationData>& GetParamDataVec() { return m_ParamDataVec; }
    const std::vector<ZCParamRegistrationData>& GetParamDataVec() const { return m_ParamDataVec; }
    // Appends a pending array registration; -1 for any other.
    int AddParamArrayRegData(ZCParamRegistrationData& registration);
    // Binds the first pending registration of that array to parameter id; -1 when none.
    int RegisterFromParamArrayRegData(const ZCFixedString<127>& arrayName, unsigned id);
    void GetParamArrayName(const ZCParamRegistrationData& registration, ZCFixedStringBase& name) const;

protected:
    std::vector<ZCParamRegistrationData> m_ParamDataVec;
};

// The visible-control class; only these are attached to parameter records.
class TOLVA_API ZCGUIControl : public ZCBaseControl {
public:
    ZCGUIControl() = default;
    ~ZCGUIControl() override;
};

TOLVA_END_NAMESPACE
