#include "controls/CDigitDisplay_X.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr ZCRGBAColor kDisabledVeil{255, 255, 255, 70};
constexpr short kVeilMargin = 2;
constexpr const char* kAlignmentNames[] = {"Left", "Center", "Right"};

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

XML::CXMLElement* AppendNew(XML::CXMLElement& parent, const char* name, const char* text = "")
{
    auto child = std::make_unique<XML::CXMLElement>(name, text);
    parent.push_back(child.get());
    return child.release();
}

} // namespace

CDigitDisplay_X::CDigitDisplay_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

CDigitDisplay_X::CDigitDisplay_X(const CDigitDisplay_X& other)
    : ZCGUIControl(other), m_UseFirstDigitAsStatusIndication(other.m_UseFirstDigitAsStatusIndication),
      m_AlwaysDisplayMaximumDigits(other.m_AlwaysDisplayMaximumDigits), m_AlwaysShowSign(other.m_AlwaysShowSign),
      m_MaximumDisplayDigits(other.m_MaximumDisplayDigits), m_DigitsAlignment(other.m_DigitsAlignment),
      m_DigitDrawArea(other.m_DigitDrawArea), m_RelativeDigitArea(other.m_RelativeDigitArea)
{
    Detail::NoThrowCode([&] {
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
    }
    return *this;
}

CDigitDisplay_X::~CDigitDisplay_X() = default;

ZCBaseControl* CDigitDisplay_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CDigitDisplay_X(*this); });
}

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

bool CDigitDisplay_X::GetValueWinText(ZCFixedStringBase& text) const
{
    if (!CanEnterText())
        return false;
    const ZCParamRegistrationData& r = m_Registrations.front();
    if (r.GetAlgorithm() != nullptr)
        r.GetAlgorithm()->GetParamValueString(r.GetParamID(), text);
    return true;
}

ZCBaseImage* CDigitDisplay_X::FindImage(char character, uint16_t color) const
{
    const auto colors = m_DigitImages.find(character);
    if (colors == m_DigitImages.end())
        return nullptr;
    const auto image = colors->second.find(color);
    return image != colors->second.end() ? image->second.get() : nullptr;
}

bool CDigitDisplay_X::FormatText(const char* value, ZCFixedStringBase& shown, uint16_t& color) const
{
    shown.clear();
    color = 0;
    const ZCFixedString<31> read(value != nullptr ? value : "");
    ZCFixedString<255> t(read);
    if (m_AlwaysShowSign && !t.empty()) {
        char sign = '+';
        if (t[0] == '0') {
            sign = ' ';
        } else if (t[0] == '-') {
            sign = '-';
            t.erase(0, 1);
        }
        ZCFixedString<255> signed_;
        signed_.append(sign, 1);
        if (m_AlwaysDisplayMaximumDigits) {
            const long long zeros = (long long)m_MaximumDisplayDigits - 1 - (long long)t.length();
            if (zeros > 0)
                signed_.append('0', static_cast<ZCFixedStringBase::size_type>(std::min(zeros, 255LL)));
        }
        signed_.append(t.c_str());
        t = signed_;
    }
    if (m_UseFirstDigitAsStatusIndication && !t.empty()) {
        color = static_cast<uint16_t>(t[0] - '0');
        t.erase(0, 1);
    }
    if (m_AlwaysDisplayMaximumDigits && (long long)t.length() < m_MaximumDisplayDigits) {
        const long long spaces = (long long)m_MaximumDisplayDigits - (long long)t.length();
        ZCFixedString<255> padded;
        padded.append(' ', static_cast<ZCFixedStringBase::size_type>(std::min(spaces, 255LL)));
        padded.append(t.c_str());
        t = padded;
    }
    const long long n = std::min<long long>(m_MaximumDisplayDigits, t.length());
    if (n <= 0)
        return false;
    shown.append(t.c_str(), static_cast<ZCFixedStringBase::size_type>(n));
    return true;
}

int CDigitDisplay_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const int result = ZCGUIControl::GetDrawInstructions(writer);
    ZCFixedString<31> value;
    if (m_LeadIndex < m_Registrations.size()) {
        const ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
        if (lead.GetAlgorithm() != nullptr)
            lead.GetAlgorithm()->GetParamValueString(lead.GetParamID(), value);
    }
    ZCFixedString<255> shown;
    uint16_t color = 0;
    if (FormatText(value.c_str(), shown, color)) {
        const auto colors = m_DigitImages.find(shown[0]);
        const size_t stored = colors != m_DigitImages.end() ? colors->second.size() : 0;
        if (color < stored) {
            int total = 0;
            for (char c : shown)
                if (ZCBaseImage* image = FindImage(c, color))
                    total += image->GetWidth();
            const int width = m_RelativeDigitArea.right - m_RelativeDigitArea.left;
            int x = m_RelativeDigitArea.left;
            if (m_DigitsAlignment == eAlignCenter)
                x += (width - total) / 2;
            else if (m_DigitsAlignment == eAlignRight)
                x += width - total;
            const short y = m_RelativeDigitArea.top;
            for (char c : shown) {
                ZCBaseImage* image = FindImage(c, color);
                if (image == nullptr)
                    continue;
                writer.DrawPNGAtPosition(image->GetResID(), ZCPoint2D<short>(static_cast<short>(x), y));
                x += image->GetWidth();
            }
        }
    }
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
                    if (!item->GetAttrib("Type", type) || type.empty())
                        continue;
                    int color = 0;
                    item->GetAttrib("Color", color);
                    auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
                    image->ReadFromXML(item);
                    m_DigitImages[type[0]][static_cast<uint16_t>(color)] = std::move(image);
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

XML::CXMLElement* CDigitDisplay_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* list = AppendNew(*element, "DigitList");
        for (const auto& [character, colors] : m_DigitImages)
            for (const auto& [color, image] : colors) {
                XML::CXMLElement* item = AppendNew(*list, "Image");
                if (image != nullptr)
                    image->WriteToXML(item);
                item->SetAttrib("Color", int(color));
                const char type[2] = {character, '\0'};
                item->SetAttrib("Type", type);
            }
        if (m_UseFirstDigitAsStatusIndication)
            AppendNew(*element, "UseFirstDigitAsStatusIndication");
        if (m_AlwaysDisplayMaximumDigits)
            AppendNew(*element, "AlwaysDisplayMaximumDigits");
        if (m_AlwaysShowSign)
            AppendNew(*element, "AlwaysShowSign");
        AppendNew(*element, "MaximumDisplayDigits", std::to_string(m_MaximumDisplayDigits).c_str());
        const ZURect<short>& a = m_DigitDrawArea;
        if (a.top > 0 || a.left > 0 || a.bottom > 0 || a.right > 0)
            XML::WriteToXML_ZURect(a, AppendNew(*element, "DigitDrawArea"));
        if (m_DigitsAlignment >= eAlignLeft && m_DigitsAlignment <= eAlignRight)
            AppendNew(*element, "DigitsAlignment", kAlignmentNames[m_DigitsAlignment]);
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
