#include "foundation/ZCBase64.h"

#include <cstring>

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

char ZCBase64::Encode(uint8_t value)
{
    return kAlphabet[value & 63];
}

uint8_t ZCBase64::Decode(char c)
{
    if (c >= 'A' && c <= 'Z')
        return uint8_t(c - 'A');
    if (c >= 'a' && c <= 'z')
        return uint8_t(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0' + 52);
    if (c == '+')
        return 62;
    return 63; // "/" and "="
}

bool ZCBase64::IsBase64(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}

// n = 1 to 3 bytes into four characters, "=" for the missing ones.
void ZCBase64::EncodeGroup(const uint8_t* in, size_t n, char* out)
{
    const uint8_t a = in[0];
    const uint8_t b = n > 1 ? in[1] : 0;
    const uint8_t c = n > 2 ? in[2] : 0;
    out[0] = Encode(a >> 2);
    out[1] = Encode(uint8_t(((a << 4) & 63) | (b >> 4)));
    out[2] = n > 1 ? Encode(uint8_t(((b << 2) & 63) | (c >> 6))) : '=';
    out[3] = n > 2 ? Encode(c & 63) : '=';
}

// n = 1 to 4 kept characters; answers the number of bytes written (at most 3). A group short
// of four characters carries only its whole bytes: 2 characters give 1 byte, 3 give 2.
size_t ZCBase64::DecodeGroup(const char* in, size_t n, uint8_t* out)
{
    char group[4] = {'A', 'A', 'A', 'A'};
    std::memcpy(group, in, n);
    const uint8_t p = Decode(group[0]), q = Decode(group[1]), r = Decode(group[2]), s = Decode(group[3]);
    size_t written = 0;
    if (n >= 2)
        out[written++] = uint8_t((p << 2) | (q >> 4));
    if (n >= 3 && group[2] != '=')
        out[written++] = uint8_t(((q << 4) | (r >> 2)) & 255);
    if (n >= 4 && group[3] != '=')
        out[written++] = uint8_t(((r << 6) | s) & 255);
    return written;
}

void ZCBase64::Encode(const void* bytes, size_t n, std::string& text)
{
    if (bytes == nullptr || n == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    text.reserve(text.size() + size_for_encoding(n) + n / 57 + 2);
    char out[4];
    for (size_t k = 0; k < n; k += 3) {
        EncodeGroup(in + k, n - k < 3 ? n - k : 3, out);
        text.append(out, 4);
        if (k % 57 == 0)
            text.push_back('\n');
    }
}

void ZCBase64::Encode(const std::vector<uint8_t>& bytes, std::string& text)
{
    Encode(bytes.data(), bytes.size(), text);
}

void ZCBase64::Decode(const char* text, size_t n, std::vector<uint8_t>& bytes)
{
    if (text == nullptr)
        return;
    bytes.reserve(bytes.size() + n / 4 * 3 + 3);
    char group[4];
    size_t kept = 0;
    uint8_t out[3];
    for (size_t i = 0; i < n; ++i) {
        if (!IsBase64(text[i]))
            continue;
        group[kept++] = text[i];
        if (kept == 4) {
            bytes.insert(bytes.end(), out, out + DecodeGroup(group, 4, out));
            kept = 0;
        }
    }
    if (kept > 0)
        bytes.insert(bytes.end(), out, out + DecodeGroup(group, kept, out));
}

void ZCBase64::Decode(const std::string& text, std::vector<uint8_t>& bytes)
{
    Decode(text.data(), text.size(), bytes);
}

int ZCBase64::EncodeInPlace(Utils::ZCStMemObj& block)
{
    const uint32_t n = block.GetPtrSize();
    if (n == 0)
        return eNoErr;
    const uint64_t textSize = size_for_encoding(n);
    if (textSize > 0xFFFFFFFFu)
        return eMemOutOfMemory;
    int err = block.ResizePtr(uint32_t(textSize));
    if (err != eNoErr)
        return err;
    // Move the input to the end; writing four characters per three bytes never overtakes reading.
    char* base = block.GetPtr();
    const size_t from = size_t(textSize) - n;
    std::memmove(base + from, base, n);
    size_t write = 0;
    for (size_t k = 0; k < n; k += 3) {
        uint8_t group[3];
        const size_t count = n - k < 3 ? n - k : 3;
        std::memcpy(group, base + from + k, count);
        EncodeGroup(group, count, base + write);
        write += 4;
    }
    return eNoErr;
}

int ZCBase64::DecodeInPlace(Utils::ZCStMemObj& block)
{
    char* base = block.GetPtr();
    const uint32_t n = block.GetPtrSize();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
        if (IsBase64(base[i]))
            base[kept++] = base[i];
    // Three bytes out per four characters in: the writing position stays behind the reading one.
    uint32_t write = 0;
    for (uint32_t k = 0; k < kept; k += 4) {
        char group[4];
        const uint32_t count = kept - k < 4 ? kept - k : 4;
        std::memcpy(group, base + k, count);
        uint8_t out[3];
        const size_t produced = DecodeGroup(group, count, out);
        std::memcpy(base + write, out, produced);
        write += uint32_t(produced);
    }
    return block.ResizePtr(write);
}

TOLVA_END_NAMESPACE
