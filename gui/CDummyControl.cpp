#include "gui/CDummyControl.h"

#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

CDummyControl::CDummyControl(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Name = "Dummy";
}

CDummyControl::CDummyControl(const CDummyControl& other)
    : ZCGUIControl(other), m_Element(other.m_Element), m_HasElement(other.m_HasElement)
{
}

// Moving copies, as for every control.
CDummyControl::CDummyControl(CDummyControl&& other) : CDummyControl(static_cast<const CDummyControl&>(other)) {}

CDummyControl::~CDummyControl() = default;

ZCBaseControl* CDummyControl::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CDummyControl(*this); });
}

void CDummyControl::ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM*, bool)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        m_Element = *element;
        m_HasElement = true;
        return eNoErr;
    });
}

XML::CXMLElement* CDummyControl::WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    if (!m_HasElement)
        return ZCGUIControl::WriteToXMLWithAlg(element, algorithm);
    Detail::NoThrowCode([&] {
        *element = m_Element;
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
