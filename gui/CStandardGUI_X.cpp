/*
 * Builds a GUI from an XML description and looks after its controls, toolbar buttons, pictures,
 * selection and touches until teardown. InitDefaultGUI loads the element tree, ReadFromXML hands
 * each list in it to a reader, and later steps order the controls and set up the skins;
 * FinishCreate then makes cursors and connects to the algorithm, and Dispose takes it all down.
 * Controls are owned through raw pointers, so the selectable list, selected list, current control,
 * pressed button and touch map must drop a control before it is deleted. A control's index is its
 * position in m_Controls and shifts when an earlier one is deleted.
 */
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "component/ComponentTypeSets.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStRes.h"
#include "files/ZCStResCacheFile.h"
#include "foundation/UtilsCursors.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "gui/CDummyControl.h"
#include "gui/GUIFactories.h"
#include "gui/GUIXMLFlagValue.h"
#include "gui/GUIXMLReader.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCGUIWorkQueue.h"
#include "gui/ZCHTMLBase.h"
#include "gui/ZCServiceClientCalls.h"
#include "gui/ZIGUIEditModes.h"
#include "views/Dialogs.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {
// Atomic, so that one thread may set the creator while another reads it. It is null until
// SetStandardGUICreator is called.
std::atomic<ZTStandardGUICreator> gCreator{nullptr};

// The index-based operations' answer for an index outside the controls list.
constexpr int kControlIndexOutOfRange = -5016;

// Drops each entry that equals item, keeps the order of the rest and deletes no object. The
// comparison is between raw addresses, so item must be a pointer already converted to the list's
// own element type.
template <class T> void Erase(std::vector<T*>& list, const void* item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [item](T* p) { return p == item; }), list.end());
}
} // namespace

// The resource key set here is the one InitDefaultGUI later loads the description with, and the
// address stays in use until SetWSAddress or a readable configuration replaces it.
CStandardGUI_X::CStandardGUI_X(ZTResContainerType*& container)
    : CDrawable(container), m_GUIResKey("GUIXML", 1000), m_WSAddress("ws://127.0.0.1:6985"), m_Skins(*this)
{
    // Edit modes are optional: with no maker, m_EditModes stays empty, which is why FinishCreate
    // tests it before use.
    if (ZTEditModesMaker maker = GetEditModesMaker())
        m_EditModes.reset(Detail::NoThrow<ZIGUIEditModes*>(nullptr, [&] { return maker(*this); }));
}

CStandardGUI_X::~CStandardGUI_X()
{
    // Controls that outlive the GUI must not look for it when they go.
    for (ZCGUIControl* c : m_RedrawList)
        c->m_ListMarks.redraw = false;
    for (ZCGUIControl* c : m_HoverList)
        c->m_ListMarks.hover = false;
    // The HTML windows are owned here. Each is deactivated while it is still whole and then
    // deleted, from the last in the list to the first.
    for (auto it = m_HTMLWindows.rbegin(); it != m_HTMLWindows.rend(); ++it) {
        (*it)->DeactivateHtmlWindow();
        delete *it;
    }
    if (m_UndoManager != nullptr)
        Undo::API::DisposeUndoManager(m_UndoManager);
}

int CStandardGUI_X::SetControllerValueFromText(int index, const ZCFixedStringBase& text, ETranslateTextRetType& result)
{
    ZCGUIControl* control = GetControlPtrByIndex(index);
    if (control == nullptr)
        return kControlIndexOutOfRange;
    // The control turns the text into a buffer chain, which may be null, and reports through
    // result how the text was taken. The chain is used up by the next call and must not be sent
    // again.
    ZTBufferChain* chain = control->EnterText(text, result);
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

int CStandardGUI_X::GetControlNameOfLength(int index, int length, char* buffer)
{
    // An index without a control gives 0 here, not kControlIndexOutOfRange as in the neighbouring
    // calls, and leaves the buffer untouched.
    ZCGUIControl* control = GetControlPtrByIndex(index);
    return control != nullptr ? control->GetControlNameOfLength(length, buffer) : 0;
}

int CStandardGUI_X::SetControlHighlightInfo(int index, bool notify, bool highlighted)
{
    ZCGUIControl* control = GetControlPtrByIndex(index);
    if (control == nullptr)
        return kControlIndexOutOfRange;
    control->SetControlHighlightInfo(notify, highlighted);
    return eNoErr;
}

void CStandardGUI_X::GetViewRect(ZURect<short>* rect)
{
    if (rect != nullptr)
        *rect = CDrawable::GetDrawableRect();
}

void CStandardGUI_X::SetViewRect(const ZURect<short>* rect)
{
    if (rect != nullptr)
        SetDrawableRect(*rect);
}

std::vector<X_CToolbarButton*>::iterator CStandardGUI_X::GetToolBarControlIterByName(const char* type)
{
    if (type == nullptr)
        return m_ToolbarButtons.end();
    // The match is on the control class, not on a control's own name, so with two buttons of one
    // class the first in the list is found.
    return std::find_if(m_ToolbarButtons.begin(), m_ToolbarButtons.end(),
                        [type](X_CToolbarButton* b) { return std::strcmp(b->GetControlClass(), type) == 0; });
}

// Takes the chain over: the caller's pointer is null afterwards, so the same buffers cannot be
// sent twice. A null chain is accepted and does nothing.
void CStandardGUI_X::ExecuteAndDisposeBuffer(ZTBufferChain*& chain)
{
    if (chain == nullptr)
        return;
    if (m_Alg != nullptr)
        m_Alg->SendAndFreeBuffers(chain, 0, true);
    chain = nullptr;
}

void CStandardGUI_X::BuildSelectableList()
{
    CSelectableHome::BuildSelectableList();
}

// Clears the current control and the selected list along with the levels, so that the three agree
// that no control is selected.
void CStandardGUI_X::DeSelectAllControls()
{
    m_CurrentControl = nullptr;
    GoHome(true);
    m_SelectedControls.clear();
}

int CStandardGUI_X::SelectControl(unsigned index)
{
    ZCGUIControl* control = GetControlPtrByIndex(static_cast<int>(index));
    // An index without a control, such as a negative number passed as unsigned, leaves the
    // selection as it was and still answers eNoErr.
    if (control == nullptr || index > static_cast<unsigned>(INT32_MAX))
        return eNoErr;
    // The earlier selection is given up first, so the new control does not join it. The selected
    // list is rebuilt at the end because it is worked out from the levels set here.
    GoHome(true);
    control->SetSelection(eSelectLevelActive, true);
    // As a click: the home gives up its own level, so the control is the
    // highest one and Tab and Escape start from it.
    if (control->GetSelection() > m_ListHomeLevel)
        MinSelect();
    PrepareCurrSelectedList();
    return eNoErr;
}

void CStandardGUI_X::SetNeedToRedrawGUI()
{
    // One stream for each of the two buffers the host may draw into.
    m_RedrawCounter = 2;
}

ZCGUIControl* CStandardGUI_X::GetControlPtrByName(const char* name)
{
    auto it = GetControlIterByName(name);
    return it != m_Controls.end() ? *it : nullptr;
}

ZCGUIControl* CStandardGUI_X::GetControlPtrByIndex(int index)
{
    return index >= 0 && static_cast<size_t>(index) < m_Controls.size() ? m_Controls[index] : nullptr;
}

int CStandardGUI_X::GetControlIndexByName(const char* name)
{
    auto it = GetControlIterByName(name);
    return it != m_Controls.end() ? static_cast<int>(it - m_Controls.begin()) : -1;
}

// Compares exact, case-sensitive names from the front, so of two controls with one name the first
// is found. A null or unknown name gives end(), which the pointer and index forms turn into
// nullptr and -1.
std::vector<ZCGUIControl*>::iterator CStandardGUI_X::GetControlIterByName(const char* name)
{
    if (name == nullptr)
        return m_Controls.end();
    return std::find_if(m_Controls.begin(), m_Controls.end(),
                        [name](ZCGUIControl* c) { return std::strcmp(c->GetNamePtr(), name) == 0; });
}

// Templates are kept apart from m_Controls, so GetControlPtrByName does not find them and this
// lookup does not find real controls.
ZCGUIControl* CStandardGUI_X::GetTemplateControlPtrByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (ZCGUIControl* c : m_TemplateControls)
        if (std::strcmp(c->GetNamePtr(), name) == 0)
            return c;
    return nullptr;
}

// Real and template controls share one limit, so templates use up room too. This is more than a
// question: a refusal sets m_ControlsRefused, which InitDefaultGUI later turns into
// eControlOutOfRange.
bool CStandardGUI_X::HasRoomForControl()
{
    if (m_Controls.size() + m_TemplateControls.size() < kMaxControls)
        return true;
    m_ControlsRefused = true;
    return false;
}

// The GUI owns the control only after eNoErr; with another result it still belongs to the caller.
// Passing rebuild as false lets a caller add several controls and rebuild the lists once, but
// until then the selection lists do not know the new ones.
int CStandardGUI_X::AddNewControl(ZCGUIControl* control, bool rebuild)
{
    if (control == nullptr)
        return eMemNullPointer;
    if (!HasRoomForControl())
        return eControlOutOfRange;
    m_Controls.push_back(control);
    if (rebuild) {
        BuildSelectableList();
        PrepareCurrSelectedList();
    }
    return eNoErr;
}

// Deletes only controls found in m_Controls. For null, a template or an unknown pointer it answers
// -1 and frees nothing. The controls behind the deleted one move down an index, so indexes held by
// callers go stale.
int CStandardGUI_X::DeleteControl(ZCGUIControl* control, bool rebuild)
{
    auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (control == nullptr || it == m_Controls.end())
        return -1;
    // Taken out of the list before ForgetControl runs, because that walks m_Controls and would
    // otherwise ask the control to forget itself.
    m_Controls.erase(it);
    // Whatever the caller asks, nothing may keep the freed pointer.
    ForgetControl(control);
    delete control;
    if (rebuild) {
        BuildSelectableList();
        PrepareCurrSelectedList();
    }
    return eNoErr;
}

void CStandardGUI_X::ForgetControl(ZCGUIControl* control)
{
    // The list holds CSelectable pointers, and that base may lie at another address inside the
    // control. Without the cast the raw comparison in Erase could miss the entry and leave a
    // dangling pointer.
    Erase(m_SelectableList, static_cast<CSelectable*>(control));
    Erase(m_SelectedControls, control);
    if (m_CurrentControl == control)
        m_CurrentControl = nullptr;
    if (m_PressedToolbarButton != nullptr && static_cast<ZCGUIControl*>(m_PressedToolbarButton) == control)
        m_PressedToolbarButton = nullptr;
    // If a touch holds controls A and B and A is deleted, the entry stays with B. If it held only
    // A, the entry is erased and m_TouchCount falls by one below. The iterator advances from what
    // erase returns, since the old one is no longer valid.
    for (auto it = m_TouchMap.begin(); it != m_TouchMap.end();) {
        // Its touch ends for it here: the host must not keep the gesture.
        if (std::find(it->second.controls.begin(), it->second.controls.end(), control) != it->second.controls.end())
            control->Release();
        Erase(it->second.controls, control);
        // A touch that holds no control any more has nothing left to end.
        it = it->second.controls.empty() ? m_TouchMap.erase(it) : std::next(it);
    }
    m_TouchCount = m_TouchMap.size();
    // The remaining controls and the templates are told as well, so that a reference one of them
    // has to this control can be dropped before the delete.
    for (ZCGUIControl* c : m_Controls)
        c->ForgetControl(control);
    for (ZCGUIControl* c : m_TemplateControls)
        c->ForgetControl(control);
}

// The home spans levels 0 to 3. m_ListHomeLevel of 0 is the mark SelectControl and
// PrepareCurrSelectedList compare with, so a control counts as selected from level 1 up. GoHome
// comes last, when the list and the levels are in place.
void CStandardGUI_X::BuildSelectableListSelf()
{
    InitSelectableList();
    m_OwnHomeLevel = 3;
    m_SelectedLevel = 2;
    m_ListHomeLevel = 0;
    SetMinMax(0, 3);
    GoHome(true);
}

// Works the list out afresh from the controls' levels, in the order of m_Controls. A hidden
// control is left out even when its level is above the home's. Call it after each change of
// selection, or m_SelectedControls and m_CurrentControl lag behind.
void CStandardGUI_X::PrepareCurrSelectedList()
{
    m_SelectedControls.clear();
    for (ZCGUIControl* c : m_Controls)
        if (c->GetSelection() > m_ListHomeLevel && !c->IsHidden())
            m_SelectedControls.push_back(c);
    // The home itself is no control: then there is no current one.
    m_CurrentControl = dynamic_cast<ZCGUIControl*>(CurrMaxSelected());
}

// The action must not add or delete controls, as that would invalidate the running loop over
// m_Controls. The same holds for the other DoOn methods below.
void CStandardGUI_X::DoOnAllControls(const std::function<void(ZCGUIControl*)>& action)
{
    if (!action)
        return;
    for (ZCGUIControl* c : m_Controls)
        action(c);
}

void CStandardGUI_X::DoOnSomeControls(const std::function<void(ZCGUIControl*)>& action,
                                      const std::function<bool(ZCGUIControl*)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c))
            action(c);
}

void CStandardGUI_X::DoOnSomeControlsByLeadParam(const std::function<void(ZCGUIControl*)>& action,
                                                 const std::function<bool(uint32_t)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c->GetLeadParamID()))
            action(c);
}

// The predicate is asked once per control; when it accepts the name, the action runs for each of
// that control's registrations. The registration pointer is meant for use during the call only.
void CStandardGUI_X::DoOnControlRegistrationsByControlName(
    const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
    const std::function<bool(const char*)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c->GetNamePtr()))
            for (ZCParamRegistrationData& r : c->GetParamDataVec())
                action(c, &r);
}

// Here the predicate is asked per registration, so one control can be acted on several times or
// for only part of its parameters. With IDs 5 and 9 and a predicate that accepts 9, the action
// runs once, with the second registration.
void CStandardGUI_X::DoOnControlRegistrationsByParam(
    const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
    const std::function<bool(uint32_t)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        for (ZCParamRegistrationData& r : c->GetParamDataVec())
            if (predicate(r.GetParamID()))
                action(c, &r);
}

void CStandardGUI_X::SetWSAddress(const char* address)
{
    m_WSAddress = address != nullptr ? address : "";
}

// Pass both chains in and go on with the returned one only. If one is null the other comes back
// unchanged, without needing an algorithm; two nulls give null. After a failed join both have been
// freed and must not be touched.
ZTBufferChain* CStandardGUI_X::ChainBuffers(ZTBufferChain* first, ZTBufferChain* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    cALGORITHM* algorithm = GetAlg();
    if (algorithm == nullptr)
        return nullptr;
    ZTBufferChain* joined = algorithm->ChainBufs(first, second);
    if (joined == nullptr) {
        // A failed join leaves both chains with us: free them, never leak.
        algorithm->FreeBuffers(first);
        algorithm->FreeBuffers(second);
    }
    return joined;
}

namespace {

// Repeats cap per element, so one element cannot make an unbounded GUI.
constexpr int kMaxRepeats = 65535;

// With index 3, "Knob" becomes "Knob3" and "KnobReplaceByIndexGain" becomes "Knob3Gain". Only the
// first token in a name is replaced. Control list and order list both build names here, so that
// their entries match.
std::string IndexedName(const std::string& name, long long index)
{
    const std::string digits = std::to_string(index);
    static const std::string token = "ReplaceByIndex";
    const size_t at = name.find(token);
    if (at == std::string::npos)
        return name + digits;
    std::string out = name;
    out.replace(at, token.size(), digits);
    return out;
}

} // namespace

int CStandardGUI_X::InitDefaultGUIWithoutImages(cALGORITHM* algorithm)
{
    // Set before the build and read again in FinishCreate, which then skips the picture work of
    // controls and buttons and makes no cursors.
    m_WithoutImages = true;
    return InitDefaultGUI(algorithm);
}

int CStandardGUI_X::InitDefaultGUI(cALGORITHM* algorithm)
{
    return Detail::NoThrowCode([&] {
        m_Alg = algorithm;
        if (algorithm != nullptr) {
            // Must be filled before the description is loaded, because the load filters the XML by
            // this component information.
            m_CD = algorithm->GetCD();
            m_ExecCallBack = algorithm->GetExecCallBack();
        }
        Utils::ResetCursor();
        m_ControlsRefused = false;
        XML::CXMLElement* element = nullptr;
        int loaded = GetAndFilterXMLResourceByComponentInfo(*this, m_GUIResKey, m_CD, element);
        // A load that reports success but gives no element counts as a failure, so the diagnostic
        // line is still written.
        if (loaded == eNoErr && element == nullptr)
            loaded = eGenericErr;
        // One reader serves the whole build. It gathers the sub-view rectangles and template
        // batches during ReadFromXML, and the linking and sub-view steps below draw on them, so it
        // must live until those are done.
        GUIXML::ZCReader reader(algorithm);
        // Without a description the GUI has no controls; the other steps still run.
        if (loaded != eNoErr) {
            element = nullptr;
            Detail::WriteDiagnosticLine(std::string("GUIXML ") + m_GUIResKey.m_id.c_str() +
                                        " not read: " + std::to_string(loaded) + " (" + ZTErrName(loaded) +
                                        "); the GUI has no controls");
        } else
            ReadFromXML(element, &reader);
        // Linking waits until the whole description is read, since the lists may come in any order
        // and a batch can be read before the templates it needs.
        reader.LinkSubViewsToBatches();
        for (ZCGUIControl* c : m_TemplateControls)
            reader.LinkTemplateControl(c->GetNamePtr(), c);
        InitializeSubViews(reader);
        // Only the horizontal list decides this: a description with just a vertical one does not
        // get its tab order prepared.
        if (!m_HorizontalTabList.empty())
            PrepareTabOrder();
        PrepareControlOrder();
        PrepareControlsBatches();
        CreateSubViewsControls(reader);
        const int result = InitDefaultGUISelf(element);
        // Readiness follows the InitDefaultGUISelf result alone. A description that could not be
        // read still ends in a ready GUI without controls if that step succeeds.
        m_GUIReady = result == eNoErr;
        if (algorithm != nullptr)
            algorithm->InitDefaultGUISelf(this);
        AutomaticTestingDump();
        // The controls that fit make a working GUI; the refusal is still told.
        return result == eNoErr && m_ControlsRefused ? eControlOutOfRange : result;
    });
}

// Runs after the description is read, so the rectangle handed to the skins is the one from
// "ViewRect_List" when there is one. Its result becomes the result of InitDefaultGUI.
int CStandardGUI_X::InitDefaultGUISelf(const XML::CXMLElement*)
{
    ZURect<short> rect = CDrawable::GetDrawableRect();
    return m_Skins.InitSkins(m_GUIResKey, m_CD, rect);
}

void CStandardGUI_X::ReadFromXML(XML::CXMLElement* element, GUIXML::ZCReader* reader)
{
    if (element == nullptr)
        return;
    std::string version;
    // The version is compared as text, so "4.0" is refused just like a missing attribute, and the
    // GUI then stays without controls.
    if (!element->GetAttrib("version", version) || version != "4") {
        Detail::WriteDiagnosticLine(
            std::string("GUITree: <") + element->GetNameText() + "> has " +
            (element->AttribExists("version") ? "\"version\" \"" + version + "\"" : "no \"version\"") +
            ", not \"4\"; nothing of the description is read");
        return;
    }
    const XML::CXMLElement* pluginData = nullptr;
    // Children are handled in document order and unknown names are passed over. In "ViewRect_List"
    // each "Rect" overwrites the one before, so the last one counts.
    for (XML::CXMLElement* child : *element) {
        const std::string name = child->GetNameText();
        if (name == "Pict_List")
            ReadPictList(child);
        else if (name == "ViewRect_List") {
            for (const XML::CXMLElement* r : *child)
                if (std::strcmp(r->GetNameText(), "Rect") == 0) {
                    ZURect<short> rect;
                    XML::ReadFromXML_ZURect(r, rect);
                    SetDrawableRect(rect);
                }
        } else if (name == "ToolBarControl_List")
            ReadToolbarList(child);
        else if (name == "Control_List")
            ReadControlList(child, m_Controls, true);
        else if (name == "Control_Template_List")
            ReadControlList(child, m_TemplateControls, false);
        else if (name == "PluginSpecificData")
            pluginData = child;
        else if (name == "Flag_List")
            ReadFlagList(child);
        else if (name == "SubViewRect_List") {
            if (reader != nullptr)
                reader->ReadSubViewRectList(child);
        } else if (name == "Control_Template_Batch_List") {
            if (reader != nullptr)
                reader->ReadControlTemplateBatchList(child);
        } else if (name == "TabOrder_List")
            ReadXML_TabOrderList(child);
        else if (name == "ControlOrder_List")
            ReadXML_ControlOrderList(child, false);
    }
    // Held back until the loop is over, so plug-in data can rely on the controls and pictures
    // being read wherever it stands in the document. If there are several such elements, the last
    // one is used.
    if (pluginData != nullptr)
        ReadXML_PluginSpecific(pluginData);
    if (m_Controls.empty() && m_TemplateControls.empty() && m_ToolbarButtons.empty())
        Detail::WriteDiagnosticLine("GUITree: no control was made (\"Control_List\" holds no \"cCONTROLLER\" with a "
                                    "\"Class\" of a known \"Type\"); the GUI has no controls");
}

// A full name list sets the same mark as a refused control, so too many order entries alone also
// make InitDefaultGUI answer eControlOutOfRange.
bool CStandardGUI_X::NameFits(const std::vector<ZCFixedString<63>>& names)
{
    if (names.size() < kMaxControls)
        return true;
    m_ControlsRefused = true;
    return false;
}

void CStandardGUI_X::ReadXML_ControlOrderList(const XML::CXMLElement* list, bool automation)
{
    if (list == nullptr)
        return;
    std::vector<ZCFixedString<63>>& names = automation ? m_AutomationControlOrder : m_ControlOrder;
    for (const XML::CXMLElement* order : *list) {
        if (std::strcmp(order->GetNameText(), "ControlOrder") != 0)
            continue;
        for (const XML::CXMLElement* entry : *order) {
            const char* kind = entry->GetNameText();
            if (std::strcmp(kind, "Control") == 0) {
                std::string plainName;
                entry->GetAttrib("Name", plainName);
                int num = 1;
                int initIndex = 0;
                entry->GetAttrib("Num", num);
                // Both a Num above 1 and an InitIndex are needed to repeat. Name "Knob" with Num 3
                // and InitIndex 1 adds "Knob1", "Knob2" and "Knob3"; without InitIndex it adds
                // "Knob" once.
                const bool repeated = num > 1 && entry->GetAttrib("InitIndex", initIndex);
                const int count = repeated ? std::min(num, kMaxRepeats) : 1;
                // No more names than the GUI can hold controls.
                for (int i = 0; i < count && NameFits(names); ++i)
                    names.emplace_back(repeated ? IndexedName(plainName, static_cast<long long>(initIndex) + i).c_str()
                                                : plainName.c_str());
            } else if (std::strcmp(kind, "Dummy") == 0) {
                // A "Dummy" entry takes up a place in the order and counts towards the limit like
                // a named one.
                if (NameFits(names))
                    names.emplace_back("Dummy");
            } else if (std::strcmp(kind, "Flags") == 0)
                ReadFromXMLFlags(entry);
        }
    }
}

void CStandardGUI_X::ReadXML_TabOrderList(const XML::CXMLElement* list)
{
    if (list == nullptr)
        return;
    for (const XML::CXMLElement* child : *list) {
        const char* kind = child->GetNameText();
        const bool horizontal = std::strcmp(kind, "TabHORIZ") == 0;
        if (horizontal || std::strcmp(kind, "TabVERT") == 0) {
            // Entries are added behind those already there, so several "TabHORIZ" elements join
            // into one list in document order.
            std::vector<ZSTabEntry>& entries = horizontal ? m_HorizontalTabList : m_VerticalTabList;
            for (const XML::CXMLElement* control : *child)
                if (std::strcmp(control->GetNameText(), "Control") == 0) {
                    ZSTabEntry entry;
                    control->GetAttrib("Name", entry.name);
                    entries.push_back(entry);
                }
        } else if (std::strcmp(kind, "Flags") == 0)
            ReadFromXMLFlags(child);
    }
}

// The caller owns the returned image. Until the read is finished the unique_ptr holds it, so an
// exception there does not leak it.
ZCBaseImage* CStandardGUI_X::MakeBaseImage(const XML::CXMLElement* element)
{
    auto image = std::make_unique<ZCBaseImage>(*ResourceContainer());
    const ZURect<short>& view = CDrawable::GetDrawableRect();
    // Bounds start at the origin whatever the view's own position, and the order is top, left,
    // bottom, right: a view 200 wide and 100 high gives (0, 0, 100, 200). The view rectangle in
    // force at this moment is used, so a later change does not reach the image.
    image->UpdateBoundRect(ZURect<short>(0, 0, view.Height(), view.Width()));
    image->ReadFromXML(element);
    return image.release();
}

void CStandardGUI_X::ReadPictList(const XML::CXMLElement* list)
{
    ClearBasePicts();
    // The list's own base images go into vector 0, and each "AdditionalImageList" adds the next
    // vector. SwitchPages relies on this order: page 1 shows vector 0, page 2 vector 1.
    m_PictVectors.push_back(new ZCBaseImageVector(*ResourceContainer()));
    for (const XML::CXMLElement* child : *list) {
        std::string type;
        if (std::strcmp(child->GetNameText(), "Image") == 0 && child->GetAttrib("Type", type)) {
            short id = -1;
            if (type == "About" && child->GetAttrib("ResID", id))
                m_AboutPictID = id;
            else if (type == "Icon" && child->GetAttrib("ResID", id))
                m_IconPictID = id;
            else if (type == "Base") {
                std::unique_ptr<ZCBaseImage> image(MakeBaseImage(child));
                // The vector takes the image over only when it answers eNoErr; a refused image
                // stays with the unique_ptr and is deleted.
                if (m_PictVectors[0]->AddImage(image.get()) == eNoErr)
                    image.release();
            }
        } else if (std::strcmp(child->GetNameText(), "AdditionalImageList") == 0) {
            auto vector = std::make_unique<ZCBaseImageVector>(*ResourceContainer());
            for (const XML::CXMLElement* img : *child)
                if (std::strcmp(img->GetNameText(), "Image") == 0 && img->GetAttrib("Type", type) && type == "Base") {
                    std::unique_ptr<ZCBaseImage> image(MakeBaseImage(img));
                    if (vector->AddImage(image.get()) == eNoErr)
                        image.release();
                }
            m_PictVectors.push_back(vector.release());
        }
    }
}

void CStandardGUI_X::ReadToolbarList(const XML::CXMLElement* list)
{
    for (const XML::CXMLElement* child : *list) {
        ZCFixedString<63> type;
        if (std::strcmp(child->GetNameText(), "ToolButton") != 0 || !child->GetAttrib("type", type))
            continue;
        // A type the factory does not know is skipped like an unknown control.
        std::unique_ptr<X_CToolbarButton> button(CreateDefaultToolbarButtons(type, this));
        if (button == nullptr)
            continue;
        button->ReadFromXMLWithAlg(child, m_Alg, true);
        button->UpdateTextDrawableRect();
        button->UpdateTextFromIndex(0);
        // Listed first and released after: if push_back throws, the unique_ptr still owns the
        // button and frees it. ReadControlList hands its controls over in the same way.
        m_ToolbarButtons.push_back(button.get());
        button.release();
    }
}

ZCGUIControl* CStandardGUI_X::CreateSpecificControls(const ZCFixedStringBase& type)
{
    if (m_Alg == nullptr)
        return nullptr;
    ZCBaseControl* made = m_Alg->CreateSpecificControls(this, type.c_str());
    // The algorithm may return another kind of control. That one is deleted and null is returned,
    // so ReadControlList goes on to the default factory as if nothing had been made. A null result
    // passes through both steps unharmed.
    ZCGUIControl* control = dynamic_cast<ZCGUIControl*>(made);
    if (control == nullptr)
        delete made;
    return control;
}

// The target list and the real flag go together: ReadFromXML passes true for m_Controls and false
// for the templates. Elements that cannot become a control are skipped, most with a diagnostic
// line, and the rest are still read.
void CStandardGUI_X::ReadControlList(XML::CXMLElement* list, std::vector<ZCGUIControl*>& into, bool real)
{
    for (XML::CXMLElement* child : *list) {
        if (std::strcmp(child->GetNameText(), "cCONTROLLER") != 0)
            continue;
        ZCFixedString<255> plainName;
        int num = 1;
        int initIndex = -1;
        GUIXML::ReadControlNameAndRepeat(child, plainName, num, initIndex);
        const bool repeated = num > 1;
        // A Num of 0 or less still makes one control, and 70000 is cut to 65535.
        const int count = repeated ? std::min(num, kMaxRepeats) : 1;
        for (int i = 0; i < count; ++i) {
            // At the limit the whole list is left, not just this element, because no later control
            // would fit either.
            if (!HasRoomForControl())
                return;
            std::string name = plainName.c_str();
            if (repeated) {
                // The sum is made in long long, so a start index near the top of int cannot
                // overflow when the repeat number is added.
                name = IndexedName(name, static_cast<long long>(initIndex) + i);
                // The control is read from the element, so the indexed name must be written into
                // it before each repeat. Afterwards the element keeps the last name: four repeats
                // from 0 leave "Knob3" there.
                child->SetAttrib("Name", name);
            }
            const XML::CXMLElement* cls = child->SubElement("Class");
            if (cls == nullptr) {
                Detail::WriteDiagnosticLine("GUITree: control \"" + name + "\" has no \"Class\"; skipped");
                continue;
            }
            ZCFixedString<63> type;
            std::unique_ptr<ZCGUIControl> control;
            if (cls->GetAttrib("Type", type)) {
                // The algorithm is asked first, so its own class is used in place of a default one
                // when both know the type.
                control.reset(CreateSpecificControls(type));
                if (control == nullptr)
                    control.reset(CreateDefaultControls(type, this));
                if (control == nullptr) {
                    Detail::WriteDiagnosticLine("GUITree: control \"" + name + "\" has the unknown class \"" +
                                                type.c_str() + "\"; skipped");
                    continue;
                }
                control->ReadFromXMLWithAlg(child, m_Alg, real);
            } else if (cls->AttribExists("AutomationType")) {
                control = std::make_unique<CDummyControl>(this);
                // It keeps the element, so that the written description has it.
                control->ReadFromXMLWithAlg(child, m_Alg, real);
                // Set after the read, so that the indexed name stands whatever the read left
                // there.
                control->SetName(ZCFixedString<63>(name.c_str()));
            } else {
                Detail::WriteDiagnosticLine("GUITree: the \"Class\" of control \"" + name +
                                            "\" has neither \"Type\" nor \"AutomationType\"; skipped");
                continue;
            }
            into.push_back(control.get());
            control.release();
        }
    }
}

// Being present is enough to set a flag here; the element's value is not looked at, unlike in
// ReadFromXMLFlags. Bits are only added, so a second description does not clear those of the
// first.
void CStandardGUI_X::ReadFlagList(const XML::CXMLElement* list)
{
    static const struct {
        const char* name;
        uint32_t flag;
    } kFlags[] = {{"NoSelectRect", eGUIFlagNoSelectRect},
                  {"NoAlwaysDraw", eGUIFlagNoAlwaysDraw},
                  {"DropBaseImage", eGUIFlagDropBaseImage},
                  {"NoImages", eGUIFlagNoImages},
                  {"NoAutomatableImages", eGUIFlagNoAutomatableImages}};
    for (const XML::CXMLElement* child : *list) {
        const char* name = child->GetNameText();
        if (std::strcmp(name, "GraphicStreamDataPtrThreshold") == 0) {
            m_DataPtrThreshold = static_cast<uint32_t>(ZUAtol(child->GetText().c_str()));
            continue;
        }
        for (const auto& f : kFlags)
            if (std::strcmp(f.name, name) == 0)
                m_GUIFlags |= f.flag;
    }
}

// Both order lists bring their "Flags" here and share m_OrderFlags, so when a flag is named twice
// the later element wins.
void CStandardGUI_X::ReadFromXMLFlags(const XML::CXMLElement* flags)
{
    if (flags == nullptr)
        return;
    for (const XML::CXMLElement* child : *flags)
        SetControlOrderTabOrderFlag(child->GetNameText(), GUIXML::IsFlagOn(child));
}

void CStandardGUI_X::SetControlOrderTabOrderFlag(const char* name, bool on)
{
    // An unknown or null name leaves this at 0, and then neither setting nor clearing changes
    // m_OrderFlags.
    uint64_t bit = 0;
    if (name != nullptr && std::strcmp(name, "IgnoreControlOrder") == 0)
        bit = 1;
    else if (name != nullptr && std::strcmp(name, "NonIdenticalTabOrderSizes") == 0)
        bit = 2;
    if (on)
        m_OrderFlags |= bit;
    else
        m_OrderFlags &= ~bit;
}

void CStandardGUI_X::Report(const char* field, const char* text) const
{
    if (m_Alg != nullptr)
        m_Alg->ReportDetail(field, text);
}

int CStandardGUI_X::FinishCreate()
{
    if ((m_GUIFlags & eGUIFlagNoImages) == 0 && !m_WithoutImages) {
        for (ZCGUIControl* c : m_Controls)
            c->FinishCreate();
        for (X_CToolbarButton* button : m_ToolbarButtons)
            button->FinishCreate();
        // The four cursors use resources 1228 to 1231. Slots already filled are kept, so a second
        // call neither replaces nor leaks them.
        for (int i = 0; i < 4; ++i)
            if (m_Cursors[i] == nullptr)
                m_Cursors[i] = Utils::NewCursor(*ResourceContainer(), static_cast<short>(1228 + i), ZCPoint2D<short>());
    }
    // Built outside the picture branch, so that controls can be selected in a GUI without images
    // too.
    BuildSelectableList();
    if (m_WorkQueue == nullptr)
        m_WorkQueue = std::make_unique<ZCGUIWorkQueue>();
    if (m_EditModes != nullptr)
        m_EditModes->SetGUIAndAlgorithm(this, m_Alg);
    if (m_Alg != nullptr) {
        // Paired with RemoveListener in Dispose. It comes before the setup and skin calls, so
        // changes broadcast from here on reach this GUI.
        m_Alg->Broadcaster().AddListener(this);
        m_Alg->DefaultGUIFinishCreateSelf();
        SetupTitleChanged(m_Alg->GetActiveSetup());
        UpdateSkin(m_Alg->GetDefaultSkin().c_str());
        m_Alg->AdjustLinkGroupsToCurrentGuiControls();
    }
    m_FinishCreateDone = true;
    SetNeedToRedrawGUI();
    Report("gui state", "initialized");
    return eNoErr;
}

void CStandardGUI_X::ActivateWindow(ZSPluginView* view)
{
    // Stored first, so that the undo manager and the HTML windows started below already find the
    // new view. The view is not owned, and DeactivateWindow only sets the pointer back to null.
    m_PluginView = view;
    CreateUndoManager();
    SetNeedToRedrawGUI();
    Report("active window", std::to_string(reinterpret_cast<uintptr_t>(view)).c_str());
    for (ZCHTMLBase* html : m_HTMLWindows)
        html->ActivateHtmlWindow();
}

void CStandardGUI_X::DeactivateWindow()
{
    for (size_t i = 0; i < m_HTMLWindows.size(); ++i)
        HideHTMLByIndex(static_cast<int>(i));
    // An open text box is closed while the view is still set, since the pointer is cleared right
    // after.
    if (m_TextEntryActive)
        PluginViewManager::QuitTextBox();
    m_PluginView = nullptr;
    // The cursor is shown only if it was hidden before, and the flag is cleared with it, so a
    // second deactivation does not show it again.
    if (m_CursorHidden) {
        Utils::ShowCursor();
        m_CursorHidden = false;
    }
    Utils::ResetCursor();
    GoHome(false);
    Report("active window", "deactivated");
}

int CStandardGUI_X::Dispose()
{
    // Gestures still open end before the controls go: the host hears each end.
    ClearTouchEventsMap();
    ReleaseMouseDownParams();
    // Hides the HTML windows and takes the selection home, so it has to run while the controls
    // still exist.
    DeactivateWindow();
    // Sub-view controls leave the active list before the GUI's own go.
    RemoveSubViewControls(ZTSubViewPath());
    // The selectable and selected lists, the current control and the
    // touches point into the controls: forget them before the controls go.
    m_TouchMap.clear();
    m_TouchCount = 0;
    m_SelectableList.clear();
    m_SelectedControls.clear();
    m_CurrentControl = nullptr;
    m_PressedToolbarButton = nullptr;
    // Until the clear below, m_Controls still holds pointers already deleted, so a control's
    // destructor must not look through this list.
    for (auto it = m_Controls.rbegin(); it != m_Controls.rend(); ++it)
        delete *it;
    m_Controls.clear();
    for (auto it = m_TemplateControls.rbegin(); it != m_TemplateControls.rend(); ++it)
        delete *it;
    m_TemplateControls.clear();
    for (auto it = m_PictVectors.rbegin(); it != m_PictVectors.rend(); ++it)
        delete *it;
    m_PictVectors.clear();
    for (auto it = m_ToolbarButtons.rbegin(); it != m_ToolbarButtons.rend(); ++it)
        delete *it;
    m_ToolbarButtons.clear();
    // Taken by reference, so that each slot really becomes null and FinishCreate would make the
    // cursors anew.
    for (Platform::CursorObject*& cursor : m_Cursors) {
        if (cursor != nullptr)
            Utils::DisposeCursor(cursor);
        cursor = nullptr;
    }
    m_GUIReady = false;
    if (m_UndoManager != nullptr)
        Undo::API::DisposeUndoManager(m_UndoManager);
    RemoveSubViews();
    RemoveControlsBatches();
    // The algorithm outlives its GUI: it must not tell a deleted one.
    if (m_Alg != nullptr)
        m_Alg->Broadcaster().RemoveListener(this);
    Report("gui state", "disposed");
    release_all_loaded_resources();
    return eNoErr;
}

// Finds the control to use at a point, or -1. Disabled controls and those that cannot be selected
// do not count. An automatable control wins over others: if 2 is a plain label and 5 an
// automatable knob, the answer is 5, and with only 2 under the point it is 2. Among equals the
// lowest index wins.
int CStandardGUI_X::InsideWhichControl(const ZCPoint2D<short>& point)
{
    int first = -1;
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        ZCGUIControl* c = m_Controls[i];
        if (!c->IsPointInsideSelf(point, nullptr) || c->IsDisabled() || c->GetMaxSelection() <= 0)
            continue;
        if (c->IsAutomatable())
            return static_cast<int>(i);
        if (first < 0)
            first = static_cast<int>(i);
    }
    return first;
}

void CStandardGUI_X::ClearBasePicts()
{
    for (ZCBaseImageVector* v : m_PictVectors)
        delete v;
    m_PictVectors.clear();
}

void CStandardGUI_X::SwitchPages(int page)
{
    SetNeedToRedrawGUI();
    // Pages count from 1 and vectors from 0, so page 2 takes vector 1. Page 0, or page 5 with
    // three vectors, falls back to vector 0.
    m_CurrentPictIndex = page >= 1 && static_cast<size_t>(page - 1) < m_PictVectors.size() ? unsigned(page - 1) : 0;
    for (ZCGUIControl* c : m_Controls) {
        // A control with page number 0 belongs to all pages and stays visible. For a page that no
        // control has, only those remain, even though the picture falls back to the first.
        if (c->GetPageNumber() != 0 && c->GetPageNumber() != page)
            c->Hide();
        else
            c->Show();
    }
    SetNeedToRedrawGUI();
}

// Unlike SwitchPages, this counts from 0 and changes only the picture, not which controls are
// visible. An index beyond the list selects vector 0.
void CStandardGUI_X::SetCurrentBasePictVec(unsigned index)
{
    m_CurrentPictIndex = index < m_PictVectors.size() ? index : 0;
    SetNeedToRedrawGUI();
}

int CStandardGUI_X::GetPathToIconFile(ZCFixedStringBase& path)
{
    return Detail::NoThrowCode([&] {
        ZTResContainerType** container = ResourceContainer();
        // An ID of -1 means there is no icon. In each of these cases path is left as it was.
        if (m_IconPictID == -1 || (m_GUIFlags & eGUIFlagNoImages) != 0 || container == nullptr ||
            !RM::DoesResourceExist(*container, "PNG_", m_IconPictID))
            return eRMResNotFound;
        RM::ZCStResCacheFile cache(*container, "PNG_", m_IconPictID);
        // The path is written even when the cache reports an error, so callers must look at the
        // returned code before using it.
        path = cache.GetCacheFilePath().GetNativePathString().c_str();
        return cache.GetError();
    });
}

int CStandardGUI_X::GteNumBitsOfProcessCodeArch()
{
    // Only network shells ask the host; others get 32 at once. The component type comes from m_CD,
    // which InitDefaultGUI fills, so the answer means something only after that.
    if (m_Alg == nullptr || !ComponentTypes::IsNetworkShell(m_CD.componentType))
        return 32;
    // The host answers through the pointer; the kind is preset as it asks.
    int32_t kind = 2;
    void* info = nullptr;
    const int32_t result = m_Alg->CallExec(eExecNetworkSystemKind, &kind, &info, nullptr);
    // 32 needs a successful call, a non-null pointer and an unchanged kind. A failed call
    // therefore gives 64.
    return result == eNoErr && info != nullptr && kind == 2 ? 32 : 64;
}

void CStandardGUI_X::ReadWSAddressFromFendorConfigFile()
{
    Detail::NoThrowCode([&] {
        // Without the client's calls or a readable configuration the address
        // in use stays.
        const Fendor::ZSServiceClientCalls calls = Fendor::GetServiceClientCalls();
        // All four calls are checked before the first is used, so a client is not made that could
        // not be freed again.
        if (calls.Make == nullptr || calls.Free == nullptr || calls.ReadConfig == nullptr ||
            calls.FullAddress == nullptr)
            return static_cast<int>(eGenericErr);
        Fendor::ZCFendorClient* client = calls.Make();
        if (client == nullptr)
            return static_cast<int>(eMemNewFailed);
        const int result = calls.ReadConfig(client);
        if (result == eNoErr)
            m_WSAddress = calls.FullAddress(client);
        // Freed whether or not the configuration could be read, and only after the address was
        // taken from the client.
        calls.Free(client);
        return result;
    });
}

namespace {

// A four-character code as a leaf-name part: a separator or a zero byte
// would move the file out of its folder or cut its name.
std::string LeafCode(ZCFourCC code)
{
    std::string text;
    // Starts with the highest byte, so the letters come out in reading order: the code 'ab/d'
    // gives "ab_d".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code.Value() >> shift) & 0xFF);
        text += c == '/' || c == '\0' ? '_' : c;
    }
    return text;
}

} // namespace

// Writes the presets and the finished GUI as XML for diagnosis. It runs at the end of
// InitDefaultGUI so that the file shows the controls as built. Without a valid plug-in path or a
// diagnostics folder it does nothing, and its result is not passed on, so it cannot make the build
// fail.
void CStandardGUI_X::AutomaticTestingDump()
{
    Detail::NoThrowCode([&] {
        if (m_CD.pluginFilePath.GetError() != eNoErr)
            return eNoErr;
        const FM::ZCStPath beside(m_CD.pluginFilePath.GetParentDirectory().c_str());
        FM::ZCStPath folder;
        if (!Utils::ObtainSpecificDiagnosticsFolder(beside, "dump_xmls", folder))
            return eNoErr;
        // Subtype 'abcd' and affiliation 'efgh' give "abcd_efgh_Presets.xml" and
        // "abcd_efgh_GUI.xml".
        const std::string prefix = LeafCode(m_CD.componentSubType) + "_" + LeafCode(m_CD.componentAffiliation);
        ZTResContainerType** container = ResourceContainer();
        if (container != nullptr && RM::DoesResourceExist(*container, "Presets", 1000)) {
            RM::ZCStRes presets(*container, "Presets", 1000);
            Utils::ZCStMemObj bytes;
            if (presets.IsValid() && presets.CopyResourceToZCStMemObj(bytes) == eNoErr)
                FM::WriteFileFromZCStMemObj(FM::ZCStPath(folder, (prefix + "_Presets.xml").c_str()), bytes);
        }
        XML::CXMLElement root("GUITree", "");
        // The same version text that ReadFromXML demands; change both together, or a written
        // description is no longer accepted.
        root.SetAttrib("version", "4");
        WriteToXML(&root);
        XML::CXMLTreeBuilder(root).WriteToDataFork(FM::ZCStPath(folder, (prefix + "_GUI.xml").c_str()));
        return eNoErr;
    });
}

// Replaces the creator set before. Null is accepted and takes it away, so callers of
// GetStandardGUICreator must check for null.
void SetStandardGUICreator(ZTStandardGUICreator creator)
{
    gCreator.store(creator);
}

ZTStandardGUICreator GetStandardGUICreator()
{
    return gCreator.load();
}

TOLVA_END_NAMESPACE
