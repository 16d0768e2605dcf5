#include "gui/CButton_X.h"

#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

CButton_X::CButton_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

CButton_X::CButton_X(const CButton_X& other) = default;
CButton_X& CButton_X::operator=(const CButton_X& other) = default;
CButton_X::~CButton_X() = default;

ZCBaseControl* CButton_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CButton_X(*this); });
}

void CButton_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    // By presence: the element's text is not looked at.
    for (const XML::CXMLElement* child : *element)
        if (child != nullptr && std::strcmp(child->GetNameText(), "SupportMouseDown") == 0)
            m_SupportMouseDown = true;
}

XML::CXMLElement* CButton_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr || !m_SupportMouseDown)
        return element;
    Detail::NoThrowCode([&] {
        auto child = std::make_unique<XML::CXMLElement>("SupportMouseDown", "");
        element->push_back(child.get());
        child.release();
        return eNoErr;
    });
    return element;
}

ZURect<short> CButton_X::GetMouseDragRect() const
{
    return ZURect<short>(0, 0, 200, 200);
}

ZTBufferChain* CButton_X::MouseDownSelf(Event& event, Limits* limits, bool& hideMouse)
{
    ZTBufferChain* chain = nullptr;
    if (m_SupportMouseDown) {
        const bool* modifiers = event.GetKeyModifiers();
        for (ZCParamRegistrationData& r : m_Registrations) {
            if (NeedToResetParam(modifiers, r))
                continue;
            chain = Chain(chain, r.OffsetParamValue(1, eRegisterMouseDown, modifiers));
        }
    }
    return Chain(chain, ZCGUIControl::MouseDownSelf(event, limits, hideMouse));
}

TOLVA_END_NAMESPACE
