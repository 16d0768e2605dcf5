/*
 * Holds one atomic slot per platform service and resolves each request to the backend in use. A
 * setter stores a pointer in a slot; the matching getter goes through InUse, which returns the
 * stored backend or, when the slot is null, the library's default one. GetPlatformServices and
 * SetPlatformServices copy the whole set out and in, so a caller can save the backends, swap some
 * and put them back. The slots own nothing: whoever installs a backend keeps it alive while it may
 * be called. ResetForTests reinstalls a fresh set and then clears the state that the default and
 * scripted services gather.
 */
#include "platform/PlatformServices.h"

#include "platform/PlatformClock.h"
#include "platform/PlatformDefaults.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWebViews.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// Atomic slots: a backend may be installed while another thread calls in.
struct Slots {
    // The loads and stores use the default sequentially consistent order, so a thread that reads a
    // new pointer here also sees the backend as it was fully built before the store.
    std::atomic<IWindowSystem*> windowSystem{nullptr};
    std::atomic<IClipboard*> clipboard{nullptr};
    std::atomic<ICursors*> cursors{nullptr};
    std::atomic<IScreenLayout*> screens{nullptr};
    std::atomic<ISound*> sound{nullptr};
    std::atomic<IShellOpen*> shellOpen{nullptr};
    std::atomic<IRegistry*> registry{nullptr};
    std::atomic<IFolders*> folders{nullptr};
    std::atomic<IModules*> modules{nullptr};
    std::atomic<ISharedMemory*> sharedMemory{nullptr};
    std::atomic<IChildProcesses*> childProcesses{nullptr};
    std::atomic<IFileDialogs*> fileDialogs{nullptr};
    std::atomic<ICPUIDSource*> cpuidSource{nullptr};
    std::atomic<IMemoryStatusSource*> memoryStatus{nullptr};
    std::atomic<ISockets*> sockets{nullptr};
    std::atomic<IMenuTracker*> menuTracker{nullptr};
    // The default for this slot is defined in headless/HeadlessDialogs.cpp, next to the scripted
    // message boxes it returns.
    std::atomic<IMessageBoxes*> messageBoxes{nullptr};
};

// Constant-initialised, so it is usable before and after every other static.
constinit Slots g_slots;

// The fallback is passed as a function, not as a reference, so a default backend is asked for only
// when its slot is empty.
template <class Interface> Interface& InUse(const std::atomic<Interface*>& slot, Interface& (*fallback)())
{
    // Read once into a local: with a second load for the dereference, another thread could store
    // null between the test and the use.
    Interface* backend = slot.load();
    return backend != nullptr ? *backend : fallback();
}

} // namespace

PlatformServices GetPlatformServices()
{
    // Each slot is loaded on its own, so a setter running meanwhile can leave the copy with a mix
    // of old and new backends. A null member means that the default is in use, and it keeps that
    // meaning when the copy goes back through SetPlatformServices.
    PlatformServices s;
    s.windowSystem = g_slots.windowSystem.load();
    s.clipboard = g_slots.clipboard.load();
    s.cursors = g_slots.cursors.load();
    s.screens = g_slots.screens.load();
    s.sound = g_slots.sound.load();
    s.shellOpen = g_slots.shellOpen.load();
    s.registry = g_slots.registry.load();
    s.folders = g_slots.folders.load();
    s.modules = g_slots.modules.load();
    s.sharedMemory = g_slots.sharedMemory.load();
    s.childProcesses = g_slots.childProcesses.load();
    s.fileDialogs = g_slots.fileDialogs.load();
    s.cpuidSource = g_slots.cpuidSource.load();
    s.memoryStatus = g_slots.memoryStatus.load();
    s.sockets = g_slots.sockets.load();
    s.menuTracker = g_slots.menuTracker.load();
    s.messageBoxes = g_slots.messageBoxes.load();
    return s;
}

void SetPlatformServices(const PlatformServices& s)
{
    // Every slot is overwritten, nulls included: a null member puts that service back on its
    // default. To change one service, use its own setter, or start from GetPlatformServices. A new
    // service needs a line here and in GetPlatformServices, or a save and restore would lose it.
    g_slots.windowSystem.store(s.windowSystem);
    g_slots.clipboard.store(s.clipboard);
    g_slots.cursors.store(s.cursors);
    g_slots.screens.store(s.screens);
    g_slots.sound.store(s.sound);
    g_slots.shellOpen.store(s.shellOpen);
    g_slots.registry.store(s.registry);
    g_slots.folders.store(s.folders);
    g_slots.modules.store(s.modules);
    g_slots.sharedMemory.store(s.sharedMemory);
    g_slots.childProcesses.store(s.childProcesses);
    g_slots.fileDialogs.store(s.fileDialogs);
    g_slots.cpuidSource.store(s.cpuidSource);
    g_slots.memoryStatus.store(s.memoryStatus);
    g_slots.sockets.store(s.sockets);
    g_slots.menuTracker.store(s.menuTracker);
    g_slots.messageBoxes.store(s.messageBoxes);
}

// Defines the getter and setter of one service. The slot argument is the member name in Slots, and
// the last argument names the function in Defaults that supplies the fallback. The getter hands
// out a plain reference, so a caller that keeps it goes on using the old backend after a later
// Set.
#define TOLVA_PLATFORM_SLOT(Interface, slot, Get, Set, Default)                                                        \
    Interface& Get()                                                                                                   \
    {                                                                                                                  \
        return InUse(g_slots.slot, &Defaults::Default);                                                                \
    }                                                                                                                  \
    void Set(Interface* backend)                                                                                       \
    {                                                                                                                  \
        g_slots.slot.store(backend);                                                                                   \
    }

TOLVA_PLATFORM_SLOT(IWindowSystem, windowSystem, GetWindowSystem, SetWindowSystem, WindowSystem)
TOLVA_PLATFORM_SLOT(IClipboard, clipboard, GetClipboard, SetClipboard, Clipboard)
TOLVA_PLATFORM_SLOT(ICursors, cursors, GetCursors, SetCursors, Cursors)
TOLVA_PLATFORM_SLOT(IScreenLayout, screens, GetScreenLayout, SetScreenLayout, ScreenLayout)
TOLVA_PLATFORM_SLOT(ISound, sound, GetSound, SetSound, Sound)
TOLVA_PLATFORM_SLOT(IShellOpen, shellOpen, GetShellOpen, SetShellOpen, ShellOpen)
TOLVA_PLATFORM_SLOT(IRegistry, registry, GetRegistry, SetRegistry, Registry)
TOLVA_PLATFORM_SLOT(IFolders, folders, GetFolders, SetFolders, Folders)
TOLVA_PLATFORM_SLOT(IModules, modules, GetModules, SetModules, Modules)
TOLVA_PLATFORM_SLOT(ISharedMemory, sharedMemory, GetSharedMemory, SetSharedMemory, SharedMemory)
TOLVA_PLATFORM_SLOT(IChildProcesses, childProcesses, GetChildProcesses, SetChildProcesses, ChildProcesses)
TOLVA_PLATFORM_SLOT(IFileDialogs, fileDialogs, GetFileDialogs, SetFileDialogs, FileDialogs)
TOLVA_PLATFORM_SLOT(ICPUIDSource, cpuidSource, GetCPUIDSource, SetCPUIDSource, CPUIDSource)
TOLVA_PLATFORM_SLOT(IMemoryStatusSource, memoryStatus, GetMemoryStatusSource, SetMemoryStatusSource, MemoryStatusSource)
TOLVA_PLATFORM_SLOT(ISockets, sockets, GetSockets, SetSockets, Sockets)
TOLVA_PLATFORM_SLOT(IMenuTracker, menuTracker, GetMenuTracker, SetMenuTracker, MenuTracker)
TOLVA_PLATFORM_SLOT(IMessageBoxes, messageBoxes, GetMessageBoxes, SetMessageBoxes, MessageBoxes)

#undef TOLVA_PLATFORM_SLOT

void ResetForTests()
{
    // The slots come first, so that backends a test installed are out of use before the services
    // behind them are cleared. The scripted objects are long-lived and shared, so their scripts
    // and records would otherwise carry over into the next test.
    SetPlatformServices(PlatformServices());
    Defaults::ResetWindowSystem();
    Defaults::ResetDesktop();
    Defaults::ResetRegistry();
    Defaults::ResetFolders();
    Defaults::ResetMemoryStatusSource();
    GetScriptedFileDialogs().Reset();
    GetScriptedMenuTracker().Reset();
    GetScriptedMessageBoxes().Reset();
    ResetDialogs();
    SetBrowsers(nullptr);
    GetHeadlessBrowsers().Reset();
    UseSystemMicrosecondClock();
}

} // namespace Platform
TOLVA_END_NAMESPACE
