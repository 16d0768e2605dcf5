#include "presets/CPresetMenu.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/PresetMenuItems.h"
#include "views/ZCPopupMenu.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

using MenuDetail::NewItem;
using PluginViewManager::ZCPopupMenuItemData;

namespace {

// A text the filter may rewrite in place, within its buffer.
template <std::size_t N> struct FilterText {
    explicit FilterText(const char* text)
    {
        std::strncpy(bytes, text != nullptr ? text : "", N);
        bytes[N] = '\0';
    }
    const char* c_str()
    {
        bytes[N] = '\0';
        return bytes;
    }
    char bytes[N + 1];
};

int32_t Ask(const CPublicAlg& alg, EQueryPresetFilter query, const char* text, CPresetInfo* preset, int32_t value)
{
    return static_cast<int32_t>(alg.QueryPresetFilter(query, text, preset, value));
}

bool LoadsWithParams(const sPluginSpecific& block)
{
    return (block.GetFlags() & (1u << eLoadWithParams)) != 0;
}

const sPluginSpecific* FirstBlock(const CPresetInfo& preset)
{
    for (const sPresetData* record : preset.GetPresetDataVec())
        if (record != nullptr && !record->m_PluginSpecific.empty())
            return record->m_PluginSpecific.front();
    return nullptr;
}

} // namespace

CPresetMenu::CPresetMenu(const CPublicAlg& alg, const CPresetInfo& current, bool modifier)
    : m_Alg(alg), m_Current(&current), m_Modifier(modifier)
{
}

CPresetMenu::CPresetMenu(const CPresetMenu& other) = default;
CPresetMenu& CPresetMenu::operator=(const CPresetMenu& other) = default;
CPresetMenu::~CPresetMenu() = default;

CPresetInfo* CPresetMenu::Keep(const CPresetInfo& preset)
{
    auto copy = std::make_shared<CPresetInfo>(preset);
    m_Copies.push_back(copy);
    return copy.get();
}

int32_t CPresetMenu::CreateMenuItems_PresetInfoVec(ZCPopupMenuItemData& parent, const PresetInfoPtrVec& list)
{
    return Detail::NoThrowCode([&]() -> int {
        for (CPresetInfo* entry : list) {
            if (entry == nullptr)
                continue;
            std::unique_ptr<ZCPopupMenuItemData> item;
            bool isCurrent = false;
            if (entry->IsSeperator()) {
                item.reset(NewItem(PluginViewManager::ePopupMenuItemSeparator, "", parent.flags));
            } else if (entry->IsDummyTitle()) {
                item.reset(
                    NewItem(PluginViewManager::ePopupMenuItemDisabled, entry->GetPresetName().c_str(), parent.flags));
                item->flags |= kPresetItemUnderlined;
            } else {
                FilterText<127> name(entry->GetPresetName().c_str());
                if (Ask(m_Alg, eQueryMenuItem, name.c_str(), entry, static_cast<int32_t>(entry->GetPresetIndex())) ==
                    eReplySkipPreset)
                    continue;
                // The block choices edit the preset: they work on a copy.
                CPresetInfo* preset = entry;
                if (!m_Modifier && entry->GetNumPluginSpecificData(eSetupA) > 0)
                    preset = Keep(*entry);
                int32_t blockResult = eNoErr;
                item.reset(CreatePresetPopupMenuItem(parent, preset, isCurrent, blockResult));
                if (!item)
                    return eMemNewFailed;
                if (blockResult == -1)
                    continue;
            }
            if (int result = InsertIntoGroup(parent, item.release(), entry->GetGroupType(), isCurrent))
                return result;
        }
        return eNoErr;
    });
}

int32_t CPresetMenu::InsertIntoGroup(ZCPopupMenuItemData& parent, ZCPopupMenuItemData* item,
                                     const ZCFixedStringBase& group, bool checked)
{
    std::unique_ptr<ZCPopupMenuItemData> owned(item);
    return Detail::NoThrowCode([&]() -> int {
        ZCPopupMenuItemData* at = &parent;
        bool any = false;
        const char* p = group.c_str();
        const char* end = p + group.size();
        while (p < end) {
            const char* slash = static_cast<const char*>(std::memchr(p, '/', std::size_t(end - p)));
            const char* stop = slash != nullptr ? slash : end;
            const std::size_t n = std::size_t(stop - p);
            if (n != 0) {
                any = true;
                ZCPopupMenuItemData* next = nullptr;
                for (ZCPopupMenuItemData* child : at->GetSubMenuItemVec()) {
                    if (child->GetMenuItemType() == PluginViewManager::ePopupMenuItemSubMenu &&
                        child->title.size() == n && std::memcmp(child->title.c_str(), p, n) == 0) {
                        next = child;
                        break;
                    }
                }
                if (next == nullptr) {
                    std::unique_ptr<ZCPopupMenuItemData> sub(
                        NewItem(PluginViewManager::ePopupMenuItemSubMenu, "", owned->flags & kPresetItemTouchFriendly));
                    sub->title.assign(p, n);
                    next = sub.get();
                    if (int result = at->InsertSubMenuItem(sub.release()))
                        return result;
                }
                if (checked)
                    next->flags |= kPresetItemChecked;
                at = next;
            }
            p = stop + 1;
        }
        if (checked && any)
            owned->CheckAllItems();
        return at->InsertSubMenuItem(owned.release());
    });
}

ZCPopupMenuItemData* CPresetMenu::CreatePresetPopupMenuItem(ZCPopupMenuItemData& parent, CPresetInfo* preset,
                                                            bool& isCurrent, int32_t& blockResult)
{
    blockResult = eNoErr;
    if (preset == nullptr)
        return nullptr;
    return Detail::NoThrow(static_cast<ZCPopupMenuItemData*>(nullptr), [&]() -> ZCPopupMenuItemData* {
        // Locks only matter with the modifier; asking the file system for each is costly.
        const bool locked = m_Modifier && preset->IsLocked();
        const bool readOnly = m_Modifier && preset->IsReadOnly();
        const bool disabled = preset->IsDisabled();
        std::unique_ptr<ZCPopupMenuItemData> item;
        if (m_Modifier && !locked && !disabled && !readOnly) {
            ZCFixedString<255> title("delete ");
            title.append(preset->GetPresetName().c_str());
            item.reset(NewItem(PluginViewManager::ePopupMenuItemPlain, title.c_str(), parent.flags));
            item->SetUserCommand(eMenuItemDeletePreset);
        } else {
            item.reset(NewItem(PluginViewManager::ePopupMenuItemPlain, preset->GetPresetName().c_str(), parent.flags));
            item->SetUserCommand(eMenuItemPreset);
        }
        item->SetUserData(preset);
        if (!disabled && CPresetInfo::IsSamePreset(*m_Current, *preset, false)) {
            item->flags |= kPresetItemChecked;
            parent.flags |= kPresetItemChecked;
            isCurrent = true;
        }
        if (disabled || (m_Modifier && (locked || readOnly)))
            item->flags |= kPresetItemDisabled;
        if (!m_Modifier && preset->GetNumPluginSpecificData(eSetupA) > 0)
            blockResult = CreateMenuItems_FilterSpecificChunks(*item);
        if (blockResult != eNoErr && blockResult != -1)
            return nullptr;
        return item.release();
    });
}

ZCPopupMenuItemData* CPresetMenu::CreateGroupPopupMenu(ZCPopupMenuItemData* item, const ZCFixedStringBase& group,
                                                       bool checked)
{
    std::unique_ptr<ZCPopupMenuItemData> inner(item);
    if (!inner)
        return nullptr;
    return Detail::NoThrow(static_cast<ZCPopupMenuItemData*>(nullptr), [&]() -> ZCPopupMenuItemData* {
        const uint32_t touch = item->flags & kPresetItemTouchFriendly;
        // The parts of the path, outermost first; empty parts make no sub-menu.
        std::vector<std::string> parts;
        const char* p = group.c_str();
        const char* end = p + group.size();
        while (p < end) {
            const char* slash = static_cast<const char*>(std::memchr(p, '/', std::size_t(end - p)));
            const char* stop = slash != nullptr ? slash : end;
            if (stop > p)
                parts.emplace_back(p, stop);
            p = stop + 1;
        }
        // Built from the innermost out.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            std::unique_ptr<ZCPopupMenuItemData> sub(
                NewItem(PluginViewManager::ePopupMenuItemSubMenu, it->c_str(), touch));
            sub->InsertSubMenuItem(inner.release());
            inner = std::move(sub);
        }
        if (checked && !parts.empty())
            inner->CheckAllItems();
        return inner.release();
    });
}

int32_t CPresetMenu::CreateMenuItems_FilterSpecificChunks(ZCPopupMenuItemData& item)
{
    CPresetInfo* preset = static_cast<CPresetInfo*>(item.userData);
    if (preset == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        if (Ask(m_Alg, eQueryMenuItem, "", preset, -1) == eReplySkipPreset)
            return -1;
        sPresetData* record = preset->GetSetupPresetData(eSetupA);
        if (record == nullptr)
            return eNoErr;
        // Each new item goes in front: the full preset, parameters only, then
        // the blocks last first.
        std::vector<std::unique_ptr<ZCPopupMenuItemData>> made;
        int32_t position = 0;
        for (std::size_t i = 0; i < record->m_PluginSpecific.size();) {
            sPluginSpecific* block = record->m_PluginSpecific[i];
            FilterText<63> text(block->GetMenuItemString().c_str());
            const int32_t answer = Ask(m_Alg, eQueryPluginSpecificBlock, text.c_str(), preset, position);
            block->SetMenuItemString(text.c_str());
            bool keep = true;
            switch (answer) {
            case eReplyDefault:
                if (LoadsWithParams(*block))
                    block->SetLoadData(true);
                else
                    keep = false;
                break;
            case eReplyDropBlock:
                keep = false;
                break;
            case eReplyOwnItem: {
                std::unique_ptr<ZCPopupMenuItemData> own(
                    NewItem(PluginViewManager::ePopupMenuItemPlain, block->GetMenuItemString().c_str(), item.flags));
                own->SetUserCommand(eMenuItemPluginSpecific);
                own->SetUserData(preset);
                made.insert(made.begin(), std::move(own));
                break;
            }
            case eReplyLoadBlock:
                block->SetLoadData(true);
                break;
            default:
                break;
            }
            if (keep) {
                ++i;
                ++position;
            } else {
                record->m_PluginSpecific.erase(record->m_PluginSpecific.begin() + std::ptrdiff_t(i));
                delete block;
            }
        }
        // Without a block item the preset stays a plain item that can be chosen.
        if (made.empty())
            return eNoErr;
        const size_t blockItems = made.size();
        auto addChoice = [&](EQueryPresetFilter query, const char* title, int32_t command, bool twoIsDefault) {
            FilterText<255> text(title);
            const int32_t answer = Ask(m_Alg, query, text.c_str(), preset, -1);
            const char* chosen = nullptr;
            if (answer == eReplyDefault || (twoIsDefault && answer == eReplyLoadBlock))
                chosen = title;
            else if (answer == eReplyOwnItem)
                chosen = text.c_str();
            if (chosen == nullptr)
                return;
            std::unique_ptr<ZCPopupMenuItemData> choice(
                NewItem(PluginViewManager::ePopupMenuItemPlain, chosen, item.flags));
            choice->SetUserCommand(command);
            choice->SetUserData(preset);
            made.insert(made.begin(), std::move(choice));
        };
        addChoice(eQueryParametersOnly, "Parameters Only", eMenuItemParametersOnly, false);
        addChoice(eQueryFullPreset, "Full Preset", eMenuItemFullPreset, true);

        item.title.append("...");
        item.Initialize(PluginViewManager::ePopupMenuItemSubMenu, item.title.c_str());
        const sPluginSpecific* currentBlock = FirstBlock(*m_Current);
        const bool samePreset = CPresetInfo::IsSamePreset(*preset, *m_Current, false) &&
                                CPresetInfo::IsSameSpecificPreset(*preset, *m_Current);
        for (std::size_t i = made.size() - blockItems; i < made.size(); ++i) {
            ZCPopupMenuItemData& own = *made[i];
            if (samePreset && currentBlock != nullptr && own.title == currentBlock->GetMenuItemString().c_str())
                own.flags |= kPresetItemRadioChecked | kPresetItemChecked;
        }
        for (std::unique_ptr<ZCPopupMenuItemData>& child : made) {
            if (int result = item.InsertSubMenuItem(child.release()))
                return result;
        }
        return eNoErr;
    });
}

int32_t CPresetMenu::LoadMenu_IterateOneDynamicFactoryPresetsFile(ZCPopupMenuItemData& parent,
                                                                  const PresetInfoPtrVec& list, bool asSubMenu)
{
    if (!asSubMenu)
        return CreateMenuItems_PresetInfoVec(parent, list);
    return Detail::NoThrowCode([&]() -> int {
        if (list.empty() || list.front() == nullptr)
            return eNoErr;
        std::unique_ptr<ZCPopupMenuItemData> sub(
            NewItem(PluginViewManager::ePopupMenuItemSubMenu, list.front()->GetBase().c_str(), parent.flags));
        if (int result = CreateMenuItems_PresetInfoVec(*sub, list))
            return result;
        if (sub->GetSubMenuItemVec().empty())
            return eNoErr;
        if (sub->flags & kPresetItemChecked)
            parent.flags |= kPresetItemChecked;
        return parent.InsertSubMenuItem(sub.release());
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
