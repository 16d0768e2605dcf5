#pragma once
// The hover state of a control: driven by the mouse, keys and time, it
// decides whether hover-only texts and images are shown.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

enum EHoverState : int32_t {
    HOVER_OFF = 0,
    HOVER_WILL_BE_ON = 1,
    HOVER_ON = 2,
    HOVER_WILL_BE_OFF = 3,
};

class TOLVA_API ZCMouseHover {
public:
    // Seconds a pending hover waits before it shows, and a shown one after
    // its last start before it goes off.
    static constexpr double kHoverDelaySeconds = 1.0;

    explicit ZCMouseHover(bool noAlwaysDraw);
    ZCMouseHover(const ZCMouseHover& other) = default;
    ZCMouseHover& operator=(const ZCMouseHover& other) = default;
    virtual ~ZCMouseHover();

    virtual void SetMouseHover();
    virtual void ClearMouseHover();
    virtual void SetKeyOnHover();
    virtual void SetMouseDownOnHover();
    virtual void SetMouseUpOnHover();

    // Applies the timed transitions first.
    bool GetHoverVisibility();
    // True once after the hover went off.
    bool IsHoverToBeCleaned();

    int32_t GetHoverState() const { return m_HoverState; }
    int32_t GetLastHoverState() const { return m_LastHoverState; }
    double GetHoverStartTime() const { return m_StartTime; }
    bool GetMeasureTime() const { return m_MeasureTime; }
    void SetMeasureTime(bool on) { m_MeasureTime = on; }
    bool GetIsNoAlwaysDraw() const { return m_NoAlwaysDraw; }

    bool IsHoverOff() const { return m_HoverState == HOVER_OFF && m_LastHoverState == HOVER_OFF; }

    // "UNKNOWN_HOVER_STATE" for a value outside the four states.
    static const char* HoverStateToText(int32_t state);

protected:
    void setHoverState(int32_t state);
    // Called whenever the hover goes into a state other than off, so that
    // an owner can keep the hovers it must look after.
    virtual void HoverActivated() {}

    int32_t m_HoverState = HOVER_OFF;
    int32_t m_LastHoverState = HOVER_OFF;
    double m_StartTime = 0.0;
    bool m_MeasureTime = true;
    bool m_NoAlwaysDraw;
};

TOLVA_END_NAMESPACE
