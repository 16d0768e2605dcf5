#include "algorithm/ZCMeterManager.h"
#include "algorithm/ZCParamExtensionMeter.h"

TOLVA_BEGIN_NAMESPACE

ZCMeterManager::Listener::~Listener() = default;
ZCMeterManager::ZCMeterManager() = default;
ZCMeterManager::~ZCMeterManager() = default;

int ZCMeterManager::FinishCreate(Listener* listener)
{
    m_Listener = listener;
    return 0;
}

void ZCMeterManager::AddMeter(ZCParamExtensionMeter* meter, uint32_t paramID)
{
    if (meter != nullptr)
        meter->FinishCreate();
    sMeter entry;
    entry.m_Meter = meter;
    entry.m_ParamID = paramID;
    m_Meters.push_back(entry);
}

void ZCMeterManager::SetFloor(double gain)
{
    m_Floor = gain;
}

TOLVA_END_NAMESPACE
