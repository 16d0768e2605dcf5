// Small operations of the host on the algorithm: sample rate, bypass, mute,
// delay, channel ports, data folders and the network shell's process code.
#include "algorithm/cALGORITHM.h"
#include "files/FMBundles.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstring>
#include <string>

// Carries out requests from the host by updating a member, calling the matching plug-in hook and,
// in several cases, reporting the new state through ReportDetail. Buffer chains returned by hooks
// go to the host through SendAndFree. The folder lookups start from the plug-in file's path and
// build on GetDataFolder. The network shell's code is found by system and processor kind in the
// bundle, with the size query and the actual read sharing DoGetMorrowProcess. The later methods
// answer questions about processor requirements, versions and process-code descriptions, mostly
// through m_ProcCodeManager.
TOLVA_BEGIN_NAMESPACE

namespace {
constexpr int32_t kSampleRateNotSupported = -5026;
// A system kind or port index the operation does not serve.
constexpr int32_t kNotForThisSystem = -18001;
// The system kinds are compared as whole values, not tested as bits.
constexpr int32_t kMorrowLinux32 = 2;
constexpr int32_t kMorrowLinux64 = 4;
} // namespace

// Asking for the current rate succeeds without calling the hook. A rate above the maximum leaves
// the old one in force, and that old rate is what gets reported: at 48000 with a maximum of 96000,
// a request for 192000 fails and 48000 is reported.
int32_t cALGORITHM::ChangeSampleRate(int32_t rate)
{
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    int32_t result = eNoErr;
    if (rate != m_SampleRate) {
        if (rate > GetMaxSampleRate()) {
            result = kSampleRateNotSupported;
        } else {
            m_SampleRate = rate;
            m_UpdateRequired = true;
            result = ChangeSampleRateSelf(rate);
        }
    }
    ReportDetail("SampleRate", int64_t(m_SampleRate));
    return result;
}

// Stores the rate directly, without the limit, the lock, the hook or the report of
// ChangeSampleRate, and marks an update as required even if the rate is the same.
void cALGORITHM::SetSampleRate(int32_t rate)
{
    m_SampleRate = rate;
    m_UpdateRequired = true;
}

ZTBufferChain* cALGORITHM::SetBypass(bool bypass)
{
    // A repeated value ends here, so neither the hook nor the report runs twice for one change.
    if (bypass == m_Bypass)
        return nullptr;
    m_Bypass = bypass;
    // While processing is inactive only m_Bypass is updated; the change flag and the hook are left
    // out.
    if (m_ProcessActive) {
        m_BypassChanged = true;
        SetBypassSelf(bypass);
    }
    ReportDetail("isBypassed", bypass);
    return nullptr;
}

namespace {
// Takes the chain over: the caller must not touch it afterwards. A null chain counts as success.
// The result is the status of the freeing step, which runs whatever the send returned.
int32_t SendAndFree(const cALGORITHM& alg, ZTBufferChain* chain)
{
    if (chain == nullptr)
        return eNoErr;
    alg.CallExec(eExecSendBuffers, chain, nullptr, nullptr);
    return alg.CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
}
} // namespace

int32_t cALGORITHM::SetMute(bool mute)
{
    const int32_t result = SendAndFree(*this, SetMuteSelf(mute));
    ReportDetail("isMute", mute);
    return result;
}

int32_t cALGORITHM::SetDelay(int32_t value)
{
    return SendAndFree(*this, SetDelaySelf(value));
}

void cALGORITHM::SetDefaultSkin(const char* skin)
{
    m_DefaultSkin.clear();
    if (skin != nullptr)
        m_DefaultSkin.append(skin);
}

// ---- ports ----

int32_t cALGORITHM::GetIOPortStatus(int32_t kind, int32_t index, int32_t& status)
{
    // The lowest bit of kind picks the side: 1 or 0x11 means inputs, 0 or 0x10 means outputs. When
    // there is no such port, status keeps the caller's value.
    sIO_PORT* port = (kind & 1) ? GetPointerToInputs(index) : GetPointerToOutputs(index);
    if (port == nullptr)
        return kNotForThisSystem;
    status = port->m_Status;
    return eNoErr;
}

int32_t cALGORITHM::SetIOPortStatus(int32_t kind, int32_t index, int32_t status)
{
    sIO_PORT* port = (kind & 1) ? GetPointerToInputs(index) : GetPointerToOutputs(index);
    if (port == nullptr)
        return kNotForThisSystem;
    // Replaces the whole status and keeps the kind bits in it: kind 1 with status 0x10 stores
    // 0x11.
    port->m_Status = kind | status;
    return eNoErr;
}

// When given, values must hold at least one entry for each input port. Bit 0x10 follows whether
// values were supplied, and bit 0x1 is set in both cases; other bits are kept. Null turns 0x11
// into 0x1 and sets the value to 0xFFFF. With no ports the result is null.
sIO_PORT* cALGORITHM::RefreshInputPORTInfo(const int32_t* values)
{
    if (m_InputPorts.empty())
        return nullptr;
    for (size_t i = 0; i < m_InputPorts.size(); ++i) {
        sIO_PORT& port = m_InputPorts[i];
        if (values != nullptr) {
            port.m_Value = values[i];
            port.m_Status |= 0x11;
        } else {
            port.m_Value = 0xFFFF;
            port.m_Status = (port.m_Status & ~0x10) | 0x1;
        }
    }
    return m_InputPorts.data();
}

// Works as for the inputs, except that bit 0x1 is cleared in both cases, so a status of 0x1
// becomes 0x10 with values and 0 without.
sIO_PORT* cALGORITHM::RefreshOutputPORTInfo(const int32_t* values)
{
    if (m_OutputPorts.empty())
        return nullptr;
    for (size_t i = 0; i < m_OutputPorts.size(); ++i) {
        sIO_PORT& port = m_OutputPorts[i];
        if (values != nullptr) {
            port.m_Value = values[i];
            port.m_Status = (port.m_Status & ~0x1) | 0x10;
        } else {
            port.m_Value = 0xFFFF;
            port.m_Status &= ~0x11;
        }
    }
    return m_OutputPorts.data();
}

// The sign is tested before the cast, because a negative index would turn into a huge size_t. The
// pointer refers into the vector and is lost if the vector is resized.
sIO_PORT* cALGORITHM::GetPointerToInputs(int32_t index)
{
    return index >= 0 && size_t(index) < m_InputPorts.size() ? &m_InputPorts[size_t(index)] : nullptr;
}

sIO_PORT* cALGORITHM::GetPointerToOutputs(int32_t index)
{
    return index >= 0 && size_t(index) < m_OutputPorts.size() ? &m_OutputPorts[size_t(index)] : nullptr;
}

// ---- data folders ----

int32_t cALGORITHM::GetDataFolder(FM::ZCStPath& path) const
{
    // Cleared first, so a failed search leaves an empty path rather than an old one.
    path = FM::ZCStPath();
    if (m_CD.pluginFilePath.GetError() != eNoErr)
        return eFMNoSuchSystemFolder;
    return Detail::NoThrowCode([&] {
        std::string relative;
        // Tries at most four levels, nearest first. For a plug-in file /a/b/c/x the candidates are
        // /a/b/c/Data, /a/b/Data, /a/Data and /Data, and the first that is a folder wins.
        for (int k = 1; k <= 4; ++k) {
            relative += "../";
            // The path value is normalised, so "file/.." names the file's folder.
            FM::ZCStPath candidate(m_CD.pluginFilePath, (relative + "Data").c_str());
            if (candidate.GetError() == eNoErr && candidate.IsFolder(true)) {
                path = std::move(candidate);
                return eNoErr;
            }
        }
        return eFMNoSuchSystemFolder;
    });
}

int32_t cALGORITHM::GetDataSubFolder(const char* name, FM::ZCStPath& path) const
{
    FM::ZCStPath folder;
    if (int32_t r = GetDataFolder(folder); r != eNoErr)
        return r;
    // From here path holds the joined name even if the folder turns out to be missing, so callers
    // have to go by the result and not by the path.
    path = FM::ZCStPath(folder, name);
    return path.GetError() == eNoErr && path.IsFolder(true) ? eNoErr : eFMNoSuchSystemFolder;
}

int32_t cALGORITHM::GetPathToFileInDataFolder(const char* name, FM::ZCStPath& path) const
{
    FM::ZCStPath folder;
    // A missing data folder is reported as a missing file, so callers have one error to handle for
    // both.
    if (GetDataFolder(folder) != eNoErr)
        return eFMFileNotFound;
    path = FM::ZCStPath(folder, name);
    return path.GetError() == eNoErr && path.IsFile(true) ? eNoErr : eFMFileNotFound;
}

// ---- the network shell's process code ----

ZCFixedString<31> cALGORITHM::ObtainProcessCodeResourceType(int32_t processorKind, int32_t systemKind, bool alternative)
{
    const bool onLinux = systemKind == kMorrowLinux32 || systemKind == kMorrowLinux64;
    if (!onLinux) {
        if (processorKind == 10)
            return ZCFixedString<31>("GenericMultiCoreProcessor");
        if (processorKind == 11)
            return ZCFixedString<31>("AVXProcessor");
        return ZCFixedString<31>("GenericWinProcess");
    }
    const char* names[3] = {"XLMC", "XLAV", "XLGN"};
    const char* alternatives[3] = {"KLMC", "KLAV", "KLGN"};
    const char** table = alternative ? alternatives : names;
    return ZCFixedString<31>(processorKind == 10 ? table[0] : processorKind == 11 ? table[1] : table[2]);
}

int32_t cALGORITHM::GetMorrowProcess(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity,
                                     size_t* size)
{
    return Detail::NoThrowCode(
        [&] { return DoGetMorrowProcess(processorKind, systemKind, buffer, capacity, size, false); });
}

// Serves three uses: size only, buffer only, or both. Passing neither is refused, as is a system
// kind other than the two Linux ones. The size is zeroed at the start, so it reads 0 after an
// early failure.
int32_t cALGORITHM::DoGetMorrowProcess(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity,
                                       size_t* size, bool retried)
{
    if (size != nullptr)
        *size = 0;
    if ((buffer == nullptr && size == nullptr) || (systemKind != kMorrowLinux32 && systemKind != kMorrowLinux64))
        return kNotForThisSystem;
    FM::ZCStPath container;
    int32_t result = RM::GetContainerPath(*ResourceContainer(), container);
    FM::ZCStPath folder;
    if (result == eNoErr)
        result = systemKind == kMorrowLinux32 ? FM::GetPathToBundleLinux32Folder(container, folder)
                                              : FM::GetPathToBundleLinux64Folder(container, folder);
    if (result != eNoErr)
        return result;

    // Stays false if the host does not answer, which selects the normal names.
    bool wantsAlternative = false;
    CallExec(eExecWantsGenericMultiCore, nullptr, nullptr, &wantsAlternative);
    bool alternative = false;
    if (wantsAlternative) {
        // The presence of the alternative file for kind 10 decides for all kinds, so a bundle
        // without it keeps the normal names even when the host asks for the alternative.
        const FM::ZCStPath probe(folder, ObtainProcessCodeResourceType(10, systemKind, true).c_str());
        alternative = probe.GetError() == eNoErr && probe.IsFile(true);
    }
    const FM::ZCStPath file(folder, ObtainProcessCodeResourceType(processorKind, systemKind, alternative).c_str());
    if (file.GetError() != eNoErr || !file.IsFile(true)) {
        // A missing file for kind 11 is replaced by the one for kind 10, tried once. For other
        // kinds a missing file is an error.
        if (processorKind == 11 && !retried)
            return DoGetMorrowProcess(10, systemKind, buffer, capacity, size, true);
        return eGenericErr;
    }
    FM::ZCStFileRead read(file);
    if (read.GetError() != eNoErr)
        return read.GetError();
    const uint64_t bytes = read.GetFileSize();
    // Set before the capacity check, so a caller whose buffer is too small still learns the size
    // needed: a file of 5000 bytes with capacity 4096 gives eMemBuffTooShort and a size of 5000.
    if (size != nullptr)
        *size = size_t(bytes);
    if (buffer != nullptr) {
        // Nothing is read into a buffer that cannot hold the whole file.
        if (bytes > capacity)
            return eMemBuffTooShort;
        uint64_t got = 0;
        result = read.Read(buffer, bytes, got);
        // A read that succeeds but delivers fewer bytes than the file size is turned into an
        // error, because partial code must not pass as complete.
        if (result == eNoErr && got != bytes)
            result = eMemBuffTooShort;
        if (result == eNoErr)
            ReportDetail("GetMorrowProcess", file.GetNativePathString().c_str());
    }
    return result;
}

// Meant to be called before RetrieveMorrowProcessCode to size its buffer; both go through the same
// lookup, including the change from kind 11 to 10. Any failure gives 0.
size_t cALGORITHM::GetMorrowProcessSize(int32_t processorKind, int32_t systemKind)
{
    size_t size = 0;
    return GetMorrowProcess(processorKind, systemKind, nullptr, 0, &size) == eNoErr ? size : 0;
}

int32_t cALGORITHM::RetrieveMorrowProcessCode(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity)
{
    return GetMorrowProcess(processorKind, systemKind, buffer, capacity, nullptr);
}

ZCFixedString<63> cALGORITHM::GetMorrowProcessorName()
{
    int32_t processorKind = 0;
    void* info = nullptr;
    // The answers come back through the two input arguments here, not through the out pointer.
    CallExec(eExecNetworkProcessorKind, &processorKind, &info, nullptr);
    int32_t systemKind = kMorrowLinux32;
    CallExec(eExecNetworkSystemKind, &systemKind, &info, nullptr);
    // The system kind was preset to a valid value, so info still being null is what shows that the
    // host gave no answer.
    if (info == nullptr || (systemKind != kMorrowLinux32 && systemKind != kMorrowLinux64))
        return ZCFixedString<63>("Error");
    if (processorKind == 10)
        return ZCFixedString<63>("GenericMultiCore");
    if (processorKind == 11)
        return ZCFixedString<63>("AVX");
    return ZCFixedString<63>("Generic");
}

// ---- processing state, transport and musical context ----

void cALGORITHM::SetProcessActive(bool active)
{
    // The hook runs before the member changes, so it can compare the old state with the new one.
    // The meters are reset on every call, also when the state stays the same.
    SetProcessActiveSelf(active);
    m_ProcessActive = active;
    m_MeterManager.ResetAllValue();
    ReportDetail("isProcessActive", active);
}

int32_t cALGORITHM::GetDelayInfo(ZCDelayInfo& info)
{
    // Every word gets the through delay as a start value, so the hook only has to correct the
    // exceptions.
    for (int32_t& word : info.m_Words)
        word = m_ThroughDelay;
    return GetDelayInfoSelf(info);
}

// Merges the given fields into the stored record. A call with tempo 120 and -1 elsewhere changes
// only the tempo, and the hook still receives a complete record. The exact comparison works
// because -1 has an exact floating-point form.
void cALGORITHM::SetMusicInfo(const ZCMusicInfo& info)
{
    // -1 keeps a field as it is.
    if (info.m_Resolution != -1.0f)
        m_MusicInfo.m_Resolution = info.m_Resolution;
    if (info.m_Tempo != -1.0)
        m_MusicInfo.m_Tempo = info.m_Tempo;
    if (info.m_TimeSigDenominator != -1.0f)
        m_MusicInfo.m_TimeSigDenominator = info.m_TimeSigDenominator;
    if (info.m_TimeSigNumerator != -1.0f)
        m_MusicInfo.m_TimeSigNumerator = info.m_TimeSigNumerator;
    SetMusicInfoSelf(m_MusicInfo);
}

void cALGORITHM::SetTimeCodeData(sTolvaTimeCodeType& timeCode)
{
    m_TimeCode = timeCode;
    SetTimeCodeDataSelf(m_TimeCode);
}

void cALGORITHM::SetTrimModeRatio(double ratio)
{
    SetTrimModeRatioSelf(ratio);
}

int32_t cALGORITHM::SetTrackName(const char* first, const char* second)
{
    m_TrackName.clear();
    if (second != nullptr) {
        // At most 63 bytes, never cutting a UTF-8 sequence.
        size_t length = std::strlen(second);
        if (length > 63) {
            length = 63;
            // Looks at the first byte that would be cut off. While it is a continuation byte the
            // cut moves back: with a two-byte character at bytes 62 and 63, length drops from 63
            // to 62 and the whole character is left out.
            while (length > 0 && (static_cast<unsigned char>(second[length]) & 0xC0) == 0x80)
                --length;
        }
        m_TrackName.append(second, length);
    }
    // The hook gets the original strings, so a plug-in can use the full name. A null second string
    // has left m_TrackName empty.
    SetTrackNameSelf(first, second);
    return eNoErr;
}

int32_t cALGORITHM::TransportChange(bool playing, bool recording, int32_t position, int32_t length)
{
    return TransportChangeSelf(playing, recording, position, length);
}

namespace {
// Side-chain inputs are left out of the channel format: 3 inputs of which 1 is a side chain count
// as 2, so with 2 outputs the instance is stereo.
int32_t MainInputs(cALGORITHM& alg)
{
    return alg.GetNumInputs() - alg.GetNumSideChainInputs();
}
} // namespace

bool cALGORITHM::IsMono()
{
    return MainInputs(*this) == 1 && GetNumOutputs() == 1;
}

bool cALGORITHM::IsStereo()
{
    return MainInputs(*this) == 2 && GetNumOutputs() == 2;
}

bool cALGORITHM::IsMono2Stereo()
{
    return MainInputs(*this) == 1 && GetNumOutputs() == 2;
}

// ---- processors and process-code descriptions ----

int32_t cALGORITHM::SetCurrentProcessor(const SProcessorSpec& processor)
{
    // The lookup fills a local record first, so an unknown processor leaves the current
    // requirements as they were.
    ProcessMemory::SDSPReqRes found;
    if (!m_ProcCodeManager.GetDSPReqResForSpecificProcessor(processor, found))
        return eGenericErr;
    m_DSPReqRes = found;
    return eNoErr;
}

int32_t cALGORITHM::GetDSPReqRes(ProcessMemory::SDSPReqRes* record)
{
    if (record == nullptr)
        return eNoErr;
    // The caller must set StructVersion beforehand; the two resource numbers are written only for
    // version 3.
    if (record->StructVersion == 3) {
        record->ResID = GetCodeResID();
        record->IdleResID = GetIdleCodeResID();
    }
    // Whatever processor the caller had entered is replaced by the current one before the lookup.
    record->Processor = m_DSPReqRes.Processor;
    m_ProcCodeManager.GetDSPReqResForSpecificProcessor(record->Processor, *record);
    return eNoErr;
}

// Builds version|name|type. If the plug-in path is in error the version part stays empty and the
// key starts with the bar, so the number of parts does not change.
ZCFixedString<255> cALGORITHM::GetProcessCodeBinaryKey()
{
    ZCFixedString<255> key;
    ZCFixedString<255> version;
    if (m_CD.pluginFilePath.GetError() == eNoErr)
        Utils::GetVersionString(m_CD.pluginFilePath, version, false);
    key.append(version.c_str());
    key.append("|");
    key.append(m_AlgName.c_str());
    key.append("|");
    key.append(m_AlgType.Text().c_str());
    return key;
}

int32_t cALGORITHM::GetProcessCodeManagerXML(XML::CXMLElement& element)
{
    m_ProcCodeManager.WriteToXML(&element);
    return eNoErr;
}

// Wraps the same XML in its own root element and writes it as text into the memory object, for
// callers that have no element to fill.
int32_t cALGORITHM::GetProcessCodeManagerMemObj(Utils::ZCStMemObj& memory)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement element("ProcessCodeManager", "");
        m_ProcCodeManager.WriteToXML(&element);
        XML::CXMLTreeBuilder writer(element);
        writer.WriteToZCStMemObj(memory);
        return eNoErr;
    });
}

int32_t cALGORITHM::GetPluginResource(const ZCResKey& key, Utils::ZCStMemObj& data)
{
    return RM::GetRawResourceData(*ResourceContainer(), key, data);
}

int32_t cALGORITHM::GetVersNumString(ZCFixedStringBase& text, bool withoutPrivateBuild)
{
    if (m_CD.pluginFilePath.GetError() != eNoErr)
        return m_CD.pluginFilePath.GetError();
    return Utils::GetVersionString(m_CD.pluginFilePath, text, withoutPrivateBuild);
}

void cALGORITHM::AdjustProcessCodeDescriptions()
{
    if (m_DescriptionsAdjusted)
        return;
    AdjustProcessCodeDescriptionsSelf();
    // Set only after the hook has returned, so a hook that leaves by an exception is run again on
    // the next call.
    m_DescriptionsAdjusted = true;
}

TOLVA_END_NAMESPACE
