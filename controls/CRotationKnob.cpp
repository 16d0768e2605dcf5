/*
 * Implements a rotary knob that shows its value as one image of a sequence, optionally with a
 * filled ring, and a meter variant whose clicks add a fixed step. XML sets flags, angles, scale
 * marks and images; FinishCreateSelf then numbers the images, makes the centre absolute and
 * computes the ring's geometry. Parameter changes pass through UpdatePointerSelf, which picks the
 * image and the ring's degree for the next drawing. A click runs the other way, from point to
 * angle to state to parameter request. Much of this hangs on m_KnobFlags, which records the
 * options in force and whether the centre has been converted.
 */
#include "controls/CRotationKnob.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// The ring is computed once in a square space of 16384 units with its centre line at radius 8192,
// and is scaled to the control when drawn.
constexpr double kRingRadius = 8192.0;
constexpr double kRingSpace = 16384.0;
constexpr uint32_t kWrappingParamFlag = 0x2000;

using Detail::IsNamed;

// A missing attribute gives false, so a test against "Off" treats an absent value as on.
bool AttribIs(const XML::CXMLElement* element, const char* name, const char* value)
{
    std::string text;
    return element->GetAttrib(name, text) && text == value;
}

// Clamps before the cast, since converting an out-of-range double to short is undefined. Infinity
// and NaN become 0.
short TruncToShort(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<short>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

// A non-negative whole number below limit, 0 for anything else.
unsigned ToIndex(double value, unsigned limit)
{
    if (!std::isfinite(value) || value < 0 || limit == 0)
        return 0;
    // Values past the end give the last index: 7.9 with limit 5 gives 4.
    return static_cast<unsigned>(std::min(std::trunc(value), double(limit - 1)));
}

// Borrows the number formatting of an XML element, so the text has the same form as in elements
// built from a double.
std::string Number(double value)
{
    XML::CXMLElement e("n", value);
    return e.GetText();
}

// Grows or shrinks the list to n images of the container, each read from the element.
void SizeImages(ZCBaseImageVector& images, unsigned n, ZTResContainerType*& container, const XML::CXMLElement* element)
{
    while (images.GetImagesVectorSize() > n)
        images.PopBack();
    while (images.GetImagesVectorSize() < n) {
        // The list takes ownership only when AddImage succeeds. Until then the unique_ptr holds
        // the image and frees it on failure, and the break keeps a failing list from looping for
        // ever.
        auto image = std::make_unique<ZCBaseImage>(container);
        if (images.AddImage(image.get()) != eNoErr)
            break;
        image.release();
    }
    // All images read the same element here. NumberImages gives them their separate resource ids
    // later.
    for (unsigned i = 0; i < images.GetImagesVectorSize(); ++i)
        if (ZCBaseImage* image = images.GetImagePtr(i))
            image->ReadFromXML(element);
}

// Image i takes the resource id of image 0 plus i.
void NumberImages(ZCBaseImageVector& images)
{
    const ZCBaseImage* first = images.GetImagePtr(0);
    if (first == nullptr)
        return;
    const short id = first->GetResID();
    for (unsigned i = 1; i < images.GetImagesVectorSize(); ++i)
        if (ZCBaseImage* image = images.GetImagePtr(i))
            image->SetResID(static_cast<short>(id + int(i)));
}

// A missing image counts as not transparent, and MouseDownSelf therefore ignores clicks that would
// need it.
bool IsTransparentAt(ZCBaseImage* image, const ZCPoint2D<short>& point)
{
    return image != nullptr && image->IsPixelTransparent(point);
}

} // namespace

// The filled ring.

CRotationKnob::FilledRingData::FilledRingData(ZTResContainerType*& container)
    : m_GlossImage(container), m_RotatingImage(container)
{
}

CRotationKnob::FilledRingData::FilledRingData(const FilledRingData& other) = default;
CRotationKnob::FilledRingData::~FilledRingData() = default;

// Reads the ring's settings and returns whether it is switched on. The settings are read even when
// the answer is off, so they survive being written back.
bool CRotationKnob::FilledRingData::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return false;
    const bool on = !AttribIs(element, "Value", "Off");
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "Thickness"))
            XML::ReadFromXML_Float(child, m_Thickness);
        else if (IsNamed(child, "StartDegree"))
            XML::ReadFromXML_Int(child, m_StartDegree);
        else if (IsNamed(child, "EndDegree"))
            XML::ReadFromXML_Int(child, m_EndDegree);
        else if (IsNamed(child, "Color"))
            XML::ReadFromXML_ZCRGBAColor(child, m_Color);
        else if (IsNamed(child, "ImageList"))
            for (const XML::CXMLElement* image : *child) {
                if (image == nullptr || !IsNamed(image, "Image"))
                    continue;
                // An image whose type is neither of the two is skipped.
                ZCBaseImage* target = AttribIs(image, "Type", "Gloss")      ? &m_GlossImage
                                      : AttribIs(image, "Type", "Rotating") ? &m_RotatingImage
                                                                            : nullptr;
                if (target == nullptr)
                    continue;
                if (AttribIs(image, "Value", "Off")) {
                    target->ReadFromXML(nullptr);
                    // Drawing and writing both test for the resource id -1 to see that there is no
                    // image.
                    target->SetResID(-1);
                } else {
                    target->ReadFromXML(image);
                }
            }
    }
    return on;
}

XML::CXMLElement* CRotationKnob::FilledRingData::WriteToXML(XML::CXMLElement* element, bool on) const
{
    if (element == nullptr)
        return element;
    element->SetAttrib("Value", on ? "On" : "Off");
    XML::WriteToXML_ZCRGBAColor(m_Color, XML::AppendNewElement(*element, "Color"));
    // The unique_ptr owns the new element until push_back has returned; released earlier, it would
    // leak if push_back threw.
    auto thickness = std::make_unique<XML::CXMLElement>("Thickness", double(m_Thickness));
    element->push_back(thickness.get());
    thickness.release();
    XML::AppendNewElement(*element, "StartDegree", std::to_string(m_StartDegree).c_str());
    XML::AppendNewElement(*element, "EndDegree", std::to_string(m_EndDegree).c_str());
    if (m_GlossImage.GetResID() != -1 || m_RotatingImage.GetResID() != -1) {
        XML::CXMLElement* list = XML::AppendNewElement(*element, "ImageList");
        for (auto typed : {std::make_pair("Gloss", &m_GlossImage), std::make_pair("Rotating", &m_RotatingImage)}) {
            if (typed.second->GetResID() == -1)
                continue;
            XML::CXMLElement* image = XML::AppendNewElement(*list, "Image");
            typed.second->WriteToXML(image);
            image->SetAttrib("Type", typed.first);
        }
    }
    return element;
}

// Computes everything about the ring that does not depend on the current value: scales, point
// tables, degree span and the registration to follow. It must run again when the rectangle,
// thickness or degrees change, because drawing uses only the stored results.
void CRotationKnob::FilledRingData::SetGeometry(const ZURect<short>& rect,
                                                const std::vector<ZCParamRegistrationData>& registrations)
{
    // Half the thickness, rounded to a whole pixel: a thickness of 5 gives 3, so a rectangle 60
    // wide leaves 54 for the ring space.
    const double inset = std::isfinite(m_Thickness) ? std::floor(double(m_Thickness) * 0.5 + 0.5) : 0.0;
    const short h = TruncToShort(inset);
    const int width = rect.right - rect.left - 2 * h;
    const int height = rect.bottom - rect.top - 2 * h;
    m_ScaleY = static_cast<float>(height / kRingSpace);
    m_ScaleX = static_cast<float>(width / kRingSpace);
    m_Offset = 16384;
    m_InnerRect =
        ZURect<short>(short(rect.top + h), short(rect.left + h), short(rect.bottom - h), short(rect.right - h));
    // A ring without width or height is not drawn.
    m_HasArea = width > 0 && height > 0;
    for (tlGS::ZCGSArrays* arrays : {&m_Fill, &m_Inner, &m_Outer})
        arrays->SetDrawColor(m_Color);
    if (m_RotatingImage.GetResID() != -1) {
        // A rectangle of one pixel in the middle of the inner area serves as the turning point.
        // The image is shifted back by half its size, so a 40 by 40 image is placed at -20, -20
        // and turns about its own centre.
        const short top = static_cast<short>(height / 2), left = static_cast<short>(width / 2);
        m_RotationRect = ZURect<short>(top, left, short(top + 1), short(left + 1));
        m_RotatingOffset = ZCPoint2D<short>(static_cast<short>(-(m_RotatingImage.GetWidth() / 2)),
                                            static_cast<short>(-(m_RotatingImage.GetHeight() / 2)));
    }
    // Half the thickness in ring units: 5 pixels in a height of 54 give about 758. Without an area
    // the scale may be 0, so the division is skipped.
    const double b = m_HasArea && std::isfinite(m_Thickness) ? double(m_Thickness / m_ScaleY) * 0.5 : 0.0;
    for (int d = 0; d < kDegrees; ++d) {
        // One pair of points per degree, on the inner and outer edge. With b at 0, degree 0 is the
        // point 8192, 0. With b above 0 the outer points reach below 0 and so outside the ring
        // space, which is why the rectangle was inset by half the thickness.
        const double a = d * kPi / 180.0;
        const double s = std::sin(a), c = std::cos(a);
        // Even entries of m_Points are inner and odd ones outer. The triangle strip relies on this
        // alternation to fill the band between the edges.
        m_Points[2 * d] = m_InnerPoints[d] = ZCPoint2D<short>(TruncToShort(kRingRadius - (kRingRadius - b) * s),
                                                              TruncToShort(kRingRadius - (kRingRadius - b) * c));
        m_Points[2 * d + 1] = m_OuterPoints[d] = ZCPoint2D<short>(TruncToShort(kRingRadius - (kRingRadius + b) * s),
                                                                  TruncToShort(kRingRadius - (kRingRadius + b) * c));
    }
    // The point table ends at 360 degrees.
    m_EndDegree = std::min<uint16_t>(m_EndDegree, 360);
    // The end is limited first and then bounds the start, so the span cannot be negative.
    m_StartDegree = std::min(m_StartDegree, m_EndDegree);
    m_Span = static_cast<int16_t>(m_EndDegree - m_StartDegree);
    // The ring follows the first registration with the graph flag; -1 means none, and UpdateValue
    // then leaves the degree alone.
    m_Registration = -1;
    for (size_t i = 0; i < registrations.size(); ++i)
        if (registrations[i].GetRegisterFlag(eRegisterGraph)) {
            m_Registration = static_cast<int>(i);
            break;
        }
}

// Maps a state of 0 to 1000 onto the degrees prepared by SetGeometry. With a start of 30 and a
// span of 300, state 500 gives 150 + 30 = 180. States outside the range are clamped and non-finite
// ones count as 0.
void CRotationKnob::FilledRingData::UpdateValue(const std::vector<ZCParamRegistrationData>& registrations)
{
    if (m_Registration < 0 || static_cast<size_t>(m_Registration) >= registrations.size())
        return;
    double state = registrations[static_cast<size_t>(m_Registration)].GetValue();
    state = std::isfinite(state) ? std::clamp(state, 0.0, 1000.0) : 0.0;
    m_CurrentDegree = static_cast<int16_t>(std::floor(m_Span * state * 0.001 + 0.5) + m_StartDegree);
}

// Writes the ring from the tables of SetGeometry and the degree of UpdateValue, then the rotating
// image and last the gloss, so that the gloss lies on top.
int CRotationKnob::FilledRingData::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                       const ZURect<short>& drawableRect)
{
    {
        // The ring space fills the rectangle inside the ring's half thickness.
        const ZURect<int> inner(m_InnerRect.top - drawableRect.top, m_InnerRect.left - drawableRect.left,
                                m_InnerRect.bottom - drawableRect.top, m_InnerRect.right - drawableRect.left);
        tlGS::ZCStGSFrameStructWriter frame(writer, inner, 0);
        if (m_HasArea) {
            for (tlGS::ZCGSArrays* arrays : {&m_Fill, &m_Inner, &m_Outer}) {
                // The arrays are started again for each drawing; otherwise points from the last
                // degree would be added to.
                arrays->Start();
                arrays->SetDrawColor(m_Color);
            }
            // The degree is limited to the table size so that the reads below stay inside the
            // point arrays.
            const int end = std::min<int>(m_CurrentDegree, kDegrees);
            const int start = std::min<int>(m_StartDegree, kDegrees);
            if (start < end) {
                const unsigned n = unsigned(end - start);
                // Two points per degree here, hence the doubled offset and count; the edge lines
                // use one.
                m_Fill.AddPoints_2Ds(m_Points + 2 * start, 2 * n, false);
                m_Inner.AddPoints_2Ds(m_InnerPoints + start, n, false);
                m_Outer.AddPoints_2Ds(m_OuterPoints + start, n, false);
            }
            // The vertical scale is negated, which turns the ring's y axis over between the table
            // and the drawing.
            const SGSScale scale{m_ScaleX, -m_ScaleY, 1.0f};
            const SGSSize size{m_Offset, m_Offset};
            m_Fill.GetDrawInstructionsTriangleStrip(writer, scale, size);
            m_Inner.GetDrawInstructionsLineStrip(writer, scale, size);
            m_Outer.GetDrawInstructionsLineStrip(writer, scale, size);
        }
        if (m_RotatingImage.GetResID() != -1) {
            const ZURect<int> at(m_RotationRect.top, m_RotationRect.left, m_RotationRect.bottom, m_RotationRect.right);
            // The first frame moves to the turning point and the second carries the rotation, so
            // the image turns about that point and not about the frame's corner.
            tlGS::ZCStGSFrameStructWriter place(writer, at, 0);
            tlGS::ZCStGSFrameStructWriter turned(writer, ZURect<int>(), 0);
            SGSFrameRotate rotate;
            rotate.angleDegrees = m_CurrentDegree;
            writer.RotateFrame(rotate);
            writer.DrawPNGAtPosition(m_RotatingImage.GetResID(), m_RotatingOffset, TBitVector<unsigned>(1u));
        }
    }
    // Drawn after the block above has ended the ring's frame, so its position is relative to the
    // control.
    if (m_GlossImage.GetResID() != -1)
        writer.DrawPNGAtPosition(m_GlossImage.GetResID(), m_GlossImage.GetPosition(), TBitVector<unsigned>(0u));
    return 0;
}

// The knob.

CRotationKnob::CRotationKnob(CStandardGUI_X* gui)
    : ZCGUIControl(gui), m_Images(ContainerVariable()), m_AlphaImages(ContainerVariable()), m_MaxAngle(kTwoPi)
{
    // On by default. WriteToXMLWithAlg relies on this and records the flag only when it is off.
    m_ControlFlags.Set(eDrawSelectionAboveControl, true);
    m_Direction = eDirectionToggle;
}

// Written out by hand because the ring is held by a unique_ptr and each knob needs a ring of its
// own. A field added to the class has to be added to this list as well.
CRotationKnob::CRotationKnob(const CRotationKnob& other)
    : ZCGUIControl(other), m_SequenceSteps(other.m_SequenceSteps), m_CurrentImage(other.m_CurrentImage),
      m_Images(other.m_Images), m_AlphaImages(other.m_AlphaImages), m_MinAngle(other.m_MinAngle),
      m_MaxAngle(other.m_MaxAngle), m_CCW(other.m_CCW), m_KnobCenter(other.m_KnobCenter),
      m_ScaleValues(other.m_ScaleValues), m_ScaleAngles(other.m_ScaleAngles), m_ScaleType(other.m_ScaleType),
      m_ScaleStep(other.m_ScaleStep), m_SubSequenceSteps(other.m_SubSequenceSteps), m_SubSequence(other.m_SubSequence),
      m_MouseUpCenters(other.m_MouseUpCenters), m_ImageAtMouseDown(other.m_ImageAtMouseDown),
      m_KnobFlags(other.m_KnobFlags),
      m_FilledRing(other.m_FilledRing ? std::make_unique<FilledRingData>(*other.m_FilledRing) : nullptr)
{
}

CRotationKnob::~CRotationKnob() = default;

ZCBaseControl* CRotationKnob::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CRotationKnob(*this); });
}

// Collects the settings in one pass over the children and handles afterwards what depends on
// several of them. Image sizes and mouse-up points need the final step counts, and the elements
// may come in any order.
void CRotationKnob::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // Clearing the absolute flag along with the others makes UpdateCenterPoint convert the
        // centre afresh for the new XML.
        m_KnobFlags &= ~uint32_t(eKnobSequence | eKnobCenterGiven | eKnobCenterAbsolute);
        m_SequenceSteps = 0;
        m_SubSequenceSteps = 0;
        const XML::CXMLElement* sequence = nullptr;
        const XML::CXMLElement* alpha = nullptr;
        const XML::CXMLElement* centres = nullptr;
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Image")) {
                if (!child->AttribExists("Type")) {
                    unsigned steps = 0, sub = 0;
                    child->GetAttrib("SequenceSteps", steps);
                    child->GetAttrib("SubSequenceSteps", sub);
                    // A longer sequence than any knob draws is no sequence.
                    if (steps > kMaxSequenceSteps)
                        continue;
                    m_SequenceSteps = steps;
                    m_SubSequenceSteps = sub;
                    sequence = child;
                    if (steps != 0)
                        m_KnobFlags |= eKnobSequence;
                } else if (AttribIs(child, "Type", "Alpha")) {
                    alpha = child;
                    m_KnobFlags |= eKnobAlphaImages;
                }
            } else if (IsNamed(child, "DiscreteStep")) {
                m_KnobFlags |= eKnobDiscreteStep;
            } else if (IsNamed(child, "Clipable")) {
                m_KnobFlags |= eKnobClipable;
            } else if (IsNamed(child, "AngleRange")) {
                int degrees = 0;
                if (child->GetAttrib("minAngle", degrees) && degrees >= 0 && degrees <= 360)
                    m_MinAngle = degrees * kPi / 180.0;
                if (child->GetAttrib("maxAngle", degrees) && degrees >= 0 && degrees <= 360)
                    m_MaxAngle = degrees * kPi / 180.0;
                // A range that runs through angle zero has its maximum below its minimum: 270 to
                // 90 degrees is kept as 270 to 450. Clicks are lifted by a turn to match.
                if (m_MaxAngle <= m_MinAngle)
                    m_MaxAngle += kTwoPi;
                std::string direction;
                if (child->GetAttrib("direction", direction))
                    m_CCW = direction == "CCW";
            } else if (IsNamed(child, "KnobCenter")) {
                XML::ReadFromXML_ZCPoint(child, m_KnobCenter);
                m_KnobFlags |= eKnobCenterGiven;
            } else if (IsNamed(child, "ScaleMarksScaling")) {
                std::string type;
                child->GetAttrib("scaleType", type);
                // For both step types the element's own text is the step size; the type says
                // whether it counts real-world units or states.
                if (type == "realWorldSteps" || type == "statesSteps") {
                    m_ScaleType = type == "realWorldSteps" ? eScaleRealWorldSteps : eScaleStatesSteps;
                    XML::ReadFromXML_Float(child, m_ScaleStep);
                } else if (type == "predefined") {
                    m_ScaleType = eScalePredefined;
                    m_ScaleValues.clear();
                    XML::ReadFromXML_Float_Vector(child, m_ScaleValues);
                } else if (type == "arbitraryAngles") {
                    m_ScaleType = eScaleAngles;
                    m_ScaleValues.clear();
                    m_ScaleAngles.clear();
                    for (const XML::CXMLElement* list : *child) {
                        if (list == nullptr)
                            continue;
                        if (IsNamed(list, "Angle")) {
                            std::vector<double> degrees;
                            XML::ReadFromXML_Float_Vector(list, degrees);
                            for (double d : degrees) {
                                if (!std::isfinite(d))
                                    d = 0;
                                // Brings the angle into one turn: 450 becomes 90. fmod keeps the
                                // sign of its first argument, so -90 stays negative and needs the
                                // turn added to become 270.
                                d = std::fmod(d, 360.0);
                                if (d < 0)
                                    d += 360.0;
                                m_ScaleAngles.push_back(d * kPi / 180.0);
                            }
                        } else if (IsNamed(list, "RealWorld")) {
                            // Angles and values are paired by position, so the two lists should be
                            // of equal length and in the same order.
                            XML::ReadFromXML_Float_Vector(list, m_ScaleValues);
                        }
                    }
                }
            } else if (IsNamed(child, "KnobCenterPointsForMouseUp")) {
                centres = child;
                m_KnobFlags |= eKnobMouseUpCenters;
            } else if (IsNamed(child, "DrawFilledRing")) {
                if (!m_FilledRing)
                    m_FilledRing = std::make_unique<FilledRingData>(ContainerVariable());
                // The ring object is kept when switched off. Only the flag decides whether it is
                // updated and drawn.
                if (m_FilledRing->ReadFromXML(child))
                    m_KnobFlags |= eKnobFilledRing;
                else
                    m_KnobFlags &= ~uint32_t(eKnobFilledRing);
            } else {
                ReadFromXMLCustom(child);
            }
        }
        // Without sub-sequences the whole sequence is a single block. With 60 steps and 20
        // sub-steps there are three blocks of 20, one of which is shown at a time.
        if (m_SubSequenceSteps == 0)
            m_SubSequenceSteps = m_SequenceSteps;
        if ((m_KnobFlags & eKnobSequence) && sequence != nullptr)
            SizeImages(m_Images, m_SequenceSteps, ContainerVariable(), sequence);
        // The alpha images are matched one to one with the knob images, since clicks look them up
        // by m_CurrentImage.
        if ((m_KnobFlags & eKnobAlphaImages) && alpha != nullptr)
            SizeImages(m_AlphaImages, m_SequenceSteps, ContainerVariable(), alpha);
        if (m_KnobFlags & eKnobMouseUpCenters) {
            // The points must be numbered 0, 1, 2 ... one per sub-sequence image.
            std::vector<ZCPoint2D<short>> points;
            bool valid = centres != nullptr && m_SubSequenceSteps != 0;
            for (const XML::CXMLElement* point :
                 valid ? centres->GetSubElements() : XML::CXMLElement::SubElementVec()) {
                if (point == nullptr || !IsNamed(point, "Point"))
                    continue;
                unsigned index = 0;
                // A missing, repeated or skipped index rejects the whole list: with two points
                // read, only index 2 is accepted next.
                if (!point->GetAttrib("Index", index) || index != points.size() || index >= m_SubSequenceSteps) {
                    valid = false;
                    break;
                }
                ZCPoint2D<short> p;
                XML::ReadFromXML_ZCPoint(point, p);
                points.push_back(p);
            }
            // Too few points also switch the feature off, as every place within a block needs one.
            if (valid && points.size() == m_SubSequenceSteps)
                m_MouseUpCenters = std::move(points);
            else
                m_KnobFlags &= ~uint32_t(eKnobMouseUpCenters);
        }
        return eNoErr;
    });
}

void CRotationKnob::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    // Drops the old centre, which may already be in absolute coordinates and would be misread as
    // relative.
    m_KnobCenter = ZCPoint2D<short>();
    ReadFromXMLWithAlgSelf(element, algorithm);
}

// Writes what differs from the defaults in the form that ReadFromXMLWithAlgSelf expects, turning
// radians back into degrees and an absolute centre back into a relative one.
XML::CXMLElement* CRotationKnob::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        if (m_SequenceSteps != 0) {
            XML::CXMLElement* image = XML::AppendNewElement(*element, "Image");
            // The first image is enough, because the ids of the others are counted up from it.
            if (const ZCBaseImage* first = m_Images.GetImagePtr(0))
                first->WriteToXML(image);
            if (m_KnobFlags & eKnobSequence)
                image->SetAttrib("SequenceSteps", std::to_string(m_SequenceSteps));
            if (m_SubSequenceSteps != 0 && m_SubSequenceSteps != m_SequenceSteps)
                image->SetAttrib("SubSequenceSteps", std::to_string(m_SubSequenceSteps));
        }
        if (m_KnobFlags & eKnobAlphaImages) {
            XML::CXMLElement* image = XML::AppendNewElement(*element, "Image");
            if (const ZCBaseImage* first = m_AlphaImages.GetImagePtr(0))
                first->WriteToXML(image);
            image->SetAttrib("SequenceSteps", std::to_string(m_AlphaImages.GetImagesVectorSize()));
            image->SetAttrib("Type", "Alpha");
        }
        if (m_KnobFlags & eKnobDiscreteStep)
            XML::AppendNewElement(*element, "DiscreteStep");
        if (m_KnobFlags & eKnobClipable)
            XML::AppendNewElement(*element, "Clipable");
        if (m_MinAngle != 0.0 || m_MaxAngle != kTwoPi || m_CCW) {
            XML::CXMLElement* range = XML::AppendNewElement(*element, "AngleRange");
            // Whole degrees as read; a maximum past a turn is written as read
            // and regains the turn when read again.
            const long minimum = std::lround(m_MinAngle * 180.0 / kPi);
            long maximum = std::lround(m_MaxAngle * 180.0 / kPi);
            if (maximum > 360)
                maximum -= 360;
            if (m_MinAngle != 0.0)
                range->SetAttrib("minAngle", int(minimum));
            if (m_MaxAngle != kTwoPi)
                range->SetAttrib("maxAngle", int(maximum));
            if (m_CCW)
                range->SetAttrib("direction", "CCW");
        }
        {
            const ZURect<short>& r = m_DrawableRect;
            const ZCPoint2D<short> middle(static_cast<short>((r.left + r.right) / 2),
                                          static_cast<short>((r.top + r.bottom) / 2));
            const bool absolute = (m_KnobFlags & eKnobCenterAbsolute) != 0;
            // Once the centre is absolute, the comparison with the middle decides: a centre there
            // is what an absent element would give, so it is not written.
            const bool given = absolute ? m_KnobCenter != middle : (m_KnobFlags & eKnobCenterGiven) != 0;
            if (given) {
                const ZCPoint2D<short> relative =
                    absolute ? ZCPoint2D<short>(short(m_KnobCenter.x - r.left), short(m_KnobCenter.y - r.top))
                             : m_KnobCenter;
                XML::WriteToXML_ZCPoint(relative, XML::AppendNewElement(*element, "KnobCenter"));
            }
        }
        if (m_ScaleType == eScaleRealWorldSteps || m_ScaleType == eScaleStatesSteps) {
            XML::CXMLElement* scaling =
                XML::AppendNewElement(*element, "ScaleMarksScaling", Number(m_ScaleStep).c_str());
            scaling->SetAttrib("scaleType", m_ScaleType == eScaleRealWorldSteps ? "realWorldSteps" : "statesSteps");
        } else if (m_ScaleType == eScalePredefined) {
            XML::CXMLElement* scaling = XML::AppendNewElement(*element, "ScaleMarksScaling");
            XML::WriteToXML_Float_Vector(m_ScaleValues, scaling);
            scaling->SetAttrib("scaleType", "predefined");
        } else if (m_ScaleType == eScaleAngles) {
            XML::CXMLElement* scaling = XML::AppendNewElement(*element, "ScaleMarksScaling");
            scaling->SetAttrib("scaleType", "arbitraryAngles");
            std::vector<double> degrees;
            // Rounded, so that the degrees read come back as written.
            for (double angle : m_ScaleAngles)
                degrees.push_back(std::round(angle * 180.0 / kPi * 1e9) / 1e9);
            XML::WriteToXML_Float_Vector(degrees, XML::AppendNewElement(*scaling, "Angle"));
            XML::WriteToXML_Float_Vector(m_ScaleValues, XML::AppendNewElement(*scaling, "RealWorld"));
        }
        if (m_KnobFlags & eKnobMouseUpCenters) {
            XML::CXMLElement* list = XML::AppendNewElement(*element, "KnobCenterPointsForMouseUp");
            for (size_t i = 0; i < m_MouseUpCenters.size(); ++i) {
                XML::CXMLElement* point = XML::AppendNewElement(*list, "Point");
                XML::WriteToXML_ZCPoint(m_MouseUpCenters[i], point);
                point->SetAttrib("Index", int(i));
            }
        }
        if (m_FilledRing)
            m_FilledRing->WriteToXML(XML::AppendNewElement(*element, "DrawFilledRing"),
                                     (m_KnobFlags & eKnobFilledRing) != 0);
        return eNoErr;
    });
    return element;
}

// Runs after the base class has written the element, because it may extend the Flags element found
// there.
XML::CXMLElement* CRotationKnob::WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    ZCGUIControl::WriteToXMLWithAlg(element, algorithm);
    if (element == nullptr || GetControlFlag(eDrawSelectionAboveControl))
        return element;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* flags = element->SubElement("Flags");
        // Reuses an existing Flags element, so that there are not two of them.
        if (flags == nullptr)
            flags = XML::AppendNewElement(*element, "Flags");
        ZCFixedString<63> name;
        ControlFlag2String(eDrawSelectionAboveControl, name);
        XML::AppendNewElement(*flags, name.c_str())->SetAttrib("Value", "off");
        return eNoErr;
    });
    return element;
}

// Turns the centre into the coordinates in which clicks arrive, taking the middle of the control
// when none was given. The flag lets this happen once: with left 100, a given 30 becomes 130, and
// a second pass would make it 230.
void CRotationKnob::UpdateCenterPoint()
{
    if (m_KnobFlags & eKnobCenterAbsolute)
        return;
    const ZURect<short>& r = m_DrawableRect;
    if (m_KnobFlags & eKnobCenterGiven)
        m_KnobCenter = ZCPoint2D<short>(short(m_KnobCenter.x + r.left), short(m_KnobCenter.y + r.top));
    else
        m_KnobCenter = ZCPoint2D<short>(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
    m_KnobFlags |= eKnobCenterAbsolute;
}

void CRotationKnob::FinishCreateSelf()
{
    if (m_KnobFlags & eKnobSequence)
        NumberImages(m_Images);
    if (m_KnobFlags & eKnobAlphaImages)
        NumberImages(m_AlphaImages);
    UpdateCenterPoint();
    UpdatePointer(0);
    m_CurrentImage = 0;
    m_SubSequence = 0;
    // A discrete lead parameter turns on stepping even without a DiscreteStep element. The bounds
    // test covers a knob without registrations.
    if (m_LeadIndex < m_Registrations.size() && m_Registrations[m_LeadIndex].IsActiveControllerParameterDiscrete())
        m_KnobFlags |= eKnobDiscreteStep;
    if ((m_KnobFlags & eKnobFilledRing) && m_FilledRing)
        m_FilledRing->SetGeometry(m_DrawableRect, m_Registrations);
}

void CRotationKnob::Move(int x, int y)
{
    // The centre is shifted before the base class moves the control, because the distance is
    // measured from the old corner.
    m_KnobCenter = ZCPoint2D<short>(short(m_KnobCenter.x + (x - m_DrawableRect.left)),
                                    short(m_KnobCenter.y + (y - m_DrawableRect.top)));
    ZCGUIControl::Move(x, y);
}

// Picks the image for a changed parameter. The value first gives a place in a block, and graph
// data may then choose the block. The ring is updated separately and does not need an image
// sequence.
void CRotationKnob::UpdatePointerSelf(int index)
{
    if ((m_KnobFlags & eKnobSequence) && index >= 0 && static_cast<size_t>(index) < m_Registrations.size()) {
        const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
        const bool lead = static_cast<unsigned>(index) == m_LeadIndex;
        const bool discreteParam = r.IsActiveControllerParameterDiscrete();
        const bool discrete = (m_KnobFlags & eKnobDiscreteStep) != 0;
        const double state = r.GetValue();
        m_SubSequence = 0;
        if (discrete) {
            if (!lead || !discreteParam) {
                // The real-world range is used here, so the image follows the displayed value even
                // where state and value are not proportional. Equal ends give 0 in place of a
                // division by zero.
                const double low = r.StateToRealWorld(0.0), high = r.StateToRealWorld(1000.0);
                double f = high != low ? (r.StateToRealWorld(state) - low) / (high - low) : 0.0;
                f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
                if (r.GetRegisterFlag(eRegisterMouseHorizontal) || r.GetRegisterFlag(eRegisterMouseVertical))
                    m_CurrentImage = ToIndex((m_SequenceSteps - 1) * f, m_SequenceSteps);
            } else {
                const int32_t n = r.GetNumStates();
                const double whole = std::isfinite(state) ? std::max(0.0, std::trunc(state)) : 0.0;
                // A discrete state selects its image directly and wraps: with 4 states, state 6
                // shows image 2.
                const double wrapped = n > 0 ? std::fmod(whole, double(n)) : whole;
                m_CurrentImage = ToIndex(wrapped, m_SequenceSteps);
            }
        } else if (lead) {
            const double s = std::isfinite(state) ? std::clamp(state, 0.0, 1000.0) : 0.0;
            // A continuous value is rounded to the nearest image of a block: 20 images at state
            // 250 give 4.75, so image 5.
            m_CurrentImage = ToIndex(std::round((m_SubSequenceSteps - 1.0) * s * 0.001), m_SubSequenceSteps);
        }
        cALGORITHM* algorithm = r.GetAlgorithm();
        if ((discrete || lead) && r.GetRegisterFlag(eRegisterGraph) && algorithm != nullptr)
            if (ZCGraphDataBase* graph = algorithm->GetParamGraphData(r.GetParamID()))
                if (graph->GetGraphSizeInBytes() >= sizeof(int16_t) && graph->GetGraphData() != nullptr) {
                    int16_t block = 0;
                    std::memcpy(&block, graph->GetGraphData(), sizeof block);
                    m_SubSequence = block;
                    // With 20 images per block, block 2 and place 5 give image 45. A result
                    // outside the sequence is ignored and the image found above stays. The 64-bit
                    // sum cannot overflow.
                    const int64_t image = int64_t(m_SubSequenceSteps) * block + m_CurrentImage;
                    if (image >= 0 && image < int64_t(m_SequenceSteps))
                        m_CurrentImage = static_cast<unsigned>(image);
                }
    }
    // Done for any index, since the ring reads its own registration and not the one that changed.
    if ((m_KnobFlags & eKnobFilledRing) && m_FilledRing)
        m_FilledRing->UpdateValue(m_Registrations);
}

// Returns the value itself when there are no marks. Only a strictly smaller distance replaces the
// best, so between marks 0 and 10 the value 5 goes to whichever is listed first.
double CRotationKnob::FindClosestScaleMarksValue(double value) const
{
    if (m_ScaleValues.empty())
        return value;
    double best = m_ScaleValues.front();
    for (double mark : m_ScaleValues)
        if (std::fabs(mark - value) < std::fabs(best - value))
            best = mark;
    return best;
}

double CRotationKnob::AngleToRealWorldScaleMarksValue(double angle) const
{
    if (m_ScaleValues.empty())
        return 0.0;
    // Angles from a range past a full turn can exceed it, while the marks are stored within one
    // turn.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    double result = m_ScaleValues.front();
    double best = INFINITY;
    for (size_t i = 0; i < m_ScaleAngles.size(); ++i) {
        const double c = m_ScaleAngles[i];
        const double d = std::min(std::fabs(c - angle), std::fabs(c + kTwoPi - angle));
        if (d < best) {
            best = d;
            // An angle without a value of its own still counts as nearest, but the value found
            // before it is kept.
            if (i < m_ScaleValues.size())
                result = m_ScaleValues[i];
        }
    }
    return result;
}

// Converts a knob angle into a parameter state, then snaps it to the scale marks. From 45 to 315
// degrees, an angle of 180 is half the range: state 500, or state 2 for a discrete parameter with
// 5 states.
double CRotationKnob::StateAtAngle(const ZCParamRegistrationData& r, double angle) const
{
    const int32_t n = r.GetNumStates();
    // A parameter of one state has no steps to spread over the range.
    const double span = r.IsActiveControllerParameterDiscrete() && n > 1 ? double(n - 1) : 1000.0;
    double s = (angle - m_MinAngle) * span / (m_MaxAngle - m_MinAngle);
    // A counterclockwise knob has its lowest state at the maximum angle.
    if (m_CCW)
        s = span - s;
    // A step of 0 or a non-finite one would spoil the divisions below, so the state is then left
    // unsnapped.
    const bool step = m_ScaleStep != 0.0 && std::isfinite(m_ScaleStep);
    switch (m_ScaleType) {
    case eScaleRealWorldSteps:
        if (step)
            s = r.RealWorldToState(std::round(r.StateToRealWorld(s) / m_ScaleStep) * m_ScaleStep);
        break;
    case eScaleStatesSteps:
        if (step)
            s = std::round(s / m_ScaleStep) * m_ScaleStep;
        break;
    case eScalePredefined:
        // Without marks the state is sent as it is.
        if (!m_ScaleValues.empty())
            s = r.RealWorldToState(FindClosestScaleMarksValue(r.StateToRealWorld(s)));
        break;
    case eScaleAngles:
        if (!m_ScaleValues.empty())
            s = r.RealWorldToState(AngleToRealWorldScaleMarksValue(angle));
        break;
    default:
        break;
    }
    return s;
}

// Handles each registration in one of two ways. If it answers to a press and the click falls on an
// opaque pixel of the scale mask, its parameter jumps to the clicked angle. Otherwise its present
// value only widens the limits handed in by the caller.
ZTBufferChain* CRotationKnob::MouseDownSelf(Event& event, Limits* limits, bool&)
{
    const bool* modifiers = event.GetKeyModifiers();
    const ZCPoint2D<short> click = event.GetMouseLocation();
    const ZCPoint2D<short> relative = CalcRelativeClickPoint(click);
    static const bool kNone[kModifierCount] = {false, false, false, false};
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        const bool jump =
            r.IsRegisteredToType(eRegisterMouseDown, modifiers) && !m_ScaleMarksMask.IsPixelTransparent(relative);
        if (!jump) {
            cALGORITHM* algorithm = r.GetAlgorithm();
            const bool param = algorithm != nullptr && algorithm->IsParamIndex(r.GetParamID());
            double value = r.GetValue();
            if (r.IsActiveControllerParameterDiscrete()) {
                const int32_t n = r.GetNumStates();
                // Brings a discrete state to the 0 to 1000 scale shared by the limits: state 2 of
                // 5 is 2 / 4 * 1000 = 500. A single state gives 0.
                value = n > 1 ? value / (n - 1) * 1000.0 : 0.0;
            }
            // The limits only ever widen, so several registrations end with their common smallest
            // and largest value. Parameters with the wrapping flag are left out.
            if (limits != nullptr && param && (algorithm->GetParamFlags(r.GetParamID()) & kWrappingParamFlag) == 0) {
                if (r.GetRegisterFlag(eRegisterMouseVertical)) {
                    limits->top = std::min(limits->top, value);
                    limits->bottom = std::max(limits->bottom, value);
                }
                if (r.GetRegisterFlag(eRegisterMouseHorizontal)) {
                    limits->left = std::min(limits->left, value);
                    limits->right = std::max(limits->right, value);
                }
            }
            continue;
        }
        // With alpha images, only the transparent part of the one belonging to the current image
        // accepts a jump.
        if ((m_KnobFlags & eKnobAlphaImages) && !IsTransparentAt(m_AlphaImages.GetImagePtr(m_CurrentImage), relative))
            continue;
        const double dx = double(click.x) - m_KnobCenter.x;
        const double dy = double(click.y) - m_KnobCenter.y;
        // The angle runs clockwise from straight down: left is 90 degrees, up 180 and right 270.
        // Exactly down gives 360.
        double angle = std::atan2(dx, -dy) + kPi;
        if (angle < m_MinAngle) {
            // With a range of 270 to 450, a click at 30 is first tried as 390, which lies inside.
            const double a = angle + kTwoPi;
            if (a < m_MaxAngle)
                angle = a;
            else
                angle =
                    std::fabs(angle - (m_MaxAngle - kTwoPi)) > std::fabs(angle - m_MinAngle) ? m_MinAngle : m_MaxAngle;
        }
        // Type and modifiers were already matched above, so neither is passed on.
        chain = Chain(chain, r.SetParamValue(StateAtAngle(r, angle), eRegisterNone, kNone));
    }
    // Only a sequence with images has a place to remember.
    if ((m_KnobFlags & eKnobSequence) && m_SubSequenceSteps != 0)
        m_ImageAtMouseDown = static_cast<int>(m_CurrentImage % m_SubSequenceSteps);
    return chain;
}

ZTBufferChain* CRotationKnob::MouseUpSelf(Event&)
{
    // Besides the flag, the step count is tested because the remainder below would divide by zero.
    if (!(m_KnobFlags & eKnobMouseUpCenters) || m_SubSequenceSteps == 0)
        return nullptr;
    const unsigned i = m_CurrentImage % m_SubSequenceSteps;
    // The release position is set only if the knob now shows another place than at the press. Its
    // points are relative to the control, so the corner is added.
    if (static_cast<int>(i) != m_ImageAtMouseDown && i < m_MouseUpCenters.size())
        m_CursorPosOnRelease = ZCPoint2D<short>(short(m_DrawableRect.left + m_MouseUpCenters[i].x),
                                                short(m_DrawableRect.top + m_MouseUpCenters[i].y));
    return nullptr;
}

// The order of the calls is the stacking order: ring, clipped parameter images, selection, knob
// image, parameter data. The selection is drawn once, either under the knob image or after
// everything else, as its flag says.
int CRotationKnob::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const bool above = GetControlFlag(eDrawSelectionAboveControl);
    const bool clipable = (m_KnobFlags & eKnobClipable) != 0;
    if ((m_KnobFlags & eKnobFilledRing) && m_FilledRing)
        m_FilledRing->GetDrawInstructions(writer, m_DrawableRect);
    if (clipable)
        for (const ZCParamRegistrationData& r : m_Registrations) {
            // A clipable knob draws its parameter images before the knob image, which can then
            // cover part of them; otherwise they follow it.
            ZURect<short> into = r.GetImageRect();
            into.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
            writer.DrawPNGScaled(static_cast<short>(r.GetParamCurrentImageResID()), into);
        }
    if (!above)
        GetDrawInstructionsSelectionBitmap(writer);
    // The index is checked against the step count as well as the list, so a stale image number
    // draws nothing.
    if ((m_KnobFlags & eKnobSequence) && m_CurrentImage < m_SequenceSteps)
        if (const ZCBaseImage* image = m_Images.GetImagePtr(m_CurrentImage))
            writer.DrawPNG(image->GetResID());
    if (!clipable)
        GetDrawInstructionsParamsData(writer);
    if (above)
        GetDrawInstructionsSelectionBitmap(writer);
    return 0;
}

// The meter form.

CRotationKnobMeter::CRotationKnobMeter(CStandardGUI_X* gui) : CRotationKnob(gui) {}
// The defaulted copy goes through the knob's own copy constructor and so gets a separate ring.
CRotationKnobMeter::CRotationKnobMeter(const CRotationKnobMeter& other) = default;
CRotationKnobMeter::~CRotationKnobMeter() = default;

ZCBaseControl* CRotationKnobMeter::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CRotationKnobMeter(*this); });
}

// A click advances the parameters by one instead of jumping to an angle. Neither the position nor
// the limits are used.
ZTBufferChain* CRotationKnobMeter::MouseDownSelf(Event& event, Limits*, bool&)
{
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterMouseDown, modifiers));
    return chain;
}

TOLVA_END_NAMESPACE
