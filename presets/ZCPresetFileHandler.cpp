/*
 * Keeps the presets of one file as a list of owned pointers in m_Group, whose path part names the
 * file, and edits that list by preset index. ReadFromDisk fills the list and numbers the entries
 * without an index; inserting, deleting, moving and duplicating then change it in memory, and
 * WriteToDisk sorts it and saves it. An index is not a list position: Insert appends at the end,
 * and the presets stand in index order again only after SortByIndex. m_HeadersOnly remembers that
 * the values were not read and bars writing.
 */
#include "presets/ZCPresetFileHandler.h"

#include "algorithm/CPublicAlg.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

ZCPresetFileHandler::ZCPresetFileHandler() = default;

ZCPresetFileHandler::ZCPresetFileHandler(const FM::ZCStPath& path)
{
    static_cast<FM::ZCStPath&>(m_Group) = path;
}

ZCPresetFileHandler::ZCPresetFileHandler(const ZCPresetFileHandler& other)
    : m_Group(other.m_Group), m_HeadersOnly(other.m_HeadersOnly)
{
}

ZCPresetFileHandler& ZCPresetFileHandler::operator=(const ZCPresetFileHandler& other)
{
    if (this != &other) {
        m_Group = other.m_Group;
        m_HeadersOnly = other.m_HeadersOnly;
    }
    return *this;
}

// The headers-only mark travels with the list, so presets moved without their values still cannot
// be written.
ZCPresetFileHandler::ZCPresetFileHandler(ZCPresetFileHandler&& other) noexcept
    : m_Group(std::move(other.m_Group)), m_HeadersOnly(other.m_HeadersOnly)
{
}

ZCPresetFileHandler& ZCPresetFileHandler::operator=(ZCPresetFileHandler&& other) noexcept
{
    m_Group = std::move(other.m_Group);
    m_HeadersOnly = other.m_HeadersOnly;
    return *this;
}

ZCPresetFileHandler::~ZCPresetFileHandler() = default;

// Without an algorithm this returns before the old list is freed, so the handler keeps its
// content. A file of an unsupported format leaves an empty list and is no error. Reading can also
// write: a full read that meets entries without an index numbers them and saves the file through
// ValidatePresetIndexes.
int ZCPresetFileHandler::ReadFromDisk(const CPublicAlg& alg, const FM::ZCStPath& path, ZCFourCC type,
                                      EFolderParseType parseType)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        ClearPresetInfoPtrVec(m_Group.GetPresets());
        static_cast<FM::ZCStPath&>(m_Group) = path;
        // Must be set before ValidatePresetIndexes runs, which looks at it to decide whether the
        // file may be written.
        m_HeadersOnly = parseType != eFolderParseWithData;
        CPresetsFileInfo file(path);
        file.SetReadOnlySource(true);
        file.SetSection(eUserFileSection);
        file.SetFormat(CPresetAPI::GetPresetFileFormat(alg, file));
        int result = eNoErr;
        if (file.IsFileFormatSupported()) {
            CPublicAlg facade(alg);
            if (type.Value() == ZCFourCC::kAnyCode)
                type = facade.GetAlgType();
            const ZCFourCC subType = facade.GetAlgSubType();
            if (parseType == eFolderParseWithData)
                result = CPresetAPI::ReadAllPresetsInfo(alg, file, m_Group.GetPresets(), type, true, subType, -1);
            else
                result = CPresetAPI::GetPresetList(alg, file, m_Group.GetPresets(), type, subType, -1, false);
        }
        // Runs even after a failed read, on whatever entries the list got; the error of the read
        // wins over the one from here.
        const int validated = ValidatePresetIndexes(alg);
        return result != eNoErr ? result : validated;
    });
}

namespace {

// Separators and titles are no presets: the host and the menus number only presets.
bool IsPreset(const CPresetInfo* entry)
{
    return !entry->IsSeperator() && !entry->IsDummyTitle();
}

} // namespace

// Separator 7, preset 5, title 8, preset 2 become separator 7, preset 2, title 8, preset 5. Only
// pointers move: no index changes, and presets with equal indexes keep their order.
void ZCPresetFileHandler::SortByIndex()
{
    // The presets go into the places of presets by index; separators and
    // titles keep their places, so the file keeps its menu layout.
    PresetInfoPtrVec& list = m_Group.GetPresets();
    PresetInfoPtrVec presets;
    presets.reserve(list.size());
    std::copy_if(list.begin(), list.end(), std::back_inserter(presets), IsPreset);
    std::stable_sort(presets.begin(), presets.end(), [](const CPresetInfo* a, const CPresetInfo* b) {
        return a->GetPresetIndex() < b->GetPresetIndex();
    });
    auto next = presets.begin();
    for (CPresetInfo*& entry : list)
        if (IsPreset(entry))
            entry = *next++;
}

int ZCPresetFileHandler::WriteToDisk(const CPublicAlg& alg)
{
    // Presets read without their values would be written without them.
    if (m_HeadersOnly)
        return ePresetFileProblem;
    return Detail::NoThrowCode([&] {
        SortByIndex();
        // The file read is not the presets' read-only source once the handler
        // writes it: each preset keeps its own read-only mark.
        PresetInfoPtrVec& list = m_Group.GetPresets();
        std::vector<bool> sources;
        sources.reserve(list.size());
        for (CPresetInfo* preset : list) {
            sources.push_back(preset->IsReadOnlySource());
            // CPresetInfo::IsReadOnly answers true for a read-only source as well as for the
            // preset's own flag; with the source mark off, only the own flag counts. The list must
            // keep its order until the marks are put back, since they are matched by position.
            preset->SetReadOnlySource(false);
        }
        const int result = CPresetAPI::WritePresetsDataToFile(alg, list, m_Group);
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->SetReadOnlySource(sources[i]);
        return result;
    });
}

// With indexes 0, none, 3, none, the two open entries get 4 and 5. When no index is missing,
// nothing is sorted or written.
int ZCPresetFileHandler::ValidatePresetIndexes(const CPublicAlg& alg)
{
    return Detail::NoThrowCode([&] {
        // Entries without an index (the separators and titles of a file read)
        // take the next ones after every index in use, in list order: the
        // presets keep the numbers the host and the menus show.
        bool changed = false;
        PresetInfoPtrVec& list = m_Group.GetPresets();
        uint32_t next = 0;
        for (const CPresetInfo* entry : list)
            if (entry->GetPresetIndex() != kNoIndex && entry->GetPresetIndex() >= next)
                next = entry->GetPresetIndex() + 1;
        for (CPresetInfo* entry : list) {
            if (entry->GetPresetIndex() != kNoIndex)
                continue;
            // The next number would be the mark for "no index" itself, so the entry would still
            // count as unnumbered.
            if (next == kNoIndex)
                return eOutOfRangeNumber;
            entry->SetPresetIndex(next++);
            changed = true;
        }
        if (!changed)
            return eNoErr;
        SortByIndex();
        if (m_HeadersOnly)
            return eNoErr;
        return WriteToDisk(alg);
    });
}

// Finds the first entry with the index, separators and titles included. kNoIndex is refused
// because unnumbered entries carry it. The pointer still belongs to the list and is dead after
// Delete or the next read.
CPresetInfo* ZCPresetFileHandler::GetPresetByIndex(uint32_t index) const
{
    if (index == kNoIndex)
        return nullptr;
    for (CPresetInfo* preset : m_Group.GetPresets())
        if (preset->GetPresetIndex() == index)
            return preset;
    return nullptr;
}

int ZCPresetFileHandler::GetPresetNameByIndex(uint32_t index, ZCFixedStringBase& name) const
{
    const CPresetInfo* preset = GetPresetByIndex(index);
    if (preset == nullptr) {
        name = "";
        return eMemNullPointer;
    }
    name = preset->GetPresetName();
    return eNoErr;
}

// Gives a list position, or -1. kNoIndex is not refused here and would find an unnumbered entry,
// so Delete and Move rule it out beforehand.
int32_t ZCPresetFileHandler::ComputeOffsetFromIndex(uint32_t index) const
{
    const PresetInfoPtrVec& list = m_Group.GetPresets();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetPresetIndex() == index)
            return static_cast<int32_t>(i);
    return -1;
}

// The early stop relies on the presets standing in index order, as SortByIndex leaves them. With
// presets 0, 2 and 5, index 3 is answered on reaching 5, index 9 at the end of the list.
bool ZCPresetFileHandler::IsEmptyPreset(uint32_t index) const
{
    for (const CPresetInfo* preset : m_Group.GetPresets()) {
        if (preset->GetPresetIndex() == index)
            return false;
        // Separators and titles stand in the list outside the order of indexes.
        if (preset->GetPresetIndex() > index && IsPreset(preset))
            return true;
    }
    return true;
}

CPresetInfo* ZCPresetFileHandler::GetFirstPreset() const
{
    return m_Group.GetPresets().empty() ? nullptr : m_Group.GetPresets().front();
}

// One past the index of the last list entry, whatever its kind: 8 when that entry has 7, and 0 for
// an empty list.
uint32_t ZCPresetFileHandler::GetIndexOfLastPreset() const
{
    const PresetInfoPtrVec& list = m_Group.GetPresets();
    return list.empty() ? 0 : list.back()->GetPresetIndex() + 1;
}

ZCFixedString<255> ZCPresetFileHandler::GetName() const
{
    return m_Group.GetLeaf();
}

bool ZCPresetFileHandler::IsIndexUsed(uint32_t index) const
{
    return GetPresetByIndex(index) != nullptr;
}

// From 0 to index there are index + 1 numbers, so fewer distinct used ones mean a gap. For index 3
// with 0, 1 and 3 in use, 3 < 4 answers true.
bool ZCPresetFileHandler::HasFreeIndexAtOrBelow(uint32_t index) const
{
    std::set<uint32_t> used;
    for (const CPresetInfo* preset : m_Group.GetPresets())
        if (preset->GetPresetIndex() <= index)
            used.insert(preset->GetPresetIndex());
    return used.size() < std::size_t(index) + 1;
}

// Frees the index by moving the unbroken run of used numbers that starts there by one. With 2, 3,
// 4 and 6 in use, index 3 towards higher finds 5 free: 3 becomes 4 and 4 becomes 5. With 1, 3 and
// 4 in use, index 4 towards lower finds 2 free: 4 becomes 3 and 3 becomes 2.
int ZCPresetFileHandler::ShiftPresetsTillNextEmptyIndex(uint32_t index, EPresetMovementDirection direction)
{
    return Detail::NoThrowCode([&]() -> int {
        if (index == kNoIndex || !IsIndexUsed(index))
            return eNoErr;
        std::set<uint32_t> used;
        for (const CPresetInfo* preset : m_Group.GetPresets())
            used.insert(preset->GetPresetIndex());
        // Nothing free below: the chain goes up instead of wrapping to the "none" index.
        bool up = direction == eMoveTowardsHigher || !HasFreeIndexAtOrBelow(index);
        uint32_t end = index; // the first free index of the chain
        if (up) {
            while (used.count(end) != 0) {
                // The run reaches the last usable number. Nothing has been renumbered yet, so the
                // list stays as it was.
                if (end + 1 == kNoIndex)
                    return eOutOfRangeNumber;
                ++end;
            }
        } else {
            // HasFreeIndexAtOrBelow has shown a gap down here, so end finds it before it could
            // wrap below 0.
            while (used.count(end) != 0)
                --end;
        }
        for (CPresetInfo* preset : m_Group.GetPresets()) {
            const uint32_t at = preset->GetPresetIndex();
            if (up && at >= index && at < end)
                preset->SetPresetIndex(at + 1);
            else if (!up && at <= index && at > end)
                preset->SetPresetIndex(at - 1);
        }
        return eNoErr;
    });
}

// Takes ownership from the call on: when an error is returned, the preset has been deleted, so the
// caller must not touch it afterwards.
int ZCPresetFileHandler::Insert(uint32_t index, CPresetInfo* preset)
{
    if (preset == nullptr)
        return eMemNullPointer;
    std::unique_ptr<CPresetInfo> owned(preset);
    if (index == kNoIndex)
        return eOutOfRangeNumber;
    return Detail::NoThrowCode([&]() -> int {
        const uint32_t own = preset->GetPresetIndex();
        if (CPresetInfo* other = GetPresetByIndex(index)) {
            // A preset coming from a lower index pushes the others down into the gap it left. With
            // 0 to 5 in use, moving 2 to 5 turns 3 and 4 into 2 and 3, then 5 into 4, and the
            // moved preset gets 5.
            const bool up = index <= own || index == 0 || !HasFreeIndexAtOrBelow(index - 1);
            const uint32_t to = up ? index + 1 : index - 1;
            if (up && to == kNoIndex)
                return eOutOfRangeNumber;
            if (int result = ShiftPresetsTillNextEmptyIndex(to, up ? eMoveTowardsHigher : eMoveTowardsLower))
                return result;
            other->SetPresetIndex(to);
        }
        PresetInfoPtrVec& list = m_Group.GetPresets();
        const CPresetInfo* first = list.empty() ? nullptr : list.front();
        static_cast<FM::ZCStPath&>(*preset) = static_cast<const FM::ZCStPath&>(m_Group);
        preset->SetSection(first != nullptr ? first->GetSection() : eUserFileSection);
        preset->SetFormat(first != nullptr ? first->GetFormat() : eXPSFile);
        preset->SetPresetIndex(index);
        list.push_back(preset);
        // Released only after push_back, so a failed allocation still frees the preset.
        owned.release();
        return eNoErr;
    });
}

// The other entries keep their numbers, so a gap stays behind and the overload for several indexes
// can take them in any order. An unknown index is no error.
int ZCPresetFileHandler::Delete(uint32_t index)
{
    PresetInfoPtrVec& list = m_Group.GetPresets();
    const int32_t at = index == kNoIndex ? -1 : ComputeOffsetFromIndex(index);
    if (at < 0)
        return eNoErr;
    CPresetInfo* gone = list[std::size_t(at)];
    list.erase(list.begin() + at);
    delete gone;
    return eNoErr;
}

int ZCPresetFileHandler::Delete(const IndexVec& indexes)
{
    for (uint32_t index : indexes)
        if (index != kNoIndex)
            Delete(index);
    return eNoErr;
}

// The copies go to target, target + 1 and so on. When an insertion fails, the copies already
// placed stay and the waiting ones are freed.
int ZCPresetFileHandler::Duplicate(const IndexVec& indexes, uint32_t target)
{
    return Detail::NoThrowCode([&]() -> int {
        // Copies of the presets as they are now; the insertions renumber.
        std::vector<std::unique_ptr<CPresetInfo>> copies;
        for (uint32_t index : indexes) {
            const CPresetInfo* preset = index == kNoIndex ? nullptr : GetPresetByIndex(index);
            if (preset != nullptr)
                copies.emplace_back(new CPresetInfo(*preset));
        }
        for (std::unique_ptr<CPresetInfo>& copy : copies) {
            if (int result = Insert(target++, copy.release()))
                return result;
        }
        return eNoErr;
    });
}

// All presets are taken out before the first goes back, so the gaps they leave are there for the
// shifts in Insert. An index named twice is no longer found the second time and is skipped.
int ZCPresetFileHandler::Move(const IndexVec& indexes, uint32_t target)
{
    return Detail::NoThrowCode([&]() -> int {
        PresetInfoPtrVec& list = m_Group.GetPresets();
        std::vector<std::unique_ptr<CPresetInfo>> taken;
        // With the room reserved, no allocation can fail between taking a pointer over and erasing
        // it from the list.
        taken.reserve(indexes.size());
        for (uint32_t index : indexes) {
            const int32_t at = index == kNoIndex ? -1 : ComputeOffsetFromIndex(index);
            if (at < 0)
                continue;
            taken.emplace_back(list[std::size_t(at)]);
            list.erase(list.begin() + at);
        }
        int result = eNoErr;
        // Goes on after an error so that the later presets still return to the list; the first
        // error is the one reported.
        for (std::unique_ptr<CPresetInfo>& preset : taken) {
            const int code = Insert(target++, preset.release());
            if (result == eNoErr)
                result = code;
        }
        return result;
    });
}

// Changes the name in memory only, until WriteToDisk saves it. A null name becomes an empty one,
// and an unknown index is no error.
int ZCPresetFileHandler::PresetRename(uint32_t index, const char* name)
{
    CPresetInfo* preset = GetPresetByIndex(index);
    if (preset != nullptr)
        preset->SetPresetName(name != nullptr ? name : "");
    return eNoErr;
}

} // namespace Preset
TOLVA_END_NAMESPACE
