// Parameter changes entering the algorithm: states, real-world values,
// drags, texts, steps to the next state, automation notices and queries.
// Indexes come from automation, text commands and messages, so every
// operation checks them; states and values that are not finite are refused.
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUStringConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Moves a parameter's state (0..1000) and its real-world value together in the active setup, and
// passes the change on to link groups, the algorithm's hooks, preset tracking and automation. The
// Request variants run the plain update and then report to automation the state that was really
// stored. State updates meet in DoUpdateParamState, real-world ones in UpdateParamRealWorld, and
// texts are translated before they join either path. DragParam moves the record early and
// remembers where the drag began, which a later state update uses to tell whether anything
// changed. These changing paths hold m_AlgLock while they touch the record; the queries at the end
// read without taking it here.
TOLVA_BEGIN_NAMESPACE

namespace {

constexpr double kEqualRealWorld = 1e-10;
// Lies outside 0..1000, so no accepted state can be mistaken for "no drag under way".
constexpr double kNoDrag = -1.0;
// The enumerators are bit positions, so each is shifted into a mask before it is tested against
// GetFlags().
constexpr unsigned kDisplayOnly = 1u << eParamFlagDisplayOnlyParam;
constexpr unsigned kUpdateAfterDrag = 1u << eParamFlagDontUpdateWhileDrag;
constexpr unsigned kAlwaysUpdate = 1u << eParamFlagAlwaysUpdate;
constexpr unsigned kTextToNegative = 1u << eParamFlagPositiveTextEntryToNegative;

bool IsState(double state)
{
    // Both ends belong to the range. The isfinite test refuses NaN and the infinities.
    return std::isfinite(state) && state >= 0.0 && state <= 1000.0;
}

bool Differ(double a, double b)
{
    // Written as a negated "less than" so that NaN counts as different: a comparison with NaN is
    // false, and the negation makes it true. Values less than 1e-10 apart count as equal.
    return !(std::fabs(a - b) < kEqualRealWorld);
}

// Brings a state back by one turn only, so the caller must not be more than 1000 outside the
// range. 1030 becomes 30 and -20 becomes 980, while 0 and 1000 stay as they are.
double Wrap(double state)
{
    if (state > 1000.0)
        return state - 1000.0;
    if (state < 0.0)
        return state + 1000.0;
    return state;
}

// True when the text starts, after blanks and a sign, with a decimal number:
// the lenient parse reads any other text as 0.
bool HoldsNumber(const char* text)
{
    // "-.5" and " +3 dB" pass; "abc", "." and "- 5" do not, because a digit must follow the sign
    // and the optional point directly.
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    if (*text == '.')
        ++text;
    return *text >= '0' && *text <= '9';
}

} // namespace

ZTBufferChain* cALGORITHM::UpdateParamRequestState(uint32_t index, double state)
{
    ZTBufferChain* chain = UpdateParamState(index, state);
    // Sent even when the update was refused or changed nothing, so that the sender learns the
    // state in force, for instance the quantized one.
    NotifyParamValue(index);
    return chain;
}

ZTBufferChain* cALGORITHM::UpdateParamState(uint32_t index, double state)
{
    // The last argument lets the link group follow this change; RestoreParamState passes false.
    return DoUpdateParamState(index, state, true);
}

ZTBufferChain* cALGORITHM::RestoreParamState(uint32_t index, double state)
{
    if (!IsParamIndex(index) || !IsState(state))
        return nullptr;
    // Held over both the update and the group's bookkeeping, so no other holder of the lock gets
    // in between. DoUpdateParamState locks m_AlgLock again on the same thread, so the lock has to
    // be recursive.
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    ZTBufferChain* chain = DoUpdateParamState(index, state, false);
    // The group was not moved by this update, so its last values are refreshed from the current
    // setup instead.
    if (m_LinkGroups != nullptr && !m_Params[index].GetLinkGroups().empty())
        m_LinkGroups->UpdateLastValues(index, eCurrentSetup);
    return chain;
}

// The active setup's state and real-world value are read from the record
// itself: the setup is always A or B here.
ZTBufferChain* cALGORITHM::DoUpdateParamState(uint32_t index, double state, bool link)
{
    if (!IsParamIndex(index) || !IsState(state))
        return nullptr;
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    sCONTROL_PARAM& param = m_Params[index];
    const EPluginSetup active = m_ActiveSetup;
    // A reference, not a copy: it shows the new value as soon as the record is rescaled. The older
    // value has to be copied into "before" for comparison.
    const double& realWorld = param.m_dRealWorld[active];
    // Quantizing comes before the comparison below, so a request that falls on the step already
    // set is not taken for a change.
    if (param.GetType() == eParamTypeDiscrete)
        state = param.QuantizeState(state);
    const unsigned flags = param.GetFlags();
    const bool displayOnly = (flags & kDisplayOnly) != 0;
    const bool afterDrag = (flags & kUpdateAfterDrag) != 0;
    const bool always = (flags & kAlwaysUpdate) != 0;
    const bool reset = param.IsNeedToReset();
    const bool dragging = param.m_DragStartState != kNoDrag;

    ZTBufferChain* chain = nullptr;
    // DragParam has already stored the dragged state, so at the end of a drag the new state often
    // equals the stored one. A drag from 200 to 500 followed by an update to 500 goes on only
    // because the start, 200, differs from 500.
    const bool goOn = state != param.m_dState[active] || displayOnly ||
                      (afterDrag && dragging && param.m_DragStartState != state) || always || reset;
    if (goOn) {
        const double before = realWorld;
        param.m_dState[active] = state;
        param.UpdateRealWorldFromState(active);
        // The rescaling above may change nothing after a drag, since DragParam did it before. The
        // value at the start of the drag shows whether the parameter really moved.
        const bool dragMoved = afterDrag && Differ(realWorld, param.m_DragStartRealWorld);
        // The state moved but the real-world value did not, as happens where the scale is flat or
        // rounds. The record is marked, and neither the group nor the UpdateParamSelf hook runs.
        if (!Differ(realWorld, before) && !(displayOnly || dragMoved || always || reset)) {
            param.m_ToUpdate = 3;
        } else {
            // The group moves first: its correction may move this parameter less.
            ZTBufferChain* linked = link && m_LinkGroups != nullptr ? LinkFromParam(index) : nullptr;
            chain = UpdateParamSelf(index);
            if (linked != nullptr)
                chain = JoinChains(chain, linked);
            // The group and the hook may have changed the value: compare what they left.
            const bool changed = Differ(realWorld, before);
            // An unchanged value is enough to leave early for a parameter that updates during the
            // drag. One that waits for the end of the drag may have been moved by DragParam before
            // "before" was read, so it is also compared with the drag's start.
            if (changed && !displayOnly)
                Broadcaster().PresetModified(active);
            else if (!afterDrag)
                return chain;
            else if (Differ(realWorld, param.m_DragStartRealWorld))
                Broadcaster().PresetModified(active);
        }
    }
    // An accepted update ends the drag even when it changed nothing, so the next DragParam records
    // a fresh start.
    if (afterDrag)
        param.m_DragStartState = kNoDrag;
    return chain;
}

ZTBufferChain* cALGORITHM::UpdateParamRequestRealWorld(uint32_t index, double value)
{
    if (!IsParamIndex(index) || !std::isfinite(value))
        return nullptr;
    // Limits the value in place before it is stored. UpdateParamRealWorld itself stores what it is
    // given, so callers that go there directly must pass a value already in range.
    m_Params[index].LimitRealWorld(value);
    ZTBufferChain* chain = UpdateParamRealWorld(index, value);
    NotifyParamValue(index);
    return chain;
}

// Works from the real-world value back to the state, the reverse of DoUpdateParamState. Without an
// inverse scale function the value is stored and the state stays where it was.
ZTBufferChain* cALGORITHM::UpdateParamRealWorld(uint32_t index, double value)
{
    if (!IsParamIndex(index) || !std::isfinite(value))
        return nullptr;
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    sCONTROL_PARAM& param = m_Params[index];
    const EPluginSetup active = m_ActiveSetup;
    const unsigned flags = param.GetFlags();
    const bool displayOnly = (flags & kDisplayOnly) != 0;
    const double before = param.GetRealWorld(active);
    // The comparison is exact, without the tolerance of Differ: any other value, however close, is
    // stored and goes through the hook.
    if (value == before && !displayOnly && (flags & kAlwaysUpdate) == 0)
        return nullptr;
    param.m_dRealWorld[active] = value;
    if (param.m_InverseScaleFunc != nullptr) {
        // States stay in 0..1000 whatever value the caller passes.
        const double state = param.m_InverseScaleFunc(value, &param.m_ScaleInfo);
        // An inverse scale may have no finite answer, as a logarithm has none for 0. The previous
        // state is then kept, so the stored state remains a finite number.
        if (std::isfinite(state))
            param.m_dState[active] = std::clamp(state, 0.0, 1000.0);
    }
    // The group moves before this parameter's own hook, the same order as in DoUpdateParamState.
    ZTBufferChain* linked = m_LinkGroups != nullptr ? LinkFromParam(index) : nullptr;
    ZTBufferChain* chain = UpdateParamSelf(index);
    if (linked != nullptr)
        chain = JoinChains(chain, linked);
    if (value != before && !displayOnly)
        Broadcaster().PresetModified(active);
    return chain;
}

// Moves the record at once but leaves link groups, PresetModified and automation alone; only the
// DragParamSelf hook is called. The update that ends the drag does that remaining work.
ZTBufferChain* cALGORITHM::DragParam(uint32_t index, double state)
{
    if (!IsParamIndex(index) || !IsState(state))
        return nullptr;
    // The host's and the Redis thread's updates change the same record.
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    sCONTROL_PARAM& param = m_Params[index];
    const EPluginSetup active = m_ActiveSetup;
    if ((param.GetFlags() & kDisplayOnly) != 0 || state == param.GetState(active))
        return nullptr;
    // Only the first move of a drag records the start. Later moves must leave it alone, or the
    // closing update would compare with the previous mouse position instead of the original value.
    if (param.m_DragStartState == kNoDrag) {
        param.m_DragStartState = param.GetState(active);
        param.m_DragStartRealWorld = param.GetRealWorld(active);
    }
    param.m_dState[active] = state;
    param.UpdateRealWorldFromState(active);
    param.m_ToUpdate = 3;
    return DragParamSelf(index, state);
}

ZTBufferChain* cALGORITHM::UpdateParamFromText(uint32_t index, const char* text, ETranslateTextRetType& result)
{
    // Set before the checks, so the caller finds a definite answer on each early return.
    result = eTranslateTextRejected;
    if (!IsParamIndex(index) || text == nullptr)
        return nullptr;
    return UpdateParamFromTextSelf(index, text, result);
}

ZTBufferChain* cALGORITHM::UpdateParamFromTextSelf(uint32_t index, const char* text, ETranslateTextRetType& result)
{
    result = eTranslateTextRejected;
    if (!IsParamIndex(index) || text == nullptr)
        return nullptr;
    double state = 0.0;
    // The algorithm's own text-to-state hook is asked first; only a text it does not accept is
    // read as a real-world value. Both routes end in a Request method, so automation is told about
    // an accepted text.
    if (TranslateTextToState_Self(index, text, state) == eTranslateTextAccepted) {
        result = eTranslateTextAccepted;
        return UpdateParamRequestState(index, state);
    }
    double value = 0.0;
    result = TranslateTextToRealWorld(index, text, value);
    if (result == eTranslateTextAccepted)
        return UpdateParamRequestRealWorld(index, value);
    return nullptr;
}

ETranslateTextRetType cALGORITHM::TranslateTextToRealWorld(uint32_t index, const char* text, double& value)
{
    if (!IsParamIndex(index) || text == nullptr)
        return eTranslateTextRejected;
    const sCONTROL_PARAM& param = m_Params[index];
    double parsed;
    // Just these two spellings, matched as whole texts, stand for the bottom of the scale: the
    // value at state 0. " -inf" with a leading blank falls through to HoldsNumber and is rejected.
    if (std::strcmp(text, "-Inf") == 0 || std::strcmp(text, "-inf") == 0) {
        parsed = param.StateToRealWorld(0.0);
    } else {
        // The lenient parse reads "abc" as 0: a text without a number is no value.
        if (!HoldsNumber(text))
            return eTranslateTextRejected;
        parsed = ZUAtof(text);
        // For such a parameter the sign typed is irrelevant: "6" and "-6" both give -6.
        if ((param.GetFlags() & kTextToNegative) != 0)
            parsed = -std::fabs(parsed);
    }
    // Validation comes before limiting, so it judges the number as typed; limiting first would
    // hide how far out it was. The caller's value is written only on acceptance.
    if (!param.ValidateRealWorld(parsed))
        return eTranslateTextRejected;
    param.LimitRealWorld(parsed);
    value = parsed;
    return eTranslateTextAccepted;
}

void cALGORITHM::TranslateParam(uint32_t index, double state, ZCFixedStringBase& text)
{
    if (!IsParamIndex(index)) {
        text.clear();
        return;
    }
    m_Params[index].TranslateValueString(state, text);
}

bool cALGORITHM::DoesNewStateChangeRealWorld(uint32_t index, double state)
{
    if (!IsParamIndex(index) || !IsState(state))
        return false;
    const sCONTROL_PARAM& param = m_Params[index];
    // Quantized as in DoUpdateParamState, so the answer fits what an update with the same state
    // would do.
    if (param.GetType() == eParamTypeDiscrete)
        state = param.QuantizeState(state);
    return param.DoesNewStateChangeRealWorld(m_ActiveSetup, state);
}

double cALGORITHM::StateToRealWorld(uint32_t index, double state) const
{
    // NaN is caught here because std::clamp would hand it back unchanged. Other states out of
    // range are pulled in rather than refused: 1200 is read as 1000.
    if (!IsParamIndex(index) || std::isnan(state))
        return 0.0;
    return m_Params[index].StateToRealWorld(std::clamp(state, 0.0, 1000.0));
}

double cALGORITHM::RealWorldToState(uint32_t index, double value) const
{
    if (!IsParamIndex(index))
        return 0.0;
    const double state = m_Params[index].RealWorldToState(value);
    // The clamp also turns an infinite result into an end of the range, while NaN becomes 0.
    return std::isnan(state) ? 0.0 : std::clamp(state, 0.0, 1000.0);
}

// Returns a distance to add to the current state, not a state. Only the sign of direction counts,
// and 0 means there is nowhere to go or the input is unusable.
double cALGORITHM::OffsetToNextDifferentState(uint32_t index, double direction)
{
    if (!IsParamIndex(index) || direction == 0.0 || std::isnan(direction))
        return 0.0;
    if (m_Params[index].GetType() == eParamTypeDiscrete)
        return OffsetToNextDifferentStateDiscrete(index, direction);
    return OffsetToNextDifferentStateContinuous(index, direction);
}

double cALGORITHM::OffsetToNextDifferentStateDiscrete(uint32_t index, double direction)
{
    if (!IsParamIndex(index) || direction == 0.0 || std::isnan(direction))
        return 0.0;
    const sCONTROL_PARAM& param = m_Params[index];
    const double step = param.GetStateStep();
    const int n = param.GetNumStates();
    // The negated test also catches a NaN step, which would pass a plain "step <= 0". Nothing
    // below may divide by such a step.
    if (!(step > 0.0) || !std::isfinite(step) || n < 1)
        return 0.0;
    // With a step of 250 and 5 states, state 500 is position 2, and upwards gives 250. From 1000,
    // position 4, upwards gives -1000 when the parameter is cyclic and not linked, otherwise 0.
    const int p = int(std::trunc(param.GetState(m_ActiveSetup) / step));
    const int d = direction > 0.0 ? 1 : -1;
    int target = p + d;
    // A parameter in linked mode stops at its ends: its group moves with it.
    const bool linked = m_LinkGroups != nullptr && m_LinkGroups->IsParamInLinkedMode(index);
    if (param.IsDiscreteParamCyclic() && !linked) {
        if (target < 0)
            target = n - 1;
        else if (target > n - 1)
            target = 0;
    } else if (target < 0 || target > n - 1) {
        // Staying at the end makes the offset below 0.
        target = p;
    }
    return double(target - p) * step;
}

double cALGORITHM::OffsetToNextDifferentStateContinuous(uint32_t index, double direction)
{
    if (!IsParamIndex(index) || direction == 0.0 || std::isnan(direction))
        return 0.0;
    const sCONTROL_PARAM& param = m_Params[index];
    const double c = param.GetStateStep();
    if (!(c > 0.0) || !std::isfinite(c))
        return 0.0;
    const double current = param.GetState(m_ActiveSetup);
    const double currentRealWorld = param.GetRealWorld(m_ActiveSetup);
    const bool cyclic = param.IsContiniousParamCyclic();
    double t;
    if (direction > 0.0) {
        const double s = cyclic ? Wrap(current + c) : current;
        // Rounds to the step grid, then walks on while the value is still the current one. With a
        // step of 10, a non-cyclic state of 437 first tries 440; from exactly 440 the first try is
        // the same value, so the loop goes on to 450.
        t = std::min(std::ceil(s / c) * c, 1000.0);
        while (t < 1000.0 && !Differ(param.StateToRealWorld(t), currentRealWorld))
            t += c;
    } else {
        // The cyclic case starts one step further, so it can pass the end: with a step of 10,
        // state 0 goes to -10, wraps to 990 and is tried there.
        const double s = cyclic ? Wrap(current - c) : current;
        t = std::max(std::floor(s / c) * c, 0.0);
        while (t > 0.0 && !Differ(param.StateToRealWorld(t), currentRealWorld))
            t -= c;
    }
    // Going through the real-world value yields the state that belongs to the value reached, held
    // within 0..1000, before the current state is subtracted.
    return RealWorldToState(index, param.StateToRealWorld(t)) - current;
}

double cALGORITHM::GetParamNextState(const sCONTROL_PARAM* record, double state, double delta)
{
    // Only a continuous cyclic record is moved, so 980 with a delta of 50 gives 30. For other
    // records, and for null, the state comes back as passed.
    if (record == nullptr || !record->IsContiniousParamCyclic())
        return state;
    return Wrap(state + delta);
}

ZTBufferChain* cALGORITHM::SetParamResetState(uint32_t index, double& state)
{
    if (!IsParamIndex(index))
        return nullptr;
    const double reset = m_Params[index].m_dResetState;
    // NaN marks a parameter without a reset state; the caller's state is then left untouched and
    // no notice is sent.
    if (std::isnan(reset))
        return nullptr;
    state = std::clamp(reset, 0.0, 1000.0);
    ZTBufferChain* chain = UpdateParamState(index, state);
    NotifyParamValue(index);
    return chain;
}

double cALGORITHM::UpdateMouseDeltaStep(uint32_t index, double delta) const
{
    if (!IsParamIndex(index))
        return 0.0;
    const sCONTROL_PARAM& param = m_Params[index];
    // A parameter's own mouse function takes the place of the default step; the two are not
    // combined.
    if (param.GetMouseDeltaFunc() != nullptr)
        return param.GetMouseDeltaFunc()(delta);
    return param.DefaultMouseDelta(delta);
}

void cALGORITHM::NotifyParamValue(uint32_t index)
{
    // Does nothing while there is no automation object, so callers need not test for one.
    if (IsParamIndex(index) && m_Automation != nullptr)
        m_Automation->NotifyParamValue(index, m_Params[index].GetState(m_ActiveSetup));
}

int32_t cALGORITHM::UpdateControlsFromParams(EPluginSetup setup)
{
    // Controls show the active setup only, so a change to the other one needs no notices and still
    // counts as success.
    if (GetAbsoluteSetup(setup) != m_ActiveSetup)
        return eNoErr;
    const bool touch = (m_OptionWord & eNotifyTouchReleaseOnLoad) != 0;
    if (touch)
        TouchAllPararms();
    // Opens the burst with 1; the call after the loop closes it with 0. The loop must not return
    // early, or the burst would stay open. Touches lie outside the burst, taken before it and
    // released after it.
    CallExec(eExecParamNoticeBurst, reinterpret_cast<void*>(intptr_t(1)), nullptr, nullptr);
    for (uint32_t i = 0; i < GetNumParams(); ++i)
        NotifyParamValue(i);
    CallExec(eExecParamNoticeBurst, reinterpret_cast<void*>(intptr_t(0)), nullptr, nullptr);
    if (touch)
        ReleaseAllParams();
    return eNoErr;
}

int32_t cALGORITHM::OnLinkedParamValueModified(uint32_t index)
{
    NotifyParamValue(index);
    return eNoErr;
}

// Takes the states as the source and recomputes the real-world values, for parameters that have a
// scale function. UnscaleAllParams goes the other way. Neither runs the UpdateParamSelf hook for
// the new values.
void cALGORITHM::ScaleAllParams(EPluginSetup setup)
{
    const EPluginSetup absolute = GetAbsoluteSetup(setup);
    if (absolute != eSetupA && absolute != eSetupB)
        return;
    for (sCONTROL_PARAM& param : m_Params)
        if (param.m_ScaleFunc != nullptr)
            param.UpdateRealWorldFromState(absolute);
    // Only the active setup's values call for marking the parameters again.
    if (absolute == m_ActiveSetup)
        RefreshAllParams();
}

void cALGORITHM::UnscaleAllParams(EPluginSetup setup)
{
    const EPluginSetup absolute = GetAbsoluteSetup(setup);
    if (absolute != eSetupA && absolute != eSetupB)
        return;
    // Without an inverse function there is no way back from the value, so that parameter keeps its
    // state.
    for (sCONTROL_PARAM& param : m_Params)
        if (param.m_InverseScaleFunc != nullptr)
            param.UpdateStateFromRealWorld(absolute);
    if (absolute == m_ActiveSetup)
        RefreshAllParams();
}

void cALGORITHM::SetParamToUpdateFlag(uint32_t index, int32_t mark)
{
    if (IsParamIndex(index))
        m_Params[index].m_ToUpdate = mark;
}

void cALGORITHM::RefreshAllParams()
{
    for (sCONTROL_PARAM& param : m_Params)
        param.m_ToUpdate = 3;
}

void cALGORITHM::SetParamValueString(uint32_t index, const char* text)
{
    // Null is turned into an empty text before it reaches the record.
    if (IsParamIndex(index))
        m_Params[index].SetValueString(text != nullptr ? text : "");
}

// ---- queries ----

double cALGORITHM::GetParamState(uint32_t index) const
{
    // A bad index gives 0.0, which is also a valid state; a caller that must tell them apart has
    // to check the index itself. The numeric queries below answer in the same way.
    return IsParamIndex(index) ? m_Params[index].GetState(m_ActiveSetup) : 0.0;
}

double cALGORITHM::GetParamRealWorld(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetRealWorld(m_ActiveSetup) : 0.0;
}

double cALGORITHM::GetParamInitialState(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].m_dInitialState : 0.0;
}

double cALGORITHM::GetParamResetState(uint32_t index) const
{
    // May be NaN for a parameter without a reset state, the case SetParamResetState tests for.
    return IsParamIndex(index) ? m_Params[index].m_dResetState : 0.0;
}

EParamType cALGORITHM::GetParamType(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetType() : eParamTypeNotSet;
}

uint32_t cALGORITHM::GetParamFlags(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetFlags() : 0u;
}

double cALGORITHM::GetStateStep(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetStateStep() : 0.0;
}

void cALGORITHM::GetParamName(uint32_t index, ZCFixedStringBase& name) const
{
    if (IsParamIndex(index))
        name = m_Params[index].m_Name;
    else
        name.clear();
}

void cALGORITHM::GetParamScaleType(uint32_t index, ZCFixedStringBase& type) const
{
    if (IsParamIndex(index))
        type = m_Params[index].GetScaleType();
    else
        type.clear();
}

void cALGORITHM::GetParamUnitsString(uint32_t index, ZCFixedStringBase& text) const
{
    if (IsParamIndex(index))
        m_Params[index].GetUnitsString(text);
    else
        text.clear();
}

void cALGORITHM::GetParamValueString(uint32_t index, ZCFixedStringBase& text) const
{
    if (IsParamIndex(index))
        m_Params[index].GetValueString(text);
    else
        text.clear();
}

void cALGORITHM::GetParamLabelString(uint32_t index, ZCFixedStringBase& text) const
{
    if (IsParamIndex(index))
        m_Params[index].GetLabelString(text);
    else
        text.clear();
}

int32_t cALGORITHM::GetParamDisabledMode(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetDisabledMode(m_ActiveSetup) : 0;
}

ZCParamExtension* cALGORITHM::GetParamExtension(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetParamExtension() : nullptr;
}

ZCGraphDataBase* cALGORITHM::GetParamGraphData(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetGraphDataObject(m_ActiveSetup) : nullptr;
}

void cALGORITHM::SetParamGraphData(uint32_t index, const ZCGraphDataBase* graph, EPluginSetup setup)
{
    if (!IsParamIndex(index))
        return;
    const EPluginSetup absolute = GetAbsoluteSetup(setup);
    // A null graph is a request to remove the one held for that setup.
    if (graph == nullptr)
        m_Params[index].ClearGraphDataObject(absolute);
    else
        m_Params[index].SetGraphDataObject(absolute, graph);
}

void cALGORITHM::GetParamCurrentImageIndex(uint32_t index, int32_t& first, int32_t& second) const
{
    // Set first, so an index out of range leaves -1 in both.
    first = second = -1;
    if (IsParamIndex(index))
        m_Params[index].GetCurrentImageIndexes(first, second);
}

uint32_t cALGORITHM::GetParamGraphSize(uint32_t index) const
{
    return IsParamIndex(index) ? m_Params[index].GetGraphSize(m_ActiveSetup) : 0u;
}

bool cALGORITHM::IsParamUnused(uint32_t index) const
{
    return IsParamIndex(index) && m_Params[index].IsUnused();
}

// Searches from the front for an exact, case-sensitive match, so the first of two equal names
// wins. A null or unknown name gives 4294967295, the largest uint32_t.
uint32_t cALGORITHM::GetParamIDFromName(const char* name) const
{
    if (name != nullptr)
        for (uint32_t i = 0; i < m_Params.size(); ++i)
            if (std::strcmp(m_Params[i].m_Name.c_str(), name) == 0)
                return i;
    return uint32_t(-1);
}

TOLVA_END_NAMESPACE
