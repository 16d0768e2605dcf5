#pragma once
// The algorithm's registry of meter parameters, read from the process code in
// runs of neighbouring state words through its listener.
#include "foundation/TolvaNamespace.h"
#include "platform/ZPAPIProcessMemory.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCFixedStringBase;
class ZCParamExtensionMeter;
struct TolvaMeterInfo;

class TOLVA_API ZCMeterManager {
public:
    struct sMeter {
        ZCParamExtensionMeter* m_Meter = nullptr; // owned by its parameter
        uint32_t m_ParamID = uint32_t(-1);
        bool m_AutoTrim = false;
        double m_LowGain = 0;
        double m_HighGain = 0;
    };

    class TOLVA_API Listener {
    public:
        virtual void UpdateMeterDisplay(uint32_t index, ZCParamExtensionMeter* meter);
        virtual void ReadMeters(sMeter* meters, uint32_t count, bool reset);
        virtual int GetClipValue_Self(uint32_t paramID, int& clip) const;
        virtual void Meters_ExecuteTrim(double amount);
        virtual void GetParamLabelString(uint32_t paramID, ZCFixedStringBase& text) const;
        virtual ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ReadMetersSend(std::vector<sMeter>& meters);
        virtual void ReadMetersReceive(std::vector<sMeter>& meters);
        virtual ~Listener();
    };

    // Runs read at most this many meters.
    static constexpr uint32_t kMaxRun = 50;

    ZCMeterManager();
    ZCMeterManager(const ZCMeterManager&) = delete;
    ZCMeterManager& operator=(const ZCMeterManager&) = delete;
    ~ZCMeterManager();

    int FinishCreate(Listener* listener);
    void AddMeter(ZCParamExtensionMeter* meter, uint32_t paramID);
    uint32_t DeleteMeter(uint32_t paramID);
    uint32_t GetMeterIndex(uint32_t paramID) const;
    ZCParamExtensionMeter* GetExtensionMeter(uint32_t index) const;
    uint32_t GetNumMeters() const { return static_cast<uint32_t>(m_Meters.size()); }
    const std::vector<sMeter>& GetMeters() const { return m_Meters; }
    int GetMeterInfo(uint32_t index, TolvaMeterInfo& info) const;
    int GetMeterValue(uint32_t index, double* value, int* clip);
    int GetMeterPeak(uint32_t index, double* peak) const;
    int GetMeterLastPeakTime(uint32_t index, double* time) const;
    int ResetClip(uint32_t index);
    int ResetPeak(uint32_t index);
    void ResetAllClip();
    void ResetAllPeak();
    void ResetAllValue();
    int SetMeterReadMultiplier(uint32_t index, double multiplier);
    int SetMeterReadOffset(uint32_t index, unsigned offset);
    void SetNeedsUpdate(bool on);
    void SetFloor(double gain);
    double GetFloor() const { return m_Floor; }
    int OptimizeMeterOrder();
    int ReadFromDSP();
    ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ReadMetersSend();
    int ReadMetersReceive();
    void UpdateDisplay();
    int AutoTrimRegister(uint32_t index, double dB);
    int AutoTrimExecute();
    void AutoTrimReset(bool resetClips);
    double AutoTrimGet() const { return m_PendingTrim; }
    Listener* GetListener() const { return m_Listener; }

private:
    int GetClipValue(uint32_t index, double value, int& clip);
    void AfterRead();

    std::vector<sMeter> m_Meters;
    double m_PendingTrim = 0;
    bool m_TrimExecuted = false;
    double m_Floor = 0;
    Listener* m_Listener = nullptr;
};

TOLVA_END_NAMESPACE
