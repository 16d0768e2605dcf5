/*
 * Runs a button that steps its parameters on a press or, when momentary, holds them at 1 while
 * pressed and sends 0 on release. The mouse methods keep m_Pushed in step with the pointer, and
 * GetDrawInstructions picks the released or pushed image from it. The popup menu base gets its
 * share of reading, writing, presses and releases after the button has done its own work.
 */
#include "controls/CToggle_X.h"

#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// These are positions in m_ButtonImages, which the constructor creates with two places; the
// reader, writer and drawing code all have to use the same ones.
constexpr unsigned kReleasedImage = 0;
constexpr unsigned kPushedImage = 1;

} // namespace

CToggle_X::CToggle_X(CStandardGUI_X* gui) : ZCGUIControl(gui), m_ButtonImages(ContainerVariable(), 2)
{
    m_Direction = eDirectionToggle;
}

CToggle_X::CToggle_X(const CToggle_X& other)
    : ZCGUIControl(other), CPopupMenu_X(other), m_ButtonImages(other.m_ButtonImages), m_Pushed(other.m_Pushed)
{
}

CToggle_X::~CToggle_X() = default;

ZCBaseControl* CToggle_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CToggle_X(*this);
        copy->PostClone();
        return copy;
    });
}

bool CToggle_X::KeepsPushedState() const
{
    // Without either flag m_Pushed is not set by the mouse and no button image is drawn.
    return GetControlFlag(eTextTempTouch) || GetControlFlag(eMomentary);
}

void CToggle_X::FinishCreateSelf()
{
    m_Pushed = false;
    CPopupMenu_X::FinishCreateSelf();
}

void CToggle_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr || std::strcmp(child->GetNameText(), "Image") != 0)
            continue;
        std::string type;
        child->GetAttrib("Type", type);
        const bool released = type == "Released";
        // Images of other types are offered to ReadFromXMLCustom instead of being dropped.
        if (!released && type != "Pushed") {
            ReadFromXMLCustom(child);
            continue;
        }
        std::unique_ptr<ZCBaseImage> image(new (std::nothrow) ZCBaseImage(ContainerVariable()));
        if (image == nullptr)
            continue;
        image->ReadFromXML(child);
        // The list owns the image only once it has accepted it. After an error the unique_ptr
        // keeps it and frees it at the end of this pass.
        if (m_ButtonImages.InsertImage(image.get(), released ? kReleasedImage : kPushedImage) == eNoErr)
            image.release();
    }
    CPopupMenu_X::ReadFromXMLWithAlgSelf(element, algorithm);
}

void CToggle_X::UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* CToggle_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        const struct {
            unsigned index;
            const char* type;
        } images[] = {{kReleasedImage, "Released"}, {kPushedImage, "Pushed"}};
        for (const auto& entry : images) {
            if (!m_ButtonImages.IsImageLoadable(entry.index))
                continue;
            auto child = std::make_unique<XML::CXMLElement>("Image", "");
            child->SetAttrib("Type", entry.type);
            m_ButtonImages.GetImagePtr(entry.index)->WriteToXML(child.get());
            // The child is released after push_back has returned, so it is still freed if the
            // insertion throws.
            element->push_back(child.get());
            child.release();
        }
        return eNoErr;
    });
    CPopupMenu_X::WriteToXMLWithAlgSelf(element, algorithm);
    return element;
}

ZTBufferChain* CToggle_X::TouchDown(Event& event, Limits* limits, bool& handled)
{
    // The flag must be down for the call below, or this press itself would be skipped.
    SetSkipNextMouseDown(false);
    ZTBufferChain* chain = MouseDown(event, limits, handled);
    // The mouse-down the system makes of the touch is then skipped.
    SetSkipNextMouseDown(true);
    return chain;
}

ZTBufferChain* CToggle_X::MouseDownSelf(Event& event, Limits*, bool&)
{
    if (KeepsPushedState())
        m_Pushed = true;
    const bool* modifiers = event.GetKeyModifiers();
    const bool right = event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonRight];
    const bool momentary = GetControlFlag(eMomentary);
    bool rightHasMenu = false;
    // One registration with the right-button popup is enough to keep a right click from changing
    // any parameter registered for mouse down.
    for (const ZCParamRegistrationData& r : m_Registrations)
        rightHasMenu = rightHasMenu || r.GetRegisterFlag(eRegisterPopUpRightButton);
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (NeedToResetParam(modifiers, r))
            continue;
        // The right button belongs to the popup menu.
        if (rightHasMenu && right && r.GetRegisterFlag(eRegisterMouseDown))
            continue;
        // A momentary button sets the value to 1 whatever it was; the others add 1 to it, so each
        // press moves one step on.
        chain = Chain(chain, momentary ? r.SetParamValue(1, eRegisterMouseDown, modifiers)
                                       : r.OffsetParamValue(1, eRegisterMouseDown, modifiers));
    }
    CPopupMenu_X::MouseDownSelf(&event);
    return chain;
}

ZTBufferChain* CToggle_X::MouseDragSelf(Event& event, double, double, Limits*)
{
    if (!event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft])
        return nullptr;
    // The button comes up when the pointer leaves it and goes down again when it returns, as long
    // as the left button is held.
    if (KeepsPushedState())
        m_Pushed = m_DrawableRect.PointInRect(event.GetMouseLocation());
    if (!GetControlFlag(eMomentary))
        return nullptr;
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    // A momentary parameter follows the picture during the drag: 0 outside the button and 1 back
    // inside.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.SetParamValue(m_Pushed ? 1 : 0, eRegisterMouseDown, modifiers));
    return chain;
}

ZTBufferChain* CToggle_X::MouseUpSelf(Event& event)
{
    ZTBufferChain* chain = nullptr;
    if (KeepsPushedState()) {
        // The release applies wherever the pointer is, so a momentary parameter gets its 0 even if
        // the drag ended outside.
        m_Pushed = false;
        if (GetControlFlag(eMomentary)) {
            const bool* modifiers = event.GetKeyModifiers();
            for (ZCParamRegistrationData& r : m_Registrations)
                if (!NeedToResetParam(modifiers, r))
                    chain = Chain(chain, r.SetParamValue(0, eRegisterMouseDown, modifiers));
        }
    }
    return Chain(chain, CPopupMenu_X::MouseUpSelf(&event));
}

int CToggle_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The button image is written before the base class draws, so it lies underneath. A disabled
    // control shows neither image.
    if (!IsDisabled() && KeepsPushedState()) {
        const unsigned index = m_Pushed ? kPushedImage : kReleasedImage;
        if (const ZCBaseImage* image = m_ButtonImages.GetImagePtr(index))
            writer.DrawPNG(image->GetResID());
    }
    return ZCGUIControl::GetDrawInstructions(writer);
}

TOLVA_END_NAMESPACE
