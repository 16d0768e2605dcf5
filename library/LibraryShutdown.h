#pragma once
// Inside the library only: the steps of the library's shut-down that stop and
// join the threads its subsystems started, and the freeing of its
// never-destroyed objects when the shared object is unloaded.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Library {

// Stops and joins every thread the library started, in the order of the
// table in LibraryShutdown.cpp. Each step may run more than once.
void StopLibraryThreads();

// Called by the shared object's destructor: at dlclose the static objects
// end next and then the never-destroyed objects are freed. At process exit
// nothing is freed.
void MarkUnloading();
// Arranges that freeing; called first at load.
void ArrangeFreeingAtUnload();

} // namespace Library
TOLVA_END_NAMESPACE
