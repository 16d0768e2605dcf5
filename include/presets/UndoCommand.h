#pragma once
// Undo steps are snapshots, not edits: a command holds the state that an
// action reached, is named after the events that led there, and re-applies
// that state when executed.
#include "algorithm/CPublicAlg.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "params/ZCDynamicVertexData.h"
#include "presets/UndoAPI.h"
#include "presets/model/CPresetInfo.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;

namespace Undo {

// Event names, sorted and unique.
using ZTUndoEventSet = std::set<ZCFixedString<63>>;

class TOLVA_API Command {
public:
    Command(const char* name, uint32_t id);
    // Events that cannot be copied are left out.
    Command(const Command& other);
    Command& operator=(const Command& other);
    virtual ~Command();

    // Whether this command may replace `other` as the present state.
    virtual bool IsSameType(const Command* other) const = 0;
    virtual bool operator==(const Command& other) const = 0;
    virtual int32_t Execute() = 0;
    // 0, or -4001 with the events as they were.
    virtual int32_t SetEvents(const ZTUndoEventSet& events);

    const ZCFixedString<255>& getName() const { return m_Name; }
    uint32_t& getID() { return m_ID; }
    uint32_t getID() const { return m_ID; }
    const ZTUndoEventSet& getEvents() const { return m_Events; }

protected:
    ZCFixedString<255> m_Name;
    uint32_t m_ID;
    ZTUndoEventSet m_Events;
};

// A snapshot of the whole preset state of an instance. Invalid (and doing
// nothing when executed) when the snapshot could not be made.
class TOLVA_API ZCUndoCommandPreset : public Command, public ZUValidatable {
public:
    // Without a preset the current setup is saved with the plug-in's data.
    ZCUndoCommandPreset(CPublicAlg alg, uint32_t id, const Preset::CPresetInfo* preset);
    ZCUndoCommandPreset(const ZCUndoCommandPreset&) = delete;
    ZCUndoCommandPreset& operator=(const ZCUndoCommandPreset&) = delete;
    ~ZCUndoCommandPreset() override;

    bool IsSameType(const Command* other) const override;
    bool operator==(const Command& other) const override;
    // Loads the snapshot; the coefficients are sent only after a load that answered 0.
    int32_t Execute() override;
    // The name becomes every event followed by one blank.
    int32_t SetEvents(const ZTUndoEventSet& events) override;

    // Null when the snapshot could not be made.
    const Preset::CPresetInfo* GetSnapshot() const { return m_Snapshot.get(); }

    // A parameter's draggable vertices, which no preset holds: the state
    // includes them.
    struct VertexList {
        uint32_t param = 0;
        std::vector<ZCDynamicVertexData> vertices;
    };
    const std::vector<VertexList>& GetVertexLists() const { return m_VertexLists; }

private:
    // Vertices to the extensions they were taken from; each parameter is
    // marked for the display pass.
    void RestoreVertexLists() const;

    std::unique_ptr<Preset::CPresetInfo> m_Snapshot;
    CPublicAlg m_Alg;
    std::vector<VertexList> m_VertexLists;
};

// A snapshot of the parameter states, each with the index it was taken
// from; display-only parameters are not stored.
class TOLVA_API ZCUndoCommandParameters : public Command, public ZUValidatable {
public:
    ZCUndoCommandParameters(cALGORITHM* algorithm, uint32_t id);
    ZCUndoCommandParameters(const ZCUndoCommandParameters& other);
    ZCUndoCommandParameters(ZCUndoCommandParameters&& other) noexcept;
    ZCUndoCommandParameters& operator=(const ZCUndoCommandParameters& other);
    ZCUndoCommandParameters& operator=(ZCUndoCommandParameters&& other) noexcept;
    ~ZCUndoCommandParameters() override;

    bool IsSameType(const Command* other) const override;
    bool operator==(const Command& other) const override;
    // Writes every state back to its parameter and sends the joined chain once.
    int32_t Execute() override;

    const std::vector<double>& GetStates() const { return m_States; }
    const std::vector<uint32_t>& GetParamIndexes() const { return m_Indexes; }

private:
    std::vector<double> m_States;
    std::vector<uint32_t> m_Indexes; // parallel to the states
    cALGORITHM* m_Algorithm;
};

} // namespace Undo
TOLVA_END_NAMESPACE
