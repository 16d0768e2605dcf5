#include "gui/ZCBaseControl.h"

#include "algorithm/ZCParam_Base.h"
#include "gui/ZCParamRegistrationData.h"

TOLVA_BEGIN_NAMESPACE

ZCBaseControl::~ZCBaseControl() = default;

void ZCBaseControl::UpdatePointer(int) {}

void ZCBaseControl::UpdateDisabledMode(int) {}

ZCGUIControl::~ZCGUIControl() = default;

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
