/*
 * Keeps a text cut to the width of its rectangle, with an optional erase bitmap, and turns both
 * into graphic stream instructions. SetText measures m_DrawableRect at the moment of the call, so
 * the rectangle has to be set first. The drawing methods share DrawContent and differ in the frame
 * around it: none, one over a given rectangle, or one relative to it. ReadFromXML and WriteToXML
 * use the same element names, so a name changed in one must change in the other.
 */
#include "gui/ZCStaticText.h"

#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>
#include <utility>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr const char* kFiller = "...";

struct TruncationName {
    const char* name;
    ETruncationTextMode mode;
};
// Read both ways: ReadFromXML finds the mode by name and WriteToXML the name by mode, so a new
// mode needs a row here.
constexpr TruncationName kTruncationNames[] = {{"DontTruncText", DontTruncText},
                                               {"TruncTextToMiddle", TruncTextToMiddle},
                                               {"TruncTextToEnd", TruncTextToEnd},
                                               {"TruncShortenText", TruncShortenText}};

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// A frame over the rectangle; the owner is the window's address, kept whole.
SGSFrame FrameOver(const ZURect<short>& rect, const void* owner)
{
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    // ZURect holds four edges, the frame an origin and a size: left 10 and right 110 give x 10 and
    // w 100.
    frame.rect.x = rect.left;
    frame.rect.y = rect.top;
    frame.rect.w = rect.right - rect.left;
    frame.rect.h = rect.bottom - rect.top;
    return frame;
}

// The child stays owned until the parent holds it.
void Append(XML::CXMLElement& parent, std::unique_ptr<XML::CXMLElement> child)
{
    parent.GetSubElements().push_back(child.get());
    child.release();
}

std::unique_ptr<XML::CXMLElement> NewElement(const char* name)
{
    return std::make_unique<XML::CXMLElement>(name, "");
}

} // namespace

ZCStaticText::ZCStaticText(ZTResContainerType*& container) : CDrawable(container), m_EraseImage(container) {}

// Both copy operations list the fields by hand. A field added to the class has to be added here
// and in operator=, or copies miss it.
ZCStaticText::ZCStaticText(const ZCStaticText& other)
    : CDrawable(other), m_Text(other.m_Text), m_TruncMode(other.m_TruncMode), m_EraseImage(other.m_EraseImage),
      m_TextWinRect(other.m_TextWinRect), m_ShowOnHover(other.m_ShowOnHover), m_DontShowOnHover(other.m_DontShowOnHover)
{
}

ZCStaticText& ZCStaticText::operator=(const ZCStaticText& other)
{
    if (this != &other) {
        CDrawable::operator=(other);
        m_Text = other.m_Text;
        m_TruncMode = other.m_TruncMode;
        m_EraseImage = other.m_EraseImage;
        m_TextWinRect = other.m_TextWinRect;
        m_ShowOnHover = other.m_ShowOnHover;
        m_DontShowOnHover = other.m_DontShowOnHover;
    }
    return *this;
}

ZCStaticText::~ZCStaticText() = default;

int ZCStaticText::SetText(const char* text)
{
    // The comparison is with the stored text, which is already fitted, so a long text that was cut
    // before is fitted again. Null skips strcmp, which needs two strings.
    if (text != nullptr && std::strcmp(text, m_Text.GetText().c_str()) == 0)
        return eNoErr;
    // An empty or inverted window does not limit the width.
    const int width = m_DrawableRect.right - m_DrawableRect.left;
    ZCFixedString<kMaxShownTextLength> fitted;
    // Left 10 and right 110 allow 100 pixels; left 50 and right 20 give -30, passed as 0. Just the
    // fitted text is kept, so after a change of rectangle the full text has to be set again.
    m_Text.TruncateStringToPixelsSize(text, kFiller, width > 0 ? unsigned(width) : 0u, m_TruncMode, fitted);
    m_Text.SetText(fitted.c_str());
    return eNoErr;
}

ZURect<short> ZCStaticText::GetTextWinRect() const
{
    return m_TextWinRect.IsEmpty() ? m_DrawableRect : m_TextWinRect;
}

void ZCStaticText::DrawContent(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The bitmap goes into the stream first, so that the text is drawn after it.
    if (HasEraseBitmap())
        writer.DrawPNG(m_EraseImage.GetResID());
    m_Text.GetDrawInstructions(writer);
}

int ZCStaticText::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    DrawContent(writer);
    return eNoErr;
}

int ZCStaticText::GetDrawInstructionsInRect(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect)
{
    // The frame is opened before the content and closed after it, so that the instructions fall
    // inside it.
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOver(rect, this));
    DrawContent(writer);
    frame.CloseFrame(tlGS::kEndFrame);
    return eNoErr;
}

int ZCStaticText::GetDrawInstructionsRelativeTo(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect)
{
    const ZURect<short> r = GetTextWinRect();
    // A text window equal to rect needs no offset, so no frame is written.
    if (r == rect)
        return GetDrawInstructions(writer);
    // The arguments run top, left, bottom, right. A text window with left 30, top 20, right 90,
    // bottom 40 against a rect at left 10, top 5 gives left 20, top 15, right 80, bottom 35: a
    // frame at 20, 15, still 60 by 20.
    const ZURect<short> relative(short(r.top - rect.top), short(r.left - rect.left), short(r.bottom - rect.top),
                                 short(r.right - rect.left));
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOver(relative, this));
    DrawContent(writer);
    frame.CloseFrame(tlGS::kEndFrame);
    return eNoErr;
}

void ZCStaticText::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // A missing element leaves its field as it was, and so does a truncation name outside the
    // table. The outcome of NoThrowCode is dropped, so the caller is not told if reading stopped
    // halfway.
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : element->GetSubElements()) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Font")) {
                m_Text.ReadFromXML(child);
            } else if (IsNamed(child, "PositionRect")) {
                ZURect<short> rect;
                XML::ReadFromXML_ZURect(child, rect);
                SetDrawableRect(rect);
            } else if (IsNamed(child, "ShowOnHover")) {
                m_ShowOnHover = true;
            } else if (IsNamed(child, "DontShowOnHover")) {
                m_DontShowOnHover = true;
            } else if (IsNamed(child, "TextWinRect")) {
                ZURect<short> rect;
                XML::ReadFromXML_ZURect(child, rect);
                m_TextWinRect = rect;
            } else if (IsNamed(child, "TextTruncRule")) {
                for (const auto& entry : kTruncationNames)
                    if (child->GetText() == entry.name)
                        m_TruncMode = entry.mode;
            } else if (IsNamed(child, "Image")) {
                ZCFixedString<63> type;
                if (child->GetAttrib("Type", type) && std::strcmp(type.c_str(), "EraseBitmap") == 0)
                    m_EraseImage.ReadFromXML(child);
            }
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCStaticText::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        auto font = NewElement("Font");
        m_Text.WriteToXML(font.get());
        // A font that wrote no children, attributes or text is not appended, and its unique_ptr
        // frees it.
        if (!font->empty() || !font->GetAttribString().empty() || !font->GetText().empty())
            Append(*element, std::move(font));
        if (!m_DrawableRect.IsReset()) {
            auto rect = NewElement("PositionRect");
            XML::WriteToXML_ZURect(m_DrawableRect, rect.get());
            Append(*element, std::move(rect));
        }
        // If both flags are set, ShowOnHover wins and the other is not written.
        if (m_ShowOnHover)
            Append(*element, NewElement("ShowOnHover"));
        else if (m_DontShowOnHover)
            Append(*element, NewElement("DontShowOnHover"));
        if (!m_TextWinRect.IsReset()) {
            auto rect = NewElement("TextWinRect");
            XML::WriteToXML_ZURect(m_TextWinRect, rect.get());
            Append(*element, std::move(rect));
        }
        if (m_TruncMode != kDefaultTruncMode)
            for (const auto& entry : kTruncationNames)
                if (entry.mode == m_TruncMode)
                    Append(*element, std::make_unique<XML::CXMLElement>("TextTruncRule", entry.name));
        if (HasEraseBitmap()) {
            auto image = NewElement("Image");
            image->SetAttrib("Type", "EraseBitmap");
            m_EraseImage.WriteToXML(image.get());
            Append(*element, std::move(image));
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
