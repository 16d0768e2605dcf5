#pragma once
// The push button ("TextKnob"): a plain control that, when its description
// asks for "SupportMouseDown", steps its parameters by one state on every
// mouse-down. Toolbar buttons derive from it; the control button adds the
// plain drag shared with the arc.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CButton_X : public ZCGUIControl {
public:
    explicit CButton_X(CStandardGUI_X* gui);
    CButton_X(const CButton_X& other);
    CButton_X& operator=(const CButton_X& other);
    ~CButton_X() override;

    ZCBaseControl* Clone() const override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // {0, 0, 200, 200}.
    ZURect<short> GetMouseDragRect() const override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;

    bool SupportsMouseDown() const { return m_SupportMouseDown; }

protected:
    bool m_SupportMouseDown = false;
};

// A button dragged like the arc: each registration's vertical and
// horizontal deltas as given, no sensitivity factor.
class TOLVA_API CButton_CTRL_X : public CButton_X {
public:
    explicit CButton_CTRL_X(CStandardGUI_X* gui);
    CButton_CTRL_X(const CButton_CTRL_X& other);
    CButton_CTRL_X& operator=(const CButton_CTRL_X& other);
    ~CButton_CTRL_X() override;

    ZCBaseControl* Clone() const override;
    ZTBufferChain* MouseDrag(Event& event, double dx, double dy, Limits* limits) override;
};

TOLVA_END_NAMESPACE
