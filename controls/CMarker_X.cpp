/*
 * Draws a marker image at a point inside a value area, maps parameter states in thousandths of
 * that area to pixels, and turns mouse, touch and key events into calls on its home. Parameter
 * changes reach UpdatePointerSelf, which moves m_Center, and UpdateControlRect then derives the
 * marker rectangle and the places of the value windows. Hit tests and drawing read that rectangle.
 * Movement goes out through m_Home, while on/off changes are written to the registrations and
 * returned as a buffer chain. FinishCreateSelf must run before positions mean anything, since it
 * sets the value area and the scale.
 */
#include "controls/CMarker_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "controls/ZCMarkerHome.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr unsigned kOffImage = 0;
constexpr unsigned kOnImage = 1;

using Detail::IsNamed;

XML::CXMLElement* AppendChild(XML::CXMLElement& parent, const char* name)
{
    auto child = std::make_unique<XML::CXMLElement>(name, "");
    // The unique_ptr lets go only after push_back has returned, so a throw in push_back still
    // frees the new element. From then on the parent holds it and the returned pointer is only
    // borrowed.
    parent.push_back(child.get());
    return child.release();
}

// Cuts toward zero: 85.9 gives 85 and -0.5 gives 0. NaN and infinity give 0.
short Trunc16(double value)
{
    // Positions far outside 16 bits (a broken scale) stay at the edge.
    if (!std::isfinite(value))
        return 0;
    // The clamp comes before the cast because converting a double outside the range of short is
    // undefined in C++. 40000 becomes 32767.
    return static_cast<short>(std::trunc(std::fmax(-32768.0, std::fmin(32767.0, value))));
}

SGSFrame FrameOf(const ZURect<short>& rect, const void* owner)
{
    SGSFrame frame;
    // The address serves as a number that identifies the frame's owner.
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    frame.rect.x = rect.left;
    frame.rect.y = rect.top;
    frame.rect.w = rect.right - rect.left;
    frame.rect.h = rect.bottom - rect.top;
    return frame;
}

bool IsDoubleClick(const PluginViewManager::ZCEventData& event)
{
    return event.GetMouseClickCount() == PluginViewManager::eClickDouble;
}

// The drawable rectangle stands in for another while it lives.
class StDrawableRect {
public:
    StDrawableRect(ZURect<short>& rect, const ZURect<short>& instead) : m_Rect(rect), m_Saved(rect)
    {
        m_Rect = instead;
    }
    ~StDrawableRect() { m_Rect = m_Saved; }
    StDrawableRect(const StDrawableRect&) = delete;
    StDrawableRect& operator=(const StDrawableRect&) = delete;

private:
    ZURect<short>& m_Rect;
    ZURect<short> m_Saved;
};

} // namespace

// The two image slots match kOffImage and kOnImage.
CMarker_X::CMarker_X(CStandardGUI_X* gui) : ZCGUIControl(gui), m_Images(ContainerVariable(), 2)
{
    m_Direction = eDirectionOmni;
}

// The copy is in no home's lists until a home adds it.
CMarker_X::CMarker_X(const CMarker_X& other)
    : ZCGUIControl(other), ZIStackedMarker(other), m_TextShift(other.m_TextShift), m_NoHideMouse(other.m_NoHideMouse),
      m_Images(other.m_Images), m_MarkerRect(other.m_MarkerRect), m_MovementBorder(other.m_MovementBorder),
      m_ValueArea(other.m_ValueArea), m_MarkerSize(other.m_MarkerSize), m_Center(other.m_Center),
      m_GrabOffset(other.m_GrabOffset), m_PixelsPerStateX(other.m_PixelsPerStateX),
      m_PixelsPerStateY(other.m_PixelsPerStateY), m_On(other.m_On), m_ClippingRect(other.m_ClippingRect),
      m_Index(other.m_Index), m_MouseDownPos(other.m_MouseDownPos), m_Home(nullptr),
      m_TextValueOffset(other.m_TextValueOffset)
{
}

CMarker_X::~CMarker_X()
{
    // The home keeps pointers to its markers, so it has to drop this one before the memory goes
    // away.
    if (m_Home != nullptr)
        m_Home->ForgetMarker(this);
}

int CMarker_X::GetZPositionInHome() const
{
    // A marker without a home has no position and answers -1.
    return m_Home != nullptr ? m_Home->GetPosInZOrderVec(this) : -1;
}

bool CMarker_X::IsHomeZOrderFixed() const
{
    return m_Home != nullptr && m_Home->IsFixedZOrder();
}

void CMarker_X::RaiseInHome(int position)
{
    if (m_Home != nullptr)
        m_Home->SetHighestInZOrder(position);
}

ZCBaseControl* CMarker_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CMarker_X(*this); });
}

// Life.

void CMarker_X::FinishCreateSelf()
{
    // A marker without a rectangle of its own takes its father's. This comes first because the
    // value area, the clipping rectangle, the scale and the centre below all derive from it.
    if (m_DrawableRect.IsEmpty() && m_FatherControl != nullptr)
        SetDrawableRect(m_FatherControl->GetDrawableRect());
    m_ValueArea = m_DrawableRect;
    m_MarkerRect = m_DrawableRect;
    if (m_ClippingRect.IsEmpty())
        m_ClippingRect = m_DrawableRect;
    // Set before the registrations are read, so that an on/off parameter among them can still
    // switch the marker off.
    m_On = true;
    // States run from 0 to 1000 across the value area. With left 20 and right 220 this is 0.2
    // pixels per state, so state 500 lands at 0.2 * 500 + 20 = 120.
    m_PixelsPerStateX = (m_ValueArea.right - m_ValueArea.left) * 0.001;
    // Top minus bottom is negative because y grows downwards, which puts state 0 at the bottom
    // edge and 1000 at the top. With top 10 and bottom 110 the factor is -0.1, so state 250 lands
    // at -25 + 110 = 85.
    m_PixelsPerStateY = (m_ValueArea.top - m_ValueArea.bottom) * 0.001;
    // The midpoint is the starting place for an axis that no registration sets.
    m_Center = ZCPoint2D<short>(static_cast<short>((m_ValueArea.left + m_ValueArea.right) / 2),
                                static_cast<short>((m_ValueArea.top + m_ValueArea.bottom) / 2));
    // Needs the scale and the value area set above. The marker size may still be missing here,
    // which is why CalcMarkerSize follows and lays the rectangle out again.
    for (size_t i = 0; i < m_Registrations.size(); ++i)
        if (m_Registrations[i].GetUpdateGraphics())
            UpdatePointerSelf(static_cast<int>(i));
    CalcMarkerSize();
}

// Only the off image is measured, so the rectangle for hit tests and drawing has its size even
// while the on image is shown. Without a loadable off image the size and the rectangle stay as
// they are.
void CMarker_X::CalcMarkerSize()
{
    if (!m_Images.IsImageLoadable(kOffImage))
        return;
    m_MarkerSize = m_Images.GetImagePtr(kOffImage)->GetImageSize();
    UpdateControlRect();
}

void CMarker_X::SetPosition(ZCPoint2D<short> point)
{
    m_Center = point;
    UpdateControlRect();
}

// Must run after each change of m_Center or m_MarkerSize, because the marker rectangle and the
// value windows are derived from them and not updated elsewhere.
void CMarker_X::UpdateControlRect()
{
    const short width = m_MarkerSize.x;
    const short height = m_MarkerSize.y;
    // Right and bottom are counted from left and top, not from the centre, so odd sizes keep their
    // full extent. Centre 100 and width 15 give left 93 and right 108.
    m_MarkerRect.left = static_cast<short>(m_Center.x - width / 2);
    m_MarkerRect.right = static_cast<short>(m_MarkerRect.left + width);
    m_MarkerRect.top = static_cast<short>(m_Center.y - height / 2);
    m_MarkerRect.bottom = static_cast<short>(m_MarkerRect.top + height);
    for (ZCParamRegistrationData& r : m_Registrations) {
        ZCStaticText* window = r.GetValueWin();
        if (window == nullptr)
            continue;
        ZURect<short> rect = m_MarkerRect;
        // An offset of 0, 0 means none is set, and the window then follows the marker. Any other
        // offset pins the window to the drawable rectangle, still with the marker's width and
        // height.
        if (m_TextValueOffset.x != 0 || m_TextValueOffset.y != 0)
            rect.SetTopLeftWidthHeight(static_cast<short>(m_DrawableRect.top + m_TextValueOffset.y),
                                       static_cast<short>(m_DrawableRect.left + m_TextValueOffset.x),
                                       m_MarkerRect.Width(), m_MarkerRect.Height());
        // The y shift is negated, so a positive m_TextShift.y moves the text up.
        rect.Offset(m_TextShift.x, static_cast<short>(-m_TextShift.y));
        window->SetDrawableRect(rect);
    }
}

// Brings the marker in line with one registration. Graph data wins over the axis flags; with no
// graph item, a registration may set the horizontal place, the vertical place or both, and an axis
// it does not cover keeps its coordinate.
void CMarker_X::UpdatePointerSelf(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    // Compared after StateToRealWorld, so the parameter's real value decides and not its raw
    // state.
    if (r.GetRegisterFlag(eRegisterOnOff))
        m_On = r.StateToRealWorld(r.GetValue()) != 0.0;
    cALGORITHM* algorithm = r.GetAlgorithm();
    ZCGraphDataBase* graph = r.GetRegisterFlag(eRegisterGraph) && algorithm != nullptr
                                 ? algorithm->GetParamGraphData(r.GetParamID())
                                 : nullptr;
    if (graph != nullptr) {
        // A point is two 16-bit values; an item holding less leaves the marker.
        const auto* data = static_cast<const int16_t*>(graph->GetGraphData());
        if (data == nullptr || graph->GetGraphSizeInBytes() < 2 * sizeof(int16_t))
            return;
        // The first graph value is x and the second is y, both on the same 0 to 1000 scale as the
        // axis parameters.
        m_Center.x = Trunc16(data[0] * m_PixelsPerStateX + m_ValueArea.left);
        m_Center.y = Trunc16(data[1] * m_PixelsPerStateY + m_ValueArea.bottom);
        UpdateControlRect();
        return;
    }
    const double state = r.GetValue();
    if (r.GetRegisterFlag(eRegisterMouseHorizontal)) {
        m_Center.x = Trunc16(m_PixelsPerStateX * state + m_ValueArea.left);
        UpdateControlRect();
    }
    if (r.GetRegisterFlag(eRegisterMouseVertical)) {
        m_Center.y = Trunc16(m_PixelsPerStateY * state + m_ValueArea.bottom);
        UpdateControlRect();
    }
}

// Geometry.

ZURect<short> CMarker_X::GetSelectionBitmapRect() const
{
    return m_MarkerRect;
}

ZURect<short> CMarker_X::GetRectSelf(const ZURect<short>*) const
{
    return m_MarkerRect;
}

ZURect<short> CMarker_X::GetMovementRect() const
{
    // Once active, the marker can move over the whole value area, so that area is reported instead
    // of the marker's own rectangle.
    return GetSelection() == eSelectLevelActive ? m_ValueArea : m_MarkerRect;
}

ZURect<short> CMarker_X::GetMouseDragRect() const
{
    return m_ValueArea;
}

// Converts a pixel distance from q to p into thousandths of the drawable rectangle, with up as
// positive y. In a 200 by 100 rectangle, 10 pixels to the right give 50 and 10 pixels down give
// -100. A side of zero length gives 0 instead of a division by zero.
ZCPoint2D<double> CMarker_X::GetTouchDelta(const ZCPoint2D<short>& p, const ZCPoint2D<short>& q) const
{
    const double width = m_DrawableRect.right - m_DrawableRect.left;
    const double height = m_DrawableRect.bottom - m_DrawableRect.top;
    const double x = width != 0.0 ? 1000.0 / width * (double(p.x) - double(q.x)) : 0.0;
    const double y = height != 0.0 ? -(double(p.y) - double(q.y)) * 1000.0 / height : 0.0;
    return ZCPoint2D<double>(x, y);
}

// Hit tests.

bool CMarker_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event*)
{
    if (IsHidden() || !m_MarkerRect.PointInRect(point) || !m_ClippingRect.PointInRect(point))
        return false;
    // Without an alpha picture the whole rectangle counts as a hit.
    if (m_AlphaSelection.GetResID() == -1)
        return true;
    // The alpha picture has its origin at the marker's corner, so the point is made relative to
    // it.
    return !m_AlphaSelection.IsPixelTransparent(point - m_MarkerRect.TopLeft());
}

bool CMarker_X::DoYouIntersectSelf(const ZURect<short>& rect, Event*)
{
    if (!rect.IsIntersecting(m_MarkerRect) || !rect.IsIntersecting(m_ClippingRect))
        return false;
    return AnalyzeIfSelectRectTouchesAlphaSelection(rect, nullptr);
}

// Input.

ZTBufferChain* CMarker_X::ToggleOnOffParam(Event& event, int mode)
{
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (!r.IsRegisteredToType(eRegisterOnOff, modifiers))
            continue;
        double value = 0.0;
        // Rounds to the nearest state before flipping: 0.4 counts as off and becomes 1, 0.5 counts
        // as on and becomes 0. Each registration flips by its own value.
        if (mode == 2)
            value = std::floor(r.GetValue() + 0.5) <= 0.0 ? 1.0 : 0.0;
        else if (mode == 1)
            value = 1.0;
        chain = Chain(chain, r.SetParamValue(value, eRegisterNone, nullptr));
    }
    return chain;
}

ZTBufferChain* CMarker_X::MouseDownSelf(Event& event, Limits* limits, bool& hideMouse)
{
    const ZCPoint2D<short> pointer = event.GetMouseLocation();
    m_MouseDownPos = pointer;
    // Remembers which spot of the marker was gripped. MouseDragSelf subtracts it so that the
    // centre does not jump to the pointer, and MouseUpSelf adds it back.
    m_GrabOffset = pointer - m_Center;
    ZTBufferChain* chain = nullptr;
    const PluginViewManager::ZEClickCount clicks = event.GetMouseClickCount();
    if (clicks == PluginViewManager::eClickSingle || clicks == PluginViewManager::eClickTouch) {
        if (m_GUI != nullptr)
            m_GUI->SetCaptureMouseUpEvent(true);
        chain = ZCGUIControl::MouseDownSelf(event, limits, hideMouse);
        if (m_Home != nullptr)
            m_Home->UpdateMarkersFocus(this, IsPointInside(pointer, &event));
    } else if (m_MarkerRect.PointInRect(pointer) && GetControlFlag(eMarkerSwitchOnDoubleClick)) {
        chain = ToggleOnOffParam(event, 2);
    }
    // Comes after the base class call, which receives hideMouse by reference and could otherwise
    // have the last word.
    if (m_NoHideMouse)
        hideMouse = false;
    const bool* modifiers = event.GetKeyModifiers();
    // Runs for every kind of click, but leaves out registrations that this click is meant to
    // reset.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterMouseDown, modifiers));
    return chain;
}

// Hands the movement to the home, which is told which marker was dragged. The returned chain
// therefore carries only the on/off changes.
ZTBufferChain* CMarker_X::MouseDragSelf(Event& event, double dx, double dy, Limits*)
{
    if (IsDoubleClick(event) || event.GetKeyModifiers()[eModifierAlt])
        return nullptr;
    ZTBufferChain* chain = nullptr;
    if (GetControlFlag(eMarkerSwitchOnClick) || GetControlFlag(eMarkerSwitchOnDoubleClick))
        chain = ToggleOnOffParam(event, 1);
    if (m_Home != nullptr) {
        // With a visible pointer the place is absolute: pressed at 104 on a centre of 100, a
        // pointer at 130 asks for 126. With a hidden pointer only the movement deltas are used.
        if (m_NoHideMouse)
            m_Home->UpdateMarkersPosition(this, event.GetMouseLocation() - m_GrabOffset);
        else
            m_Home->UpdateMarkersPosition(this, dx, dy);
    }
    return chain;
}

ZTBufferChain* CMarker_X::MouseUpSelf(Event& event)
{
    // The double click was already handled at the mouse-down. Going on would let
    // eMarkerSwitchOnMouseUp switch a marker back on that the double click had just switched off.
    if (IsDoubleClick(event))
        return nullptr;
    if (m_Home != nullptr)
        m_Home->UpdateMarkersRelease(this, event.GetMouseLocation() != m_MouseDownPos);
    ZTBufferChain* chain = nullptr;
    if (GetControlFlag(eMarkerSwitchOnMouseUp))
        chain = ToggleOnOffParam(event, 1);
    if (m_Home != nullptr)
        m_Home->SetParamToUpdateFlag();
    // Places the cursor on the same spot of the marker that was gripped, wherever the marker has
    // ended up.
    m_CursorPosOnRelease = m_Center + m_GrabOffset;
    return chain;
}

ZTBufferChain* CMarker_X::TouchUp(Event& event)
{
    ZTBufferChain* chain = nullptr;
    if (IsDoubleClick(event) && m_MarkerRect.PointInRect(event.GetMouseLocation()) &&
        GetControlFlag(eMarkerSwitchOnDoubleClick))
        chain = ToggleOnOffParam(event, 2);
    // The base class sees each touch-up, whether or not a double tap has toggled the marker.
    return Chain(chain, ZCGUIControl::TouchUp(event));
}

ZTBufferChain* CMarker_X::KeySelf(Event& event, bool& handled)
{
    // The home decides whether the key was used and reports it through handled.
    if (m_Home != nullptr)
        m_Home->UpdateMarkersKey(this, event.GetKeyCode(), handled);
    return nullptr;
}

void CMarker_X::SetSelectionSelf()
{
    if (m_Home == nullptr)
        return;
    // Only the highest selection level counts as focus; lower levels tell the home that the focus
    // is gone.
    m_Home->UpdateMarkersFocus(this, GetSelection() == GetMaxSelection());
    m_Home->SetParamToUpdateFlag();
}

// Drawing.

int CMarker_X::GetDrawInstructionsSelectionBitmap(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Position 0, 0 is the marker's corner, because GetDrawInstructions has opened a frame at the
    // marker rectangle.
    writer.DrawPNGAtPosition(GetSelectionBitmapResID(), ZCPoint2D<short>(0, 0));
    return 0;
}

int CMarker_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    ZURect<short> relative = m_MarkerRect;
    // The frame is placed relative to the drawable rectangle: marker left 120 with drawable left
    // 20 gives 100.
    relative.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(relative, this));
    GetDrawInstructionsSelectionBitmap(writer);
    // A disabled marker loses its on or off image, while the selection bitmap and the parameter
    // windows are still drawn.
    if (!IsDisabled()) {
        writer.Remark("Marker");
        if (m_Images.IsImageLoadable(m_On ? kOnImage : kOffImage))
            writer.DrawPNG(m_Images.GetImagePtr(m_On ? kOnImage : kOffImage)->GetResID());
    }
    {
        // The windows are placed in view coordinates: inside the marker's
        // frame they are drawn relative to the marker rectangle.
        StDrawableRect inMarker(m_DrawableRect, m_MarkerRect);
        GetDrawInstructionsParamsData(writer);
    }
    frame.CloseFrame(tlGS::kEndFrame);
    return 0;
}

// XML.

void CMarker_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Image")) {
                std::string type;
                child->GetAttrib("Type", type);
                // An unknown type maps to 2, past the last slot, and the image is skipped.
                const unsigned index = type == "Off" ? kOffImage : type == "On" ? kOnImage : 2u;
                if (index > kOnImage)
                    continue;
                auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
                image->ReadFromXML(child);
                // The list owns the image only if the insert succeeds; otherwise the unique_ptr
                // frees it.
                if (m_Images.InsertImage(image.get(), index) == eNoErr)
                    image.release();
            } else if (IsNamed(child, "MovementBorder")) {
                XML::ReadFromXML_ZURect(child, m_MovementBorder);
            } else if (IsNamed(child, "ClippingRect")) {
                XML::ReadFromXML_ZURect(child, m_ClippingRect);
            } else if (IsNamed(child, "NoHideMouse")) {
                m_NoHideMouse = true;
            } else if (IsNamed(child, "TextValueOffset")) {
                child->GetAttrib("hOffset", m_TextValueOffset.x);
                child->GetAttrib("vOffset", m_TextValueOffset.y);
            }
        }
        return eNoErr;
    });
}

void CMarker_X::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* CMarker_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        for (unsigned index : {kOffImage, kOnImage}) {
            if (!m_Images.IsImageLoadable(index))
                continue;
            XML::CXMLElement* image = AppendChild(*element, "Image");
            m_Images.GetImagePtr(index)->WriteToXML(image);
            // Set after the image has written itself, since the slot is known to the marker and
            // not to the image.
            image->SetAttrib("Type", index == kOffImage ? "Off" : "On");
        }
        if (!m_MovementBorder.IsEmpty())
            XML::WriteToXML_ZURect(m_MovementBorder, AppendChild(*element, "MovementBorder"));
        if (!m_ClippingRect.IsEmpty())
            XML::WriteToXML_ZURect(m_ClippingRect, AppendChild(*element, "ClippingRect"));
        if (m_NoHideMouse)
            AppendChild(*element, "NoHideMouse");
        // Zero offsets are left out because UpdateControlRect treats 0, 0 as no offset.
        if (m_TextValueOffset.x != 0 || m_TextValueOffset.y != 0) {
            XML::CXMLElement* offset = AppendChild(*element, "TextValueOffset");
            offset->SetAttrib("hOffset", int(m_TextValueOffset.x));
            offset->SetAttrib("vOffset", int(m_TextValueOffset.y));
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
