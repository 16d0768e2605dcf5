#pragma once
// Inside the library only: the default backend of every platform service
// (never destroyed: the library's shut-down may run after static objects
// end) and the calls that return them to their start state for tests.
#include "platform/PlatformServices.h"

#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Defaults {

// An object in static storage that is made on first use and never destroyed,
// so that first use cannot fail for memory.
template <class T> T& NeverDestroyed()
{
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* object = ::new (static_cast<void*>(storage)) T;
    return *object;
}

IWindowSystem& WindowSystem();
IClipboard& Clipboard();
ICursors& Cursors();
IScreenLayout& ScreenLayout();
ISound& Sound();
IShellOpen& ShellOpen();
IRegistry& Registry();
IFolders& Folders();
IModules& Modules();
ISharedMemory& SharedMemory();
IChildProcesses& ChildProcesses();
IFileDialogs& FileDialogs();
ICPUIDSource& CPUIDSource();
IMemoryStatusSource& MemoryStatusSource();
ISockets& Sockets();
IMenuTracker& MenuTracker();
IMessageBoxes& MessageBoxes();

void ResetWindowSystem();
void ResetDesktop();
void ResetRegistry();
void ResetFolders();
void ResetMemoryStatusSource();

} // namespace Defaults
} // namespace Platform
TOLVA_END_NAMESPACE
