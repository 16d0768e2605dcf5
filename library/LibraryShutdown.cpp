#include "library/LibraryShutdown.h"

#include "algorithm/ZCPluginCommunicationManager.h"
#include "platform/PlatformLifetime.h"

#include <atomic>
#include <cxxabi.h>

extern "C" void* __dso_handle;

TOLVA_BEGIN_NAMESPACE
namespace Library {
namespace {

// One line for each subsystem that runs threads of its own. The highest
// subsystem comes first: a thread may use the layers below it until it is
// joined. A step stops its threads, joins them and returns; a thread started
// for a host-owned object (a connection, a timer) is joined by that object.
constexpr void (*kStopSteps[])() = {
    // algorithm: the worker that delivers messages between instances
    &StopPluginCommunicationWorker,
    // platform: the reaper of the detached children the foundation services start
    &Platform::StopOwnThreads,
};

std::atomic<bool> g_unloading{false};

void FreeIfUnloading(void*)
{
    // At exit this runs before the shared object's destructor: nothing to do.
    if (g_unloading.load())
        Platform::Defaults::FreeObjectsAtUnload();
}

} // namespace

void StopLibraryThreads()
{
    for (void (*stop)() : kStopSteps)
        stop();
}

void MarkUnloading()
{
    g_unloading.store(true);
}

void ArrangeFreeingAtUnload()
{
    // Loaded with dlopen and RTLD_LOCAL, so after the program's own exit
    // handlers were arranged: at exit this runs before the shared object's
    // destructor and does nothing; at dlclose, tied to this shared object, it
    // runs after the destructor and, registered first, after the ends of the
    // static objects. A library in the global scope stays until exit.
    if (!Platform::Defaults::LibraryInGlobalScope())
        abi::__cxa_atexit(&FreeIfUnloading, nullptr, &__dso_handle);
}

} // namespace Library
TOLVA_END_NAMESPACE
