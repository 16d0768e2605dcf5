/*
 * Records the order in which a user clicks a GUI's controls and writes it to an XML file, either
 * as a tab order or as a page table in groups of four. A shared base finds the control under the
 * pointer, keeps the entries with a numbered label, runs the popup and writes the tree. A press is
 * recorded before the popup is considered, so the press that opens the menu counts as well. The
 * page table takes two passes, continuous controls and then discrete ones, and the tree of the
 * first waits in m_Output for the second.
 */
#include "editmodes/ZCGUIEditorOrderMakers.h"

#include "algorithm/cALGORITHM.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesMenus.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <string>
#include <utility>

TOLVA_BEGIN_NAMESPACE

namespace {
constexpr int16_t kMakerMenuID = 1000;
constexpr short kLabelWidth = 30;
constexpr short kLabelHeight = 15;
// Entries per Group element of a page table.
constexpr size_t kGroupSize = 4;
} // namespace

ZCGUIEditorRecorder::~ZCGUIEditorRecorder()
{
    if (m_PopupMenu != nullptr)
        PluginViewManager::DisposeMenu(m_PopupMenu);
}

ZCGUIControl* ZCGUIEditorRecorder::QualifyingControl(const ZCPoint2D<short>& point) const
{
    if (m_GUI == nullptr)
        return nullptr;
    // The first match by index wins where controls overlap. A control whose highest selection
    // member is 0 is passed over, so the search goes on to what lies under it.
    const uint32_t count = m_GUI->GetNumGUIControllers();
    for (uint32_t i = 0; i < count; ++i) {
        ZCGUIControl* control = m_GUI->GetControlPtrByIndex(int(i));
        if (control != nullptr && control->IsInside(point) && control->GetMaxSelectionMember() > 0)
            return control;
    }
    return nullptr;
}

int ZCGUIEditorRecorder::IndexOf(const ZCGUIControl* control) const
{
    const uint32_t count = m_GUI != nullptr ? m_GUI->GetNumGUIControllers() : 0;
    for (uint32_t i = 0; i < count; ++i)
        if (m_GUI->GetControlPtrByIndex(int(i)) == control)
            return int(i);
    // Also the answer when there is no GUI. The tab map adds 1 to the index, so there 0 would mean
    // "not found" and 1 the first control.
    return -1;
}

bool ZCGUIEditorRecorder::IsRecorded(const ZCGUIControl* control) const
{
    // Entries are compared by pointer, so two controls with the same name are still recorded
    // separately.
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [control](const ZSGUIEditorEntry& e) { return e.control == control; });
}

// Appends one entry in click order. The GUI must not be null, which both OnMouseDown handlers test
// first; the control may be, for a gap.
void ZCGUIEditorRecorder::Record(const char* name, int number, ZCGUIControl* control, ZCPoint2D<short> at)
{
    ZSGUIEditorEntry entry;
    entry.name = name;
    entry.number = number;
    entry.control = control;
    ZTResContainerType** container = m_GUI->ResourceContainer();
    // Without a container no label can be made; the entry is recorded all the same.
    if (container != nullptr) {
        const ZURect<short> gui = m_GUI->GetDrawableRect();
        // Holds the label back from the right edge and off negative positions: in a GUI whose
        // right is 400, a control at 390 gets its label at 330 and one at -5 gets it at 0.
        const short x = at.x < 0 ? short(0) : std::min<short>(at.x, short(gui.right - 70));
        const short y = at.y < 0 ? short(0) : std::min<short>(at.y, short(gui.bottom - 25));
        entry.label = std::make_shared<ZCStaticText>(*container);
        // The rectangle takes top, left, bottom, right, so y comes before x.
        entry.label->SetDrawableRect(ZURect<short>(y, x, short(y + kLabelHeight), short(x + kLabelWidth)));
        // The size is read before the entry is added, so the first label shows 0.
        entry.label->SetText(std::to_string(m_Entries.size()).c_str());
    }
    m_Entries.push_back(std::move(entry));
}

int ZCGUIEditorRecorder::Popup(Event& event, const char* title, const std::vector<std::pair<const char*, int>>& items,
                               int& code)
{
    using namespace PluginViewManager;
    code = 0;
    EditModesMenus::StPopup popup(m_PopupMenu, event);
    if (int err = popup.Create())
        return err;
    // The title is a disabled row, a heading that cannot be chosen.
    if (int err = EditModesMenus::AddItem(popup.Menu(), title, kMakerMenuID, eMenuItemDisabled, 0))
        return err;
    for (const auto& [text, itemCode] : items)
        if (int err = EditModesMenus::AddItem(popup.Menu(), text, kMakerMenuID, 0, itemCode))
            return err;
    if (int err = EditModesMenus::AddItem(popup.Menu(), "Separator", kMakerMenuID, eMenuItemSeparator, 0))
        return err;
    // Exit carries 0, the value code also starts with, so the items passed in need codes other
    // than 0.
    if (int err = EditModesMenus::AddItem(popup.Menu(), "Exit", kMakerMenuID, 0, 0))
        return err;
    return popup.Show(m_GUI, code);
}

ZCFixedString<255> ZCGUIEditorRecorder::DefaultFileName(const char* suffix) const
{
    ZCFixedString<255> name;
    if (m_Alg != nullptr)
        name = m_Alg->GetCD().componentSubType.Text().c_str();
    // A subtype of "ExEQ" and the suffix " OutputTab.xml" give "ExEQ OutputTab.xml"; without an
    // algorithm the suffix stands alone.
    name.append(suffix);
    return name;
}

int ZCGUIEditorRecorder::WriteTree(const XML::CXMLElement& root, const char* suffix)
{
    if (m_EditModes == nullptr)
        return eMemNullPointer;
    FM::ZCStPath path;
    // The code goes back unchanged, because the callers treat eUserCanceled differently from a
    // failed write.
    if (int err = m_EditModes->GetFileFromUser(path, DefaultFileName(suffix)))
        return err;
    // The builder writes its root; a copy keeps the caller's tree untouched.
    XML::CXMLElement copy(root);
    return XML::CXMLTreeBuilder(copy).WriteToDataFork(path);
}

ZCGUIEditorTabMapMaker::ZCGUIEditorTabMapMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm)
    : ZCGUIEditorRecorder(modes, gui, algorithm)
{
}

ZCGUIEditorTabMapMaker::~ZCGUIEditorTabMapMaker() = default;

void ZCGUIEditorTabMapMaker::OnMouseDown(Event* event)
{
    if (event == nullptr || m_GUI == nullptr)
        return;
    // A control is taken once: clicking it again neither moves it in the order nor adds a second
    // entry.
    if (ZCGUIControl* control = QualifyingControl(event->GetMouseLocation());
        control != nullptr && !IsRecorded(control)) {
        const ZURect<short> r = control->GetDrawableRect();
        Record(control->GetNamePtr(), IndexOf(control) + 1, control, ZCPoint2D<short>(r.left, r.top));
    }
    if (!HasEditPopupModifiers(*event))
        return;
    int code = 0;
    if (Popup(*event, "TabMaker:",
              {{"Output Horizontal Tab Map to XML", eOutputHorizontal},
               {"Output Vertical Tab Map to XML", eOutputVertical}},
              code) != eNoErr)
        return;
    // Writing the map leaves the editor running, ready for another recording; any other code, such
    // as Exit's 0, finishes it.
    if (code == eOutputHorizontal || code == eOutputVertical)
        Output(code == eOutputHorizontal);
    else
        Finish();
}

int ZCGUIEditorTabMapMaker::Output(bool horizontal)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement root("TabOrder_List", "");
        auto* list = new XML::CXMLElement(horizontal ? "TabHORIZ" : "TabVERT", "");
        // Elements are pushed into their parent before they are filled, so if a later step throws
        // they already hang in the tree.
        root.push_back(list);
        for (const ZSGUIEditorEntry& e : m_Entries) {
            auto* control = new XML::CXMLElement("Control", "");
            list->push_back(control);
            control->SetAttrib("Name", e.name.c_str());
        }
        const int err = WriteTree(root, " OutputTab.xml");
        // A failed write keeps the recording for another try.
        if (err == eNoErr || err == eUserCanceled)
            m_Entries.clear();
        return err;
    });
}

ZCGUIEditorPageTableMaker::ZCGUIEditorPageTableMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui,
                                                     cALGORITHM* algorithm)
    : ZCGUIEditorRecorder(modes, gui, algorithm)
{
}

ZCGUIEditorPageTableMaker::~ZCGUIEditorPageTableMaker() = default;

void ZCGUIEditorPageTableMaker::OnMouseDown(Event* event)
{
    if (event == nullptr || m_GUI == nullptr)
        return;
    const ZCPoint2D<short> mouse = event->GetMouseLocation();
    ZCGUIControl* control = QualifyingControl(mouse);
    const int number = int(m_GUI->GetNumGUIControllers());
    // Gaps have no control to compare, so clicking empty space repeatedly adds one gap per click.
    if (control == nullptr) {
        // A click on empty space leaves a gap in the table.
        Record(" ", number, nullptr, mouse);
    } else if (!IsRecorded(control)) {
        const ZURect<short> r = control->GetDrawableRect();
        Record(control->GetNamePtr(), number, control, ZCPoint2D<short>(r.left, r.top));
    }
    if (!HasEditPopupModifiers(*event))
        return;
    int code = 0;
    // One step is on offer at a time: closing the continuous pass first, and writing the file once
    // m_Discrete is set.
    const std::pair<const char*, int> step =
        m_Discrete ? std::make_pair("Output Page Table to XML", int(eOutputPageTable))
                   : std::make_pair("Continue Selecting Discrete Controls", int(eContinueDiscrete));
    if (Popup(*event, "PageTableMaker:", {step}, code) != eNoErr)
        return;
    if (code == eContinueDiscrete)
        OutputContinuous();
    else if (code == eOutputPageTable)
        OutputDiscrete();
    else
        Finish();
}

// Adds the current recording to m_Output, which must exist, as a named section. The returned
// pointer lets OutputDiscrete take the section out again.
XML::CXMLElement* ZCGUIEditorPageTableMaker::AppendSection(const char* name)
{
    auto* section = new XML::CXMLElement(name, "");
    m_Output->push_back(section);
    XML::CXMLElement* group = nullptr;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        // Every fourth entry opens a group: entries 0 to 3 go into Number 0 and entry 4 starts
        // Number 1. An empty recording gives a section without groups.
        if (i % kGroupSize == 0) {
            group = new XML::CXMLElement("Group", "");
            section->push_back(group);
            group->SetAttrib("Number", int(i / kGroupSize));
        }
        auto* control = new XML::CXMLElement("Control", "");
        group->push_back(control);
        control->SetAttrib("Name", m_Entries[i].name.c_str());
    }
    return section;
}

void ZCGUIEditorPageTableMaker::OutputContinuous()
{
    // Nothing is written to disk yet. The recording is emptied for the discrete pass, and only
    // after its section is built, so an exception there keeps the clicks and the first pass.
    Detail::NoThrowCode([&] {
        m_Output = std::make_unique<XML::CXMLElement>("PageTable_List", "");
        AppendSection("ContinuousControls");
        m_Entries.clear();
        m_Discrete = true;
        return eNoErr;
    });
}

int ZCGUIEditorPageTableMaker::OutputDiscrete()
{
    return Detail::NoThrowCode([&] {
        // The tree is missing when an earlier write has already let it go.
        if (m_Output == nullptr)
            m_Output = std::make_unique<XML::CXMLElement>("PageTable_List", "");
        XML::CXMLElement* section = AppendSection("DiscreteControls");
        std::vector<ZSGUIEditorEntry> kept;
        // The entries are set aside rather than cleared: success or cancelling lets them vanish
        // with this local, a failure swaps them back.
        kept.swap(m_Entries);
        const int err = WriteTree(*m_Output, " OutputPageTable.xml");
        if (err == eNoErr || err == eUserCanceled) {
            m_Output.reset();
            return err;
        }
        // Back to the state before the choice, so that a retry writes one section.
        auto& children = m_Output->GetSubElements();
        // The pointer leaves the list before the section is deleted, or the tree would keep a
        // dangling child.
        children.erase(std::remove(children.begin(), children.end(), section), children.end());
        delete section;
        m_Entries.swap(kept);
        return err;
    });
}

TOLVA_END_NAMESPACE
