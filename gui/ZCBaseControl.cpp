/*
 * Keeps a control's name, flags and parameter registrations, and reads and writes them as XML. A
 * registration that updates graphics is tied to its parameter by a controller entry made of this
 * control and the registration's place in m_Registrations, so code that removes or rebinds
 * registrations has to bring those entries along. Reading XML leads through ReadFromXMLWithAlg to
 * Register for single parameters and to AddParamArrayRegData for array ones, which wait for
 * RegisterFromParamArrayRegData to give them an id. TellWatch is called after changes to the
 * registrations.
 */
#include "gui/ZCBaseControl.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/GraphicStreamRecords.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCAutomationManager.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// Marks the absence of a parameter: Register refuses this id, and GetLeadParamID returns it when
// there is no lead registration.
constexpr uint32_t kNoParam = 0xFFFFFFFFu;

// True while an automation control reads a "cCONTROLLER" whose "Class" has
// a "Type": the GUI control made of the same element reports its mistakes.
thread_local bool tGUIControlReports = false;

// Sets the flag for one scope and puts the earlier value back at the end, also when an exception
// leaves the scope, so nested reads restore each other's state. Copying is ruled out because a
// copy would restore the value a second time.
struct ZCStGUIControlReports {
    explicit ZCStGUIControlReports(bool on) : before(tGUIControlReports) { tGUIControlReports = on; }
    ~ZCStGUIControlReports() { tGUIControlReports = before; }
    ZCStGUIControlReports(const ZCStGUIControlReports&) = delete;
    ZCStGUIControlReports& operator=(const ZCStGUIControlReports&) = delete;
    const bool before;
};

// A "Param" that names no parameter of the algorithm binds nothing.
void ReportNoParam(const ZCBaseControl& control, const ZCFixedStringBase& name)
{
    if (tGUIControlReports)
        return;
    // The cast on the address gives null for a control of another kind, which picks the plain
    // word.
    const char* kind = dynamic_cast<const ZCAutomationControl*>(&control) ? "automation control" : "control";
    std::string line = std::string("GUITree: ") + kind + " \"" + control.GetNamePtr() + "\": ";
    if (name.empty())
        line += "a \"Param\" without \"Name\"";
    else
        line += "\"Param\" \"" + std::string(name.c_str()) + "\" names no parameter of the algorithm";
    Detail::WriteDiagnosticLine(line + "; not registered");
}

// If a parameter has this bit set, Register calls UpdateDisabledMode as soon as the registration
// is in the list.
constexpr unsigned kConstantDisabledFlag = 0x200;

// Names by bit; 32 and 33 have none.
constexpr const char* kControlFlagNames[kLastControlFlag + 1] = {"DisplayCursor",
                                                                 "Automatable",
                                                                 "NoAutomatableImage",
                                                                 "StickyTouch",
                                                                 "ReciveTextEntery",
                                                                 "IgnoreMouseOnTextWin",
                                                                 "ChildControl",
                                                                 "EraseWithBackground",
                                                                 "HasDynamicGUI_OnInit",
                                                                 "MarkerSwitchOnClick",
                                                                 "MarkerSwitchOnMouseUp",
                                                                 "MarkerSwitchOnDoubleClick",
                                                                 "SliderTextFollowKnob",
                                                                 "SliderMouseTrackKnob",
                                                                 "SliderNoBackground",
                                                                 "SliderIconFollowKnob",
                                                                 "SliderLogResolution",
                                                                 "TextTempTouch",
                                                                 "SetOppositeNextState",
                                                                 "PopupNoCheckmark",
                                                                 "PopupAppearOnMousePos",
                                                                 "ZoomFromAlg",
                                                                 "HideWhenDisabled",
                                                                 "IgnoreDisableMode",
                                                                 "Hidden",
                                                                 "CanAttachToMIDI",
                                                                 "SaveMIDIAttachment",
                                                                 "DefaultDraw",
                                                                 "JumpToScaleMarks",
                                                                 "DrawSelectionAboveControl",
                                                                 "DropEnabled",
                                                                 "NoMouseUpAfterDrag",
                                                                 nullptr,
                                                                 nullptr,
                                                                 "ImmediateDrawOnTouchDrag",
                                                                 "Momentary",
                                                                 "CanAttachToRTMIDI",
                                                                 "DraggableSourceControl",
                                                                 "ForceMouseOver",
                                                                 "ReceiveEmptyTextEntry",
                                                                 "ShouldClip"};

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// Only the exact text "true" counts; "True", "1" or a missing attribute all give false.
bool AttribIsTrue(const XML::CXMLElement* element, const char* name)
{
    std::string value;
    return element->GetAttrib(name, value) && value == "true";
}

// The parameter's controller list holds (control, index) pairs.
void AddController(cALGORITHM* algorithm, uint32_t id, unsigned index, ZCBaseControl* control)
{
    // Without an algorithm, or with an id it does not know, nothing happens, so array
    // registrations and unbound ids cause no access to a parameter.
    if (algorithm != nullptr && algorithm->IsParamIndex(id))
        algorithm->GetParam(id).AddController(static_cast<int>(index), control);
}

void RemoveController(cALGORITHM* algorithm, uint32_t id, unsigned index, ZCBaseControl* control)
{
    if (algorithm != nullptr && algorithm->IsParamIndex(id))
        algorithm->GetParam(id).RemoveController(static_cast<int>(index), control);
}

} // namespace

// The position in kControlFlagNames is the flag's number, so the table has to keep the order of
// EControlFlags. Names are compared with regard to case, and an unknown or null name gives -1.
int ControlFlagFromString(const char* name)
{
    if (name == nullptr)
        return -1;
    const ZCFixedString<63> text(name);
    // This name and the next are accepted in addition to the table. Writing uses the table's name
    // for the flag, so neither text comes back out of WriteToXMLWithAlg.
    if (std::strcmp(text.c_str(), "SliderCopyFromBackground") == 0)
        return eEraseWithBackground;
    if (std::strcmp(text.c_str(), "ClippingRect") == 0)
        return eShouldClip;
    for (int i = 0; i <= kLastControlFlag; ++i)
        if (kControlFlagNames[i] != nullptr && std::strcmp(kControlFlagNames[i], text.c_str()) == 0)
            return i;
    return -1;
}

// For a flag out of range or without a name, out is left untouched; a caller that tests for an
// empty result has to pass in an empty string.
void ControlFlag2String(EControlFlags flag, ZCFixedStringBase& out)
{
    if (flag >= 0 && flag <= kLastControlFlag && kControlFlagNames[flag] != nullptr)
        out = kControlFlagNames[flag];
}

ZCBaseControl& ZCBaseControl::operator=(const ZCBaseControl& other)
{
    if (this != &other) {
        m_Registrations = other.m_Registrations;
        m_ControlFlags = other.m_ControlFlags;
        m_Name = other.m_Name;
        m_LeadIndex = other.m_LeadIndex;
        TellWatch();
    }
    return *this;
}

ZCBaseControl::~ZCBaseControl()
{
    // The list that watched this control is already letting it go.
    m_Watch.watch = nullptr;
    // The parameters' controller lists hold pointers to this control, so its entries have to go
    // before the object does.
    UnRegisterAll();
}

// The copy is a plain ZCBaseControl, even for a derived object that uses this version. The caller
// receives the only pointer to it.
ZCBaseControl* ZCBaseControl::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCBaseControl(*this); });
}

void ZCBaseControl::UpdatePointer(int) {}

void ZCBaseControl::UpdateDisabledMode(int) {}

// A name that stands for no flag is ignored, so unknown elements in a "Flags" list have no effect.
void ZCBaseControl::SetControlFlag(const char* name, bool on)
{
    const int flag = ControlFlagFromString(name);
    if (flag >= 0)
        m_ControlFlags.Set(static_cast<unsigned>(flag), on);
}

// The bound check covers an empty list and a lead index past its end; both give kNoParam.
uint32_t ZCBaseControl::GetLeadParamID() const
{
    return m_LeadIndex < m_Registrations.size() ? m_Registrations[m_LeadIndex].GetParamID() : kNoParam;
}

void ZCBaseControl::SetNeedToResetParams(bool on)
{
    for (ZCParamRegistrationData& r : m_Registrations)
        if (ZCParam_Base* param = r.GetParam())
            param->SetNeedToReset(on);
}

// Registrations.

int ZCBaseControl::Register(ZCParamRegistrationData& registration)
{
    const uint32_t id = registration.GetParamID();
    if (id == kNoParam)
        return -1;
    return Detail::NoThrowCode([&] {
        // This is the place the registration will take. It is needed before the append because the
        // controller entry is made first.
        const unsigned index = static_cast<unsigned>(m_Registrations.size());
        cALGORITHM* algorithm = registration.GetAlgorithm();
        // Growing the list first means that a failed allocation cannot leave a controller entry
        // without its registration.
        m_Registrations.reserve(m_Registrations.size() + 1);
        if (registration.GetUpdateGraphics())
            AddController(algorithm, id, index, this);
        // The id is set before value, label and units are refreshed, and the copy is stored after
        // that, so the stored registration carries the fresh state. The caller's object is changed
        // as well.
        registration.SetRegisteredParam(id, registration.GetUpdateGraphics());
        registration.UpdateValue();
        registration.UpdateLabel();
        registration.UpdateUnits();
        m_Registrations.push_back(registration);
        TellWatch();
        // This waits until after the append, so the index passed on refers to a registration that
        // exists.
        if (algorithm != nullptr && algorithm->IsParamIndex(id) &&
            (algorithm->GetParamFlags(id) & kConstantDisabledFlag) != 0)
            UpdateDisabledMode(static_cast<int>(index));
        return 0;
    });
}

// Only the first registration with the old id is changed. It keeps its place in the list, so the
// indexes of the others stay right.
void ZCBaseControl::ChgRegister(cALGORITHM* algorithm, uint32_t oldID, uint32_t newID, bool updateGraphics)
{
    for (unsigned index = 0; index < m_Registrations.size(); ++index) {
        ZCParamRegistrationData& r = m_Registrations[index];
        if (r.GetParamID() != oldID)
            continue;
        // The register info is saved here and put back after the new id is set, so the calls in
        // between cannot change it.
        const ZCRegisterInfo info = r.GetRegisterInfo();
        // The old entry has to go before SetRegisteredParam, which replaces the id and the
        // graphics setting that tell whether there is an entry.
        if (r.GetUpdateGraphics())
            RemoveController(r.GetAlgorithm(), oldID, index, this);
        if (updateGraphics)
            AddController(algorithm, newID, index, this);
        r.SetRegisteredParam(newID, updateGraphics);
        r.UpdateValue();
        r.UpdateLabel();
        r.UpdateUnits();
        r.SetRegisterInfo(info);
        TellWatch();
        return;
    }
}

// The registration has no parameter yet, so it gets no controller entry and no value. It does take
// a place in the list, which it keeps when it is bound later.
int ZCBaseControl::AddParamArrayRegData(ZCParamRegistrationData& registration)
{
    if (!registration.IsParamArrayRegData())
        return -1;
    return Detail::NoThrowCode([&] {
        m_Registrations.push_back(registration);
        TellWatch();
        return 0;
    });
}

// Binds the first waiting registration with this array name and returns 0, or -1 if none is left.
// Two registrations named "Gain" are bound by two calls, in list order; a third call gives -1.
int ZCBaseControl::RegisterFromParamArrayRegData(const ZCFixedString<127>& arrayName, uint32_t id)
{
    for (unsigned index = 0; index < m_Registrations.size(); ++index) {
        ZCParamRegistrationData& r = m_Registrations[index];
        if (!r.IsParamArrayRegData() || std::strcmp(r.GetParamArrayName().c_str(), arrayName.c_str()) != 0)
            continue;
        const ZCRegisterInfo info = r.GetRegisterInfo();
        if (r.GetUpdateGraphics())
            AddController(r.GetAlgorithm(), id, index, this);
        r.SetRegisteredParam(id, r.GetUpdateGraphics());
        r.UpdateValue();
        r.UpdateLabel();
        r.UpdateUnits();
        r.SetRegisterInfo(info);
        // From here on the registration counts as an ordinary one, so the next call with the same
        // name passes over it.
        r.RemoveParamArrayRegData();
        TellWatch();
        return 0;
    }
    return -1;
}

// Removing index 1 of four moves 2 to 1 and 3 to 2, and the controller entries have to follow. An
// index out of range is ignored.
void ZCBaseControl::UnRegister(unsigned index)
{
    if (index >= m_Registrations.size())
        return;
    {
        // The entry is removed while the registration is still in place; the block ends the
        // reference before the erase puts another registration there.
        ZCParamRegistrationData& r = m_Registrations[index];
        if (r.GetUpdateGraphics() && r.GetParamID() != kNoParam)
            RemoveController(r.GetAlgorithm(), r.GetParamID(), index, this);
    }
    m_Registrations.erase(m_Registrations.begin() + index);
    // The later ones moved down one place: their pairs follow, lowest first,
    // so that each new index is free when it is taken.
    for (unsigned i = index; i < m_Registrations.size(); ++i) {
        ZCParamRegistrationData& r = m_Registrations[i];
        // These have no controller entry under their old index, so there is nothing to move.
        if (!r.GetUpdateGraphics() || r.GetParamID() == kNoParam || r.IsParamArrayRegData())
            continue;
        // The entry still carries the index from before the erase, which is one higher.
        RemoveController(r.GetAlgorithm(), r.GetParamID(), i + 1, this);
        AddController(r.GetAlgorithm(), r.GetParamID(), i, this);
    }
    TellWatch();
}

void ZCBaseControl::UnRegisterAll()
{
    if (m_Registrations.empty())
        return;
    while (!m_Registrations.empty()) {
        // Taking registrations from the end shifts none of the others, so no controller entry has
        // to be renumbered.
        const unsigned index = static_cast<unsigned>(m_Registrations.size() - 1);
        ZCParamRegistrationData& r = m_Registrations.back();
        if (r.GetUpdateGraphics() && r.GetParamID() != kNoParam)
            RemoveController(r.GetAlgorithm(), r.GetParamID(), index, this);
        m_Registrations.pop_back();
    }
    TellWatch();
}

// Removes every registration with this id in one pass. With ids 7, 9, 7, 4 and id 7 removed, 9
// moves from index 1 to 0 and 4 from 3 to 1, each together with its controller entry.
void ZCBaseControl::UnRegisterParam(uint32_t id)
{
    unsigned before = 0; // the index each registration had before this call
    unsigned kept = 0;
    for (auto it = m_Registrations.begin(); it != m_Registrations.end(); ++before) {
        if (it->GetParamID() == id) {
            if (it->GetUpdateGraphics())
                RemoveController(it->GetAlgorithm(), id, before, this);
            // The erase gives the next element, so the iterator is not advanced here; the loop
            // header still counts the old index.
            it = m_Registrations.erase(it);
            continue;
        }
        // A registration that moved down follows with its pair.
        if (kept != before && it->GetUpdateGraphics() && it->GetParamID() != kNoParam && !it->IsParamArrayRegData()) {
            RemoveController(it->GetAlgorithm(), it->GetParamID(), before, this);
            AddController(it->GetAlgorithm(), it->GetParamID(), kept, this);
        }
        ++kept;
        ++it;
    }
    // The two counters differ exactly when something was removed, so the watch hears nothing if
    // the id was not found.
    if (kept != before)
        TellWatch();
}

// There are two ways to a reset: the option flag together with Alt but without Control or Shift,
// or the reset flag together with the modifiers stored in the register info. Null modifiers count
// as none pressed; otherwise the array must cover the indexes used.
bool ZCBaseControl::NeedToResetParam(const bool* modifiers, ZCParamRegistrationData& registration)
{
    const bool none[kModifierCount] = {false, false, false, false};
    const bool* m = modifiers != nullptr ? modifiers : none;
    if (registration.GetRegisterFlag(eRegisterOptionReset) && m[eModifierAlt] && !m[eModifierControl] &&
        !m[eModifierShift])
        return true;
    return registration.GetRegisterFlag(eRegisterReset) && registration.GetRegisterInfo().CompareParamModifiers(m);
}

// Moves the state by whole steps in the direction of the sign and returns the chain of the
// request. Null means that nothing was requested: no usable parameter, a step count that is not
// finite, or no change of state.
ZTBufferChain* ZCBaseControl::OffsetParamIter(ZCParamRegistrationData& registration, double steps)
{
    cALGORITHM* algorithm = registration.GetAlgorithm();
    const uint32_t id = registration.GetParamID();
    if (algorithm == nullptr || !algorithm->IsParamIndex(id) || !std::isfinite(steps))
        return nullptr;
    const double s0 = algorithm->GetParamState(id);
    double s = s0;
    // At most one pass over every state.
    const double count = std::min(std::fabs(steps), 1001.0);
    // A fraction counts as a full step: 2.5 gives three rounds, for i at 0, 1 and 2. A count of 0
    // gives none and ends in the null return below.
    for (double i = 0; i < count; ++i)
        s += registration.OffsetToNextDifferentState(steps);
    if (s == s0)
        return nullptr;
    // States run from 0 to 1000, so a sum that overshoots is held at the nearer end.
    return algorithm->UpdateParamRequestState(id, std::clamp(s, 0.0, 1000.0));
}

// One registration is enough for true, either because its parameter can be saved or because it
// lacks the eRegisterNone flag. An empty list gives false.
bool ZCBaseControl::AreRegisteredParamsSavableToUndo() const
{
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.IsParamSavableToUndo() || !r.GetRegisterFlag(eRegisterNone))
            return true;
    return false;
}

// Writes each registered parameter that has a graph with points, headed by metadata that names its
// id. Parameters without a graph are passed over and do not touch the result.
int ZCBaseControl::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    int result = 0;
    for (const ZCParamRegistrationData& r : m_Registrations) {
        cALGORITHM* algorithm = r.GetAlgorithm();
        const uint32_t id = r.GetParamID();
        if (algorithm == nullptr || !algorithm->IsParamIndex(id))
            continue;
        ZCGraphDataBase* graph = algorithm->GetParamGraphData(id);
        if (graph == nullptr || graph->GetGraphSize() == 0)
            continue;
        const ZCFixedString<63> meta(("ParamID: " + std::to_string(id)).c_str());
        writer.MetaData(meta.c_str());
        result = graph->GetGraphDataAsGraphicStream(writer);
        // On failure a remark takes the place of the drawing command; on success the points just
        // written are drawn as a line strip. The loop goes on either way, so the returned value is
        // that of the last graph.
        if (result != 0) {
            const ZCFixedString<255> remark(
                ("No graph points because graph type is not ZTPoint2s paramID " + std::to_string(id)).c_str());
            writer.Remark(remark.c_str());
        } else {
            SGSDrawVertices vertices;
            vertices.header.id = tlGS::kClipVertices;
            vertices.method = tlGS::kMethodLineStrip;
            writer.ClipVertices(vertices);
        }
    }
    return result;
}

// The buffer needs length + 1 bytes, because out[length] is written too. With "Gain" and length 3
// it receives "Gai" and a zero.
int ZCBaseControl::GetControlNameOfLength(int length, char* out) const
{
    if (out == nullptr || length < 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), m_Name.size());
    std::memcpy(out, m_Name.c_str(), n);
    // A shorter name is ended right after its last character: "Gain" with length 8 gets zeros at 4
    // and 8, and the bytes at 5 to 7 are left alone.
    if (n < static_cast<std::size_t>(length))
        out[n] = '\0';
    out[length] = '\0';
    return 0;
}

// XML.

void ZCBaseControl::ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList)
{
    if (element == nullptr)
        return;
    ZCFixedString<63> name;
    // Without a "Name" attribute the control keeps the name it has.
    if (element->GetAttrib("Name", name))
        m_Name = name;
    const XML::CXMLElement* cls = element->SubElement("Class");
    const bool reportedByGUI =
        dynamic_cast<const ZCAutomationControl*>(this) != nullptr && cls != nullptr && cls->AttribExists("Type");
    // The guard lasts until this method returns, so it covers the parameter lists read below,
    // where ReportNoParam looks at the flag.
    const ZCStGUIControlReports quiet(reportedByGUI);
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "ParameterList"))
            ReadFromXMLParameterList(child, algorithm, fromList);
        else if (IsNamed(child, "Flags"))
            ReadFromXMLFlags(child, algorithm);
    }
}

// Each child's element name is the name of a flag. It is switched on unless "Value" reads "off" in
// any letter case, and flags not listed keep their state.
void ZCBaseControl::ReadFromXMLFlags(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        bool on = true;
        std::string value;
        if (child->GetAttrib("Value", value)) {
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            on = value != "off";
        }
        SetControlFlag(child->GetNameText(), on);
    }
}

void ZCBaseControl::ReadFromXMLParameterList(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr || !IsNamed(child, "Param"))
                continue;
            bool isArray = false, updateGraphics = false, lead = false;
            ZCFixedString<127> name;
            ReadFromXMLParameterList_Attributes(child, isArray, updateGraphics, lead, name);
            // The size is noted because a registration may be refused; a grown list shows that the
            // new one was added.
            const std::size_t before = m_Registrations.size();
            if (isArray) {
                ZCParamRegistrationData registration(algorithm, name, updateGraphics, ZCRegisterInfo());
                ReadFromXMLParameterList_Registration(child, registration);
                if (registration.IsParamArrayRegData())
                    AddParamArrayRegData(registration);
            } else {
                // A single parameter needs the algorithm to turn its name into an id, so without
                // one it is skipped. The array branch above only keeps the name and can do
                // without.
                if (algorithm == nullptr)
                    continue;
                const uint32_t id = algorithm->GetParamIDFromName(name.c_str());
                if (id == kNoParam || id >= algorithm->GetNumParams()) {
                    ReportNoParam(*this, name);
                    continue;
                }
                // A single parameter asks for graphics updates only if both its attribute and
                // fromList say so, whereas the array branch goes by the attribute alone.
                ZCParamRegistrationData registration(algorithm, id, updateGraphics && fromList, ZCRegisterInfo());
                ReadFromXMLParameterList_Registration(child, registration);
                Register(registration);
            }
            // Only a registration that was appended can be the lead.
            if (lead && m_Registrations.size() > before) {
                // The new registration is the last in the list. If several parameters are marked
                // as lead, the last one added wins.
                m_LeadIndex = static_cast<uint32_t>(m_Registrations.size() - 1);
                TellWatch();
            }
        }
        return eNoErr;
    });
}

// All four results are set whatever the element holds; a missing name comes out empty, so no
// earlier text can pass for it.
void ZCBaseControl::ReadFromXMLParameterList_Attributes(const XML::CXMLElement* element, bool& isArray,
                                                        bool& updateGraphics, bool& lead, ZCFixedString<127>& name)
{
    isArray = AttribIsTrue(element, "ParamArray");
    updateGraphics = AttribIsTrue(element, "UpdateGraphics");
    lead = AttribIsTrue(element, "LeadParam");
    if (!element->GetAttrib("Name", name))
        name.clear();
}

void ZCBaseControl::ReadFromXMLParameterList_Registration(const XML::CXMLElement* element,
                                                          ZCParamRegistrationData& registration)
{
    registration.ReadFromXML(element);
}

XML::CXMLElement* ZCBaseControl::WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        element->SetAttrib("Name", m_Name.c_str());
        // Each new element belongs to its unique_ptr until push_back has returned and is released
        // only then, so an exception frees it instead of losing it.
        auto flags = std::make_unique<XML::CXMLElement>("Flags", "");
        for (int i = 0; i <= kLastControlFlag; ++i) {
            if (!GetControlFlag(static_cast<EControlFlags>(i)))
                continue;
            ZCFixedString<63> name;
            ControlFlag2String(static_cast<EControlFlags>(i), name);
            // Flags without a name cannot be written as an element, so they are left out.
            if (name.empty())
                continue;
            auto child = std::make_unique<XML::CXMLElement>(name.c_str(), "");
            flags->push_back(child.get());
            child.release();
        }
        // An empty list is not attached, and its unique_ptr deletes it at the end of the block;
        // the same goes for the parameter list below.
        if (!flags->empty()) {
            element->push_back(flags.get());
            flags.release();
        }
        auto list = std::make_unique<XML::CXMLElement>("ParameterList", "");
        for (unsigned i = 0; i < m_Registrations.size(); ++i) {
            auto param = std::make_unique<XML::CXMLElement>("Param", "");
            m_Registrations[i].WriteToXML(param.get(), ZURect<short>());
            // A lead at index 0 is not written out, so "LeadParam" appears on one element at most,
            // and only for a later registration.
            if (i == m_LeadIndex && m_LeadIndex != 0)
                param->SetAttrib("LeadParam", "true");
            list->push_back(param.get());
            param.release();
        }
        if (!list->empty()) {
            element->push_back(list.get());
            list.release();
        }
        return eNoErr;
    });
    // The element comes back even if writing stopped early, so it may then hold only part of the
    // control.
    return element;
}

TOLVA_END_NAMESPACE
