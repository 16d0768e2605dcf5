#pragma once
// Byte layout of the graphic stream: command ids and the packed records that
// follow every command header. All values are little-endian; records have no
// padding, so they may lie at any address inside a stream buffer.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

// Ids are defined by their numeric value; the comment shows the bytes as they
// lie in the stream (low byte first).
constexpr int32_t FourCCValue(uint32_t value)
{
    return static_cast<int32_t>(value);
}

// Commands
constexpr int32_t kBeginStream = FourCCValue(0x4D545342);                 // BSTM
constexpr int32_t kEndStream = FourCCValue(0x4D545345);                   // ESTM
constexpr int32_t kBeginFrame = FourCCValue(0x4D524642);                  // BFRM
constexpr int32_t kEndFrame = FourCCValue(0x4D524645);                    // EFRM
constexpr int32_t kRotateFrame = FourCCValue(0x524F5446);                 // FTOR
constexpr int32_t kDrawPNG = FourCCValue(0x474E5065);                     // ePNG
constexpr int32_t kDrawPNGAtPositionDeprecated = FourCCValue(0x474E5064); // dPNG
constexpr int32_t kDrawPNGClippedDeprecated = FourCCValue(0x474E5063);    // cPNG
constexpr int32_t kDrawPNGScaledDeprecated = FourCCValue(0x474E5073);     // sPNG
constexpr int32_t kDrawText = FourCCValue(0x54585464);                    // dTXT
constexpr int32_t kDrawOval = FourCCValue(0x4F76616C);                    // lavO
constexpr int32_t kDrawVertices = FourCCValue(0x4E495664);                // dVIN
constexpr int32_t kClipVertices = FourCCValue(0x4E495663);                // cVIN
constexpr int32_t kClipRect = FourCCValue(0x4E495263);                    // cRIN
constexpr int32_t kFont = FourCCValue(0x666F6E74);                        // tnof
constexpr int32_t kOldStyleDraw = FourCCValue(0x6F736463);                // cdso
constexpr int32_t kDataHere = FourCCValue(0x3E3E3E0D);                    // 0D 3E 3E 3E
constexpr int32_t kDataPtr = FourCCValue(0x2A2A2A2A);                     // 2A 2A 2A 2A
constexpr int32_t kIgnoreStreamCommand = FourCCValue(0x69676E6F);         // ongi
constexpr int32_t kIllegalGraphicStreamCommand = FourCCValue(0xBAADF00D);

// Data element types
constexpr int32_t kTypeChar = FourCCValue(0x72616863);  // char
constexpr int32_t kTypeFloat = FourCCValue(0x746F6C66); // flot
constexpr int32_t kTypeInt8 = FourCCValue(0x746E6938);  // 8int
constexpr int32_t kTypeUInt8 = FourCCValue(0x6E697538); // 8uin
constexpr int32_t kTypeInt16 = FourCCValue(0x6E693631); // 16in
constexpr int32_t kTypeInt32 = FourCCValue(0x6E693233); // 32in

// Data purposes
constexpr int32_t kPurposeText = FourCCValue(0x74786574);             // text
constexpr int32_t kPurposeResourcesBaseURL = FourCCValue(0x4C525552); // RURL
constexpr int32_t kPurposeRemark = FourCCValue(0x4D455223);           // #REM
constexpr int32_t kPurposeMetaData = FourCCValue(0x4154454D);         // META
constexpr int32_t kPurposePoint2D = FourCCValue(0x32746E70);          // pnt2
constexpr int32_t kPurposePoint3D = FourCCValue(0x33746E70);          // pnt3
constexpr int32_t kPurposeRGBColor = FourCCValue(0x7267625F);         // _bgr
constexpr int32_t kPurposeRGBAColor = FourCCValue(0x72676261);        // abgr
constexpr int32_t kPurposeResID = FourCCValue(0x64697372);            // rsid
// Look-up keys and dump names only; never stand in a stream.
constexpr int32_t kPurposeNone = FourCCValue(0x656E6F6E);
constexpr int32_t kPurposeAny = FourCCValue(0x5F796E61);
constexpr int32_t kStreamSignature = FourCCValue(0x47495353);
constexpr int32_t kStreamFormat = FourCCValue(0xA0A0A0A0);

// Vertex methods
constexpr int32_t kMethodPolygon = FourCCValue(0x706F6C79);       // ylop
constexpr int32_t kMethodLineStrip = FourCCValue(0x73747270);     // prts
constexpr int32_t kMethodPoints = FourCCValue(0x706E7473);        // stnp
constexpr int32_t kMethodStraightLines = FourCCValue(0x73746C6E); // nlts
constexpr int32_t kMethodTriangleStrip = FourCCValue(0x74726C6E); // nlrt
constexpr int32_t kMethodTriangleFan = FourCCValue(0x74726C66);   // flrt

// Text alignments
constexpr int32_t kAlignLeft = FourCCValue(0x686C6674);
constexpr int32_t kAlignHCenter = FourCCValue(0x68637472);
constexpr int32_t kAlignRight = FourCCValue(0x68726974);
constexpr int32_t kAlignTop = FourCCValue(0x76746F70);
constexpr int32_t kAlignVCenter = FourCCValue(0x76637472);
constexpr int32_t kAlignBottom = FourCCValue(0x7662746D);

// Resource ids with a meaning of their own in "DrawPNG".
constexpr int32_t kResIDNamedByText = -100;
constexpr int32_t kResIDNone = -1;

// Batches of vertices never exceed this count.
constexpr unsigned kMaxVerticesPerBatch = 32767;

// Codes of the shared error table that have no symbolic name there.
constexpr int kErrIndexOutOfRange = -18001;
constexpr int kErrIllegalGraphicStreamCommand = -20010;

// Element size in bytes of a data type; 0 for a type that carries no payload.
constexpr unsigned DataTypeElementSize(int32_t type)
{
    switch (type) {
    case kTypeChar:
    case kTypeInt8:
    case kTypeUInt8:
        return 1;
    case kTypeInt16:
        return 2;
    case kTypeFloat:
    case kTypeInt32:
        return 4;
    default:
        return 0;
    }
}

} // namespace tlGS

#pragma pack(push, 1)

struct SGSCommandHeader {
    int32_t id = tlGS::kIllegalGraphicStreamCommand;
    int32_t length = 8;
};

struct SGSRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

struct SGSSize {
    int32_t w = 0;
    int32_t h = 0;
};

struct SGSLocation {
    int32_t x = 0;
    int32_t y = 0;
};

struct SGSScale {
    float h = 1.0f;
    float v = 1.0f;
    float z = 1.0f;
};

// Default colour is the word 0xFF000000: opaque black.
struct SGSRGBAColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
};

struct SGSStreamSignature {
    int32_t value[4] = {1, 0, 0, 0};
};

struct SGSFrame {
    SGSCommandHeader header{tlGS::kBeginFrame, 32};
    int64_t owner = 0;
    SGSRect rect;
};

struct SGSStream {
    SGSCommandHeader header{tlGS::kBeginStream, 112};
    int64_t owner = 0;
    SGSRect rect;
    SGSStreamSignature signature;
    char name[64] = {};
};

struct SGSFrameRotate {
    SGSCommandHeader header{tlGS::kRotateFrame, 20};
    int32_t angleDegrees = 0;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

struct SGSClipRect {
    SGSCommandHeader header{tlGS::kClipRect, 24};
    SGSRect rect;
};

struct SGSFont {
    SGSCommandHeader header{tlGS::kFont, 52};
    char name[32] = {}; // a name of 32 characters fills the field without a terminator
    int32_t size = 0;
    SGSRGBAColor color;
    int32_t flags = 0;
};

struct SGSDrawText {
    SGSCommandHeader header{tlGS::kDrawText, 24};
    int64_t owner = 0;
    int32_t hAlign = tlGS::kAlignHCenter;
    int32_t vAlign = tlGS::kAlignVCenter;
};

struct SGSDrawPNG {
    SGSCommandHeader header{tlGS::kDrawPNG, 56};
    int32_t ResID = tlGS::kResIDNone;
    SGSRect draw_rect;
    SGSRect clip_rect;
    int32_t reserved1 = -1;
    int32_t reserved2 = -1;
    uint32_t flags = 0;
};

// The obsolete image commands "dPNG", "cPNG" and "sPNG".
struct SGSDrawPNGDeprecated {
    SGSCommandHeader header{tlGS::kDrawPNGAtPositionDeprecated, 28};
    int32_t ResID = tlGS::kResIDNone;
    SGSRect rect;
};

struct SGSDrawVertices {
    // Bit numbers of the flags word.
    enum EGSDrawLineFlags : int32_t { eNoAntialias = 0, eColorsInData = 1, eDrawInXORMode = 2 };

    SGSCommandHeader header{tlGS::kDrawVertices, 48};
    int32_t method = tlGS::kIllegalGraphicStreamCommand;
    float stroke_width = 1.0f;
    uint16_t stroke_pattern = 0xFFFF;
    uint16_t reserved = 0;
    uint32_t flags = 0;
    SGSRGBAColor draw_color;
    SGSSize logical_size;
    SGSScale scale;
};

struct SGSDrawOval {
    SGSCommandHeader header{tlGS::kDrawOval, 48};
    float sweep_angle = 0.0f;
    float start_angle = 0.0f;
    float stroke_width = 1.0f;
    float value = 0.0f;
    SGSRect rect;
    int32_t slices_num = 0;
    SGSRGBAColor draw_color;
};

struct SGSOldStyleDraw {
    SGSCommandHeader header{tlGS::kOldStyleDraw, 16};
    uint8_t content[8] = {};
};

// Head of a data record. Inline ("DataHere") records carry num_elements x
// element size payload bytes behind the head, padded with 0x5F to 4 bytes; a
// by-pointer ("DataPtr") record holds the full 64-bit address in pointer.
struct SGSData {
    SGSCommandHeader header{tlGS::kDataHere, 28};
    int32_t type = tlGS::kTypeChar;
    int32_t purpose = tlGS::kPurposeText;
    uint32_t num_elements = 0;
    uint64_t pointer = 0;
};

#pragma pack(pop)

// The first 32 bytes of a stream head have the frame head's layout.
inline SGSFrame FrameHeadOfStream(const SGSStream& stream)
{
    SGSFrame head;
    head.header = stream.header;
    head.owner = stream.owner;
    head.rect = stream.rect;
    return head;
}

// A command id passed by reference, as the name functions take it.
struct SGSGraphicStreamCommandAsType {
    SGSGraphicStreamCommandAsType(const int32_t& id) : m_id(&id) {}
    int32_t Value() const { return *m_id; }
    const int32_t* m_id;
};

static_assert(sizeof(SGSCommandHeader) == 8);
static_assert(sizeof(SGSRect) == 16 && sizeof(SGSSize) == 8 && sizeof(SGSLocation) == 8);
static_assert(sizeof(SGSScale) == 12 && sizeof(SGSRGBAColor) == 4 && sizeof(SGSStreamSignature) == 16);
static_assert(sizeof(SGSStream) == 112 && offsetof(SGSStream, owner) == 8 && offsetof(SGSStream, rect) == 16 &&
              offsetof(SGSStream, signature) == 32 && offsetof(SGSStream, name) == 48);
static_assert(sizeof(SGSFrame) == 32 && offsetof(SGSFrame, rect) == 16);
static_assert(sizeof(SGSFrameRotate) == 20);
static_assert(sizeof(SGSClipRect) == 24);
static_assert(sizeof(SGSFont) == 52 && offsetof(SGSFont, size) == 40 && offsetof(SGSFont, color) == 44 &&
              offsetof(SGSFont, flags) == 48);
static_assert(sizeof(SGSDrawText) == 24 && offsetof(SGSDrawText, hAlign) == 16);
static_assert(sizeof(SGSDrawPNG) == 56 && offsetof(SGSDrawPNG, draw_rect) == 12 &&
              offsetof(SGSDrawPNG, clip_rect) == 28 && offsetof(SGSDrawPNG, flags) == 52);
static_assert(sizeof(SGSDrawPNGDeprecated) == 28);
static_assert(sizeof(SGSDrawVertices) == 48 && offsetof(SGSDrawVertices, stroke_pattern) == 16 &&
              offsetof(SGSDrawVertices, flags) == 20 && offsetof(SGSDrawVertices, draw_color) == 24 &&
              offsetof(SGSDrawVertices, logical_size) == 28 && offsetof(SGSDrawVertices, scale) == 36);
static_assert(sizeof(SGSDrawOval) == 48 && offsetof(SGSDrawOval, rect) == 24 &&
              offsetof(SGSDrawOval, slices_num) == 40 && offsetof(SGSDrawOval, draw_color) == 44);
static_assert(sizeof(SGSOldStyleDraw) == 16);
static_assert(sizeof(SGSData) == 28 && offsetof(SGSData, num_elements) == 16 && offsetof(SGSData, pointer) == 20);

TOLVA_END_NAMESPACE
