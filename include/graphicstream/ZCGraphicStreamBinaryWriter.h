#pragma once
// The encoder of drawing commands into a graphic stream. Every drawing
// operation appends to one byte buffer and returns the writer, so calls chain.
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZURect.h"
#include "graphicstream/GraphicStreamRecords.h"

#include <cstdint>
#include <cstring>
#include <string_view>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
class ZCFontDescription;
}
namespace tlGS {

class TOLVA_API ZCGraphicStreamBinaryWriter {
public:
    static constexpr unsigned kDefaultDataPtrThreshold = 128;

    // Writes into the caller's buffer, which must outlive the writer.
    ZCGraphicStreamBinaryWriter(Utils::ZCStMemObj& buffer, unsigned threshold);
    // Writes into a buffer of its own.
    explicit ZCGraphicStreamBinaryWriter(unsigned threshold = kDefaultDataPtrThreshold);
    ZCGraphicStreamBinaryWriter(const ZCGraphicStreamBinaryWriter&) = delete;
    ZCGraphicStreamBinaryWriter& operator=(const ZCGraphicStreamBinaryWriter&) = delete;

    Utils::ZCStMemObj& GetStreamMemObj() { return *m_target; }
    void ClearStream();

    void ActivateRemarks(bool on) { m_remarksOn = on; }
    bool AreRemarksActive() const { return m_remarksOn; }
    void ActivateMeatData(bool on) { m_metaDataOn = on; }
    // Data of at least this many bytes goes by pointer; 0 writes all inline.
    void SetDataPtrThreshold(unsigned bytes) { m_dataPtrThreshold = bytes; }
    bool WillBeWrittenAsDataHere(unsigned bytes) const;
    bool WillBeWrittenAsDataPtr(unsigned bytes) const;

    // Records as the caller filled them. A stream name is cut at 63
    // characters so that it always ends in a NUL.
    ZCGraphicStreamBinaryWriter& OpenStream(const SGSStream& stream);
    ZCGraphicStreamBinaryWriter& OpenFrame(const SGSFrame& frame)
    {
        // Copied first: the record may lie in the block itself.
        const SGSFrame copy = frame;
        if (char* room = m_target->AppendRoom(sizeof(SGSFrame)))
            std::memcpy(room, &copy, sizeof(SGSFrame));
        return *this;
    }
    // Owner sign-extended; x = left, y = top, w = right - left, h = bottom - top.
    ZCGraphicStreamBinaryWriter& OpenFrame(const ZURect<int>& rect, int owner)
    {
        if (char* room = m_target->AppendRoom(sizeof(SGSFrame))) {
            SGSFrame frame;
            frame.owner = owner;
            frame.rect = SGSRect{rect.left, rect.top, WrappingDifference(rect.right, rect.left),
                                 WrappingDifference(rect.bottom, rect.top)};
            std::memcpy(room, &frame, sizeof(SGSFrame));
        }
        return *this;
    }
    ZCGraphicStreamBinaryWriter& RotateFrame(const SGSFrameRotate& rotate);
    ZCGraphicStreamBinaryWriter& DrawPNG(const SGSDrawPNG& png);
    ZCGraphicStreamBinaryWriter& DrawTheText(const SGSDrawText& text);
    ZCGraphicStreamBinaryWriter& DrawVertices(const SGSDrawVertices& vertices);
    ZCGraphicStreamBinaryWriter& ClipVertices(const SGSDrawVertices& vertices);
    ZCGraphicStreamBinaryWriter& DrawOval(const SGSDrawOval& oval);
    ZCGraphicStreamBinaryWriter& Font(const SGSFont& font);
    ZCGraphicStreamBinaryWriter& DrawOldStylePlugin(const SGSOldStyleDraw& draw);
    ZCGraphicStreamBinaryWriter& CommandHeader(int id)
    {
        if (char* room = m_target->AppendRoom(sizeof(SGSCommandHeader))) {
            const SGSCommandHeader header{id, static_cast<int32_t>(sizeof(SGSCommandHeader))};
            std::memcpy(room, &header, sizeof(SGSCommandHeader));
        }
        return *this;
    }
    ZCGraphicStreamBinaryWriter& CloseFrame(int id) { return CommandHeader(id); }

    // Data; count is in elements. Data chooses inline or by pointer by the
    // threshold; with a pointer the caller keeps the memory alive and unchanged
    // until the stream has been rendered in this process.
    ZCGraphicStreamBinaryWriter& Data(const signed char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const unsigned char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const short* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const int* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const float* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const ZCPoint2D<short>* points, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& Data(const ZCPoint2D<float>* points, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataHere(const signed char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataHere(const unsigned char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataHere(const short* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataHere(const int* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataHere(const float* values, unsigned count, int purpose);
    // Appends the head as given, its payload and the 0x5F padding.
    ZCGraphicStreamBinaryWriter& DataHere(SGSData& head, const void* payload);
    ZCGraphicStreamBinaryWriter& DataPtr(const signed char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataPtr(const unsigned char* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataPtr(const short* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataPtr(const int* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataPtr(const float* values, unsigned count, int purpose);
    ZCGraphicStreamBinaryWriter& DataStr(const char* text);
    // The text forms take the text's length where the caller knows it; a null
    // text is empty.
    ZCGraphicStreamBinaryWriter& DataHereStr(std::string_view text);
    ZCGraphicStreamBinaryWriter& DataHereStr(const char* text) { return DataHereStr(TextOf(text)); }
    ZCGraphicStreamBinaryWriter& SpecialText(int purpose, std::string_view text);
    ZCGraphicStreamBinaryWriter& SpecialText(int purpose, const char* text)
    {
        return SpecialText(purpose, TextOf(text));
    }
    ZCGraphicStreamBinaryWriter& MetaData(std::string_view text);
    ZCGraphicStreamBinaryWriter& MetaData(const char* text) { return m_metaDataOn ? MetaData(TextOf(text)) : *this; }
    ZCGraphicStreamBinaryWriter& Remark(std::string_view text);
    ZCGraphicStreamBinaryWriter& Remark(const char* text) { return m_remarksOn ? Remark(TextOf(text)) : *this; }

    // Shapes: 2-D point data, then one "DrawVertices". Their points are always
    // written inline, since they live only for the call.
    ZCGraphicStreamBinaryWriter& DrawSolidRect(const ZCRGBAColor& color, const ZURect<short>& rect);
    ZCGraphicStreamBinaryWriter& DrawSolidRect(const ZCRGBAColor& color, const ZURect<float>& rect);
    ZCGraphicStreamBinaryWriter& DrawWireRect(const ZCRGBAColor& color, const ZURect<short>& rect, float width = 1.0f,
                                              unsigned short pattern = 0xFFFF, TBitVector<unsigned>* flags = nullptr);
    ZCGraphicStreamBinaryWriter& DrawWireRect(const ZCRGBAColor& color, const ZURect<float>& rect, float width = 1.0f,
                                              unsigned short pattern = 0xFFFF, TBitVector<unsigned>* flags = nullptr);
    ZCGraphicStreamBinaryWriter& DrawXORRect(const ZURect<short>& rect);
    ZCGraphicStreamBinaryWriter& DrawLine(const ZCRGBAColor& color, ZCPoint2D<short> from, ZCPoint2D<short> to,
                                          float width = 1.0f, bool antialias = true, unsigned short pattern = 0xFFFF);
    // From the centre of the rectangle's circle to its edge; 0 degrees points
    // up, angles grow clockwise.
    ZCGraphicStreamBinaryWriter& DrawArcLine(const ZCRGBAColor& color, double angleDegrees, const ZURect<short>& rect,
                                             float width = 1.0f, bool antialias = true,
                                             unsigned short pattern = 0xFFFF);

    // Images of type "PNG_"; id -1 writes nothing. The name forms write the
    // name as text data first and draw with ResID -100.
    ZCGraphicStreamBinaryWriter& DrawPNG(short id, TBitVector<unsigned> flags = TBitVector<unsigned>())
    {
        if (id != kResIDNone)
            if (char* room = m_target->AppendRoom(sizeof(SGSDrawPNG))) {
                SGSDrawPNG png;
                png.ResID = id;
                png.flags = unsigned(flags);
                std::memcpy(room, &png, sizeof(SGSDrawPNG));
            }
        return *this;
    }
    ZCGraphicStreamBinaryWriter& DrawPNGAtPosition(short id, const ZCPoint2D<short>& at,
                                                   TBitVector<unsigned> flags = TBitVector<unsigned>());
    ZCGraphicStreamBinaryWriter& DrawPNGAtPositionClipped(short id, const ZCPoint2D<short>& at,
                                                          const ZURect<short>& clip,
                                                          TBitVector<unsigned> flags = TBitVector<unsigned>());
    ZCGraphicStreamBinaryWriter& DrawPNGScaled(short id, const ZURect<short>& rect,
                                               TBitVector<unsigned> flags = TBitVector<unsigned>());
    ZCGraphicStreamBinaryWriter& DrawPNGScaledAndClipped(short id, const ZURect<short>& rect, const ZURect<short>& clip,
                                                         TBitVector<unsigned> flags = TBitVector<unsigned>());
    ZCGraphicStreamBinaryWriter& DrawPNG(const char* name);
    ZCGraphicStreamBinaryWriter& DrawPNGAtPosition(const char* name, const ZCPoint2D<short>& at);
    ZCGraphicStreamBinaryWriter& DrawPNGAtPositionClipped(const char* name, const ZCPoint2D<short>& at,
                                                          const ZURect<short>& clip);
    ZCGraphicStreamBinaryWriter& DrawPNGScaled(const char* name, const ZURect<short>& rect);
    ZCGraphicStreamBinaryWriter& DrawPNGScaledAndClipped(const char* name, const ZURect<short>& rect,
                                                         const ZURect<short>& clip);

    ZCGraphicStreamBinaryWriter& DrawTheText(std::string_view text, int64_t owner, int hAlign = kAlignHCenter,
                                             int vAlign = kAlignVCenter);
    ZCGraphicStreamBinaryWriter& DrawTheText(const char* text, int64_t owner, int hAlign = kAlignHCenter,
                                             int vAlign = kAlignVCenter)
    {
        return DrawTheText(TextOf(text), owner, hAlign, vAlign);
    }
    // For text data written before.
    ZCGraphicStreamBinaryWriter& DrawTheText(int64_t owner, int hAlign = kAlignHCenter, int vAlign = kAlignVCenter);
    // The name is copied into the 32-byte field, zero-padded, cut at 32.
    ZCGraphicStreamBinaryWriter& Font(std::string_view name, int size, const ZCRGBAColor& color, int flags);
    ZCGraphicStreamBinaryWriter& Font(const char* name, int size, const ZCRGBAColor& color, int flags)
    {
        // Inline, so that a literal's length is known where it is written.
        const size_t length = name != nullptr ? ::strnlen(name, sizeof(SGSFont::name)) : 0;
        return Font(std::string_view(name, length), size, color, flags);
    }
    // Name, size and style flags from the description; defined by the view layer,
    // which owns font descriptions.
    ZCGraphicStreamBinaryWriter& Font(PluginViewManager::ZCFontDescription& description, const ZCRGBAColor& color);
    ZCGraphicStreamBinaryWriter& ClipRect(const ZURect<short>& rect);

protected:
    ZCGraphicStreamBinaryWriter& DataPtr(SGSData& head);
    ZCGraphicStreamBinaryWriter& DataPtrStr(const char* text);

private:
    static std::string_view TextOf(const char* text)
    {
        return text != nullptr ? std::string_view(text) : std::string_view();
    }
    static int32_t WrappingDifference(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    ZCGraphicStreamBinaryWriter& Append(const void* bytes, uint32_t n);
    ZCGraphicStreamBinaryWriter& Typed(int type, const void* values, unsigned count, int purpose, int how);
    ZCGraphicStreamBinaryWriter& Shape(int method, uint32_t flags, const ZCRGBAColor& color, float width,
                                       unsigned short pattern, int type, const void* values, unsigned count);
    ZCGraphicStreamBinaryWriter& Image(short id, const SGSRect& drawRect, const SGSRect& clipRect, uint32_t flags);
    ZCGraphicStreamBinaryWriter& NamedImage(const char* name, const SGSRect& drawRect, const SGSRect& clipRect);

    Utils::ZCStMemObj* m_target;
    bool m_remarksOn = false;
    bool m_metaDataOn = true;
    unsigned m_dataPtrThreshold;
    Utils::ZCStMemObj m_ownBuffer;
};

// Writes its closing command when it ends, unless closed before. Inline: a
// frame around every control is the most frequent pair of commands.
class TOLVA_API ZCStGSStructWriter {
public:
    virtual ~ZCStGSStructWriter()
    {
        if (m_armed)
            m_writer.CommandHeader(m_closingId);
    }
    ZCStGSStructWriter(const ZCStGSStructWriter&) = delete;
    ZCStGSStructWriter& operator=(const ZCStGSStructWriter&) = delete;

    // Writes the 8-byte header with this id now and disarms.
    void CloseFrame(int id)
    {
        m_writer.CommandHeader(id);
        m_armed = false;
    }
    bool ShouldClose() const { return m_armed; }

protected:
    ZCStGSStructWriter(ZCGraphicStreamBinaryWriter& writer, int closingId) : m_writer(writer), m_closingId(closingId) {}

    ZCGraphicStreamBinaryWriter& m_writer;
    int m_closingId;
    bool m_armed = true;
};

class TOLVA_API ZCStGSStreamStructWriter : public ZCStGSStructWriter {
public:
    ZCStGSStreamStructWriter(ZCGraphicStreamBinaryWriter& writer, const SGSStream& stream)
        : ZCStGSStructWriter(writer, kEndStream)
    {
        writer.OpenStream(stream);
    }
};

class TOLVA_API ZCStGSFrameStructWriter : public ZCStGSStructWriter {
public:
    ZCStGSFrameStructWriter(ZCGraphicStreamBinaryWriter& writer, const SGSFrame& frame)
        : ZCStGSStructWriter(writer, kEndFrame)
    {
        writer.OpenFrame(frame);
    }
    // Owner sign-extended; x = left, y = top, w = right - left, h = bottom - top.
    ZCStGSFrameStructWriter(ZCGraphicStreamBinaryWriter& writer, const ZURect<int>& rect, int owner)
        : ZCStGSStructWriter(writer, kEndFrame)
    {
        writer.OpenFrame(rect, owner);
    }
};

} // namespace tlGS
TOLVA_END_NAMESPACE
