/*
 * Appends raw records to a std::string so that a test controls each length, type and purpose
 * without going through the stream writer. The Put helpers append in call order, which becomes the
 * order of the records in the stream, while StreamHead and FrameHead only build a record that the
 * caller passes to Put.
 */
#pragma once
// Hand-built streams for the engine tests: records appended byte for byte.
#include "graphicstream/GraphicStreamRecords.h"

#include <cstring>
#include <string>

namespace tolva_test {

namespace tl = TOLVA_NAMESPACE;

// Copies the object representation as it lies in memory, so Record must be trivially copyable.
template <typename Record> void Put(std::string& bytes, const Record& record)
{
    bytes.append(reinterpret_cast<const char*>(&record), sizeof(Record));
}

// The length includes the 8 header bytes: 20 appends 12 zero bytes after them. A length below 8 is
// written as given with no body, so a malformed length can be built.
inline void PutHeader(std::string& bytes, int32_t id, int32_t length = 8)
{
    tl::SGSCommandHeader header{id, length};
    Put(bytes, header);
    if (length > 8) {
        bytes.append(static_cast<size_t>(length - 8), '\0');
    }
}

// An inline data record: payload bytes, then 0x5F up to a multiple of 4.
inline void PutData(std::string& bytes, int32_t type, int32_t purpose, const void* payload, uint32_t count)
{
    const uint32_t payloadBytes = count * tl::tlGS::DataTypeElementSize(type);
    tl::SGSData head;
    // The head takes 28 bytes and the payload is rounded up to 4: five bytes give 28 + 8 = 36.
    head.header.length = static_cast<int32_t>(28 + (payloadBytes + 3) / 4 * 4);
    head.type = type;
    head.purpose = purpose;
    head.num_elements = count;
    Put(bytes, head);
    bytes.append(static_cast<const char*>(payload), payloadBytes);
    // Padding looks at the whole string, so it agrees with the length above only when bytes was a
    // multiple of 4 long before the call.
    while (bytes.size() % 4 != 0) {
        bytes.push_back('\x5F');
    }
}

// A by-pointer data record naming memory of this process.
inline void PutDataPtr(std::string& bytes, int32_t type, int32_t purpose, const void* pointer, uint32_t count)
{
    tl::SGSData head;
    head.header.id = tl::tlGS::kDataPtr;
    head.type = type;
    head.purpose = purpose;
    head.num_elements = count;
    // Only the address is stored, so the memory must outlive the reading of the stream.
    head.pointer = reinterpret_cast<uintptr_t>(pointer);
    Put(bytes, head);
}

inline void PutText(std::string& bytes, int32_t purpose, const std::string& text)
{
    PutData(bytes, tl::tlGS::kTypeChar, purpose, text.data(), static_cast<uint32_t>(text.size()));
}

inline tl::SGSStream StreamHead(int w, int h, const char* name = "")
{
    tl::SGSStream stream;
    stream.rect.w = w;
    stream.rect.h = h;
    // A longer name is cut, and the last byte of the field is left as SGSStream initialised it.
    std::strncpy(stream.name, name, sizeof(stream.name) - 1);
    return stream;
}

inline tl::SGSFrame FrameHead(int x, int y, int w, int h, int64_t owner = 0)
{
    tl::SGSFrame frame;
    frame.owner = owner;
    frame.rect = {x, y, w, h};
    return frame;
}

} // namespace tolva_test
