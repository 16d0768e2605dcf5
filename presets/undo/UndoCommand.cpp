/*
 * Undo commands that capture plugin state in their constructor and write it back in Execute.
 * ZCUndoCommandPreset holds a whole preset plus the vertex lists of dynamic-markers parameters,
 * while ZCUndoCommandParameters holds one number for each parameter that is not display-only.
 * Copying work that may fail runs through Detail::NoThrowCode, and the constructors record its
 * result with SetError, so a command can exist without being valid.
 */
#include "presets/UndoCommand.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "platform/ZPAPIProcessMemory.h"

#include <algorithm>
#include <new>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Undo {

namespace {

constexpr uint32_t kDisplayOnlyParam = 0x4;
const char* const kSetupChange = "Setup change";

// Only setup A or B is kept as the active one.
const char* ActiveSetupText(EPluginSetup setup)
{
    return setup == eSetupA || setup == eSetupB ? cALGORITHM::SetupToSetupString(setup) : "";
}

constexpr int32_t kUpdateValueAndDisplay = 3;

// The data the parameter's dynamic-markers extension edits; null for any other.
ZCParamExtensionDynamicMarkers::Data* VertexData(const cALGORITHM& algorithm, uint32_t param)
{
    // A parameter without an extension takes the same path as one with another kind, because
    // dynamic_cast of null is null.
    auto* extension = dynamic_cast<ZCParamExtensionDynamicMarkers*>(algorithm.GetParamExtension(param));
    return extension != nullptr ? dynamic_cast<ZCParamExtensionDynamicMarkers::Data*>(extension->GetDataPtr())
                                : nullptr;
}

bool SameVertices(const std::vector<ZCDynamicVertexData>& a, const std::vector<ZCDynamicVertexData>& b)
{
    // The form with both end iterators makes lists of different lengths unequal instead of reading
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ZCDynamicVertexData& x, const ZCDynamicVertexData& y) {
                          // Positions are compared exactly, with no tolerance: 0.5 and 0.501 are
                          // different vertices.
                          return x.m_Position.x == y.m_Position.x && x.m_Position.y == y.m_Position.y &&
                                 x.m_LockX == y.m_LockX && x.m_LockY == y.m_LockY && x.m_Deletable == y.m_Deletable;
                      });
}

} // namespace

// ---- Command ----

Command::Command(const char* name, uint32_t id) : m_Name(name), m_ID(id) {}

Command::Command(const Command& other) : m_Name(other.m_Name), m_ID(other.m_ID)
{
    Detail::NoThrowCode([&] {
        m_Events = other.m_Events;
        return eNoErr;
    });
}

Command& Command::operator=(const Command& other)
{
    if (this == &other)
        return *this;
    m_Name = other.m_Name;
    m_ID = other.m_ID;
    // Qualified to stay with the base version: the one in ZCUndoCommandPreset would rebuild m_Name
    // from the events and lose the name just copied.
    Command::SetEvents(other.m_Events);
    return *this;
}

Command::~Command() = default;

int32_t Command::SetEvents(const ZTUndoEventSet& events)
{
    if (&events == &m_Events)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        // Copy first, then swap, so a failed copy leaves the present events untouched.
        ZTUndoEventSet copy(events);
        m_Events.swap(copy);
        return eNoErr;
    });
}

// ---- ZCUndoCommandPreset ----

ZCUndoCommandPreset::ZCUndoCommandPreset(CPublicAlg alg, uint32_t id, const Preset::CPresetInfo* preset)
    : Command(kSetupChange, id), m_Alg(alg)
{
    if (m_Alg.Algorithm() == nullptr) {
        SetError(eMemNullPointer);
        return;
    }
    SetError(Detail::NoThrowCode([&]() -> int {
        // Built in a local and moved to m_Snapshot near the end. An early return therefore leaves
        // m_Snapshot null, which Execute and operator== both test for.
        std::unique_ptr<Preset::CPresetInfo> snapshot;
        int32_t result = eNoErr;
        if (preset != nullptr) {
            snapshot.reset(new (std::nothrow) Preset::CPresetInfo(*preset));
            // The copy leaves out all setup data when one record cannot be copied.
            if (snapshot == nullptr || snapshot->GetPresetDataVec().size() != preset->GetPresetDataVec().size())
                return eMemNewFailed;
            snapshot->SetFlag(Preset::eUndoPreset, true);
        } else {
            snapshot.reset(new (std::nothrow) Preset::CPresetInfo());
            if (snapshot == nullptr)
                return eMemNewFailed;
            // Set first: the shell leaves out the parameters that are not recorded for undo.
            snapshot->SetFlag(Preset::eUndoPreset, true);
            snapshot->SetPresetName(m_Alg.GetSetupName());
            result = m_Alg.SaveToPreset(snapshot.get(), true, false, true);
        }
        snapshot->SetAllLoadFlags(true);
        Preset::CPresetInfo::PresetDataVec& records = snapshot->GetPresetDataVec();
        // Only the first record is marked with the active setup. For a setup other than A or B the
        // record still gets its value, but the snapshot's active text is empty.
        if (!records.empty() && records.front() != nullptr) {
            const EPluginSetup active = m_Alg.GetActiveSetup();
            records.front()->m_Setup = active;
            snapshot->SetActiveSetup(ActiveSetupText(active));
        }
        m_Snapshot = std::move(snapshot);
        const cALGORITHM& algorithm = *m_Alg.Algorithm();
        // Lists are stored in rising parameter order, and operator== relies on that when it
        // compares them position by position. With markers on parameters 2 and 7, entry 0 is for 2
        // and entry 1 for 7.
        for (uint32_t i = 0; i < algorithm.GetNumParams(); ++i)
            if (const ZCParamExtensionDynamicMarkers::Data* data = VertexData(algorithm, i))
                m_VertexLists.push_back(VertexList{i, data->m_Vertices});
        return result;
    }));
}

ZCUndoCommandPreset::~ZCUndoCommandPreset() = default;

bool ZCUndoCommandPreset::IsSameType(const Command* other) const
{
    // Compares class, ID and name, not the captured content. A null pointer gives false, since the
    // cast passes null through.
    const auto* preset = dynamic_cast<const ZCUndoCommandPreset*>(other);
    return preset != nullptr && preset->getID() == m_ID && preset->getName().compare(m_Name) == 0;
}

bool ZCUndoCommandPreset::operator==(const Command& other) const
{
    const auto* preset = dynamic_cast<const ZCUndoCommandPreset*>(&other);
    // A command without a snapshot equals nothing, not even itself.
    if (preset == nullptr || m_Snapshot == nullptr || preset->m_Snapshot == nullptr ||
        !Preset::CPresetInfo::IsSamePreset(*m_Snapshot, *preset->m_Snapshot, true) ||
        m_VertexLists.size() != preset->m_VertexLists.size())
        return false;
    for (size_t i = 0; i < m_VertexLists.size(); ++i)
        if (m_VertexLists[i].param != preset->m_VertexLists[i].param ||
            !SameVertices(m_VertexLists[i].vertices, preset->m_VertexLists[i].vertices))
            return false;
    return true;
}

void ZCUndoCommandPreset::RestoreVertexLists() const
{
    // Not checked for null: Execute calls this only with a snapshot, and the constructor makes one
    // only when there is an algorithm.
    cALGORITHM* algorithm = m_Alg.Algorithm();
    for (const VertexList& list : m_VertexLists) {
        ZCParamExtensionDynamicMarkers::Data* data = VertexData(*algorithm, list.param);
        if (data == nullptr)
            continue;
        Detail::NoThrowCode([&] {
            // Both vectors are complete before either is swapped in, so a failed allocation cannot
            // leave an envelope that does not match its vertices. The envelope holds the position
            // of each vertex, in the same order.
            std::vector<ZCDynamicVertexData> vertices(list.vertices);
            std::vector<ZCPoint2D<double>> envelope;
            envelope.reserve(vertices.size());
            for (const ZCDynamicVertexData& v : vertices)
                envelope.push_back(v.m_Position);
            data->m_Vertices.swap(vertices);
            data->m_Envelope.swap(envelope);
            return eNoErr;
        });
        // The master index may point past a shorter restored list: with 3 vertices, 4 becomes -1
        // while 2 stays.
        if (data->m_MasterVertex >= static_cast<int>(data->m_Vertices.size()))
            data->m_MasterVertex = -1;
        algorithm->SetParamToUpdateFlag(list.param, kUpdateValueAndDisplay);
    }
}

int32_t ZCUndoCommandPreset::Execute()
{
    // Prefers the error recorded by the constructor, so the caller learns why there is nothing to
    // load.
    if (m_Snapshot == nullptr)
        return GetError() != eNoErr ? GetError() : eMemNullPointer;
    // When the load fails, the vertex lists are not restored and no update is run.
    const int32_t result = m_Alg.LoadFromPreset(m_Snapshot.get(), true, true);
    if (result == eNoErr) {
        // Before the update, so that the algorithm reads them.
        RestoreVertexLists();
        m_Alg.UpdateAlg();
    }
    return result;
}

int32_t ZCUndoCommandPreset::SetEvents(const ZTUndoEventSet& events)
{
    const int32_t result = Command::SetEvents(events);
    if (result != eNoErr)
        return result;
    // The name is rebuilt from the events, each followed by a space: "Gain" and "Freq", in that
    // order, give "Gain Freq " with the space at the end. An empty set gives an empty name.
    // IsSameType compares names, so this also changes which commands count as the same type.
    m_Name.clear();
    for (const ZCFixedString<63>& event : m_Events) {
        m_Name.append(event.c_str());
        m_Name.append(' ', 1);
    }
    return eNoErr;
}

// ---- ZCUndoCommandParameters ----

ZCUndoCommandParameters::ZCUndoCommandParameters(cALGORITHM* algorithm, uint32_t id)
    : Command(kSetupChange, id), m_Algorithm(algorithm)
{
    if (algorithm == nullptr) {
        SetError(eMemNullPointer);
        return;
    }
    SetError(Detail::NoThrowCode([&] {
        const uint32_t count = algorithm->GetNumParams();
        m_States.reserve(count);
        m_Indexes.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            // Skipped parameters leave gaps, which is why the index is stored beside each state.
            // If only parameter 2 of 5 is display-only, m_Indexes holds 0, 1, 3, 4 and m_States
            // has four values at matching positions.
            if ((algorithm->GetParamFlags(i) & kDisplayOnlyParam) != 0)
                continue;
            m_States.push_back(algorithm->GetParamState(i));
            m_Indexes.push_back(i);
        }
        return eNoErr;
    }));
    // A failure part way could leave the two vectors with different lengths; emptied, they give
    // Execute nothing to restore.
    if (!IsValid()) {
        m_States.clear();
        m_Indexes.clear();
    }
}

ZCUndoCommandParameters::ZCUndoCommandParameters(const ZCUndoCommandParameters& other)
    : Command(other), ZUValidatable(other), m_Algorithm(other.m_Algorithm)
{
    const int copied = Detail::NoThrowCode([&] {
        m_States = other.m_States;
        m_Indexes = other.m_Indexes;
        return eNoErr;
    });
    if (copied != eNoErr) {
        m_States.clear();
        m_Indexes.clear();
        // Replaces the error state taken from the source, which may have been valid.
        SetError(copied);
    }
}

ZCUndoCommandParameters::ZCUndoCommandParameters(ZCUndoCommandParameters&& other) noexcept
    : Command(other.m_Name.c_str(), other.m_ID), ZUValidatable(other), m_States(std::move(other.m_States)),
      m_Indexes(std::move(other.m_Indexes)), m_Algorithm(other.m_Algorithm)
{
    m_Events.swap(other.m_Events);
    // A moved-from vector is only promised to be in some valid state, so both are emptied
    // explicitly. The source keeps its name, ID and algorithm pointer.
    other.m_States.clear();
    other.m_Indexes.clear();
}

ZCUndoCommandParameters& ZCUndoCommandParameters::operator=(const ZCUndoCommandParameters& other)
{
    if (this == &other)
        return *this;
    // The vectors go first because only they decide whether the assignment goes ahead: if copying
    // them fails, the name, ID, events and error state also stay as they were.
    const int copied = Detail::NoThrowCode([&] {
        std::vector<double> states(other.m_States);
        std::vector<uint32_t> indexes(other.m_Indexes);
        m_States.swap(states);
        m_Indexes.swap(indexes);
        return eNoErr;
    });
    if (copied != eNoErr)
        return *this;
    Command::operator=(other);
    ZUValidatable::operator=(other);
    m_Algorithm = other.m_Algorithm;
    return *this;
}

ZCUndoCommandParameters& ZCUndoCommandParameters::operator=(ZCUndoCommandParameters&& other) noexcept
{
    if (this == &other)
        return *this;
    m_Name = other.m_Name;
    m_ID = other.m_ID;
    // The source receives this command's old events, unlike its states and indexes, which end up
    // empty.
    m_Events.swap(other.m_Events);
    ZUValidatable::operator=(other);
    m_States = std::move(other.m_States);
    m_Indexes = std::move(other.m_Indexes);
    m_Algorithm = other.m_Algorithm;
    other.m_States.clear();
    other.m_Indexes.clear();
    return *this;
}

ZCUndoCommandParameters::~ZCUndoCommandParameters() = default;

bool ZCUndoCommandParameters::IsSameType(const Command* other) const
{
    const auto* params = dynamic_cast<const ZCUndoCommandParameters*>(other);
    return params != nullptr && params->getName().compare(m_Name) == 0 && params->getID() == m_ID;
}

bool ZCUndoCommandParameters::operator==(const Command& other) const
{
    const auto* params = dynamic_cast<const ZCUndoCommandParameters*>(&other);
    // Name, ID and algorithm play no part here. Values are compared exactly, so a NaN state makes
    // a command unequal even to itself.
    return params != nullptr && params->m_States == m_States && params->m_Indexes == m_Indexes;
}

int32_t ZCUndoCommandParameters::Execute()
{
    if (m_Algorithm == nullptr)
        return eMemNullPointer;
    // Gathers the changed buffers so that they go out together where possible, not one send per
    // parameter.
    ZTBufferChain* chain = nullptr;
    for (size_t i = 0; i < m_States.size(); ++i) {
        // Stored states come back as they were: no linking pass.
        ZTBufferChain* changed = m_Algorithm->RestoreParamState(m_Indexes[i], m_States[i]);
        if (changed == nullptr)
            continue;
        ZTBufferChain* joined = m_Algorithm->ChainBufs(chain, changed);
        if (joined == nullptr) {
            // The host could not join them: what was gathered goes now.
            m_Algorithm->SendAndFreeBuffers(chain, eExecSendBuffers, true);
            // Starts a new chain with the buffer that would not join. If A and B were joined and C
            // fails, A and B are sent here and C waits for the next join or the final send.
            joined = changed;
        }
        chain = joined;
    }
    // Sends what is left after the last parameter; null means that no restore returned a buffer.
    if (chain != nullptr)
        m_Algorithm->SendAndFreeBuffers(chain, eExecSendBuffers, true);
    // Runs even when no buffer was sent, and after all states are back, so the controls are set
    // from the complete restored set.
    m_Algorithm->UpdateControlsFromParams(m_Algorithm->GetActiveSetup());
    return eNoErr;
}

} // namespace Undo
TOLVA_END_NAMESPACE
