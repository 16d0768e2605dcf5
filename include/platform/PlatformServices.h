#pragma once
// Where a host or a test installs its own platform backends. Every service
// is a small abstract class declared in the header of its family; the library
// reaches it only through the Get… call below, which answers the installed
// backend or, with none installed, the default (the POSIX code or the
// headless stand-in). Installed backends are not owned; null restores the
// default.
//
// A service added later (menus and trackers, message boxes, dialogs, the
// in-place text box, the tree dialog, drag and drop, the browser) takes the
// same shape: its interface in its own header, one slot in PlatformServices,
// one Get…/Set… pair here, and a headless default built on
// ScriptedService (PlatformScriptedService.h) that ResetForTests returns to
// an empty script.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

class IWindowSystem;       // PlatformWindows.h: windows, queues, timers, clock, classes, fonts
class IClipboard;          // PlatformDesktop.h
class ICursors;            // PlatformDesktop.h
class IScreenLayout;       // PlatformDesktop.h
class ISound;              // PlatformDesktop.h
class IShellOpen;          // PlatformDesktop.h
class IRegistry;           // PlatformRegistry.h
class IFolders;            // PlatformFolders.h
class IModules;            // PlatformModules.h
class ISharedMemory;       // PlatformSharedMemory.h
class IChildProcesses;     // PlatformSystem.h
class IFileDialogs;        // PlatformFileDialogs.h
class ICPUIDSource;        // PlatformSystem.h
class IMemoryStatusSource; // PlatformSystem.h
class ISockets;            // PlatformSockets.h
class IMenuTracker;        // PlatformMenus.h

// One slot per service; null stands for the default backend.
struct PlatformServices {
    IWindowSystem* windowSystem = nullptr;
    IClipboard* clipboard = nullptr;
    ICursors* cursors = nullptr;
    IScreenLayout* screens = nullptr;
    ISound* sound = nullptr;
    IShellOpen* shellOpen = nullptr;
    IRegistry* registry = nullptr;
    IFolders* folders = nullptr;
    IModules* modules = nullptr;
    ISharedMemory* sharedMemory = nullptr;
    IChildProcesses* childProcesses = nullptr;
    IFileDialogs* fileDialogs = nullptr;
    ICPUIDSource* cpuidSource = nullptr;
    IMemoryStatusSource* memoryStatus = nullptr;
    ISockets* sockets = nullptr;
    IMenuTracker* menuTracker = nullptr;
};

// What is installed now (null slots: the defaults are in use).
TOLVA_API PlatformServices GetPlatformServices();
// Installs every slot at once.
TOLVA_API void SetPlatformServices(const PlatformServices& services);

// The backend in use for each service, and the installer of one slot.
TOLVA_API IWindowSystem& GetWindowSystem();
TOLVA_API void SetWindowSystem(IWindowSystem* backend);
TOLVA_API IClipboard& GetClipboard();
TOLVA_API void SetClipboard(IClipboard* backend);
TOLVA_API ICursors& GetCursors();
TOLVA_API void SetCursors(ICursors* backend);
TOLVA_API IScreenLayout& GetScreenLayout();
TOLVA_API void SetScreenLayout(IScreenLayout* backend);
TOLVA_API ISound& GetSound();
TOLVA_API void SetSound(ISound* backend);
// Default: runs "xdg-open" with the target as its one argument.
TOLVA_API IShellOpen& GetShellOpen();
TOLVA_API void SetShellOpen(IShellOpen* backend);
TOLVA_API IRegistry& GetRegistry();
TOLVA_API void SetRegistry(IRegistry* backend);
TOLVA_API IFolders& GetFolders();
TOLVA_API void SetFolders(IFolders* backend);
TOLVA_API IModules& GetModules();
TOLVA_API void SetModules(IModules* backend);
TOLVA_API ISharedMemory& GetSharedMemory();
TOLVA_API void SetSharedMemory(ISharedMemory* backend);
TOLVA_API IChildProcesses& GetChildProcesses();
TOLVA_API void SetChildProcesses(IChildProcesses* backend);
// Default: the scripted dialogs (GetScriptedFileDialogs).
TOLVA_API IFileDialogs& GetFileDialogs();
TOLVA_API void SetFileDialogs(IFileDialogs* backend);
// Default: the processor's own instruction.
TOLVA_API ICPUIDSource& GetCPUIDSource();
TOLVA_API void SetCPUIDSource(ICPUIDSource* source);
// Default: /proc/meminfo and /proc/self/status.
TOLVA_API IMemoryStatusSource& GetMemoryStatusSource();
TOLVA_API void SetMemoryStatusSource(IMemoryStatusSource* source);
// Default: POSIX TCP over IPv4 and getrandom.
TOLVA_API ISockets& GetSockets();
TOLVA_API void SetSockets(ISockets* backend);
// Default: the scripted tracker (GetScriptedMenuTracker).
TOLVA_API IMenuTracker& GetMenuTracker();
TOLVA_API void SetMenuTracker(IMenuTracker* backend);

// Tests: uninstalls every backend and returns the defaults to their start
// state: the system clock, the default frame and text metrics, no key held,
// no input script or quit flag on any thread, an empty and closed clipboard,
// one 1920 x 1080 screen, the arrow cursor shown at 0,0, no beeps, an empty
// registry (the
// machine's registry file read again on the next query), no folder
// overrides, an empty file-dialog script and record, no memory figures
// override, an empty menu-tracker script and record. Windows, window classes and cursor objects that are still alive
// belong to their owners and stay; so do the machine folder root and the
// library search folder.
TOLVA_API void ResetForTests();

} // namespace Platform
TOLVA_END_NAMESPACE
