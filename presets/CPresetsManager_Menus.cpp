// The load and save menus of the presets manager: their models, showing
// them over the plug-in's view, and the commands they execute.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetMenu.h"
#include "presets/CPresetsManager.h"
#include "presets/PresetMenuItems.h"
#include "presets/PresetsManagerDetail.h"
#include "presets/ZCPresetFileHandler.h"
#include "views/Dialogs.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"
#include "views/ZCPopupMenu.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

using PluginViewManager::ZCPopupMenuItemData;

namespace {

constexpr int16_t kLoadMenuId = 3500;
constexpr int16_t kSaveMenuId = 3501;
constexpr int16_t kSubMenuIdBase = 3650;
constexpr std::size_t kMaxPresetNameBytes = 127;
constexpr const char* kUntitledPreset = "Untitled Preset";

using ItemPtr = std::unique_ptr<ZCPopupMenuItemData>;

uint32_t Touch(bool touchFriendly)
{
    return touchFriendly ? kPresetItemTouchFriendly : 0;
}

ItemPtr NewItem(PluginViewManager::ePopupMenuItemType type, const char* title, bool touchFriendly, int32_t command = 0,
                uint32_t flags = 0)
{
    ItemPtr item(MenuDetail::NewItem(type, title, Touch(touchFriendly)));
    item->SetUserCommand(command);
    item->flags |= flags;
    return item;
}

int Add(ZCPopupMenuItemData& parent, ItemPtr item)
{
    return parent.InsertSubMenuItem(item.release());
}

// Builds the native menu of data in popup and shows it at point; item is
// the chosen entry, null for none. The caller's popup outlives the choice.
int ShowMenu(PluginViewManager::ZCPopupMenu& popup, const CPublicAlg& alg,
             const PluginViewManager::ZCPopupMenuData& data, int16_t firstId, const ZCPoint2D<short>& point,
             ZCPopupMenuItemData*& item)
{
    item = nullptr;
    if (int result = popup.CreatePopUpMenu(data, firstId, kSubMenuIdBase))
        return result;
    ZSMenu* chosenMenu = nullptr;
    PluginViewManager::ZCMenuItemInfo info;
    if (int result = popup.ActivatePopupMenu(alg.GetPluginView(), point, chosenMenu, info))
        return result;
    item = static_cast<ZCPopupMenuItemData*>(info.userData);
    return eNoErr;
}

// Drops an empty sub-menu; a checked one marks its parent.
int AddFilledSubMenu(ZCPopupMenuItemData& parent, ItemPtr sub)
{
    if (sub->GetSubMenuItemVec().empty())
        return eNoErr;
    if (sub->flags & kPresetItemChecked)
        parent.flags |= kPresetItemChecked;
    return Add(parent, std::move(sub));
}

int AddSeparator(ZCPopupMenuItemData& parent, bool touchFriendly)
{
    return Add(parent, NewItem(PluginViewManager::ePopupMenuItemSeparator, "", touchFriendly));
}

int AddLabel(ZCPopupMenuItemData& parent, const char* title, bool touchFriendly)
{
    return Add(parent, NewItem(PluginViewManager::ePopupMenuItemDisabled, title, touchFriendly));
}

// "<text> - "<name>"".
ZCFixedString<255> Quoted(const char* text, const ZCFixedStringBase& name)
{
    ZCFixedString<255> title(text);
    title.append(" - \"");
    title.append(name.c_str());
    title.append("\"");
    return title;
}

bool IsOpen(const CPresetsFileInfo& file)
{
    return file.IsValidPresetFile();
}

// Adds one to a run of decimal digits; false when it grows a digit.
bool IncrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return false;
}

// The base cut on a character boundary so that the suffix fits.
std::string Fit(const std::string& base, const std::string& suffix)
{
    if (suffix.size() >= kMaxPresetNameBytes)
        return suffix.substr(0, kMaxPresetNameBytes);
    const std::size_t room = kMaxPresetNameBytes - suffix.size();
    return base.substr(0, XML::Utf8CutLength(base.c_str(), base.size(), room)) + suffix;
}

} // namespace

// ---- names

bool CPresetsManager::IsPresetNameUnique(const ZCFixedStringBase& name, const PresetInfoPtrVec& list)
{
    for (const CPresetInfo* preset : list)
        if (preset != nullptr && preset->GetPresetName() == name.c_str())
            return false;
    return true;
}

int32_t CPresetsManager::CreateNextUniqueName(const ZCFixedStringBase& name, const PresetInfoPtrVec& list,
                                              ZCFixedStringBase& out)
{
    return Detail::NoThrowCode([&] {
        std::string text(name.c_str(), name.size());
        if (text.empty())
            text = kUntitledPreset;
        // Bytes that are no UTF-8 are cut as bytes.
        const std::size_t cut = XML::Utf8CutLength(text.c_str(), text.size(), kMaxPresetNameBytes);
        text.resize(cut != 0 ? cut : std::min(text.size(), kMaxPresetNameBytes));
        std::unordered_set<std::string> taken;
        for (const CPresetInfo* preset : list)
            if (preset != nullptr)
                taken.emplace(preset->GetPresetName().c_str(), preset->GetPresetName().size());
        while (taken.count(text) != 0) {
            std::size_t run = text.size();
            while (run > 0 && text[run - 1] >= '0' && text[run - 1] <= '9')
                --run;
            if (run == text.size()) {
                text = Fit(text, " 1");
                continue;
            }
            std::string digits = text.substr(run);
            IncrementDigits(digits);
            // A run that no longer fits at all starts again from 1.
            if (digits.size() >= kMaxPresetNameBytes)
                digits = "1";
            text = Fit(text.substr(0, run), digits);
        }
        out.assign(text.c_str(), text.size());
        return eNoErr;
    });
}

int32_t CPresetsManager::SaveMenu_PreparePresetUniqueName(const CPublicAlg& alg, CPresetInfo& preset,
                                                          const PresetInfoPtrVec& list)
{
    return Detail::NoThrowCode([&]() -> int {
        ZCFixedString<127> name(GetCurrentPreset().GetPresetName());
        preset.SetPresetName(name);
        for (;;) {
            if (int result = CreateNextUniqueName(name, list, name))
                return result;
            if (int answer = CPresetAPI::GetPresetNameFromUser(alg, name))
                return answer;
            if (IsPresetNameUnique(name, list)) {
                preset.SetPresetName(name);
                return eNoErr;
            }
        }
    });
}

// ---- the load menu

int32_t CPresetsManager::LoadPresetMenu(const CPublicAlg& alg, const ZCPoint2D<short>& point, bool touchFriendly)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    // The lists read for this menu go whatever happens.
    struct Lists {
        CPresetsManager& self;
        ~Lists()
        {
            ClearPresetInfoPtrVec(self.m_UserMenuPresets);
            ClearPresetInfoPtrVec(self.m_UserExternalPresets);
        }
    } lists{*this};
    return Detail::NoThrowCode([&]() -> int {
        PluginViewManager::ZCEventData keys;
        keys.UpdateKeyModifiersStateFromSys();
        const bool modifier = keys.GetKeyModifiers()[eModifierControl];
        CPresetMenu menu(alg, GetCurrentPreset(), modifier);
        PluginViewManager::ZCPopupMenuData data;
        if (int result = LoadMenu_PrepareMenu(menu, data.root, touchFriendly))
            return result;
        ZTResContainerType* container = alg.ResourceContainer();
        PluginViewManager::ZCPopupMenu popup(&container, 14);
        ZCPopupMenuItemData* item = nullptr;
        if (int result = ShowMenu(popup, alg, data, kLoadMenuId, point, item))
            return result;
        if (item == nullptr || item->GetMenuItemType() == PluginViewManager::ePopupMenuItemSubMenu)
            return eNoErr;
        alg.QueryPresetFilter(eQueryBeforeExecute, "", nullptr, -1);
        const ZCFixedString<255> title(item->title);
        return LoadMenu_ExecuteSelectedPopupMenuItem(alg, item, title, modifier);
    });
}

int32_t CPresetsManager::LoadMenu_PrepareMenu(CPresetMenu& menu, ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        menuData.flags |= Touch(touchFriendly);
        menu.Alg().DisplayMessage("Populating Menu...");
        int result = MakeMenu_OpenPresetFile(menu, menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_PastePreset(menu, menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_UserExternalPresetFile(menu, menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_FactoryPresets(menu, menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_DynamicPresets(menu, menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_UserMenuPresetFile(menu, menuData, touchFriendly);
        menu.Alg().DisplayMessage("");
        return result;
    });
}

int32_t CPresetsManager::MakeMenu_OpenPresetFile(CPresetMenu& menu, ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    return Detail::NoThrowCode([&] {
        if (!menu.Modifier())
            return Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Open Preset File...", touchFriendly,
                                         eMenuItemOpenFile));
        if (IsOpen(m_UserExternalPresetsFile)) {
            ZCFixedString<255> title("Close ");
            title.append(m_UserExternalPresetsFile.GetBase().c_str());
            return Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, title.c_str(), touchFriendly,
                                         eMenuItemCloseFile));
        }
        return Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Open Preset File...", touchFriendly,
                                     eMenuItemOpenFile, kPresetItemDisabled));
    });
}

int32_t CPresetsManager::MakeMenu_PastePreset(CPresetMenu& menu, ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        if (int result = AddSeparator(menuData, touchFriendly))
            return result;
        FM::ZCStPath clipboard;
        const bool exists = CreatePathToClipboardPresetFile(menu.Alg(), clipboard) == eNoErr && clipboard.IsExist();
        return Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Paste Preset", touchFriendly,
                                     eMenuItemPastePreset, exists ? 0 : kPresetItemDisabled));
    });
}

int32_t CPresetsManager::MakeMenu_UserExternalPresetFile(CPresetMenu& menu, ZCPopupMenuItemData& menuData,
                                                         bool touchFriendly)
{
    cALGORITHM* algorithm = menu.Alg().Algorithm();
    if (algorithm == nullptr || !IsOpen(m_UserExternalPresetsFile))
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        if (int result = AddSeparator(menuData, touchFriendly))
            return result;
        ZCFixedString<255> label(m_UserExternalPresetsFile.GetBase());
        if (label.empty())
            label = "Unknown File";
        label.append(":");
        if (int result = AddLabel(menuData, label.c_str(), touchFriendly))
            return result;
        ClearPresetInfoPtrVec(m_UserExternalPresets);
        const int read = CPresetAPI::GetPresetList(menu.Alg(), m_UserExternalPresetsFile, m_UserExternalPresets,
                                                   algorithm->GetAlgType(), algorithm->GetAlgSubType(), -1, false);
        if (read != eNoErr || m_UserExternalPresets.empty())
            return AddLabel(menuData, "No relevant setups in file", touchFriendly);
        return menu.CreateMenuItems_PresetInfoVec(menuData, m_UserExternalPresets);
    });
}

int32_t CPresetsManager::MakeMenu_FactoryPresets(CPresetMenu& menu, ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    if (m_FactoryPresets.empty())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        if (int result = AddSeparator(menuData, touchFriendly))
            return result;
        if (int result = AddLabel(menuData, "Factory Presets:", touchFriendly))
            return result;
        return menu.CreateMenuItems_PresetInfoVec(menuData, m_FactoryPresets);
    });
}

int32_t CPresetsManager::MakeMenu_DynamicPresets(CPresetMenu& menu, ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        ScanForDynamicFactoryPresets(menu.Alg());
        SPresetGroupDescVec& roots = m_DynamicJustInTime.GetPresetGroupDescVec();
        const ZCDynamicFactoryPresetVec& sources = m_DynamicJustInTime.GetDynamicFactoryPresetVec();
        for (std::size_t i = 0; i < roots.size() && i < sources.size(); ++i) {
            const ZCDynamicFactoryPreset& source = sources[i];
            if (source.m_SeparatorBefore)
                if (int result = AddSeparator(menuData, touchFriendly))
                    return result;
            if (!source.m_Title.empty())
                if (int result = AddLabel(menuData, source.m_Title.c_str(), touchFriendly))
                    return result;
            if (!source.m_AsSubMenu) {
                if (int result =
                        LoadMenu_IterateDynamicFactoryPresetsFiles(roots[i].GetSubGroups(), menu, menuData, source))
                    return result;
                continue;
            }
            ItemPtr sub = NewItem(PluginViewManager::ePopupMenuItemSubMenu, source.m_Name.c_str(), touchFriendly);
            if (int result = LoadMenu_IterateDynamicFactoryPresetsFiles(roots[i].GetSubGroups(), menu, *sub, source))
                return result;
            if (int result = AddFilledSubMenu(menuData, std::move(sub)))
                return result;
        }
        return eNoErr;
    });
}

int32_t CPresetsManager::LoadMenu_IterateDynamicFactoryPresetsFiles(SPresetGroupDescVec& groups, CPresetMenu& menu,
                                                                    ZCPopupMenuItemData& parent,
                                                                    const ZCDynamicFactoryPreset& source)
{
    return Detail::NoThrowCode([&]() -> int {
        for (SPresetGroupDesc& group : groups) {
            if (!group.GetPresets().empty())
                if (int result = menu.LoadMenu_IterateOneDynamicFactoryPresetsFile(parent, group.GetPresets(),
                                                                                   source.m_OneSubMenuPerFile))
                    return result;
            if (!source.m_Recurse || group.GetSubGroups().empty())
                continue;
            if (!source.m_SubFoldersAsSubMenus) {
                if (int result = LoadMenu_IterateDynamicFactoryPresetsFiles(group.GetSubGroups(), menu, parent, source))
                    return result;
                continue;
            }
            ItemPtr sub(MenuDetail::NewItem(PluginViewManager::ePopupMenuItemSubMenu, group.GetGroupName().c_str(),
                                            parent.flags));
            if (int result = LoadMenu_IterateDynamicFactoryPresetsFiles(group.GetSubGroups(), menu, *sub, source))
                return result;
            if (int result = AddFilledSubMenu(parent, std::move(sub)))
                return result;
        }
        return eNoErr;
    });
}

int32_t CPresetsManager::MakeMenu_UserMenuPresetFile(CPresetMenu& menu, ZCPopupMenuItemData& menuData,
                                                     bool touchFriendly)
{
    cALGORITHM* algorithm = menu.Alg().Algorithm();
    if (algorithm == nullptr || !m_UserMenuPresetsFile.IsValidPresetFile())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        ClearPresetInfoPtrVec(m_UserMenuPresets);
        CPresetAPI::GetPresetList(menu.Alg(), m_UserMenuPresetsFile, m_UserMenuPresets, algorithm->GetAlgType(),
                                  algorithm->GetAlgSubType(), -1, false);
        if (m_UserMenuPresets.empty())
            return eNoErr;
        if (int result = AddSeparator(menuData, touchFriendly))
            return result;
        if (int result = AddLabel(menuData, "User Presets:", touchFriendly))
            return result;
        return menu.CreateMenuItems_PresetInfoVec(menuData, m_UserMenuPresets);
    });
}

int32_t CPresetsManager::LoadMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg& alg, ZCPopupMenuItemData* item,
                                                               const ZCFixedStringBase& title, bool modifier)
{
    if (item == nullptr)
        return eNoErr;
    auto* preset = static_cast<CPresetInfo*>(item->userData);
    switch (item->userCommand) {
    case eMenuItemPreset:
    case eMenuItemParametersOnly:
        return LoadMenu_LoadPreset(alg, preset, title);
    case eMenuItemDeletePreset:
        return LoadMenu_DeletePreset(alg, preset);
    case eMenuItemOpenFile:
        return LoadMenu_OpenUserExternalPresetsFile(alg);
    case eMenuItemCloseFile:
        return modifier ? UserExternalPresetFile_Close() : eNoErr;
    case eMenuItemFullPreset:
    case eMenuItemPluginSpecific:
        return LoadMenu_LoadPluginSpecificPreset(alg, static_cast<EMenuItemType>(item->userCommand), preset, title);
    case eMenuItemPastePreset:
        return LoadMenu_PastePreset(alg);
    default:
        return eNoErr;
    }
}

namespace {

// The read of a copy set up for loading, then its load.
int32_t ReadAndLoad(CPresetsManager& manager, const CPublicAlg& alg, CPresetInfo& copy)
{
    const int32_t read = CPresetAPI::ReadPresetInfo(alg, copy, ZCFourCC("????"));
    if (read != eNoErr || copy.GetPresetDataVec().empty())
        return read;
    return manager.LoadPresetToPlugin(alg, copy, true);
}

} // namespace

int32_t CPresetsManager::LoadMenu_LoadPreset(const CPublicAlg& alg, CPresetInfo* preset, const ZCFixedStringBase&)
{
    if (preset == nullptr || alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo copy(*preset);
        copy.SetChosenMenuItemType(eMenuItemParametersOnly);
        for (sPresetData* record : copy.GetPresetDataVec()) {
            if (record == nullptr)
                continue;
            record->SetLoadParams(true);
            auto& blocks = record->m_PluginSpecific;
            for (std::size_t i = 0; i < blocks.size();) {
                sPluginSpecific* block = blocks[i];
                if (block->LoadData() || (block->GetFlags() & (1u << eLoadWithParams)) != 0) {
                    ++i;
                    continue;
                }
                blocks.erase(blocks.begin() + std::ptrdiff_t(i));
                delete block;
            }
        }
        return ReadAndLoad(*this, alg, copy);
    });
}

int32_t CPresetsManager::LoadMenu_LoadPluginSpecificPreset(const CPublicAlg& alg, EMenuItemType type,
                                                           CPresetInfo* preset, const ZCFixedStringBase& title)
{
    if (preset == nullptr || alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo copy(*preset);
        copy.SetChosenMenuItemType(type);
        if (type == eMenuItemFullPreset) {
            copy.SetAllLoadFlags(true);
        } else if (type == eMenuItemPluginSpecific) {
            bool found = false;
            for (sPresetData* record : copy.GetPresetDataVec()) {
                if (record == nullptr)
                    continue;
                auto& blocks = record->m_PluginSpecific;
                for (std::size_t i = 0; i < blocks.size();) {
                    sPluginSpecific* block = blocks[i];
                    if (!found && block->GetMenuItemString() == title.c_str()) {
                        found = true;
                        block->SetLoadData(true);
                        ++i;
                        continue;
                    }
                    blocks.erase(blocks.begin() + std::ptrdiff_t(i));
                    delete block;
                }
            }
        }
        const int32_t read = CPresetAPI::ReadPresetInfo(alg, copy, ZCFourCC("????"));
        if (sPluginSpecific* first = copy.FindPluginSpecific_Index(0, eCurrentSetup))
            first->SetMenuItemString(title.c_str());
        if (read != eNoErr || copy.GetPresetDataVec().empty())
            return read;
        return LoadPresetToPlugin(alg, copy, true);
    });
}

int32_t CPresetsManager::LoadMenu_DeletePreset(const CPublicAlg& alg, CPresetInfo* preset)
{
    if (preset == nullptr || alg.Algorithm() == nullptr)
        return eMemNullPointer;
    if (preset->IsLocked())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        PluginViewManager::ZCGetUserTextCreateOpts box;
        box.view = alg.GetPluginView();
        box.title = "Delete Preset";
        box.message = "Are you sure you want to delete \"";
        box.message.append(preset->GetPresetName().c_str());
        box.message.append("\"?");
        box.secondButton = true;
        if (int answer = PluginViewManager::ServicesAlertBox(box))
            return answer;
        return CPresetAPI::RemovePresetInfo(alg, *preset);
    });
}

int32_t CPresetsManager::LoadMenu_OpenUserExternalPresetsFile(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath path;
        if (!CPresetAPI::GetPresetsFile(alg, path))
            return eUserCanceled;
        return UserExternalPresetFile_Open(alg, path);
    });
}

int CPresetsManager::LoadMenu_PastePreset(const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath path;
        if (int result = CreatePathToClipboardPresetFile(alg, path))
            return result;
        if (!path.IsExist())
            return eUserCanceled;
        ZCPresetFileHandler handler;
        if (int result = handler.ReadFromDisk(alg, path, algorithm->GetAlgType(), eFolderParseWithData))
            return result;
        CPresetInfo* first = handler.GetFirstPreset();
        if (first == nullptr)
            return eUserCanceled;
        return LoadPresetToPlugin(alg, *first, true);
    });
}

// ---- the save menu

int32_t CPresetsManager::SavePresetMenu(const CPublicAlg& alg, const ZCPoint2D<short>& point, bool touchFriendly)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        PluginViewManager::ZCPopupMenuData data;
        if (int result = SaveMenu_PrepareMenu(data.root, touchFriendly))
            return result;
        ZTResContainerType* container = alg.ResourceContainer();
        PluginViewManager::ZCPopupMenu popup(&container, 14);
        ZCPopupMenuItemData* item = nullptr;
        if (int result = ShowMenu(popup, alg, data, kSaveMenuId, point, item))
            return result;
        return SaveMenu_ExecuteSelectedPopupMenuItem(alg, item);
    });
}

int32_t CPresetsManager::SaveMenu_PrepareMenu(ZCPopupMenuItemData& menuData, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        menuData.flags |= Touch(touchFriendly);
        int result = Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Save To New File...", touchFriendly,
                                           eMenuItemSaveToNewFile));
        if (result == eNoErr)
            result = AddSeparator(menuData, touchFriendly);
        if (result == eNoErr)
            result = Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Copy Preset", touchFriendly,
                                           eMenuItemCopyPreset));
        if (result == eNoErr)
            result = AddSeparator(menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_DefaultSavePopupItem(menuData, touchFriendly);
        if (result == eNoErr)
            result = MakeMenu_SaveToFileAsPopupItem(menuData, touchFriendly);
        if (result == eNoErr)
            result = Add(menuData, NewItem(PluginViewManager::ePopupMenuItemPlain, "Put Into Preset Menu As...",
                                           touchFriendly, eMenuItemSaveAsUserMenuPreset));
        return result;
    });
}

int32_t CPresetsManager::MakeMenu_DefaultSavePopupItem(ZCPopupMenuItemData& parent, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        const CPresetInfo& current = GetCurrentPreset();
        const ZCFixedString<127>& name = current.GetPresetName();
        switch (current.GetSection()) {
        case eNoSection:
            return Add(parent, NewItem(PluginViewManager::ePopupMenuItemPlain, "No Selected Preset", touchFriendly,
                                       eMenuItemSaveActiveSetup, kPresetItemDisabled));
        case eUserFileSection: {
            ZCFixedString<255> text("Save ");
            text.append(m_UserExternalPresetsFile.GetLeaf().c_str());
            const CPresetsFileInfo& file = m_UserExternalPresetsFile;
            const bool enabled = file.IsExist() && file.IsFileFormatSupported() && !file.IsLocked() &&
                                 file.IsWritable() &&
                                 static_cast<const FM::ZCStPath&>(file) == static_cast<const FM::ZCStPath&>(current);
            return Add(parent, NewItem(PluginViewManager::ePopupMenuItemPlain, Quoted(text.c_str(), name).c_str(),
                                       touchFriendly, eMenuItemSaveActiveSetup, enabled ? 0 : kPresetItemDisabled));
        }
        case eFactorySection:
            return Add(parent,
                       NewItem(PluginViewManager::ePopupMenuItemPlain, Quoted("Save Factory Preset", name).c_str(),
                               touchFriendly, eMenuItemSaveActiveSetup, kPresetItemDisabled));
        case eUserMenuSection:
            return Add(parent, NewItem(PluginViewManager::ePopupMenuItemPlain, Quoted("Save User Preset", name).c_str(),
                                       touchFriendly, eMenuItemSaveActiveSetup));
        default:
            return eNoErr;
        }
    });
}

int32_t CPresetsManager::MakeMenu_SaveToFileAsPopupItem(ZCPopupMenuItemData& parent, bool touchFriendly)
{
    return Detail::NoThrowCode([&]() -> int {
        const CPresetsFileInfo& file = m_UserExternalPresetsFile;
        if (!IsOpen(file))
            return Add(parent, NewItem(PluginViewManager::ePopupMenuItemPlain, "No Open File", touchFriendly,
                                       eMenuItemSaveToFileAs, kPresetItemDisabled));
        ZCFixedString<255> title;
        uint32_t flags = 0;
        if (!file.IsFileFormatSupported()) {
            title = "Convert \"";
            title.append(file.GetLeaf().c_str());
            title.append("\" to .xps format");
        } else {
            title = "Save To ";
            title.append(file.GetLeaf().c_str());
            title.append(" As...");
            if (file.IsLocked() || !file.IsWritable())
                flags = kPresetItemDisabled;
        }
        return Add(parent, NewItem(PluginViewManager::ePopupMenuItemPlain, title.c_str(), touchFriendly,
                                   eMenuItemSaveToFileAs, flags));
    });
}

int32_t CPresetsManager::SaveMenu_ExecuteSelectedPopupMenuItem(const CPublicAlg& alg, ZCPopupMenuItemData* item)
{
    if (item == nullptr)
        return eNoErr;
    switch (item->userCommand) {
    case eMenuItemSaveToNewFile:
        return SaveMenu_SaveToNewFile(alg);
    case eMenuItemSaveActiveSetup:
        return SaveMenu_SaveActiveSetup(alg);
    case eMenuItemSaveToFileAs:
        return SaveMenu_SaveToFileAs(alg);
    case eMenuItemSaveAsUserMenuPreset:
        return SaveMenu_SaveAsUserMenuPreset(alg);
    case eMenuItemCopyPreset:
        return SaveMenu_CopyPreset(alg);
    default:
        return eNoErr;
    }
}

int32_t CPresetsManager::SaveMenu_SaveToNewFile(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    struct Reset {
        CPresetsManager& self;
        const CPublicAlg& alg;
        ~Reset() { self.InitializePresetFileTemplate(alg); }
    } reset{*this, alg};
    return Detail::NoThrowCode([&]() -> int {
        FM::ZCStPath folder;
        GetSaveDirectoryDefaultPath(alg, folder);
        if (CPresetAPI::CreateNewPresetsFile(alg, m_NewFileTemplate, folder) != eNoErr)
            return eUserCanceled;
        CPresetInfo preset(m_NewFileTemplate);
        preset.SetSection(eUserFileSection);
        preset.SetFormat(eXPSFile);
        const CPresetInfo& current = GetCurrentPreset();
        ZCFixedString<127> name;
        if (current.GetSection() != eNoSection)
            name = current.GetPresetName();
        else
            CreateNextUniqueName(ZCFixedString<127>(), PresetInfoPtrVec(), name);
        if (int answer = CPresetAPI::GetPresetNameFromUser(alg, name))
            return answer;
        preset.SetPresetName(name);
        if (int result = SavePresetFromPlugin(alg, preset, false))
            return result;
        if (int result = CPresetAPI::WritePresetInfo(alg, preset))
            return result;
        StorePreset(GetActiveSetup(), preset);
        SetUserExternalPresetsFile(alg, preset);
        alg.SetSetupName(name.c_str());
        return eNoErr;
    });
}

int32_t CPresetsManager::SaveMenu_SaveActiveSetup(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo& current = GetCurrentPreset();
        if (!current.IsValidPresetFile() || current.CPresetsFileInfo::IsLocked())
            return ePresetFileProblem;
        if (int result = SavePresetFromPlugin(alg, current, false))
            return result;
        const PresetInfoPtrVec::size_type none = 0;
        const auto& records = current.GetPresetDataVec();
        if (records.empty() || records.front() == nullptr || records.front()->GetNumParametersData() == none)
            return eNoErr;
        return CPresetAPI::WritePresetInfo(alg, current);
    });
}

int32_t CPresetsManager::SaveMenu_SaveToFileAs(const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetsFileInfo& file = m_UserExternalPresetsFile;
        if (!IsOpen(file))
            return eNoErr;
        if (!file.IsFileFormatSupported())
            return CPresetAPI::ConvertFileToCurrFormat(alg, file);
        if (file.IsLocked())
            return eNoErr;
        CPresetInfo preset(file);
        ManagerDetail::ScopedPresetList presets;
        CPresetAPI::GetPresetList(alg, file, presets.list, algorithm->GetAlgType(), algorithm->GetAlgSubType(), -1,
                                  false);
        if (int result = SaveMenu_PreparePresetUniqueName(alg, preset, presets.list))
            return result;
        if (int result = SavePresetFromPlugin(alg, preset, false))
            return result;
        if (int result = CPresetAPI::WritePresetInfo(alg, preset))
            return result;
        StorePreset(GetActiveSetup(), preset);
        alg.SetSetupName(preset.GetPresetName().c_str());
        return eNoErr;
    });
}

int32_t CPresetsManager::SaveMenu_SaveAsUserMenuPreset(const CPublicAlg& alg)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        if (int result = OpenOrCreateUserMenuSettingsFile(m_UserMenuPresetsFile, alg.ResourceContainer()))
            return result;
        CPresetInfo preset(m_UserMenuPresetsFile);
        ManagerDetail::ScopedPresetList presets;
        CPresetAPI::GetPresetList(alg, m_UserMenuPresetsFile, presets.list, algorithm->GetAlgType(),
                                  algorithm->GetAlgSubType(), -1, false);
        if (int result = SaveMenu_PreparePresetUniqueName(alg, preset, presets.list))
            return result;
        if (int result = SavePresetFromPlugin(alg, preset, false))
            return result;
        if (int result = CPresetAPI::WritePresetInfo(alg, preset))
            return result;
        preset.SetPresetIndex(static_cast<uint32_t>(presets.list.size()));
        StorePreset(GetActiveSetup(), preset);
        alg.SetSetupName(preset.GetPresetName().c_str());
        return eNoErr;
    });
}

int CPresetsManager::SaveMenu_CopyPreset(const CPublicAlg& alg)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo preset;
        if (int result = SavePresetFromPlugin(alg, preset, true))
            return result;
        FM::ZCStPath path;
        if (int result = CreatePathToClipboardPresetFile(alg, path))
            return result;
        ZCPresetFileHandler handler(path);
        std::unique_ptr<CPresetInfo> copy(new CPresetInfo(preset));
        copy->SetPresetIndex(0);
        if (int result = handler.Insert(0, copy.release()))
            return result;
        return handler.WriteToDisk(alg);
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
