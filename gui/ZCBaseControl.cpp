#include "gui/ZCBaseControl.h"

#include "algorithm/ZCParamExtension.h"
#include "algorithm/ZCParam_Base.h"
#include "algorithm/cALGORITHM.h"
#include "gui/ZCParamRegistrationData.h"

TOLVA_BEGIN_NAMESPACE

ZCBaseControl::~ZCBaseControl() = default;

void ZCBaseControl::UpdatePointer(int) {}

void ZCBaseControl::UpdateDisabledMode(int) {}

ZCGUIControl::~ZCGUIControl() = default;

int ZCBaseControl::AddParamArrayRegData(ZCParamRegistrationData& registration)
{
    if (!registration.IsParamArrayRegData())
        return -1;
    m_ParamDataVec.push_back(registration);
    return 0;
}

int ZCBaseControl::RegisterFromParamArrayRegData(const ZCFixedString<127>& arrayName, unsigned id)
{
    for (size_t i = 0; i < m_ParamDataVec.size(); ++i) {
        ZCParamRegistrationData& registration = m_ParamDataVec[i];
        if (!registration.IsParamArrayRegData() || registration.GetParamArrayName() != arrayName)
            continue;
        cALGORITHM* algorithm = registration.GetAlgorithm();
        if (registration.GetUpdateGraphics() && algorithm != nullptr)
            algorithm->AddParamController(id, static_cast<int>(i), this);
        registration.SetRegisteredParam(id, registration.GetUpdateGraphics());
        registration.RemoveParamArrayRegData();
        return 0;
    }
    return -1;
}

void ZCBaseControl::GetParamArrayName(const ZCParamRegistrationData& registration, ZCFixedStringBase& name) const
{
    name = registration.GetParamArrayName();
}

ZCParamRegistrationData::ZCParamRegistrationData(cALGORITHM* algorithm, const ZCFixedString<127>& arrayName,
                                                 bool updateGraphics)
    : m_Param(nullptr), m_Algorithm(algorithm), m_UpdateGraphics(updateGraphics), m_ArrayName(arrayName),
      m_IsArray(true)
{
}

ZCParamRegistrationData::ZCParamRegistrationData(const ZCParamRegistrationData& other)
    : m_Param(other.m_Param), m_Algorithm(other.m_Algorithm), m_ParamID(other.m_ParamID),
      m_UpdateGraphics(other.m_UpdateGraphics), m_ArrayName(other.m_ArrayName), m_IsArray(other.m_IsArray),
      m_SpecificData(other.m_SpecificData != nullptr ? other.m_SpecificData->CreateCopy() : nullptr)
{
}

ZCParamRegistrationData& ZCParamRegistrationData::operator=(const ZCParamRegistrationData& other)
{
    if (this == &other)
        return *this;
    m_Param = other.m_Param;
    m_Algorithm = other.m_Algorithm;
    m_ParamID = other.m_ParamID;
    m_UpdateGraphics = other.m_UpdateGraphics;
    m_ArrayName = other.m_ArrayName;
    m_IsArray = other.m_IsArray;
    SetSpecificData(other.m_SpecificData != nullptr ? other.m_SpecificData->CreateCopy() : nullptr);
    return *this;
}

ZCParamRegistrationData::~ZCParamRegistrationData()
{
    delete m_SpecificData;
}

void ZCParamRegistrationData::SetRegisteredParam(uint32_t id, bool updateGraphics)
{
    m_ParamID = id;
    m_UpdateGraphics = updateGraphics;
    if (m_Algorithm != nullptr && m_Algorithm->IsParamIndex(id))
        m_Param = &m_Algorithm->GetParam(id);
}

void ZCParamRegistrationData::RemoveParamArrayRegData()
{
    m_ArrayName.clear();
    m_IsArray = false;
}

void ZCParamRegistrationData::SetSpecificData(ZCParamExtension* data)
{
    if (data == m_SpecificData)
        return;
    delete m_SpecificData;
    m_SpecificData = data;
}

void ZCParamRegistrationData::SetParamToUpdateFlag()
{
    if (m_Param != nullptr)
        m_Param->m_ToUpdate = 3;
}

bool ZCParamRegistrationData::IsParamSavableToUndo() const
{
    return m_Param == nullptr || (m_Param->GetFlags() & (1u << eParamFlagDontRecordUndo)) == 0;
}

TOLVA_END_NAMESPACE
