/*
 * Draws a parameter's value text as a row of images, one per character, chosen by character and
 * colour. Each draw reads the text from the lead registration, shapes it with FormatText when
 * sign, status or padding is asked for, and fetches ids and widths through LookupFor. That lookup
 * caches a single colour and must be dropped whenever m_DigitImages changes. Creation turns the
 * digit area into coordinates relative to the control, and the XML methods carry the images and
 * settings.
 */
#include "controls/CDigitDisplay_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr ZCRGBAColor kDisabledVeil{255, 255, 255, 70};
constexpr short kVeilMargin = 2;
// Indexed by the alignment value itself, in reading and in writing, so the order must match
// eAlignLeft to eAlignRight.
constexpr const char* kAlignmentNames[] = {"Left", "Center", "Right"};

using Detail::IsNamed;

} // namespace

CDigitDisplay_X::CDigitDisplay_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

// The image map owns its images, so each one is cloned. The lookup is not copied; the new object
// builds its own at its first draw.
CDigitDisplay_X::CDigitDisplay_X(const CDigitDisplay_X& other)
    : ZCGUIControl(other), m_UseFirstDigitAsStatusIndication(other.m_UseFirstDigitAsStatusIndication),
      m_AlwaysDisplayMaximumDigits(other.m_AlwaysDisplayMaximumDigits), m_AlwaysShowSign(other.m_AlwaysShowSign),
      m_MaximumDisplayDigits(other.m_MaximumDisplayDigits), m_DigitsAlignment(other.m_DigitsAlignment),
      m_DigitDrawArea(other.m_DigitDrawArea), m_RelativeDigitArea(other.m_RelativeDigitArea)
{
    Detail::NoThrowCode([&] {
        // A null image, or one whose Clone gives null, leaves no entry in the copy.
        for (const auto& [character, colors] : other.m_DigitImages)
            for (const auto& [color, image] : colors)
                if (image != nullptr)
                    if (ZCBaseImage* copy = image->Clone())
                        m_DigitImages[character][color].reset(copy);
        return eNoErr;
    });
}

CDigitDisplay_X& CDigitDisplay_X::operator=(const CDigitDisplay_X& other)
{
    if (this != &other) {
        // Cloned before any member here changes. The swap below then hands over the new images,
        // and the old ones are destroyed with this local.
        CDigitDisplay_X copy(other);
        ZCGUIControl::operator=(other);
        m_UseFirstDigitAsStatusIndication = other.m_UseFirstDigitAsStatusIndication;
        m_AlwaysDisplayMaximumDigits = other.m_AlwaysDisplayMaximumDigits;
        m_AlwaysShowSign = other.m_AlwaysShowSign;
        m_MaximumDisplayDigits = other.m_MaximumDisplayDigits;
        m_DigitsAlignment = other.m_DigitsAlignment;
        m_DigitDrawArea = other.m_DigitDrawArea;
        m_RelativeDigitArea = other.m_RelativeDigitArea;
        m_DigitImages.swap(copy.m_DigitImages);
        // The cached ids and widths described the images just swapped out.
        m_Lookup.reset();
    }
    return *this;
}

CDigitDisplay_X::~CDigitDisplay_X() = default;

ZCBaseControl* CDigitDisplay_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CDigitDisplay_X(*this); });
}

// An empty digit area takes the whole drawable rectangle. m_DigitDrawArea stays in view
// coordinates, which is what gets written to XML, and the relative area is derived afresh from it,
// so a second call does not shift it twice. With the control at left 100 and the area at left 110,
// the relative left is 10.
void CDigitDisplay_X::FinishCreateSelf()
{
    if (m_DigitDrawArea.IsEmpty())
        m_DigitDrawArea = m_DrawableRect;
    m_RelativeDigitArea = m_DigitDrawArea;
    m_RelativeDigitArea.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
}

bool CDigitDisplay_X::CanEnterText() const
{
    return GetControlFlag(eReciveTextEntery) && !m_Registrations.empty() &&
           m_Registrations.front().GetValueWin() != nullptr;
}

// True means that text entry is possible, not that text was filled in: without an algorithm the
// caller's string is left as it was.
bool CDigitDisplay_X::GetValueWinText(ZCFixedStringBase& text) const
{
    if (!CanEnterText())
        return false;
    const ZCParamRegistrationData& r = m_Registrations.front();
    if (r.GetAlgorithm() != nullptr)
        r.GetAlgorithm()->GetParamValueString(r.GetParamID(), text);
    return true;
}

// Returns the table for one colour, rebuilding it when another colour is asked for. The pointer
// stays owned by m_Lookup, and its contents change with the next call for a different colour.
// Gives nullptr if the table cannot be allocated.
const CDigitDisplay_X::ColorLookup* CDigitDisplay_X::LookupFor(uint16_t color)
{
    if (m_Lookup != nullptr && m_Lookup->color == color)
        return m_Lookup.get();
    if (m_Lookup == nullptr)
        m_Lookup.reset(new (std::nothrow) ColorLookup);
    if (m_Lookup == nullptr)
        return nullptr;
    *m_Lookup = ColorLookup();
    m_Lookup->color = color;
    for (const auto& [character, colors] : m_DigitImages) {
        // A plain char may be negative, which would index in front of the arrays.
        const unsigned char at = static_cast<unsigned char>(character);
        // Counted before the search below, so the number of colours is known even for a character
        // that lacks this one.
        m_Lookup->colors[at] = colors.size();
        const auto image = colors.find(color);
        if (image == colors.end() || image->second == nullptr)
            continue;
        m_Lookup->has[at] = true;
        m_Lookup->ids[at] = image->second->GetResID();
        m_Lookup->widths[at] = image->second->GetWidth();
    }
    return m_Lookup.get();
}

// Applies sign, then status digit, then padding, then the length limit; each step works on the
// result of the one before. Returns false when there is nothing to show, and color stays 0 unless
// a status digit sets it. A null value counts as empty text.
bool CDigitDisplay_X::FormatText(const char* value, ZCFixedStringBase& shown, uint16_t& color) const
{
    shown.clear();
    color = 0;
    if (value == nullptr)
        value = "";
    if (!m_AlwaysShowSign && !m_UseFirstDigitAsStatusIndication && !m_AlwaysDisplayMaximumDigits) {
        // Nothing to add or take off: the first characters as they are.
        if (m_MaximumDisplayDigits <= 0)
            return false;
        shown.append(value, static_cast<ZCFixedStringBase::size_type>(std::min(m_MaximumDisplayDigits, 31)));
        return !shown.empty();
    }
    const ZCFixedString<31> read(value);
    ZCFixedString<255> t(read);
    if (m_AlwaysShowSign && !t.empty()) {
        char sign = '+';
        // A text starting with 0 gets a blank in place of a plus and keeps its digits: "0.5"
        // becomes " 0.5".
        if (t[0] == '0') {
            sign = ' ';
        } else if (t[0] == '-') {
            sign = '-';
            // The minus is taken off here so that zeros can go between it and the digits.
            t.erase(0, 1);
        }
        ZCFixedString<255> signed_;
        signed_.append(sign, 1);
        if (m_AlwaysDisplayMaximumDigits) {
            // One place is reserved for the sign. With a maximum of 5, "12" leaves 5 - 1 - 2 = 2
            // zeros and becomes "+0012"; "-7" becomes "-0007".
            const long long zeros = (long long)m_MaximumDisplayDigits - 1 - (long long)t.length();
            if (zeros > 0)
                signed_.append('0', static_cast<ZCFixedStringBase::size_type>(std::min(zeros, 255LL)));
        }
        signed_.append(t.c_str());
        t = signed_;
    }
    if (m_UseFirstDigitAsStatusIndication && !t.empty()) {
        // The first character selects the colour and is not drawn: "3120" without a sign gives
        // colour 3 and the text "120".
        color = static_cast<uint16_t>(t[0] - '0');
        t.erase(0, 1);
    }
    // Fills up on the left, so the digits keep to the right: "42" with a maximum of 5 gets three
    // spaces in front.
    if (m_AlwaysDisplayMaximumDigits && (long long)t.length() < m_MaximumDisplayDigits) {
        const long long spaces = (long long)m_MaximumDisplayDigits - (long long)t.length();
        ZCFixedString<255> padded;
        padded.append(' ', static_cast<ZCFixedStringBase::size_type>(std::min(spaces, 255LL)));
        padded.append(t.c_str());
        t = padded;
    }
    // Too long a text loses its end, and a maximum of zero or less shows nothing.
    const long long n = std::min<long long>(m_MaximumDisplayDigits, t.length());
    if (n <= 0)
        return false;
    shown.append(t.c_str(), static_cast<ZCFixedStringBase::size_type>(n));
    return true;
}

// Runs the base drawing first, then places the digits, then the veil if disabled. The returned
// result is that of the base class; missing images or an empty text do not change it.
int CDigitDisplay_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const int result = ZCGUIControl::GetDrawInstructions(writer);
    ZCFixedString<31> value;
    if (m_LeadIndex < m_Registrations.size()) {
        const ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
        if (lead.GetAlgorithm() != nullptr)
            lead.GetAlgorithm()->GetParamValueString(lead.GetParamID(), value);
    }
    ZCFixedString<255> formatted;
    uint16_t color = 0;
    // Without sign, status or padding the first characters are drawn as they are.
    const bool plain = !m_AlwaysShowSign && !m_UseFirstDigitAsStatusIndication && !m_AlwaysDisplayMaximumDigits;
    const char* shown = value.c_str();
    // A negative maximum is raised to 0 before the conversion to unsigned, where it would
    // otherwise become a huge count.
    unsigned n = plain ? std::min<unsigned>(value.length(), unsigned(std::max(m_MaximumDisplayDigits, 0))) : 0;
    if (!plain && FormatText(value.c_str(), formatted, color)) {
        shown = formatted.c_str();
        n = formatted.length();
    }
    if (n > 0) {
        const ColorLookup* lookup = LookupFor(color);
        // Decided by the first character alone, against the number of colours stored for it. With
        // colours 0 to 2 present, a status of 3 draws no digits at all.
        if (lookup != nullptr && color < lookup->colors[static_cast<unsigned char>(shown[0])]) {
            int total = 0;
            // Characters without an image have width 0 in the table, so this sum agrees with the
            // advance made in the drawing loop.
            for (unsigned i = 0; i < n; ++i)
                total += lookup->widths[static_cast<unsigned char>(shown[i])];
            const int width = m_RelativeDigitArea.right - m_RelativeDigitArea.left;
            int x = m_RelativeDigitArea.left;
            // For an area 100 wide and digits 30 wide in total, centring moves the start by 35 and
            // right alignment by 70. Digits wider than the area give a negative shift and start
            // left of it.
            if (m_DigitsAlignment == eAlignCenter)
                x += (width - total) / 2;
            else if (m_DigitsAlignment == eAlignRight)
                x += width - total;
            const short y = m_RelativeDigitArea.top;
            for (unsigned i = 0; i < n; ++i) {
                const unsigned char c = static_cast<unsigned char>(shown[i]);
                if (!lookup->has[c])
                    continue;
                writer.DrawPNGAtPosition(lookup->ids[c], ZCPoint2D<short>(static_cast<short>(x), y));
                x += lookup->widths[c];
            }
        }
    }
    // Comes after the digits so that it lies over them. The rectangle takes top, left, bottom,
    // right, hence height before width.
    if (IsDisabled())
        writer.DrawSolidRect(kDisabledVeil, ZURect<short>(kVeilMargin, kVeilMargin,
                                                          static_cast<short>(m_DrawableRect.Height() - kVeilMargin),
                                                          static_cast<short>(m_DrawableRect.Width() - kVeilMargin)));
    return result;
}

void CDigitDisplay_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "UseFirstDigitAsStatusIndication")) {
                m_UseFirstDigitAsStatusIndication = true;
            } else if (IsNamed(child, "AlwaysDisplayMaximumDigits")) {
                m_AlwaysDisplayMaximumDigits = true;
            } else if (IsNamed(child, "MaximumDisplayDigits")) {
                XML::ReadFromXML_Int(child, m_MaximumDisplayDigits);
            } else if (IsNamed(child, "AlwaysShowSign")) {
                m_AlwaysShowSign = true;
            } else if (IsNamed(child, "DigitsAlignment")) {
                // A text that matches none of the names leaves the alignment unchanged.
                for (int32_t a = eAlignLeft; a <= eAlignRight; ++a)
                    if (child->GetText() == kAlignmentNames[a])
                        m_DigitsAlignment = a;
            } else if (IsNamed(child, "DigitList")) {
                for (const XML::CXMLElement* item : *child) {
                    if (item == nullptr)
                        continue;
                    if (!IsNamed(item, "Image")) {
                        ReadFromXMLCustom(item);
                        continue;
                    }
                    std::string type;
                    // The first character of Type is the key, so an image without one cannot be
                    // stored and is skipped.
                    if (!item->GetAttrib("Type", type) || type.empty())
                        continue;
                    int color = 0;
                    item->GetAttrib("Color", color);
                    auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
                    image->ReadFromXML(item);
                    // A second image for the same character and colour replaces the first.
                    m_DigitImages[type[0]][static_cast<uint16_t>(color)] = std::move(image);
                    m_Lookup.reset();
                }
            } else if (IsNamed(child, "DigitDrawArea")) {
                XML::ReadFromXML_ZURect(child, m_DigitDrawArea);
            } else {
                ReadFromXMLCustom(child);
            }
        }
        return eNoErr;
    });
}

// The flags are written as empty elements only when set, since reading tests for their presence;
// the digit maximum is written each time.
XML::CXMLElement* CDigitDisplay_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* list = XML::AppendNewElement(*element, "DigitList");
        for (const auto& [character, colors] : m_DigitImages)
            for (const auto& [color, image] : colors) {
                XML::CXMLElement* item = XML::AppendNewElement(*list, "Image");
                // A null image still yields an element with its colour and type.
                if (image != nullptr)
                    image->WriteToXML(item);
                item->SetAttrib("Color", int(color));
                const char type[2] = {character, '\0'};
                item->SetAttrib("Type", type);
            }
        if (m_UseFirstDigitAsStatusIndication)
            XML::AppendNewElement(*element, "UseFirstDigitAsStatusIndication");
        if (m_AlwaysDisplayMaximumDigits)
            XML::AppendNewElement(*element, "AlwaysDisplayMaximumDigits");
        if (m_AlwaysShowSign)
            XML::AppendNewElement(*element, "AlwaysShowSign");
        XML::AppendNewElement(*element, "MaximumDisplayDigits", std::to_string(m_MaximumDisplayDigits).c_str());
        const ZURect<short>& a = m_DigitDrawArea;
        if (a.top > 0 || a.left > 0 || a.bottom > 0 || a.right > 0)
            XML::WriteToXML_ZURect(a, XML::AppendNewElement(*element, "DigitDrawArea"));
        // The range check protects the index into the name table.
        if (m_DigitsAlignment >= eAlignLeft && m_DigitsAlignment <= eAlignRight)
            XML::AppendNewElement(*element, "DigitsAlignment", kAlignmentNames[m_DigitsAlignment]);
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
