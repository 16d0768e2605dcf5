/*
 * Places a slider's thumb from a parameter state between 0 and 1000, and turns pointer positions
 * back into states. FinishCreateSelf settles the rectangles, CalcThumbSize derives the end
 * positions and scales from them, and UpdateSliderGUI turns a state into a centre position that
 * SetThumbRect passes on to the thumb, icon, text window and mouse area. In the other direction
 * MouseDownSelf records where the thumb was grabbed and MouseDrawSelf maps the pointer through
 * ThumbPositionToState. The end positions are absolute coordinates, so they must be computed again
 * whenever the rectangles move. The XML methods load and store the rectangles and images this
 * geometry starts from.
 */
#include "controls/CSlider_X.h"

#include "controls/CVuMeter_X.h"
#include "controls/ControlXML.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CSelectable.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    // Null simply does not match, so the result of FirstChild can be passed in unchecked. The
    // comparison is case-sensitive.
    return element != nullptr && std::strcmp(element->GetNameText(), name) == 0;
}

const XML::CXMLElement* FirstChild(const XML::CXMLElement* element)
{
    return element != nullptr && !element->empty() ? (*element)[0] : nullptr;
}


// Truncated toward zero, held inside the 16-bit range (NaN gives 0).
short ToShort(double v)
{
    // NaN is the one value unequal to itself. It would fail both range tests below and reach the
    // cast, which is undefined for it.
    if (!(v == v))
        return 0;
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    return static_cast<short>(v);
}

double Clamped(double state)
{
    // Written as a negation so that NaN also ends up as 0.
    if (!(state > 0.0))
        return 0.0;
    return state < 1000.0 ? state : 1000.0;
}

ZURect<short> Shifted(const ZURect<short>& r, int dx, int dy)
{
    // The rectangle takes top, left, bottom, right, so dy comes before dx here. The size stays the
    // same.
    return ZURect<short>(static_cast<short>(r.top + dy), static_cast<short>(r.left + dx),
                         static_cast<short>(r.bottom + dy), static_cast<short>(r.right + dx));
}

} // namespace

CSlider_X::CSlider_X(CStandardGUI_X* gui)
    : ZCGUIControl(gui), m_ShadowImage(ContainerVariable()), m_FillBackGroundImages(ContainerVariable()),
      m_FillForeGroundImages(ContainerVariable()), m_FillSelectionImages(ContainerVariable(), kSelectLevelCount)
{
    m_Direction = eDirectionVertical;
}

CSlider_X::CSlider_X(const CSlider_X& other) = default;
CSlider_X& CSlider_X::operator=(const CSlider_X& other) = default;
CSlider_X::~CSlider_X() = default;

ZCBaseControl* CSlider_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CSlider_X(*this); });
}

bool CSlider_X::IsVertical() const
{
    // The axis comes from the flags of the lead registration, not from m_Direction. Without a lead
    // the slider counts as horizontal. Both flags tested below mean up and down travel, whatever
    // the second one's name suggests.
    if (m_LeadIndex >= m_Registrations.size())
        return false;
    const ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
    return lead.GetRegisterFlag(eRegisterMouseVertical) || lead.GetRegisterFlag(eRegisterMouseDrawHorizontal);
}

// Set-up and geometry.

void CSlider_X::FinishCreateSelf()
{
    // An empty rectangle means none was given, and the drawable one takes its place.
    // WriteToXMLWithAlgSelf relies on this when it leaves out rectangles equal to the drawable
    // one.
    if (m_ThumbMovementArea.IsEmpty())
        m_ThumbMovementArea = m_DrawableRect;
    if (m_BackGroundPictRect.IsEmpty())
        m_BackGroundPictRect = m_DrawableRect;
    ZURect<short>& a = m_ThumbMovementArea;
    const ZURect<short>& b = m_BackGroundPictRect;
    // Cuts the movement area down to the part inside the background picture: an area from 0 to 100
    // over a picture from 10 to 90 becomes 10 to 90.
    a = ZURect<short>(std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                      std::min(a.right, b.right));
    // Text that follows the knob needs a window to move, so one is made when the first
    // registration has none yet.
    if (GetControlFlag(eSliderTextFollowKnob) && !m_Registrations.empty() &&
        m_Registrations.front().GetValueWin() == nullptr) {
        Detail::NoThrowCode([&] {
            m_Registrations.front().SetValueWin(new ZCStaticText(ContainerVariable()));
            return eNoErr;
        });
        m_Registrations.front().UpdateValue();
    }
    // SetThumbRect ignores an empty thumb rectangle, so it needs a start value before
    // CalcThumbSize. The area also supplies the thumb's position across the travel, which later
    // updates leave alone.
    m_ThumbRect = m_ThumbMovementArea;
    CalcThumbSize();
}

void CSlider_X::CalcThumbSize()
{
    ZCBaseImage* thumb = m_SelectionImages.GetImagePtr(0);
    // Without a thumb image all the old geometry stays, and the pointer is not updated either.
    if (thumb == nullptr)
        return;
    m_ThumbSize = thumb->GetImageSize();
    // An odd size is split without losing a pixel: 15 gives a low half of 7 and a high half of 8.
    m_ThumbHalfLow = ZCPoint2D<short>(static_cast<short>(m_ThumbSize.x / 2), static_cast<short>(m_ThumbSize.y / 2));
    m_ThumbHalfHigh = ZCPoint2D<short>(static_cast<short>(m_ThumbSize.x - m_ThumbSize.x / 2),
                                       static_cast<short>(m_ThumbSize.y - m_ThumbSize.y / 2));
    const ZURect<short>& area = m_ThumbMovementArea;
    if (IsVertical()) {
        // Positions are those of the thumb's centre. An area from 0 to 200 with a thumb 20 high
        // gives 190 for state 0, 10 for state 1000 and a travel of 180.
        m_PosAtMin = area.bottom - m_ThumbHalfHigh.y;
        m_PosAtMax = area.top + m_ThumbHalfLow.y;
        m_Travel = m_PosAtMin - m_PosAtMax;
        m_ThumbPos = m_PosAtMax;
        m_ThumbRect.right = static_cast<short>(m_ThumbRect.left + m_ThumbSize.x);
    } else {
        // The halves swap roles against the vertical case. SetThumbRect subtracts the high half on
        // this axis as well, and the two must agree for the thumb to touch the area's edges
        // exactly at both ends.
        m_PosAtMin = area.left + m_ThumbHalfHigh.x;
        m_PosAtMax = area.right - m_ThumbHalfLow.x;
        m_Travel = m_PosAtMax - m_PosAtMin;
        m_ThumbPos = m_PosAtMin;
        m_ThumbRect.bottom = static_cast<short>(m_ThumbRect.top + m_ThumbSize.y);
    }
    // The floor of 1 prevents a division by zero when the thumb fills the area. With 200 and 20 as
    // above, one pixel is worth about 5.56 states.
    m_StatesPerPixelV = 1000.0 / std::max(area.Height() - m_ThumbSize.y, 1);
    m_StatesPerPixelH = 1000.0 / std::max(area.Width() - m_ThumbSize.x, 1);
    UpdatePointerSelf(static_cast<int>(m_LeadIndex));
}

double CSlider_X::GetSliderPosition()
{
    if (m_Registrations.empty())
        return 0.0;
    // More than a read: the clamped value is stored back as the state of the first registration.
    const double state = Clamped(m_Registrations.front().GetValue());
    m_Registrations.front().SetState(state);
    return state;
}

void CSlider_X::UpdatePointerSelf(int index)
{
    // A negative index becomes a very large unsigned one, which the size test in UpdateSliderGUI
    // then turns away.
    UpdateSliderGUI(static_cast<unsigned>(index), GetSliderPosition());
}

void CSlider_X::UpdateSliderGUI(unsigned int index, const double& state)
{
    if (index < m_Registrations.size() && m_Registrations[index].IsRegisteredToType(eRegisterDisplayOnly, nullptr)) {
        const double frame = m_Registrations[index].GetValue();
        // Both bounds are tested on the double before the cast, so a negative value, NaN or one
        // past the last image keeps the current frame. 3.7 picks frame 3.
        if (frame >= 0.0 && frame < static_cast<double>(m_FillForeGroundImages.GetImagesVectorSize()))
            m_FillForeGroundImages.SetCurrentImage(static_cast<unsigned>(frame));
    }
    m_FillLevel = CVuMeter_X::CalculateVUValueByParamValue(state);
    const double v = Clamped(state);
    const bool vertical = IsVertical();
    double g = v * 0.001;
    // Bends the scale so that low states lie close together: 0 stays 0 and 1000 stays 1, but 500
    // gives only about 0.031 of the travel.
    if (GetControlFlag(eSliderLogResolution))
        g = (std::pow(10.0, v * 0.001 * std::log10(1001.0)) - 1.0) * 0.001;
    // With the positions 190 and 10 and a travel of 180, state 500 on the linear scale gives 10 +
    // 90 = 100. The cast drops fractions of a pixel.
    const int pos =
        vertical ? m_PosAtMax + static_cast<int>((1.0 - g) * m_Travel) : m_PosAtMin + static_cast<int>(g * m_Travel);
    m_ThumbPos = pos;
    SetThumbRect(pos);
}

void CSlider_X::SetThumbRect(int pos)
{
    // A thumb rectangle with no size has not been set up, so nothing that follows the thumb is
    // moved either.
    if (m_ThumbRect.left >= m_ThumbRect.right || m_ThumbRect.bottom <= m_ThumbRect.top)
        return;
    if (IsVertical()) {
        m_ThumbRect.top = static_cast<short>(pos - m_ThumbHalfLow.y);
        m_ThumbRect.bottom = static_cast<short>(pos + m_ThumbHalfHigh.y);
    } else {
        m_ThumbRect.left = static_cast<short>(pos - m_ThumbHalfHigh.x);
        m_ThumbRect.right = static_cast<short>(pos + m_ThumbHalfLow.x);
    }
    m_ThumbCenter = ZCPoint2D<short>(static_cast<short>((m_ThumbRect.left + m_ThumbRect.right) / 2),
                                     static_cast<short>((m_ThumbRect.top + m_ThumbRect.bottom) / 2));
    if (m_LeadIndex < m_Registrations.size()) {
        ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
        if (GetControlFlag(eSliderIconFollowKnob))
            lead.SetImageRect(m_ThumbRect);
        if (GetControlFlag(eSliderTextFollowKnob))
            if (ZCStaticText* window = lead.GetValueWin()) {
                ZURect<short> rect = m_ThumbRect;
                // The relative rectangle is measured from the thumb's top left corner: a top of
                // -20 with the thumb at 100 puts the text at 80. Without one the text covers the
                // thumb itself.
                if (!m_TextWindowRelativeToThumb.IsEmpty())
                    rect = Shifted(m_TextWindowRelativeToThumb, m_ThumbRect.left, m_ThumbRect.top);
                window->SetTextWinRect(rect);
                window->SetDrawableRect(rect);
            }
    }
    if (GetControlFlag(eSliderMouseTrackKnob))
        SetDrawableRect(m_ThumbRect);
}

void CSlider_X::GetThumbRect(ZURect<short>& out) const
{
    out = m_ThumbRect;
}

void CSlider_X::Move(int x, int y)
{
    // The offsets must be taken before the base class moves the control, since they compare the
    // new place with the old one.
    const int dx = x - m_DrawableRect.left;
    const int dy = y - m_DrawableRect.top;
    ZCGUIControl::Move(x, y);
    m_BackGroundPictRect = Shifted(m_BackGroundPictRect, dx, dy);
    m_ThumbMovementArea = Shifted(m_ThumbMovementArea, dx, dy);
    m_ThumbRect = Shifted(m_ThumbRect, dx, dy);
    // The end positions still belong to the old place until this recomputes them from the shifted
    // area.
    CalcThumbSize();
}

ZURect<short> CSlider_X::GetMovementRect() const
{
    return m_BackGroundPictRect;
}

ZURect<short> CSlider_X::GetMouseDragRect() const
{
    return m_ThumbMovementArea * 2.0;
}

ZURect<short> CSlider_X::GetSelectionBitmapRect() const
{
    return m_ThumbRect;
}

ZCPoint2D<short> CSlider_X::CalcRelativeClickPoint(const ZCPoint2D<short>& point) const
{
    return ZCPoint2D<short>(static_cast<short>(point.x - m_ThumbRect.left),
                            static_cast<short>(point.y - m_ThumbRect.top));
}

ZCPoint2D<double> CSlider_X::GetTouchDelta(const ZCPoint2D<short>& a, const ZCPoint2D<short>& b) const
{
    // The vertical part is negated because y grows downwards while the state grows upwards. At
    // 5.56 states a pixel, a touch 10 pixels higher gives about +55.6.
    return ZCPoint2D<double>((a.x - b.x) * m_StatesPerPixelH, -(a.y - b.y) * m_StatesPerPixelV);
}

void CSlider_X::ResetHoldPoint()
{
    // With a zero offset ThumbPositionToState treats the pointer as the thumb's centre.
    m_HoldPoint = ZCPoint2D<short>(0, 0);
}

// Measures along the background picture, not the movement area. In a rectangle 200 wide starting
// at 0, with a thumb of 20 and no hold offset, a pointer at 100 gives 1000 * 90 / 180 = 500. The
// result is not clamped and can be NaN, so the caller has to deal with both, as MouseDrawSelf
// does.
double CSlider_X::ThumbPositionToState(const ZCPoint2D<short>& hold, const ZCPoint2D<short>& pointer) const
{
    const ZURect<short>& m = m_BackGroundPictRect;
    const bool vertical = IsVertical();
    const double e = vertical ? m_ThumbSize.y : m_ThumbSize.x;
    const double length = vertical ? m.Height() : m.Width();
    // A thumb as long as its rectangle has no travel to map.
    if (length - e <= 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    if (vertical)
        return 1000.0 * (1.0 - (pointer.y - m.top - hold.y - e / 2.0) / (length - e));
    return 1000.0 * (pointer.x - m.left - hold.x - e / 2.0) / (length - e);
}

// Hit tests.

bool CSlider_X::IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event)
{
    // With Alt held the whole drawable rectangle can be hit, not just the thumb. The transparency
    // test then uses the pointer's x but always the thumb's middle row, so the pointer's height
    // does not matter there.
    if (m_ResetFromRect && event != nullptr && event->GetKeyModifiers()[eModifierAlt])
        return m_DrawableRect.PointInRect(point) &&
               !m_AlphaSelection.IsPixelTransparent(ZCPoint2D<short>(static_cast<short>(point.x - m_ThumbRect.left),
                                                                     static_cast<short>(m_ThumbSize.y / 2)));
    return ZCGUIControl::IsPointInsideSelf(point, event);
}

bool CSlider_X::DoYouIntersectSelf(const ZURect<short>& rect, Event*)
{
    if (!rect.IsIntersecting(m_ThumbRect))
        return false;
    // -1 means there is no image to test pixels against, so the overlap of the rectangles decides.
    if (m_AlphaSelection.GetResID() == -1)
        return true;
    return AnalyzeIfSelectRectTouchesAlphaSelection(rect, &m_ThumbRect);
}

// Mouse.

ZTBufferChain* CSlider_X::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    ZTBufferChain* chain = ZCGUIControl::MouseDownSelf(event, limits, handled);
    // Pointer minus centre: a press at 53, 96 on a centre at 50, 100 stores 3, -4. It is taken
    // after the base call, so a thumb moved by that call is measured at its new place.
    m_HoldPoint = event.GetMouseLocation() - m_ThumbCenter;
    return chain;
}

ZTBufferChain* CSlider_X::MouseUpSelf(Event& event)
{
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble)
        return nullptr;
    if (event.GetKeyModifiers()[eModifierAlt] && GetValueRect().PointInRect(event.GetMouseLocation()))
        return nullptr;
    // Gives the grabbed spot on the thumb, which differs from the pointer when the thumb stopped
    // at an end and the pointer went on. The two early returns keep the previous value.
    m_CursorPosOnRelease = m_ThumbCenter + m_HoldPoint;
    return nullptr;
}

ZTBufferChain* CSlider_X::MouseDrawSelf(Event& event, double x, double y, Limits*)
{
    // Here x and y are a position, not the distance moved since the last event.
    const ZCPoint2D<short> point(ToShort(x), ToShort(y));
    const double mapped = ThumbPositionToState(m_HoldPoint, point);
    const bool placed = std::isfinite(mapped);
    const double s = placed ? std::clamp(mapped, 0.0, 1000.0) : 0.0;
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (modifiers[eModifierAlt]) {
            // The flag is raised just for the one Reset call and must come down again before the
            // next registration is handled.
            SetNeedToResetParams(true);
            chain = Chain(chain, r.Reset());
            SetNeedToResetParams(false);
            continue;
        }
        // A position that could not be mapped skips the change of value but not the Alt reset
        // above, which needs no position.
        if (!placed)
            continue;
        // The parameter takes an offset, so the target is turned into a difference from each
        // registration's own value: target 700 with a value of 650 gives 50.
        const double d = s - r.GetValue();
        if (r.IsRegisteredToType(eRegisterMouseDrawHorizontal, modifiers))
            chain = Chain(chain, r.OffsetParamValue(d, eRegisterMouseDrawHorizontal, modifiers));
        else if (r.IsRegisteredToType(eRegisterMouseDrawVertical, modifiers))
            chain = Chain(chain, r.OffsetParamValue(d, eRegisterMouseDrawVertical, modifiers));
    }
    return chain;
}

// Drawing.

int CSlider_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The meter is written first so that the background and thumb come on top of it.
    if (m_FillForeGroundImages.GetImagesVectorSize() > 0)
        CVuMeter_X::GetDrawVUMeterInstructions(writer, m_DrawableRect, m_FillBackGroundImages, m_FillForeGroundImages,
                                               m_FillSelectionImages, static_cast<EControlDirection>(m_Direction),
                                               m_FillLevel, IsDisabled());
    // The high halves are both zero as long as no thumb size has been computed, so an image that
    // was not there at set-up gets another chance at each draw.
    if (m_ThumbHalfHigh.x == 0 && m_ThumbHalfHigh.y == 0)
        CalcThumbSize();
    if (!GetControlFlag(eSliderNoBackground) && m_BackgroundImages.GetImagesVectorSize() > 0) {
        writer.Remark("Slider background");
        writer.DrawPNG(m_BackgroundImages.GetCurrentImageResID());
    }
    ZCGUIControl::GetDrawInstructions(writer);
    writer.Remark("Shadow");
    writer.DrawPNGAtPosition(m_ShadowImage.GetResID(),
                             ZCPoint2D<short>(static_cast<short>(m_ThumbRect.left - m_DrawableRect.left),
                                              static_cast<short>(m_ThumbRect.top - m_DrawableRect.top)));
    return 0;
}

int CSlider_X::GetDrawInstructionsControlBackground(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The patch is painted when the slider redraws by itself; a redraw of the whole GUI makes it
    // needless.
    if (m_GUI == nullptr || m_GUI->NeedToRedrawGUI() || !GetControlFlag(eEraseWithBackground))
        return 0;
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
    // The origin is relative to the control: a picture starting at 10 under a control at 30 gives
    // x -20 and therefore a width of 20.
    frame.rect.x = m_BackGroundPictRect.left - m_DrawableRect.left;
    frame.rect.y = m_BackGroundPictRect.top - m_DrawableRect.top;
    // The frame's far corner stays at 0, 0.
    frame.rect.w = -frame.rect.x;
    frame.rect.h = -frame.rect.y;
    // The base picture has to be written between the opening of this frame and CloseFrame to
    // belong to it.
    tlGS::ZCStGSFrameStructWriter scope(writer, frame);
    m_GUI->GetDrawInstructionsBasePict(writer, m_BackGroundPictRect);
    scope.CloseFrame(tlGS::kEndFrame);
    return 0;
}

// XML.

void CSlider_X::ReadFromXMLSliderSlit(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        // Each kind of list wraps an ImageList that has to be its first child; anything else is
        // skipped. The selection images sit one level deeper, in a Selection element.
        const XML::CXMLElement* list = FirstChild(child);
        if (!IsNamed(list, "ImageList"))
            continue;
        if (IsNamed(child, "ForeGroundImageList"))
            m_FillForeGroundImages.ReadFromXML(list);
        else if (IsNamed(child, "BackGroundImageList"))
            m_FillBackGroundImages.ReadFromXML(list);
        else if (IsNamed(child, "SelectionImageList")) {
            const XML::CXMLElement* selection = FirstChild(list);
            if (IsNamed(selection, "Selection"))
                ReadFromXMLSelectionImageList(selection, m_FillSelectionImages);
        }
    }
}

void CSlider_X::WriteToXMLSliderSlit(XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Must produce the same nesting that ReadFromXMLSliderSlit expects, down to the order of the
    // children. Empty lists are written too.
    m_FillForeGroundImages.WriteToXML(XML::AppendNewElement(*XML::AppendNewElement(*element, "ForeGroundImageList"), "ImageList"));
    m_FillBackGroundImages.WriteToXML(XML::AppendNewElement(*XML::AppendNewElement(*element, "BackGroundImageList"), "ImageList"));
    XML::CXMLElement* selection =
        XML::AppendNewElement(*XML::AppendNewElement(*XML::AppendNewElement(*element, "SelectionImageList"), "ImageList"), "Selection");
    WriteToXMLSelectionImageList(selection, m_FillSelectionImages);
}

void CSlider_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            std::string type;
            // Of the Image elements just the one of type Shadow is taken here. The last branch
            // keeps the others away from ReadFromXMLCustom, which gets the names not known here.
            if (IsNamed(child, "Slit"))
                ReadFromXMLSliderSlit(child);
            else if (IsNamed(child, "ThumbMovementArea"))
                XML::ReadFromXML_ZURect(child, m_ThumbMovementArea);
            else if (IsNamed(child, "BackGroundPictRect"))
                XML::ReadFromXML_ZURect(child, m_BackGroundPictRect);
            else if (IsNamed(child, "TextWindowRelativeToThumb"))
                XML::ReadFromXML_ZURect(child, m_TextWindowRelativeToThumb);
            else if (IsNamed(child, "Image") && child->GetAttrib("Type", type) && type == "Shadow")
                m_ShadowImage.ReadFromXML(child);
            else if (IsNamed(child, "ResetFromRect"))
                m_ResetFromRect = true;
            else if (!IsNamed(child, "Image"))
                ReadFromXMLCustom(child);
        }
        return eNoErr;
    });
}

void CSlider_X::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    // Clearing both first lets FinishCreateSelf put in its defaults when the new XML has no such
    // elements; otherwise the old rectangles would live on.
    m_ThumbMovementArea = ZURect<short>();
    m_BackGroundPictRect = ZURect<short>();
    ReadFromXMLWithAlgSelf(element, nullptr);
}

XML::CXMLElement* CSlider_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        WriteToXMLSliderSlit(XML::AppendNewElement(*element, "Slit"));
        if (m_ThumbMovementArea != m_DrawableRect)
            XML::WriteToXML_ZURect(m_ThumbMovementArea, XML::AppendNewElement(*element, "ThumbMovementArea"));
        if (m_BackGroundPictRect != m_DrawableRect)
            XML::WriteToXML_ZURect(m_BackGroundPictRect, XML::AppendNewElement(*element, "BackGroundPictRect"));
        if (m_TextWindowRelativeToThumb.Width() > 0)
            XML::WriteToXML_ZURect(m_TextWindowRelativeToThumb, XML::AppendNewElement(*element, "TextWindowRelativeToThumb"));
        if (m_ResetFromRect)
            XML::AppendNewElement(*element, "ResetFromRect");
        if (m_ShadowImage.GetResID() != -1) {
            XML::CXMLElement* image = XML::AppendNewElement(*element, "Image");
            m_ShadowImage.WriteToXML(image);
            // The reader recognises the shadow by this attribute and would pass over the image
            // without it.
            image->SetAttrib("Type", "Shadow");
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
