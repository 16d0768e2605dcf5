#include "algorithm/ZCAutomationManager.h"

#include "algorithm/cALGORITHM.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

ZCAutomationControl::ZCAutomationControl(const char* name, bool automatable)
    : m_Name(name != nullptr ? name : ""), m_Automatable(automatable)
{
}

ZCAutomationControl::~ZCAutomationControl() = default;

int32_t ZCAutomationControl::NotifySetControlValue(double value)
{
    if (!m_Automatable || m_Algorithm == nullptr)
        return eNoErr;
    return m_Algorithm->CallExec(eExecAutomationValue, reinterpret_cast<void*>(m_AutomationRefCon), &value, nullptr);
}

int32_t ZCAutomationControl::Touch()
{
    if (m_Touched || m_Algorithm == nullptr)
        return eNoErr;
    m_Touched = true;
    return m_Algorithm->CallExec(eExecAutomationTouch, reinterpret_cast<void*>(m_AutomationRefCon), nullptr, nullptr);
}

int32_t ZCAutomationControl::Release()
{
    if (!m_Touched || m_Algorithm == nullptr)
        return eNoErr;
    m_Touched = false;
    return m_Algorithm->CallExec(eExecAutomationRelease, reinterpret_cast<void*>(m_AutomationRefCon), nullptr, nullptr);
}

ZCAutomationManager::ZCAutomationManager() = default;
ZCAutomationManager::~ZCAutomationManager() = default;

void ZCAutomationManager::Init(cALGORITHM* algorithm)
{
    m_Algorithm = algorithm;
    for (auto& control : m_Controls)
        control->Init(algorithm);
}

int32_t ZCAutomationManager::FinishCreate()
{
    m_Finished = true;
    return eNoErr;
}

void ZCAutomationManager::AddControl(std::unique_ptr<ZCAutomationControl> control)
{
    if (control == nullptr)
        return;
    control->Init(m_Algorithm);
    m_Controls.push_back(std::move(control));
}

ZCAutomationControl* ZCAutomationManager::GetAutomationControl(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Controls.size())
        return nullptr;
    return m_Controls[static_cast<size_t>(index)].get();
}

ZCAutomationControl* ZCAutomationManager::GetAutomationControlByLeadParamID(uint32_t paramID) const
{
    for (const auto& control : m_Controls)
        if (!control->GetRegisteredParams().empty() && control->GetLeadParamID() == paramID)
            return control.get();
    return nullptr;
}

ZCAutomationControl* ZCAutomationManager::GetAutomationControlByName(const char* name) const
{
    const int32_t index = GetControlIndexByName(name);
    return index < 0 ? nullptr : m_Controls[static_cast<size_t>(index)].get();
}

int32_t ZCAutomationManager::GetControlIndexByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (std::strcmp(m_Controls[i]->GetName().c_str(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ZCAutomationManager::GetControlNameOfLength(int32_t index, int32_t length, char* text) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr || text == nullptr || length < 0)
        return eNoErr;
    const size_t n = std::min<size_t>(control->GetName().size(), size_t(length));
    std::memcpy(text, control->GetName().c_str(), n);
    text[n] = '\0';
    text[length] = '\0';
    return eNoErr;
}

int32_t ZCAutomationManager::GetAutomationRefCon1(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    return control == nullptr ? 0 : static_cast<int32_t>(control->GetAutomationRefCon());
}

int32_t ZCAutomationManager::GetAutomationRefCon2(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    return control == nullptr ? 0 : static_cast<int32_t>(control->GetAutomationRefCon2());
}

void ZCAutomationManager::NotifyParamValue(uint32_t paramID, double state)
{
    for (const auto& control : m_Controls)
        if (!control->GetRegisteredParams().empty() && control->GetLeadParamID() == paramID)
            control->NotifySetControlValue(state);
}

void ZCAutomationManager::Touch(uint32_t paramID)
{
    for (const auto& control : m_Controls)
        if (!control->GetRegisteredParams().empty() && control->GetLeadParamID() == paramID)
            control->Touch();
}

void ZCAutomationManager::Release(uint32_t paramID)
{
    for (const auto& control : m_Controls)
        if (!control->GetRegisteredParams().empty() && control->GetLeadParamID() == paramID)
            control->Release();
}

TOLVA_END_NAMESPACE
