#pragma once
// The image level meter: a foreground picture clipped to the level of its
// parameter over a background picture, or a sequence of frames for a
// display-only parameter. Its drawing routine also draws the slider's fill.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CVuMeter_X : public ZCGUIControl {
public:
    explicit CVuMeter_X(CStandardGUI_X* gui);
    CVuMeter_X(const CVuMeter_X& other);
    CVuMeter_X& operator=(const CVuMeter_X& other);
    ~CVuMeter_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    // A rubber band never takes the meter; selection tests keep the
    // control's own slot.
    using ZCGUIControl::DoYouIntersectSelf;
    virtual bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event) const;

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // The state clamped into 0..1000, as a fraction.
    static double CalculateVUValueByParamValue(double state);
    // Background whole, then the foreground clipped to the level (or the
    // Disabled selection image whole); positions relative to the frame of
    // rect. The level is taken as given. 0.
    static int GetDrawVUMeterInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect,
                                          ZCBaseImageVector& background, ZCBaseImageVector& foreground,
                                          ZCBaseImageVector& selection, EControlDirection direction, double level,
                                          bool disabled);

    double GetVULevel() const { return m_VULevel; }
    bool IsUsedAsFillControl() const { return m_UsedAsFillControl; }

protected:
    double m_VULevel = 0.0;
    bool m_UsedAsFillControl = false;
};

TOLVA_END_NAMESPACE
