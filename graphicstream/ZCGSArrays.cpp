/*
 * Collects vertices and colours and writes them to a graphic stream as data records, each batch
 * followed by a draw command. The first vertex fixes coordinate type and dimensions, the first
 * colour its size, and both hold until ClearArrays. A stream may store the address of the arrays
 * instead of a copy, so BeforeChange moves such arrays unchanged into m_pinned before they are
 * altered. These pins last until the object draws into another stream, so the earlier stream must
 * be finished with by then, and before this object is destroyed.
 */
#include "graphicstream/ZCGSArrays.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>
#include <cmath>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

// Points and colours are handed to the writer as runs of plain numbers, with the stride computed
// from component size and count. Padding inside these types would shift every value after the
// first item.
static_assert(sizeof(ZCPoint2D<short>) == 4 && sizeof(ZCPoint3D<short>) == 6);
static_assert(sizeof(ZCPoint2D<float>) == 8 && sizeof(ZCPoint3D<float>) == 12);
static_assert(sizeof(ZCRGBColor) == 3 && sizeof(ZCRGBAColor) == 4);

ZCGSArrays::ZCGSArrays() = default;

ZCGSArrays::ZCGSArrays(const ZCGSArrays& other)
{
    *this = other;
}

ZCGSArrays& ZCGSArrays::operator=(const ZCGSArrays& other)
{
    if (this == &other) {
        return *this;
    }
    // The copy that can run out of memory is made aside, before the target is touched; the
    // assignments further down then work on a finished copy.
    Storage copy;
    if (!Detail::NoThrow(false, [&] {
            copy = other.m_storage;
            return true;
        })) {
        return *this; // stays as it was
    }
    // Streams may still point at the arrays about to be replaced, so these are pinned, not freed.
    BeforeChange(false);
    m_storage = std::move(copy);
    m_verticesType = other.m_verticesType;
    m_colorSize = other.m_colorSize;
    m_dimensions = other.m_dimensions;
    m_rangeStart = other.m_rangeStart;
    m_rangeEnd = other.m_rangeEnd;
    m_drawColor = other.m_drawColor;
    m_antialias = other.m_antialias;
    m_xorMode = other.m_xorMode;
    m_strokeWidth = other.m_strokeWidth;
    m_strokePattern = other.m_strokePattern;
    // The copy has written into no stream yet.
    m_lastStream = nullptr;
    m_lastStreamSize = 0;
    return *this;
}

ZCGSArrays::~ZCGSArrays() = default;

// Has to run before m_storage is altered or replaced. With keepContent the object goes on with an
// equal copy, otherwise with empty arrays. It does nothing while no stream holds an address of the
// owned arrays.
void ZCGSArrays::BeforeChange(bool keepContent)
{
    if (!m_ownedDataInStream) {
        return;
    }
    // A stream points at the owned arrays: keep their memory as it is.
    if (keepContent) {
        // Copied first, since this may throw and must then leave everything as it was. Moving a
        // vector hands over its buffer, so the addresses in the stream stay valid in m_pinned.
        Storage copy = m_storage;
        m_pinned.push_back(std::move(m_storage));
        m_storage = std::move(copy);
    } else {
        // Uses the room reserved when the stream was first drawn into. Later draws into that
        // stream go inline and do not set the flag again, so one pin per stream is enough.
        m_pinned.push_back(std::move(m_storage));
        m_storage = Storage();
    }
    m_ownedDataInStream = false;
}

// Before the first vertex any kind fits. After that both parts must agree: with 2D shorts stored,
// 3D shorts and 2D floats are refused.
bool ZCGSArrays::CheckVerticesAndDimensionsConsistancy(int type, int dimensions) const
{
    return m_verticesType == eNoVerticesType || (m_verticesType == type && m_dimensions == dimensions);
}

bool ZCGSArrays::SetVertexKind(int type, int dimensions)
{
    if (!CheckVerticesAndDimensionsConsistancy(type, dimensions)) {
        return false;
    }
    m_verticesType = type;
    m_dimensions = dimensions;
    return true;
}

// 3 stands for RGB and 4 for RGBA, in bytes per colour; 0 means none chosen yet. The two cannot be
// mixed within one shape.
bool ZCGSArrays::SetColorSize(unsigned size)
{
    if (m_colorSize != 0 && m_colorSize != size) {
        return false;
    }
    m_colorSize = size;
    return true;
}

// Points of another kind than those stored are ignored without an error, and the object is
// returned for chaining either way.
template <typename T>
ZCGSArrays& ZCGSArrays::AddPoints(Array<T>& array, int type, int dimensions, const T* points, unsigned count,
                                  bool borrow)
{
    if (points == nullptr || count == 0 || !SetVertexKind(type, dimensions)) {
        return *this;
    }
    return AddItems(array, points, count, borrow);
}

// Either copies the items behind those already there or, with borrow, only remembers the caller's
// address. Borrowed memory must stay in place and unchanged while this object or a stream it was
// drawn into uses it.
template <typename T> ZCGSArrays& ZCGSArrays::AddItems(Array<T>& array, const T* items, unsigned count, bool borrow)
{
    if (items == nullptr || count == 0) {
        return *this;
    }
    Array<T>& target = array; // a member of m_storage, which stays the same object
    // Without the memory nothing is added.
    Detail::NoThrowCode([&] {
        // Throws before it changes anything.
        BeforeChange(true);
        if (borrow) {
            // Borrowing replaces the content of this array; items added to it earlier are dropped.
            target.owned.clear();
            target.borrowed = items;
            target.borrowedCount = count;
            return eNoErr;
        }
        // Adding to a borrowed array first takes it over: 4 borrowed points and 1 added one become
        // 5 owned points. The borrowed pointer is given up only once the copy has succeeded.
        if (target.borrowed != nullptr) {
            target.owned.assign(target.borrowed, target.borrowed + target.borrowedCount);
            target.borrowed = nullptr;
            target.borrowedCount = 0;
        }
        target.owned.insert(target.owned.end(), items, items + count);
        return eNoErr;
    });
    return *this;
}

// The single point versions copy their point, so a temporary may be passed.
ZCGSArrays& ZCGSArrays::AddPoint_2Ds(const ZCPoint2D<short>& p)
{
    return AddPoints(m_storage.shorts2D, eShortVerticesType, 2, &p, 1, false);
}
ZCGSArrays& ZCGSArrays::AddPoint_2Ds(short x, short y)
{
    return AddPoint_2Ds(ZCPoint2D<short>(x, y));
}
ZCGSArrays& ZCGSArrays::AddPoint_3Ds(const ZCPoint3D<short>& p)
{
    return AddPoints(m_storage.shorts3D, eShortVerticesType, 3, &p, 1, false);
}
ZCGSArrays& ZCGSArrays::AddPoint_3Ds(short x, short y, short z)
{
    return AddPoint_3Ds(ZCPoint3D<short>(x, y, z));
}
ZCGSArrays& ZCGSArrays::AddPoint_2Df(const ZCPoint2D<float>& p)
{
    return AddPoints(m_storage.floats2D, eFloatVerticesType, 2, &p, 1, false);
}
ZCGSArrays& ZCGSArrays::AddPoint_2Df(float x, float y)
{
    return AddPoint_2Df(ZCPoint2D<float>(x, y));
}
ZCGSArrays& ZCGSArrays::AddPoint_3Df(const ZCPoint3D<float>& p)
{
    return AddPoints(m_storage.floats3D, eFloatVerticesType, 3, &p, 1, false);
}
ZCGSArrays& ZCGSArrays::AddPoint_3Df(float x, float y, float z)
{
    return AddPoint_3Df(ZCPoint3D<float>(x, y, z));
}
// The vector versions copy too, so the vector may change or go away after the call.
ZCGSArrays& ZCGSArrays::AddPoints_2Ds(const std::vector<ZCPoint2D<short>>& v)
{
    return AddPoints_2Ds(v.data(), static_cast<unsigned>(v.size()), false);
}
// With borrow the address p itself is kept, not the points.
ZCGSArrays& ZCGSArrays::AddPoints_2Ds(const ZCPoint2D<short>* p, unsigned n, bool borrow)
{
    return AddPoints(m_storage.shorts2D, eShortVerticesType, 2, p, n, borrow);
}
ZCGSArrays& ZCGSArrays::AddPoints_3Ds(const std::vector<ZCPoint3D<short>>& v)
{
    return AddPoints_3Ds(v.data(), static_cast<unsigned>(v.size()), false);
}
ZCGSArrays& ZCGSArrays::AddPoints_3Ds(const ZCPoint3D<short>* p, unsigned n, bool borrow)
{
    return AddPoints(m_storage.shorts3D, eShortVerticesType, 3, p, n, borrow);
}
ZCGSArrays& ZCGSArrays::AddPoints_2Df(const std::vector<ZCPoint2D<float>>& v)
{
    return AddPoints_2Df(v.data(), static_cast<unsigned>(v.size()), false);
}
ZCGSArrays& ZCGSArrays::AddPoints_2Df(const ZCPoint2D<float>* p, unsigned n, bool borrow)
{
    return AddPoints(m_storage.floats2D, eFloatVerticesType, 2, p, n, borrow);
}
ZCGSArrays& ZCGSArrays::AddPoints_3Df(const std::vector<ZCPoint3D<float>>& v)
{
    return AddPoints_3Df(v.data(), static_cast<unsigned>(v.size()), false);
}
ZCGSArrays& ZCGSArrays::AddPoints_3Df(const ZCPoint3D<float>* p, unsigned n, bool borrow)
{
    return AddPoints(m_storage.floats3D, eFloatVerticesType, 3, p, n, borrow);
}

// Adds the same colour n times, as colours are matched to vertices by position: a shape of 12
// vertices in one colour needs n = 12.
ZCGSArrays& ZCGSArrays::AddColor_3ub(const ZCRGBColor& color, unsigned n)
{
    if (n == 0 || !SetColorSize(3)) {
        return *this;
    }
    // Guards the temporary vector; if it cannot be allocated no colour is added.
    Detail::NoThrowCode([&] {
        const std::vector<ZCRGBColor> copies(n, color);
        AddItems(m_storage.colors3, copies.data(), n, false);
        return eNoErr;
    });
    return *this;
}
ZCGSArrays& ZCGSArrays::AddColor_3ub(unsigned char r, unsigned char g, unsigned char b, unsigned n)
{
    return AddColor_3ub(ZCRGBColor(r, g, b), n);
}
ZCGSArrays& ZCGSArrays::AddColor_4ub(const ZCRGBAColor& color, unsigned n)
{
    if (n == 0 || !SetColorSize(4)) {
        return *this;
    }
    Detail::NoThrowCode([&] {
        const std::vector<ZCRGBAColor> copies(n, color);
        AddItems(m_storage.colors4, copies.data(), n, false);
        return eNoErr;
    });
    return *this;
}
ZCGSArrays& ZCGSArrays::AddColor_4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a, unsigned n)
{
    return AddColor_4ub(ZCRGBAColor(r, g, b, a), n);
}
// Takes count separate colours, in vertex order, where AddColor_3ub repeats a single one.
ZCGSArrays& ZCGSArrays::AddColors_3ub(const ZCRGBColor* colors, unsigned count, bool borrow)
{
    if (colors == nullptr || count == 0 || !SetColorSize(3)) {
        return *this;
    }
    return AddItems(m_storage.colors3, colors, count, borrow);
}
ZCGSArrays& ZCGSArrays::AddColors_4ub(const ZCRGBAColor* colors, unsigned count, bool borrow)
{
    if (colors == nullptr || count == 0 || !SetColorSize(4)) {
        return *this;
    }
    return AddItems(m_storage.colors4, colors, count, borrow);
}

// Limits drawing to the vertices from start up to, but not including, end. The values are not
// checked here, and start >= end selects all vertices.
void ZCGSArrays::SetRange(unsigned start, unsigned end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
}

// Counts the stored vertices without regard to the range. Only the array that fits the current
// kind is looked at.
unsigned ZCGSArrays::GetNumVerticesTotal() const
{
    if (m_verticesType == eShortVerticesType) {
        return m_dimensions == 2 ? m_storage.shorts2D.Size() : m_storage.shorts3D.Size();
    }
    if (m_verticesType == eFloatVerticesType) {
        return m_dimensions == 2 ? m_storage.floats2D.Size() : m_storage.floats3D.Size();
    }
    return 0;
}

// With 10 vertices stored, the range 2 to 6 gives 4 and 0 to 0 gives all 10. A range that ends
// past the last vertex, such as 2 to 12, gives 0, so nothing is drawn.
unsigned ZCGSArrays::GetNumVertices() const
{
    const unsigned total = GetNumVerticesTotal();
    if (m_rangeStart >= m_rangeEnd) {
        return total;
    }
    return m_rangeEnd <= total ? m_rangeEnd - m_rangeStart : 0;
}

// Points at the first stored vertex, not at the start of the range; null until a kind is set.
const void* ZCGSArrays::GetVerticesPtr() const
{
    if (m_verticesType == eShortVerticesType) {
        return m_dimensions == 2 ? static_cast<const void*>(m_storage.shorts2D.Data()) : m_storage.shorts3D.Data();
    }
    if (m_verticesType == eFloatVerticesType) {
        return m_dimensions == 2 ? static_cast<const void*>(m_storage.floats2D.Data()) : m_storage.floats3D.Data();
    }
    return nullptr;
}

// Three floats make 12 bytes, two shorts 4. Without a kind the result is 0, which GiveVerticesToGS
// takes as having no vertices.
unsigned ZCGSArrays::GetSingleVerticeSizeInBytes() const
{
    const unsigned element = m_verticesType == eShortVerticesType ? 2 : m_verticesType == eFloatVerticesType ? 4 : 0;
    return element * static_cast<unsigned>(m_dimensions);
}

// Covers the vertices in the range only, unlike GetVerticesPtr, which ignores it.
unsigned ZCGSArrays::GetVerticesSizeInBytes() const
{
    return GetNumVertices() * GetSingleVerticeSizeInBytes();
}

// Counts all stored colours; the vertex range plays no part.
unsigned ZCGSArrays::GetNumColors() const
{
    return m_colorSize == 3 ? m_storage.colors3.Size() : m_colorSize == 4 ? m_storage.colors4.Size() : 0;
}

const void* ZCGSArrays::GetColorPtr() const
{
    if (m_colorSize == 3) {
        return m_storage.colors3.Data();
    }
    return m_colorSize == 4 ? m_storage.colors4.Data() : nullptr;
}

unsigned ZCGSArrays::GetColorsSizeInBytes() const
{
    return GetNumColors() * m_colorSize;
}

const char* ZCGSArrays::VerticesTypeToString(int type)
{
    switch (type) {
    case eNoVerticesType:
        return "No vertices type set";
    case eShortVerticesType:
        return "eShortVerticesType";
    case eFloatVerticesType:
        return "eFloatVerticesType";
    default:
        return "Unknown vertices type";
    }
}

// Makes the object ready for a shape of another kind and also resets width, antialiasing, XOR mode
// and range. Draw colour and stroke pattern keep their values. The last stream is remembered too,
// so a further shape for it is still written inline.
void ZCGSArrays::ClearArrays()
{
    BeforeChange(false);
    m_storage = Storage();
    m_verticesType = eNoVerticesType;
    m_colorSize = 0;
    m_dimensions = 0;
    m_strokeWidth = 1.0f;
    m_antialias = true;
    m_xorMode = false;
    m_rangeStart = m_rangeEnd = 0;
    m_segmentStart = m_segmentEnd = 0;
}

// Writes one batch of vertices, either as a copy inside the stream or in the form the writer
// picks, which may be an address.
int ZCGSArrays::GiveVerticesToGS(ZCGraphicStreamBinaryWriter& writer, unsigned start, unsigned count, bool inlineOnly)
{
    const char* base = static_cast<const char*>(GetVerticesPtr());
    const unsigned vertexBytes = GetSingleVerticeSizeInBytes();
    // The sum is taken in 64 bits, so a large start and count cannot wrap round and pass the test.
    if (base == nullptr || vertexBytes == 0 || static_cast<uint64_t>(start) + count > GetNumVerticesTotal()) {
        return eGMNoVertices;
    }
    const Storage& st = m_storage;
    const bool borrowed = m_verticesType == eShortVerticesType
                              ? (m_dimensions == 2 ? st.shorts2D.borrowed != nullptr : st.shorts3D.borrowed != nullptr)
                              : (m_dimensions == 2 ? st.floats2D.borrowed != nullptr : st.floats3D.borrowed != nullptr);
    // The writer counts single numbers, not vertices: 5 vertices in 3D are 15 values, and as
    // floats 15 * (12 / 3) = 60 bytes.
    const unsigned values = count * static_cast<unsigned>(m_dimensions);
    // Only owned arrays written by address need pinning later; inline data is a copy, and borrowed
    // memory belongs to the caller.
    if (!inlineOnly && !borrowed && writer.WillBeWrittenAsDataPtr(values * (vertexBytes / m_dimensions))) {
        m_ownedDataInStream = true;
    }
    const char* first = base + static_cast<size_t>(start) * vertexBytes;
    const int purpose = m_dimensions == 2 ? kPurposePoint2D : kPurposePoint3D;
    if (m_verticesType == eShortVerticesType) {
        const auto* data = reinterpret_cast<const short*>(first);
        inlineOnly ? writer.DataHere(data, values, purpose) : writer.Data(data, values, purpose);
    } else {
        const auto* data = reinterpret_cast<const float*>(first);
        inlineOnly ? writer.DataHere(data, values, purpose) : writer.Data(data, values, purpose);
    }
    return eNoErr;
}

// Works like GiveVerticesToGS, but colours are bytes, so value count and byte count are the same:
// 5 RGBA colours are 20.
int ZCGSArrays::GiveColorsToGS(ZCGraphicStreamBinaryWriter& writer, unsigned start, unsigned count, bool inlineOnly)
{
    const auto* base = static_cast<const unsigned char*>(GetColorPtr());
    // Colours are read at the same positions as the vertices, so there must be at least as many as
    // the last vertex drawn needs.
    if (base == nullptr || static_cast<uint64_t>(start) + count > GetNumColors()) {
        return eGMNoColors;
    }
    const bool borrowed =
        (m_colorSize == 3 ? m_storage.colors3.borrowed != nullptr : m_storage.colors4.borrowed != nullptr);
    const unsigned bytes = count * m_colorSize;
    if (!inlineOnly && !borrowed && writer.WillBeWrittenAsDataPtr(bytes)) {
        m_ownedDataInStream = true;
    }
    const unsigned char* first = base + static_cast<size_t>(start) * m_colorSize;
    const int purpose = m_colorSize == 3 ? kPurposeRGBColor : kPurposeRGBAColor;
    inlineOnly ? writer.DataHere(first, bytes, purpose) : writer.Data(first, bytes, purpose);
    return eNoErr;
}

// All the draw methods end up here. It decides whether data may go into the stream by address,
// then writes vertices, colours and the command batch by batch until the range is done or an error
// occurs. Having no vertices is no error and writes nothing.
int ZCGSArrays::GetDrawInstructionsArrays(ZCGraphicStreamBinaryWriter& writer, int commandId, int method,
                                          const SGSScale& scale, const SGSSize& logicalSize)
{
    unsigned remaining = GetNumVertices();
    if (remaining == 0) {
        return eNoErr;
    }
    Utils::ZCStMemObj& stream = writer.GetStreamMemObj();
    // Written into this stream before: the records written then may point at
    // the arrays, so this shape goes inline. A new stream releases the pins.
    const bool reused = &stream == m_lastStream && stream.GetPtrSize() >= m_lastStreamSize;
    bool inlineOnly = reused;
    if (!reused) {
        m_pinned.clear();
        m_ownedDataInStream = false;
        // Room to pin the arrays later, so that clearing them cannot fail;
        // without it the shape goes inline.
        inlineOnly = Detail::NoThrowCode([&] {
                         m_pinned.reserve(1);
                         return eNoErr;
                     }) != eNoErr;
    }
    int result = eNoErr;
    unsigned position = m_rangeStart < m_rangeEnd ? m_rangeStart : 0;
    while (result == eNoErr) {
        const unsigned batch = std::min(remaining, kMaxVerticesPerBatch);
        // The bounds of the batch being written, end not included; after the loop they describe
        // the last batch tried.
        m_segmentStart = position;
        m_segmentEnd = position + batch;
        result = GiveVerticesToGS(writer, position, batch, inlineOnly);
        if (result == eNoErr && m_colorSize != 0) {
            result = GiveColorsToGS(writer, position, batch, inlineOnly);
        }
        if (result != eNoErr) {
            break;
        }
        // Comes after the data records, so a batch whose vertices or colours failed gets no
        // command.
        SGSDrawVertices command;
        command.header.id = commandId;
        command.method = method;
        // Each enum value is a bit number, hence the shifts. The first flag is inverted: its bit
        // is set when antialiasing is off.
        command.flags = (m_antialias ? 0u : 1u << SGSDrawVertices::eNoAntialias) |
                        (m_colorSize != 0 ? 1u << SGSDrawVertices::eColorsInData : 0u) |
                        (m_xorMode ? 1u << SGSDrawVertices::eDrawInXORMode : 0u);
        command.stroke_width = m_strokeWidth;
        command.stroke_pattern = m_strokePattern;
        command.draw_color = SGSRGBAColor{m_drawColor.red, m_drawColor.green, m_drawColor.blue, m_drawColor.alpha};
        command.logical_size = logicalSize;
        command.scale = scale;
        writer.DrawVertices(command);
        if (remaining <= batch) {
            break;
        }
        // The next batch starts at this one's last vertex.
        position += batch - 1;
        // The shared vertex counts again in the next batch, which keeps a line strip joined. With
        // a limit of 4, 10 vertices would go out as 0-3, 3-6 and 6-9. The limit must be above 1,
        // or position would not advance.
        remaining -= batch - 1;
    }
    // Noted after an error as well, since records of the failed batch may already be in the
    // stream.
    m_lastStream = &stream;
    m_lastStreamSize = stream.GetPtrSize();
    return result;
}

int ZCGSArrays::GetDrawInstructionsLineStrip(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodLineStrip, s, l);
}
int ZCGSArrays::GetDrawInstructionsPolygon(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodPolygon, s, l);
}
int ZCGSArrays::GetDrawInstructionsPoints(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodPoints, s, l);
}
int ZCGSArrays::GetDrawInstructionsStraightLines(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodStraightLines, s, l);
}
int ZCGSArrays::GetDrawInstructionsTriangleFan(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodTriangleFan, s, l);
}
int ZCGSArrays::GetDrawInstructionsTriangleStrip(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kDrawVertices, kMethodTriangleStrip, s, l);
}
// Sends the outline as a polygon under kClipVertices, the one caller here that does not use
// kDrawVertices.
int ZCGSArrays::GetDrawInstructionsForClipLine(ZCGraphicStreamBinaryWriter& w, const SGSScale& s, const SGSSize& l)
{
    return GetDrawInstructionsArrays(w, kClipVertices, kMethodPolygon, s, l);
}

// Writes a filled oval, or a sector of it, as a triangle fan in a frame placed at the centre of
// rect. The arrays serve as work space: earlier vertices, colours, range, stroke width and modes
// are reset. Angles are in degrees, and zero slices draw nothing.
int ZCGSArrays::GetDrawInstructionsOval(ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect, unsigned slices,
                                        float startAngle, float sweepAngle)
{
    if (slices == 0) {
        return eNoErr;
    }
    const short rx = short(short(rect.right - rect.left) / 2);
    const short ry = short(short(rect.bottom - rect.top) / 2);
    ClearArrays();
    // The hub of the fan has to be the first vertex; the rim points follow, relative to it.
    AddPoint_2Df(0.0f, 0.0f);
    // Single precision throughout, the angle accumulated step by step.
    float angle = startAngle * 6.2831855f / 360.0f - 1.5707964f;
    // The start angle is turned back a quarter, so 0 degrees is the top. As y grows downwards the
    // sweep runs clockwise: 90 degrees leads from (0, -ry) to (rx, 0).
    const float step = sweepAngle * 6.2831855f / 360.0f / static_cast<float>(slices);
    // Room for the hub and slices + 1 rim points. Reserving it here reports a lack of memory as an
    // error, whereas AddPoint_2Df would leave points out without a word.
    if (const int err = Detail::NoThrowCode([&] {
            m_storage.floats2D.owned.reserve(static_cast<size_t>(slices) + 2);
            return eNoErr;
        })) {
        return err;
    }
    // One point more than there are slices, because the last slice needs its end point too: 4
    // slices have 5 rim points.
    for (unsigned i = 0; i <= slices; ++i) {
        AddPoint_2Df(std::cos(angle) * rx, std::sin(angle) * ry);
        angle += step;
    }
    // The centre in the coordinates of rect: left 10, right 110, top 20 and bottom 70 give rx 50,
    // ry 25 and the centre (60, 45).
    const int x = rect.left + rx;
    const int y = rect.top + ry;
    // Stays in scope until the return value has been computed, so the vertices are written while
    // the frame object exists.
    ZCStGSFrameStructWriter frame(writer, ZURect<int>(y, x, y, x), 0);
    return GetDrawInstructionsArrays(writer, kDrawVertices, kMethodTriangleFan, SGSScale{1.0f, 1.0f, 1.0f},
                                     SGSSize{0, 0});
}

} // namespace tlGS
TOLVA_END_NAMESPACE
