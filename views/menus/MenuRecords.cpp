/*
 * Makes, recognises and frees the records that menus and menu items carry in their native data
 * words. Creation enters a record's address in one of two sets, items or menus, and a data word is
 * turned back into a pointer only if the matching set holds it. Freeing takes the address out
 * before the memory goes. One mutex guards both sets.
 */
#include "views/menus/MenuRecords.h"
#include "platform/PlatformLifetime.h"

#include "foundation/ZUNoThrow.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace Menus {
namespace {

// The records the library made; anything else is left unread.
struct Registry {
    std::mutex lock;
    std::unordered_set<const void*> items;
    std::unordered_set<const void*> menus;
};

Registry& TheRegistry()
{
    // Never destroyed: menus may be cleared during the library's shut-down.
    return Platform::Defaults::NeverDestroyed<Registry>();
}

template <class T> T* Register(std::unordered_set<const void*> Registry::*set)
{
    T* record = new (std::nothrow) T;
    if (record == nullptr)
        return nullptr;
    Registry& r = TheRegistry();
    // An insertion that throws comes back as false and the record is deleted below, so the caller
    // gets either a registered record or null.
    const bool added = Detail::NoThrow(false, [&] {
        std::lock_guard<std::mutex> guard(r.lock);
        (r.*set).insert(record);
        return true;
    });
    if (!added) {
        delete record;
        return nullptr;
    }
    return record;
}

bool Known(std::unordered_set<const void*> Registry::*set, const void* record)
{
    if (record == nullptr)
        return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return (r.*set).count(record) != 0;
}

template <class T> void Unregister(std::unordered_set<const void*> Registry::*set, T* record)
{
    if (record == nullptr)
        return;
    Registry& r = TheRegistry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        // Erasing decides whether to delete: an address the set does not hold is left alone, so
        // freeing the same record twice in a row deletes it once.
        if ((r.*set).erase(record) == 0)
            return;
    }
    delete record;
}

} // namespace

void MenuItemRecord::Refresh()
{
    first.separator = second.separator ? 1 : 0;
    first.userData = second.userData;
    first.bitmap = image.GetNativeImage();
    first.font = second.font.Get();
    first.pen = second.pen.Get();
    // At most 255 bytes are copied, which leaves the last of the 256 for the zero; "Open" gives a
    // length of 4 and a zero at text[4].
    const std::size_t n = std::min<std::size_t>(displayText.size(), sizeof first.text - 1);
    std::memcpy(first.text, displayText.c_str(), n);
    first.text[n] = 0;
    first.textLength = int32_t(n);
}

MenuItemRecord* NewItemRecord()
{
    MenuItemRecord* record = Register<MenuItemRecord>(&Registry::items);
    if (record != nullptr) {
        // A record built without NewItemRecord, such as a local one, keeps null in both routines.
        record->second.measure = &MeasureItem;
        record->second.paint = &PaintItem;
    }
    return record;
}

void FreeItemRecord(MenuItemRecord* record)
{
    Unregister(&Registry::items, record);
}

MenuRecord* NewMenuRecord()
{
    return Register<MenuRecord>(&Registry::menus);
}

void FreeMenuRecord(MenuRecord* record)
{
    Unregister(&Registry::menus, record);
}

MenuItemRecord* ItemRecordOf(intptr_t data)
{
    const void* record = reinterpret_cast<const void*>(data);
    return Known(&Registry::items, record) ? reinterpret_cast<MenuItemRecord*>(data) : nullptr;
}

MenuRecord* MenuRecordOf(Platform::MenuHandle menu)
{
    Platform::MenuInfo info;
    if (!Platform::GetMenuInfo(menu, info))
        return nullptr;
    const void* record = reinterpret_cast<const void*>(info.data);
    return Known(&Registry::menus, record) ? reinterpret_cast<MenuRecord*>(info.data) : nullptr;
}

} // namespace Menus
} // namespace PluginViewManager
TOLVA_END_NAMESPACE
