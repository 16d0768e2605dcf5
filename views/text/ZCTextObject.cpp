#include "views/ZCTextObject.h"

#include "component/TolvaComponentInfo.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "platform/PlatformConstants.h"
#include "platform/PlatformGDI.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace tlGS {

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(PluginViewManager::ZCFontDescription& description,
                                                               const ZCRGBAColor& color)
{
    return Font(description.name.c_str(), description.size, color, int(description.style));
}

} // namespace tlGS

namespace PluginViewManager {

namespace {

constexpr uint8_t kNonAntialiasedQuality = 3;
constexpr uint8_t kAntialiasedQuality = 4;
constexpr int32_t kBoldWeight = 700;

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whole UTF-8 sequences only.
void DropLast(std::string& s)
{
    while (!s.empty() && IsContinuation(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}

void DropFirst(std::string& s)
{
    std::size_t n = s.empty() ? 0 : 1;
    while (n < s.size() && IsContinuation(s[n]))
        ++n;
    s.erase(0, n);
}

std::size_t Characters(const std::string& s)
{
    std::size_t n = 0;
    for (char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

// Byte offset of the character with that index.
std::size_t OffsetOfCharacter(const std::string& s, std::size_t index)
{
    std::size_t i = 0;
    for (; i < s.size(); ++i)
        if (!IsContinuation(s[i]) && index-- == 0)
            break;
    return i;
}

struct StMemoryContext {
    Platform::DeviceContextHandle dc = Platform::CreateMemoryDeviceContext(nullptr);
    ~StMemoryContext()
    {
        if (dc != nullptr)
            Platform::DeleteMemoryDeviceContext(dc);
    }
};

struct StFont {
    Platform::FontObject* font;
    explicit StFont(const Platform::FontDescription& d) : font(Platform::CreateFontFromDescription(d)) {}
    ~StFont()
    {
        if (font != nullptr)
            Platform::DeleteFontObject(font);
    }
};

struct AlignmentName {
    const char* name;
    int32_t id;
};
const AlignmentName kVertical[] = {
    {"Top", tlGS::kAlignTop}, {"Center", tlGS::kAlignVCenter}, {"Bottom", tlGS::kAlignBottom}};
const AlignmentName kHorizontal[] = {
    {"Left", tlGS::kAlignLeft}, {"Center", tlGS::kAlignHCenter}, {"Right", tlGS::kAlignRight}};

void ReadAlignment(const XML::CXMLElement& element, const char* attribute, const AlignmentName (&names)[3],
                   int32_t& target)
{
    ZCFixedString<31> value;
    if (!element.GetAttrib(attribute, value))
        return;
    for (const auto& entry : names)
        if (std::strcmp(value.c_str(), entry.name) == 0)
            target = entry.id;
}

const char* AlignmentText(const AlignmentName (&names)[3], int32_t id)
{
    for (const auto& entry : names)
        if (entry.id == id)
            return entry.name;
    return "Center";
}

} // namespace

const char* GetDefaultFont()
{
    return "Tahoma";
}

ZCTextObject::ZCTextObject()
    : m_font(GetDefaultFont(), 12), m_hAlign(tlGS::kAlignHCenter), m_vAlign(tlGS::kAlignVCenter)
{
}

ZCTextObject::ZCTextObject(const ZCTextObject& other) = default;
ZCTextObject& ZCTextObject::operator=(const ZCTextObject& other) = default;
ZCTextObject::~ZCTextObject() = default;

bool ZCTextObject::operator==(const ZCTextObject& o) const
{
    return m_font == o.m_font && m_position.x == o.m_position.x && m_position.y == o.m_position.y &&
           std::strcmp(m_text.c_str(), o.m_text.c_str()) == 0;
}

bool ZCTextObject::IsFontSupported(const char*) const
{
    return true;
}

void ZCTextObject::SetStyle(std::uint32_t bit, bool on)
{
    if (on)
        m_font.style |= bit;
    else
        m_font.style &= ~bit;
}

void ZCTextObject::SetBold(bool on)
{
    SetStyle(ZCFontDescription::kBold, on);
}
void ZCTextObject::SetItalic(bool on)
{
    SetStyle(ZCFontDescription::kItalic, on);
}
void ZCTextObject::SetAntialias(bool on)
{
    SetStyle(ZCFontDescription::kAntialias, on);
}
void ZCTextObject::SetUnderlined(bool on)
{
    SetStyle(ZCFontDescription::kUnderline, on);
}
void ZCTextObject::SetTextColor(ZCRGBAColor color)
{
    m_font.color = color;
}
void ZCTextObject::SetTextSize(unsigned short size)
{
    m_font.size = size;
}
void ZCTextObject::SetFontDescription(ZCFontDescription& description)
{
    m_font = description;
}

void ZCTextObject::SetText(const char* text)
{
    const ZCFixedString<255> cut(text != nullptr ? text : "");
    if (std::strcmp(cut.c_str(), m_text.c_str()) == 0)
        return;
    m_text = cut;
    CalculateTextBox(nullptr);
}

ZCSize2D<short> ZCTextObject::Measure(const char* text) const
{
    const ZCFixedString<255> cut(text != nullptr ? text : "");
    if (cut.size() == 0)
        return ZCSize2D<short>(0, 0);
    Platform::FontDescription d;
    d.height = m_font.size;
    d.weight = (m_font.style & ZCFontDescription::kBold) ? kBoldWeight : 0;
    d.italic = (m_font.style & ZCFontDescription::kItalic) ? 1 : 0;
    d.underline = (m_font.style & ZCFontDescription::kUnderline) ? 1 : 0;
    d.quality = (m_font.style & ZCFontDescription::kAntialias) ? kAntialiasedQuality : kNonAntialiasedQuality;
    std::strncpy(d.faceName, m_font.name.c_str(), sizeof(d.faceName) - 1);
    StMemoryContext context;
    if (context.dc == nullptr)
        return ZCSize2D<short>(0, 0);
    StFont font(d);
    Platform::FontObject* previous = Platform::SelectFont(context.dc, font.font);
    Platform::TextExtent extent;
    Platform::GetTextExtent(context.dc, cut.c_str(), int(cut.size()), extent);
    Platform::SelectFont(context.dc, previous);
    return ZCSize2D<short>(short(extent.width), short(extent.height));
}

ZCSize2D<short> ZCTextObject::CalculateTextBox(const char* text)
{
    if (text != nullptr)
        return Measure(text);
    m_box = Measure(m_text.c_str());
    return m_box;
}

ZCSize2D<short> ZCTextObject::GetTextBox(const char* text) const
{
    return text != nullptr ? Measure(text) : m_box;
}

int ZCTextObject::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_text.size() == 0)
        return eNoErr;
    writer.Font(m_font, m_font.color);
    if (m_position.x == 0 && m_position.y == 0) {
        writer.DrawTheText(m_text.c_str(), static_cast<int64_t>(reinterpret_cast<intptr_t>(this)), m_hAlign, m_vAlign);
        return eNoErr;
    }
    SGSFrame frame;
    frame.owner = 0;
    frame.rect = {m_position.x, m_position.y, m_box.width, m_box.height};
    writer.OpenFrame(frame);
    writer.DrawTheText(m_text.c_str(), 0, m_hAlign, m_vAlign);
    writer.CloseFrame(tlGS::kEndFrame);
    return eNoErr;
}

unsigned ZCTextObject::TruncateStringToPixelsSize(const char* text, const char* filler, unsigned maxWidth,
                                                  ETruncationTextMode mode, ZCFixedStringBase& out) const
{
    return unsigned(Detail::NoThrowCode(
        [&]() -> int {
            auto width = [this](const std::string& s) -> unsigned {
                const short w = Measure(s.c_str()).width;
                return w > 0 ? unsigned(w) : 0u;
            };
            const ZCFixedString<1023> copy(text != nullptr ? text : "");
            std::string s(copy.c_str());
            const unsigned w = width(s);
            if (maxWidth == 0 || maxWidth >= w) {
                out = s.c_str();
                return int(w);
            }
            const std::string fill = filler != nullptr ? filler : "";
            const unsigned fillWidth = filler != nullptr ? width(fill) : unsigned(m_box.width > 0 ? m_box.width : 0);
            switch (mode) {
            case TruncTextToMiddle: {
                const std::size_t half = OffsetOfCharacter(s, Characters(s) / 2);
                std::string left = s.substr(0, half), right = s.substr(half);
                std::string built = left + fill + right;
                unsigned builtWidth = width(built);
                while (builtWidth > maxWidth && (!left.empty() || !right.empty())) {
                    if (Characters(right) < Characters(left))
                        DropLast(left);
                    else
                        DropFirst(right);
                    built = left + fill + right;
                    builtWidth = width(built);
                }
                out = built.c_str();
                return int(builtWidth);
            }
            case TruncTextToEnd: {
                unsigned textWidth = w;
                while (fillWidth + textWidth > maxWidth && !s.empty()) {
                    DropLast(s);
                    textWidth = width(s);
                }
                out << s.c_str() << fill.c_str();
                return int(width(out.c_str()));
            }
            case TruncShortenText: {
                unsigned last = w;
                while (!s.empty() && last > maxWidth) {
                    const std::size_t before = s.size();
                    FormatShortName(before - 1, s);
                    if (s.size() >= before) // always make progress
                        DropLast(s);
                    last = width(s);
                }
                out = s.c_str();
                return int(last);
            }
            default:
                out << s.c_str();
                return int(w);
            }
        },
        []() noexcept { return 0; }));
}

void ZCTextObject::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        XML::CXMLElement copy(*element);
        FilterXMLElementsByAttribute(copy, "OS", Platform::kOperatingSystemText);
        m_font.ReadFromXML(&copy);
        if (!IsFontSupported(m_font.name.c_str()))
            m_font.name = GetDefaultFont();
        for (const XML::CXMLElement* child : copy.GetSubElements()) {
            if (child == nullptr)
                continue;
            if (std::strcmp(child->GetNameText(), "Color") == 0) {
                XML::ReadFromXML_ZCRGBAColor(child, m_font.color);
            } else if (std::strcmp(child->GetNameText(), "Alignment") == 0) {
                ReadAlignment(*child, "Vertical", kVertical, m_vAlign);
                ReadAlignment(*child, "Horizontal", kHorizontal, m_hAlign);
            }
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCTextObject::WriteToXML(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        auto* color = new XML::CXMLElement("Color", "");
        parent->push_back(color);
        XML::WriteToXML_ZCRGBAColor(m_font.color, color);
        auto* alignment = new XML::CXMLElement("Alignment", "");
        parent->push_back(alignment);
        alignment->SetAttrib("Vertical", AlignmentText(kVertical, m_vAlign));
        alignment->SetAttrib("Horizontal", AlignmentText(kHorizontal, m_hAlign));
        m_font.WriteToXML(parent);
        return eNoErr;
    });
    return parent;
}

} // namespace PluginViewManager

TOLVA_END_NAMESPACE
