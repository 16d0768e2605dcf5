/*
 * Draws a level meter as a bar across up to three coloured zones. FinishCreateSelf turns the
 * switch values from XML into fractions of the meter and lays out the zone rectangles;
 * UpdatePointerSelf takes the level from the first registration; drawing fills the part of each
 * zone that the level reaches. Switch values are held in two forms, real-world as read or
 * fractions after the first finish, and m_SwitchValuesAsStates tells which one is current.
 */
#include "controls/ZCPolygonMeter.h"

#include "controls/ControlXML.h"
#include "controls/MeterLevels.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {

// trunc(v + 0.5), held inside the 16-bit range (NaN gives 0).
short Rounded(double v)
{
    // Halves go up, so 2.5 gives 3. Below zero this is not ordinary rounding: -2.7 becomes
    // trunc(-2.2), which is -2.
    return Detail::MeterTruncToShort(std::trunc(v + 0.5));
}

using Detail::IsNamed;

} // namespace

ZCPolygonMeter::ZCPolygonMeter(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

ZCPolygonMeter::ZCPolygonMeter(const ZCPolygonMeter& other) = default;
ZCPolygonMeter& ZCPolygonMeter::operator=(const ZCPolygonMeter& other) = default;
ZCPolygonMeter::~ZCPolygonMeter() = default;

ZCBaseControl* ZCPolygonMeter::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCPolygonMeter(*this); });
}

double ZCPolygonMeter::CalculateVUValueByParamValue(double value)
{
    return Detail::MeterLevelOfState(value);
}

void ZCPolygonMeter::FinishCreateSelf()
{
    const short w = m_DrawableRect.Width();
    const short h = m_DrawableRect.Height();
    // This rectangle and the zones start at 0, 0, in the meter's own frame, so moving the control
    // does not change them.
    m_BackgroundRect = ZURect<short>(0, 0, h, w);
    // Without a registration there is no parameter to convert the switch values, so the zones are
    // emptied and just the background remains.
    if (m_Registrations.empty()) {
        for (ZURect<short>& zone : m_ZoneRects)
            zone.Reset();
        return;
    }
    // Once only: a second finish (a skin update) finds states already.
    if (!m_SwitchValuesAsStates) {
        // The state scale runs to 1000, so a state of 600 is kept as 0.6. Values after the second
        // are neither converted nor used for the zones.
        for (size_t i = 0; i < m_SwitchValues.size() && i < 2; ++i)
            m_SwitchValues[i] = m_Registrations.front().RealWorldToState(m_SwitchValues[i]) / 1000.0;
        m_SwitchValuesAsStates = true;
    }
    // A missing switch value counts as the end of the scale. With no values at all the first zone
    // fills the whole meter, and the other two have no extent.
    const double s1 = m_SwitchValues.size() > 0 ? m_SwitchValues[0] : 1.0;
    const double s2 = m_SwitchValues.size() > 1 ? m_SwitchValues[1] : 1.0;
    if (m_Direction == eDirectionVertical) {
        // The first zone lies at the bottom. A height of 100 with switches at 0.6 and 0.8 gives y1
        // = 40 and y2 = 20, so the zones cover rows 40 to 100, 20 to 40 and 0 to 20. They follow
        // each other like this while the first switch value is not above the second.
        const short y1 = Rounded(h * (1.0 - s1));
        const short y2 = Rounded((1.0 - s2) * h);
        m_ZoneRects[0] = ZURect<short>(y1, 0, h, w);
        m_ZoneRects[1] = ZURect<short>(y2, 0, y1, w);
        m_ZoneRects[2] = ZURect<short>(0, 0, y2, w);
    } else {
        // The same division from left to right: a width of 200 with 0.6 and 0.8 gives the borders
        // 120 and 160.
        const short x1 = Rounded(w * s1);
        const short x2 = Rounded(w * s2);
        m_ZoneRects[0] = ZURect<short>(0, 0, h, x1);
        m_ZoneRects[1] = ZURect<short>(0, x1, h, x2);
        m_ZoneRects[2] = ZURect<short>(0, x2, h, w);
    }
}

void ZCPolygonMeter::UpdatePointerSelf(int)
{
    // The index is ignored, as the first registration alone drives the level. Without one the last
    // level stays.
    if (!m_Registrations.empty())
        m_Level = CalculateVUValueByParamValue(m_Registrations.front().GetValue());
}

int ZCPolygonMeter::GetDrawVUMeterInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>* zones,
                                               const ZCRGBAColor* colors, EControlDirection direction, double level)
{
    if (zones == nullptr || colors == nullptr)
        return 0;
    // The lit area runs from the low end of the meter up to the level. Its full size comes from
    // the outer edges of the first and last zone, so the zones must be laid out first. At level
    // 0.7 and height 100 it covers rows 30 to 100; with borders at 40 and 20 the first zone is
    // filled, the second is lit from 30 to 40, and the third stays dark.
    ZURect<short> lit;
    if (direction == eDirectionVertical)
        lit = ZURect<short>(Rounded((1.0 - level) * zones[0].bottom), 0, zones[0].bottom, zones[2].right);
    else
        lit = ZURect<short>(0, 0, zones[2].bottom, Rounded(zones[2].right * level));
    for (int i = 0; i < 3; ++i) {
        ZURect<short> part;
        // A zone that the lit area does not reach has no intersection and writes nothing.
        if (zones[i].GetIntersection(lit, part))
            writer.DrawSolidRect(colors[i], part);
    }
    return 0;
}

int ZCPolygonMeter::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_DrawBackground)
        writer.DrawSolidRect(m_BackgroundColor, m_BackgroundRect);
    if (m_Level != 0.0)
        GetDrawVUMeterInstructions(writer, m_ZoneRects, m_MeterColors, static_cast<EControlDirection>(m_Direction),
                                   m_Level);
    GetDrawInstructionsParamsData(writer);
    return 0;
}

ZTBufferChain* ZCPolygonMeter::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    ZTBufferChain* chain = ZCGUIControl::MouseDownSelf(event, limits, handled);
    const bool* modifiers = event.GetKeyModifiers();
    // Registrations that the modifiers mark for a reset are passed over; the others go up by 1.0,
    // and their buffers follow those of the base class.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterMouseDown, modifiers));
    return chain;
}

bool ZCPolygonMeter::DoYouIntersectSelf(const ZURect<short>&, Event*) const
{
    return false;
}

void ZCPolygonMeter::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "MeterColor1"))
                XML::ReadFromXML_ZCRGBAColor(child, m_MeterColors[0]);
            else if (IsNamed(child, "MeterColor2"))
                XML::ReadFromXML_ZCRGBAColor(child, m_MeterColors[1]);
            else if (IsNamed(child, "MeterColor3"))
                XML::ReadFromXML_ZCRGBAColor(child, m_MeterColors[2]);
            else if (IsNamed(child, "ColorSwitchValues")) {
                // The values in the element are real-world ones, so the old list goes and the flag
                // is lowered. If the flag stayed set, the next finish would take the new values
                // for fractions and skip the conversion.
                m_SwitchValues.clear();
                m_SwitchValuesAsStates = false;
                XML::ReadFromXML_Float_Vector(child, m_SwitchValues);
            } else if (IsNamed(child, "BackgroundColor")) {
                XML::ReadFromXML_ZCRGBAColor(child, m_BackgroundColor);
                m_DrawBackground = true;
            } else
                ReadFromXMLCustom(child);
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCPolygonMeter::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::WriteToXML_ZCRGBAColor(m_MeterColors[0], XML::AppendNewElement(*element, "MeterColor1"));
        XML::WriteToXML_ZCRGBAColor(m_MeterColors[1], XML::AppendNewElement(*element, "MeterColor2"));
        XML::WriteToXML_ZCRGBAColor(m_MeterColors[2], XML::AppendNewElement(*element, "MeterColor3"));
        // Reading the colour turns the background on.
        if (m_DrawBackground)
            XML::WriteToXML_ZCRGBAColor(m_BackgroundColor, XML::AppendNewElement(*element, "BackgroundColor"));
        // Real-world values again; as read while they are not states.
        std::vector<double> values = m_SwitchValues;
        // The reverse of the step in FinishCreateSelf: a stored 0.6 goes in as state 600. The work
        // is done on a copy, so the meter keeps its fractions after writing.
        if (m_SwitchValuesAsStates && !m_Registrations.empty())
            for (size_t i = 0; i < values.size() && i < 2; ++i)
                values[i] = m_Registrations.front().StateToRealWorld(1000.0 * values[i]);
        XML::WriteToXML_Float_Vector(values, XML::AppendNewElement(*element, "ColorSwitchValues"));
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
