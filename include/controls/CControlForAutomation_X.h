#pragma once
// A control that draws nothing ("ControlForAutomation"): it lets the host's
// automation and the control lists reach a parameter without a visible
// element. "Steps" and "DiscreteStep" are kept for the plug-in's code.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCGUIControl.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CControlForAutomation_X : public ZCGUIControl {
public:
    explicit CControlForAutomation_X(CStandardGUI_X* gui);
    CControlForAutomation_X(const CControlForAutomation_X& other);
    CControlForAutomation_X& operator=(const CControlForAutomation_X& other);
    ~CControlForAutomation_X() override;

    ZCBaseControl* Clone() const override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // Writes nothing.
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    int32_t GetSteps() const { return m_Steps; }
    bool IsDiscreteStep() const { return m_DiscreteStep; }

protected:
    int32_t m_Steps = 0;
    bool m_DiscreteStep = false;
};

TOLVA_END_NAMESPACE
