/*
 * Shows a zoom parameter as the length of a scroll bar's thumb and a scroll parameter as its
 * place, and lets the mouse or a step button change either. FinishCreateSelf finds both parameters
 * among the registrations and keeps their indices, which the other methods turn back into
 * registrations through At. UpdatePointerSelf computes the thumb rectangle and centre that hit
 * testing, dragging and drawing then read. A press off the thumb steps the scroll; a press on it
 * starts a drag, whose arithmetic is the inverse of UpdatePointerSelf. The button shares the index
 * lookup but works on real-world values instead of states.
 */
#include "controls/CScroller.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

using Detail::IsNamed;

short ToShort(double value)
{
    // Converting a double outside the range of short is undefined, so the value is clamped first:
    // 40000 becomes 32767. NaN would pass through the clamp, hence the earlier test.
    if (!std::isfinite(value))
        return 0;
    return static_cast<short>(std::clamp(value, -32768.0, 32767.0));
}

double Round(double value)
{
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5);
}

// A tenth of the side, 15 whenever the tenth is below 16.
double MinThumb(int side)
{
    const double tenth = side / 10.0;
    // The result jumps at a side of 160: 159 gives 15, 160 gives 16, and nothing between the two
    // comes out.
    return tenth < 16.0 ? 15.0 : tenth;
}

// The last registration of either type, -1 for none.
int FindLast(const std::vector<ZCParamRegistrationData>& list, ERegisterType a, ERegisterType b)
{
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].GetRegisterFlag(a) || list[i].GetRegisterFlag(b))
            found = static_cast<int>(i);
    return found;
}

// Turns a stored index into a registration that can be used, or null. The -1 of FindLast ends
// here, and so does a parameter its algorithm does not know, so callers test one pointer. The
// pointer goes into the vector and must not be kept across a change to the list.
ZCParamRegistrationData* At(std::vector<ZCParamRegistrationData>& list, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    ZCParamRegistrationData& r = list[static_cast<size_t>(index)];
    if (r.GetAlgorithm() == nullptr || !r.GetAlgorithm()->IsParamIndex(r.GetParamID()))
        return nullptr;
    return &r;
}

// A zoom that is no positive finite number shows the whole view.
double UsableZoom(double z)
{
    // Callers divide by the result, so zero must not get through.
    return std::isfinite(z) && z > 0.0 ? z : 1.0;
}

} // namespace

// The scroll bar.

CScroller::CScroller(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
    SetControlFlag("DisplayCursor", false);
}

// The registrations are remembered as indices, not pointers, so a memberwise copy holds nothing
// that points into the other object's list.
CScroller::CScroller(const CScroller& other) = default;
CScroller& CScroller::operator=(const CScroller& other) = default;
CScroller::~CScroller() = default;

ZCBaseControl* CScroller::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CScroller(*this); });
}

void CScroller::FinishCreateSelf()
{
    // The indices are fixed here, so the registrations must be in place before this runs, and it
    // must run again if their order changes.
    m_ScrollReg = FindLast(m_Registrations, eRegisterScrollX, eRegisterScrollY);
    m_ZoomReg = FindLast(m_Registrations, eRegisterZoomX, eRegisterZoomY);
    m_ThumbRect = m_DrawableRect;
    m_ThumbCenter = ZCPoint2D<short>(static_cast<short>((m_ThumbRect.left + m_ThumbRect.right) / 2),
                                     static_cast<short>((m_ThumbRect.top + m_ThumbRect.bottom) / 2));
    // The minimum lengths are taken once from the drawable rectangle; UpdatePointerSelf reads them
    // but does not refresh them after a resize.
    m_MinThumbWidth = MinThumb(m_DrawableRect.right - m_DrawableRect.left);
    m_MinThumbHeight = MinThumb(m_DrawableRect.bottom - m_DrawableRect.top);
}

void CScroller::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element)
        if (child != nullptr && IsNamed(child, "ScrollColor"))
            XML::ReadFromXML_ZCRGBAColor(child, m_ScrollColor);
}

XML::CXMLElement* CScroller::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    // Black is a colour too: only the default is left out.
    if (element == nullptr || m_ScrollColor == kDefaultScrollColor)
        return element;
    // The reader leaves the colour alone when there is no ScrollColor, so a missing element stands
    // for the default.
    Detail::NoThrowCode([&] {
        XML::WriteToXML_ZCRGBAColor(m_ScrollColor, XML::AppendNewElement(*element, "ScrollColor"));
        return eNoErr;
    });
    return element;
}

void CScroller::UpdatePointerSelf(int)
{
    ZCParamRegistrationData* scroll = At(m_Registrations, m_ScrollReg);
    ZCParamRegistrationData* zoom = At(m_Registrations, m_ZoomReg);
    // States run from 0 to 1000; the factor brings them to 0 to 1.
    double s = scroll != nullptr ? scroll->GetAlgorithm()->GetParamState(scroll->GetParamID()) * 0.001 : 0.0;
    if (!std::isfinite(s))
        s = 0.0;
    const double z = UsableZoom(zoom != nullptr ? zoom->GetAlgorithm()->GetParamRealWorld(zoom->GetParamID()) : 1.0);
    const ZURect<short>& d = m_DrawableRect;
    // Starting from the full rectangle leaves the two sides across the bar at full width; the
    // branches below replace just the two along it.
    m_ThumbRect = d;
    if (IsHorizontal()) {
        const double width = d.right - d.left;
        // A bar 200 wide at zoom 4 has a thumb of 50; state 500 then puts its left edge at 75,
        // half of the free 150. A zoom below 1 makes the thumb longer than the bar, and
        // MouseDragSelf then finds no room to scroll.
        const double length = std::max(Round(width / z), m_MinThumbWidth);
        m_ThumbRect.left = ToShort(d.left + Round((width - length) * s));
        m_ThumbRect.right = ToShort(m_ThumbRect.left + length);
    } else {
        const double height = d.bottom - d.top;
        const double length = std::max(Round(height / z), m_MinThumbHeight);
        // The vertical bar is flipped, with state 0 at the bottom. Height 200, zoom 2 and state
        // 250 give a thumb of 100 whose top is 75 below the bar's top.
        m_ThumbRect.top = ToShort(d.top + Round((1.0 - s) * (height - length)));
        m_ThumbRect.bottom = ToShort(m_ThumbRect.top + length);
    }
    m_ThumbCenter = ZCPoint2D<short>(static_cast<short>((m_ThumbRect.left + m_ThumbRect.right) / 2),
                                     static_cast<short>((m_ThumbRect.top + m_ThumbRect.bottom) / 2));
}

ZTBufferChain* CScroller::TouchDown(Event& event, Limits* limits, bool& handled)
{
    return MouseDown(event, limits, handled);
}

ZTBufferChain* CScroller::TouchUp(Event& event)
{
    return MouseUp(event);
}

ZTBufferChain* CScroller::MouseDownSelf(Event& event, Limits* limits, bool& hideMouse)
{
    if (!event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft])
        return nullptr;
    hideMouse = false;
    if (limits != nullptr)
        *limits = Limits(50000, 50000, -50000, -50000);
    const ZCPoint2D<short> p = event.GetMouseLocation();
    if (!m_ThumbRect.PointInRect(p)) {
        // A press beside the thumb is a single step, so the drag events after it must be ignored.
        m_Dragging = false;
        ZCParamRegistrationData* scroll = At(m_Registrations, m_ScrollReg);
        if (scroll == nullptr)
            return nullptr;
        // The point is known to lie outside the thumb, so one edge is enough to tell the side.
        // Below a vertical thumb means towards state 0, the same as left of a horizontal one.
        const bool back = IsHorizontal() ? p.x < m_ThumbRect.left : p.y > m_ThumbRect.top;
        return OffsetParamIter(*scroll, back ? -10.0 : 10.0);
    }
    // Remembers how far the centre lies from the pointer, so that the thumb does not jump when
    // grabbed. With the centre at y 100 and a press at 90 the offset is 10; a pointer moved to 95
    // then asks for a centre at 105.
    m_GrabOffset =
        ZCPoint2D<short>(static_cast<short>(m_ThumbCenter.x - p.x), static_cast<short>(m_ThumbCenter.y - p.y));
    m_Dragging = true;
    if (event.GetKeyModifiers()[eModifierAlt])
        hideMouse = true;
    return nullptr;
}

ZTBufferChain* CScroller::MouseDragSelf(Event& event, double dx, double dy, Limits*)
{
    if (!m_Dragging)
        return nullptr;
    // Alt has already done its work here by choosing zoom over scroll, so the parameter is given
    // no modifiers at all.
    const bool none[kModifierCount] = {false, false, false, false};
    if (event.GetKeyModifiers()[eModifierAlt]) {
        ZCParamRegistrationData* zoom = At(m_Registrations, m_ZoomReg);
        const double delta = IsHorizontal() ? dx : dy;
        if (zoom == nullptr || delta == 0.0 || !std::isfinite(delta))
            return nullptr;
        return zoom->OffsetParamValueToNextDifferentValue(delta, eRegisterNone, none);
    }
    ZCParamRegistrationData* scroll = At(m_Registrations, m_ScrollReg);
    if (scroll == nullptr)
        return nullptr;
    // The current state is the fallback: movement purely across the bar, or a bar without free
    // room, sends the present value again.
    double state = scroll->GetAlgorithm()->GetParamState(scroll->GetParamID());
    const ZCPoint2D<short> p = event.GetMouseLocation();
    const ZURect<short>& d = m_DrawableRect;
    const double thumbWidth = m_ThumbRect.right - m_ThumbRect.left;
    const double thumbHeight = m_ThumbRect.bottom - m_ThumbRect.top;
    // While the bar is not longer than the thumb there is nothing to scroll.
    if (!IsHorizontal()) {
        const double span = double(d.bottom - d.top) - thumbHeight;
        // Inverse of the vertical placement: with the bar's top at 0, a height of 200 and a thumb
        // of 100, a centre at 125 gives 1000 - 75 / 100 * 1000 = 250.
        if (dy != 0.0 && span > 0.0)
            state = 1000.0 - (double(m_GrabOffset.y) + p.y - d.top - thumbHeight / 2) / span * 1000.0;
    } else {
        const double span = double(d.right - d.left) - thumbWidth;
        if (dx != 0.0 && span > 0.0)
            state = (double(m_GrabOffset.x) + p.x - thumbWidth / 2 - d.left) / span * 1000.0;
    }
    // std::clamp hands NaN back unchanged, so it has to be stopped before the call below.
    if (!std::isfinite(state))
        return nullptr;
    return scroll->SetParamValue(std::clamp(state, 0.0, 1000.0), eRegisterNone, none);
}

int CScroller::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const ZURect<short>& d = m_DrawableRect;
    // Coordinates are relative to the control's own corner, with the rectangle's sides in the
    // order top, left, bottom, right. The black ground goes first because the thumb is painted
    // over it.
    writer.DrawSolidRect(ZCRGBAColor{0, 0, 0, 255}, ZURect<short>(0, 0, static_cast<short>(d.bottom - d.top),
                                                                  static_cast<short>(d.right - d.left)));
    writer.DrawSolidRect(m_ScrollColor, ZURect<short>(static_cast<short>(m_ThumbRect.top - d.top),
                                                      static_cast<short>(m_ThumbRect.left - d.left),
                                                      static_cast<short>(m_ThumbRect.bottom - d.top),
                                                      static_cast<short>(m_ThumbRect.right - d.left)));
    return 0;
}

// The scroller button.

CScrollerButton::CScrollerButton(CStandardGUI_X* gui) : CIncDec(gui) {}

// The members are listed by hand, so a field added to this class must be added here too or clones
// lose it.
CScrollerButton::CScrollerButton(const CScrollerButton& other)
    : CIncDec(other), m_IncDecType(other.m_IncDecType), m_ScrollReg(other.m_ScrollReg), m_ZoomReg(other.m_ZoomReg)
{
}

CScrollerButton::~CScrollerButton() = default;

ZCBaseControl* CScrollerButton::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CScrollerButton(*this);
        copy->PostClone();
        return copy;
    });
}

void CScrollerButton::FinishCreateSelf()
{
    CIncDec::FinishCreateSelf();
    m_Pushed = false;
    m_ScrollReg = FindLast(m_Registrations, eRegisterScrollX, eRegisterScrollY);
    m_ZoomReg = FindLast(m_Registrations, eRegisterZoomX, eRegisterZoomY);
}

void CScrollerButton::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return;
    // The element's presence alone sets the type and its content is not read. If both markers
    // occur, the later one wins.
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "IncDecTypeScroll"))
            m_IncDecType = eIncDecScroll;
        else if (IsNamed(child, "IncDecTypeZoom"))
            m_IncDecType = eIncDecZoom;
    }
    CIncDec::ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* CScrollerButton::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    const char* name = m_IncDecType == eIncDecScroll ? "IncDecTypeScroll"
                       : m_IncDecType == eIncDecZoom ? "IncDecTypeZoom"
                                                     : nullptr;
    if (name != nullptr)
        Detail::NoThrowCode([&] {
            XML::AppendNewElement(*element, name);
            return eNoErr;
        });
    return CIncDec::WriteToXMLWithAlgSelf(element, algorithm);
}

// Scroll steps by addition and zoom by multiplication. Null comes back when the type is neither of
// the two, its registration is not usable or the result is not finite.
ZTBufferChain* CScrollerButton::UpdateValue()
{
    ZCParamRegistrationData* scroll = At(m_Registrations, m_ScrollReg);
    ZCParamRegistrationData* zoom = At(m_Registrations, m_ZoomReg);
    const double z = UsableZoom(zoom != nullptr ? zoom->GetAlgorithm()->GetParamRealWorld(zoom->GetParamID()) : 1.0);
    const double s = scroll != nullptr ? scroll->GetAlgorithm()->GetParamRealWorld(scroll->GetParamID()) : 0.0;
    // One constant's worth of view, smaller as the zoom grows, the same
    // size both ways.
    if (m_IncDecType == eIncDecScroll && scroll != nullptr) {
        // With a constant of 0.1, zoom 4 moves a scroll of 0.5 to 0.525, while zoom 1 moves it to
        // 0.6.
        const double value = s + m_Constant / z;
        if (!std::isfinite(value))
            return nullptr;
        return scroll->GetAlgorithm()->UpdateParamRequestRealWorld(scroll->GetParamID(), value);
    }
    if (m_IncDecType == eIncDecZoom && zoom != nullptr) {
        // A constant of 2 takes zoom 4 to 8, and a button with 0.5 takes it back to 4.
        const double value = m_Constant * z;
        if (!std::isfinite(value))
            return nullptr;
        return zoom->GetAlgorithm()->UpdateParamRequestRealWorld(zoom->GetParamID(), value);
    }
    return nullptr;
}

TOLVA_END_NAMESPACE
