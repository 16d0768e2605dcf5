#include "controls/CArc_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ColorLists.h"
#include "controls/ControlNumbers.h"
#include "controls/ControlXML.h"
#include "foundation/UtilsCursors.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;

using Detail::AppendColor;
using Detail::AppendNumber;
using Detail::FillUp;
using Detail::IsNamed;
using Detail::ToU16;
using Detail::WriteColors;

// Truncated toward zero and held in the 16-bit range.
short TruncToShort(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<short>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

// Joins through the control's GUI, or the registrations' algorithm without one.
ZTBufferChain* Join(ZCGUIControl& control, ZTBufferChain* first, ZTBufferChain* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    if (CStandardGUI_X* gui = control.GetGUI())
        return gui->ChainBuffers(first, second);
    for (const ZCParamRegistrationData& r : control.GetParamDataVec())
        if (r.GetAlgorithm() != nullptr)
            return r.GetAlgorithm()->ChainBufs(first, second);
    return first;
}

} // namespace

// The shared base.

CArcBase_X::CArcBase_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

CArcBase_X::CArcBase_X(const CArcBase_X& other) = default;
CArcBase_X& CArcBase_X::operator=(const CArcBase_X& other) = default;
CArcBase_X::~CArcBase_X() = default;

void CArcBase_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "ArcColor"))
                AppendColor(child, m_ArcColors);
            else if (IsNamed(child, "ArcSwappedColor"))
                AppendColor(child, m_SwappedColors);
            else if (IsNamed(child, "ArcHighlightColor"))
                AppendColor(child, m_HighlightColors);
            else if (IsNamed(child, "ArcSwappedHighlightColor"))
                AppendColor(child, m_SwappedHighlightColors);
            else if (IsNamed(child, "ArcThickness"))
                XML::ReadFromXML_Float(child, m_ArcThickness);
            else if (IsNamed(child, "ArcStartDeg"))
                XML::ReadFromXML_Int(child, m_StartAngle);
            else if (IsNamed(child, "ArcEndDeg"))
                XML::ReadFromXML_Int(child, m_EndAngle);
            else if (IsNamed(child, "MarkColor"))
                AppendColor(child, m_MarkColors);
            else if (IsNamed(child, "MarkHighlightColor"))
                AppendColor(child, m_MarkHighlightColors);
            else if (IsNamed(child, "MarkThickness"))
                XML::ReadFromXML_Float(child, m_MarkThickness);
            else if (IsNamed(child, "MarkLength"))
                XML::ReadFromXML_Float(child, m_MarkLength);
            else
                ReadFromXMLCustom(child);
        }
        return eNoErr;
    });
}

XML::CXMLElement* CArcBase_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        WriteColors(*element, "ArcColor", m_ArcColors, {kDefaultArcColor});
        WriteColors(*element, "ArcSwappedColor", m_SwappedColors, {kDefaultSwappedColor});
        WriteColors(*element, "ArcHighlightColor", m_HighlightColors, m_ArcColors);
        WriteColors(*element, "ArcSwappedHighlightColor", m_SwappedHighlightColors, m_SwappedColors);
        WriteColors(*element, "MarkColor", m_MarkColors, {kDefaultMarkColor});
        WriteColors(*element, "MarkHighlightColor", m_MarkHighlightColors, m_MarkColors);
        AppendNumber(*element, "ArcThickness", m_ArcThickness);
        XML::AppendNewElement(*element, "ArcStartDeg", std::to_string(m_StartAngle).c_str());
        XML::AppendNewElement(*element, "ArcEndDeg", std::to_string(m_EndAngle).c_str());
        AppendNumber(*element, "MarkThickness", m_MarkThickness);
        AppendNumber(*element, "MarkLength", m_MarkLength);
        return eNoErr;
    });
    return element;
}

void CArcBase_X::FinishCreateSelf()
{
    ZURect<short>& arc = m_GeneralRect1;
    if (arc.left >= arc.right || arc.top >= arc.bottom) {
        const double inset = std::floor(double(m_ArcThickness) * 0.5 + 0.5);
        const short d = std::isfinite(inset) ? TruncToShort(inset) : short(0);
        arc = ZURect<short>(short(m_DrawableRect.top + d), short(m_DrawableRect.left + d),
                            short(m_DrawableRect.bottom - d), short(m_DrawableRect.right - d));
    }
    const int width = arc.right - arc.left;
    const int height = arc.bottom - arc.top;
    m_RingSpaceSize = kRingSpace;
    m_VerticalScale = static_cast<float>(height * 0.5 / kRingRadius);
    m_HorizontalScale = static_cast<float>(width * 0.5 / kRingRadius);
    // Without width or height the ring has no size: nothing is drawn or hit.
    m_HasArea = width > 0 && height > 0;
    double d = 0.0;
    if (m_HasArea && std::isfinite(m_ArcThickness))
        d = double(m_ArcThickness / m_VerticalScale) * 0.5;
    const double inner = kRingRadius - d;
    const double outer = kRingRadius + d;
    for (int k = 0; k < kRingDegrees; ++k) {
        const double a = k * kRadiansPerDegree;
        const double s = std::sin(a), c = std::cos(a);
        m_Ring[k].middle =
            ZCPoint2D<short>(TruncToShort(kRingRadius - kRingRadius * s), TruncToShort(kRingRadius - kRingRadius * c));
        m_Ring[k].inner =
            ZCPoint2D<short>(TruncToShort(kRingRadius - inner * s), TruncToShort(kRingRadius - inner * c));
        m_Ring[k].outer =
            ZCPoint2D<short>(TruncToShort(kRingRadius - outer * s), TruncToShort(kRingRadius - outer * c));
        m_BandPoints[2 * k] = m_InnerPoints[k] = m_Ring[k].inner;
        m_BandPoints[2 * k + 1] = m_OuterPoints[k] = m_Ring[k].outer;
    }
    Detail::NoThrowCode([&] {
        if (m_ArcColors.empty())
            m_ArcColors.push_back(kDefaultArcColor);
        if (m_SwappedColors.empty())
            m_SwappedColors.push_back(kDefaultSwappedColor);
        FillUp(m_HighlightColors, m_ArcColors);
        FillUp(m_SwappedHighlightColors, m_SwappedColors);
        if (m_MarkColors.empty())
            m_MarkColors.push_back(kDefaultMarkColor);
        FillUp(m_MarkHighlightColors, m_MarkColors);
        return eNoErr;
    });
    // The table ends at 360 degrees.
    m_EndAngle = std::min<uint16_t>(m_EndAngle, 360);
    m_StartAngle = std::min(m_StartAngle, m_EndAngle);
    m_Span = static_cast<uint16_t>(m_EndAngle - m_StartAngle);
    SetCenter();
    m_MarkAngle = 0.0f;
    if (m_HasArea) {
        const double angle = std::atan(double(m_MarkThickness) / ((height + width) * 0.25)) * 360.0 / (2.0 * kPi);
        m_MarkAngle = std::isfinite(angle) ? static_cast<float>(angle) : 0.0f;
    }
}

void CArcBase_X::SetCenter()
{
    const ZURect<short>& arc = m_GeneralRect1;
    m_Center = ZCPoint2D<short>(static_cast<short>((arc.left + arc.right) / 2),
                                static_cast<short>((arc.top + arc.bottom) / 2));
}

void CArcBase_X::Move(int x, int y)
{
    ZCGUIControl::Move(x, y);
    SetCenter();
}

void CArcBase_X::UpdatePointerSelf(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    if (r.GetRegisterFlag(eRegisterUser2))
        m_ColorIndex = ToU16(r.GetValue());
}

ZTBufferChain* CArcBase_X::MouseOverSelf(Event&, bool inside, bool*)
{
    m_Hover = inside;
    return nullptr;
}

double CArcBase_X::PointAngle(const ZCPoint2D<short>& point) const
{
    double angle = std::atan2(double(m_Center.x) - point.x, double(point.y) - m_Center.y) * 180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    return angle;
}

ZCRGBAColor CArcBase_X::PickColor(const std::vector<ZCRGBAColor>& list, unsigned index, const ZCRGBAColor& fallback)
{
    if (list.empty())
        return fallback;
    return list[std::min<size_t>(index, list.size() - 1)];
}

ZCPoint2D<short> CArcBase_X::RingPointInView(unsigned degree, bool rounded) const
{
    const ZURect<short>& arc = m_GeneralRect1;
    const ZCPoint2D<short>& p = GetRingEntry(degree).middle;
    const double w = arc.right - arc.left, h = arc.bottom - arc.top;
    if (rounded)
        return ZCPoint2D<short>(TruncToShort(arc.left + std::floor(w * p.x / kRingSpace + 0.5)),
                                TruncToShort(arc.bottom + std::floor(0.5 - h * p.y / kRingSpace)));
    return ZCPoint2D<short>(TruncToShort(arc.left + std::trunc(w * p.x / kRingSpace)),
                            TruncToShort(arc.bottom - std::trunc(h * p.y / kRingSpace)));
}

ZURect<int> CArcBase_X::ArcFrameRect() const
{
    const ZURect<short>& arc = m_GeneralRect1;
    return ZURect<int>(arc.top - m_DrawableRect.top, arc.left - m_DrawableRect.left, arc.bottom - m_DrawableRect.top,
                       arc.right - m_DrawableRect.left);
}

// The arc.

CArc_X::CArc_X(CStandardGUI_X* gui) : CArcBase_X(gui) {}
CArc_X::CArc_X(const CArc_X& other) = default;
CArc_X& CArc_X::operator=(const CArc_X& other) = default;
CArc_X::~CArc_X() = default;

ZCBaseControl* CArc_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CArc_X(*this); });
}

void CArc_X::UpdatePointerSelf(int index)
{
    CArcBase_X::UpdatePointerSelf(index);
    const ZCParamRegistrationData* graphs[2] = {nullptr, nullptr};
    int found = 0;
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (found < 2 && r.GetRegisterFlag(eRegisterGraph))
            graphs[found++] = &r;
    const double span = m_Span;
    if (found == 0) {
        m_DrawnStart = m_StartAngle;
        m_DrawnSpan = m_Span;
    } else if (found == 1) {
        m_DrawnStart = m_StartAngle;
        m_DrawnSpan = std::min(m_Span, ToU16(std::floor(span * graphs[0]->GetValue() * 0.001 + 0.5)));
    } else {
        const double u = graphs[0]->GetValue(), w = graphs[1]->GetValue();
        const uint16_t pu = ToU16(std::floor(span * u * 0.001 + 0.5));
        const uint16_t pw = ToU16(std::floor(span * w * 0.001 + 0.5));
        m_Swapped = !(u < w);
        const uint16_t smaller = m_Swapped ? pw : pu, larger = m_Swapped ? pu : pw;
        m_DrawnStart = static_cast<uint16_t>(std::min(360, m_StartAngle + smaller));
        m_DrawnSpan = static_cast<uint16_t>(std::max(0, std::min(larger - smaller, 360 - m_DrawnStart)));
    }
}

ZTBufferChain* CArc_X::PlainMouseDrag(ZCGUIControl& control, Event& event, double dx, double dy, Limits* limits)
{
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : control.GetParamDataVec()) {
        chain = Join(control, chain, r.OffsetParamValue(dy, eRegisterMouseVertical, modifiers));
        chain = Join(control, chain, r.OffsetParamValue(dx, eRegisterMouseHorizontal, modifiers));
    }
    return Join(control, chain, control.MouseDragSelf(event, dx, dy, limits));
}

ZTBufferChain* CArc_X::MouseDrag(Event& event, double dx, double dy, Limits* limits)
{
    return PlainMouseDrag(*this, event, dx, dy, limits);
}

ZTBufferChain* CArc_X::MouseWheel(Event& event, double dx, double dy, Limits* limits)
{
    SetMouseDownOnHover();
    const bool* modifiers = event.GetKeyModifiers();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!r.GetRegisterFlag(eRegisterDisplayOnly) && r.GetRegisterInfo().CompareParamModifiers(modifiers))
            r.Touch();
    const struct {
        ERegisterType type;
        double delta;
    } steps[] = {{eRegisterMouseVertical, dy}, {eRegisterMouseHorizontal, dx}, {eRegisterScrollX, dx},
                 {eRegisterScrollY, dy},       {eRegisterZoomX, dx},           {eRegisterZoomY, dy}};
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        for (const auto& s : steps)
            chain = Chain(chain, r.OffsetParamValue(s.delta, s.type, modifiers));
        chain = Chain(chain, r.FinishDragParam());
    }
    chain = Chain(chain, MouseWheelSelf(event, dx, dy, limits));
    Release();
    chain = Chain(chain, MouseUpSelf(event));
    ZCPoint2D<short> screen;
    if (PluginViewManager::PVMLocalToGlobal(m_GUI != nullptr ? m_GUI->GetPluginView() : nullptr,
                                            GetCursorPosOnRelease(), screen) == eNoErr)
        Utils::MoveCursor(screen);
    return chain;
}

bool CArc_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    if (!m_HasArea || !ZCGUIControl::IsPointInsideSelf(point, event))
        return false;
    const double a = std::floor(PointAngle(point) + 0.5);
    return m_DrawnStart - m_MarkAngle <= a && a <= m_DrawnStart + m_DrawnSpan + m_MarkAngle;
}

ZTBufferChain* CArc_X::MouseUpSelf(Event& event)
{
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble)
        return nullptr;
    if (event.GetKeyModifiers()[eModifierAlt] && GetValueRect().PointInRect(event.GetMouseLocation()))
        return nullptr;
    m_CursorPosOnRelease = RingPointInView(unsigned(m_DrawnStart) + m_DrawnSpan / 2u, false);
    return nullptr;
}

int CArc_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    writer.DrawPNG(m_ForegroundImages.GetCurrentImageResID());
    GetDrawInstructionsSelectionBitmap(writer);
    GetDrawInstructionsArcLine(writer);
    GetDrawInstructionsParamsData(writer);
    return 0;
}

int CArc_X::GetDrawInstructionsArcLine(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (!m_HasArea)
        return 0;
    tlGS::ZCStGSFrameStructWriter frame(writer, ArcFrameRect(), 0);
    const std::vector<ZCRGBAColor>& list = m_Hover ? (m_Swapped ? m_SwappedHighlightColors : m_HighlightColors)
                                                   : (m_Swapped ? m_SwappedColors : m_ArcColors);
    const ZCRGBAColor color = PickColor(list, m_ColorIndex, m_Swapped ? kDefaultSwappedColor : kDefaultArcColor);
    for (tlGS::ZCGSArrays* arrays : {&m_Band, &m_InnerEdge, &m_OuterEdge}) {
        arrays->Start();
        arrays->SetDrawColor(color);
    }
    // Degrees start .. start + span - 1, within the table.
    const unsigned start = std::min<unsigned>(m_DrawnStart, kRingDegrees);
    const unsigned end = std::min<unsigned>(unsigned(m_DrawnStart) + m_DrawnSpan, kRingDegrees);
    if (start < end) {
        m_Band.AddPoints_2Ds(m_BandPoints + 2 * start, 2 * (end - start), false);
        m_InnerEdge.AddPoints_2Ds(m_InnerPoints + start, end - start, false);
        m_OuterEdge.AddPoints_2Ds(m_OuterPoints + start, end - start, false);
    }
    const SGSScale scale = RingScale();
    const SGSSize size = RingSize();
    m_Band.GetDrawInstructionsLineStrip(writer, scale, size);
    m_InnerEdge.GetDrawInstructionsLineStrip(writer, scale, size);
    m_OuterEdge.GetDrawInstructionsLineStrip(writer, scale, size);
    return 0;
}

// The arc marker.

CArcMarker_X::CArcMarker_X(CStandardGUI_X* gui) : CArcBase_X(gui) {}
CArcMarker_X::CArcMarker_X(const CArcMarker_X& other) = default;
CArcMarker_X& CArcMarker_X::operator=(const CArcMarker_X& other) = default;
CArcMarker_X::~CArcMarker_X() = default;

ZCBaseControl* CArcMarker_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CArcMarker_X(*this); });
}

void CArcMarker_X::FinishCreateSelf()
{
    CArcBase_X::FinishCreateSelf();
    const double w = m_GeneralRect1.right - m_GeneralRect1.left;
    const double h = m_GeneralRect1.bottom - m_GeneralRect1.top;
    const double d = double(m_MarkLength) * 0.5;
    m_InnerFactorX = m_InnerFactorY = m_OuterFactorX = m_OuterFactorY = 1.0;
    if (m_HasArea && std::isfinite(d)) {
        m_InnerFactorX = (w - d) / w;
        m_InnerFactorY = (h - d) / h;
        m_OuterFactorX = (w + d) / w;
        m_OuterFactorY = (h + d) / h;
    }
    m_MarkerAngle = m_StartAngle;
}

void CArcMarker_X::UpdatePointerSelf(int index)
{
    CArcBase_X::UpdatePointerSelf(index);
    if (m_Registrations.empty())
        return;
    const double v = m_Registrations[0].GetValue();
    const double angle = double(m_Span) * v * 0.001 + m_StartAngle;
    m_MarkerAngle = std::isfinite(angle) ? angle : double(m_StartAngle);
    const unsigned k = static_cast<unsigned>(std::clamp(std::trunc(m_MarkerAngle + 0.5), 0.0, 360.0));
    const ZCPoint2D<short>& p = m_Ring[k].middle;
    const double dx = p.x - kRingRadius, dy = p.y - kRingRadius;
    m_InnerEnd = ZCPoint2D<short>(TruncToShort(dx * m_InnerFactorX + kRingRadius),
                                  TruncToShort(dy * m_InnerFactorY + kRingRadius));
    m_OuterEnd = ZCPoint2D<short>(TruncToShort(dx * m_OuterFactorX + kRingRadius),
                                  TruncToShort(dy * m_OuterFactorY + kRingRadius));
    if (m_Registrations.size() < 2)
        return;
    const double u = v, w = m_Registrations[1].GetValue();
    m_HalfGap = (360.0 - std::fabs(double(m_Span) * (u - w) * 0.001)) * 0.5;
    if (u < w)
        m_MarkDirection = 1.0;
    else if (u > w)
        m_MarkDirection = -1.0;
    else if (m_MarkDirection == 0.0)
        m_MarkDirection = m_Registrations[0].GetRegisterFlag(eRegisterUser1) ? 1.0 : -1.0;
}

bool CArcMarker_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    if (!m_HasArea || !ZCGUIControl::IsPointInsideSelf(point, event))
        return false;
    const double t = (m_MarkerAngle - PointAngle(point)) * m_MarkDirection - m_MarkAngle;
    return t - std::floor(t / 360.0) * 360.0 < m_HalfGap;
}

ZTBufferChain* CArcMarker_X::MouseUpSelf(Event& event)
{
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble)
        return nullptr;
    if (event.GetKeyModifiers()[eModifierAlt] && GetValueRect().PointInRect(event.GetMouseLocation()))
        return nullptr;
    m_CursorPosOnRelease = event.GetMouseLocation();
    if (IsPointInsideSelf(m_CursorPosOnRelease, &event))
        return nullptr;
    double e = std::trunc(m_MarkerAngle + 0.5 - 2.0 * m_MarkAngle * m_MarkDirection);
    if (e < 0)
        e += 360.0;
    const double entry = std::isfinite(e) ? std::fmod(std::clamp(e, 0.0, 1e9), 361.0) : 0.0;
    m_CursorPosOnRelease = RingPointInView(static_cast<unsigned>(entry), true);
    return nullptr;
}

int CArcMarker_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    writer.DrawPNG(m_ForegroundImages.GetCurrentImageResID());
    GetDrawInstructionsSelectionBitmap(writer);
    GetDrawInstructionsMarkerLine(writer);
    GetDrawInstructionsParamsData(writer);
    return 0;
}

int CArcMarker_X::GetDrawInstructionsMarkerLine(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (!m_HasArea)
        return 0;
    tlGS::ZCStGSFrameStructWriter frame(writer, ArcFrameRect(), 0);
    const bool lit = GetSelection() > 0 || m_Hover;
    const std::vector<ZCRGBAColor>& list = lit ? m_MarkHighlightColors : m_MarkColors;
    const unsigned index =
        m_MarkColors.empty() ? 0u : std::min<unsigned>(m_ColorIndex, unsigned(m_MarkColors.size() - 1));
    m_Band.Start();
    m_Band.SetDrawColor(PickColor(list, index, kDefaultMarkColor));
    m_Band.SetStrokeWidth(m_MarkThickness);
    m_Band.AddPoint_2Ds(m_InnerEnd).AddPoint_2Ds(m_OuterEnd);
    m_Band.GetDrawInstructionsLineStrip(writer, RingScale(), RingSize());
    return 0;
}

TOLVA_END_NAMESPACE
