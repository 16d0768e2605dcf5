// The GDI object cache's Get + Release of a cached font against the same pair
// on a std::unordered_map keyed by the 60 bytes of the font description
// (std::hash) under one std::mutex, with a handle map for the release.
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "BenchRatio.h"
#include "platform/PlatformGDI.h"
#include "views/ZCGDIObjectCache.h"

using namespace tlTolvaV10_0_4_15;

namespace {

Platform::FontDescription Description()
{
    Platform::FontDescription d;
    // Copies the 10 characters and fills the remaining bytes it may write with zeros. That matters
    // because MapCache compares the description byte by byte.
    std::strncpy(d.faceName, "Bench Face", sizeof d.faceName - 1);
    d.height = 14;
    d.weight = 700;
    return d;
}

// is_transparent here and std::equal_to<> in the map let find take a string_view, so a hit builds
// no std::string.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

class MapCache {
public:
    void* Get(const Platform::FontDescription& d)
    {
        // The key is the raw memory of the struct: two descriptions match only if unused name
        // characters and any padding agree too.
        const std::string_view key(reinterpret_cast<const char*>(&d), sizeof d);
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_byKey.find(key);
        if (it != m_byKey.end()) {
            ++it->second.count;
            return it->second.handle;
        }
        void* handle = Platform::CreateFontFromDescription(d);
        auto added = m_byKey.emplace(std::string(key), Entry{handle, 1}).first;
        // The pointer to the entry stays valid when m_byKey grows, because unordered_map does not
        // move its elements on a rehash.
        m_byHandle.emplace(handle, &added->second);
        return handle;
    }
    void Release(void* handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_byHandle.find(handle);
        // An unknown handle is ignored. With the reference held by Anchor, a Get and Release on
        // one thread take the count from 1 to 2 and back to 1.
        if (it == m_byHandle.end() || --it->second->count != 0)
            return;
        // Not reached while the benchmark holds its first reference.
        m_byHandle.erase(it);
    }

private:
    struct Entry {
        void* handle;
        unsigned count;
    };
    std::mutex m_lock;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_byKey;
    std::unordered_map<const void*, Entry*> m_byHandle;
};

// Static locals are initialised once even when several threads arrive together, and in this order,
// so the cache exists before its font is requested.
PluginViewManager::ZCGDIObjectCache& Cache()
{
    static PluginViewManager::ZCGDIObjectCache cache;
    // One reference held for good, so the loop never creates or deletes.
    static Platform::FontObject* held = cache.GetFont(Description());
    (void)held;
    return cache;
}

MapCache& Anchor()
{
    static MapCache anchor;
    static void* held = anchor.Get(Description());
    (void)held;
    return anchor;
}

void CacheFontGetRelease(benchmark::State& state)
{
    PluginViewManager::ZCGDIObjectCache& cache = Cache();
    // The description is built per thread but is the same in each, so eight threads compete for a
    // single entry.
    const Platform::FontDescription d = Description();
    for (auto _ : state) {
        Platform::FontObject* font = cache.GetFont(d);
        benchmark::DoNotOptimize(font);
        cache.ReleaseFont(font);
    }
}

void UnorderedMapFontGetRelease(benchmark::State& state)
{
    MapCache& anchor = Anchor();
    const Platform::FontDescription d = Description();
    for (auto _ : state) {
        void* font = anchor.Get(d);
        benchmark::DoNotOptimize(font);
        anchor.Release(font);
    }
}

} // namespace

// UseRealTime measures wall time, which is what waiting on a lock costs, and adds "/real_time" to
// the names that main has to spell out.
BENCHMARK(CacheFontGetRelease)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(UnorderedMapFontGetRelease)->Threads(1)->Threads(8)->UseRealTime();

int main(int argc, char** argv)
{
    // Both caches get their font here, on one thread and before any timing.
    Cache();
    Anchor();
    return tolva_bench::RunWithRatios(
        argc, argv,
        {{"CacheFontGetRelease/real_time/threads:1", "UnorderedMapFontGetRelease/real_time/threads:1"},
         {"CacheFontGetRelease/real_time/threads:8", "UnorderedMapFontGetRelease/real_time/threads:8"}});
}
