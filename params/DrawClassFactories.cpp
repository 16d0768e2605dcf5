// The table of the library's draw classes: names fixed here, creators
// registered by the graph classes.
#include "foundation/ZTErrName.h"
#include "params/ParamFactories.h"
#include "platform/PlatformLifetime.h"

#include <cstring>
#include <mutex>

TOLVA_BEGIN_NAMESPACE

namespace {

// The position of a name is also its slot in Registry::creators and the index LibraryDrawClassName
// takes.
constexpr const char* kDrawClassNames[] = {
    "GraphData_Point",    "GraphData_dPoint",   "GraphData_fPoint",  "GraphData_long",     "GraphData_double",
    "GraphData_float",    "GraphData_char",     "DrawColorRect",     "DrawPolygon",        "DrawLineStrip",
    "DrawLineStripShort", "DrawLineStripFloat", "DrawText",          "DrawClippedTexture", "DrawGradientPipe",
    "DrawLineSeries",     "DrawPointSeries",    "DrawSurroundScope", "DrawOvalSeries",
};
constexpr size_t kNumDrawClasses = sizeof kDrawClassNames / sizeof kDrawClassNames[0];
// Adding or removing a name stops the build until this count is changed too.
static_assert(kNumDrawClasses == 19);

// Slot i holds the creator for name i, null until one is registered. The lock guards the slots;
// the names are constant and need none.
struct Registry {
    std::mutex lock;
    ZTGraphDataCreator creators[kNumDrawClasses] = {};
};

Registry& TheRegistry()
{
    // Never destroyed by the runtime: parameter documents may be read while
    // static objects end. Freed at unload.
    return Platform::Defaults::NeverDestroyed<Registry>();
}

} // namespace

size_t NumLibraryDrawClassNames()
{
    return kNumDrawClasses;
}

const char* LibraryDrawClassName(size_t index)
{
    // An index past the end gives null instead of reading beyond the table.
    return index < kNumDrawClasses ? kDrawClassNames[index] : nullptr;
}

// The name must match exactly, including case. A null creator is accepted and empties the slot, so
// maps filled later lack that class, while maps filled earlier are not touched.
int SetLibraryDrawClassCreator(const char* name, ZTGraphDataCreator creator)
{
    if (name == nullptr)
        return eValueNotFound;
    for (size_t i = 0; i < kNumDrawClasses; ++i)
        if (std::strcmp(kDrawClassNames[i], name) == 0) {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> hold(registry.lock);
            registry.creators[i] = creator;
            return eNoErr;
        }
    return eValueNotFound;
}

void AddLibraryDrawClasses(ZTDrawClassFactoryMap& map)
{
    Registry& registry = TheRegistry();
    // Held for the whole copy, so a creator being registered meanwhile lands either before or
    // after it. Classes without a creator get no entry.
    std::lock_guard<std::mutex> hold(registry.lock);
    for (size_t i = 0; i < kNumDrawClasses; ++i)
        if (registry.creators[i] != nullptr)
            map[ZCFixedString<127>(kDrawClassNames[i])] = registry.creators[i];
}

TOLVA_END_NAMESPACE
