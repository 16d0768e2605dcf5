#pragma once
// A toggle ("AutoTrim") that applies the algorithm's pending automatic trim
// when pressed and shows the amount in its value window.
#include "controls/CToggle_X.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class ZCMeterManager;

class TOLVA_API ZCAutoTrimButton : public CToggle_X {
public:
    // Keeps the meter manager of the GUI's algorithm (not owned).
    explicit ZCAutoTrimButton(CStandardGUI_X* gui);
    ZCAutoTrimButton(const ZCAutoTrimButton& other);
    ~ZCAutoTrimButton() override;

    // A copy that builds its own native menu, as a toggle's does.
    ZCBaseControl* Clone() const override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    ZCMeterManager* GetMeterManager() const { return m_MeterManager; }

protected:
    ZCMeterManager* m_MeterManager = nullptr;
};

TOLVA_END_NAMESPACE
