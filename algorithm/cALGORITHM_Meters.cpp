// The idle display pass and the shell's side of the meters: buffers that read
// the meters' state words, their values shown as parameters, peaks and clips.
#include "algorithm/cALGORITHM.h"
#include "foundation/UMicroseconds.h"
#include "foundation/ZTErrName.h"
#include "params/ZCParamExtensionMeter.h"

#include <algorithm>
#include <cmath>

// Refreshes the controls on idle and carries meter levels from the process's state words to the
// parameters that show them. ReadMeters and ReadVU prepare a buffer, send it, wait and free it
// within one call. ReadMetersSend instead hands out a chain that ReadMetersReceive decodes later.
// That chain stays in m_PendingMeterChain and is reused until RefreshMetersBuffers frees it on
// request. Meters without state words get their value from ReadMeterSelf.
TOLVA_BEGIN_NAMESPACE

namespace {

// A parameter with this flag gets no new value string in UpdateDisplay, though its controllers are
// still updated.
constexpr uint32_t kFlagNoDisplay = 0x2;
constexpr double kReleaseFloor = 2.2250738585072014e-308;

// The index counts 32-bit words from the start of this buffer, not from the start of the states.
// The buffer must have data.
int32_t* Word(ZTBufferChain* buffer, int32_t index)
{
    return static_cast<int32_t*>(buffer->data) + index;
}

// An offset of -1 marks a meter that has no state word to read.
bool Reads(const ZCMeterManager::sMeter& m)
{
    return m.m_Meter != nullptr && m.m_Meter->GetStatesReadOffset() != -1;
}

} // namespace

int32_t cALGORITHM::DoIdle(int16_t level)
{
    m_MeterManager.UpdateDisplay();
    int32_t result = eNoErr;
    for (uint32_t i = 0; i < m_Params.size(); ++i) {
        // With level 2, a parameter marked 1 is passed over and one marked 2 or 3 is updated.
        // UpdateMeterDisplay marks its parameter with 3.
        if (m_Params[i].m_ToUpdate < int32_t(level))
            continue;
        const int32_t code = UpdateDisplay(i);
        // One failure does not stop the pass; the last failing code is what the caller gets.
        if (code != eNoErr)
            result = code;
    }
    return result;
}

int32_t cALGORITHM::UpdateDisplay(uint32_t index)
{
    if (index >= m_Params.size())
        return eIndexOutOfRange;
    // Does not wait for the lock, so the idle pass is not held up while another thread runs
    // UpdateAlg. The parameter is then not refreshed in this call.
    if (!m_AlgLock.tryobtain())
        return eFailedToLockAlg;
    UpdateDisplaySelf(index);
    // The lock covers the hook only and is released before the string and controllers are updated.
    m_AlgLock.release();
    sCONTROL_PARAM& param = m_Params[index];
    if ((param.GetFlags() & kFlagNoDisplay) == 0)
        param.UpdateValueString(m_ActiveSetup);
    if (m_GUI != nullptr)
        param.UpdateControllers();
    return eNoErr;
}

void cALGORITHM::UpdateMeterDisplay(uint32_t index, ZCParamExtensionMeter* meter)
{
    if (meter == nullptr || index >= m_Params.size())
        return;
    sCONTROL_PARAM& param = m_Params[index];
    const double floor = m_MeterManager.GetFloor();
    // The clamp keeps a zero gain away from the logarithm. A gain of 0.5 gives about -6 dB.
    double level = 20.0 * std::log10(std::max(meter->GetValue(eMeterCallerGUI), floor));
    param.LimitRealWorld(level);
    param.m_dState[m_ActiveSetup] = param.RealWorldToState(level);
    // The state follows the present level, while the real-world value holds the peak in dB.
    param.m_dRealWorld[m_ActiveSetup] = 20.0 * std::log10(std::max(meter->GetPeak(), floor));
    // Only a meter whose clip indicator is on is looked at as a clip meter.
    if (meter->GetMeterInfo().hasClip)
        if (auto* clip = dynamic_cast<ZCParamExtensionMeterWithClip*>(meter))
            param.SetCurrentImageIndexes(clip->GetClip() ? 1 : 0, -1);
    param.m_ToUpdate = 3;
    meter->SetNeedsUpdate(false);
}

// The entries must lie at consecutive state offsets, because entry i is decoded from word first +
// i. With a first offset of 12 and a count of 3, words 12 to 14 are read. The call blocks until
// the host is done.
void cALGORITHM::ReadMeters(ZCMeterManager::sMeter* meters, uint32_t count, bool reset)
{
    if (!m_ProcessActive || meters == nullptr || count == 0)
        return;
    if (meters[0].m_Meter != nullptr && meters[0].m_Meter->GetStatesReadOffset() == -1) {
        double value = 0;
        ReadMeterSelf(meters[0].m_ParamID, meters[0].m_Meter, value);
        meters[0].m_Meter->SetValueFromProcess(value);
        return;
    }
    if (meters[0].m_Meter == nullptr || m_ConvertFrac == nullptr || m_InverseFrac == nullptr)
        return;
    const int32_t first = meters[0].m_Meter->GetStatesReadOffset();
    ZTBufferChain* chain = PrepareStatesBuffer(reset ? m_ToREADWRITE : m_ToREAD, first, int32_t(count));
    if (chain == nullptr || chain->data == nullptr) {
        FreeBuffers(chain);
        return;
    }
    // A read-write buffer goes out holding the reset values and comes back holding the readings,
    // so it must be filled before it is sent.
    if (reset) {
        for (uint32_t i = 0; i < count; ++i)
            if (meters[i].m_Meter != nullptr)
                m_ConvertFrac(meters[i].m_Meter->GetReadResetValue(m_IsNative), Word(chain, int32_t(i)));
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            ZCParamExtensionMeter* meter = meters[i].m_Meter;
            if (meter == nullptr || !meter->IsReadWithReset())
                continue;
            // The reset is a separate one-word write chained behind the read, so the level is
            // fetched before it is overwritten. The decoding below relies on the read buffer
            // staying at the head of the chain.
            ZTBufferChain* write = PrepareStatesWriteBuffer(first + int32_t(i), 1);
            if (write == nullptr)
                continue;
            if (write->data != nullptr)
                m_ConvertFrac(meter->GetReadResetValue(m_IsNative), write->data);
            chain = ChainBufs(chain, write);
        }
    }
    SendBuffers(chain, eExecSendBuffersAndWait);
    for (uint32_t i = 0; i < count; ++i) {
        ZCParamExtensionMeter* meter = meters[i].m_Meter;
        if (meter == nullptr)
            continue;
        double value = 0;
        m_InverseFrac(Word(chain, int32_t(i)), &value);
        // An illegal value leaves the meter as it was. When reset is set, only native processing
        // applies this test.
        if ((reset && m_IsNative && !meter->IsLegalValue(value)) || (!reset && !meter->IsLegalValue(value)))
            continue;
        ReadMeterSelf(meters[i].m_ParamID, meter, value);
        meter->SetValueFromProcess(value);
    }
    FreeBuffers(chain);
}

// The returned chain still belongs to this object and must not be freed by the caller. Once built,
// it is handed out again on later calls, when ReadMetersReceive has already put the reset values
// back.
ZTBufferChain* cALGORITHM::ReadMetersSend(std::vector<ZCMeterManager::sMeter>& meters)
{
    BreakChainAtLastBuffer();
    if (!m_ProcessActive)
        return nullptr;
    if (m_PendingMeterChain != nullptr)
        return m_PendingMeterChain;
    size_t i = 0;
    while (i < meters.size()) {
        if (!Reads(meters[i])) {
            ++i;
            continue;
        }
        const int32_t first = meters[i].m_Meter->GetStatesReadOffset();
        const bool readWrite = meters[i].m_Meter->IsReadWithReset();
        size_t end = i + 1;
        // Neighbouring words share one buffer. Offsets 4, 5, 6 and 9 give a buffer of three words
        // and one of a single word. A change in read-with-reset also ends the run, since one
        // buffer has one operation.
        while (end < meters.size() && Reads(meters[end]) &&
               meters[end].m_Meter->GetStatesReadOffset() == meters[end - 1].m_Meter->GetStatesReadOffset() + 1 &&
               meters[end].m_Meter->IsReadWithReset() == readWrite)
            ++end;
        const int32_t count = int32_t(end - i);
        ZTBufferChain* buffer = PrepareStatesBuffer(readWrite ? m_ToREADWRITE : m_ToREAD, first, count);
        if (buffer != nullptr) {
            // Remembers our last buffer, so the chain can later be cut behind it.
            m_PendingMeterChainLast = buffer;
            m_PendingMeterChain = m_PendingMeterChain == nullptr ? buffer : ChainBufs(m_PendingMeterChain, buffer);
            if (readWrite && buffer->data != nullptr && m_ConvertFrac != nullptr)
                for (int32_t k = 0; k < count; ++k)
                    m_ConvertFrac(meters[i + size_t(k)].m_Meter->GetReadResetValue(m_IsNative), Word(buffer, k));
        }
        i = end;
    }
    return m_PendingMeterChain;
}

void cALGORITHM::ReadMetersReceive(std::vector<ZCMeterManager::sMeter>& meters)
{
    BreakChainAtLastBuffer();
    // Done before decoding: if a refresh was requested, the chain is gone and this pass reads no
    // state words. The next ReadMetersSend builds a new one.
    RefreshMetersBuffers();
    if (!m_ProcessActive)
        return;
    // Each meter takes the word at its own offset, so a run that could not be
    // sent shifts no other meter.
    if (m_InverseFrac != nullptr) {
        for (ZCMeterManager::sMeter& m : meters) {
            if (!Reads(m))
                continue;
            // Buffers carry absolute word offsets. With m_StatesOfs 100 and a meter offset of 5,
            // word 105 is at index 2 of a buffer that starts at 103.
            const int32_t word = m_StatesOfs + m.m_Meter->GetStatesReadOffset();
            for (ZTBufferChain* b = m_PendingMeterChain; b != nullptr; b = b->next) {
                if (b->data == nullptr || word < b->wordOffset || word >= b->wordOffset + b->wordCount)
                    continue;
                int32_t* at = Word(b, word - b->wordOffset);
                double value = 0;
                m_InverseFrac(at, &value);
                // The chain will be sent again, so the reset value goes back into the word. This
                // must follow the decoding, which it would otherwise overwrite.
                if (m.m_Meter->IsReadWithReset() && m_ConvertFrac != nullptr)
                    m_ConvertFrac(m.m_Meter->GetReadResetValue(m_IsNative), at);
                if (m.m_Meter->IsLegalValue(value)) {
                    ReadMeterSelf(m.m_ParamID, m.m_Meter, value);
                    m.m_Meter->SetValueFromProcess(value);
                }
                break;
            }
        }
    }
    // Meters without state words are served on their own here, even when no converter is set.
    for (ZCMeterManager::sMeter& m : meters) {
        if (m.m_Meter == nullptr || Reads(m))
            continue;
        double value = 0;
        ReadMeterSelf(m.m_ParamID, m.m_Meter, value);
        m.m_Meter->SetValueFromProcess(value);
    }
}

void cALGORITHM::RefreshMetersBuffers()
{
    if (!m_RefreshMetersRequest)
        return;
    // The request is used up at once, so one request frees the chain once.
    m_RefreshMetersRequest = false;
    BreakChainAtLastBuffer();
    if (m_PendingMeterChain != nullptr)
        FreeBuffers(m_PendingMeterChain);
    m_PendingMeterChain = nullptr;
    m_PendingMeterChainLast = nullptr;
}

// The value argument is both the reset value to write and the fallback result, returned unchanged
// when the process is inactive or no buffer can be had.
int32_t cALGORITHM::ReadVU(int32_t offset, int16_t reset, int32_t value)
{
    if (!m_ProcessActive)
        return value;
    ZTBufferChain* chain = PrepareStatesBuffer(reset != 0 ? m_ToREADWRITE : m_ToREAD, offset, 1);
    int32_t result = value;
    if (chain != nullptr && chain->data != nullptr) {
        if (reset != 0 && m_ConvertInt != nullptr)
            m_ConvertInt(value, chain->data);
        SendBuffers(chain, eExecSendBuffersAndWait);
        if (m_InverseInt != nullptr)
            m_InverseInt(chain->data, &result);
    }
    if (chain != nullptr)
        FreeBuffers(chain);
    return result;
}

// Works like the integer form, but converts through the fractional converters.
double cALGORITHM::ReadVU(int32_t offset, int16_t reset, double value)
{
    if (!m_ProcessActive)
        return value;
    ZTBufferChain* chain = PrepareStatesBuffer(reset != 0 ? m_ToREADWRITE : m_ToREAD, offset, 1);
    double result = value;
    if (chain != nullptr && chain->data != nullptr) {
        if (reset != 0 && m_ConvertFrac != nullptr)
            m_ConvertFrac(value, chain->data);
        SendBuffers(chain, eExecSendBuffersAndWait);
        if (m_InverseFrac != nullptr)
            m_InverseFrac(chain->data, &result);
    }
    if (chain != nullptr)
        FreeBuffers(chain);
    return result;
}

double cALGORITHM::ReleaseVU(double current, double target, double& lastTime, double riseBase, double fallBase)
{
    // A gap of up to 1e-4 counts as arrived, and lastTime is then left alone.
    if (std::fabs(current - target) <= 1e-4)
        return current;
    const double now = Utils::GetTickCount();
    double base = 0;
    if (riseBase > 0 && target > current)
        base = riseBase;
    else if (fallBase > 0 && current > target)
        base = fallBase;
    double d = std::pow(base, now - lastTime);
    lastTime = now;
    if (d < kReleaseFloor)
        d = kReleaseFloor;
    return current + (target - current) * d;
}

void cALGORITHM::ResetPeak(uint32_t meterIndex)
{
    m_MeterManager.ResetPeak(meterIndex);
}

void cALGORITHM::ResetAllPeak()
{
    m_MeterManager.ResetAllPeak();
}

void cALGORITHM::ResetAllClip()
{
    m_MeterManager.ResetAllClip();
    int32_t a = 0, out = 0;
    // Passes the reset on through the host callback as well; what comes back in a and out is not
    // used.
    CallExec(eExecClipsReset, &a, nullptr, &out);
}

// Takes a meter index, not a parameter index, and answers 0 for an unknown meter.
double cALGORITHM::GetMeterReadResetValue(uint32_t meterIndex) const
{
    const ZCParamExtensionMeter* meter = m_MeterManager.GetExtensionMeter(meterIndex);
    return meter != nullptr ? meter->GetReadResetValue(m_IsNative) : 0.0;
}

void cALGORITHM::SetMeterReadOffset(uint32_t index, uint32_t offset)
{
    if (index >= m_Params.size() || m_Params[index].GetParamExtension() == nullptr)
        return;
    // Here the index is a parameter's, so it is translated first; -1 means the extension is not a
    // registered meter.
    const uint32_t meter = m_MeterManager.GetMeterIndex(index);
    if (meter != uint32_t(-1))
        m_MeterManager.SetMeterReadOffset(meter, offset);
}

TOLVA_END_NAMESPACE
