#pragma once
// The control of a "Control_List" entry that names only an automation type:
// it holds the entry's name and place in the control list, draws nothing of
// its own and writes the element it stands for back unchanged.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CDummyControl : public ZCGUIControl {
public:
    // Named "Dummy" until the GUI gives it the entry's name.
    explicit CDummyControl(CStandardGUI_X* gui);
    CDummyControl(const CDummyControl& other);
    CDummyControl(CDummyControl&& other);
    ~CDummyControl() override;

    ZCBaseControl* Clone() const override;
    // Keeps a copy of the element and reads nothing from it; the automation
    // manager reads such entries.
    void ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList) override;
    // The kept element as it was read; the control's own form without one.
    XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm) override;

    bool HasElement() const { return m_HasElement; }

private:
    XML::CXMLElement m_Element;
    bool m_HasElement = false;
};

TOLVA_END_NAMESPACE
