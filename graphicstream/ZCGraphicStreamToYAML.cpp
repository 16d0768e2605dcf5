#include "graphicstream/ZCGraphicStreamToYAML.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUNumberText.h"
#include "graphicstream/GraphicStreamCommandNames.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {
namespace {

const char* Key(int32_t id)
{
    return GraphicStreamCommandToText(id, 1);
}

const char* Name(int32_t id)
{
    return GraphicStreamCommandToText(id, 0);
}

// The emitter reports its own errors through its state; anything thrown by
// the dependency stays here.
template <typename F> void Guarded(F&& emit)
{
    Detail::NoThrowCode([&] {
        emit();
        return eNoErr;
    });
}

// Numbers in the "C" form: yaml-cpp formats them through streams of the global
// C++ locale, which may write "0,5" or "65.535". Floats as yaml-cpp writes
// them otherwise: nine significant digits, .nan and .inf.
template <typename T> std::enable_if_t<std::is_integral_v<T>, std::string> Num(T value)
{
    return std::to_string(value);
}

std::string Num(float value)
{
    if (std::isnan(value)) {
        return ".nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? ".inf" : "-.inf";
    }
    char text[kNumberTextScratch];
    FormatDoubleGeneral(text, sizeof(text), value, std::numeric_limits<float>::max_digits10);
    return text;
}

bool IsZero(const SGSRect& rect)
{
    return rect.x == 0 && rect.y == 0 && rect.w == 0 && rect.h == 0;
}

template <typename T> void EmitValues(YAML::Emitter& out, const void* payload, uint32_t count)
{
    const char* bytes = static_cast<const char*>(payload);
    for (uint32_t i = 0; i < count; ++i) {
        T value;
        std::memcpy(&value, bytes + static_cast<size_t>(i) * sizeof(T), sizeof(T));
        if constexpr (sizeof(T) == 1 && std::is_signed_v<T>) {
            out << Num(static_cast<int>(value));
        } else if constexpr (sizeof(T) == 1) {
            out << Num(static_cast<unsigned>(value));
        } else {
            out << Num(value);
        }
    }
}

} // namespace

ZCGraphicStreamToYAML::ZCGraphicStreamToYAML() : m_emitter(std::make_unique<YAML::Emitter>())
{
    m_emitter->SetIndent(2);
}

ZCGraphicStreamToYAML::~ZCGraphicStreamToYAML() = default;

const char* ZCGraphicStreamToYAML::GetYamlStr() const
{
    return m_emitter->c_str();
}

bool ZCGraphicStreamToYAML::RectWanted(const SGSRect& rect) const
{
    return m_emitZeroValues || !IsZero(rect);
}

void ZCGraphicStreamToYAML::OpenLevel(int32_t id, const SGSFrame& head, const SGSStreamSignature* signature)
{
    Guarded([&] {
        YAML::Emitter& out = *m_emitter;
        out << YAML::BeginMap << YAML::Key << Key(id) << YAML::Value << YAML::BeginMap;
        if (signature == nullptr) {
            out << YAML::Key << "stream_offset" << YAML::Value << Num(static_cast<uint64_t>(GetCurrentOffset()));
        }
        if (head.owner != 0 || m_emitZeroValues) {
            out << YAML::Key << "owner" << YAML::Value << Num(head.owner);
        }
        if (RectWanted(head.rect)) {
            out << YAML::Key << "rect" << YAML::Value;
            EmitToYaml(head.rect);
        }
        if (signature != nullptr) {
            out << YAML::Key << Name(kStreamSignature) << YAML::Value;
            EmitToYaml(*signature);
        }
        out << YAML::Key << "contents" << YAML::Value << YAML::BeginSeq;
    });
}

void ZCGraphicStreamToYAML::CloseLevel()
{
    Guarded([&] { *m_emitter << YAML::EndSeq << YAML::EndMap << YAML::EndMap; });
}

template <typename Record> int ZCGraphicStreamToYAML::EmitItem(int32_t id, const Record& record)
{
    Guarded([&] {
        *m_emitter << YAML::BeginMap << YAML::Key << Key(id) << YAML::Value;
        EmitToYaml(record);
        *m_emitter << YAML::EndMap;
    });
    return eNoErr;
}

int ZCGraphicStreamToYAML::BeginStream(SGSStream& stream)
{
    OpenLevel(kBeginStream, FrameHeadOfStream(stream), &stream.signature);
    return eNoErr;
}

int ZCGraphicStreamToYAML::EndStream(SGSCommandHeader&)
{
    CloseLevel();
    return eNoErr;
}

int ZCGraphicStreamToYAML::BeginFrame(SGSFrame& frame)
{
    OpenLevel(kBeginFrame, frame, nullptr);
    return eNoErr;
}

int ZCGraphicStreamToYAML::EndFrame(SGSCommandHeader&)
{
    CloseLevel();
    return eNoErr;
}

int ZCGraphicStreamToYAML::RotateFrame(SGSFrameRotate& rotate)
{
    return EmitItem(kRotateFrame, rotate);
}

int ZCGraphicStreamToYAML::DrawOldStyle(SGSOldStyleDraw&)
{
    return eNoErr;
}

int ZCGraphicStreamToYAML::DrawPNG(SGSDrawPNG& png)
{
    return EmitItem(kDrawPNG, png);
}

int ZCGraphicStreamToYAML::DrawTheText(SGSDrawText& text)
{
    return EmitItem(kDrawText, text);
}

int ZCGraphicStreamToYAML::DrawOval(SGSDrawOval& oval)
{
    return EmitItem(kDrawOval, oval);
}

int ZCGraphicStreamToYAML::DrawVertices(SGSDrawVertices& vertices)
{
    return EmitItem(vertices.header.id, vertices);
}

int ZCGraphicStreamToYAML::ClipVertices(SGSDrawVertices& vertices)
{
    return DrawVertices(vertices);
}

int ZCGraphicStreamToYAML::ClipRect(SGSClipRect& clip)
{
    return EmitItem(kClipRect, clip);
}

int ZCGraphicStreamToYAML::ResourcesBaseURL(SGSData& data)
{
    Guarded([&] { EmitGSSpecialTextToYAML(data); });
    return eNoErr;
}

int ZCGraphicStreamToYAML::Remark(SGSData& data)
{
    if (m_emitSpecialTexts) {
        Guarded([&] { EmitGSSpecialTextToYAML(data); });
    }
    return eNoErr;
}

int ZCGraphicStreamToYAML::MetaData(SGSData& data)
{
    return Remark(data);
}

int ZCGraphicStreamToYAML::Font(SGSFont& font)
{
    ZCGraphicStreamEngineBase::Font(font);
    return EmitItem(kFont, font);
}

int ZCGraphicStreamToYAML::Data(SGSData& data)
{
    return EmitItem(data.header.id, data);
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSClipRect& clip)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap;
    if (RectWanted(clip.rect)) {
        out << YAML::Key << "rect" << YAML::Value;
        EmitToYaml(clip.rect);
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSData& data)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap;
    out << YAML::Key << "type" << YAML::Value << Name(data.type);
    out << YAML::Key << "purpose" << YAML::Value << Name(data.purpose);
    out << YAML::Key << "num_elements" << YAML::Value << Num(data.num_elements);
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    const bool unavailable = payload == nullptr && data.num_elements != 0; // data of another process
    if (data.type == kTypeChar && !unavailable) {
        out << YAML::Key << "the_data" << YAML::Value;
        if (count == 0) {
            out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
        } else {
            // Quoted, so that a text such as "12", "On" or "null" stays a text.
            out << YAML::DoubleQuoted << std::string(static_cast<const char*>(payload), count);
        }
    } else if (data.type != kTypeChar && DataTypeElementSize(data.type) != 0 && !unavailable) {
        out << YAML::Key << "the_data" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        switch (data.type) {
        case kTypeInt32:
            EmitValues<int32_t>(out, payload, count);
            break;
        case kTypeInt16:
            EmitValues<int16_t>(out, payload, count);
            break;
        case kTypeInt8:
            EmitValues<int8_t>(out, payload, count);
            break;
        case kTypeUInt8:
            EmitValues<uint8_t>(out, payload, count);
            break;
        case kTypeFloat:
            EmitValues<float>(out, payload, count);
            break;
        default:
            break;
        }
        out << YAML::EndSeq;
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSDrawOval& oval)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap << YAML::Key << "rect" << YAML::Value;
    EmitToYaml(oval.rect);
    out << YAML::Key << "draw_color" << YAML::Value;
    EmitToYaml(oval.draw_color);
    out << YAML::Key << "stroke_width" << YAML::Value << Num(oval.stroke_width);
    out << YAML::Key << "start_angle" << YAML::Value << Num(oval.start_angle);
    out << YAML::Key << "sweep_angle" << YAML::Value << Num(oval.sweep_angle);
    out << YAML::Key << "slices_num" << YAML::Value << Num(static_cast<uint32_t>(oval.slices_num));
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSDrawPNG& png)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap << YAML::Key << "ResID" << YAML::Value << Num(png.ResID);
    if (RectWanted(png.draw_rect)) {
        out << YAML::Key << "draw_rect" << YAML::Value;
        EmitToYaml(png.draw_rect);
    }
    if (RectWanted(png.clip_rect)) {
        out << YAML::Key << "clip_rect" << YAML::Value;
        EmitToYaml(png.clip_rect);
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSDrawText& text)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap;
    if (text.owner != 0 || m_emitZeroValues) {
        out << YAML::Key << "owner" << YAML::Value << Num(text.owner);
    }
    if (text.hAlign != kAlignHCenter || text.vAlign != kAlignVCenter || m_emitZeroValues) {
        out << YAML::Key << "flags" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        out << Name(text.hAlign);
        out << Name(text.vAlign);
        out << YAML::EndSeq;
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSDrawVertices& vertices)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap << YAML::Key << "method" << YAML::Value << Name(vertices.method);
    out << YAML::Key << "flags" << YAML::Value << YAML::Flow << YAML::BeginSeq;
    for (int bit = 0; bit < 32; ++bit) {
        if ((vertices.flags >> bit) & 1u) {
            if (const char* name =
                    GraphicStreamDrawLineFlagsToText(static_cast<SGSDrawVertices::EGSDrawLineFlags>(bit))) {
                out << name;
            }
        }
    }
    out << YAML::EndSeq;
    out << YAML::Key << "stroke_width" << YAML::Value << Num(vertices.stroke_width);
    out << YAML::Key << "stroke_pattern" << YAML::Value << Num(static_cast<unsigned>(vertices.stroke_pattern));
    out << YAML::Key << "draw_color" << YAML::Value;
    EmitToYaml(vertices.draw_color);
    out << YAML::Key << "logical_size" << YAML::Value;
    EmitToYaml(vertices.logical_size);
    out << YAML::Key << "scale" << YAML::Value;
    EmitToYaml(vertices.scale);
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSFont& font)
{
    YAML::Emitter& out = *m_emitter;
    // The name need not be terminated inside its 32 bytes.
    out << YAML::BeginMap << YAML::Key << "name" << YAML::Value << YAML::DoubleQuoted
        << std::string(font.name, strnlen(font.name, sizeof(font.name)));
    out << YAML::Key << "size" << YAML::Value << Num(font.size);
    out << YAML::Key << "flags" << YAML::Value << Num(static_cast<uint32_t>(font.flags));
    out << YAML::Key << "color" << YAML::Value;
    EmitToYaml(font.color);
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSFrame& frame)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap;
    if (frame.owner != 0 || m_emitZeroValues) {
        out << YAML::Key << "owner" << YAML::Value << Num(frame.owner);
    }
    if (RectWanted(frame.rect)) {
        out << YAML::Key << "rect" << YAML::Value;
        EmitToYaml(frame.rect);
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSFrameRotate& rotate)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap << YAML::Key << "angleDegrees" << YAML::Value << Num(rotate.angleDegrees);
    out << YAML::Key << "xOffset" << YAML::Value << Num(rotate.xOffset);
    out << YAML::Key << "yOffset" << YAML::Value << Num(rotate.yOffset);
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(SGSGraphicStreamCommandAsType id)
{
    return *m_emitter << GraphicStreamCommandToText(id, 1);
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSLocation& location)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap << YAML::Key << "x" << YAML::Value << Num(location.x);
    return out << YAML::Key << "y" << YAML::Value << Num(location.y) << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSRGBAColor& color)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "red" << YAML::Value << Num(static_cast<unsigned>(color.red));
    out << YAML::Key << "green" << YAML::Value << Num(static_cast<unsigned>(color.green));
    out << YAML::Key << "blue" << YAML::Value << Num(static_cast<unsigned>(color.blue));
    out << YAML::Key << "alpha" << YAML::Value << Num(static_cast<unsigned>(color.alpha));
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSRect& rect)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap;
    if (m_emitZeroValues || rect.x != 0 || rect.y != 0) {
        out << YAML::Key << "x" << YAML::Value << Num(rect.x) << YAML::Key << "y" << YAML::Value << Num(rect.y);
    }
    if (m_emitZeroValues || rect.w != 0 || rect.h != 0) {
        out << YAML::Key << "w" << YAML::Value << Num(rect.w) << YAML::Key << "h" << YAML::Value << Num(rect.h);
    }
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSScale& scale)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap << YAML::Key << "h" << YAML::Value << Num(scale.h);
    out << YAML::Key << "v" << YAML::Value << Num(scale.v) << YAML::Key << "z" << YAML::Value << Num(scale.z);
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSSize& size)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginMap << YAML::Key << "w" << YAML::Value << Num(size.w);
    return out << YAML::Key << "h" << YAML::Value << Num(size.h) << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSStream& stream)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::BeginMap;
    if (stream.owner != 0 || m_emitZeroValues) {
        out << YAML::Key << "owner" << YAML::Value << Num(stream.owner);
    }
    if (RectWanted(stream.rect)) {
        out << YAML::Key << "rect" << YAML::Value;
        EmitToYaml(stream.rect);
    }
    out << YAML::Key << Name(kStreamSignature) << YAML::Value;
    EmitToYaml(stream.signature);
    return out << YAML::EndMap;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const SGSStreamSignature& signature)
{
    YAML::Emitter& out = *m_emitter;
    out << YAML::Flow << YAML::BeginSeq;
    for (int32_t value : signature.value) {
        out << Num(value);
    }
    return out << YAML::EndSeq;
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitToYaml(const ZCFixedStringBase& text)
{
    return *m_emitter << YAML::DoubleQuoted << std::string(text.c_str(), text.size());
}

YAML::Emitter& ZCGraphicStreamToYAML::EmitGSSpecialTextToYAML(const SGSData& data)
{
    YAML::Emitter& out = *m_emitter;
    uint32_t count = 0;
    const void* payload = GetDataPayload(data, count);
    const size_t bytes = static_cast<size_t>(count) * DataTypeElementSize(data.type);
    // Quoted, as every text of the dump.
    out << YAML::BeginMap << YAML::Key << Key(data.purpose) << YAML::Value << YAML::DoubleQuoted
        << std::string(payload ? static_cast<const char*>(payload) : "", payload ? bytes : 0);
    return out << YAML::EndMap;
}

} // namespace tlGS
TOLVA_END_NAMESPACE
