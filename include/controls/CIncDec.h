#pragma once
// Repeat buttons built on the toggle. The increment/decrement button
// ("IncDec") steps its parameters by a constant at the press and then again
// while held, first slowly and then faster, from a timer on the UI thread.
// The fixed-state toggle ("FixedStateToggleWithOff") puts each parameter
// into its registration's fixed state, or back to 0 when it holds it.
#include "controls/CToggle_X.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCTimer.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CIncDec : public CToggle_X, public Utils::ZCTimer {
public:
    static constexpr double kIncDecDefaultTimerInterval = 0.1;
    static constexpr double kIncDecDefaultConstant = 1.0;
    static constexpr double kIncDecDefaultRates[2] = {0.6, 0.1};
    static constexpr double kIncDecDefaultWhenToChangeRate = 0.6;

    explicit CIncDec(CStandardGUI_X* gui);
    // Every setting; the copy's timer is its own and not running.
    CIncDec(const CIncDec& other);
    CIncDec& operator=(const CIncDec&) = delete;
    ~CIncDec() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    // One step of every registration.
    virtual ZTBufferChain* UpdateValue();

    // Each tick: a step when the current rate's time has passed while the
    // pointer is on the button, sent at once.
    void YourCallbackFunc() override;

    double GetConstant() const { return m_Constant; }
    const std::vector<double>& GetRates() const { return m_Rates; }
    const std::vector<double>& GetWhenToChangeRates() const { return m_WhenToChangeRates; }
    int GetRateIndex() const { return m_RateIndex; }
    bool IsInside() const { return m_Inside; }

protected:
    // The chain sent and freed through the GUI, or the algorithm without one.
    void ExecuteAndDispose(ZTBufferChain* chain);

    double m_Constant = kIncDecDefaultConstant;
    bool m_Inside = false;
    ZCPoint2D<short> m_MousePos;
    double m_Elapsed = 0.0;
    int m_Ticks = 0;
    int m_RateIndex = 0;
    std::vector<double> m_Rates;
    std::vector<double> m_WhenToChangeRates;
};

class TOLVA_API CFixedStateToggleWithOff : public CToggle_X {
public:
    explicit CFixedStateToggleWithOff(CStandardGUI_X* gui);
    CFixedStateToggleWithOff(const CFixedStateToggleWithOff& other);
    CFixedStateToggleWithOff& operator=(const CFixedStateToggleWithOff&) = delete;
    ~CFixedStateToggleWithOff() override;

    ZCBaseControl* Clone() const override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
};

TOLVA_END_NAMESPACE
