/*
 * Builds and serves the ordered list of automation controls of a plug-in, where a control's
 * position is the index used in calls. Init reads the GUI description: order lists create named
 * entries, control lists fill or extend them, and sub-view batches append clones of the template
 * controls. Changes to the list or to a watched control only mark two sorted indexes stale, one
 * keyed by lead parameter and one by MIDI assignment; the next query that needs them rebuilds them
 * under a lock. Values, touches and releases then reach controls either by position or through the
 * lead parameter. If an index cannot be built, queries by lead parameter and for MIDI learn walk
 * the list instead.
 */
#include "gui/ZCAutomationManager.h"

#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCResKey.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/GUIXMLFlagValue.h"
#include "gui/GUIXMLReader.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

TOLVA_BEGIN_NAMESPACE

namespace {

// An automation record of another version.
constexpr int32_t kUnsupportedInfoVersion = -5017;
// An automation index beyond the list.
constexpr int32_t kAutomationIndexOutOfRange = -5016;
// Name of entries that only hold a position. They all share it, so a search by name finds just the
// first.
constexpr const char* kDummyName = "Dummy";
constexpr const char* kIndexMarker = "ReplaceByIndex";

// A null element counts as no match, so callers can pass child pointers unchecked.
bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return element != nullptr && std::strcmp(element->GetNameText(), name) == 0;
}

// Packs both numbers into one sortable key: type 1 with id 7 gives 1 * 128 + 7 = 135. Ids from 0
// to 127 keep the keys of different types apart.
uint32_t MidiKey(int32_t type, int32_t id)
{
    return static_cast<uint32_t>(type) * 128u + static_cast<uint32_t>(id);
}

// The index test must come first: a control without registrations has no lead parameter to
// compare.
bool IsLedBy(const ZCAutomationControl& control, uint32_t paramID)
{
    return control.GetLeadParamIndex() < control.GetParamDataVec().size() && control.GetLeadParamID() == paramID;
}

// A registration of the parameter that takes input (explicit "None" and
// display-only ones do not).
bool DrivesParam(const ZCAutomationControl& control, uint32_t paramID)
{
    for (const ZCParamRegistrationData& r : control.GetParamDataVec())
        if (r.GetParamID() == paramID && !r.GetRegisterFlag(eRegisterNone) && !r.GetRegisterFlag(eRegisterDisplayOnly))
            return true;
    return false;
}

std::unique_ptr<ZCAutomationControl> NamedControl(const char* name)
{
    auto control = std::make_unique<ZCAutomationControl>();
    control->SetName(ZCFixedString<63>(name));
    return control;
}

// The caller owns the result. A clone of an unexpected type is deleted here and reported as null;
// deleting a null clone does nothing.
ZCAutomationControl* CloneControl(const ZCAutomationControl& control)
{
    ZCBaseControl* made = control.Clone();
    auto* clone = dynamic_cast<ZCAutomationControl*>(made);
    if (clone == nullptr)
        delete made;
    return clone;
}

void CloneList(const ZCAutomationManager::ZTControlList& from, ZCAutomationManager::ZTControlList& to)
{
    // With the room reserved up front, emplace_back does not reallocate, so nothing can throw
    // between making the raw clone and handing it to its owner.
    to.reserve(from.size());
    for (const auto& control : from)
        if (control != nullptr)
            if (ZCAutomationControl* clone = CloneControl(*control))
                to.emplace_back(clone);
}

} // namespace

// Life cycle.

ZCAutomationManager::ZCAutomationManager() = default;

// Only the base is copied directly; CopyFrom fills the rest. If cloning fails, the new manager is
// left with empty lists.
ZCAutomationManager::ZCAutomationManager(const ZCAutomationManager& other) : GUIXML::ZISubViewCallbacks(other)
{
    CopyFrom(other);
}

// The indexes.

void ZCAutomationManager::ControlWatch::ControlChanged(ZCBaseControl&)
{
    // Only marks the indexes stale, so a burst of control changes costs one rebuild at the next
    // query.
    m_Manager.IndexesChanged();
}

// Must follow a change to the list's members or to a control's lead parameter, MIDI assignment or
// learn mode, because queries trust the indexes until the stale flag is set.
void ZCAutomationManager::IndexesChanged()
{
    m_Changes.fetch_add(1, std::memory_order_relaxed);
    // The release store pairs with the acquire load in BuildIndexes: a thread that sees the flag
    // also sees the writes made before it.
    m_IndexesStale.store(true, std::memory_order_release);
}

// Brings the indexes up to date, and returns at once without locking when nothing has changed. It
// is const so that queries can call it. The list must hold no null entries, since each one is
// dereferenced here.
void ZCAutomationManager::BuildIndexes() const
{
    if (!m_IndexesStale.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> guard(m_IndexLock);
    // Another thread may have finished the rebuild while this one waited for the lock, so the flag
    // is tested again.
    if (!m_IndexesStale.load(std::memory_order_acquire))
        return;
    // The sort and the vectors may run out of memory; NoThrow then yields false in place of an
    // exception.
    m_IndexesBuilt = Detail::NoThrow(false, [&] {
        std::vector<IndexEntry> byLead, byMidi;
        byLead.reserve(m_Controls.size());
        // Position of the first control in MIDI learn, or -1. It is found in the same pass so that
        // WhichControlInMIDILearn needs no search.
        m_FirstLearning = -1;
        for (size_t i = 0; i < m_Controls.size(); ++i) {
            ZCAutomationControl& control = *m_Controls[i];
            // Every change of a listed control reaches this manager.
            control.SetControlWatch(&m_ControlWatch);
            const auto position = static_cast<uint32_t>(i);
            if (control.GetLeadParamIndex() < control.GetParamDataVec().size())
                byLead.push_back({control.GetLeadParamID(), position});
            // A negative type or id is left out of the MIDI index, so such a control is not found
            // by AttachedControls.
            if (control.GetMIDIEventType() >= 0 && control.GetMIDIControlID() >= 0)
                byMidi.push_back({MidiKey(control.GetMIDIEventType(), control.GetMIDIControlID()), position});
            if (m_FirstLearning < 0 && control.GetMIDILearnMode())
                m_FirstLearning = static_cast<int32_t>(i);
        }
        auto byKey = [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; };
        // Stable sorting keeps controls with equal keys in list order. Entries (key 7, position
        // 4), (key 3, position 5), (key 7, position 9) become 3/5, 7/4, 7/9, so the first match
        // for key 7 is the earliest control.
        std::stable_sort(byLead.begin(), byLead.end(), byKey);
        std::stable_sort(byMidi.begin(), byMidi.end(), byKey);
        // Swapped in only after both sorts have succeeded, so a failure does not leave one new
        // index beside one old one.
        m_ByLead.swap(byLead);
        m_ByMidi.swap(byMidi);
        return true;
    });
    // After a failed build the stale flag is still lowered: queries use their slow path until the
    // next change triggers another attempt, rather than failing again on each call.
    if (!m_IndexesBuilt) {
        m_ByLead.clear();
        m_ByMidi.clear();
    }
    m_IndexesStale.store(false, std::memory_order_release);
}

// Returns the half-open range of entries with this key. For keys 3, 5, 5, 9, key 5 gives entries 1
// and 2, while key 4 gives an empty range. The pointers lead into the index and last only until it
// is rebuilt.
ZCAutomationManager::Positions ZCAutomationManager::Find(const std::vector<IndexEntry>& index, uint32_t key) const
{
    const IndexEntry* first = index.data();
    const IndexEntry* last = first + index.size();
    const IndexEntry* at =
        std::lower_bound(first, last, key, [](const IndexEntry& entry, uint32_t k) { return entry.key < k; });
    const IndexEntry* end = at;
    while (end != last && end->key == key)
        ++end;
    return {at, end};
}

// Writes at most eight positions but returns the full number of matches. A result above eight
// therefore tells the caller that the array does not hold the whole answer.
size_t ZCAutomationManager::AttachedControls(uint32_t type, int32_t number, size_t (&positions)[8]) const
{
    BuildIndexes();
    // Nine is returned when the index cannot answer, either because it was not built or because
    // the numbers lie outside 0 to 127. It reads the same as too many matches, so it cannot be
    // taken for "none attached".
    if (!m_IndexesBuilt || type > 127 || number < 0 || number > 127)
        return std::size(positions) + 1;
    const Positions found = Find(m_ByMidi, MidiKey(static_cast<int32_t>(type), number));
    const auto count = static_cast<size_t>(found.end - found.begin);
    for (size_t i = 0; i < count && i < std::size(positions); ++i)
        positions[i] = found.begin[i].position;
    return count;
}

// Visits the controls led by the parameter in list order, on the indexed path and on both fallback
// paths. A visit must not delete a control that is still to be visited, since raw pointers are
// held across the calls.
template <class Visit> void ZCAutomationManager::ForEachLedBy(uint32_t paramID, Visit&& visit) const
{
    BuildIndexes();
    if (!m_IndexesBuilt) {
        for (const auto& control : m_Controls)
            if (IsLedBy(*control, paramID))
                visit(*control);
        return;
    }
    // The controls are taken before any is told: a hook that changes the
    // list builds the index anew.
    ZCAutomationControl* few[8];
    // Up to eight matches fit in the local array and need no allocation; the vector grows only
    // beyond that.
    std::vector<ZCAutomationControl*> many;
    const Positions found = Find(m_ByLead, paramID);
    const auto count = static_cast<size_t>(found.end - found.begin);
    ZCAutomationControl** taken = few;
    if (count > std::size(few)) {
        // If there is no memory for the pointers, the list is walked directly, so the visits still
        // take place.
        if (!Detail::NoThrow(false, [&] {
                many.resize(count);
                return true;
            })) {
            for (const auto& control : m_Controls)
                if (IsLedBy(*control, paramID))
                    visit(*control);
            return;
        }
        taken = many.data();
    }
    // Positions are turned into pointers before the first visit, because a rebuild replaces the
    // entries that the found range points into.
    for (size_t i = 0; i < count; ++i)
        taken[i] = m_Controls[found.begin[i].position].get();
    for (size_t i = 0; i < count; ++i)
        visit(*taken[i]);
}

// Assigning a manager to itself is skipped, which spares cloning its own controls and replacing
// the originals.
ZCAutomationManager& ZCAutomationManager::operator=(const ZCAutomationManager& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Deletes last first, automation controls before template controls.
ZCAutomationManager::~ZCAutomationManager()
{
    // The controls that go may still tell the watch.
    m_ByLead.clear();
    // Both indexes hold positions in the list, so they are emptied before the controls they refer
    // to are deleted.
    m_ByMidi.clear();
    while (!m_Controls.empty())
        m_Controls.pop_back();
    while (!m_TemplateControls.empty())
        m_TemplateControls.pop_back();
}

void ZCAutomationManager::CopyFrom(const ZCAutomationManager& other)
{
    // Each manager owns its controls: a copy holds clones, built before the
    // old lists go so that a failed clone leaves this manager as it was.
    ZTControlList templates, controls;
    // The clones go into local lists, so an exception during cloning discards them and none of
    // this manager's members has changed yet.
    const bool copied = Detail::NoThrow(false, [&] {
        CloneList(other.m_TemplateControls, templates);
        CloneList(other.m_Controls, controls);
        return true;
    });
    if (!copied)
        return;
    // Moving the new lists in deletes the old controls, so pointers obtained earlier from this
    // manager are no longer valid.
    m_TemplateControls = std::move(templates);
    m_Controls = std::move(controls);
    // The next build also gives the clones this manager's own watch.
    IndexesChanged();
    // The algorithm is shared by pointer and not cloned: copies refer to the same one.
    m_Algorithm = other.m_Algorithm;
    m_Initialised = other.m_Initialised;
    m_IgnoreControlOrder = other.m_IgnoreControlOrder;
    m_Finished = other.m_Finished;
}

// Reads the description once. A null algorithm returns eNoErr and leaves the manager
// uninitialised, so a later call can still do the work.
int32_t ZCAutomationManager::Init(cALGORITHM* algorithm)
{
    if (algorithm == nullptr || m_Initialised)
        return eNoErr;
    m_Algorithm = algorithm;
    XML::CXMLElement* root = nullptr;
    int32_t code =
        GetAndFilterXMLResourceByComponentInfo(*algorithm, ZCResKey("GUIXML", 1000), algorithm->GetCD(), root);
    // A successful call without a tree counts as an error, so ReadFromXML runs only with a root.
    if (code == eNoErr && root == nullptr)
        code = eXMLTreeEmpty;
    // Without a description both lists stay as they are.
    if (code == eNoErr)
        code = Detail::NoThrowCode([&] {
            ReadFromXML(root);
            return eNoErr;
        });
    // Set even after a failure: a second call returns eNoErr without reading again, and only the
    // first call reports the error.
    m_Initialised = true;
    return code;
}

int32_t ZCAutomationManager::FinishCreate()
{
    for (auto& control : m_Controls)
        control->FinishCreate();
    m_Finished = true;
    return eNoErr;
}

// Readers.

void ZCAutomationManager::ReadFromXML(const XML::CXMLElement* root)
{
    if (root == nullptr)
        return;
    // Looked for before the other children, wherever it stands in the document, because its
    // presence decides whether ControlOrder_List is used at all.
    const bool automationOrder = ReadXMLControlOrderFromAutomationControlOrderList(root);
    GUIXML::ZCReader reader(m_Algorithm);
    // The remaining children are handled in document order. An order list fixes positions only for
    // the control lists that follow it; names read earlier have already been appended.
    for (const XML::CXMLElement* child : *root) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "ControlOrder_List")) {
            if (!automationOrder)
                ReadXMLControlOrderList(child);
        } else if (IsNamed(child, "Control_List"))
            ReadXMLControlsList(child, m_Controls, true);
        else if (IsNamed(child, "Control_Template_List"))
            ReadXMLControlsList(child, m_TemplateControls, false);
        else if (IsNamed(child, "SubViewRect_List"))
            reader.ReadSubViewRectList(child);
        else if (IsNamed(child, "Control_Template_Batch_List"))
            reader.ReadControlTemplateBatchList(child);
    }
    // The order of these steps matters: sub-views are tied to their batches, then the template
    // controls are linked by name, and only then can controls be built from them. The build gets
    // this manager as its callback object, so clones arrive through OnCreateControl and land after
    // the controls read above.
    reader.LinkSubViewsToBatches();
    LinkSubViewControlsWithControlsTemplate(reader, m_TemplateControls);
    reader.BuildSubViewsControls(this, nullptr);
}

bool ZCAutomationManager::ReadXMLControlOrderFromAutomationControlOrderList(const XML::CXMLElement* root)
{
    if (root == nullptr)
        return false;
    for (const XML::CXMLElement* child : *root)
        if (IsNamed(child, "AutomationControlOrder_List")) {
            ReadXMLControlOrderList(child);
            // Only the first such list is read. An empty one still returns true and so suppresses
            // ControlOrder_List.
            return true;
        }
    return false;
}

// Creates plain named controls that reserve positions; ReadXMLControlsList later finds them by
// name and fills them in.
void ZCAutomationManager::ReadXMLControlOrderList(const XML::CXMLElement* list)
{
    if (list == nullptr)
        return;
    for (const XML::CXMLElement* order : *list) {
        if (!IsNamed(order, "ControlOrder"))
            continue;
        for (const XML::CXMLElement* entry : *order) {
            if (IsNamed(entry, "Control")) {
                ZCFixedString<255> name;
                int count = 1;
                int firstIndex = -1;
                GUIXML::ReadControlNameAndRepeat(entry, name, count, firstIndex);
                // Reaching the size limit ends the repeats without an error, and later entries are
                // passed over the same way.
                for (int k = 0; k < count && m_Controls.size() < kMaxAutomationControls; ++k) {
                    ZCFixedString<63> indexed(name.c_str());
                    // A first index of -1 means the name is used as it stands. With first index 3
                    // and count 2, "Gain" yields "Gain3" and "Gain4". The sum is made in 64 bits
                    // so that a large first index cannot overflow.
                    if (firstIndex != -1)
                        MakeIndexedControlName(name.c_str(), static_cast<int64_t>(firstIndex) + k, indexed);
                    m_Controls.push_back(NamedControl(indexed.c_str()));
                    IndexesChanged();
                }
            } else if (IsNamed(entry, "Dummy")) {
                if (m_Controls.size() < kMaxAutomationControls)
                    m_Controls.push_back(NamedControl(kDummyName));
                IndexesChanged();
            } else if (IsNamed(entry, "Flags")) {
                // Read as the GUI reads its order flags, so both agree.
                for (const XML::CXMLElement* flag : *entry)
                    if (IsNamed(flag, "IgnoreControlOrder"))
                        m_IgnoreControlOrder = GUIXML::IsFlagOn(flag);
            }
        }
    }
}

// Fills controls that the order list already named and appends the others to the target. With
// m_IgnoreControlOrder set, the name table stays empty, so each element is appended in document
// order.
void ZCAutomationManager::ReadXMLControlsList(const XML::CXMLElement* list, ZTControlList& target, bool fromList)
{
    if (list == nullptr)
        return;
    // First position of each name in the automation list, kept as it grows,
    // so that repeats do not search the whole list each time.
    std::unordered_map<std::string, size_t> firstByName;
    if (!m_IgnoreControlOrder)
        for (size_t i = 0; i < m_Controls.size(); ++i)
            firstByName.emplace(m_Controls[i]->GetNamePtr(), i);

    for (const XML::CXMLElement* element : *list) {
        if (!IsNamed(element, "cCONTROLLER"))
            continue;
        ZCFixedString<255> name;
        int count = 1;
        int firstIndex = -1;
        GUIXML::ReadControlNameAndRepeat(element, name, count, firstIndex);
        for (int k = 0; k < count; ++k) {
            ZCFixedString<63> indexed(name.c_str());
            if (firstIndex != -1)
                MakeIndexedControlName(name.c_str(), static_cast<int64_t>(firstIndex) + k, indexed);

            ZTControlList* holder = nullptr;
            size_t at = 0;
            if (!m_IgnoreControlOrder) {
                const auto found = firstByName.find(indexed.c_str());
                if (found != firstByName.end()) {
                    // A match refers to the automation list even while templates are read: such a
                    // template fills the listed control and is not added to the template list.
                    holder = &m_Controls;
                    at = found->second;
                }
            }
            if (holder == nullptr) {
                // A full target ends the reading of the whole list, not just of this element's
                // repeats.
                if (target.size() >= kMaxAutomationControls)
                    return;
                target.push_back(NamedControl(indexed.c_str()));
                IndexesChanged();
                holder = &target;
                at = target.size() - 1;
                // Only additions to the automation list enter the table, so two templates with the
                // same name are both kept.
                if (&target == &m_Controls && !m_IgnoreControlOrder)
                    firstByName.emplace(indexed.c_str(), at);
            }

            const XML::CXMLElement* cls = element->SubElement("Class");
            std::string type;
            if (cls != nullptr && m_Algorithm != nullptr && cls->GetAttrib("AutomationType", type)) {
                // The unique_ptr owns whatever the plug-in returns, so a control that is not taken
                // over is freed at the end of this block.
                std::unique_ptr<ZCAutomationControl> made(m_Algorithm->CreateSpecificAutomationControls(type.c_str()));
                // Only a "Custom" class takes the plug-in's control; any other
                // result is deleted here, and a null one keeps the plain control.
                if (made != nullptr && made.get() != (*holder)[at].get() && cls->AttribExists("Custom"))
                    (*holder)[at] = std::move(made);
                IndexesChanged();
            }
            // Fetched only now, because the slot may just have received another object.
            ZCAutomationControl* control = (*holder)[at].get();
            control->ReadFromXMLWithAlg(element, m_Algorithm, fromList);
            // The element names the plain entry; a repeat keeps its indexed name.
            control->SetName(indexed);
        }
    }
}

// The digits replace the first marker, or follow the name if there is none:
// "BandReplaceByIndexGain" with 2 gives "Band2Gain", and "Gain" with 12 gives "Gain12". A null
// template gives the digits alone. The template must not point into the result, which is cleared
// before the template is read.
void ZCAutomationManager::MakeIndexedControlName(const char* nameTemplate, int64_t index, ZCFixedStringBase& result)
{
    result.clear();
    const std::string digits = std::to_string(index);
    const std::string text = nameTemplate != nullptr ? nameTemplate : "";
    const size_t at = text.find(kIndexMarker);
    std::string out;
    if (at == std::string::npos)
        out = text + digits;
    else
        out = text.substr(0, at) + digits + text.substr(at + std::strlen(kIndexMarker));
    result = out.c_str();
}

// Sub-view clones.

void ZCAutomationManager::OnFixWindowPos(const GUIXML::ZSSubView&, void*) {}

// Called back while sub-views are built; appends a clone of the template control. The returned
// pointer stays owned by the list. Null means no control was made: a placeholder entry, no
// suitable template, a full list or a failed clone.
ZCBaseControl* ZCAutomationManager::OnCreateControl(const GUIXML::ZSSubView& subView, const char*, unsigned,
                                                    unsigned entry, ZCBaseControl* templateControl, void*)
{
    // The entry number is compared with the size before it is used as an index; a number beyond
    // the batch does not count as a placeholder.
    if (subView.batch != nullptr && entry < subView.batch->entries.size() && subView.batch->entries[entry].placeholder)
        return nullptr;
    auto* source = dynamic_cast<ZCAutomationControl*>(templateControl);
    if (source == nullptr || m_Controls.size() >= kMaxAutomationControls)
        return nullptr;
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&]() -> ZCBaseControl* {
        std::unique_ptr<ZCAutomationControl> clone(CloneControl(*source));
        if (clone == nullptr)
            return nullptr;
        m_Controls.push_back(std::move(clone));
        IndexesChanged();
        return m_Controls.back().get();
    });
}

int ZCAutomationManager::MoveControl(const GUIXML::ZSSubView&, unsigned, unsigned, ZCBaseControl*)
{
    // Automation controls have no place on screen here, so a move is reported as done.
    return eNoErr;
}

// List maintenance.

void ZCAutomationManager::AddControl(std::unique_ptr<ZCAutomationControl> control)
{
    // A control that is refused is deleted when the parameter goes out of scope.
    if (control == nullptr || m_Controls.size() >= kMaxAutomationControls)
        return;
    m_Controls.push_back(std::move(control));
    IndexesChanged();
}

// Takes ownership of any non-null control, even when it returns an error: with a full list the
// control is deleted, so the caller must not use the pointer afterwards.
int32_t ZCAutomationManager::AddNewAutomationControl(ZCAutomationControl* control)
{
    if (control == nullptr)
        return eMemNullPointer;
    std::unique_ptr<ZCAutomationControl> owned(control);
    if (m_Controls.size() >= kMaxAutomationControls)
        return eOutOfRangeNumber;
    IndexesChanged();
    return Detail::NoThrowCode([&] {
        m_Controls.push_back(std::move(owned));
        return eNoErr;
    });
}

// Puts the control at an exact position, replacing what is there or growing the list up to it.
// With three controls and index 5, positions 3 and 4 become dummies and the control lands at 5.
int32_t ZCAutomationManager::AddNewAutomationControlForIndex(ZCAutomationControl* control, int32_t index)
{
    if (control == nullptr)
        return eMemNullPointer;
    const size_t at = static_cast<size_t>(index);
    if (index >= 0 && at < m_Controls.size()) {
        // Replacing deletes the old control. The test matters when the same control is set again,
        // since resetting a unique_ptr to its own pointer would delete it.
        if (m_Controls[at].get() != control)
            m_Controls[at].reset(control);
        IndexesChanged();
        return eNoErr;
    }
    // Ownership is taken only past the replacement branch, where the control may already belong to
    // the list. From here on an error deletes it.
    std::unique_ptr<ZCAutomationControl> owned(control);
    if (index < 0 || at >= kMaxAutomationControls)
        return eOutOfRangeNumber;
    IndexesChanged();
    return Detail::NoThrowCode([&] {
        // Reserving first lets the pushes below run without reallocating.
        m_Controls.reserve(at + 1);
        while (m_Controls.size() < at)
            m_Controls.push_back(NamedControl(kDummyName));
        m_Controls.push_back(std::move(owned));
        return eNoErr;
    });
}

int32_t ZCAutomationManager::DeleteAutomationControl(ZCAutomationControl* control)
{
    // Matches by address, without reading through the pointer that was passed in. A null control
    // matches nothing.
    const auto it = std::find_if(m_Controls.begin(), m_Controls.end(),
                                 [&](const auto& listed) { return control != nullptr && listed.get() == control; });
    if (it == m_Controls.end())
        return eControlOutOfRange;
    // Deletes the control and moves all later ones down by one, so positions kept by callers no
    // longer fit.
    m_Controls.erase(it);
    IndexesChanged();
    return eNoErr;
}

int32_t ZCAutomationManager::RenameAutomationControl(ZCAutomationControl* control, const char* name)
{
    const auto it = std::find_if(m_Controls.begin(), m_Controls.end(),
                                 [&](const auto& listed) { return control != nullptr && listed.get() == control; });
    // Only a control found in this list is dereferenced; others are refused.
    if (it == m_Controls.end())
        return eControlOutOfRange;
    // The indexes do not depend on names, so they need no refresh. A null name becomes an empty
    // one.
    control->SetName(ZCFixedString<63>(name != nullptr ? name : ""));
    return eNoErr;
}

// The reader receives raw pointers that the list still owns, so the controls must outlive the
// build that uses them.
void ZCAutomationManager::LinkSubViewControlsWithControlsTemplate(GUIXML::ZCReader& reader,
                                                                  const ZTControlList& controls)
{
    for (const auto& control : controls)
        if (control != nullptr)
            reader.LinkTemplateControl(control->GetNamePtr(), control.get());
}

// Queries.

ZCAutomationControl* ZCAutomationManager::GetAutomationControl(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Controls.size())
        return nullptr;
    return m_Controls[static_cast<size_t>(index)].get();
}

ZCAutomationControl* ZCAutomationManager::GetAutomationControlByLeadParamID(uint32_t paramID) const
{
    ZCAutomationControl* found = nullptr;
    ForEachLedBy(paramID, [&](ZCAutomationControl& control) {
        // The walk cannot stop early, so the null test keeps the first match in list order. Being
        // led by the parameter is not enough: a control registered for it as display-only is
        // passed over.
        if (found == nullptr && DrivesParam(control, paramID))
            found = &control;
    });
    return found;
}

ZCAutomationControl* ZCAutomationManager::GetAutomationControlByName(const char* name) const
{
    const int32_t index = GetControlIndexByName(name);
    return index < 0 ? nullptr : m_Controls[static_cast<size_t>(index)].get();
}

int32_t ZCAutomationManager::GetControlIndexByName(const char* name) const
{
    if (name == nullptr)
        return -1;
    // Searches the whole list, is case sensitive and returns the first of several equal names.
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (std::strcmp(m_Controls[i]->GetNamePtr(), name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ZCAutomationManager::GetControlNameOfLength(int32_t index, int32_t length, char* text) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    // Invalid arguments return eNoErr and leave the text untouched, so the result does not show
    // whether a name was written.
    if (control == nullptr || text == nullptr || length < 0)
        return eNoErr;
    return control->GetControlNameOfLength(length, text);
}

int32_t ZCAutomationManager::GetAutomationRefCon1(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    // Zero stands for a missing control as well as for a stored zero.
    return control == nullptr ? 0 : control->GetAutomationRefCon1();
}

int32_t ZCAutomationManager::GetAutomationRefCon2(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    return control == nullptr ? 0 : control->GetAutomationRefCon2();
}

// Returns the lowest position in learn mode, or -1. The stored answer is used only if the indexes
// were built; a failed build may have left it half determined.
int32_t ZCAutomationManager::WhichControlInMIDILearn() const
{
    BuildIndexes();
    if (m_IndexesBuilt)
        return m_FirstLearning;
    for (size_t i = 0; i < m_Controls.size(); ++i)
        if (m_Controls[i]->GetMIDILearnMode())
            return static_cast<int32_t>(i);
    return -1;
}

// Values, host records and gestures.

int32_t ZCAutomationManager::SetControllerValue(int32_t index, double value)
{
    ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr)
        return kAutomationIndexOutOfRange;
    ZTBufferChain* chain = control->SetControllerValue(value);
    if (chain != nullptr && m_Algorithm == nullptr) {
        // A manager not yet initialised hands the chain to the control's own algorithm.
        const auto& registrations = control->GetParamDataVec();
        // The lead index is checked against the registrations before it selects one.
        cALGORITHM* owner = control->GetLeadParamIndex() < registrations.size()
                                ? registrations[control->GetLeadParamIndex()].GetAlgorithm()
                                : nullptr;
        if (owner != nullptr)
            owner->SendAndFreeBuffers(chain, eExecSendBuffers, true);
        return eNoErr;
    }
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// Sends the chain and clears the caller's pointer, so that freed buffers cannot be used again.
// Without an algorithm the chain is left as it was.
void ZCAutomationManager::ExecuteAndDisposeBuffer(ZTBufferChain*& chain)
{
    if (chain == nullptr || m_Algorithm == nullptr)
        return;
    m_Algorithm->SendAndFreeBuffers(chain, eExecSendBuffers, true);
    chain = nullptr;
}

int32_t ZCAutomationManager::GetControlAutomationInfo(ControllerAutomationInfoVer9* info)
{
    if (info == nullptr)
        return eMemNullPointer;
    // The version is checked before the index field is read, so a record of an unsupported version
    // is refused untouched.
    if (!ZCAutomationControl::IsControlAutomationInfoVersionSupported(info->m_Version))
        return kUnsupportedInfoVersion;
    ZCAutomationControl* control = GetAutomationControl(info->m_Index);
    if (control == nullptr)
        return kAutomationIndexOutOfRange;
    return control->GetControlAutomationInfo(info);
}

int32_t ZCAutomationManager::TranslateController(int32_t index, double value, ZCFixedStringBase& text)
{
    ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr)
        return kAutomationIndexOutOfRange;
    control->TranslateController(value, text);
    return eNoErr;
}

int32_t ZCAutomationManager::SetAutomationRefCons(int32_t index, int32_t first, int32_t second)
{
    ZCAutomationControl* control = GetAutomationControl(index);
    if (control == nullptr)
        return kAutomationIndexOutOfRange;
    control->SetAutomationRefCons(first, second);
    return eNoErr;
}

int32_t ZCAutomationManager::ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state)
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    // A missing control gives eOutOfRangeNumber here, not the automation index error of the
    // functions above, and leaves the state unchanged.
    if (control == nullptr)
        return eOutOfRangeNumber;
    state = control->GetLedValueFromMap(value);
    return eNoErr;
}

// Tells all controls led by the parameter, including display-only ones, because DrivesParam is not
// consulted here. Touch and Release work the same way.
void ZCAutomationManager::NotifyParamValue(uint32_t paramID, double state)
{
    ForEachLedBy(paramID, [state](ZCAutomationControl& control) { control.NotifySetControlValue(state); });
}

void ZCAutomationManager::Touch(uint32_t paramID)
{
    ForEachLedBy(paramID, [](ZCAutomationControl& control) { control.NotifyTouch(); });
}

void ZCAutomationManager::Release(uint32_t paramID)
{
    ForEachLedBy(paramID, [](ZCAutomationControl& control) { control.NotifyRelease(); });
}

bool ZCAutomationManager::GetLeadParamID(int32_t index, uint32_t& paramID) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    // On false the caller's paramID keeps its old value.
    if (control == nullptr)
        return false;
    paramID = control->GetLeadParamID();
    return true;
}

int32_t ZCAutomationManager::GetNumRegisteredParams(int32_t index) const
{
    const ZCAutomationControl* control = GetAutomationControl(index);
    // The error code comes back through the same value as the count, so callers must tell the two
    // apart.
    if (control == nullptr)
        return eControlOutOfRange;
    return static_cast<int32_t>(control->GetParamDataVec().size());
}

void ZCAutomationManager::WriteGraphData(int32_t index, tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // An index outside the list writes nothing to the stream.
    if (ZCAutomationControl* control = GetAutomationControl(index))
        control->GetGraphDataAsGraphicStream(writer);
}

TOLVA_END_NAMESPACE
