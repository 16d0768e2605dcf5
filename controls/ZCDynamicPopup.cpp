/*
 * Shows a popup menu supplied by an algorithm parameter and sends the chosen item back to the
 * parameters registered on the control. MouseDownSelf does the whole job in one call: it picks the
 * registration that opens the menu, runs the menu through PluginViewManager, and returns the
 * resulting value changes as one buffer chain. While the menu runs, m_MenuOpen is true, and
 * GetDrawInstructions uses it to choose between the pushed and the released image. Both images
 * come from XML and are written back to it by the same two slot numbers.
 */
#include "controls/ZCDynamicPopup.h"

#include "algorithm/cALGORITHM.h"
#include "controls/CPopup_X.h"
#include "foundation/UtilsCursors.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "params/ZCParamExtensionMenu.h"
#include "views/NativeMenus.h"
#include "views/PluginViewManager.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// Slot numbers in m_PopupImages, which the constructor creates with two slots. Reading, writing
// and drawing share them, so they must stay below 2.
constexpr unsigned kPushedImage = 0;
constexpr unsigned kReleasedImage = 1;

} // namespace

ZCDynamicPopup::ZCDynamicPopup(CStandardGUI_X* gui) : ZCGUIControl(gui), m_PopupImages(ContainerVariable(), 2)
{
    m_Direction = eDirectionToggle;
}

ZCDynamicPopup::ZCDynamicPopup(const ZCDynamicPopup& other)
    : ZCGUIControl(other), m_MenuRef(other.m_MenuRef), m_MenuOpen(other.m_MenuOpen), m_PopupImages(other.m_PopupImages)
{
}

ZCDynamicPopup::~ZCDynamicPopup() = default;

ZCBaseControl* ZCDynamicPopup::Clone() const
{
    // A copy that throws gives nullptr instead of passing the exception on, so the caller has to
    // check the result.
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCDynamicPopup(*this); });
}

void ZCDynamicPopup::FinishCreateSelf()
{
    SetSelectableFlag(eSelectableNoMultipleSelection, true);
}

void ZCDynamicPopup::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (std::strcmp(child->GetNameText(), "Image") != 0) {
            ReadFromXMLCustom(child);
            continue;
        }
        std::string type;
        child->GetAttrib("Type", type);
        const bool pushed = type == "Pushed";
        // An Image element of another Type is dropped here and does not go to ReadFromXMLCustom,
        // which gets the elements with other names.
        if (!pushed && type != "Released")
            continue;
        std::unique_ptr<ZCBaseImage> image(new (std::nothrow) ZCBaseImage(ContainerVariable()));
        if (image == nullptr)
            continue;
        image->ReadFromXML(child);
        // The list owns the image only after InsertImage reports eNoErr. On failure the unique_ptr
        // still holds it and deletes it at the end of the loop pass.
        if (m_PopupImages.InsertImage(image.get(), pushed ? kPushedImage : kReleasedImage) == eNoErr)
            image.release();
    }
}

XML::CXMLElement* ZCDynamicPopup::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        for (unsigned index : {kPushedImage, kReleasedImage}) {
            // A slot without a usable image writes nothing, so reading the result back leaves that
            // slot as it was.
            if (!m_PopupImages.IsImageLoadable(index))
                continue;
            XML::CXMLElement* image = XML::AppendNewElement(*element, "Image");
            m_PopupImages.GetImagePtr(index, 0)->WriteToXML(image);
            image->SetAttrib("Type", index == kPushedImage ? "Pushed" : "Released");
        }
        return eNoErr;
    });
    return element;
}

// Runs a complete mouse down, menu included, when the finger lifts, and then the mouse up. The
// press has its own statement because the order in which function arguments are evaluated is not
// fixed, and the press must come first.
ZTBufferChain* ZCDynamicPopup::TouchUp(Event& event)
{
    bool hide = true;
    ZTBufferChain* down = MouseDown(event, nullptr, hide);
    return Chain(down, MouseUp(event));
}

ZTBufferChain* ZCDynamicPopup::MouseDownSelf(Event& event, Limits*, bool& handled)
{
    // Set before the menu runs so that a redraw during the popup shows the pushed image. Every
    // path below reaches the line that clears it.
    m_MenuOpen = true;
    ZTBufferChain* chain = nullptr;
    const bool* buttons = event.GetMouseButtonPressed();
    const bool* modifiers = event.GetKeyModifiers();
    const bool left = buttons[PluginViewManager::eMouseButtonLeft];
    const bool right = buttons[PluginViewManager::eMouseButtonRight];
    ZCParamRegistrationData* opener = nullptr;
    if (IsInside(event.GetMouseLocation()))
        for (ZCParamRegistrationData& r : m_Registrations)
            if ((right && r.GetRegisterFlag(eRegisterPopUpRightButton)) ||
                (left && r.IsRegisteredToType(eRegisterPopUp, modifiers))) {
                // The first match in registration order wins. A right click needs just the
                // register flag, while a left click must also fit the modifier keys held. Outside
                // the control no opener is set and no menu appears.
                opener = &r;
                break;
            }
    cALGORITHM* algorithm = opener != nullptr ? opener->GetAlgorithm() : nullptr;
    // The parameter index is checked before the extension is requested. An extension of another
    // type makes the cast give nullptr, and then the whole menu part is skipped.
    auto* extension = algorithm != nullptr && algorithm->IsParamIndex(opener->GetParamID())
                          ? dynamic_cast<ZCParamExtensionMenu*>(algorithm->GetParamExtension(opener->GetParamID()))
                          : nullptr;
    if (extension != nullptr) {
        PluginViewManager::ZCMenuItemInfo record;
        bool markCurrent = true;
        Utils::InitCursor();
        extension->PrepareMenu(&event);
        extension->PreActivate(record, markCurrent);
        // Read after PrepareMenu and PreActivate, so that a menu set up by those calls is the one
        // shown.
        m_MenuRef = extension->GetZCMenuRef();
        ZSPluginView* view = m_GUI != nullptr ? m_GUI->GetPluginView() : nullptr;
        ZCPoint2D<short> place;
        if (GetControlFlag(ePopupAppearOnMousePos)) {
            ZCPoint2D<short> screen;
            Utils::GetCursorPos(screen);
            PluginViewManager::PVMGlobalToLocal(view, screen, place);
        } else {
            // Without the mouse position flag the menu hangs from the lower left corner of the
            // control, measured from the parent window. With left 40, bottom 60 and an offset of
            // (10, 5) the place is (30, 55).
            const ZCPoint2D<short> offset = event.GetParentWindowOffset();
            place = ZCPoint2D<short>(static_cast<short>(m_DrawableRect.left - offset.x),
                                     static_cast<short>(m_DrawableRect.bottom - offset.y));
        }
        ZSMenu* chosenMenu = nullptr;
        const int result = PluginViewManager::ActivatePopup(m_MenuRef, view, place, chosenMenu, record, markCurrent);
        // A cancelled menu counts here as well, since it also took over the mouse; other results
        // leave the event flag alone.
        if (result == eNoErr || result == eUserCanceled)
            event.SetModalWindowOnMouseDownFlag(true);
        // The userData pointer carries a number, not an address. The extension receives its low 16
        // bits, the parameters the full value as a double. The state is set whatever the result
        // was, but the parameters change on eNoErr alone.
        const intptr_t data = reinterpret_cast<intptr_t>(record.userData);
        extension->SetCurrentState(static_cast<int16_t>(data));
        if (result == eNoErr) {
            // The right button passes no modifiers, in line with the search above, which ignores
            // them for that button. If both buttons are down, the right one decides.
            const bool none[kModifierCount] = {false, false, false, false};
            for (ZCParamRegistrationData& r : m_Registrations) {
                if (right)
                    chain = Chain(chain, r.SetParamValue(double(data), eRegisterPopUpRightButton, none));
                else if (left)
                    chain = Chain(chain, r.SetParamValue(double(data), eRegisterPopUp, modifiers));
            }
        }
        extension->MenuSelect();
        if (extension->GetDestroyMenuAfterActivate())
            extension->DestroyMenu();
    }
    m_MenuOpen = false;
    handled = false;
    return chain;
}

ZTBufferChain* ZCDynamicPopup::MouseOverSelf(Event& event, bool over, bool*)
{
    CPopup_X::UpdatePopupCursor(*this, event, over);
    return nullptr;
}

int ZCDynamicPopup::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The test is made for the current state alone: with a released image but no pushed one, an
    // open menu falls back to the default drawing, provided eDefaultDraw is set.
    const unsigned index = m_MenuOpen ? kPushedImage : kReleasedImage;
    if (m_PopupImages.IsImageLoadable(index)) {
        writer.Remark("Selection bitmap");
        writer.DrawPNG(m_PopupImages.GetImagePtr(index, 0)->GetResID());
    } else if (GetControlFlag(eDefaultDraw)) {
        GetDrawInstructionsDefaultSelectionLevel(writer, m_DrawableRect);
    }
    ZCGUIControl::GetDrawInstructions(writer);
    return 0;
}

TOLVA_END_NAMESPACE
