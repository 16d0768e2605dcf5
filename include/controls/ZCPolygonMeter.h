#pragma once
// A level meter of solid rectangles: three colour zones split at two switch
// values, each filled up to the level of the first registered parameter.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCPolygonMeter : public ZCGUIControl {
public:
    explicit ZCPolygonMeter(CStandardGUI_X* gui);
    ZCPolygonMeter(const ZCPolygonMeter& other);
    ZCPolygonMeter& operator=(const ZCPolygonMeter& other);
    ~ZCPolygonMeter() override;

    ZCBaseControl* Clone() const override;
    // Zones from the switch values, which become states / 1000. Without a
    // registration the zones stay empty; a missing switch value counts as 1.
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    // A rubber band never takes the meter.
    using ZCGUIControl::DoYouIntersectSelf;
    virtual bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event) const;

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // The value clamped into 0..1000, as a fraction.
    static double CalculateVUValueByParamValue(double value);
    // zones and colours each point at the first of three. 0.
    static int GetDrawVUMeterInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>* zones,
                                          const ZCRGBAColor* colors, EControlDirection direction, double level);

    double GetLevel() const { return m_Level; }
    bool GetDrawBackground() const { return m_DrawBackground; }
    const ZURect<short>& GetZoneRect(unsigned i) const { return m_ZoneRects[i < 3 ? i : 2]; }
    const ZURect<short>& GetBackgroundRect() const { return m_BackgroundRect; }
    const ZCRGBAColor& GetMeterColor(unsigned i) const { return m_MeterColors[i < 3 ? i : 2]; }
    const ZCRGBAColor& GetBackgroundColor() const { return m_BackgroundColor; }
    const std::vector<double>& GetSwitchValues() const { return m_SwitchValues; }

protected:
    double m_Level = 0.0;
    bool m_DrawBackground = false;
    ZURect<short> m_ZoneRects[3];
    ZURect<short> m_BackgroundRect;
    ZCRGBAColor m_MeterColors[3] = {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
    ZCRGBAColor m_BackgroundColor{0, 0, 0, 255};
    std::vector<double> m_SwitchValues;
    // The first two switch values are states / 1000 (after finishing).
    bool m_SwitchValuesAsStates = false;
};

TOLVA_END_NAMESPACE
