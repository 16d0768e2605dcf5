#include "foundation/ZCBase64.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

namespace {

constexpr uint8_t kForeign = 0xFF;

// 6-bit value of each alphabet byte; "=" reads as 63 like "/", every other byte is foreign.
struct DecodeTable {
    uint8_t value[256];
    constexpr DecodeTable() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = kForeign;
        for (int i = 0; i < 64; ++i)
            value[uint8_t(kAlphabet[i])] = uint8_t(i);
        value[uint8_t('=')] = 63;
    }
};
constexpr DecodeTable kDecode;

// A whole group of four alphabet characters (no "=") decodes by four look-ups
// ORed together: entry k holds the character's 6 bits at their place in the
// 24-bit group, and every other byte carries kNotInGroup, which survives the OR.
constexpr uint32_t kNotInGroup = 0x80000000u;
struct GroupTables {
    uint32_t at[4][256];
    constexpr GroupTables() : at()
    {
        for (int k = 0; k < 4; ++k) {
            for (int c = 0; c < 256; ++c)
                at[k][c] = kNotInGroup;
            for (int i = 0; i < 64; ++i)
                at[k][uint8_t(kAlphabet[i])] = uint32_t(i) << (18 - 6 * k);
        }
    }
};
constexpr GroupTables kGroup;

inline uint32_t GroupValue(const char* in)
{
    return kGroup.at[0][uint8_t(in[0])] | kGroup.at[1][uint8_t(in[1])] | kGroup.at[2][uint8_t(in[2])] |
           kGroup.at[3][uint8_t(in[3])];
}

// The two characters of every 12-bit half of a group, the first in the low
// byte: one look-up and one 16-bit store per pair on a little-endian machine.
struct PairTable {
    uint16_t chars[4096];
    constexpr PairTable() : chars()
    {
        for (int i = 0; i < 4096; ++i)
            chars[i] = uint16_t(uint8_t(kAlphabet[i >> 6]) | uint8_t(kAlphabet[i & 63]) << 8);
    }
};
constexpr PairTable kPairs;

// The four characters of the three bytes at in; reads a fourth byte when `wide`.
inline void EncodeWholeGroup(const uint8_t* in, bool wide, char* out)
{
    uint32_t v;
    if (wide) {
        uint32_t word;
        std::memcpy(&word, in, 4);
        v = __builtin_bswap32(word) >> 8;
    } else {
        v = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    if constexpr (std::endian::native == std::endian::little) {
        const uint32_t chars = kPairs.chars[v >> 12] | uint32_t(kPairs.chars[v & 0xFFF]) << 16;
        std::memcpy(out, &chars, 4);
    } else {
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = kAlphabet[v & 63];
    }
}

inline void PutGroup(uint32_t v, uint8_t* out)
{
    out[0] = uint8_t(v >> 16);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v);
}

} // namespace

char ZCBase64::Encode(uint8_t value)
{
    return kAlphabet[value & 63];
}

uint8_t ZCBase64::Decode(char c)
{
    const uint8_t v = kDecode.value[uint8_t(c)];
    return v == kForeign ? 63 : v;
}

bool ZCBase64::IsBase64(char c)
{
    return kDecode.value[uint8_t(c)] != kForeign;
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
    // Without the memory for the text, the text stays as it was.
    const size_t start = text.size();
    if (Detail::NoThrowCode([&] {
            text.resize(start + size_for_encoding(n) + (n + 56) / 57);
            return eNoErr;
        }) != eNoErr) {
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    char* out = text.data() + start;
    // Lines of groups, each ended by a break: the first of one group, then of 19.
    size_t groupsToBreak = 1;
    size_t k = 0;
    const size_t whole = n / 3;
    for (size_t done = 0; done < whole;) {
        const size_t take = std::min(groupsToBreak, whole - done);
        for (size_t g = 0; g < take; ++g, k += 3, out += 4)
            EncodeWholeGroup(in + k, k + 4 <= n, out);
        done += take;
        groupsToBreak -= take;
        if (groupsToBreak == 0) {
            *out++ = '\n';
            groupsToBreak = 19;
        }
    }
    if (k < n) {
        EncodeGroup(in + k, n - k, out);
        out += 4;
        if (--groupsToBreak == 0)
            *out++ = '\n';
    }
    text.resize(size_t(out - text.data()));
}

void ZCBase64::Encode(const std::vector<uint8_t>& bytes, std::string& text)
{
    Encode(bytes.data(), bytes.size(), text);
}

void ZCBase64::Decode(const char* text, size_t n, std::vector<uint8_t>& bytes)
{
    if (text == nullptr || n == 0)
        return;
    // Without the memory for the bytes, the vector stays as it was.
    const size_t start = bytes.size();
    if (Detail::NoThrowCode([&] {
            bytes.resize(start + (n + 3) / 4 * 3);
            return eNoErr;
        }) != eNoErr) {
        return;
    }
    uint8_t* out = bytes.data() + start;
    char group[4];
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // Between groups, whole groups of alphabet characters go four at a
        // time; a line break, "=" or a foreign byte takes the step below.
        if (kept == 0) {
            while (i + 8 <= n) {
                const uint32_t a = GroupValue(text + i), b = GroupValue(text + i + 4);
                if ((a | b) & kNotInGroup)
                    break;
                PutGroup(a, out);
                PutGroup(b, out + 3);
                out += 6;
                i += 8;
            }
            if (i + 4 <= n) {
                const uint32_t a = GroupValue(text + i);
                if (!(a & kNotInGroup)) {
                    PutGroup(a, out);
                    out += 3;
                    i += 3;
                    continue;
                }
            }
            if (i >= n)
                break;
        }
        const char c = text[i];
        if (kDecode.value[uint8_t(c)] == kForeign)
            continue;
        group[kept++] = c;
        if (kept < 4)
            continue;
        kept = 0;
        if (group[2] == '=' || group[3] == '=') {
            out += DecodeGroup(group, 4, out);
            continue;
        }
        const uint32_t v = uint32_t(kDecode.value[uint8_t(group[0])]) << 18 |
                           uint32_t(kDecode.value[uint8_t(group[1])]) << 12 |
                           uint32_t(kDecode.value[uint8_t(group[2])]) << 6 | kDecode.value[uint8_t(group[3])];
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
        out += 3;
    }
    if (kept > 0)
        out += DecodeGroup(group, kept, out);
    bytes.resize(size_t(out - bytes.data()));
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
