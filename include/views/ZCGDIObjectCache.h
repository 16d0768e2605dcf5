#pragma once
// The process-wide cache of the fonts, pens and bitmaps the owner-drawn
// menus paint with, counted by reference. Three independent parts, each
// under its own recursive lock; no operation holds two.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformGDI.h"

#include <cstddef>
#include <cstdint>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

// MurmurHash64A of a block.
TOLVA_API uint64_t MurmurHash64A(const void* data, std::size_t length, uint64_t seed);

class TOLVA_API ZCGDIObjectCache {
public:
    // The one cache, made on first use; its objects are deleted at process
    // end (or by DisposeGDIObjectCache), late releases are then ignored.
    static ZCGDIObjectCache& Get();

    ZCGDIObjectCache();
    ~ZCGDIObjectCache();
    ZCGDIObjectCache(const ZCGDIObjectCache&) = delete;
    ZCGDIObjectCache& operator=(const ZCGDIObjectCache&) = delete;

    // Each Get adds a reference (null: the object could not be made); each
    // Release drops one and deletes the object at the last. Releasing null
    // or an unknown handle does nothing.
    Platform::FontObject* GetFont(const Platform::FontDescription& description);
    void ReleaseFont(Platform::FontObject* font);
    // A system bitmap by name (a pointer above 0xFFFF) or small integer id.
    Platform::BitmapHandle GetBitmap(const char* nameOrId);
    void ReleaseBitmap(Platform::BitmapHandle bitmap);
    Platform::PenHandle GetPen(int style, int32_t width, uint32_t color);
    void ReleasePen(Platform::PenHandle pen);

    // Live entries and the references of one handle (0: not cached).
    std::size_t FontCount() const;
    std::size_t BitmapCount() const;
    std::size_t PenCount() const;
    unsigned References(const void* handle) const;

    // Deletes every object still cached (the library's shut-down).
    void DeleteAll();

    static uint64_t FontKey(const Platform::FontDescription& description);
    static uint64_t BitmapKey(const char* nameOrId);
    static uint64_t PenKey(int style, int32_t width, uint32_t color);

private:
    struct Parts;
    std::unique_ptr<Parts> m_Parts;
};

// The small integer id of a system bitmap as the cache's name argument.
inline const char* BitmapIdName(int id)
{
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}

// Deletes what the cache still holds; the library's shut-down calls it.
TOLVA_API void DisposeGDIObjectCache();

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
