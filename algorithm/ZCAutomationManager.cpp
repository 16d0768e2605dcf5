#include "algorithm/ZCAutomationManager.h"

#include "algorithm/cALGORITHM.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

bool IsLedBy(const ZCAutomationControl& control, uint32_t paramID)
{
    return control.GetLeadParamIndex() < control.GetParamDataVec().size() && control.GetLeadParamID() == paramID;
}

} // namespace

ZCAutomationManager::ZCAutomationManager() = default;
ZCAutomationManager::~ZCAutomationManager() = default;

void ZCAutomationManager::Init(cALGORITHM* algorithm)
{
    m_Algorithm = algorithm;
}

int32_t ZCAutomationManager::FinishCreate()
{
    for (auto& control : m_Controls)
        control->FinishCreate();
    m_Finished = true;
    return eNoErr;
}

void ZCAutomationManager::AddControl(std::unique_ptr<ZCAutomationControl> control)
{
    if (control == nullptr)
        return;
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
        if (IsLedBy(*control, paramID))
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
        if (std::strcmp(m_Controls[i]->GetNamePtr(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ZCAutomationManager::GetControlNameOfLength(int32_t index, int32_t length, char* text) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr || text == nullptr || length < 0)
        return eNoErr;
    return control->GetControlNameOfLength(length, text);
}

int32_t ZCAutomationManager::GetAutomationRefCon1(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    return control == nullptr ? 0 : control->GetAutomationRefCon1();
}

int32_t ZCAutomationManager::GetAutomationRefCon2(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    return control == nullptr ? 0 : control->GetAutomationRefCon2();
}

void ZCAutomationManager::NotifyParamValue(uint32_t paramID, double state)
{
    for (const auto& control : m_Controls)
        if (IsLedBy(*control, paramID))
            control->NotifySetControlValue(state);
}

void ZCAutomationManager::Touch(uint32_t paramID)
{
    for (const auto& control : m_Controls)
        if (IsLedBy(*control, paramID))
            control->NotifyTouch();
}

void ZCAutomationManager::Release(uint32_t paramID)
{
    for (const auto& control : m_Controls)
        if (IsLedBy(*control, paramID))
            control->NotifyRelease();
}

TOLVA_END_NAMESPACE
