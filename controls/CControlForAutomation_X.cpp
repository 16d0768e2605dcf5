/*
 * Holds a step count and a discrete-step flag that travel through XML and draws nothing itself.
 * Reading picks out those two settings and passes other children to ReadFromXMLCustom. Writing
 * leaves out settings that are zero or false, so an absent element and a default value mean the
 * same.
 */
#include "controls/CControlForAutomation_X.h"

#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

CControlForAutomation_X::CControlForAutomation_X(CStandardGUI_X* gui) : ZCGUIControl(gui) {}
CControlForAutomation_X::CControlForAutomation_X(const CControlForAutomation_X& other) = default;
CControlForAutomation_X& CControlForAutomation_X::operator=(const CControlForAutomation_X& other) = default;
CControlForAutomation_X::~CControlForAutomation_X() = default;

ZCBaseControl* CControlForAutomation_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CControlForAutomation_X(*this); });
}

void CControlForAutomation_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (std::strcmp(child->GetNameText(), "Steps") == 0)
                XML::ReadFromXML_Int(child, m_Steps);
            else if (std::strcmp(child->GetNameText(), "DiscreteStep") == 0)
                m_DiscreteStep = true;
            else
                ReadFromXMLCustom(child);
        }
        return eNoErr;
    });
}

XML::CXMLElement* CControlForAutomation_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // Zero steps write no element.
        if (m_Steps != 0)
            XML::AppendNewElement(*element, "Steps", std::to_string(m_Steps).c_str());
        if (m_DiscreteStep)
            XML::AppendNewElement(*element, "DiscreteStep");
        return eNoErr;
    });
    return element;
}

// Returns 0 without touching the writer, so the control adds nothing to the stream.
int CControlForAutomation_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return 0;
}

TOLVA_END_NAMESPACE
