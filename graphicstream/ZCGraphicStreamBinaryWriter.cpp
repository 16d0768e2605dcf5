#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include "graphicstream/GraphicStreamConversions.h"

#include <cmath>
#include <cstring>
#include <limits>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

enum How { eByThreshold, eInline, eByPointer };

constexpr char kPadding[4] = {0x5F, 0x5F, 0x5F, 0x5F};
constexpr size_t kSmallRecord = 256;
constexpr uint32_t kNoAntialias = 1u << SGSDrawVertices::eNoAntialias;
constexpr uint32_t kXORMode = 1u << SGSDrawVertices::eDrawInXORMode;

static_assert(sizeof(ZCPoint2D<short>) == 4 && sizeof(ZCPoint2D<float>) == 8);

uint32_t PaddingOf(uint64_t bytes)
{
    return static_cast<uint32_t>((4 - bytes % 4) % 4);
}

// A double truncated toward zero, then taken as 16 bits.
short TruncToShort(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 2147483647.0) {
        return 0;
    }
    return static_cast<short>(static_cast<int>(value));
}

int32_t WrappingDifference(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace

ZCGraphicStreamBinaryWriter::ZCGraphicStreamBinaryWriter(Utils::ZCStMemObj& buffer, unsigned threshold)
    : m_target(&buffer), m_dataPtrThreshold(threshold)
{
}

ZCGraphicStreamBinaryWriter::ZCGraphicStreamBinaryWriter(unsigned threshold)
    : m_target(&m_ownBuffer), m_dataPtrThreshold(threshold)
{
}

void ZCGraphicStreamBinaryWriter::ClearStream()
{
    m_target->ResizePtr(0);
}

bool ZCGraphicStreamBinaryWriter::WillBeWrittenAsDataHere(unsigned bytes) const
{
    return m_dataPtrThreshold == 0 || bytes < m_dataPtrThreshold;
}

bool ZCGraphicStreamBinaryWriter::WillBeWrittenAsDataPtr(unsigned bytes) const
{
    return m_dataPtrThreshold != 0 && bytes >= m_dataPtrThreshold;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Append(const void* bytes, uint32_t n)
{
    // A failed growth leaves the buffer as it was; the writer carries on.
    m_target->AppendAndReserve(bytes, n);
    return *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::OpenStream(const SGSStream& stream)
{
    SGSStream copy = stream;
    copy.name[sizeof(copy.name) - 1] = '\0';
    return Append(&copy, sizeof(copy));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::OpenFrame(const SGSFrame& frame)
{
    return Append(&frame, sizeof(frame));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::RotateFrame(const SGSFrameRotate& rotate)
{
    return Append(&rotate, sizeof(rotate));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNG(const SGSDrawPNG& png)
{
    return Append(&png, sizeof(png));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(const SGSDrawText& text)
{
    return Append(&text, sizeof(text));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawVertices(const SGSDrawVertices& vertices)
{
    return Append(&vertices, sizeof(vertices));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::ClipVertices(const SGSDrawVertices& vertices)
{
    return Append(&vertices, sizeof(vertices));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawOval(const SGSDrawOval& oval)
{
    return Append(&oval, sizeof(oval));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(const SGSFont& font)
{
    return Append(&font, sizeof(font));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawOldStylePlugin(const SGSOldStyleDraw& draw)
{
    return Append(&draw, sizeof(draw));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::CommandHeader(int id)
{
    const SGSCommandHeader header{id, static_cast<int32_t>(sizeof(SGSCommandHeader))};
    return Append(&header, sizeof(header));
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::CloseFrame(int id)
{
    return CommandHeader(id);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Typed(int type, const void* values, unsigned count,
                                                                int purpose, int how)
{
    const uint64_t bytes = static_cast<uint64_t>(count) * DataTypeElementSize(type);
    const uint64_t inlineLength = sizeof(SGSData) + bytes + PaddingOf(bytes);
    const bool byPointer =
        how == eByPointer || (how == eByThreshold && bytes >= m_dataPtrThreshold && m_dataPtrThreshold != 0);
    if (values == nullptr && count != 0) {
        return *this;
    }
    SGSData head;
    head.type = type;
    head.purpose = purpose;
    head.num_elements = count;
    if (byPointer) {
        head.pointer = reinterpret_cast<uintptr_t>(values);
        return DataPtr(head);
    }
    if (inlineLength > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return *this; // no record can say its length
    }
    head.header.length = static_cast<int32_t>(inlineLength);
    return DataHere(head, values);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHere(SGSData& head, const void* payload)
{
    const uint64_t bytes = static_cast<uint64_t>(head.num_elements) * DataTypeElementSize(head.type);
    if (bytes > std::numeric_limits<uint32_t>::max() - sizeof(SGSData) || (payload == nullptr && bytes != 0)) {
        return *this;
    }
    const uint32_t pad = PaddingOf(bytes);
    if (sizeof(SGSData) + bytes + pad <= kSmallRecord) {
        // Small records (texts, shapes) go out in one append.
        char record[kSmallRecord];
        std::memcpy(record, &head, sizeof(head));
        if (bytes != 0) {
            std::memcpy(record + sizeof(head), payload, static_cast<size_t>(bytes));
        }
        std::memcpy(record + sizeof(head) + bytes, kPadding, pad);
        return Append(record, static_cast<uint32_t>(sizeof(SGSData) + bytes + pad));
    }
    Append(&head, sizeof(head));
    if (bytes != 0) {
        Append(payload, static_cast<uint32_t>(bytes));
    }
    return pad ? Append(kPadding, pad) : *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtr(SGSData& head)
{
    head.header.id = kDataPtr;
    head.header.length = static_cast<int32_t>(sizeof(SGSData));
    return Append(&head, sizeof(head));
}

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
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const ZCPoint2D<short>* p, unsigned n, int purpose)
{
    return Typed(kTypeInt16, p, n * 2u, purpose, eByThreshold);
}
ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Data(const ZCPoint2D<float>* p, unsigned n, int purpose)
{
    return Typed(kTypeFloat, p, n * 2u, purpose, eByThreshold);
}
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

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataStr(const char* text)
{
    text = text ? text : "";
    return Typed(kTypeChar, text, static_cast<unsigned>(std::strlen(text)), kPurposeText, eByThreshold);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataHereStr(const char* text)
{
    return SpecialText(kPurposeText, text);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DataPtrStr(const char* text)
{
    text = text ? text : "";
    return Typed(kTypeChar, text, static_cast<unsigned>(std::strlen(text)), kPurposeText, eByPointer);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::SpecialText(int purpose, const char* text)
{
    text = text ? text : "";
    return Typed(kTypeChar, text, static_cast<unsigned>(std::strlen(text)), purpose, eInline);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::MetaData(const char* text)
{
    return m_metaDataOn ? SpecialText(kPurposeMetaData, text) : *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Remark(const char* text)
{
    return m_remarksOn ? SpecialText(kPurposeRemark, text) : *this;
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Shape(int method, uint32_t flags, const ZCRGBAColor& color,
                                                                float width, unsigned short pattern, int type,
                                                                const void* values, unsigned count)
{
    Typed(type, values, count, kPurposePoint2D, eInline);
    SGSDrawVertices command;
    command.method = method;
    command.stroke_width = width;
    command.stroke_pattern = pattern;
    command.flags = flags;
    command.draw_color = ZCRGBAColorToSGSRGBAColor(color);
    return DrawVertices(command);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawSolidRect(const ZCRGBAColor& color,
                                                                        const ZURect<short>& r)
{
    const short points[8] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom};
    return Shape(kMethodPolygon, kNoAntialias, color, 1.0f, 0xFFFF, kTypeInt16, points, 8);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawSolidRect(const ZCRGBAColor& color,
                                                                        const ZURect<float>& r)
{
    const float points[8] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom};
    return Shape(kMethodPolygon, kNoAntialias, color, 1.0f, 0xFFFF, kTypeFloat, points, 8);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawWireRect(const ZCRGBAColor& color, const ZURect<short>& r,
                                                                       float width, unsigned short pattern,
                                                                       TBitVector<unsigned>* flags)
{
    const short points[10] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom, r.left, r.top};
    return Shape(kMethodLineStrip, flags ? unsigned(*flags) : kNoAntialias, color, width, pattern, kTypeInt16, points,
                 10);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawWireRect(const ZCRGBAColor& color, const ZURect<float>& r,
                                                                       float width, unsigned short pattern,
                                                                       TBitVector<unsigned>* flags)
{
    const float points[10] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom, r.left, r.top};
    return Shape(kMethodLineStrip, flags ? unsigned(*flags) : kNoAntialias, color, width, pattern, kTypeFloat, points,
                 10);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawXORRect(const ZURect<short>& r)
{
    const short points[8] = {r.left, r.top, r.right, r.top, r.right, r.bottom, r.left, r.bottom};
    return Shape(kMethodPolygon, kNoAntialias | kXORMode, ZCRGBAColor(255, 255, 255, 255), 1.0f, 0xFFFF, kTypeInt16,
                 points, 8);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawLine(const ZCRGBAColor& color, ZCPoint2D<short> from,
                                                                   ZCPoint2D<short> to, float width, bool antialias,
                                                                   unsigned short pattern)
{
    const short points[4] = {from.x, from.y, to.x, to.y};
    return Shape(kMethodLineStrip, antialias ? 0u : kNoAntialias, color, width, pattern, kTypeInt16, points, 4);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawArcLine(const ZCRGBAColor& color, double angleDegrees,
                                                                      const ZURect<short>& rect, float width,
                                                                      bool antialias, unsigned short pattern)
{
    const short r = short(short(rect.right - rect.left) / 2);
    const short cx = short(rect.left + r);
    const short cy = short(rect.top + r);
    const double a = angleDegrees * 0.017453292519943295;
    const short x = TruncToShort(std::sin(a) * r + cx);
    const short y = TruncToShort(cy - std::cos(a) * r);
    const short points[4] = {cx, cy, x, y};
    return Shape(kMethodLineStrip, antialias ? 0u : kNoAntialias, color, width, pattern, kTypeInt16, points, 4);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Image(short id, const SGSRect& drawRect,
                                                                const SGSRect& clipRect, uint32_t flags)
{
    if (id == kResIDNone) {
        return *this;
    }
    SGSDrawPNG png;
    png.ResID = id;
    png.draw_rect = drawRect;
    png.clip_rect = clipRect;
    png.flags = flags;
    return DrawPNG(png);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::NamedImage(const char* name, const SGSRect& drawRect,
                                                                     const SGSRect& clipRect)
{
    if (name == nullptr) {
        return *this;
    }
    DataHereStr(name);
    SGSDrawPNG png;
    png.ResID = kResIDNamedByText;
    png.draw_rect = drawRect;
    png.clip_rect = clipRect;
    return DrawPNG(png);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawPNG(short id, TBitVector<unsigned> flags)
{
    return Image(id, SGSRect(), SGSRect(), flags);
}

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

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(const char* text, int64_t owner, int hAlign,
                                                                      int vAlign)
{
    DataHereStr(text);
    return DrawTheText(owner, hAlign, vAlign);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::DrawTheText(int64_t owner, int hAlign, int vAlign)
{
    SGSDrawText command;
    command.owner = owner;
    command.hAlign = hAlign;
    command.vAlign = vAlign;
    return DrawTheText(command);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(const char* name, int size, const ZCRGBAColor& color,
                                                               int flags)
{
    SGSFont font;
    if (name != nullptr) {
        std::memcpy(font.name, name, strnlen(name, sizeof(font.name)));
    }
    font.size = size;
    font.color = ZCRGBAColorToSGSRGBAColor(color);
    font.flags = flags;
    return Font(font);
}

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::ClipRect(const ZURect<short>& rect)
{
    SGSClipRect clip;
    clip.rect = ZTRectsToSGSRect(rect);
    return Append(&clip, sizeof(clip));
}

ZCStGSStructWriter::ZCStGSStructWriter(ZCGraphicStreamBinaryWriter& writer, int closingId)
    : m_writer(writer), m_closingId(closingId)
{
}

ZCStGSStructWriter::~ZCStGSStructWriter()
{
    if (m_armed) {
        m_writer.CommandHeader(m_closingId);
    }
}

void ZCStGSStructWriter::CloseFrame(int id)
{
    m_writer.CloseFrame(id);
    m_armed = false;
}

ZCStGSStreamStructWriter::ZCStGSStreamStructWriter(ZCGraphicStreamBinaryWriter& writer, const SGSStream& stream)
    : ZCStGSStructWriter(writer, kEndStream)
{
    writer.OpenStream(stream);
}

ZCStGSFrameStructWriter::ZCStGSFrameStructWriter(ZCGraphicStreamBinaryWriter& writer, const SGSFrame& frame)
    : ZCStGSStructWriter(writer, kEndFrame)
{
    writer.OpenFrame(frame);
}

ZCStGSFrameStructWriter::ZCStGSFrameStructWriter(ZCGraphicStreamBinaryWriter& writer, const ZURect<int>& rect,
                                                 int owner)
    : ZCStGSStructWriter(writer, kEndFrame)
{
    SGSFrame frame;
    frame.owner = owner;
    frame.rect = SGSRect{rect.left, rect.top, WrappingDifference(rect.right, rect.left),
                         WrappingDifference(rect.bottom, rect.top)};
    writer.OpenFrame(frame);
}

} // namespace tlGS
TOLVA_END_NAMESPACE
