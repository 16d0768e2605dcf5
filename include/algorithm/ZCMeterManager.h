/*
 * Holds the meter records in one vector and leaves the reading itself to a listener it does not
 * own. The listener offers two ways: ReadMeters fills a run of records in one call, while
 * ReadMetersSend returns a buffer chain and ReadMetersReceive takes the values over afterwards, so
 * these two must be called in that order on the same records.
 */
#pragma once
// The algorithm's registry of meter parameters, read from the process code in
// runs through its listener.
#include "foundation/TolvaNamespace.h"
#include "platform/ZPAPIProcessMemory.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCParamExtensionMeter;

class TOLVA_API ZCMeterManager {
public:
    struct sMeter {
        ZCParamExtensionMeter* m_Meter = nullptr;
        uint32_t m_ParamID = 0;
        bool m_AutoTrim = false;
        double m_LowGain = 0;
        double m_HighGain = 0;
    };

    class TOLVA_API Listener {
    public:
        virtual ~Listener();
        virtual void UpdateMeterDisplay(uint32_t index, ZCParamExtensionMeter* meter) = 0;
        // A run is a pointer and a count into contiguous records, so the vector must not grow
        // during the call.
        virtual void ReadMeters(sMeter* meters, uint32_t count, bool reset) = 0;
        virtual ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ReadMetersSend(std::vector<sMeter>& meters) = 0;
        virtual void ReadMetersReceive(std::vector<sMeter>& meters) = 0;
    };

    ZCMeterManager();
    ZCMeterManager(const ZCMeterManager&) = delete;
    ZCMeterManager& operator=(const ZCMeterManager&) = delete;
    ~ZCMeterManager();

    int FinishCreate(Listener* listener);
    void AddMeter(ZCParamExtensionMeter* meter, uint32_t paramID);
    void SetFloor(double gain);
    int OptimizeMeterOrder();
    void ResetAllValue();
    uint32_t GetNumMeters() const { return static_cast<uint32_t>(m_Meters.size()); }
    Listener* GetListener() const { return m_Listener; }

private:
    std::vector<sMeter> m_Meters;
    double m_PendingTrim = 0;
    bool m_TrimExecuted = false;
    double m_Floor = 0;
    Listener* m_Listener = nullptr;
};

TOLVA_END_NAMESPACE
