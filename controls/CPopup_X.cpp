/*
 * Draws a popup button, opens its menu on a mouse press and sets the cursor while the pointer is
 * over it. Setup, XML and the menu itself are handed to CPopupMenu_X, and this class adds the
 * pressed look and the cursor choice around those calls. The link between the two is m_MenuOpen:
 * the press handler holds it true while the menu call runs, and drawing reads it to pick the image
 * level.
 */
#include "controls/CPopup_X.h"

#include "foundation/UtilsCursors.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLElement.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

CPopup_X::CPopup_X(CStandardGUI_X* gui, short) : ZCGUIControl(gui)
{
    m_Direction = eDirectionToggle;
}

CPopup_X::CPopup_X(const CPopup_X& other) : ZCGUIControl(other), CPopupMenu_X(other), m_MenuOpen(other.m_MenuOpen) {}

CPopup_X::~CPopup_X() = default;

ZCBaseControl* CPopup_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CPopup_X(*this);
        copy->PostClone();
        return copy;
    });
}

void CPopup_X::FinishCreateSelf()
{
    m_MenuOpen = false;
    SetSelectableFlag(eSelectableNoMultipleSelection, true);
    CPopupMenu_X::FinishCreateSelf();
}

void CPopup_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return;
    CPopupMenu_X::ReadFromXMLWithAlgSelf(element, algorithm);
    // The two menu elements are kept from ReadFromXMLCustom; other children go there once the base
    // class has had the element.
    for (const XML::CXMLElement* child : *element)
        if (child != nullptr && std::strcmp(child->GetNameText(), "PopulateMenuFromParameter") != 0 &&
            std::strcmp(child->GetNameText(), "MenuItemList") != 0)
            ReadFromXMLCustom(child);
}

XML::CXMLElement* CPopup_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    CPopupMenu_X::WriteToXMLWithAlgSelf(element, algorithm);
    return element;
}

ZTBufferChain* CPopup_X::MouseDownSelf(Event& event, Limits*, bool&)
{
    // Set before the menu call and cleared after it, so that a redraw during the call picks the
    // selected level. A press outside the control opens nothing.
    m_MenuOpen = true;
    if (IsInside(event.GetMouseLocation()))
        CPopupMenu_X::MouseDownSelf(&event);
    m_MenuOpen = false;
    return nullptr;
}

ZTBufferChain* CPopup_X::MouseUpSelf(Event& event)
{
    return CPopupMenu_X::MouseUpSelf(&event);
}

void CPopup_X::UpdatePopupCursor(ZCGUIControl& control, const Event& event, bool over)
{
    // Without this flag the cursor is left as it is, not even reset.
    if (!control.GetControlFlag(eDisplayCursor))
        return;
    const ZCBaseControl::ParamDataVec& registrations = control.GetParamDataVec();
    CStandardGUI_X* gui = control.GetGUI();
    Platform::CursorObject* cursor = gui != nullptr ? gui->GetGUICursor(kPopupCursorIndex) : nullptr;
    const bool* modifiers = event.GetKeyModifiers();
    // Only the first registration decides, so the empty test must come before front(). A missing
    // GUI or cursor ends in InitCursor.
    if (over && !registrations.empty() && cursor != nullptr &&
        (registrations.front().IsRegisteredToType(eRegisterPopUpRightButton, modifiers) ||
         registrations.front().IsRegisteredToType(eRegisterPopUp, modifiers)))
        Utils::SetCursor(cursor);
    else
        Utils::InitCursor();
}

ZTBufferChain* CPopup_X::MouseOverSelf(Event& event, bool over, bool*)
{
    UpdatePopupCursor(*this, event, over);
    return nullptr;
}

int CPopup_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (IsDisabled()) {
        GetDrawInstructionsSelectionBitmap(writer);
    } else {
        const unsigned level = m_MenuOpen ? eSelectLevelSelected : eSelectLevelIdle;
        if (m_SelectionImages.IsImageLoadable(level)) {
            writer.Remark("Selection bitmap");
            writer.DrawPNG(m_SelectionImages.GetImagePtr(level)->GetResID());
        } else if (GetControlFlag(eDefaultDraw)) {
            // Drawing is relative to the control: a selection at left 110 in a control at left 100
            // is drawn at 10.
            ZURect<short> rect = GetSelectionBitmapRect();
            rect.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
            GetDrawInstructionsDefaultSelectionLevel(writer, rect);
        }
    }
    GetDrawInstructionsParamsData(writer);
    return 0;
}

TOLVA_END_NAMESPACE
