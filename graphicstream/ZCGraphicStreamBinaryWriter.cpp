/*
 * Appends drawing commands as binary records to a memory block, which is either the caller's or
 * the writer's own. Points and texts go into an SGSData record ahead of the command that uses
 * them, stored inline with padding to four bytes or as a bare address; for the Data calls a byte
 * threshold chooses between the two. The public calls mostly pick types, flags and defaults, then
 * hand over to the helpers at the top, which reserve room and fill it. Drawing calls return the
 * writer so that they can be chained, and a record that finds no room is dropped without an error.
 */
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include "graphicstream/GraphicStreamConversions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

// How Typed stores its values: eByThreshold compares their byte size with m_dataPtrThreshold,
// while the other two settle it whatever the size.
enum How { eByThreshold, eInline, eByPointer };

// At most three of these bytes end up in a record, but NewInlineData writes all four as one word.
constexpr char kPadding[4] = {0x5F, 0x5F, 0x5F, 0x5F};
// The enumerators are bit positions, so they are shifted into masks before they go into a
// command's flags.
constexpr uint32_t kNoAntialias = 1u << SGSDrawVertices::eNoAntialias;
constexpr uint32_t kXORMode = 1u << SGSDrawVertices::eDrawInXORMode;

// The point overloads of Data pass n points as 2n plain numbers, which is right only while a point
// is two coordinates with nothing between or behind them.
static_assert(sizeof(ZCPoint2D<short>) == 4 && sizeof(ZCPoint2D<float>) == 8);

// Bytes missing up to the next multiple of four. For 5 bytes, 5 % 4 is 1 and the answer is 3; for
// 8 bytes the inner result is 4, which the outer modulo turns into 0.
uint32_t PaddingOf(uint64_t bytes)
{
    return static_cast<uint32_t>((4 - bytes % 4) % 4);
}

// A double truncated toward zero, then taken as 16 bits.
short TruncToShort(double value)
{
    // NaN, infinities and magnitudes beyond the int range become 0, because converting them to int
    // would be undefined behaviour.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0) {
        return 0;
    }
    // Going through int keeps the low 16 bits of a value too large for a short: 40000.7 becomes
    // 40000 and then -25536.
    return static_cast<short>(static_cast<int>(value));
}

// The helpers below are folded into each writer call: one flat function per
// call, no inner calls.
#define TOLVA_GS_INLINE inline __attribute__((always_inline))

// Records are filled in place at the end of the block: no temporary that is
// stored narrow and read back wide. A block that cannot grow gets nothing.
template <class Record> TOLVA_GS_INLINE Record* NewRecord(Utils::ZCStMemObj& target)
{
    char* room = target.AppendRoom(sizeof(Record));
    // Placement new gives the record its default initialisation inside the block. Callers such as
    // PutImage and ClipRect set no header themselves and rely on it for that.
    return room ? ::new (room) Record : nullptr;
}

// A record the caller filled; copied first, since it may lie in the block itself.
template <class Record> TOLVA_GS_INLINE void PutRecord(Utils::ZCStMemObj& target, const Record& record)
{
    const Record copy = record;
    if (char* room = target.AppendRoom(sizeof(Record))) {
        std::memcpy(room, &copy, sizeof(Record));
    }
}

// Where the bytes at src lie in the block, as an offset; the block's capacity
// when they lie outside it. Growing moves the block, so such a source is
// found again by its offset.
TOLVA_GS_INLINE uint64_t OffsetInBlock(const Utils::ZCStMemObj& target, const void* src)
{
    // Compared as integers, since ordering pointers into unrelated objects has no specified
    // result.
    const uintptr_t base = reinterpret_cast<uintptr_t>(target.GetPtr());
    const uintptr_t at = reinterpret_cast<uintptr_t>(src);
    const uint64_t capacity = target.GetAllocatedPtrSize();
    // A real offset is below the capacity, so the capacity itself can mean "outside". With a block
    // at 1000 and capacity 256, a source at 1040 gives 40 and one at 1256 gives 256.
    return base != 0 && at >= base && at - base < capacity ? at - base : capacity;
}

// Up to 16 bytes with two overlapping loads and stores, loads first, so the
// ranges may overlap; longer runs go to memmove.
TOLVA_GS_INLINE void CopyBytes(char* to, const char* from, uint32_t n)
{
    // For n = 11 the head covers bytes 0 to 7 and the tail bytes 3 to 10; the shared bytes are
    // written twice with the same values.
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        // The same with four-byte words: for n = 6 they cover bytes 0 to 3 and 2 to 5.
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 16) {
        std::memmove(to, from, n);
    } else {
        // Zero to three bytes are left for this loop. With n = 0 neither pointer is read, so an
        // empty payload may come with a null source.
        for (uint32_t i = 0; i < n; ++i) {
            to[i] = from[i];
        }
    }
}

// The head of an inline record of count elements and bytes payload bytes
// (bytes plus head and padding at most what a record can say), with its
// padding, and room for `then` more bytes behind it: the command the data
// belongs to. Answers the payload's place, or null when the block cannot grow.
TOLVA_GS_INLINE char* NewInlineData(Utils::ZCStMemObj& target, int32_t type, int32_t purpose, uint32_t count,
                                    uint32_t bytes, uint32_t then = 0)
{
    const uint32_t pad = PaddingOf(bytes);
    // One reservation covers the record and the command behind it, so either both find room or
    // neither does.
    char* room = target.AppendRoom(static_cast<uint32_t>(sizeof(SGSData)) + bytes + pad + then);
    if (room == nullptr) {
        return nullptr;
    }
    SGSData* head = ::new (room) SGSData;
    // The length takes in head, payload and padding but not `then`, which belongs to the next
    // record. A text of 5 characters gives sizeof(SGSData) + 8, while num_elements stays 5 and so
    // tells payload from padding.
    head->header.length = static_cast<int32_t>(sizeof(SGSData) + bytes + pad);
    head->type = type;
    head->purpose = purpose;
    head->num_elements = count;
    char* payload = room + sizeof(SGSData);
    // This has to happen before the payload is copied. With 5 bytes and a pad of 3, the word
    // covers payload bytes 4 to 7, and the copy then puts the real byte 4 back over the first of
    // them.
    if (pad != 0) {
        // The last word, of which the payload overwrites all but the padding.
        std::memcpy(payload + bytes + pad - 4, kPadding, 4);
    }
    return payload;
}

// Answers where the `then` bytes behind the record start, or null.
TOLVA_GS_INLINE char* PutInlineData(Utils::ZCStMemObj& target, int32_t type, int32_t purpose, uint32_t count,
                                    const void* values, uint32_t bytes, uint32_t then = 0)
{
    // Only a growing block moves a source that lies in it.
    const uint32_t total = static_cast<uint32_t>(sizeof(SGSData)) + bytes + PaddingOf(bytes) + then;
    // Means total <= free room: with 100 bytes free, a total of 100 still fits, as 99 < 100. The
    // search for the source can then be skipped.
    const bool fits = total - 1 < target.GetAllocatedPtrSize() - target.GetPtrSize();
    const uint64_t offset = fits ? 0 : OffsetInBlock(target, values);
    // Has to be settled before the block grows. Afterwards the capacity may be larger, and the
    // "outside" answer of OffsetInBlock would pass for a valid offset.
    const bool inside = !fits && offset < target.GetAllocatedPtrSize();
    char* payload = NewInlineData(target, type, purpose, count, bytes, then);
    if (payload == nullptr) {
        return nullptr;
    }
    // GetPtr is asked again here because the reservation may have moved the block, which leaves
    // `values` pointing at the old place.
    const char* src = inside ? target.GetPtr() + offset : static_cast<const char*>(values);
    CopyBytes(payload, src, bytes);
    // With `then` at 0 this is simply the end of the record, and callers can ignore it.
    return payload + bytes + PaddingOf(bytes);
}

// The view needs no terminating NUL and none is stored. An empty text still produces a record,
// with zero elements.
TOLVA_GS_INLINE char* PutText(Utils::ZCStMemObj& target, int32_t purpose, std::string_view text, uint32_t then = 0)
{
    const size_t length = text.size();
    // Worked out in size_t, before the length is narrowed to 32 bits below; a huge text would
    // otherwise pass with a wrapped length.
    if (sizeof(SGSData) + length + PaddingOf(length) > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return nullptr; // no record can say its length
    }
    return PutInlineData(target, kTypeChar, purpose, static_cast<uint32_t>(length), text.data(),
                         static_cast<uint32_t>(length), then);
}

// Reserves nothing itself: room must already hold sizeof(SGSDrawText) bytes, either behind a text
// record or from PutDrawText.
TOLVA_GS_INLINE void FillDrawText(char* room, int64_t owner, int32_t hAlign, int32_t vAlign)
{
    SGSDrawText* command = ::new (room) SGSDrawText;
    command->owner = owner;
    command->hAlign = hAlign;
    command->vAlign = vAlign;
}

// Like FillDrawText, this expects its room to be reserved by the caller, in PutShape together with
// the points and in Shape on its own.
TOLVA_GS_INLINE void FillVertices(char* room, int32_t method, uint32_t flags, const ZCRGBAColor& color, float width,
                                  unsigned short pattern)
{
    SGSDrawVertices* command = ::new (room) SGSDrawVertices;
    command->method = method;
    command->stroke_width = width;
    command->stroke_pattern = pattern;
    command->flags = flags;
    command->draw_color = ZCRGBAColorToSGSRGBAColor(color);
}

// Shape points go straight from registers into the record.
template <typename T, size_t N>
TOLVA_GS_INLINE void PutShape(Utils::ZCStMemObj& target, int32_t method, uint32_t flags, const ZCRGBAColor& color,
                              float width, unsigned short pattern, const std::array<T, N>& points)
{
    // The element size alone picks the stream type, which suits the short and float arrays used
    // here; another four-byte type would be labelled as float.
    constexpr int32_t type = sizeof(T) == 2 ? kTypeInt16 : kTypeFloat;
    constexpr uint32_t bytes = sizeof(T) * N;
    // N counts single coordinates, not points. The four corners of a short rectangle give N = 8
    // and 16 bytes, hence no padding, and the command follows directly.
    if (char* payload = NewInlineData(target, type, kPurposePoint2D, N, bytes, sizeof(SGSDrawVertices))) {
        std::memcpy(payload, points.data(), bytes);
        FillVertices(payload + bytes + PaddingOf(bytes), method, flags, color, width, pattern);
    }
}

// The corners as x, y pairs going round from left/top. The ring is left open, since these points
// are drawn with kMethodPolygon.
template <typename T> std::array<T, 8> CornersOf(const ZURect<T>& r)
{
    return {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom};
}

// Repeats the first corner as a fifth point, because a line strip joins only successive points and
// would otherwise lack the left edge.
template <typename T> std::array<T, 10> OutlineOf(const ZURect<T>& r)
{
    return {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom, r.left, r.top};
}

TOLVA_GS_INLINE void PutDrawText(Utils::ZCStMemObj& target, int64_t owner, int32_t hAlign, int32_t vAlign)
{
    if (char* room = target.AppendRoom(sizeof(SGSDrawText))) {
        FillDrawText(room, owner, hAlign, vAlign);
    }
}

TOLVA_GS_INLINE void PutImage(Utils::ZCStMemObj& target, int32_t id, const SGSRect& drawRect, const SGSRect& clipRect,
                              uint32_t flags)
{
    if (SGSDrawPNG* png = NewRecord<SGSDrawPNG>(target)) {
        png->ResID = id;
        png->draw_rect = drawRect;
        png->clip_rect = clipRect;
        png->flags = flags;
    }
}

} // namespace

// Only the address of the buffer is kept, so the buffer must outlive the writer.
ZCGraphicStreamBinaryWriter::ZCGraphicStreamBinaryWriter(Utils::ZCStMemObj& buffer, unsigned threshold)
    : m_target(&buffer), m_dataPtrThreshold(threshold)
{
}

// m_target points at a member of this same object. Copying that pointer into another writer would
// leave the copy writing into the first one's buffer.
ZCGraphicStreamBinaryWriter::ZCGraphicStreamBinaryWriter(unsigned threshold)
    : m_target(&m_ownBuffer), m_dataPtrThreshold(threshold)
{
}

// Acts on whichever block m_target names. For a caller's buffer that includes bytes which were
// there before this writer got it.
void ZCGraphicStreamBinaryWriter::ClearStream()
{
    m_target->ResizePtr(0);
}

// A threshold of 0 turns pointers off altogether. With a threshold of 100, 99 bytes go inline and
// 100 bytes go by pointer. Typed makes the same choice for eByThreshold, so the two tests have to
// change together.
bool ZCGraphicStreamBinaryWriter::WillBeWrittenAsDataHere(unsigned bytes) const
{
    return m_dataPtrThreshold == 0 || bytes < m_dataPtrThreshold;
}

// The exact opposite of WillBeWrittenAsDataHere, so one of the two holds for a given size.
bool ZCGraphicStreamBinaryWriter::WillBeWrittenAsDataPtr(unsigned bytes) const
{
    return m_dataPtrThreshold != 0 && bytes >= m_dataPtrThreshold;
}

// Adds raw bytes with neither head nor padding; the caller answers for whole records and for
// lengths that keep the four-byte step.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Append(const void* bytes, uint32_t n)
{
    // A failed growth leaves the buffer as it was; the writer carries on.
    m_target->AppendAndReserve(bytes, n);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::OpenStream(const SGSStream& stream)
{
    if (char* room = m_target->AppendRoom(sizeof(SGSStream))) {
        std::memcpy(room, &stream, sizeof(SGSStream));
        // The last byte of the stored record is forced to zero, whatever the caller's struct holds
        // there; that struct itself is not changed.
        room[sizeof(SGSStream) - 1] = '\0';
    }
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::RotateFrame(const SGSFrameRotate& rotate)
{
    PutRecord(*m_target, rotate);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNG(const SGSDrawPNG& png)
{
    PutRecord(*m_target, png);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(const SGSDrawText& text)
{
    PutRecord(*m_target, text);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawVertices(const SGSDrawVertices& vertices)
{
    PutRecord(*m_target, vertices);
    return *this;
}

// Stores the record exactly as DrawVertices does. Whatever tells a clip from a draw must already
// be in the caller's record.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::ClipVertices(const SGSDrawVertices& vertices)
{
    PutRecord(*m_target, vertices);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawOval(const SGSDrawOval& oval)
{
    PutRecord(*m_target, oval);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(const SGSFont& font)
{
    PutRecord(*m_target, font);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawOldStylePlugin(const SGSOldStyleDraw& draw)
{
    PutRecord(*m_target, draw);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Typed(int type, const void* values, unsigned count,
                                                                int purpose, int how)
{
    // The product is formed in 64 bits. 1073741824 floats are 4294967296 bytes, which 32 bits
    // would turn into 0 and let past the length check.
    const uint64_t bytes = static_cast<uint64_t>(count) * DataTypeElementSize(type);
    const uint64_t inlineLength = sizeof(SGSData) + bytes + PaddingOf(bytes);
    // With a threshold of 64, 16 floats (64 bytes) go by pointer and 15 floats (60 bytes) inline.
    // An explicit eByPointer holds even when the threshold is 0.
    const bool byPointer =
        how == eByPointer || (how == eByThreshold && bytes >= m_dataPtrThreshold && m_dataPtrThreshold != 0);
    // Null is accepted for a count of 0, which writes an empty record; null with a count writes
    // nothing.
    if (values == nullptr && count != 0) {
        return *this;
    }
    SGSData head;
    head.type = type;
    head.purpose = purpose;
    head.num_elements = count;
    if (byPointer) {
        // Only the address enters the stream. The values must stay alive and unchanged until the
        // stream has been read, and the address means nothing in another process.
        head.pointer = reinterpret_cast<uintptr_t>(values);
        return DataPtr(head);
    }
    // This limit comes after the pointer branch because a record by pointer holds only its head,
    // however large the data is.
    if (inlineLength > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return *this; // no record can say its length
    }
    PutInlineData(*m_target, type, purpose, count, values, static_cast<uint32_t>(bytes));
    return *this;
}

// Unlike Typed, this stores the caller's head as given, header.length included. Only num_elements
// and type decide how many payload bytes follow it.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(SGSData& head, const void* payload)
{
    const uint64_t bytes = static_cast<uint64_t>(head.num_elements) * DataTypeElementSize(head.type);
    if (bytes > std::numeric_limits<uint32_t>::max() - sizeof(SGSData) || (payload == nullptr && bytes != 0)) {
        return *this;
    }
    // Head and payload may both lie in the block, so the head is copied and the payload's offset
    // taken before AppendRoom can move them.
    const SGSData copy = head;
    const uint64_t offset = OffsetInBlock(*m_target, payload);
    const bool inside = offset < m_target->GetAllocatedPtrSize();
    const uint32_t pad = PaddingOf(bytes);
    // The test above leaves out the padding, which can add up to three bytes and carry the sum
    // past 32 bits.
    if (sizeof(SGSData) + bytes + pad > std::numeric_limits<uint32_t>::max()) {
        return *this;
    }
    if (char* room = m_target->AppendRoom(static_cast<uint32_t>(sizeof(SGSData) + bytes + pad))) {
        const char* src = inside ? m_target->GetPtr() + offset : static_cast<const char*>(payload);
        std::memcpy(room, &copy, sizeof(SGSData));
        CopyBytes(room + sizeof(SGSData), src, static_cast<uint32_t>(bytes));
        // Written byte by position behind the payload, so here the order of payload and padding
        // does not matter.
        for (uint32_t i = 0; i < pad; ++i) {
            room[sizeof(SGSData) + bytes + i] = kPadding[i];
        }
    }
    return *this;
}

// Writes id and length into the caller's own head before storing it, so the caller sees the
// change. The length covers the head alone, as the payload stays where it is.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(SGSData& head)
{
    head.header.id = kDataPtr;
    head.header.length = static_cast<int32_t>(sizeof(SGSData));
    PutRecord(*m_target, head);
    return *this;
}

// This and the next overloads only translate the element type into its stream type; Typed then
// decides by size between inline and pointer.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const signed char* v, unsigned n, int purpose)
{
    return Typed(kTypeInt8, v, n, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const unsigned char* v, unsigned n, int purpose)
{
    return Typed(kTypeUInt8, v, n, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const short* v, unsigned n, int purpose)
{
    return Typed(kTypeInt16, v, n, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const int* v, unsigned n, int purpose)
{
    return Typed(kTypeInt32, v, n, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const float* v, unsigned n, int purpose)
{
    return Typed(kTypeFloat, v, n, purpose, eByThreshold);
}
// n counts points, but the record counts coordinates: 3 points become 6 shorts, 12 bytes.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const ZCPoint2D<short>* p, unsigned n, int purpose)
{
    return Typed(kTypeInt16, p, n * 2u, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const ZCPoint2D<float>* p, unsigned n, int purpose)
{
    return Typed(kTypeFloat, p, n * 2u, purpose, eByThreshold);
}
// The DataHere overloads copy the values whatever the threshold says, so the caller may reuse its
// array as soon as the call returns.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(const signed char* v, unsigned n, int purpose)
{
    return Typed(kTypeInt8, v, n, purpose, eInline);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(const unsigned char* v, unsigned n, int purpose)
{
    return Typed(kTypeUInt8, v, n, purpose, eInline);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(const short* v, unsigned n, int purpose)
{
    return Typed(kTypeInt16, v, n, purpose, eInline);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(const int* v, unsigned n, int purpose)
{
    return Typed(kTypeInt32, v, n, purpose, eInline);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(const float* v, unsigned n, int purpose)
{
    return Typed(kTypeFloat, v, n, purpose, eInline);
}
// The DataPtr overloads store the address whatever the size, so the array has to live until the
// stream is read.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(const signed char* v, unsigned n, int purpose)
{
    return Typed(kTypeInt8, v, n, purpose, eByPointer);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(const unsigned char* v, unsigned n, int purpose)
{
    return Typed(kTypeUInt8, v, n, purpose, eByPointer);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(const short* v, unsigned n, int purpose)
{
    return Typed(kTypeInt16, v, n, purpose, eByPointer);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(const int* v, unsigned n, int purpose)
{
    return Typed(kTypeInt32, v, n, purpose, eByPointer);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(const float* v, unsigned n, int purpose)
{
    return Typed(kTypeFloat, v, n, purpose, eByPointer);
}

// Null counts as an empty text. The terminating NUL is not counted: "abc" has 3 elements. A text
// that reaches the threshold goes by pointer and must then outlive the stream's use.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataStr(const char* text)
{
    text = text ? text : "";
    return Typed(kTypeChar, text, static_cast<unsigned>(std::strlen(text)), kPurposeText, eByThreshold);
}

// Copies the text whatever its size. The length comes from the view, so embedded NULs are kept,
// unlike in DataStr, which stops at the first.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHereStr(std::string_view text)
{
    PutText(*m_target, kPurposeText, text);
    return *this;
}

// Keeps only the address, even of a short text, so a temporary string must not be passed.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtrStr(const char* text)
{
    text = text ? text : "";
    return Typed(kTypeChar, text, static_cast<unsigned>(std::strlen(text)), kPurposeText, eByPointer);
}

// The text goes inline regardless of the threshold; the caller's purpose is the only difference
// from DataHereStr.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::SpecialText(int purpose, std::string_view text)
{
    PutText(*m_target, purpose, text);
    return *this;
}

// Does nothing while m_metaDataOn is off. A text such as "ParamID: 7" has the form that
// ZCGSGraphExtractor::MetaData looks for, and it has to be written before the draw it labels.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::MetaData(std::string_view text)
{
    if (m_metaDataOn) {
        PutText(*m_target, kPurposeMetaData, text);
    }
    return *this;
}

// Has its own switch, so remarks and metadata can be turned on separately.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Remark(std::string_view text)
{
    if (m_remarksOn) {
        PutText(*m_target, kPurposeRemark, text);
    }
    return *this;
}

// For a number of points known only at run time. count is in coordinates: a triangle of floats has
// count 6 and 24 bytes. The data goes first because a reader such as ZCGSGraphExtractor looks back
// for the latest points when it meets the command.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Shape(int method, uint32_t flags, const ZCRGBAColor& color,
                                                                float width, unsigned short pattern, int type,
                                                                const void* values, unsigned count)
{
    PutInlineData(*m_target, type, kPurposePoint2D, count, values, count * DataTypeElementSize(type));
    if (char* room = m_target->AppendRoom(sizeof(SGSDrawVertices))) {
        FillVertices(room, method, flags, color, width, pattern);
    }
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawSolidRect(const ZCRGBAColor& color,
                                                                        const ZURect<short>& r)
{
    PutShape(*m_target, kMethodPolygon, kNoAntialias, color, 1.0f, 0xFFFF, CornersOf(r));
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawSolidRect(const ZCRGBAColor& color,
                                                                        const ZURect<float>& r)
{
    PutShape(*m_target, kMethodPolygon, kNoAntialias, color, 1.0f, 0xFFFF, CornersOf(r));
    return *this;
}

// Given flags replace the default instead of adding to it. Passing null means no antialiasing,
// while passing a vector with no bits set leaves kNoAntialias out.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawWireRect(const ZCRGBAColor& color, const ZURect<short>& r,
                                                                       float width, unsigned short pattern,
                                                                       TBitVector<unsigned>* flags)
{
    PutShape(*m_target, kMethodLineStrip, flags ? unsigned(*flags) : kNoAntialias, color, width, pattern, OutlineOf(r));
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawWireRect(const ZCRGBAColor& color, const ZURect<float>& r,
                                                                       float width, unsigned short pattern,
                                                                       TBitVector<unsigned>* flags)
{
    PutShape(*m_target, kMethodLineStrip, flags ? unsigned(*flags) : kNoAntialias, color, width, pattern, OutlineOf(r));
    return *this;
}

// White has all colour bits set, so a bitwise XOR inverts what is below, and drawing the same
// rectangle again restores it: 0x12 becomes 0xED and then 0x12.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawXORRect(const ZURect<short>& r)
{
    PutShape(*m_target, kMethodPolygon, kNoAntialias | kXORMode, ZCRGBAColor(255, 255, 255, 255), 1.0f, 0xFFFF,
             CornersOf(r));
    return *this;
}

// The flag bit says "no antialias", so the bool is turned round: true gives 0.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawLine(const ZCRGBAColor& color, ZCPoint2D<short> from,
                                                                   ZCPoint2D<short> to, float width, bool antialias,
                                                                   unsigned short pattern)
{
    PutShape(*m_target, kMethodLineStrip, antialias ? 0u : kNoAntialias, color, width, pattern,
             std::array<short, 4>{from.x, from.y, to.x, to.y});
    return *this;
}

// Draws a straight line from the centre of a dial to its rim. Angle 0 points towards top and
// growing angles turn towards right. The radius comes from the width alone, so rect is taken as a
// square and its bottom is not read. With left 10, top 20 and right 110, r is 50 and the centre
// (60, 70); 0 degrees ends at (60, 20) and 90 degrees at (110, 70).
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawArcLine(const ZCRGBAColor& color, double angleDegrees,
                                                                      const ZURect<short>& rect, float width,
                                                                      bool antialias, unsigned short pattern)
{
    // Integer halving drops the odd unit: a width of 101 gives a radius of 50.
    const short r = short(short(rect.right - rect.left) / 2);
    const short cx = short(rect.left + r);
    const short cy = short(rect.top + r);
    // Degrees to radians, as std::sin and std::cos expect.
    const double a = angleDegrees * 0.017453292519943295;
    const short x = TruncToShort(std::sin(a) * r + cx);
    const short y = TruncToShort(cy - std::cos(a) * r);
    PutShape(*m_target, kMethodLineStrip, antialias ? 0u : kNoAntialias, color, width, pattern,
             std::array<short, 4>{cx, cy, x, y});
    return *this;
}

// kResIDNone means there is no image, and then nothing is written.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Image(short id, const SGSRect& drawRect,
                                                                const SGSRect& clipRect, uint32_t flags)
{
    if (id != kResIDNone) {
        PutImage(*m_target, id, drawRect, clipRect, flags);
    }
    return *this;
}

// The name goes in as a text record first, and kResIDNamedByText in the image record stands where
// a number would be. Keep the two in this order with nothing between them. A null name writes
// neither.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::NamedImage(const char* name, const SGSRect& drawRect,
                                                                     const SGSRect& clipRect)
{
    if (name == nullptr) {
        return *this;
    }
    PutText(*m_target, kPurposeText, std::string_view(name));
    PutImage(*m_target, kResIDNamedByText, drawRect, clipRect, 0);
    return *this;
}

// The point fills the first two members of the drawing rectangle and the other two stay 0, so no
// size is given. A default SGSRect takes the place of the clip, as it does in the other unclipped
// variants.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGAtPosition(short id, const ZCPoint2D<short>& at,
                                                                            TBitVector<unsigned> flags)
{
    return Image(id, SGSRect{at.x, at.y, 0, 0}, SGSRect(), flags);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGAtPositionClipped(short id, const ZCPoint2D<short>& at,
                                                                                   const ZURect<short>& clip,
                                                                                   TBitVector<unsigned> flags)
{
    return Image(id, SGSRect{at.x, at.y, 0, 0}, ZTRectsToSGSRect(clip), flags);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGScaled(short id, const ZURect<short>& rect,
                                                                        TBitVector<unsigned> flags)
{
    return Image(id, ZTRectsToSGSRect(rect), SGSRect(), flags);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGScaledAndClipped(short id, const ZURect<short>& rect,
                                                                                  const ZURect<short>& clip,
                                                                                  TBitVector<unsigned> flags)
{
    return Image(id, ZTRectsToSGSRect(rect), ZTRectsToSGSRect(clip), flags);
}

// With no position either, both rectangles keep their default values.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNG(const char* name)
{
    return NamedImage(name, SGSRect(), SGSRect());
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGAtPosition(const char* name,
                                                                            const ZCPoint2D<short>& at)
{
    return NamedImage(name, SGSRect{at.x, at.y, 0, 0}, SGSRect());
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGAtPositionClipped(const char* name,
                                                                                   const ZCPoint2D<short>& at,
                                                                                   const ZURect<short>& clip)
{
    return NamedImage(name, SGSRect{at.x, at.y, 0, 0}, ZTRectsToSGSRect(clip));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGScaled(const char* name, const ZURect<short>& rect)
{
    return NamedImage(name, ZTRectsToSGSRect(rect), SGSRect());
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNGScaledAndClipped(const char* name,
                                                                                  const ZURect<short>& rect,
                                                                                  const ZURect<short>& clip)
{
    return NamedImage(name, ZTRectsToSGSRect(rect), ZTRectsToSGSRect(clip));
}

// Room for the command is reserved along with the text, so a text that is too long or finds no
// room takes its command with it, and no command is left without its text.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(std::string_view text, int64_t owner, int hAlign,
                                                                      int vAlign)
{
    if (char* room = PutText(*m_target, kPurposeText, text, sizeof(SGSDrawText))) {
        FillDrawText(room, owner, hAlign, vAlign);
    }
    return *this;
}

// Writes the command alone, for a text that an earlier call such as DataHereStr has put in the
// stream.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(int64_t owner, int hAlign, int vAlign)
{
    PutDrawText(*m_target, owner, hAlign, vAlign);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(std::string_view text, int size,
                                                               const ZCRGBAColor& color, int flags)
{
    const char* name = text.data();
    // A longer name is cut to the size of the field. One that fills it leaves no terminating NUL,
    // so the field's size has to bound its reading.
    const auto length = static_cast<uint32_t>(std::min(text.size(), sizeof(SGSFont::name)));
    // Taken before NewRecord, which may move the block while the name lies in it.
    const uint64_t offset = OffsetInBlock(*m_target, name);
    const bool inside = offset < m_target->GetAllocatedPtrSize();
    if (SGSFont* font = NewRecord<SGSFont>(*m_target)) {
        CopyBytes(font->name, inside ? m_target->GetPtr() + offset : name, length);
        font->size = size;
        font->color = ZCRGBAColorToSGSRGBAColor(color);
        font->flags = flags;
    }
    return *this;
}

// Takes no separate data record: the rectangle travels inside the command itself.
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::ClipRect(const ZURect<short>& rect)
{
    if (SGSClipRect* clip = NewRecord<SGSClipRect>(*m_target)) {
        clip->rect = ZTRectsToSGSRect(rect);
    }
    return *this;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
