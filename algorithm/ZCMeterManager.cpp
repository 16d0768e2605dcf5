/*
 * Keeps an ordered list of meters, each tied to a parameter ID, and moves their readings through a
 * listener. ReadFromDSP hands the listener runs of meters with consecutive state offsets, while
 * ReadMetersSend and ReadMetersReceive hand it the whole list. UpdateDisplay passes on the meters
 * that need an update and derives a pending trim from the peaks of those registered for it.
 * AutoTrimExecute passes that trim on, and the next read then clears clips and peaks. Meters are
 * addressed by list position, so an index must be looked up again after a deletion or a sort.
 */
#include "algorithm/ZCMeterManager.h"
#include "foundation/ZCFixedString.h"
#include "params/GainConversions.h"
#include "params/ZCParamExtensionMeter.h"

#include <algorithm>
#include <cmath>

TOLVA_BEGIN_NAMESPACE

void ZCMeterManager::Listener::UpdateMeterDisplay(uint32_t, ZCParamExtensionMeter*) {}
void ZCMeterManager::Listener::ReadMeters(sMeter*, uint32_t, bool) {}
// Leaves the clip flag as it came, so GetClipValue's own level test stands when a listener does
// not override this.
int ZCMeterManager::Listener::GetClipValue_Self(uint32_t, int&) const
{
    return 0;
}
void ZCMeterManager::Listener::Meters_ExecuteTrim(double) {}
void ZCMeterManager::Listener::GetParamLabelString(uint32_t, ZCFixedStringBase&) const {}
ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ZCMeterManager::Listener::ReadMetersSend(std::vector<sMeter>&)
{
    return nullptr;
}
void ZCMeterManager::Listener::ReadMetersReceive(std::vector<sMeter>&) {}
ZCMeterManager::Listener::~Listener() = default;

ZCMeterManager::ZCMeterManager() = default;
ZCMeterManager::~ZCMeterManager() = default;

namespace {

// An entry without a meter gets the largest unsigned value and sorts last. Adding 1 to that value
// wraps to 0, so two such neighbours never share a run.
unsigned Offset(const ZCMeterManager::sMeter& entry)
{
    return entry.m_Meter != nullptr ? unsigned(entry.m_Meter->GetStatesReadOffset()) : unsigned(-1);
}

// Null for an entry without a meter as well as for a meter of a type without clip, so callers need
// a single test.
ZCParamExtensionMeterWithClip* ClipMeter(const ZCMeterManager::sMeter& entry)
{
    return dynamic_cast<ZCParamExtensionMeterWithClip*>(entry.m_Meter);
}

} // namespace

// A null listener is accepted; the methods below test for it before each call.
int ZCMeterManager::FinishCreate(Listener* listener)
{
    m_Listener = listener;
    return 0;
}

// A null meter still takes up an index, which is why the accessors test the pointer as well as the
// range. Duplicate IDs are not refused.
void ZCMeterManager::AddMeter(ZCParamExtensionMeter* meter, uint32_t paramID)
{
    if (meter != nullptr)
        meter->FinishCreate();
    sMeter entry;
    entry.m_Meter = meter;
    entry.m_ParamID = paramID;
    m_Meters.push_back(entry);
}

// Returns the position removed, or uint32_t(-1) if the ID is unknown. Later entries move down by
// one: removing index 1 of four turns 2 and 3 into 1 and 2.
uint32_t ZCMeterManager::DeleteMeter(uint32_t paramID)
{
    const uint32_t index = GetMeterIndex(paramID);
    if (index != uint32_t(-1))
        m_Meters.erase(m_Meters.begin() + index);
    return index;
}

// With duplicate IDs the lowest index wins.
uint32_t ZCMeterManager::GetMeterIndex(uint32_t paramID) const
{
    for (uint32_t i = 0; i < m_Meters.size(); ++i)
        if (m_Meters[i].m_ParamID == paramID)
            return i;
    return uint32_t(-1);
}

ZCParamExtensionMeter* ZCMeterManager::GetExtensionMeter(uint32_t index) const
{
    return index < m_Meters.size() ? m_Meters[index].m_Meter : nullptr;
}

int ZCMeterManager::GetMeterInfo(uint32_t index, TolvaMeterInfo& info) const
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr)
        return -1;
    info = m_Meters[index].m_Meter->GetMeterInfo();
    // Set after the copy, which would otherwise overwrite it.
    info.index = int(index);
    return 0;
}

int ZCMeterManager::GetMeterValue(uint32_t index, double* value, int* clip)
{
    // Cleared before the checks, so a failing call also leaves a defined flag.
    if (clip != nullptr)
        *clip = 0;
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr || value == nullptr)
        return -1;
    *value = m_Meters[index].m_Meter->GetValue(eMeterCallerControlSurface);
    return clip == nullptr ? 0 : GetClipValue(index, *value, *clip);
}

// Does not check the index itself; GetMeterValue has done so before calling.
int ZCMeterManager::GetClipValue(uint32_t index, double value, int& clip)
{
    ZCParamExtensionMeterWithClip* meter = ClipMeter(m_Meters[index]);
    if (meter == nullptr || !meter->GetMeterInfo().hasClip)
        return 0;
    if (meter->IsValueOverClipLevel(value))
        clip = 1;
    // The listener sees the flag after the level test and may change it; its return value becomes
    // the result of GetMeterValue.
    return m_Listener != nullptr ? m_Listener->GetClipValue_Self(m_Meters[index].m_ParamID, clip) : 0;
}

int ZCMeterManager::GetMeterPeak(uint32_t index, double* peak) const
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr || peak == nullptr)
        return -1;
    *peak = m_Meters[index].m_Meter->GetPeak();
    return 0;
}

int ZCMeterManager::GetMeterLastPeakTime(uint32_t index, double* time) const
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr || time == nullptr)
        return -1;
    *time = m_Meters[index].m_Meter->GetLastPeakTimeMillis();
    return 0;
}

int ZCMeterManager::ResetClip(uint32_t index)
{
    if (index >= m_Meters.size())
        return -1;
    ZCParamExtensionMeterWithClip* meter = ClipMeter(m_Meters[index]);
    if (meter == nullptr)
        return -1;
    meter->ResetClip();
    return 0;
}

int ZCMeterManager::ResetPeak(uint32_t index)
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr)
        return -1;
    m_Meters[index].m_Meter->ResetPeak();
    return 0;
}

void ZCMeterManager::ResetAllClip()
{
    for (const sMeter& entry : m_Meters)
        if (ZCParamExtensionMeterWithClip* meter = ClipMeter(entry))
            meter->ResetClip();
}

void ZCMeterManager::ResetAllPeak()
{
    for (const sMeter& entry : m_Meters)
        if (entry.m_Meter != nullptr)
            entry.m_Meter->ResetPeak();
    // The pending trim was derived from the peaks just cleared, so it goes with them.
    m_PendingTrim = 0;
}

void ZCMeterManager::ResetAllValue()
{
    for (const sMeter& entry : m_Meters)
        if (entry.m_Meter != nullptr)
            entry.m_Meter->ResetValue();
    m_PendingTrim = 0;
}

int ZCMeterManager::SetMeterReadMultiplier(uint32_t index, double multiplier)
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr)
        return -1;
    m_Meters[index].m_Meter->SetMultiplier(multiplier);
    return 0;
}

// The list is not sorted again here, so OptimizeMeterOrder has to follow if the new offsets are to
// form long runs.
int ZCMeterManager::SetMeterReadOffset(uint32_t index, unsigned offset)
{
    if (index >= m_Meters.size() || m_Meters[index].m_Meter == nullptr)
        return -1;
    m_Meters[index].m_Meter->SetStatesReadOffset(int(offset));
    return 0;
}

void ZCMeterManager::SetNeedsUpdate(bool on)
{
    for (const sMeter& entry : m_Meters)
        if (entry.m_Meter != nullptr)
            entry.m_Meter->SetNeedsUpdate(on);
}

void ZCMeterManager::SetFloor(double gain)
{
    m_Floor = gain;
}

// Brings consecutive offsets together so that ReadFromDSP needs fewer runs: 7, 5, 6 makes two
// runs, 5, 6, 7 can make one. Equal offsets keep their order, but indices may change.
int ZCMeterManager::OptimizeMeterOrder()
{
    std::stable_sort(m_Meters.begin(), m_Meters.end(),
                     [](const sMeter& a, const sMeter& b) { return Offset(a) < Offset(b); });
    return 0;
}

int ZCMeterManager::ReadFromDSP()
{
    sMeter run[kMaxRun];
    uint32_t count = 0;
    // Stays true only if no meter in the run reads without reset; entries without a meter do not
    // affect it.
    bool reset = true;
    for (size_t i = 0; i < m_Meters.size(); ++i) {
        run[count++] = m_Meters[i];
        if (m_Meters[i].m_Meter != nullptr && !m_Meters[i].m_Meter->IsReadWithReset())
            reset = false;
        const bool last = i + 1 == m_Meters.size();
        // The test for the last entry comes first, so i + 1 is never used past the end. The
        // kMaxRun test flushes the array before the next entry could overrun it.
        if (last || count == kMaxRun || Offset(m_Meters[i + 1]) != Offset(m_Meters[i]) + 1) {
            if (m_Listener != nullptr)
                m_Listener->ReadMeters(run, count, reset);
            count = 0;
            reset = true;
        }
    }
    AfterRead();
    return 0;
}

// Clips and peaks gathered before a trim no longer describe the level after it, so the first read
// after AutoTrimExecute drops them once.
void ZCMeterManager::AfterRead()
{
    if (!m_TrimExecuted)
        return;
    ResetAllClip();
    for (const sMeter& entry : m_Meters)
        if (entry.m_Meter != nullptr)
            entry.m_Meter->ResetPeak();
    m_TrimExecuted = false;
    m_PendingTrim = 0;
}

ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ZCMeterManager::ReadMetersSend()
{
    return m_Listener != nullptr ? m_Listener->ReadMetersSend(m_Meters) : nullptr;
}

int ZCMeterManager::ReadMetersReceive()
{
    if (m_Listener != nullptr)
        m_Listener->ReadMetersReceive(m_Meters);
    AfterRead();
    return 0;
}

void ZCMeterManager::UpdateDisplay()
{
    // -1 means that no registered meter has contributed yet.
    double candidate = -1;
    for (const sMeter& entry : m_Meters) {
        if (entry.m_Meter == nullptr || !entry.m_Meter->GetNeedsUpdate())
            continue;
        if (m_Listener != nullptr)
            m_Listener->UpdateMeterDisplay(entry.m_ParamID, entry.m_Meter);
        if (!entry.m_AutoTrim)
            continue;
        const double m = std::max(entry.m_Meter->GetPeak(), candidate);
        // The larger of peak and candidate is held within this meter's gains. With limits 0.5 and
        // 2, a peak of 0.25 gives 0.5; a second meter with the same limits and a peak of 1.5
        // raises it to 1.5.
        candidate = entry.m_LowGain > m ? entry.m_LowGain : std::min(m, entry.m_HighGain);
    }
    // A gain of 0 has no finite dB value. When no meter contributes, the earlier pending trim
    // stays.
    if (candidate != -1 && candidate != 0)
        m_PendingTrim = -GainTodb(candidate);
}

int ZCMeterManager::AutoTrimRegister(uint32_t index, double dB)
{
    if (index >= m_Meters.size())
        return -1;
    sMeter& entry = m_Meters[index];
    entry.m_AutoTrim = true;
    // The sign of dB does not matter: 6 and -6 both give a window from -6 to +6 dB.
    entry.m_LowGain = dbToGain(-std::fabs(dB));
    entry.m_HighGain = dbToGain(std::fabs(dB));
    return 0;
}

int ZCMeterManager::AutoTrimExecute()
{
    if (m_PendingTrim == 0)
        return 0;
    // The stored value itself is lowered before it is passed on: 3.0 becomes 2.9.
    m_PendingTrim -= 0.1;
    if (m_Listener != nullptr)
        m_Listener->Meters_ExecuteTrim(m_PendingTrim);
    m_TrimExecuted = true;
    return 0;
}

// Also withdraws the executed mark, so the next read does not clear anything on behalf of an
// earlier trim.
void ZCMeterManager::AutoTrimReset(bool resetClips)
{
    if (resetClips)
        ResetAllClip();
    for (const sMeter& entry : m_Meters)
        if (entry.m_Meter != nullptr)
            entry.m_Meter->ResetPeak();
    m_TrimExecuted = false;
    m_PendingTrim = 0;
}

TOLVA_END_NAMESPACE
