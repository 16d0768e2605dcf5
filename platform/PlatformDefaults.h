#pragma once
// Inside the library only: the default backend of every platform service
// (never destroyed by the runtime: the library's shut-down may run after
// static objects end; freed at unload) and the calls that return them to
// their start state for tests.
#include "platform/PlatformLifetime.h"
#include "platform/PlatformServices.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Defaults {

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

void ResetWindowSystem();
void ResetDesktop();
void ResetRegistry();
void ResetFolders();
void ResetMemoryStatusSource();

} // namespace Defaults
} // namespace Platform
TOLVA_END_NAMESPACE
