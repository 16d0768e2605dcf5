/*
 * Lets a user rework a plug-in's GUI in place: a mouse press picks the control under the pointer,
 * a drag moves or resizes it, and a press with the popup modifiers opens a menu for that spot. The
 * menu yields one integer code, which either sets the drag mode, deletes the picked control, gives
 * it another image or ends the editing. The picked control and the mode are kept between events,
 * so a press has to come before a drag or an image choice. Ending the editing writes the GUI's
 * tree back into its XML resource.
 */
#include "editmodes/ZCGUIEditor.h"

#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesMenus.h"
#include "files/FMFileDialogs.h"
#include "files/RMResourceManager.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "views/PluginViewManager.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <cctype>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

using EditModesMenus::AddItem;

// These ids go along with the rows of the top menu, of a control's menu and of its Images menu. A
// choice is told apart by its code alone, so the ids play no part in DoChoice.
constexpr int16_t kMainID = 1000;
constexpr int16_t kControlID = 2000;
constexpr int16_t kImagesID = 3000;

// 0 is left out on purpose of use: rows that show a value, separators and Exit carry it. Codes 5
// to 9 are one run, the five selection images, of which only the ends are named here; a new code
// must not fall inside it.
enum ECode : int {
    eReposition = 1,
    eResize = 2,
    eForeground = 3,
    eBackground = 4,
    eSelectionIdle = 5,
    eSelectionDisabled = 9,
    eDelete = 10,
    eNewControl = 11,
};

// Indexed by code minus eSelectionIdle, so the order must match the selection vector: code 7 is
// entry 2, "Selected". The tab parts the label from the value.
const char* const kSelectionNames[] = {"Idle\t= ", "Auto\t= ", "Selected\t= ", "Active\t= ", "Disabled\t= "};

// The image a code stands for; null when the control has none there.
ZCBaseImage* ImageOf(ZCGUIControl& control, int code)
{
    if (code == eForeground)
        return control.GetForegroundImages().GetCurrentImage();
    if (code == eBackground)
        return control.GetBackgroundImages().GetCurrentImage();
    // Codes 5 to 9 become index 0 to 4. A code below 5 other than the two above would wrap to a
    // huge unsigned index, so callers must pass 3 to 9.
    return control.GetSelectionBitmapVector().GetImagePtr(unsigned(code - eSelectionIdle));
}

std::string ImageText(ZCBaseImage* image)
{
    // An image object can exist without a picture that loads; the menu then says so instead of
    // showing its id.
    if (image == nullptr || !image->IsImageLoadable())
        return "No image";
    return std::to_string(image->GetResID());
}

// A new id for the image; its pixels are decoded again when next asked for.
void StoreImageID(ZCBaseImage& image, short id)
{
    // The id is set on a copy that is then assigned back, so the image object stays at its address
    // and pointers to it in the image vectors remain valid.
    ZCBaseImage fresh(image);
    fresh.SetResID(id);
    image = fresh;
}

// Stops at the first error and returns it. The menu stays the caller's, which has to dispose of it
// when it is left half filled.
int FillControlMenu(ZSMenu* menu, ZCGUIControl& control)
{
    using namespace PluginViewManager;
    const ZURect<short> r = control.GetDrawableRect();
    const struct {
        std::string text;
        uint32_t flags;
        int code;
    } items[] = {
        {"Reposition", 0, eReposition},
        {"Resize", 0, eResize},
        {"Position X\t= " + std::to_string(r.left), 0, 0},
        {"Position Y\t= " + std::to_string(r.top), 0, 0},
        {"Width\t= " + std::to_string(r.Width()), 0, 0},
        {"Height\t= " + std::to_string(r.Height()), 0, 0},
        {"Separator", eMenuItemSeparator, 0},
    };
    for (const auto& item : items)
        if (int err = AddItem(menu, item.text.c_str(), kControlID, item.flags, item.code))
            return err;

    ZSMenu* images = nullptr;
    if (int err = CreatePopupMenu(EditModesMenus::Options(), images))
        return err;
    // Kept in a lambda so that its several error returns meet in one place below, where the images
    // menu, not yet attached to its parent, is disposed of.
    const auto fillImages = [&]() -> int {
        const std::string background = "bmpBKG\t= " + ImageText(ImageOf(control, eBackground));
        if (int err = AddItem(images, background.c_str(), kImagesID, 0, eBackground))
            return err;
        const std::string foreground = "bmpFG\t= " + ImageText(ImageOf(control, eForeground));
        if (int err = AddItem(images, foreground.c_str(), kImagesID, 0, eForeground))
            return err;
        if (int err = AddItem(images, "Bmp Selection:", kImagesID, eMenuItemDisabled, 0))
            return err;
        // States without an image get no row, but the others keep their codes: with images for
        // states 0 and 4 alone, the rows carry 5 and 9.
        for (int state = 0; state < 5; ++state) {
            ZCBaseImage* image = ImageOf(control, eSelectionIdle + state);
            if (image == nullptr)
                continue;
            const std::string text = kSelectionNames[state] + std::to_string(image->GetResID());
            if (int err = AddItem(images, text.c_str(), kImagesID, 0, eSelectionIdle + state))
                return err;
        }
        return eNoErr;
    };
    if (int err = fillImages()) {
        DisposeMenu(images);
        return err;
    }
    if (int err = EditModesMenus::AddSubMenu(menu, "Images", kControlID, images))
        return err;
    const std::string remove = std::string("Delete \"") + control.GetNamePtr() + "\"";
    return AddItem(menu, remove.c_str(), kControlID, 0, eDelete);
}

} // namespace

ZCGUIEditor::ZCGUIEditor(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm)
    : m_EditModes(modes), m_GUI(gui), m_Alg(algorithm)
{
}

ZCGUIEditor::~ZCGUIEditor() = default;

void ZCGUIEditor::Finish()
{
    // Raising the flag is all the base does; ZCGUIEditorGUIMaker adds the write-back of the GUI.
    m_Finished = true;
}

std::vector<ZCGUIControl*> CreateClickedControlsList(CStandardGUI_X& gui, const ZCPoint2D<short>& point,
                                                     PluginViewManager::ZCEventData* event)
{
    std::vector<ZCGUIControl*> out;
    // The cast drops selectables that are not controls and keeps the order of the rest. The
    // pointers are borrowed from the GUI.
    for (CSelectable* s : gui.CreateClickedList(point, event))
        if (auto* control = dynamic_cast<ZCGUIControl*>(s))
            out.push_back(control);
    return out;
}

bool HasEditPopupModifiers(const PluginViewManager::ZCEventData& event)
{
    const bool* m = event.GetKeyModifiers();
    // Shift and the Windows key must be down and Alt up; other modifiers are not looked at.
    return m[eModifierShift] && m[eModifierWindowsKey] && !m[eModifierAlt];
}

ZCGUIEditorGUIMaker::ZCGUIEditorGUIMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm)
    : ZCGUIEditor(modes, gui, algorithm)
{
}

ZCGUIEditorGUIMaker::~ZCGUIEditorGUIMaker()
{
    if (m_PopupMenu != nullptr)
        PluginViewManager::DisposeMenu(m_PopupMenu);
}

// Takes the image id from the number at the start of a file name and answers 0 for "no id".
// "128_knob" gives 128, "+12" gives 12, while "knob", "-5" and "40000" give 0.
short ZCGUIEditorGUIMaker::ImageIDFromFileName(const char* baseName)
{
    if (baseName == nullptr)
        return 0;
    // Read as the decimal reader does, but a number beyond the id range is
    // no id at all rather than another one.
    const char* p = baseName;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    // The sign is stepped over and remembered in one go; a minus still lets the digits be read,
    // and the result is refused at the end.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int id = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        id = id * 10 + (*p - '0');
        // Tested after each digit, so id is at most 32767 before the next multiplication and a
        // long run of digits cannot overflow the int.
        if (id > 32767)
            return 0;
    }
    return negative || id < 1 ? 0 : static_cast<short>(id);
}

void ZCGUIEditorGUIMaker::OnMouseDrag(Event* event)
{
    if (event == nullptr || m_Picked == nullptr)
        return;
    const ZCPoint2D<short> mouse = event->GetMouseLocation();
    if (m_Mode == eModeMove) {
        // Subtracting the grab offset keeps the grabbed spot under the pointer. Pressed at x 110
        // on a control whose left is 100, the offset is 10, and a pointer at 150 moves the control
        // to 140.
        m_Picked->Move(mouse.x - m_GrabOffset.x, mouse.y - m_GrabOffset.y);
    } else if (m_Mode == eModeResize) {
        const ZURect<short> bounds = m_Picked->GetBounds();
        // The top left corner stays and the opposite one follows the pointer: with left at 100 and
        // the pointer at 150 the first value is 50.
        m_Picked->Resize(mouse.x - bounds.left, mouse.y - bounds.top);
    }
}

void ZCGUIEditorGUIMaker::OnMouseDown(Event* event)
{
    // Cleared before anything else, so that a press on empty space leaves no earlier control for a
    // later drag to move.
    m_Picked = nullptr;
    if (event == nullptr || m_GUI == nullptr)
        return;
    const ZCPoint2D<short> mouse = event->GetMouseLocation();
    const std::vector<ZCGUIControl*> clicked = CreateClickedControlsList(*m_GUI, mouse, event);
    // There is no break, so where controls overlap the last one in the list that contains the
    // point is picked.
    for (ZCGUIControl* control : clicked) {
        if (!control->IsPointInside(mouse, event))
            continue;
        m_Picked = control;
        const ZURect<short> bounds = control->GetBounds();
        m_GrabOffset = ZCPoint2D<short>(short(mouse.x - bounds.left), short(mouse.y - bounds.top));
    }
    // An ordinary press ends here with the control picked and ready to drag in the current mode.
    if (!HasEditPopupModifiers(*event))
        return;
    int code = 0;
    if (ShowPopup(*event, clicked, code) != eNoErr)
        return;
    DoChoice(code, *event);
}

// Builds one submenu for each clicked control, then the fixed rows, and shows the result. The code
// is 0 unless the popup delivers another.
int ZCGUIEditorGUIMaker::ShowPopup(Event& event, const std::vector<ZCGUIControl*>& clicked, int& code)
{
    code = 0;
    EditModesMenus::StPopup popup(m_PopupMenu, event);
    if (int err = popup.Create())
        return err;
    for (ZCGUIControl* control : clicked) {
        ZSMenu* sub = nullptr;
        if (int err = PluginViewManager::CreatePopupMenu(EditModesMenus::Options(), sub))
            return err;
        if (int err = FillControlMenu(sub, *control)) {
            // The submenu is not part of the popup yet, so nothing else would free it.
            PluginViewManager::DisposeMenu(sub);
            return err;
        }
        if (int err = EditModesMenus::AddSubMenu(popup.Menu(), control->GetNamePtr(), kMainID, sub))
            return err;
    }
    if (int err = AddItem(popup.Menu(), "New Control (Not Implemented)", kMainID, 0, eNewControl))
        return err;
    if (int err = AddItem(popup.Menu(), "Separator", kMainID, PluginViewManager::eMenuItemSeparator, 0))
        return err;
    if (int err = AddItem(popup.Menu(), "Exit", kMainID, 0, 0))
        return err;
    return popup.Show(m_GUI, code);
}

void ZCGUIEditorGUIMaker::DoChoice(int code, Event&)
{
    switch (code) {
    case eReposition:
        // The mode outlasts the menu: later presses without modifiers drag in it until another
        // choice changes it.
        m_Mode = eModeMove;
        return;
    case eResize:
        m_Mode = eModeResize;
        return;
    case eDelete:
        if (m_Picked != nullptr && m_GUI != nullptr)
            m_GUI->DeleteControl(m_Picked, true);
        // The control has been deleted, so the pointer must go before another drag or choice uses
        // it.
        m_Picked = nullptr;
        return;
    default:
        if (code >= eForeground && code <= eSelectionDisabled) {
            ChooseImage(code);
            return;
        }
        Finish();
    }
}

void ZCGUIEditorGUIMaker::ChooseImage(int code)
{
    FM::ZCDialogCreationOptions options;
    options.m_Title = "Open";
    // Starts the dialog in the folder of the last chosen file, once there has been one.
    if (m_ImageFolder.IsValid())
        options.m_DefaultFolder = m_ImageFolder;
    void* native = nullptr;
    if (m_GUI != nullptr && PluginViewManager::ServicesGetNativeView(m_GUI->GetPluginView(), native) == eNoErr)
        options.m_ParentWindow = native;
    FM::ZCDialogReply reply;
    short id = 0;
    if (FM::SelectFileSystemObjectDialog(options, reply) == eNoErr && reply.m_Chosen && reply.m_Path.IsFile()) {
        // Going up from the file with ".." gives its folder.
        m_ImageFolder = FM::ZCStPath(reply.m_Path, "..");
        id = ImageIDFromFileName(reply.m_Path.GetBase().c_str());
    }
    if (m_Picked == nullptr)
        return;
    ZCBaseImage* image = ImageOf(*m_Picked, code);
    if (image == nullptr) {
        // A control without a foreground or background image gets one.
        if (id == 0 || code > eBackground)
            return;
        ZCBaseImageVector& list =
            code == eForeground ? m_Picked->GetForegroundImages() : m_Picked->GetBackgroundImages();
        ZTResContainerType** container = m_Picked->ResourceContainer();
        if (container == nullptr)
            return;
        auto added = std::make_unique<ZCBaseImage>(*container);
        added->SetResID(id);
        // Until the list accepts the image the unique_ptr owns it, so a failed add frees it. It is
        // released only on success, when the list holds the pointer.
        if (list.AddImage(added.get()) == eNoErr)
            added.release();
        return;
    }
    StoreImageID(*image, id);
    // Idle, Selected and Active, codes 5, 7 and 8, also give the control the size of their
    // picture; the other images leave its rectangle alone.
    if (code != eSelectionIdle && code != eSelectionIdle + 2 && code != eSelectionIdle + 3)
        return;
    // A cancelled choice or a picture that cannot be had would leave 0 x 0.
    if (id == 0 || image->LoadPNGFromResource() != eNoErr)
        return;
    const ZCPoint2D<short> size = image->GetImageSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    ZURect<short> rect = m_Picked->GetDrawableRect();
    // Left and top stay in place. With top 20 and left 10, a picture 30 wide and 40 high gives
    // bottom 60 and right 40.
    rect.bottom = short(rect.top + size.y);
    rect.right = short(rect.left + size.x);
    m_Picked->SetDrawableRect(rect);
}

void ZCGUIEditorGUIMaker::Finish()
{
    // The flag is raised first, so the editing ends even when there is no GUI or the write below
    // fails.
    ZCGUIEditor::Finish();
    if (m_GUI == nullptr)
        return;
    Detail::NoThrowCode([&] {
        auto tree = std::make_unique<XML::CXMLElement>("GUITree", "");
        tree->SetAttrib("version", "4");
        m_GUI->WriteToXML(tree.get());
        ZTResContainerType** container = m_GUI->ResourceContainer();
        if (container == nullptr || *container == nullptr)
            return eMemNullPointer;
        XML::CXMLElement* old = nullptr;
        ZTResourceType* resource = nullptr;
        if (int err = GetXMLResource(*container, m_GUI->GetGUIResKey(), old, resource))
            return err;
        // On success the resource keeps the new tree, hence the release; on failure the unique_ptr
        // still owns it and frees it.
        const int err = RM::UpdateResource(resource, tree.get(), 1);
        if (err == eNoErr)
            tree.release();
        // Kept loaded by the GUI, so that a write-back of the container finds it.
        m_GUI->remember_loaded_resource(resource);
        return err;
    });
}

TOLVA_END_NAMESPACE
