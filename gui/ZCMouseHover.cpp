/*
 * Runs the hover state of a control through off, will be on, on and will be off. Mouse and key
 * calls move the state, and a pending state is completed only when GetHoverVisibility is polled,
 * since no timer runs here. The previous state is kept beside the current one and decides what a
 * mouse release and IsHoverToBeCleaned do.
 */
#include "gui/ZCMouseHover.h"

#include "foundation/UMicroseconds.h"

TOLVA_BEGIN_NAMESPACE

ZCMouseHover::ZCMouseHover(bool noAlwaysDraw) : m_NoAlwaysDraw(noAlwaysDraw) {}

ZCMouseHover::~ZCMouseHover() = default;

const char* ZCMouseHover::HoverStateToText(int32_t state)
{
    switch (state) {
    case HOVER_OFF:
        return "HOVER_OFF";
    case HOVER_WILL_BE_ON:
        return "HOVER_WILL_BE_ON";
    case HOVER_ON:
        return "HOVER_ON";
    case HOVER_WILL_BE_OFF:
        return "HOVER_WILL_BE_OFF";
    default:
        return "UNKNOWN_HOVER_STATE";
    }
}

void ZCMouseHover::setHoverState(int32_t state)
{
    // Setting the same state twice makes both fields equal and so loses where the hover came from.
    m_LastHoverState = m_HoverState;
    m_HoverState = state;
    if (state != HOVER_OFF)
        HoverActivated();
}

void ZCMouseHover::SetMouseHover()
{
    if (m_HoverState == HOVER_OFF) {
        if (m_MeasureTime) {
            m_StartTime = Utils::GetSecondsCount();
            setHoverState(HOVER_WILL_BE_ON);
        } else {
            setHoverState(HOVER_ON);
        }
    } else if (m_HoverState == HOVER_WILL_BE_OFF) {
        setHoverState(HOVER_ON);
    }
}

void ZCMouseHover::ClearMouseHover()
{
    if (m_HoverState == HOVER_WILL_BE_ON || m_HoverState == HOVER_WILL_BE_OFF)
        setHoverState(HOVER_OFF);
    else if (m_HoverState == HOVER_ON)
        setHoverState(HOVER_WILL_BE_OFF);
}

void ZCMouseHover::SetKeyOnHover()
{
    if (m_HoverState == HOVER_WILL_BE_ON) {
        setHoverState(HOVER_ON);
    } else if (m_HoverState == HOVER_OFF || m_HoverState == HOVER_WILL_BE_OFF) {
        m_StartTime = Utils::GetSecondsCount();
        setHoverState(HOVER_WILL_BE_OFF);
    }
}

void ZCMouseHover::SetMouseDownOnHover()
{
    if (m_HoverState == HOVER_OFF || m_HoverState == HOVER_WILL_BE_ON)
        setHoverState(HOVER_ON);
}

void ZCMouseHover::SetMouseUpOnHover()
{
    // A hover switched on straight from off, as by a mouse press, starts to run out on release;
    // one that passed through HOVER_WILL_BE_ON stays on.
    if (m_HoverState == HOVER_ON && m_LastHoverState == HOVER_OFF) {
        m_StartTime = Utils::GetSecondsCount();
        setHoverState(HOVER_WILL_BE_OFF);
    }
}

bool ZCMouseHover::GetHoverVisibility()
{
    // Polling has a side effect: once the delay has passed, will be on becomes on, and will be off
    // becomes off.
    if (m_MeasureTime && (m_HoverState == HOVER_WILL_BE_ON || m_HoverState == HOVER_WILL_BE_OFF) &&
        Utils::GetSecondsCount() - m_StartTime > kHoverDelaySeconds) {
        if (m_HoverState == HOVER_WILL_BE_ON)
            setHoverState(HOVER_ON);
        else
            ClearMouseHover();
    }
    return m_HoverState == HOVER_ON || m_HoverState == HOVER_WILL_BE_OFF;
}

bool ZCMouseHover::IsHoverToBeCleaned()
{
    if (m_HoverState == HOVER_OFF && (m_LastHoverState == HOVER_ON || m_LastHoverState == HOVER_WILL_BE_OFF)) {
        // Forgetting the last state makes the answer true just once for each switch-off.
        m_LastHoverState = HOVER_OFF;
        return true;
    }
    return false;
}

TOLVA_END_NAMESPACE
