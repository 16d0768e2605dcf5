// The algorithm's process code: the choice of the native process module and
// DSP code resources, their sizes and their relocation into program memory.
#include "algorithm/LocateInfo.h"
#include "algorithm/cALGORITHM.h"
#include "component/ZCCPUInfo.h"
#include "files/FMBundles.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <cstring>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int32_t kNotNativeCode = -5002;
constexpr uint32_t kNativeCodeType = 0x20202020; // four blanks

struct NativeModuleRow {
    int32_t kind;
    const char* name;
    const char* description;
};
constexpr NativeModuleRow kNativeModules[] = {
    {eMultiCoreAVXProcessor, "AVXProcessor", "AVX Core Architecture"},
    {eGenericProcessor, "GenericWinProcess", "x86 (Generic)"},
    {eGenericMultiCoreProcessor, "GenericMultiCoreProcessor", "Generic Core Architecture"},
};

// The lists of a DSP code resource, checked against its size: every count
// fits, every index lies inside the code.
struct DSPCode {
    std::vector<uint32_t> outputs, inputs, relocations, code;
    uint32_t words = 0;
};

int32_t ReadWord(const uint8_t* bytes, size_t size, size_t& at, uint32_t& word)
{
    if (size < 4 || at > size - 4)
        return eMemBuffTooShort;
    word = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
    at += 4;
    return eNoErr;
}

int32_t ReadList(const uint8_t* bytes, size_t size, size_t& at, std::vector<uint32_t>& list)
{
    uint32_t count = 0;
    if (int32_t r = ReadWord(bytes, size, at, count); r != eNoErr)
        return r;
    if (count > (size - at) / 4)
        return eMemBuffTooShort;
    list.resize(count);
    for (uint32_t& word : list)
        ReadWord(bytes, size, at, word);
    return eNoErr;
}

// Code words are 32-bit words of the resource, whatever the processing word size.
int32_t ParseDSPCode(const void* data, size_t size, DSPCode& out, bool withCode)
{
    if (data == nullptr)
        return eMemBuffTooShort;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t at = 0;
    int32_t r = ReadList(bytes, size, at, out.outputs);
    if (r == eNoErr)
        r = ReadList(bytes, size, at, out.inputs);
    if (r == eNoErr)
        r = ReadList(bytes, size, at, out.relocations);
    if (r == eNoErr)
        r = ReadWord(bytes, size, at, out.words);
    if (r != eNoErr)
        return r;
    if (out.words > (size - at) / 4)
        return eMemBuffTooShort;
    for (const auto* list : {&out.outputs, &out.inputs, &out.relocations})
        for (uint32_t index : *list)
            if (index >= out.words)
                return eOutOfRangeNumber;
    if (withCode) {
        out.code.resize(out.words);
        for (uint32_t& word : out.code)
            ReadWord(bytes, size, at, word);
    }
    return eNoErr;
}

} // namespace

int32_t cALGORITHM::ExtractCodeNumFromDSP(const char* type, int16_t id, int32_t& size)
{
    return Detail::NoThrowCode([&] {
        RM::ZCStRes resource(*ResourceContainer(), type, id);
        if (resource.GetError() != eNoErr)
            return resource.GetError();
        DSPCode code;
        const int32_t r = ParseDSPCode(resource.GetResData(), resource.GetResSize(), code, false);
        if (r == eNoErr)
            size = int32_t(code.words);
        return r;
    });
}

void cALGORITHM::FixCodeSizes()
{
    if (m_IsNative)
        return;
    int32_t size = 0;
    if (ExtractCodeNumFromDSP(kDSP56kCodeResourceType, GetCodeResID(), size) != eNoErr)
        return;
    m_ProcCodeManager.FixCodeNum(GetCodeResID(), size);
    m_DSPReqRes.InternalP = uint32_t(size);
    if (ExtractCodeNumFromDSP(kDSP56kCodeResourceType, GetIdleCodeResID(), size) == eNoErr) {
        m_ProcCodeManager.FixIdleCodeNum(GetIdleCodeResID(), size);
        m_DSPReqRes.IdleInternalP = uint32_t(size);
    }
}

ZTBufferChain* cALGORITHM::RelocateDSPCode(int32_t*, int32_t*, const char* type, int16_t id, int32_t wordOffset)
{
    Detail::NoThrowCode([&] {
        RM::ZCStRes resource(*ResourceContainer(), type, id);
        if (resource.GetError() != eNoErr)
            return resource.GetError();
        DSPCode code;
        if (int32_t r = ParseDSPCode(resource.GetResData(), resource.GetResSize(), code, true); r != eNoErr)
            return r;
        // Port numbers in the code must name existing ports: nothing is sent otherwise.
        for (uint32_t index : code.outputs)
            if (code.code[index] >= m_OutputPorts.size())
                return eOutOfRangeNumber;
        for (uint32_t index : code.inputs)
            if (code.code[index] >= m_InputPorts.size())
                return eOutOfRangeNumber;
        const sIO_PORT* outputs = GetPointerToOutputs(0);
        const sIO_PORT* inputs = GetPointerToInputs(0);
        std::vector<uint32_t> words = code.code;
        for (uint32_t index : code.outputs)
            words[index] = uint32_t(outputs[code.code[index]].m_Value);
        for (uint32_t index : code.inputs)
            words[index] = uint32_t(inputs[code.code[index]].m_Value);
        for (uint32_t index : code.relocations)
            words[index] += uint32_t(wordOffset);

        ZTBufferChain request{};
        request.memoryKind = ZPAPI_PROCESS_MEMORY::eProgramMemory;
        request.memoryOperation = m_ToWRITE;
        request.reference = m_ExecRefCon;
        request.wordOffset = wordOffset;
        request.wordCount = int32_t(words.size());
        ZTBufferChain* buffer = nullptr;
        int32_t r = CallExec(eExecNewBuffer, &request, nullptr, &buffer);
        if (r != eNoErr || buffer == nullptr)
            return r != eNoErr ? r : eGenericErr;
        const size_t wordSize = size_t(m_DSPWordSize > 0 ? m_DSPWordSize : 4);
        if (buffer->data != nullptr)
            for (size_t i = 0; i < words.size(); ++i) {
                uint8_t* into = static_cast<uint8_t*>(buffer->data) + i * wordSize;
                if (m_ConvertInt != nullptr)
                    m_ConvertInt(int32_t(words[i]), into);
                else
                    std::memcpy(into, &words[i], wordSize < 4 ? wordSize : 4);
            }
        CallExec(eExecSendBuffersAndWait, buffer, nullptr, nullptr);
        CallExec(eExecFreeBuffers, buffer, nullptr, nullptr);
        return eNoErr;
    });
    return nullptr;
}

int32_t cALGORITHM::ReallocateDSPIOs()
{
    Detail::NoThrowCode([&] {
        RM::ZCStRes resource(*ResourceContainer(), kDSP56kCodeResourceType, GetCodeResID());
        if (resource.GetError() != eNoErr)
            return resource.GetError();
        DSPCode code;
        if (int32_t r = ParseDSPCode(resource.GetResData(), resource.GetResSize(), code, true); r != eNoErr)
            return r;
        ZTBufferChain* chain = nullptr;
        int32_t r = eNoErr;
        auto add = [&](uint32_t index, const std::vector<sIO_PORT>& ports) {
            if (r != eNoErr)
                return;
            const uint32_t port = code.code[index];
            if (port >= ports.size()) {
                r = eOutOfRangeNumber;
                return;
            }
            ZTBufferChain request{};
            request.memoryKind = ZPAPI_PROCESS_MEMORY::eProgramMemory;
            request.memoryOperation = m_ToWRITE;
            request.reference = m_ExecRefCon;
            request.wordOffset = m_CodeOfs + int32_t(index);
            request.wordCount = 1;
            ZTBufferChain* buffer = nullptr;
            r = CallExec(eExecNewBuffer, &request, nullptr, &buffer);
            if (r != eNoErr || buffer == nullptr) {
                r = r != eNoErr ? r : eGenericErr;
                return;
            }
            if (buffer->data != nullptr) {
                if (m_ConvertInt != nullptr)
                    m_ConvertInt(ports[port].m_Value, buffer->data);
                else
                    std::memcpy(buffer->data, &ports[port].m_Value, 4);
            }
            ZTBufferChain* joined = nullptr;
            CallExec(eExecChainBuffers, chain, buffer, &joined);
            chain = joined != nullptr ? joined : buffer;
        };
        for (uint32_t index : code.outputs)
            add(index, m_OutputPorts);
        for (uint32_t index : code.inputs)
            add(index, m_InputPorts);
        if (chain != nullptr) {
            if (r == eNoErr)
                CallExec(eExecSendBuffersAndWait, chain, nullptr, nullptr);
            CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
        }
        return r;
    });
    return eNoErr;
}

int32_t cALGORITHM::Locate(LocateInfo* info, int32_t* inputs, int32_t* outputs)
{
    if (info == nullptr)
        return eOutOfRangeNumber;
    return Detail::NoThrowCode([&] {
        m_LocatedCodeType = ZCFourCC(info->codeType);
        m_CodeOfs = info->codeOffset;
        m_StatesOfs = info->statesOffset;
        m_CoefsOfs = info->coefsOffset;
        m_IdleCodeOfs = info->idleCodeOffset;
        RefreshInputPORTInfo(inputs);
        RefreshOutputPORTInfo(outputs);
        RelocateDSPCode(inputs, outputs, kDSP56kCodeResourceType, GetCodeResID(), m_CodeOfs);
        RM::ZCStRes idle(*ResourceContainer(), kDSP56kCodeResourceType, GetIdleCodeResID());
        if (idle.GetError() == eNoErr)
            RelocateDSPCode(inputs, outputs, kDSP56kCodeResourceType, GetIdleCodeResID(), m_IdleCodeOfs);
        return eNoErr;
    });
}

int32_t cALGORITHM::GetNativeProcessDetails(ZCFixedString<31>& type, ZCFixedString<1023>& path,
                                            ZCFixedString<63>& description)
{
    FM::ZCStPath container;
    int32_t result = RM::GetContainerPath(*ResourceContainer(), container);
    FM::ZCStPath folder;
    if (result == eNoErr)
        result = FM::GetPathToBundleDLLFolder(container, folder);
    if (result != eNoErr)
        return result;

    int32_t kind = ZCCPUInfo().GetProcessorType();
    if (m_CD.pluginFilePath.GetError() == eNoErr) {
        const FM::ZCStPath beside(m_CD.pluginFilePath.GetParentDirectory().c_str());
        if (Utils::IsExistSpecificDiagnosticsFolder(beside, "generic_multicore_processor"))
            kind = eGenericMultiCoreProcessor;
    }
    constexpr size_t rows = sizeof(kNativeModules) / sizeof(kNativeModules[0]);
    bool previousMissing = false;
    for (size_t row = 0; row < rows; ++row) {
        const NativeModuleRow& entry = kNativeModules[row];
        if (entry.kind != kind && !previousMissing && row + 1 != rows)
            continue;
        ZCFixedString<63> file(entry.name);
        file.append(".so");
        const FM::ZCStPath module(folder, file.c_str());
        if (module.GetError() == eNoErr && module.IsFile(true)) {
            type = entry.name;
            path = module.GetNativePathString().c_str();
            description = entry.description;
            return eNoErr;
        }
        previousMissing = true;
    }
    return eFMFileNotFound;
}

int32_t cALGORITHM::GetNativeProcessDLLPath(ZCFixedString<1023>& path, ZCFixedString<63>& description)
{
    path = "x86 (Generic)";
    description = "????";
    if (uint32_t(m_LocatedCodeType) != kNativeCodeType)
        return kNotNativeCode;
    ZCFixedString<31> type;
    return GetNativeProcessDetails(type, path, description);
}

int32_t cALGORITHM::GetPathToNativeProcessDLL(FM::ZCStPath& out)
{
    ZCFixedString<1023> path;
    ZCFixedString<63> description;
    const int32_t result = GetNativeProcessDLLPath(path, description);
    out = FM::ZCStPath(path.c_str());
    return result;
}

int32_t cALGORITHM::GetNativeProcessResourceType(ZCFixedString<31>& type, char* description)
{
    type = "????";
    if (uint32_t(m_LocatedCodeType) != kNativeCodeType)
        return kNotNativeCode;
    ZCFixedString<1023> path;
    ZCFixedString<63> text;
    const int32_t result = GetNativeProcessDetails(type, path, text);
    if (description != nullptr)
        std::memcpy(description, text.c_str(), text.length() + 1);
    return result;
}

ZCFixedString<63> cALGORITHM::GetNativeProcessResourceType() const
{
    ZCFixedString<31> type;
    char description[64] = {};
    const_cast<cALGORITHM*>(this)->GetNativeProcessResourceType(type, description);
    return ZCFixedString<63>(description);
}

int32_t cALGORITHM::ReadAndDecryptNativeCode(Utils::ZCStMemObj& memory, ZCFourCC type)
{
    ZCFixedString<31> resourceType;
    if (uint32_t(type) == 0) {
        if (int32_t r = GetNativeProcessResourceType(resourceType, nullptr); r != eNoErr)
            return r;
    } else {
        resourceType = type.Text().c_str();
    }
    return RM::GetRawResourceData(*ResourceContainer(), ZCResKey(resourceType.c_str(), GetCodeResID()), memory);
}

TOLVA_END_NAMESPACE
