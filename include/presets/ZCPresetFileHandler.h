#pragma once
// Edits the presets of one preset file by preset index: read, insert,
// delete, duplicate, move and rename, keeping indexes unique by shifting
// neighbours, and write the file back in index order.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/SPresetGroupDesc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CPublicAlg;

namespace Preset {

enum EPresetMovementDirection : int32_t {
    eMoveTowardsLower = 0,
    eMoveTowardsHigher = 1,
};

class TOLVA_API ZCPresetFileHandler {
public:
    using IndexVec = std::vector<uint32_t>;
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    ZCPresetFileHandler();
    explicit ZCPresetFileHandler(const FM::ZCStPath& path);
    ZCPresetFileHandler(const ZCPresetFileHandler& other);
    ZCPresetFileHandler& operator=(const ZCPresetFileHandler& other);
    ZCPresetFileHandler(ZCPresetFileHandler&& other) noexcept;
    ZCPresetFileHandler& operator=(ZCPresetFileHandler&& other) noexcept;
    ~ZCPresetFileHandler();

    // Parse type 2 reads the presets with their data, others headers only;
    // a type of "????" is the plug-in's own.
    int ReadFromDisk(const CPublicAlg& alg, const FM::ZCStPath& path, ZCFourCC type, EFolderParseType parseType);
    // All entries as the whole file: the presets stably sorted by index into
    // the places of presets, separators and titles where they stand; -7860
    // for a list read without its data, whose values the file would lose.
    int WriteToDisk(const CPublicAlg& alg);
    // Entries without an index take the next indexes after all in use, in
    // list order; a list read with its data is then written back, a
    // headers-only list only renumbered.
    int ValidatePresetIndexes(const CPublicAlg& alg);

    CPresetInfo* GetPresetByIndex(uint32_t index) const;
    // -4003 and an empty name without such a preset.
    int GetPresetNameByIndex(uint32_t index, ZCFixedStringBase& name) const;
    int32_t ComputeOffsetFromIndex(uint32_t index) const;
    // Takes the list as sorted: stops at the first preset of a greater index.
    bool IsEmptyPreset(uint32_t index) const;
    CPresetInfo* GetFirstPreset() const;
    // The last preset's index + 1; 0 for an empty list.
    uint32_t GetIndexOfLastPreset() const;
    std::size_t Size() const { return m_Group.GetPresets().size(); }
    ZCFixedString<255> GetName() const;

    // The handler owns the preset from the call on, also when it fails.
    int Insert(uint32_t index, CPresetInfo* preset);
    int Delete(uint32_t index);
    int Delete(const IndexVec& indexes);
    int Duplicate(const IndexVec& indexes, uint32_t target);
    int Move(const IndexVec& indexes, uint32_t target);
    // Nothing when no preset has the index.
    int PresetRename(uint32_t index, const char* name);
    int ShiftPresetsTillNextEmptyIndex(uint32_t index, EPresetMovementDirection direction);

    const FM::ZCStPath& GetPath() const { return m_Group; }
    SPresetGroupDesc& GetGroup() { return m_Group; }
    const SPresetGroupDesc& GetGroup() const { return m_Group; }
    PresetInfoPtrVec& GetPresets() { return m_Group.GetPresets(); }
    const PresetInfoPtrVec& GetPresets() const { return m_Group.GetPresets(); }

private:
    bool IsIndexUsed(uint32_t index) const;
    bool HasFreeIndexAtOrBelow(uint32_t index) const;
    void SortByIndex();

    SPresetGroupDesc m_Group;
    // Read without data: writing it back would drop every preset's values.
    bool m_HeadersOnly = false;
};

} // namespace Preset
TOLVA_END_NAMESPACE
