#pragma once
// The push button ("TextKnob"): a plain control that, when its description
// asks for "SupportMouseDown", steps its parameters by one state on every
// mouse-down. Toolbar buttons derive from it; the control button
// (controls/CButton_CTRL_X.h) adds the plain drag shared with the arc.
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

TOLVA_END_NAMESPACE
