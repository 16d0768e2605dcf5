/*
 * Gives a control a native pop-up menu whose choice is written to the control's parameters. Items
 * come from XML or from the states of the pop-up parameters, and the native menu is built from
 * them at the first mouse-down and then kept in m_Menu. Whatever changes the items disposes of
 * that menu, so the next opening builds it anew. The mouse-down stores the choice in m_ChosenItem
 * and the mouse-up sends it; an index of -1 there means that there is nothing to send. The class
 * is a mix-in and reaches its control by a cast, so most methods first check that there is one.
 */
#include "controls/CPopupMenu_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/UtilsCursors.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "params/ZCParamExtensionMenu.h"
#include "views/PluginViewManager.h"
#include "views/ViewServices.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int16_t kMenuFontSize = 14;
constexpr size_t kMaxItemText = 255;
constexpr size_t kMaxStateText = 127;

using Detail::IsNamed;

using PluginViewManager::ImageData;
using PluginViewManager::ZCImageDataResUtils;

// The decoded picture of a resource, or null.
ImageData* LoadPicture(ZTResContainerType* container, int16_t id)
{
    ImageData* data = nullptr;
    if (ZCImageDataResUtils::GetImageFromResource(container, id, data, false) != eNoErr)
        data = nullptr;
    return data;
}

void Release(ImageData*& data)
{
    ZCImageDataResUtils::ReleaseImageFromResource(data);
}

// Null when the registration has no algorithm, when its ID is not a parameter of that algorithm,
// or when the extension is of another kind.
ZCParamExtensionMenu* MenuExtensionOf(const ZCParamRegistrationData& r)
{
    cALGORITHM* algorithm = r.GetAlgorithm();
    if (algorithm == nullptr || !algorithm->IsParamIndex(r.GetParamID()))
        return nullptr;
    return dynamic_cast<ZCParamExtensionMenu*>(algorithm->GetParamExtension(r.GetParamID()));
}

} // namespace

// Items.

ZCPopupMenuItemRecord::ZCPopupMenuItemRecord(const ZCPopupMenuItemRecord& other)
    : info(other.info), selectedImage(other.selectedImage), container(other.container)
{
    if (other.selectImageData != nullptr)
        selectImageData = LoadPicture(container, other.selectedImage.GetResID());
    if (other.idleImageData != nullptr)
        idleImageData = LoadPicture(container, other.info.image.GetResID());
}

ZCPopupMenuItemRecord& ZCPopupMenuItemRecord::operator=(const ZCPopupMenuItemRecord& other)
{
    if (this != &other) {
        // The copy is made before anything is released, so an exception while copying leaves this
        // record as it was.
        ZCPopupMenuItemRecord copy(other);
        // Must come before the assignments: it also resets info.image and selectedImage, and would
        // wipe the values just taken over.
        ReleaseImages();
        info = copy.info;
        selectedImage = copy.selectedImage;
        container = copy.container;
        // Swapping moves the loaded pictures here, so the copy's destructor does not release them.
        std::swap(selectImageData, copy.selectImageData);
        std::swap(idleImageData, copy.idleImageData);
    }
    return *this;
}

ZCPopupMenuItemRecord::~ZCPopupMenuItemRecord()
{
    ReleaseImages();
}

// Also clears the resource IDs held by the two images, so a released item can no longer be written
// with its pictures. ClearItemInfos calls this and the destructor then calls it again, so it has
// to bear being run twice.
void ZCPopupMenuItemRecord::ReleaseImages()
{
    info.image = PluginViewManager::ZCNativeImage();
    // AddItems takes this handle from selectedImage, so it must not outlast that image.
    info.checkedImage = nullptr;
    selectedImage = PluginViewManager::ZCNativeImage();
    Release(selectImageData);
    Release(idleImageData);
}

// The mix-in.

CPopupMenu_X::CPopupMenu_X() = default;

// Copies member by member, m_Menu included, although that menu still belongs to the source.
// PostClone has to run on the copy before the copy is used or destroyed.
CPopupMenu_X::CPopupMenu_X(const CPopupMenu_X& other) = default;

CPopupMenu_X& CPopupMenu_X::operator=(const CPopupMenu_X& other)
{
    if (this == &other)
        return *this;
    // One menu has one owner: the target keeps no menu rather than sharing.
    DisposeOwnMenu();
    m_PopulateFromParameter = other.m_PopulateFromParameter;
    m_MarkCurrentItem = other.m_MarkCurrentItem;
    m_ChosenItem = other.m_ChosenItem;
    m_Items = other.m_Items;
    return *this;
}

CPopupMenu_X::~CPopupMenu_X()
{
    // The menu goes first because it was built with the pictures that the items hold.
    DisposeOwnMenu();
    ClearItemInfos();
}

void CPopupMenu_X::DisposeOwnMenu()
{
    if (m_Menu != nullptr)
        PluginViewManager::DisposeMenu(m_Menu);
    // A null m_Menu is what makes CreatePopUpMenu build a new one.
    m_Menu = nullptr;
}

// A cast across to the other base of the object. It gives null if the object is not also a
// control, and also while this class's own constructor or destructor runs, when the derived object
// does not exist.
ZCGUIControl* CPopupMenu_X::Control()
{
    return dynamic_cast<ZCGUIControl*>(this);
}

// Joining needs the GUI or, failing that, the first registration that has an algorithm. When one
// side is null the other is returned as it is, and neither of them is needed.
ZTBufferChain* CPopupMenu_X::JoinChains(ZTBufferChain* first, ZTBufferChain* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    if (CStandardGUI_X* gui = StnGUI())
        return gui->ChainBuffers(first, second);
    if (ZCGUIControl* control = Control())
        for (const ZCParamRegistrationData& r : control->GetParamDataVec())
            if (r.GetAlgorithm() != nullptr)
                return r.GetAlgorithm()->ChainBufs(first, second);
    return first;
}

void CPopupMenu_X::ClearItemInfos()
{
    for (ZCPopupMenuItemRecord& item : m_Items)
        item.ReleaseImages();
    m_Items.clear();
}

// Prepares a fresh copy. The menu pointer is dropped without disposing, since the source still
// owns that menu, and the copy starts without a choice to send.
void CPopupMenu_X::PostClone()
{
    m_Menu = nullptr;
    m_ChosenItem.Reset();
}

// Reading.

void CPopupMenu_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "PopulateMenuFromParameter"))
                m_PopulateFromParameter = true;
            else if (IsNamed(child, "MenuItemList"))
                ReadMenuItemList(child);
        }
        return eNoErr;
    });
}

void CPopupMenu_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*) const
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // Items made from the parameter are made again when the control finishes.
        if (m_PopulateFromParameter) {
            XML::AppendNewElement(*element, "PopulateMenuFromParameter");
            return eNoErr;
        }
        if (m_Items.empty())
            return eNoErr;
        XML::CXMLElement* list = XML::AppendNewElement(*element, "MenuItemList");
        for (const ZCPopupMenuItemRecord& item : m_Items) {
            XML::CXMLElement* child = XML::AppendNewElement(*list, "MenuItem", item.info.text.c_str());
            // Always: an item without one sends its index, which counts every child read.
            child->SetAttrib("State", static_cast<int>(reinterpret_cast<intptr_t>(item.info.userData)));
            if ((item.info.flags & PluginViewManager::eMenuItemSeparator) != 0)
                child->SetAttrib("Separator", "true");
            const struct {
                const char* type;
                int16_t id;
            } images[] = {{"IdleBitmap", item.info.image.GetResID()}, {"SelectBitmap", item.selectedImage.GetResID()}};
            for (const auto& image : images) {
                // An ID of -1 stands for no picture.
                if (image.id == -1)
                    continue;
                XML::CXMLElement* written = XML::AppendNewElement(*child, "Image");
                written->SetAttrib("Type", image.type);
                written->SetAttrib("ResID", static_cast<int>(image.id));
            }
        }
        return eNoErr;
    });
}

// Replaces all items by the children of the list. Pictures are loaded only if the GUI allows
// images, while text, state and separators are read either way.
void CPopupMenu_X::ReadMenuItemList(const XML::CXMLElement* list)
{
    // A menu built from the old items would show pictures that are gone.
    DisposeOwnMenu();
    ClearItemInfos();
    CStandardGUI_X* gui = StnGUI();
    const bool images = gui != nullptr && (gui->GetGUIFlags() & eGUIFlagNoImages) == 0 && !gui->IsWithoutImages();
    ZTResContainerType* container =
        gui != nullptr && gui->ResourceContainer() != nullptr ? *gui->ResourceContainer() : nullptr;
    int16_t number = 0;
    for (const XML::CXMLElement* child : *list) {
        // Counted before the name test, so skipped children use up a number too: if the second of
        // three children is not a MenuItem, the items get indexes 0 and 2.
        const int16_t index = number++;
        if (child == nullptr || !IsNamed(child, "MenuItem"))
            continue;
        ZCPopupMenuItemRecord item;
        item.container = container;
        // Longer texts are cut to 255 characters.
        item.info.text = child->GetText().substr(0, kMaxItemText).c_str();
        int state = 0;
        if (child->GetAttrib("State", state))
            item.info.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(state)));
        item.info.SetIndex(index);
        std::string separator;
        if (child->GetAttrib("Separator", separator) && separator == "true")
            item.info.flags |= PluginViewManager::eMenuItemSeparator;
        for (const XML::CXMLElement* image : *child) {
            std::string type;
            if (!images || image == nullptr || !IsNamed(image, "Image") || !image->GetAttrib("Type", type))
                continue;
            const bool selected = type == "SelectBitmap";
            if (!selected && type != "IdleBitmap")
                continue;
            short id = -1;
            image->GetAttrib("ResID", id);
            ImageData* data = LoadPicture(container, id);
            if (selected) {
                // Of several images of one type the last wins, and the earlier picture is released
                // here so that it does not leak.
                Release(item.selectImageData);
                item.selectedImage = PluginViewManager::ZCNativeImage();
                item.selectedImage.SetResID(id);
                item.selectImageData = data;
            } else {
                Release(item.idleImageData);
                item.info.image = PluginViewManager::ZCNativeImage();
                item.info.image.SetResID(id);
                item.idleImageData = data;
            }
        }
        // Stores a copy, which loads its own pictures; those of the local item are released at the
        // end of this pass.
        m_Items.push_back(item);
    }
}

void CPopupMenu_X::FinishCreateSelf()
{
    if (!m_PopulateFromParameter)
        return;
    // Old menu and items go first, so finishing twice does not double the entries, and the values
    // given out below start at 0 again.
    DisposeOwnMenu();
    ClearItemInfos();
    PopulateMenuItemsFromParam();
}

// Appends one item for each state of each pop-up parameter, with the parameter's own text for that
// state. It does not clear m_Items, so the caller has to.
void CPopupMenu_X::PopulateMenuItemsFromParam()
{
    ZCGUIControl* control = Control();
    if (control == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const ZCParamRegistrationData& r : control->GetParamDataVec()) {
            if (!r.GetRegisterFlag(eRegisterPopUpRightButton) && !r.GetRegisterFlag(eRegisterPopUp))
                continue;
            const int16_t states = static_cast<int16_t>(r.GetNumStates());
            for (int16_t s = 0; s < states; ++s) {
                ZCPopupMenuItemRecord item;
                ZCFixedString<kMaxStateText> text;
                r.TranslateValue(s, text);
                item.info.text = text.c_str();
                // The value is the position in the whole list, while the index restarts with each
                // parameter. Two parameters with 3 and 2 states give values 0 to 4 and indexes 0,
                // 1, 2, 0, 1.
                item.info.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(m_Items.size())));
                item.info.SetIndex(s);
                m_Items.push_back(item);
            }
        }
        return eNoErr;
    });
}

// The native menu.

void CPopupMenu_X::CheckNewMenuRequired()
{
    ZCGUIControl* control = Control();
    if (m_Menu == nullptr || control == nullptr)
        return;
    const ZCBaseControl::ParamDataVec& registrations = control->GetParamDataVec();
    if (control->GetLeadParamIndex() >= registrations.size())
        return;
    const ZCParamExtensionMenu* extension = MenuExtensionOf(registrations[control->GetLeadParamIndex()]);
    // With fewer states than items there is no full set to compare, so the existing menu stays.
    if (extension == nullptr || extension->GetMenuItemEnabledStates().size() < m_Items.size())
        return;
    const auto& states = extension->GetMenuItemEnabledStates();
    for (size_t i = 0; i < m_Items.size(); ++i) {
        const bool disabled = (m_Items[i].info.flags & PluginViewManager::eMenuItemDisabled) != 0;
        if (disabled != (states[i] == ZCParamExtensionMenu::eMenuItemDisabled)) {
            // One difference is enough, because the whole menu is rebuilt.
            DisposeOwnMenu();
            return;
        }
    }
}

void CPopupMenu_X::ClearPopupItems()
{
    if (m_Menu != nullptr)
        PluginViewManager::ClearMenu(m_Menu);
}

// Returns at once if a menu that is still current exists. On any failure m_Menu ends up null, so
// the next call starts over.
int CPopupMenu_X::CreatePopUpMenu()
{
    CheckNewMenuRequired();
    if (m_Menu != nullptr)
        return eNoErr;
    ZCGUIControl* control = Control();
    if (control == nullptr)
        return eMemNullPointer;
    PluginViewManager::ZCMenuCreationOptions options;
    options.fontSize = kMenuFontSize;
    options.setMask = PluginViewManager::eLookNoCheckMarks;
    if (control->GetControlFlag(ePopupNoCheckmark))
        options.options |= PluginViewManager::eLookOptionNoCheckMarks;
    int result = PluginViewManager::CreatePopupMenu(options, m_Menu);
    if (result != eNoErr) {
        DisposeOwnMenu();
        return result;
    }

    const std::vector<ZCParamExtensionMenu::eMenuItemEnabledState>* enabled = nullptr;
    const ZCBaseControl::ParamDataVec& registrations = control->GetParamDataVec();
    if (control->GetLeadParamIndex() < registrations.size())
        if (const ZCParamExtensionMenu* extension = MenuExtensionOf(registrations[control->GetLeadParamIndex()]))
            if (extension->GetMenuItemEnabledStates().size() >= m_Items.size())
                enabled = &extension->GetMenuItemEnabledStates();

    CStandardGUI_X* gui = StnGUI();
    // Stays null without a GUI or a plug-in view, and the images are then initialised with a null
    // window.
    Platform::WindowHandle window = nullptr;
    if (gui != nullptr && gui->GetPluginView() != nullptr)
        PluginViewManager::GetNativeView(gui->GetPluginView(), window);
    result = AddItems(window, enabled);
    if (result != eNoErr)
        DisposeOwnMenu(); // a half-built menu is built anew next time
    return result;
}

// Fills the new menu in the order of m_Items and stops at the first error. If given, enabled must
// hold at least as many entries as there are items.
int CPopupMenu_X::AddItems(Platform::WindowHandle window,
                           const std::vector<ZCParamExtensionMenu::eMenuItemEnabledState>* enabled)
{
    int result = eNoErr;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        ZCPopupMenuItemRecord& item = m_Items[i];
        if (item.selectImageData != nullptr) {
            result =
                item.selectedImage.Init(window, item.selectImageData, item.container, item.selectedImage.GetResID());
            if (result != eNoErr)
                return result;
            // Must be set before info is copied into shown below, or the menu entry would lack its
            // selected picture.
            item.info.checkedImage = item.selectedImage.GetNativeImage();
        }
        if (item.idleImageData != nullptr) {
            result = item.info.image.Init(window, item.idleImageData, item.container, item.info.image.GetResID());
            if (result != eNoErr)
                return result;
        }
        if (enabled != nullptr) {
            // Written to the stored item and not just to the menu entry, because
            // CheckNewMenuRequired later compares against it. The flag is cleared as well as set,
            // so an item can become available again.
            if ((*enabled)[i] == ZCParamExtensionMenu::eMenuItemDisabled)
                item.info.flags |= PluginViewManager::eMenuItemDisabled;
            else
                item.info.flags &= ~uint32_t(PluginViewManager::eMenuItemDisabled);
        }
        // Generated items repeat indexes; the id keeps every command unique.
        PluginViewManager::ZCMenuItemInfo shown = item.info;
        // Counts from 1, so the third item gets 3. Only the copy given to the menu carries this
        // ID.
        shown.id = static_cast<int16_t>(i + 1);
        result = PluginViewManager::AddMenuItem(m_Menu, shown);
        if (result != eNoErr)
            return result;
    }
    return eNoErr;
}

// Shows the menu built by CreatePopUpMenu and keeps the choice for MouseUpSelf. The result is the
// chosen item's userData cut to short, or -1 if the menu could not be shown. After a cancel,
// m_ChosenItem.index is what tells that nothing was chosen.
short CPopupMenu_X::ActivatePopUpMenu(PluginViewManager::ZCEventData* event)
{
    ZCGUIControl* control = Control();
    if (event == nullptr || control == nullptr) {
        m_ChosenItem.index = -1;
        return -1;
    }
    CStandardGUI_X* gui = StnGUI();
    ZSPluginView* view = gui != nullptr ? gui->GetPluginView() : nullptr;
    ZCPoint2D<short> place;
    if (control->GetControlFlag(ePopupAppearOnMousePos)) {
        ZCPoint2D<short> screen;
        Utils::GetCursorPos(screen);
        // The cursor position is in screen coordinates and the menu is placed in those of the
        // view.
        PluginViewManager::PVMGlobalToLocal(view, screen, place);
    } else {
        const ZURect<short>& rect = control->GetDrawableRect();
        const ZCPoint2D<short> offset = event->GetParentWindowOffset();
        // Opens at the control's lower left corner, less the parent window's offset: left 50 with
        // offset 10 gives 40.
        place = ZCPoint2D<short>(static_cast<short>(rect.left - offset.x), static_cast<short>(rect.bottom - offset.y));
    }
    PluginViewManager::ZCMenuItemInfo record;
    const ZCBaseControl::ParamDataVec& registrations = control->GetParamDataVec();
    // The algorithm of the first registration may prepare the record before the menu is shown.
    if (!registrations.empty() && registrations.front().GetAlgorithm() != nullptr)
        registrations.front().GetAlgorithm()->FillMenuItemInfo(registrations.front().GetParamID(), record);
    ZSMenu* chosenMenu = nullptr;
    const int result = PluginViewManager::ActivatePopup(m_Menu, view, place, chosenMenu, record, m_MarkCurrentItem);
    if (result != eNoErr)
        record.index = -1;
    // A cancel does not leave here. It goes on with index -1, so the modal flag is still set on
    // the event and the stored record sends nothing.
    if (result != eNoErr && result != eUserCanceled) {
        // The next mouse-up must not send the previous activation's choice.
        m_ChosenItem.index = -1;
        return -1;
    }
    // A menu was on screen during this mouse-down, and the event has to carry that on to its later
    // handling.
    event->SetModalWindowOnMouseDownFlag(true);
    m_ChosenItem = record;
    return static_cast<short>(reinterpret_cast<intptr_t>(record.userData));
}

// Input.

void CPopupMenu_X::MouseDownSelf(PluginViewManager::ZCEventData* event)
{
    ZCGUIControl* control = Control();
    if (event == nullptr || control == nullptr)
        return;
    const bool* buttons = event->GetMouseButtonPressed();
    const bool* modifiers = event->GetKeyModifiers();
    bool wanted = false;
    for (const ZCParamRegistrationData& r : control->GetParamDataVec()) {
        // A right-button registration ignores the modifiers and is not tested for the left button,
        // even if it also has eRegisterPopUp.
        if (r.GetRegisterFlag(eRegisterPopUpRightButton))
            wanted = wanted || buttons[PluginViewManager::eMouseButtonRight];
        else if (r.IsRegisteredToType(eRegisterPopUp, modifiers))
            wanted = wanted || buttons[PluginViewManager::eMouseButtonLeft];
    }
    if (!wanted)
        return;
    Utils::InitCursor();
    if (CreatePopUpMenu() != eNoErr) {
        // Nothing was shown, so nothing may be sent at the mouse-up.
        m_ChosenItem.index = -1;
        return;
    }
    ActivatePopUpMenu(event);
}

ZTBufferChain* CPopupMenu_X::MouseUpSelf(PluginViewManager::ZCEventData* event)
{
    ZCGUIControl* control = Control();
    // Index -1 covers a cancelled menu as well as one that could not be built or shown.
    if (event == nullptr || control == nullptr || m_ChosenItem.index == -1)
        return nullptr;
    const bool* buttons = event->GetMouseButtonPressed();
    // No modifiers are passed for the right button, in line with the mouse-down, which does not
    // look at them for that button either.
    const bool none[kModifierCount] = {false, false, false, false};
    const double value = static_cast<double>(reinterpret_cast<intptr_t>(m_ChosenItem.userData));
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : control->GetParamDataVec()) {
        // The right button is tested first, so it decides if both are down. The loop does not
        // check what a registration is registered for; it passes the type along to SetParamValue.
        if (buttons[PluginViewManager::eMouseButtonRight])
            chain = JoinChains(chain, r.SetParamValue(value, eRegisterPopUpRightButton, none));
        else if (buttons[PluginViewManager::eMouseButtonLeft])
            chain = JoinChains(chain, r.SetParamValue(value, eRegisterPopUp, event->GetKeyModifiers()));
    }
    return chain;
}

TOLVA_END_NAMESPACE
