// Process-memory buffers: requests, chains, the coefficient images and the
// state and external-memory initialisers. Every buffer is made, joined, sent
// and freed through the execution callback.
#include "algorithm/ProcessMemorySpaces.h"
#include "algorithm/ZSProcessMemoryRequest.h"
#include "algorithm/cALGORITHM.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

TOLVA_BEGIN_NAMESPACE

using ProcessMemory::sEXT_BUFF;
using namespace ZPAPI_PROCESS_MEMORY;

namespace {

using namespace ProcessMemorySpaces;

// IsSharedExternalInitialized takes a block that begins with this text, terminator included, as
// not yet initialised.
constexpr char kUninitializedSharedText[] = "Call me Ishmael";

// The size of the data area, used as the limit for every copy into a buffer: 16 words of 3 bytes
// give 48. A null buffer, missing data or a count or word size below 1 gives 0, so callers need no
// separate null test before copying.
size_t DataBytes(const ZTBufferChain* buffer, int32_t wordSize)
{
    if (buffer == nullptr || buffer->data == nullptr || buffer->wordCount <= 0 || wordSize <= 0)
        return 0;
    return size_t(buffer->wordCount) * size_t(wordSize);
}

// Writes values one after the other through a converter, advancing by the
// bytes each reports and never past the data area.
template <class Write> void FillWords(ZTBufferChain* buffer, int32_t wordSize, int32_t count, Write write)
{
    const size_t bytes = DataBytes(buffer, wordSize);
    auto* data = static_cast<uint8_t*>(buffer != nullptr ? buffer->data : nullptr);
    size_t position = 0;
    // A whole word must still fit before the converter is called. With two 4-byte words the area
    // has 8 bytes, so the loop stops at position 8 even if count is larger.
    for (int32_t i = 0; i < count && position + size_t(wordSize) <= bytes; ++i) {
        const int32_t used = write(i, data + position);
        // Without progress the next value would land on the same place, so a converter that
        // reports nothing written ends the filling.
        if (used <= 0)
            break;
        position += size_t(used);
    }
}

} // namespace

// Describes the wanted memory in a request header and lets the execution callback make the buffer.
// Null means that the callback reported an error. The caller owns the result and has to pass it on
// or free it, for example with SendAndFreeBuffers.
ZTBufferChain* cALGORITHM::NewBuffer(int32_t kind, int32_t operation, int32_t coefFlag, int32_t offset, int32_t count,
                                     int32_t external)
{
    BUFFER_HEADER request{};
    request.data = nullptr;
    request.next = nullptr;
    request.memoryKind = kind;
    request.memoryOperation = operation;
    request.coefficientFlag = coefFlag;
    request.reference = m_ExecRefCon;
    request.externalWord = external;
    request.wordOffset = offset;
    request.wordCount = count;
    ZTBufferChain* buffer = nullptr;
    if (CallExec(eExecNewBuffer, &request, nullptr, &buffer) != 0)
        return nullptr;
    return buffer;
}

// Covers the whole block. A null block gives null, so the result of GetExternalBuffer can be
// passed in unchecked.
ZTBufferChain* cALGORITHM::NewBuffer(int32_t kind, int32_t operation, int32_t coefFlag, const sEXT_BUFF* block)
{
    if (block == nullptr)
        return nullptr;
    return NewBuffer(kind, operation, coefFlag, int32_t(block->Offset), int32_t(block->theSize),
                     int32_t(block->ExternalRef));
}

// Callers must go on with the returned chain, since the callback decides which buffer heads it.
// Null inputs are handed over as they are.
ZTBufferChain* cALGORITHM::ChainBufs(ZTBufferChain* first, ZTBufferChain* second)
{
    ZTBufferChain* joined = nullptr;
    if (CallExec(eExecChainBuffers, first, second, &joined) != 0)
        return nullptr;
    return joined;
}

int32_t cALGORITHM::FreeBuffers(ZTBufferChain*& chain)
{
    if (chain == nullptr)
        return eNoErr;
    const int32_t status = CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
    // Cleared even if the callback reports an error, so the same variable cannot free the chain
    // twice.
    chain = nullptr;
    return status;
}

// Here operation selects the callback's function, such as eExecSendBuffers; it is not a memory
// operation like m_ToWRITE.
int32_t cALGORITHM::SendBuffers(ZTBufferChain* chain, int32_t operation)
{
    if (chain == nullptr)
        return eNoErr;
    return CallExec(operation, chain, nullptr, nullptr);
}

// With send false the chain is only freed. Either way it is gone afterwards and the caller's
// pointer is null; the result is the status of the freeing.
int32_t cALGORITHM::SendAndFreeBuffers(ZTBufferChain*& chain, int32_t operation, bool send)
{
    if (chain == nullptr)
        return eNoErr;
    if (send)
        SendBuffers(chain, operation);
    return FreeBuffers(chain);
}

// Clears the link after the pending meter chain's last buffer, so a walk along the chain ends
// there.
void cALGORITHM::BreakChainAtLastBuffer()
{
    if (m_PendingMeterChainLast != nullptr)
        m_PendingMeterChainLast->next = nullptr;
}

// Offsets count from the start of this algorithm's states: with m_StatesOfs at 100, offset 5 asks
// for word 105. Null while the process is not active, which the read, write and read-write forms
// pass on.
ZTBufferChain* cALGORITHM::PrepareStatesBuffer(int32_t operation, int32_t offset, int32_t count)
{
    if (!m_ProcessActive)
        return nullptr;
    return NewBuffer(eStatesMemory, operation, 0, m_StatesOfs + offset, count, 0);
}

ZTBufferChain* cALGORITHM::PrepareStatesReadBuffer(int32_t offset, int32_t count)
{
    return PrepareStatesBuffer(m_ToREAD, offset, count);
}

ZTBufferChain* cALGORITHM::PrepareStatesWriteBuffer(int32_t offset, int32_t count)
{
    return PrepareStatesBuffer(m_ToWRITE, offset, count);
}

ZTBufferChain* cALGORITHM::PrepareStatesReadWriteBuffer(int32_t offset, int32_t count)
{
    return PrepareStatesBuffer(m_ToREADWRITE, offset, count);
}

// Prepares nothing while bypassed, so that normal coefficients do not replace the bypass ones;
// PrepareCoefBufferWithBypass serves both states.
ZTBufferChain* cALGORITHM::PrepareCoefBuffer(int32_t offset, int32_t count, const uint8_t* source, bool send)
{
    if (!send || !m_ProcessActive || m_Bypass)
        return nullptr;
    ZTBufferChain* buffer = NewBuffer(eCoefsMemory, m_ToWRITE, 1, m_CoefsOfs + offset, count, 0);
    const size_t bytes = DataBytes(buffer, m_DSPWordSize);
    // The length comes from the buffer, so source must hold as many words as the buffer has room
    // for.
    if (source != nullptr && bytes > 0)
        std::memcpy(buffer->data, source, bytes);
    return buffer;
}

ZTBufferChain* cALGORITHM::PrepareCoefBufferWithBypass(int32_t offset, int32_t count, bool send)
{
    if (!send || !m_ProcessActive)
        return nullptr;
    ZTBufferChain* buffer = NewBuffer(eCoefsMemory, m_ToWRITE, 1, m_CoefsOfs + offset, count, 0);
    const std::vector<uint8_t>& image = m_Bypass ? m_BypassCoefs[m_ActiveSetup] : m_Coefs[m_ActiveSetup];
    const size_t bytes = DataBytes(buffer, m_DSPWordSize);
    // Without a data area, or with a negative offset, the buffer is returned unfilled.
    if (bytes == 0 || offset < 0 || m_DSPWordSize <= 0)
        return buffer;
    // Only the part of the request that lies inside the image is copied.
    const size_t start = size_t(offset) * size_t(m_DSPWordSize);
    // With 3-byte words, an image of 300 bytes and offset 90, start is 270. A request for 20 words
    // has 60 bytes of room, but only the remaining 30 are copied.
    if (start < image.size())
        std::memcpy(buffer->data, image.data() + start, std::min(bytes, image.size() - start));
    return buffer;
}

// The end of the request is summed in 64 bits, so large values cannot wrap past the check. In a
// block of 1000 words, offset 900 with count 100 is accepted and count 101 is refused.
ZTBufferChain* cALGORITHM::PrepareExtBuffer(const sEXT_BUFF* block, int32_t operation, int32_t offset, int32_t count)
{
    if (!m_ProcessActive || block == nullptr)
        return nullptr;
    // The request must lie inside the block.
    if (offset < 0 || count < 0 || int64_t(offset) + int64_t(count) > int64_t(block->theSize))
        return nullptr;
    // One buffer addresses one memory, so a block that spans both X and Y gets null here, as does
    // an unknown space.
    int32_t kind;
    if (block->memSpace == kXMEM)
        kind = eExternalXMemory;
    else if (block->memSpace == kYMEM)
        kind = eExternalYMemory;
    else
        return nullptr;
    return NewBuffer(kind, operation, 0, int32_t(block->Offset) + offset, count, int32_t(block->ExternalRef));
}

ZTBufferChain* cALGORITHM::PrepareExtReadBuffer(const sEXT_BUFF* block, int32_t offset, int32_t count)
{
    return PrepareExtBuffer(block, m_ToREAD, offset, count);
}

ZTBufferChain* cALGORITHM::PrepareExtWriteBuffer(const sEXT_BUFF* block, int32_t offset, int32_t count)
{
    return PrepareExtBuffer(block, m_ToWRITE, offset, count);
}

ZTBufferChain* cALGORITHM::PrepareExtReadWriteBuffer(const sEXT_BUFF* block, int32_t offset, int32_t count)
{
    return PrepareExtBuffer(block, m_ToREADWRITE, offset, count);
}

// UpdateAlg may supply its own chain; only if it answers null is the complete active image packed
// into one buffer. With send set the chain is sent and freed here and the result is null, so null
// does not signal an error. Otherwise the caller owns the chain.
ZTBufferChain* cALGORITHM::UpdateDSPCoefs(bool send)
{
    ZTBufferChain* chain = UpdateAlg();
    if (chain == nullptr) {
        // The bypass image has to be brought up to date before it is copied below.
        if (m_Bypass)
            SetBypassCoefsSelf(true);
        chain = NewBuffer(eCoefsMemory, m_ToWRITE, 1, m_CoefsOfs, GetCoefsNum(), 0);
        const std::vector<uint8_t>& image = m_Bypass ? m_BypassCoefs[m_ActiveSetup] : m_Coefs[m_ActiveSetup];
        // Limited by both sides, since the buffer and the image may differ in size.
        const size_t bytes = std::min(DataBytes(chain, m_DSPWordSize), image.size());
        if (bytes > 0)
            std::memcpy(chain->data, image.data(), bytes);
    }
    if (send && chain != nullptr) {
        CallExec(eExecSendBuffers, chain, nullptr, nullptr);
        CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
        return nullptr;
    }
    return chain;
}

// Makes and fills the buffer but does not send it; InitOneState is the form that also sends and
// frees. Unlike PrepareStatesBuffer it does not look at m_ProcessActive.
ZTBufferChain* cALGORITHM::SetSingleStateInt(int32_t offset, int32_t value)
{
    ZTBufferChain* buffer = NewBuffer(eStatesMemory, m_ToWRITE, 0, m_StatesOfs + offset, 1, 0);
    FillWords(buffer, m_DSPWordSize, 1, [&](int32_t, void* to) { return m_ConvertInt(value, to); });
    return buffer;
}

ZTBufferChain* cALGORITHM::SetSingleStateFloat(int32_t offset, double value)
{
    ZTBufferChain* buffer = NewBuffer(eStatesMemory, m_ToWRITE, 0, m_StatesOfs + offset, 1, 0);
    FillWords(buffer, m_DSPWordSize, 1, [&](int32_t, void* to) { return m_ConvertFrac(value, to); });
    return buffer;
}

// The overload chooses the number format: an int32_t goes through m_ConvertInt and a float through
// m_ConvertFrac, so 1 and 1.0f need not give the same word.
void cALGORITHM::InitOneState(int32_t offset, int32_t value)
{
    ZTBufferChain* buffer = SetSingleStateInt(offset, value);
    SendAndFreeBuffers(buffer, eExecSendBuffers, true);
}

void cALGORITHM::InitOneState(int32_t offset, float value)
{
    ZTBufferChain* buffer = SetSingleStateFloat(offset, double(value));
    SendAndFreeBuffers(buffer, eExecSendBuffers, true);
}

// values must hold count entries. If it is null, the buffer is still sent, with the data area as
// the callback delivered it.
void cALGORITHM::InitStatesBuffer(int32_t offset, const int32_t* values, int32_t count)
{
    ZTBufferChain* buffer = NewBuffer(eStatesMemory, m_ToWRITE, 0, m_StatesOfs + offset, count, 0);
    if (values != nullptr)
        FillWords(buffer, m_DSPWordSize, count, [&](int32_t i, void* to) { return m_ConvertInt(values[i], to); });
    SendAndFreeBuffers(buffer, eExecSendBuffers, true);
}

void cALGORITHM::InitStatesBuffer(int32_t offset, const double* values, int32_t count)
{
    ZTBufferChain* buffer = NewBuffer(eStatesMemory, m_ToWRITE, 0, m_StatesOfs + offset, count, 0);
    if (values != nullptr)
        FillWords(buffer, m_DSPWordSize, count, [&](int32_t i, void* to) { return m_ConvertFrac(values[i], to); });
    SendAndFreeBuffers(buffer, eExecSendBuffers, true);
}

namespace {
// The X and Y buffers of one block filled by the same writer: 'XMEM' answers
// the X buffer, the others the X (possibly null) and Y buffers joined.
template <class Fill>
ZTBufferChain* InitExternal(cALGORITHM& alg, const sEXT_BUFF& block, int32_t count, int32_t operation, Fill fill)
{
    ZTBufferChain* x = nullptr;
    ZTBufferChain* y = nullptr;
    // An 'LMEM' block passes through both branches, so fill runs twice and must start from its
    // first value each time, as FillWords does.
    if (block.memSpace == kXMEM || block.memSpace == kLMEM) {
        x = alg.NewBuffer(eExternalXMemory, operation, 0, int32_t(block.Offset), count, int32_t(block.ExternalRef));
        fill(x);
    }
    // A lone X buffer needs no joining, so the callback is not asked to chain it.
    if (block.memSpace == kXMEM)
        return x;
    if (block.memSpace == kYMEM || block.memSpace == kLMEM) {
        y = alg.NewBuffer(eExternalYMemory, operation, 0, int32_t(block.Offset), count, int32_t(block.ExternalRef));
        fill(y);
    }
    return alg.ChainBufs(x, y);
}

// An external block written from an array: the count is clamped to the
// block, and only whole groups of wordsPerValue words are written.
template <class T, class Write>
ZTBufferChain* InitExternalFromValues(cALGORITHM& alg, int32_t index, const T* values, int32_t count,
                                      int32_t wordsPerValue, Write write)
{
    const sEXT_BUFF* block = alg.GetExternalBuffer(index);
    if (block == nullptr || int32_t(block->theSize) <= 0)
        return nullptr;
    count = std::clamp(count, 0, int32_t(block->theSize));
    // For a block of 100 words, a count of 150 is first clamped to 100. With two words per value a
    // count of 7 writes 6 words, though the buffer is still requested for 7.
    const int32_t words = (count / wordsPerValue) * wordsPerValue;
    return InitExternal(alg, *block, count, alg.getToWRITE(), [&](ZTBufferChain* buffer) {
        if (values != nullptr)
            FillWords(buffer, alg.GetDSPWordSize(), words, write);
    });
}
} // namespace

// The values stay integers here, while the float and double overloads go through m_ConvertFrac.
// All of them return the chain unsent, and the caller has to send and free it.
ZTBufferChain* cALGORITHM::InitExternalFromArray(int32_t index, const int32_t* values, int32_t count)
{
    return InitExternalFromValues(*this, index, values, count, 1,
                                  [&](int32_t i, void* to) { return m_ConvertInt(values[i], to); });
}

ZTBufferChain* cALGORITHM::InitExternalFromArray(int32_t index, const float* values, int32_t count)
{
    return InitExternalFromValues(*this, index, values, count, 1,
                                  [&](int32_t i, void* to) { return m_ConvertFrac(double(values[i]), to); });
}

ZTBufferChain* cALGORITHM::InitExternalFromArray(int32_t index, const double* values, int32_t count)
{
    return InitExternalFromValues(*this, index, values, count, 1,
                                  [&](int32_t i, void* to) { return m_ConvertFrac(values[i], to); });
}

ZTBufferChain* cALGORITHM::InitExternalFromArray(int32_t index, const cmplx* values, int32_t count)
{
    // count words hold count / 2 pairs, real part first.
    return InitExternalFromValues(*this, index, values, count, 2, [&](int32_t i, void* to) {
        // Words 4 and 5 both come from pair 2, first its real and then its imaginary part.
        const cmplx& pair = values[i / 2];
        return m_ConvertFrac(double(i % 2 == 0 ? pair.re : pair.im), to);
    });
}

// The request names the whole block with m_ToINIT, but only the first word of the data area
// receives the value. An 'LMEM' block gets this in both its X and its Y buffer.
ZTBufferChain* cALGORITHM::InitOneExternalByPtr(const sEXT_BUFF* block, double value)
{
    if (block == nullptr || int32_t(block->theSize) <= 0)
        return nullptr;
    return InitExternal(*this, *block, int32_t(block->theSize), m_ToINIT, [&](ZTBufferChain* buffer) {
        FillWords(buffer, m_DSPWordSize, 1, [&](int32_t, void* to) { return m_ConvertFrac(value, to); });
    });
}

// An index out of range turns into a null block and so into a null result.
ZTBufferChain* cALGORITHM::InitOneExternal(int32_t index, double value)
{
    return InitOneExternalByPtr(GetExternalBuffer(index), value);
}

// Writes total words piece by piece: 10 words with a chunk of 4 go out as 4, 4 and 2. The caller
// chooses the memory kind and must keep total within the block and the values, as neither is
// checked against it here.
int32_t cALGORITHM::SendFreeAndSplitIntoSmallBuffers(int32_t kind, int32_t total, const sEXT_BUFF* block,
                                                     const int32_t* values, uint32_t pause, int32_t chunk)
{
    if (total < 1)
        return eNoErr;
    // A chunk below 1 would never advance.
    if (chunk < 1 || block == nullptr)
        return eGenericErr;
    chunk = std::min(chunk, total);
    int32_t result = eNoErr;
    for (int32_t offset = 0; offset < total; offset += chunk) {
        const int32_t count = std::min(chunk, total - offset);
        ZTBufferChain* buffer =
            NewBuffer(kind, m_ToWRITE, 0, int32_t(block->Offset) + offset, count, int32_t(block->ExternalRef));
        if (buffer == nullptr) {
            // The error is remembered, but the remaining pieces are still sent.
            result = eGenericErr;
        } else {
            if (values != nullptr)
                FillWords(buffer, m_DSPWordSize, count,
                          [&](int32_t i, void* to) { return m_ConvertInt(values[offset + i], to); });
            // Waits for the transfer, because the buffer is freed straight afterwards.
            CallExec(eExecSendBuffersAndWait, buffer, nullptr, nullptr);
            CallExec(eExecFreeBuffers, buffer, nullptr, nullptr);
        }
        // The pause is in milliseconds and follows each piece, the last one included.
        if (m_IsMorrow && pause != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    return result;
}

// False if the block or the buffer is missing, or if the marker text is found. The text takes 16
// bytes with its terminator, so 16 words have room for it at any word size. A data area too small
// for the text counts as initialised.
bool cALGORITHM::IsSharedExternalInitialized(int32_t index)
{
    const sEXT_BUFF* block = GetExternalBuffer(index);
    if (block == nullptr)
        return false;
    ZTBufferChain* buffer =
        NewBuffer(eExternalXMemory, m_ToREAD, 0, int32_t(block->Offset), 16, int32_t(block->ExternalRef));
    if (buffer == nullptr)
        return false;
    // The comparison below needs the data that was read, so the call has to wait for it.
    CallExec(eExecSendBuffersAndWait, buffer, nullptr, nullptr);
    // The text with its terminator must lie inside the data area.
    const size_t bytes = DataBytes(buffer, m_DSPWordSize);
    const bool uninitialised =
        bytes >= sizeof kUninitializedSharedText &&
        std::memcmp(buffer->data, kUninitializedSharedText, sizeof kUninitializedSharedText) == 0;
    // Freed only now, since the comparison reads the buffer's own data area.
    FreeBuffers(buffer);
    return !uninitialised;
}

// The pointer leads into the vector itself, so it must not be kept across SetExtBuffInfo, which
// replaces the contents.
sEXT_BUFF* cALGORITHM::GetExternalBuffer(int32_t index)
{
    if (index < 0 || size_t(index) >= m_DSPReqRes.ExternBuffs.size())
        return nullptr;
    return &m_DSPReqRes.ExternBuffs[size_t(index)];
}

int32_t cALGORITHM::GetExternalBuffersInfo(std::vector<sEXT_BUFF>& blocks) const
{
    blocks = m_DSPReqRes.ExternBuffs;
    return eNoErr;
}

int32_t cALGORITHM::SetExtBuffInfo(const std::vector<sEXT_BUFF>& blocks)
{
    m_DSPReqRes.ExternBuffs = blocks;
    return eNoErr;
}

uint32_t cALGORITHM::GetExtAccessCount() const
{
    uint32_t sum = 0;
    for (const sEXT_BUFF& block : m_DSPReqRes.ExternBuffs)
        sum += block.accessCount;
    return sum;
}

int32_t cALGORITHM::GetExternalMemoryName(int32_t index, ZCFixedStringBase& name) const
{
    if (index < 0)
        return eGenericErr;
    m_ProcCodeManager.GetExternalMemoryName(unsigned(index), name);
    return eNoErr;
}

int32_t cALGORITHM::GetProcessMemoryRequest(ProcessMemory::ZSProcessMemoryRequest* request) const
{
    if (request == nullptr)
        return eMemNullPointer;
    request->m_NumCoefs = GetCoefsNum();
    request->m_NumStates = GetStatesNum();
    request->m_ExternalBuffers = m_DSPReqRes.ExternBuffs;
    request->m_ExecRefCon = m_ExecRefCon;
    return eNoErr;
}

namespace {
// The address of a coefficient with room for bytes bytes inside the image.
uint8_t* CoefAddress(std::vector<uint8_t>& image, int32_t index, int32_t wordSize, int32_t numCoefs, size_t bytes)
{
    if (index < 0 || index >= numCoefs || wordSize <= 0)
        return nullptr;
    const size_t start = size_t(index) * size_t(wordSize);
    // Room is needed for the larger of one word and the bytes to be written. With 4-byte words and
    // an image of 40 bytes, an 8-byte value fits at index 8 (32 + 8 = 40) but is refused at index
    // 9 (36 + 8 = 44).
    if (start + std::max(bytes, size_t(wordSize)) > image.size())
        return nullptr;
    return image.data() + start;
}
} // namespace

// The setup is resolved first and must come out as A or B, because it indexes the image array. The
// address has room for at least one word and is good only until the image is resized.
uint8_t* cALGORITHM::GetPointerToCoef(EPluginSetup setup, int32_t index)
{
    const EPluginSetup absolute = GetAbsoluteSetup(setup);
    if (absolute != eSetupA && absolute != eSetupB)
        return nullptr;
    return CoefAddress(m_Coefs[absolute], index, m_DSPWordSize, GetCoefsNum(), 0);
}

uint8_t* cALGORITHM::GetPointerToBypassCoef(EPluginSetup setup, int32_t index)
{
    const EPluginSetup absolute = GetAbsoluteSetup(setup);
    if (absolute != eSetupA && absolute != eSetupB)
        return nullptr;
    return CoefAddress(m_BypassCoefs[absolute], index, m_DSPWordSize, GetCoefsNum(), 0);
}

// The setup argument is ignored; the active setup counts.
uint8_t* cALGORITHM::GetPointerToCoefWithBypass(EPluginSetup, int32_t index)
{
    return m_Bypass ? GetPointerToBypassCoef(m_ActiveSetup, index) : GetPointerToCoef(m_ActiveSetup, index);
}

namespace {
std::vector<uint8_t>& ActiveImage(std::vector<uint8_t>* normal, std::vector<uint8_t>* bypass, bool withBypass,
                                  bool bypassed, EPluginSetup active)
{
    // Returns a reference, so the converters write into the member image and not into a copy.
    return (withBypass && bypassed) ? bypass[active] : normal[active];
}
} // namespace

// Writes into the active normal image even while bypassed. Returns what the converter reports, or
// 0 with nothing written if the index is out of range, fewer than 4 bytes remain or no converter
// is set.
int32_t cALGORITHM::ConvertFracToCoefs(double value, int32_t index)
{
    uint8_t* to = CoefAddress(m_Coefs[m_ActiveSetup], index, m_DSPWordSize, GetCoefsNum(), 4);
    return to != nullptr && m_ConvertFrac != nullptr ? m_ConvertFrac(value, to) : 0;
}

// The converter takes a double, which holds every int32_t exactly.
int32_t cALGORITHM::ConvertFixToCoefs(int32_t value, int32_t index)
{
    uint8_t* to = CoefAddress(m_Coefs[m_ActiveSetup], index, m_DSPWordSize, GetCoefsNum(), 4);
    return to != nullptr && m_ConvertFix != nullptr ? m_ConvertFix(double(value), to) : 0;
}

int32_t cALGORITHM::ConvertIntToCoefs(int32_t value, int32_t index)
{
    uint8_t* to = CoefAddress(m_Coefs[m_ActiveSetup], index, m_DSPWordSize, GetCoefsNum(), 4);
    return to != nullptr && m_ConvertInt != nullptr ? m_ConvertInt(value, to) : 0;
}

// With 4-byte words the value also covers the coefficient at index + 1, so the last index is
// refused when the image ends there.
int32_t cALGORITHM::ConvertDFracToCoefs(double value, int32_t index)
{
    // The double fraction takes 8 bytes whatever the word size.
    uint8_t* to = CoefAddress(m_Coefs[m_ActiveSetup], index, m_DSPWordSize, GetCoefsNum(), 8);
    return to != nullptr && m_ConvertDFrac != nullptr ? m_ConvertDFrac(value, to, 0) : 0;
}

// Chooses the image as PrepareCoefBufferWithBypass does, so a value written here is in the image
// which that method copies, as long as bypass and active setup do not change in between.
int32_t cALGORITHM::ConvertFracToCoefsWithBypass(double value, int32_t index)
{
    uint8_t* to = CoefAddress(ActiveImage(m_Coefs, m_BypassCoefs, true, m_Bypass, m_ActiveSetup), index, m_DSPWordSize,
                              GetCoefsNum(), 4);
    return to != nullptr && m_ConvertFrac != nullptr ? m_ConvertFrac(value, to) : 0;
}

int32_t cALGORITHM::ConvertFixToCoefsWithBypass(int32_t value, int32_t index)
{
    uint8_t* to = CoefAddress(ActiveImage(m_Coefs, m_BypassCoefs, true, m_Bypass, m_ActiveSetup), index, m_DSPWordSize,
                              GetCoefsNum(), 4);
    return to != nullptr && m_ConvertFix != nullptr ? m_ConvertFix(double(value), to) : 0;
}

int32_t cALGORITHM::ConvertIntToCoefsWithBypass(int32_t value, int32_t index)
{
    uint8_t* to = CoefAddress(ActiveImage(m_Coefs, m_BypassCoefs, true, m_Bypass, m_ActiveSetup), index, m_DSPWordSize,
                              GetCoefsNum(), 4);
    return to != nullptr && m_ConvertInt != nullptr ? m_ConvertInt(value, to) : 0;
}

// Needs the same 8 bytes of room as ConvertDFracToCoefs, in whichever image is chosen.
int32_t cALGORITHM::ConvertDFracToCoefsWithBypass(double value, int32_t index)
{
    uint8_t* to = CoefAddress(ActiveImage(m_Coefs, m_BypassCoefs, true, m_Bypass, m_ActiveSetup), index, m_DSPWordSize,
                              GetCoefsNum(), 8);
    return to != nullptr && m_ConvertDFrac != nullptr ? m_ConvertDFrac(value, to, 0) : 0;
}

TOLVA_END_NAMESPACE
