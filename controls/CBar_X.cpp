#include "controls/CBar_X.h"

#include "controls/CArc_X.h"
#include "controls/ColorLists.h"
#include "controls/ControlNumbers.h"
#include "controls/ControlXML.h"
#include "foundation/ZUNoThrow.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

using Detail::AppendColor;
using Detail::AppendNumber;
using Detail::FillUp;
using Detail::IsNamed;
using Detail::ToU16;
using Detail::WriteColors;

short ToShort(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<short>(std::clamp(value, -32768.0, 32767.0));
}

// The release point is not moved on a double click, nor with Alt inside the
// value rectangle.
bool KeepsReleasePoint(ZCGUIControl& control, const ZCGUIControl::Event& event)
{
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble)
        return true;
    return event.GetKeyModifiers()[eModifierAlt] && control.GetValueRect().PointInRect(event.GetMouseLocation());
}

} // namespace

// The shared base.

CBarBase_X::CBarBase_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionHorizontal;
}

CBarBase_X::CBarBase_X(const CBarBase_X& other) = default;
CBarBase_X& CBarBase_X::operator=(const CBarBase_X& other) = default;
CBarBase_X::~CBarBase_X() = default;

void CBarBase_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "BarColor"))
                AppendColor(child, m_BarColors);
            else if (IsNamed(child, "BarSwappedColor"))
                AppendColor(child, m_SwappedColors);
            else if (IsNamed(child, "BarHighlightColor"))
                AppendColor(child, m_HighlightColors);
            else if (IsNamed(child, "BarSwappedHighlightColor"))
                AppendColor(child, m_SwappedHighlightColors);
            else if (IsNamed(child, "BarMargin"))
                XML::ReadFromXML_Int(child, m_BarMargin);
            else if (IsNamed(child, "MarkThickness"))
                XML::ReadFromXML_Float(child, m_MarkThickness);
            else if (IsNamed(child, "MarkColor"))
                AppendColor(child, m_MarkColors);
            else if (IsNamed(child, "MarkHighlightColor"))
                AppendColor(child, m_MarkHighlightColors);
            else
                ReadFromXMLCustom(child);
        }
        return eNoErr;
    });
}

XML::CXMLElement* CBarBase_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        WriteColors(*element, "BarColor", m_BarColors, {kDefaultBarColor});
        WriteColors(*element, "BarSwappedColor", m_SwappedColors, {kDefaultSwappedColor});
        WriteColors(*element, "BarHighlightColor", m_HighlightColors, m_BarColors);
        WriteColors(*element, "BarSwappedHighlightColor", m_SwappedHighlightColors, m_SwappedColors);
        WriteColors(*element, "MarkColor", m_MarkColors, {kDefaultMarkColor});
        WriteColors(*element, "MarkHighlightColor", m_MarkHighlightColors, m_MarkColors);
        XML::AppendNewElement(*element, "BarMargin", std::to_string(m_BarMargin).c_str());
        AppendNumber(*element, "MarkThickness", m_MarkThickness);
        return eNoErr;
    });
    return element;
}

void CBarBase_X::FinishCreateSelf()
{
    ZURect<short>& area = m_GeneralRect1;
    if (area.left >= area.right || area.top >= area.bottom) {
        const ZURect<short>& d = m_DrawableRect;
        const int m = m_BarMargin;
        if (m_Direction == eDirectionVertical)
            area = ZURect<short>(ToShort(d.top + m), d.left, ToShort(d.bottom - m), d.right);
        else
            area = ZURect<short>(d.top, ToShort(d.left + m), d.bottom, ToShort(d.right - m));
    }
    Detail::NoThrowCode([&] {
        if (m_BarColors.empty())
            m_BarColors.push_back(kDefaultBarColor);
        if (m_SwappedColors.empty())
            m_SwappedColors.push_back(kDefaultSwappedColor);
        FillUp(m_HighlightColors, m_BarColors);
        FillUp(m_SwappedHighlightColors, m_SwappedColors);
        if (m_MarkColors.empty())
            m_MarkColors.push_back(kDefaultMarkColor);
        FillUp(m_MarkHighlightColors, m_MarkColors);
        return eNoErr;
    });
}

void CBarBase_X::UpdatePointerSelf(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    if (r.GetRegisterFlag(eRegisterUser2))
        m_ColorIndex = ToU16(r.GetValue());
}

ZTBufferChain* CBarBase_X::MouseOverSelf(Event&, bool inside, bool*)
{
    m_Hover = inside;
    return nullptr;
}

short CBarBase_X::ValuePosition(double value) const
{
    const ZURect<short>& a = m_GeneralRect1;
    if (IsHorizontal())
        return ToShort(std::floor(value * (a.right - a.left) * 0.001 + a.left + 0.5));
    return ToShort(std::floor(a.bottom + 0.5 - value * (a.bottom - a.top) * 0.001));
}

// The bar.

CBar_X::CBar_X(CStandardGUI_X* gui) : CBarBase_X(gui) {}
CBar_X::CBar_X(const CBar_X& other) = default;
CBar_X& CBar_X::operator=(const CBar_X& other) = default;
CBar_X::~CBar_X() = default;

ZCBaseControl* CBar_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CBar_X(*this); });
}

void CBar_X::FinishCreateSelf()
{
    CBarBase_X::FinishCreateSelf();
    const ZURect<short>& a = m_GeneralRect1;
    m_MarkThickness = static_cast<float>(IsHorizontal() ? a.bottom - a.top : a.right - a.left);
}

void CBar_X::UpdatePointerSelf(int index)
{
    CBarBase_X::UpdatePointerSelf(index);
    m_BarRect = m_GeneralRect1;
    short& first = IsHorizontal() ? m_BarRect.left : m_BarRect.top;
    short& second = IsHorizontal() ? m_BarRect.right : m_BarRect.bottom;
    int found = 0;
    for (const ZCParamRegistrationData& r : m_Registrations) {
        if (found == 2)
            break;
        if (!r.GetRegisterFlag(eRegisterGraph))
            continue;
        (found == 0 ? first : second) = ValuePosition(r.GetValue());
        ++found;
    }
    m_Swapped = first > second;
    if (m_Swapped)
        std::swap(first, second);
}

ZTBufferChain* CBar_X::MouseDrag(Event& event, double dx, double dy, Limits* limits)
{
    return CArc_X::PlainMouseDrag(*this, event, dx, dy, limits);
}

bool CBar_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    if (!ZCGUIControl::IsPointInsideSelf(point, event))
        return false;
    const ZURect<short>& b = m_BarRect;
    return b.left - 1 <= point.x && point.x < b.right + 1 && b.top - 1 <= point.y && point.y < b.bottom + 1;
}

ZTBufferChain* CBar_X::MouseUpSelf(Event& event)
{
    if (KeepsReleasePoint(*this, event))
        return nullptr;
    m_CursorPosOnRelease = ZCPoint2D<short>(static_cast<short>((m_BarRect.left + m_BarRect.right) / 2),
                                            static_cast<short>((m_BarRect.top + m_BarRect.bottom) / 2));
    return nullptr;
}

// The bar marker.

CBarMarker_X::CBarMarker_X(CStandardGUI_X* gui) : CBarBase_X(gui) {}
CBarMarker_X::CBarMarker_X(const CBarMarker_X& other) = default;
CBarMarker_X& CBarMarker_X::operator=(const CBarMarker_X& other) = default;
CBarMarker_X::~CBarMarker_X() = default;

ZCBaseControl* CBarMarker_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CBarMarker_X(*this); });
}

void CBarMarker_X::UpdatePointerSelf(int index)
{
    CBarBase_X::UpdatePointerSelf(index);
    if (m_Registrations.empty())
        return;
    const ZURect<short>& a = m_GeneralRect1;
    const short at = ValuePosition(m_Registrations[0].GetValue());
    if (IsHorizontal()) {
        m_Line[0] = ZCPoint2D<short>(at, a.bottom);
        m_Line[1] = ZCPoint2D<short>(at, a.top);
    } else {
        m_Line[0] = ZCPoint2D<short>(a.left, at);
        m_Line[1] = ZCPoint2D<short>(a.right, at);
    }
    if (m_Registrations.size() < 2)
        return;
    const double first = m_Registrations[0].GetValue(), second = m_Registrations[1].GetValue();
    if (first < second)
        m_Side = 1;
    else if (first > second)
        m_Side = -1;
    else if (m_Side == 0)
        m_Side = m_Registrations[0].GetRegisterFlag(eRegisterUser1) ? 1 : -1;
}

bool CBarMarker_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    if (!ZCGUIControl::IsPointInsideSelf(point, event))
        return false;
    if (IsHorizontal())
        return (m_Line[0].x - point.x) * m_Side > 0;
    return (m_Line[0].y - point.y) * m_Side > 0;
}

ZTBufferChain* CBarMarker_X::MouseUpSelf(Event& event)
{
    if (KeepsReleasePoint(*this, event))
        return nullptr;
    const ZURect<short>& d = m_DrawableRect;
    const int offset = m_BarMargin * m_Side;
    if (IsHorizontal()) {
        const int x = std::clamp<int>(m_Line[0].x - offset, d.left, std::max(d.left, d.right));
        m_CursorPosOnRelease =
            ZCPoint2D<short>(static_cast<short>(x), static_cast<short>((m_Line[0].y + m_Line[1].y) / 2));
    } else {
        const int y = std::clamp<int>(m_Line[0].y - offset, d.top, std::max(d.top, d.bottom));
        m_CursorPosOnRelease =
            ZCPoint2D<short>(static_cast<short>((m_Line[0].x + m_Line[1].x) / 2), static_cast<short>(y));
    }
    return nullptr;
}

TOLVA_END_NAMESPACE
