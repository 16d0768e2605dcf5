#pragma once
// Inside the view layer: the records the library attaches to native menus
// and their items, and the registry that tells them from other item data.
// Item data is never read unless the registry knows it.
#include "foundation/TolvaNamespace.h"
#include "views/NativeMenus.h"
#include "views/ZCGDIObjectCache.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace Menus {

constexpr uint32_t kItemRecordTag = 0xDEAD7371;

struct MenuItemRecord;
using MeasureRoutine = bool (*)(MenuItemRecord& record, Platform::MeasureItemRecord& measure);
using PaintRoutine = bool (*)(MenuItemRecord& record, const Platform::DrawItemRecord& draw);

// Holds one reference of the cache; taking a new handle keeps the reference
// Get added and then lets go of the old one.
template <class Handle, void (ZCGDIObjectCache::*Release)(Handle)> class CacheHolder {
public:
    CacheHolder() = default;
    CacheHolder(const CacheHolder&) = delete;
    CacheHolder& operator=(const CacheHolder&) = delete;
    ~CacheHolder() { Adopt(nullptr); }
    void Adopt(Handle handle)
    {
        Handle old = m_Handle;
        m_Handle = handle;
        if (old != nullptr)
            (ZCGDIObjectCache::Get().*Release)(old);
    }
    Handle Get() const { return m_Handle; }

private:
    Handle m_Handle = nullptr;
};

using FontHolder = CacheHolder<Platform::FontObject*, &ZCGDIObjectCache::ReleaseFont>;
using PenHolder = CacheHolder<Platform::PenHandle, &ZCGDIObjectCache::ReleasePen>;
using BitmapHolder = CacheHolder<Platform::BitmapHandle, &ZCGDIObjectCache::ReleaseBitmap>;

// The layout painters that know only the first part read.
struct MenuItemRecordFirstPart {
    intptr_t separator = 0;
    void* userData = nullptr;
    Platform::BitmapHandle bitmap = nullptr;
    Platform::FontObject* font = nullptr;
    Platform::PenHandle pen = nullptr;
    int32_t textLength = 0;
    char text[256] = {};
};

struct MenuItemRecordSecondPart {
    uint32_t tag = kItemRecordTag;
    uint32_t version = 1;
    MeasureRoutine measure = nullptr;
    PaintRoutine paint = nullptr;
    void* userData = nullptr;
    ZCMenuUICustomization ownLook;
    ZCMenuUICustomization effectiveLook;
    FontHolder font;
    PenHolder pen;
    BitmapHolder checkMark;
    // The caller's text.
    ZCFixedString<255> text;
    bool separator = false;
};

struct MenuItemRecord {
    MenuItemRecordFirstPart first;
    MenuItemRecordSecondPart second;
    // The text the menu shows, made anew from the caller's text at each showing.
    ZCFixedString<255> displayText;
    ZCNativeImage image;
    bool userDataSet = false;

    // Copies the second part into the first.
    void Refresh();
};

struct MenuRecord {
    uint32_t parentCommand = 0;
    ZCMenuUICustomization look;
};

// Made records are registered; Free unregisters and deletes.
MenuItemRecord* NewItemRecord();
void FreeItemRecord(MenuItemRecord* record);
MenuRecord* NewMenuRecord();
void FreeMenuRecord(MenuRecord* record);
// The record behind an item data word or a menu, or null.
MenuItemRecord* ItemRecordOf(intptr_t data);
MenuRecord* MenuRecordOf(Platform::MenuHandle menu);

bool MeasureItem(MenuItemRecord& record, Platform::MeasureItemRecord& measure);
bool PaintItem(MenuItemRecord& record, const Platform::DrawItemRecord& draw);

} // namespace Menus
} // namespace PluginViewManager
TOLVA_END_NAMESPACE
