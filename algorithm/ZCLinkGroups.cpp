#include "algorithm/ZCLinkGroups.h"
#include "params/sCONTROL_PARAM.h"

#include <algorithm>
#include <cmath>
#include <new>

TOLVA_BEGIN_NAMESPACE

ZCLinkFuncInterface::~ZCLinkFuncInterface() = default;

void ZCLinkAbsoluteImpl::LinkFunc(unsigned source, unsigned target)
{
    m_Groups.CancelParamCorrection();
    std::vector<sCONTROL_PARAM>& params = m_Groups.GetParams();
    if (source >= params.size() || target >= params.size())
        return;
    const EPluginSetup s = m_Groups.GetAlgSetup() == eSetupB ? eSetupB : eSetupA;
    sCONTROL_PARAM& m = params[target];
    m.m_dRealWorld[s] = params[source].m_dRealWorld[s];
    if (m.m_InverseScaleFunc != nullptr)
        m.UpdateStateFromRealWorld(s);
    m.m_ToUpdate = 3;
}

void ZCLinkRelativeImpl::LinkFunc(unsigned source, unsigned target)
{
    m_Groups.LinkRelative(source, target);
}

void ZCLinkReverseImpl::LinkFunc(unsigned source, unsigned target)
{
    m_Groups.LinkReverse(source, target);
}

ZCLinkGroups::Listener::~Listener() = default;
int32_t ZCLinkGroups::Listener::OnLinkedParamValueModified(uint32_t)
{
    return 0;
}

ZCLinkGroups::ZCLinkGroups(std::vector<sCONTROL_PARAM>& params, EPluginSetup& activeSetup)
    : m_Params(params), m_ActiveSetup(activeSetup)
{
}

ZCLinkGroups::~ZCLinkGroups()
{
    for (auto& entry : m_Laws)
        delete entry.second;
}

int ZCLinkGroups::FinishCreate(Listener* listener)
{
    m_Listener = listener;
    InitFunctionsMap();
    InitLinkGroupsInfoMap();
    InitLastValuesMap();
    return 0;
}

void ZCLinkGroups::InitFunctionsMap()
{
    AddFunctionInMap("Reverse", new (std::nothrow) ZCLinkReverseImpl(*this));
    AddFunctionInMap("Absolute", new (std::nothrow) ZCLinkAbsoluteImpl(*this));
    AddFunctionInMap("Relative", new (std::nothrow) ZCLinkRelativeImpl(*this));
    InitFunctionsMapSelf();
}

void ZCLinkGroups::InitFunctionsMapSelf() {}
void ZCLinkGroups::InitLinkGroupsPropertiesMapSelf() {}

void ZCLinkGroups::AddFunctionInMap(const char* name, ZCLinkFuncInterface* law)
{
    if (name == nullptr || law == nullptr)
        return;
    ZCFixedString<15> key(name);
    auto it = m_Laws.find(key);
    if (it != m_Laws.end()) {
        if (it->second == law)
            return;
        // Groups that held the old law take the new one.
        for (auto& group : m_Groups)
            if (group.second.m_Law == it->second)
                group.second.m_Law = law;
        delete it->second;
        it->second = law;
        return;
    }
    m_Laws.emplace(key, law);
}

ZCLinkFuncInterface* ZCLinkGroups::GetFunction(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto it = m_Laws.find(ZCFixedString<15>(name));
    return it == m_Laws.end() ? nullptr : it->second;
}

void ZCLinkGroups::InitLinkGroupsInfoMap()
{
    if (m_InfoMapBuilt)
        return;
    m_InfoMapBuilt = true;
    m_Groups.clear();
    for (unsigned p = 0; p < m_Params.size(); ++p) {
        for (int g : m_Params[p].GetLinkGroups()) {
            sLinkGroupInfo& info = m_Groups[g];
            info.m_Members.push_back(p);
            info.m_GroupNumber = g;
        }
        for (const ControlledLinkGroup& controlled : m_Params[p].GetControlledLinkGroups()) {
            for (int g : controlled.m_GroupNumbers) {
                sLinkGroupInfo& info = m_Groups[g];
                info.m_GroupNumber = g;
                info.m_ControllingParam = p;
                info.m_LinkEnabledValue = controlled.m_LinkEnabledValue;
                info.m_Law = GetFunction(controlled.m_LinkFunction.c_str());
            }
        }
    }
    InitLinkGroupsPropertiesMapSelf();
}

void ZCLinkGroups::InitLastValuesMap()
{
    for (EPluginSetup setup : {eSetupA, eSetupB})
        for (const auto& group : m_Groups)
            for (unsigned member : group.second.m_Members)
                UpdateLastValues(member, setup);
}

void ZCLinkGroups::AtUpdateAlg()
{
    InitLastValuesMap();
}

void ZCLinkGroups::UpdateLastValues(unsigned param, EPluginSetup setup)
{
    if (setup == eCurrentSetup)
        setup = Setup();
    if (setup != eSetupA && setup != eSetupB)
        return;
    if (!IsParam(param))
        return;
    sLastValues& last = m_LastValues[param];
    last.m_RealWorld[setup] = m_Params[param].m_dRealWorld[setup];
    last.m_State[setup] = m_Params[param].m_dState[setup];
}

void ZCLinkGroups::GetLastValues(unsigned param, double& lastRealWorld, double& lastState, EPluginSetup setup) const
{
    if (setup == eCurrentSetup)
        setup = m_ActiveSetup == eSetupB ? eSetupB : eSetupA;
    if (setup != eSetupA && setup != eSetupB)
        return;
    auto it = m_LastValues.find(param);
    if (it == m_LastValues.end()) {
        lastRealWorld = 0;
        lastState = 0;
        return;
    }
    lastRealWorld = it->second.m_RealWorld[setup];
    lastState = it->second.m_State[setup];
}

void ZCLinkGroups::CopyLastValuesToOtherSetup(EPluginSetup from, EPluginSetup to)
{
    if ((from != eSetupA && from != eSetupB) || (to != eSetupA && to != eSetupB))
        return;
    for (auto& entry : m_LastValues) {
        entry.second.m_RealWorld[to] = entry.second.m_RealWorld[from];
        entry.second.m_State[to] = entry.second.m_State[from];
    }
}

bool ZCLinkGroups::ShouldLinkParams(unsigned controllingParam, double linkEnabledValue)
{
    if (controllingParam == unsigned(-1) || !IsParam(controllingParam))
        return false;
    return m_Params[controllingParam].m_dRealWorld[Setup()] == linkEnabledValue;
}

void ZCLinkGroups::SetParamState(unsigned param, double state)
{
    if (IsParam(param))
        m_Params[param].SetStateAndUpdate(state, Setup());
}

void ZCLinkGroups::InitAtFirstCall(unsigned param)
{
    m_Updated.clear();
    double lastRealWorld = 0, lastState = 0;
    GetLastValues(param, lastRealWorld, lastState, eCurrentSetup);
    m_MinDelta = std::fabs(m_Params[param].m_dState[Setup()] - lastState);
    m_Updated[param] = true;
    m_Moved.assign(1, param);
    m_CorrectionActive = true;
}

void ZCLinkGroups::LinkParams(unsigned param, bool firstCall)
{
    if (!IsParam(param))
        return;
    if (firstCall) {
        InitAtFirstCall(param);
        if (m_Params[param].IsNeedToReset())
            m_CorrectionActive = false;
    }
    const bool reset = m_Params[param].IsNeedToReset();
    // A law or a listener may change the groups; walk a copy.
    const ZTGroupMap groups = m_Groups;
    const std::vector<int> ownGroups = m_Params[param].GetLinkGroups();
    for (int g : ownGroups) {
        auto it = groups.find(g);
        if (it == groups.end())
            continue;
        const sLinkGroupInfo& info = it->second;
        if (!info.m_AlwaysActive) {
            if (info.m_Law == nullptr || !info.m_State ||
                !ShouldLinkParams(info.m_ControllingParam, info.m_LinkEnabledValue))
                continue;
        }
        std::vector<unsigned> local;
        for (unsigned m : info.m_Members) {
            if (m == param || m_Updated[m])
                continue;
            if (reset)
                ResetLinkedParam(m);
            else if (info.m_Law != nullptr)
                info.m_Law->LinkFunc(param, m);
            m_Updated[m] = true;
            m_Moved.push_back(m);
            local.push_back(m);
        }
        for (unsigned m : local)
            LinkParams(m, false);
    }
    if (!firstCall)
        return;
    const std::vector<unsigned> moved = m_Moved;
    for (unsigned q : moved) {
        if (m_CorrectionActive)
            CorrectParamModifications(q);
        UpdateLastValues(q, m_ActiveSetup);
        if (q == param)
            continue;
        m_Params[q].SetNeedToReset(false);
        if (m_Listener != nullptr && m_NotifyOnLinkedParams)
            m_Listener->OnLinkedParamValueModified(q);
    }
}

void ZCLinkGroups::LinkAbsolute(unsigned source, unsigned target)
{
    if (IsParam(source))
        SetParamState(target, m_Params[source].m_dState[Setup()]);
}

void ZCLinkGroups::LinkRelative(unsigned source, unsigned target)
{
    LinkReverseOrRelative(source, target, false);
}

void ZCLinkGroups::LinkReverse(unsigned source, unsigned target)
{
    LinkReverseOrRelative(source, target, true);
}

void ZCLinkGroups::LinkReverseOrRelative(unsigned source, unsigned target, bool reverse)
{
    if (!IsParam(source) || !IsParam(target))
        return;
    const EPluginSetup s = Setup();
    sCONTROL_PARAM& m = m_Params[target];
    const double sign = reverse ? -1.0 : 1.0;
    double top = 1000.0;
    if (m.GetScaleType().compare("toggle") == 0)
        top = std::max(0, m.GetNumStates() - 1);
    double lastRealWorld = 0, lastSource = 0, lastTarget = 0;
    GetLastValues(source, lastRealWorld, lastSource, eCurrentSetup);
    const double moved = m.m_dState[s] + sign * (m_Params[source].m_dState[s] - lastSource);
    SetParamState(target, std::clamp(moved, 0.0, top));
    GetLastValues(target, lastRealWorld, lastTarget, eCurrentSetup);
    m_MinDelta = std::min(m_MinDelta, std::fabs(m.m_dState[s] - lastTarget));
}

void ZCLinkGroups::CorrectParamModifications(unsigned param)
{
    if (!IsParam(param))
        return;
    double lastRealWorld = 0, last = 0;
    GetLastValues(param, lastRealWorld, last, eCurrentSetup);
    const double d = m_Params[param].m_dState[Setup()] - last;
    if (d == 0.0)
        return;
    SetParamState(param, d >= 0.0 ? last + m_MinDelta : last - m_MinDelta);
}

void ZCLinkGroups::ResetLinkedParam(unsigned param)
{
    if (!IsParam(param))
        return;
    m_Params[param].SetNeedToReset(true);
    SetParamState(param, m_Params[param].m_dResetState);
}

bool ZCLinkGroups::IsParam(unsigned param) const
{
    return param < m_Params.size();
}

void ZCLinkGroups::ResetMinDelta(unsigned param)
{
    double lastRealWorld = 0, last = 0;
    GetLastValues(param, lastRealWorld, last, eCurrentSetup);
    if (IsParam(param))
        m_MinDelta = std::fabs(m_Params[param].m_dState[Setup()] - last);
}

void ZCLinkGroups::SetGroupInfo(int group, unsigned controllingParam, double linkEnabledValue, ZCLinkFuncInterface& law,
                                bool state, bool alwaysActive)
{
    sLinkGroupInfo& info = m_Groups[group];
    info.m_GroupNumber = group;
    info.m_ControllingParam = controllingParam;
    info.m_LinkEnabledValue = linkEnabledValue;
    info.m_Law = &law;
    info.m_State = state;
    info.m_AlwaysActive = alwaysActive;
}

void ZCLinkGroups::SetGroupState(int group, bool state)
{
    auto it = m_Groups.find(group);
    if (it != m_Groups.end())
        it->second.m_State = state;
}

void ZCLinkGroups::SetGroupAlwaysActive(int group, bool alwaysActive)
{
    auto it = m_Groups.find(group);
    if (it != m_Groups.end())
        it->second.m_AlwaysActive = alwaysActive;
}

void ZCLinkGroups::AdjustLinkGroupsToCurrentGuiControls()
{
    ZCLinkFuncInterface* absolute = GetFunction("Absolute");
    for (const sCONTROL_PARAM& param : m_Params) {
        if (!param.GetControllers().empty())
            continue;
        for (int g : param.GetLinkGroups()) {
            auto it = m_Groups.find(g);
            if (it == m_Groups.end())
                continue;
            it->second.m_Law = absolute;
            it->second.m_AlwaysActive = true;
        }
    }
}

void ZCLinkGroups::EqualizeAllAbsoluteControls(unsigned controllingParam)
{
    if (!IsParam(controllingParam))
        return;
    const EPluginSetup s = Setup();
    for (const auto& group : m_Groups) {
        const sLinkGroupInfo& info = group.second;
        if (info.m_Law == nullptr || !info.m_Law->AmIAbsolute() || info.m_ControllingParam != controllingParam ||
            info.m_LinkEnabledValue != m_Params[controllingParam].m_dRealWorld[s] || info.m_Members.empty())
            continue;
        const double value = m_Params[info.m_Members.front()].m_dRealWorld[s];
        for (unsigned member : info.m_Members) {
            sCONTROL_PARAM& m = m_Params[member];
            m.m_dRealWorld[s] = value;
            if (m.m_InverseScaleFunc != nullptr)
                m.UpdateStateFromRealWorld(s);
            m.m_ToUpdate = 3;
            UpdateLastValues(member, s);
        }
    }
}

bool ZCLinkGroups::IsLinkGroupEnabled(unsigned, int group)
{
    auto it = m_Groups.find(group);
    if (it == m_Groups.end())
        return false;
    return ShouldLinkParams(it->second.m_ControllingParam, it->second.m_LinkEnabledValue);
}

bool ZCLinkGroups::IsParamInLinkedMode(unsigned param)
{
    if (!IsParam(param))
        return false;
    for (int g : m_Params[param].GetLinkGroups())
        if (IsLinkGroupEnabled(param, g))
            return true;
    return false;
}

const std::vector<int>* ZCLinkGroups::GetParamLinkGroups(unsigned param) const
{
    return IsParam(param) ? &m_Params[param].GetLinkGroups() : nullptr;
}

TOLVA_END_NAMESPACE
