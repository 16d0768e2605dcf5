// Developer aids: process memory read back through read buffers and listed
// as text in an alert box.
#include "algorithm/ProcessMemorySpaces.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/Dialogs.h"
#include "views/ViewServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

// Reads a range of words from one of the algorithm's memories, converts each word with the inverse
// converters held by the instance, and formats the results as text. ReadWords is the path to the
// host: it takes a buffer, sends it and waits, copies the bytes out and frees the buffer. The page
// dump and the external dump turn such copies into lines, and Show puts the finished text in an
// alert box. Word size and converters are settled by SetExecCallBack, so the values listed depend
// on that call having come first.
TOLVA_BEGIN_NAMESPACE

using ProcessMemory::sEXT_BUFF;
using namespace ZPAPI_PROCESS_MEMORY;

namespace {

using namespace ProcessMemorySpaces;

// At most this many words of an external block are listed.
constexpr int32_t kExternalLines = 29;

std::string Number(double value)
{
    ZCFixedString<63> text;
    text << value;
    return text.c_str();
}

// Eight upper-case digits, zero padded. The cast makes a negative word print as its two's
// complement bits, so -1 gives FFFFFFFF.
std::string Hex(int32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", uint32_t(word));
    return text;
}

int Show(const char* title, const std::string& text)
{
    PluginViewManager::ZCGetUserTextCreateOpts options;
    options.title = title;
    options.message = text.c_str();
    return PluginViewManager::ServicesAlertBox(options);
}

// The bytes of words read back from one memory; empty when no buffer came.
struct ReadBack {
    std::vector<uint8_t> bytes;
    int32_t wordSize = 0;

    // A word size of zero or less counts as no words, which also guards the division. Trailing
    // bytes that do not fill a word are dropped: 10 bytes at word size 4 give 2 words.
    int32_t Words() const { return wordSize > 0 ? int32_t(bytes.size() / size_t(wordSize)) : 0; }
    // There is no range check here; callers keep i below Words().
    const uint8_t* Word(int32_t i) const { return bytes.data() + size_t(i) * size_t(wordSize); }
};

// Returns the words as an own copy. A count or word size that is not positive, a refused buffer or
// an empty answer all give a ReadBack without bytes, so callers need only loop up to Words().
ReadBack ReadWords(cALGORITHM& alg, int32_t kind, int32_t coefFlag, int32_t offset, int32_t count, int32_t external)
{
    ReadBack read;
    read.wordSize = alg.GetDSPWordSize();
    if (count <= 0 || read.wordSize <= 0)
        return read;
    ZTBufferChain* buffer = alg.NewBuffer(kind, alg.getToREAD(), coefFlag, offset, count, external);
    if (buffer == nullptr)
        return read;
    // The status is not looked at; whether anything arrived is judged by the buffer's data pointer
    // and word count.
    alg.CallExec(eExecSendBuffersAndWait, buffer, nullptr, nullptr);
    if (buffer->data != nullptr && buffer->wordCount > 0) {
        // The smaller of the two counts is taken, so a buffer that reports more words than were
        // asked for cannot lengthen the listing, and one that reports fewer is not read past its
        // end.
        const size_t bytes = size_t(std::min(buffer->wordCount, count)) * size_t(read.wordSize);
        const auto* data = static_cast<const uint8_t*>(buffer->data);
        read.bytes.assign(data, data + bytes);
    }
    // The bytes were copied above because the buffer's data must not be used once the buffer is
    // given back.
    alg.FreeBuffers(buffer);
    return read;
}

// A missing converter yields 0 instead of a call through a null pointer; AsDouble does the same
// with 0.0.
int32_t AsInt(ZTConvertWordToInt convert, const uint8_t* word)
{
    int32_t value = 0;
    if (convert != nullptr)
        convert(word, &value);
    return value;
}

double AsDouble(ZTConvertWordToFrac convert, const uint8_t* word)
{
    double value = 0.0;
    if (convert != nullptr)
        convert(word, &value);
    return value;
}

} // namespace

int32_t cALGORITHM::DumpDSP(int32_t kind)
{
    int32_t offset = 0;
    int32_t count = 0;
    switch (kind) {
    case eStatesMemory:
        offset = m_StatesOfs;
        count = GetStatesNum();
        break;
    case eCoefsMemory:
        // A native instance that is not Morrow has nothing to fetch from the host here, so the
        // call ends as a success. DumpDSPToScreen serves that case from the coefficient image.
        if (m_IsNative && !m_IsMorrow)
            return eNoErr;
        offset = m_CoefsOfs;
        count = GetCoefsNum();
        break;
    case eProgramMemory:
        if (m_IsNative)
            return eNoErr;
        offset = m_CodeOfs;
        count = GetCodeNum();
        break;
    default:
        return eGenericErr;
    }
    const ReadBack read = Detail::NoThrow(
        ReadBack(), [&] { return ReadWords(*this, kind, kind == eCoefsMemory ? 1 : 0, offset, count, 0); });
    for (int32_t i = 0; i < read.Words(); ++i) {
        AsInt(m_InverseInt, read.Word(i));
        AsDouble(m_InverseFrac, read.Word(i));
    }
    return eNoErr;
}

// Lists one page of a memory, pages counting from 0. Kinds it cannot serve are reported to the
// user in the same alert box, and the return value is then that of the alert.
int32_t cALGORITHM::DumpDSPToScreen(int32_t kind, int32_t page, int32_t pageSize)
{
    return Detail::NoThrowCode([&]() -> int {
        std::string text;
        int32_t offset = 0;
        int32_t size = 0;
        switch (kind) {
        case eStatesMemory:
            text = "======== States ========\n ===  index: int32_t = double  ====\n";
            offset = m_StatesOfs;
            size = GetStatesNum();
            break;
        case eCoefsMemory:
            text = "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n";
            offset = m_CoefsOfs;
            size = GetCoefsNum();
            break;
        case eProgramMemory:
            if (m_IsNative)
                return Show("", "Invalid request to read program memory in native\n");
            text = "======== Program ========\n ===  index: hex   ====\n";
            offset = m_CodeOfs;
            size = GetCodeNum();
            break;
        default:
            return Show("", "Invalid DSP type to dump");
        }
        // The products are formed in 64 bits so a large page number cannot overflow. With page 2,
        // pageSize 100 and 250 words, first is 200, end is cut from 300 to 250 and count is 50. A
        // page past the end gives end <= first and so a count of 0.
        const int64_t first = std::max<int64_t>(0, int64_t(page) * pageSize);
        const int64_t end = std::min<int64_t>(int64_t(page + int64_t(1)) * pageSize, size);
        const int32_t count = end > first ? int32_t(end - first) : 0;

        ReadBack read;
        if (kind == eCoefsMemory && m_IsNative && !m_IsMorrow) {
            // A native instance keeps its coefficients in the image.
            read.wordSize = m_DSPWordSize;
            const std::vector<uint8_t>& image = m_Coefs[m_ActiveSetup];
            // Positions in the image count from its own start, so m_CoefsOfs is not added as it is
            // for a read through the host. A negative word size is taken as 0.
            const size_t from = size_t(first) * size_t(std::max(m_DSPWordSize, 0));
            const size_t bytes = size_t(count) * size_t(std::max(m_DSPWordSize, 0));
            if (from < image.size())
                read.bytes.assign(image.begin() + long(from),
                                  image.begin() + long(std::min(image.size(), from + bytes)));
        } else if (count > 0) {
            read = ReadWords(*this, kind, kind == eCoefsMemory ? 1 : 0, offset + int32_t(first), count, 0);
        }

        for (int32_t i = 0; i < read.Words(); ++i) {
            const uint8_t* word = read.Word(i);
            const int32_t asInt = AsInt(m_InverseInt, word);
            // The number shown is the position in the whole memory, not in the page, so the first
            // line of the page above reads 200.
            text += std::to_string(first + i) + ": ";
            if (kind == eProgramMemory) {
                text += "0x" + Hex(asInt) + "\n";
                continue;
            }
            text += std::to_string(asInt) + " = " + Number(AsDouble(m_InverseFrac, word));
            if (kind == eCoefsMemory)
                text += " = 0x" + Hex(asInt);
            text += "\n";
        }
        return Show("", text);
    });
}

// Writes to the given stream and shows nothing itself. An index without a block is refused before
// anything is written.
int32_t cALGORITHM::DumpAnExternalToScreen(int32_t index, int32_t first, int32_t count, std::ostream& stream)
{
    const sEXT_BUFF* block = GetExternalBuffer(index);
    if (block == nullptr)
        return eIndexOutOfRange;
    return Detail::NoThrowCode([&]() -> int {
        const int32_t size = int32_t(block->theSize);
        // The order matters: count is limited by the first that has already been clamped. With
        // size 100, first 90 and count 50, count becomes 10. The max calls keep the upper bound
        // from falling below 0, which std::clamp does not allow.
        first = std::clamp(first, 0, std::max(size, 0));
        count = std::clamp(count, 0, std::max(size - first, 0));
        const int32_t offset = int32_t(block->Offset) + first;
        const int32_t lines = std::min(count, kExternalLines);
        stream << "===== External #" << index << " Count=" << count << ", Offset=" << offset << " - "
               << (offset + count - 1) << " *****\n";
        stream << "===== Dumping Externals 0.." << lines << "  =====\n";

        // Reads the whole clamped range but prints at most kExternalLines lines. Line i shows word
        // start + i * step, and the loop ends early once that word lies beyond what was read.
        const auto list = [&](int32_t kind, const char* heading, int32_t step, int32_t start) {
            stream << heading << "===== index: int: double: =====";
            const ReadBack read = ReadWords(*this, kind, 0, offset, count, int32_t(block->ExternalRef));
            for (int32_t i = 0; i < lines; ++i) {
                const int32_t w = start + i * step;
                if (w >= read.Words())
                    break;
                stream << i << ": " << AsInt(m_InverseInt, read.Word(w)) << "  : "
                       << Number(AsDouble(m_InverseFrac, read.Word(w))) << "\n";
            }
        };
        // A kLMEM block matches both tests and is listed twice, first as X and then as Y. For Y,
        // step 2 and start 1 pick words 1, 3, 5 and so on, so 10 words read give 5 lines.
        if (block->memSpace == kXMEM || block->memSpace == kLMEM)
            list(eExternalXMemory, "===== XMEM =====\n", 1, 0);
        // Y words are listed in pairs: the second of each pair.
        if (block->memSpace == kYMEM || block->memSpace == kLMEM)
            list(eExternalYMemory, "===== YMEM =====\n", 2, 1);
        return eNoErr;
    });
}

int32_t cALGORITHM::DumpAllDSPExternalsToScreen(int32_t index)
{
    const sEXT_BUFF* block = GetExternalBuffer(index);
    if (block == nullptr)
        return eIndexOutOfRange;
    return Detail::NoThrowCode([&]() -> int {
        std::ostringstream stream;
        const int32_t result = DumpAnExternalToScreen(index, 0, int32_t(block->theSize), stream);
        if (result != eNoErr)
            return result;
        return Show("======== DSP Externals ========\n", stream.str());
    });
}

TOLVA_END_NAMESPACE
