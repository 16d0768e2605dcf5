/*
 * Implements a toolbar button that shows one of three images and an optional text window. Reading
 * from XML fills the image slots, the texts and the rectangle; writing produces the same structure
 * again. The mouse handlers and LoadOrSave change the image mode and ask for a redraw, and
 * GetDrawInstructions later turns the mode into an image. LoadOrSave broadcasts a preset load or
 * save at the mouse position, with a busy flag that keeps drags from changing the image meanwhile.
 */
#include "gui/X_CToolbarButton.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {

// The element must not be null; the loops below test for that first.
bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// Image types of a "Selection", by slot.
const char* const kImageTypes[X_CToolbarButton::eSlotCount] = {"Idle", "Selected", "Disabled"};
// The remark before each slot's image (the odd bracket is the stream's own).
const char* const kImageRemarks[X_CToolbarButton::eSlotCount] = {
    "m_bmps.GetImagePtr(e_bmpIdle]", "m_bmps.GetImagePtr(eBMPSelectionMode]", "m_bmps.GetImagePtr(e_bmpDisabled]"};

} // namespace

// Construction and copies.

X_CToolbarButton::X_CToolbarButton(CStandardGUI_X* gui) : CButton_X(gui), m_bmps(ContainerVariable(), eSlotCount)
{
    insert(gui);
    // A small starting rectangle, in force until a "ControlRect" is read or another one is set.
    m_DrawableRect = ZURect<short>(0, 0, 10, 10);
}

// The texts are copied in the body, where running out of memory is caught instead of leaving the
// constructor as an exception. The text window is duplicated, since each button deletes its own;
// it stays null if that allocation fails.
X_CToolbarButton::X_CToolbarButton(const X_CToolbarButton& other)
    : CButton_X(other), ZCSystemBarBroadcaster(other), m_Text(other.m_Text), m_bmps(other.m_bmps),
      m_BmpMode(other.m_BmpMode), m_Busy(other.m_Busy)
{
    Detail::NoThrowCode([&] {
        m_Texts = other.m_Texts;
        return eNoErr;
    });
    // One window, one owner.
    if (other.m_TextWin != nullptr)
        m_TextWin = Detail::NoThrow<ZCStaticText*>(nullptr, [&] { return new ZCStaticText(*other.m_TextWin); });
}

X_CToolbarButton::~X_CToolbarButton()
{
    delete m_TextWin;
}

// Takes ownership of the window and deletes the previous one. Passing null just removes the
// current window.
void X_CToolbarButton::SetTextWin(ZCStaticText* window)
{
    // Without this test, setting the current window again would delete it and keep a dangling
    // pointer.
    if (window == m_TextWin)
        return;
    delete m_TextWin;
    m_TextWin = window;
}

// XML.

void X_CToolbarButton::ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool)
{
    if (element == nullptr)
        return;
    // Running out of memory ends the reading where it stands: what was read so far stays, and
    // ReadFromXMLWithAlgSelf below is still called.
    Detail::NoThrowCode([&] {
        ZCFixedString<63> name;
        // A missing attribute keeps the present name; the same goes for the type.
        if (element->GetAttrib("Name", name))
            m_Name = name;
        ZCFixedString<31> type;
        if (element->GetAttrib("type", type))
            m_ControlClass = type;
        // The texts are rebuilt from the element, so reading twice doesn't double them. Window and
        // rectangle keep their present values when their child element is missing.
        m_Texts.clear();
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "ControlRect")) {
                ZURect<short> rect = m_DrawableRect;
                XML::ReadFromXML_ZURect(child, rect);
                SetDrawableRect(rect);
            } else if (IsNamed(child, "TextWin")) {
                // A failed allocation here skips this one child, and the rest of the element is
                // still read.
                auto window = std::unique_ptr<ZCStaticText>(new (std::nothrow) ZCStaticText(ContainerVariable()));
                if (window == nullptr)
                    continue;
                window->ReadFromXML(child);
                SetTextWin(window.release());
            } else if (IsNamed(child, "Flags")) {
                ReadFromXMLFlags(child, algorithm);
            } else if (IsNamed(child, "ImageList")) {
                for (const XML::CXMLElement* selection : *child) {
                    if (selection == nullptr || !IsNamed(selection, "Selection"))
                        continue;
                    for (const XML::CXMLElement* image : *selection) {
                        if (image == nullptr || !IsNamed(image, "Image"))
                            continue;
                        ZCFixedString<31> kind;
                        // Without a "Type" the text stays empty, matches no slot, and the image is
                        // ignored.
                        image->GetAttrib("Type", kind);
                        for (unsigned slot = 0; slot < eSlotCount; ++slot) {
                            if (std::strcmp(kind.c_str(), kImageTypes[slot]) != 0)
                                continue;
                            auto* made = new (std::nothrow) ZCBaseImage(ContainerVariable());
                            if (made == nullptr)
                                break;
                            made->ReadFromXML(image);
                            // The container owns the image once InsertImage succeeds; on failure
                            // it is still this function's to delete.
                            if (m_bmps.InsertImage(made, slot) != eNoErr)
                                delete made;
                            break;
                        }
                    }
                }
            } else if (IsNamed(child, "TextString")) {
                // Document order gives the index that GetText and UpdateTextFromIndex use.
                m_Texts.emplace_back(child->GetText().c_str());
            }
        }
        return eNoErr;
    });
    ReadFromXMLWithAlgSelf(element, algorithm);
}

// The button's rectangle drawn in by 2 on the left and right: 0..10 becomes 2..8, while top and
// bottom stay. The casts are needed because short arithmetic yields int.
ZURect<short> X_CToolbarButton::GetDefaultTextRect() const
{
    ZURect<short> rect = m_DrawableRect;
    rect.left = static_cast<short>(rect.left + 2);
    rect.right = static_cast<short>(rect.right - 2);
    return rect;
}

XML::CXMLElement* X_CToolbarButton::WriteToXMLWithAlg(XML::CXMLElement* parent, cALGORITHM* algorithm)
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        // The button is built on its own and joined to the parent as the last step, so an
        // exception on the way leaves the parent as it was.
        auto button = std::make_unique<XML::CXMLElement>("ToolButton", "");
        if (!m_Name.empty())
            button->SetAttrib("Name", m_Name.c_str());
        button->SetAttrib("type", m_ControlClass.c_str());
        // The hook may name another element to receive the children; null means the button itself.
        XML::CXMLElement* target = WriteToXMLWithAlgSelf(button.get(), algorithm);
        if (target == nullptr)
            target = button.get();
        if (m_TextWin != nullptr) {
            XML::CXMLElement* window = XML::AppendNewElement(*target, "TextWin");
            m_TextWin->WriteToXML(window);
            // A window at its default place is written without its position, so the XML holds a
            // "PositionRect" only where it differs from the default.
            if (m_TextWin->GetDrawableRect() == GetDefaultTextRect()) {
                auto& subs = window->GetSubElements();
                for (auto it = subs.begin(); it != subs.end(); ++it) {
                    if (*it != nullptr && IsNamed(*it, "PositionRect")) {
                        // The list holds plain pointers, so the element is deleted before its
                        // entry goes. The break is needed as well, since erase invalidates the
                        // iterator.
                        delete *it;
                        subs.erase(it);
                        break;
                    }
                }
            }
        }
        auto list = std::make_unique<XML::CXMLElement>("ImageList", "");
        XML::CXMLElement* selection = XML::AppendNewElement(*list, "Selection");
        for (unsigned slot = 0; slot < eSlotCount; ++slot) {
            // Empty slots and images that can't be loaded are left out.
            const ZCBaseImage* image = m_bmps.GetImagePtr(slot);
            if (image == nullptr || !m_bmps.IsImageLoadable(slot))
                continue;
            XML::CXMLElement* child = XML::AppendNewElement(*selection, "Image");
            image->WriteToXML(child);
            // The type name comes from the same table that reading searches, so an image returns
            // to its slot.
            child->SetAttrib("Type", kImageTypes[slot]);
        }
        // Without a written image the whole list is dropped and freed by its smart pointer.
        if (!selection->empty())
            target->push_back(list.release());
        XML::WriteToXML_ZURect(m_DrawableRect, XML::AppendNewElement(*target, "ControlRect"));
        for (const ZCFixedString<127>& text : m_Texts)
            if (!text.empty())
                XML::AppendNewElement(*target, "TextString", text.c_str());
        if (!button->empty())
            parent->push_back(button.release());
        return eNoErr;
    });
    return parent;
}

// Texts and images.

void X_CToolbarButton::SetBMPMode(enumBmpModeType mode)
{
    // Just stores the mode; the caller has to ask for the redraw.
    m_BmpMode = mode;
}

// The text is kept in m_Text as well, so it is remembered without a window and UpdateText() can
// pass it to one set later.
void X_CToolbarButton::UpdateText(const char* text)
{
    m_Text = text;
    if (m_TextWin != nullptr)
        m_TextWin->SetText(m_Text.c_str());
    SetNeedToRedrawControl();
}

void X_CToolbarButton::UpdateText()
{
    // An empty m_Text leaves the window's own text in place, for instance one read from XML. No
    // redraw is requested here.
    if (m_TextWin != nullptr && !m_Text.empty())
        m_TextWin->SetText(m_Text.c_str());
}

void X_CToolbarButton::UpdateTextFromIndex(unsigned index)
{
    // An index past the end keeps the current text, though the redraw is still requested.
    if (index < m_Texts.size()) {
        m_Text = m_Texts[index];
        if (m_TextWin != nullptr)
            m_TextWin->SetText(m_Text.c_str());
    }
    SetNeedToRedrawControl();
}

// The text rectangle derives from the button's, so this has to be called after the button's
// rectangle changes if the text is to follow.
void X_CToolbarButton::UpdateTextDrawableRect()
{
    if (m_TextWin != nullptr)
        m_TextWin->SetDrawableRect(GetDefaultTextRect());
    SetNeedToRedrawControl();
}

// An index past the end gives an empty text.
ZCFixedString<127> X_CToolbarButton::GetText(unsigned index) const
{
    return index < m_Texts.size() ? m_Texts[index] : ZCFixedString<127>();
}

// Drawing.

int X_CToolbarButton::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Disabled wins over the mode. A mode other than idle or selected leaves -1, and no image is
    // drawn.
    int slot = -1;
    if (IsDisabled())
        slot = eSlotDisabled;
    else if (m_BmpMode == e_bmpIdle)
        slot = eSlotIdle;
    else if (m_BmpMode == eBMPSelectionMode)
        slot = eSlotSelected;
    if (slot >= 0) {
        const ZCBaseImage* image = m_bmps.GetImagePtr(static_cast<unsigned>(slot));
        // An empty slot is treated like an image without a resource ID: both give -1 and skip the
        // remark and the drawing.
        const short id = image != nullptr ? image->GetResID() : short(-1);
        if (id != -1) {
            writer.Remark(kImageRemarks[slot]);
            writer.DrawPNG(id);
        }
    }
    // The GUI draws the button in a frame of its rectangle.
    if (m_TextWin != nullptr)
        m_TextWin->GetDrawInstructionsRelativeTo(writer, m_DrawableRect);
    return eNoErr;
}

// Input.

ZTBufferChain* X_CToolbarButton::MouseDownSelf(Event&, Limits*, bool& handled)
{
    handled = false;
    // With the mouse captured, drag and release reach the button even when the pointer has left
    // it; MouseUpSelf gives the capture back. Without a GUI the view passed is null.
    PluginViewManager::PVMSetCapture(m_GUI != nullptr ? m_GUI->GetPluginView() : nullptr);
    SetBMPMode(eBMPSelectionMode);
    SetNeedToRedrawControl();
    return nullptr;
}

ZTBufferChain* X_CToolbarButton::MouseDragSelf(Event& event, double, double, Limits*)
{
    // While the left button is held, the image follows the pointer: selected inside, idle outside.
    // During LoadOrSave the busy flag keeps the selected image in place.
    if (!m_Busy && event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft])
        SetBMPMode(IsEventInside(event) ? eBMPSelectionMode : e_bmpIdle);
    SetNeedToRedrawControl();
    return nullptr;
}

ZTBufferChain* X_CToolbarButton::MouseUpSelf(Event&)
{
    PluginViewManager::PVMReleaseCapture();
    SetBMPMode(e_bmpIdle);
    SetNeedToRedrawControl();
    return nullptr;
}

// Shows the button as selected for as long as the broadcast runs, then returns it to idle. The
// modeFirst argument just decides whether the mode or the busy flag is set first; both are in
// place before the broadcast.
void X_CToolbarButton::LoadOrSave(Event& event, bool save, bool modeFirst)
{
    if (modeFirst) {
        SetBMPMode(eBMPSelectionMode);
        m_Busy = true;
    } else {
        m_Busy = true;
        SetBMPMode(eBMPSelectionMode);
    }
    // Made relative to the parent window: a mouse at 120, 40 with an offset of 100, 10 gives 20,
    // 30.
    const ZCPoint2D<short> at = event.GetMouseLocation() - event.GetParentWindowOffset();
    if (save)
        Broadcast_ExecuteSavePreset(at);
    else
        Broadcast_ExecuteLoadPreset(at);
    // Reset after the broadcast has returned, so a handler that runs for long keeps the selected
    // look and the busy flag until it ends.
    SetBMPMode(e_bmpIdle);
    m_Busy = false;
    event.SetModalWindowOnMouseDownFlag(true);
    SetNeedToRedrawControl();
}

TOLVA_END_NAMESPACE
