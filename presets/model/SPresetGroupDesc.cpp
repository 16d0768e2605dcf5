/*
 * Implements a node of a preset tree that owns its presets through raw pointers and its subgroups
 * by value. Copying clones each preset, while moving and AddSubGroup go through TakeOver, which
 * leaves the source empty. The two fill methods walk the tree, number the presets and put pointers
 * to them in a list; the groups remain the owners.
 */
#include "presets/model/SPresetGroupDesc.h"

#include <cstring>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

SPresetGroupDesc::SPresetGroupDesc() = default;

SPresetGroupDesc::SPresetGroupDesc(const SPresetGroupDesc& other)
    : FM::ZCStPath(static_cast<const FM::ZCStPath&>(other)), m_GroupName(other.m_GroupName),
      m_SubGroups(other.m_SubGroups)
{
    m_Presets.reserve(other.m_Presets.size());
    // A constructor that throws gets no destructor call, so the presets cloned so far have to be
    // freed here.
    try {
        for (const CPresetInfo* preset : other.m_Presets)
            m_Presets.push_back(new CPresetInfo(*preset));
    } catch (...) {
        ClearPresetInfoPtrVec(m_Presets);
        throw;
    }
}

SPresetGroupDesc& SPresetGroupDesc::operator=(const SPresetGroupDesc& other)
{
    if (this != &other) {
        // The copy is complete before anything of this group is released, so a failed allocation
        // leaves the group as it was.
        SPresetGroupDesc copy(other);
        TakeOver(copy);
    }
    return *this;
}

SPresetGroupDesc::SPresetGroupDesc(SPresetGroupDesc&& other) noexcept
{
    TakeOver(other);
}

SPresetGroupDesc& SPresetGroupDesc::operator=(SPresetGroupDesc&& other) noexcept
{
    return TakeOver(other);
}

SPresetGroupDesc::~SPresetGroupDesc()
{
    FreeContents();
}

void SPresetGroupDesc::FreeContents() noexcept
{
    ClearPresetInfoPtrVec(m_Presets);
    m_SubGroups.clear();
}

SPresetGroupDesc& SPresetGroupDesc::TakeOver(SPresetGroupDesc& other) noexcept
{
    if (this == &other)
        return *this;
    FreeContents();
    static_cast<FM::ZCStPath&>(*this) = std::move(static_cast<FM::ZCStPath&>(other));
    // Cleared explicitly, since a moved-from base need not be empty.
    other.FM::ZCStPath::Clear();
    m_GroupName = other.m_GroupName;
    other.m_GroupName.clear();
    // FreeContents has emptied both members, so these swaps hand empty ones to the source.
    m_SubGroups.swap(other.m_SubGroups);
    m_Presets.swap(other.m_Presets);
    return *this;
}

SPresetGroupDesc& SPresetGroupDesc::AddSubGroup(SPresetGroupDesc& group)
{
    // The new subgroup takes the contents over without cloning, and the caller's group ends up
    // empty.
    m_SubGroups.emplace_back();
    return m_SubGroups.back().TakeOver(group);
}

void SPresetGroupDesc::SetGroupName(const FM::ZCStPath& path)
{
    m_GroupName = path.GetBase().c_str();
}

void SPresetGroupDesc::FillAllDynamicPresetsVectorRecursive(PresetInfoPtrVec& list, uint32_t& counter) const
{
    // Subgroups are visited only when the group has no presets of its own.
    if (m_Presets.empty()) {
        for (const SPresetGroupDesc& sub : m_SubGroups)
            sub.FillAllDynamicPresetsVectorRecursive(list, counter);
        return;
    }
    list.reserve(list.size() + m_Presets.size());
    for (CPresetInfo* preset : m_Presets) {
        preset->SetPresetIndex(counter++);
        list.push_back(preset);
    }
}

void SPresetGroupDesc::FillAllDynamicPresetsVectorRecursiveAndSortByGroup(PresetInfoPtrVec& list,
                                                                          uint32_t& counter) const
{
    if (m_Presets.empty()) {
        for (const SPresetGroupDesc& sub : m_SubGroups)
            sub.FillAllDynamicPresetsVectorRecursiveAndSortByGroup(list, counter);
        return;
    }
    list.reserve(list.size() + m_Presets.size());
    // Entries before this point are neither regrouped nor renumbered.
    const size_t from = counter <= list.size() ? counter : list.size();
    for (CPresetInfo* preset : m_Presets) {
        const char* group = preset->GetGroupType().c_str();
        // A preset goes behind the first run of its group type, or to the end if there is none:
        // types A, B, A end up as A, A, B.
        size_t at = list.size();
        for (size_t i = from; i < list.size(); ++i) {
            if (std::strcmp(list[i]->GetGroupType().c_str(), group) != 0)
                continue;
            size_t last = i;
            while (last + 1 < list.size() && std::strcmp(list[last + 1]->GetGroupType().c_str(), group) == 0)
                ++last;
            at = last + 1;
            break;
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), preset);
    }
    // Numbered after the loop, because each insertion can shift later entries.
    for (size_t i = from; i < list.size(); ++i)
        list[i]->SetPresetIndex(static_cast<uint32_t>(i));
    // The next group visited starts at the end of the list, so equal types of different groups are
    // not merged.
    counter = static_cast<uint32_t>(list.size());
}

} // namespace Preset
TOLVA_END_NAMESPACE
