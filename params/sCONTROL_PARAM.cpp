#include "params/sCONTROL_PARAM.h"

#include "graph/ZCGraphDataBase.h"

#include <algorithm>
#include <cmath>

TOLVA_BEGIN_NAMESPACE

namespace {

ZCGraphDataBase* CloneGraph(const ZCGraphDataBase* graph)
{
    return graph != nullptr ? graph->Clone() : nullptr;
}

ZCParamExtension::Data* CopyData(const ZCParamExtension::Data* data)
{
    return data != nullptr ? data->CreateCopy() : nullptr;
}

} // namespace

sCONTROL_PARAM::sCONTROL_PARAM()
{
    InitOwnMembers();
}

sCONTROL_PARAM::sCONTROL_PARAM(const sCONTROL_PARAM& other) : ZCParam_Base(other)
{
    InitOwnMembers();
    CopyOwnMembers(other);
}

sCONTROL_PARAM& sCONTROL_PARAM::operator=(const sCONTROL_PARAM& other)
{
    if (this != &other)
        copy_members(other);
    return *this;
}

sCONTROL_PARAM::~sCONTROL_PARAM()
{
    DeleteOwned();
}

void sCONTROL_PARAM::DeleteOwned()
{
    delete m_Extension;
    m_Extension = nullptr;
    for (int s = 0; s < kNumSetups; ++s) {
        delete m_ExtensionData[s];
        m_ExtensionData[s] = nullptr;
        delete m_GraphData[s];
        m_GraphData[s] = nullptr;
    }
}

void sCONTROL_PARAM::ResetMembers()
{
    ZCParam_Base::ResetMembers();
    InitOwnMembers();
}

void sCONTROL_PARAM::InitOwnMembers()
{
    m_CurrentImageIndexes[0] = m_CurrentImageIndexes[1] = -1;
    m_GraphData[0] = m_GraphData[1] = nullptr;
    m_MouseAcceleration = kNoMouseAcceleration;
    m_MouseDeltaFunc = nullptr;
    m_DragStartState = -1.0;
    m_DragStartRealWorld = 0.0;
    m_SubViewRegistration[0] = m_SubViewRegistration[1] = unsigned(-1);
    m_SubViewIndexes.clear();
    m_Extension = nullptr;
    m_ExtensionData[0] = m_ExtensionData[1] = nullptr;
}

void sCONTROL_PARAM::copy_members(const sCONTROL_PARAM& other)
{
    if (this == &other)
        return;
    ZCParam_Base::copy_members(other);
    CopyOwnMembers(other);
}

void sCONTROL_PARAM::CopyOwnMembers(const sCONTROL_PARAM& other)
{
    for (int s = 0; s < kNumSetups; ++s) {
        ZCGraphDataBase* graph = CloneGraph(other.m_GraphData[s]);
        delete m_GraphData[s];
        m_GraphData[s] = graph;
        ZCParamExtension::Data* data = CopyData(other.m_ExtensionData[s]);
        delete m_ExtensionData[s];
        m_ExtensionData[s] = data;
    }
    ZCParamExtension* extension = other.m_Extension != nullptr ? other.m_Extension->CreateCopy() : nullptr;
    delete m_Extension;
    m_Extension = extension;
    if (m_Extension != nullptr)
        m_Extension->SetDataPtr(m_ExtensionData[eSetupA]);
    m_Controllers = other.m_Controllers;
    m_CurrentImageIndexes[0] = other.m_CurrentImageIndexes[0];
    m_CurrentImageIndexes[1] = other.m_CurrentImageIndexes[1];
    m_MouseDeltaFunc = other.m_MouseDeltaFunc;
    m_LinkGroups = other.m_LinkGroups;
    m_MouseAcceleration = other.m_MouseAcceleration;
    m_SubViewRegistration[0] = other.m_SubViewRegistration[0];
    m_SubViewRegistration[1] = other.m_SubViewRegistration[1];
    m_SubViewIndexes = other.m_SubViewIndexes;
    m_DragStartState = -1.0;
    m_DragStartRealWorld = 0.0;
}

void sCONTROL_PARAM::CopySetup(EPluginSetup from, EPluginSetup to)
{
    if (!IsSetup(from) || !IsSetup(to) || from == to)
        return;
    ZCParam_Base::CopySetup(from, to);
    if (m_GraphData[from] != nullptr) {
        ZCGraphDataBase* graph = m_GraphData[from]->Clone();
        delete m_GraphData[to];
        m_GraphData[to] = graph;
    }
    ZCParamExtension::Data* source = m_ExtensionData[from];
    ZCParamExtension::Data*& target = m_ExtensionData[to];
    if (source != nullptr && target != nullptr) {
        source->CopyContent(target);
    } else if (source != nullptr) {
        target = source->CreateCopy();
    } else {
        delete target;
        target = nullptr;
    }
    // The extension works on the setup-A data, which may just have been made.
    if (m_Extension != nullptr)
        m_Extension->SetDataPtr(m_ExtensionData[eSetupA]);
}

void sCONTROL_PARAM::AddController(int kind, ZIParamControl* control)
{
    if (control == nullptr || !control->TakesPartInBinding() || ControllerExists(kind, control))
        return;
    m_Controllers.emplace_back(control, kind);
}

int sCONTROL_PARAM::RemoveController(int kind, ZIParamControl* control)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), Controller(control, kind));
    if (it == m_Controllers.end())
        return -1;
    m_Controllers.erase(it);
    return 0;
}

bool sCONTROL_PARAM::ControllerExists(int kind, ZIParamControl* control) const
{
    return std::find(m_Controllers.begin(), m_Controllers.end(), Controller(control, kind)) != m_Controllers.end();
}

void sCONTROL_PARAM::UpdateControllers()
{
    for (const Controller& c : m_Controllers)
        c.first->UpdatePointer(c.second);
}

void sCONTROL_PARAM::UpdateDisabledMode(int disabled, EPluginSetup setup)
{
    if (IsSetup(setup))
        m_bDisabled[setup] = (GetFlags() & (1u << eParamFlagConstantDisabled)) != 0 ? 1 : disabled;
    for (const Controller& c : m_Controllers)
        c.first->UpdateDisabledMode(c.second);
}

ZCGraphDataBase* sCONTROL_PARAM::GetGraphDataObject(EPluginSetup setup) const
{
    return IsSetup(setup) ? m_GraphData[setup] : nullptr;
}

void sCONTROL_PARAM::SetGraphDataObject(const ZCGraphDataBase* graph)
{
    SetGraphDataObject(eSetupA, graph);
    SetGraphDataObject(eSetupB, graph);
}

void sCONTROL_PARAM::SetGraphDataObject(EPluginSetup setup, const ZCGraphDataBase* graph)
{
    if (!IsSetup(setup) || graph == m_GraphData[setup])
        return;
    ZCGraphDataBase* copy = CloneGraph(graph);
    delete m_GraphData[setup];
    m_GraphData[setup] = copy;
}

void sCONTROL_PARAM::ClearGraphDataObject(EPluginSetup setup)
{
    if (!IsSetup(setup))
        return;
    delete m_GraphData[setup];
    m_GraphData[setup] = nullptr;
}

void sCONTROL_PARAM::ClearGraphDataObject()
{
    ClearGraphDataObject(eSetupA);
    ClearGraphDataObject(eSetupB);
}

void sCONTROL_PARAM::SwapGraphDataObject(EPluginSetup a, EPluginSetup b)
{
    if (IsSetup(a) && IsSetup(b) && a != b)
        std::swap(m_GraphData[a], m_GraphData[b]);
}

void* sCONTROL_PARAM::GetGraph(EPluginSetup setup) const
{
    ZCGraphDataBase* graph = GetGraphDataObject(setup);
    return graph != nullptr ? graph->GetGraphData() : nullptr;
}

unsigned sCONTROL_PARAM::GetGraphSize(EPluginSetup setup) const
{
    ZCGraphDataBase* graph = GetGraphDataObject(setup);
    return graph != nullptr ? graph->GetGraphSize() : 0;
}

unsigned sCONTROL_PARAM::GetGraphSizeInBytes(EPluginSetup setup) const
{
    ZCGraphDataBase* graph = GetGraphDataObject(setup);
    return graph != nullptr ? graph->GetGraphSizeInBytes() : 0;
}

void sCONTROL_PARAM::ResizeGraph(unsigned count)
{
    for (ZCGraphDataBase* graph : m_GraphData)
        if (graph != nullptr)
            graph->ResizeGraph(count);
}

void sCONTROL_PARAM::SetParamExtension(ZCParamExtension* extension)
{
    if (extension == m_Extension)
        return;
    delete m_Extension;
    m_Extension = extension;
}

ZCParamExtension::Data* sCONTROL_PARAM::GetParamExtensionData(EPluginSetup setup) const
{
    return IsSetup(setup) ? m_ExtensionData[setup] : nullptr;
}

void sCONTROL_PARAM::SetParamExtensionData(EPluginSetup setup, ZCParamExtension::Data* data)
{
    if (!IsSetup(setup) || data == m_ExtensionData[setup])
        return;
    delete m_ExtensionData[setup];
    m_ExtensionData[setup] = data;
    // The extension never keeps pointing at deleted setup-A data.
    if (setup == eSetupA && m_Extension != nullptr)
        m_Extension->SetDataPtr(data);
}

void sCONTROL_PARAM::SetMouseDeltaFunc(ZTMouseDeltaFunc function)
{
    if (function != nullptr)
        m_MouseDeltaFunc = function;
}

double sCONTROL_PARAM::DefaultMouseDelta(double delta) const
{
    if (m_MouseAcceleration != kNoMouseAcceleration)
        return m_MouseAcceleration * delta;
    if (GetType() != eParamTypeDiscrete)
        return delta;
    return std::sqrt(double(GetNumStates())) * std::clamp(delta, -10.0, 10.0);
}

void sCONTROL_PARAM::GetCurrentImageIndexes(int& first, int& second) const
{
    first = m_CurrentImageIndexes[0];
    second = m_CurrentImageIndexes[1];
}

void sCONTROL_PARAM::SetCurrentImageIndexes(int first, int second)
{
    m_CurrentImageIndexes[0] = first;
    m_CurrentImageIndexes[1] = second;
}

void sCONTROL_PARAM::SetFlagBit(unsigned bit, bool on)
{
    unsigned flags = GetFlags();
    flags = on ? flags | (1u << bit) : flags & ~(1u << bit);
    SetFlags(flags);
}

bool sCONTROL_PARAM::IsUnused() const
{
    return (GetFlags() & (1u << eParamFlagUnused)) != 0;
}

void sCONTROL_PARAM::SetUnused(bool on)
{
    SetFlagBit(eParamFlagUnused, on);
}

bool sCONTROL_PARAM::IsLab() const
{
    return (GetFlags() & (1u << eParamFlagLab)) != 0;
}

void sCONTROL_PARAM::SetLab(bool on)
{
    SetFlagBit(eParamFlagLab, on);
}

bool sCONTROL_PARAM::IsDiscreteParamCyclic() const
{
    return (GetFlags() & (1u << eParamFlagNotCyclic)) == 0;
}

bool sCONTROL_PARAM::IsContiniousParamCyclic() const
{
    return (GetFlags() & (1u << eParamFlagCyclicContinious)) != 0;
}

TOLVA_END_NAMESPACE
