/*
 * Turns data records and colours of a graphic stream into readable text. One SGSDataToText finds
 * the payload from the kind of record, the other formats it according to the element type, and
 * number arrays are first copied into aligned memory. The results go into a string owned by the
 * caller, and the returned pointer is that string's own buffer, valid until it changes.
 */
#include "graphicstream/GraphicStreamConversions.h"

#include "foundation/ZUNoThrow.h"
#include "xml/ArrayToString.h"

#include <cstring>
#include <new>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

namespace {

constexpr unsigned kValuesPerLine = 10;

// Payloads may lie at any address: copy them into aligned storage first.
template <typename T> std::vector<T> Aligned(const void* payload, uint32_t count)
{
    // count is in elements, not bytes: 3 floats make the copy read 12 bytes, all of which must be
    // readable at payload.
    std::vector<T> values(count);
    if (count != 0) {
        std::memcpy(values.data(), payload, static_cast<size_t>(count) * sizeof(T));
    }
    return values;
}

template <typename T> void IntsToText(const void* payload, uint32_t count, const char* separator, std::string& out)
{
    const std::vector<T> values = Aligned<T>(payload, count);
    IntArrayToString<T>(values.data(), count, separator, out, kValuesPerLine);
}

void AppendText(int32_t type, const void* payload, uint32_t count, const char* separator, std::string& out)
{
    switch (type) {
    case kTypeChar:
        out.assign(static_cast<const char*>(payload), count);
        break;
    case kTypeInt32:
        IntsToText<int>(payload, count, separator, out);
        break;
    case kTypeInt16:
        IntsToText<short>(payload, count, separator, out);
        break;
    case kTypeUInt8:
        IntsToText<unsigned char>(payload, count, separator, out);
        break;
    case kTypeInt8:
        IntsToText<signed char>(payload, count, separator, out);
        break;
    case kTypeFloat: {
        const std::vector<float> values = Aligned<float>(payload, count);
        FloatArrayToString<float>(values.data(), count, separator, out, kValuesPerLine);
        break;
    }
    default: {
        // The payload is not read here, as its element size is unknown. The type is spelled
        // highest byte first, 0x41424344 as "ABCD", and the explicit length 4 keeps zero bytes in
        // the text.
        const uint32_t bits = static_cast<uint32_t>(type);
        const char code[4] = {char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
        out.append("unknown data type ").append(code, 4);
        break;
    }
    }
}

} // namespace

const char* SGSDataToText(const SGSData& data, const void* payload, uint32_t count, const char* separator,
                          std::string& out)
{
    separator = separator ? separator : "";
    // Without a payload out is returned unchanged, which is also the result for records that are
    // neither kDataHere nor kDataPtr.
    if (payload == nullptr || count == 0) {
        return out.c_str();
    }
    // out keeps what was appended before memory ran out.
    Detail::NoThrowCode([&] {
        AppendText(data.type, payload, count, separator, out);
        return eNoErr;
    });
    return out.c_str();
}

const char* SGSDataToText(const SGSData& data, const char* separator, std::string& out)
{
    const void* payload = nullptr;
    if (data.header.id == kDataHere) {
        // The elements follow the record directly in memory, so data must be the record in its
        // stream; with a copy of the struct this would read unrelated bytes.
        payload = reinterpret_cast<const char*>(&data) + sizeof(SGSData);
    } else if (data.header.id == kDataPtr) {
        // The record stores an address as an integer. It is usable only in the process that wrote
        // it and while the memory it names still exists.
        payload = reinterpret_cast<const void*>(static_cast<uintptr_t>(data.pointer));
    }
    return SGSDataToText(data, payload, data.num_elements, separator, out);
}

// Appends to out instead of replacing it and leaves alpha out. Red 255, green 128 and blue 0 give
// "#ff8000".
const char* SGSRGBAColorToHTMLColor(const SGSRGBAColor& color, ZCFixedStringBase& out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[8] = {'#'};
    const uint8_t channels[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = kDigits[channels[i] >> 4];
        text[2 + 2 * i] = kDigits[channels[i] & 0xF];
    }
    // Seven characters, the hash and six digits; the length is passed, so the terminator is not
    // needed.
    out.append(text, 7);
    return out.c_str();
}

} // namespace tlGS
TOLVA_END_NAMESPACE
