/*
 * Runs web views on a browser engine loaded at run time from a shared library. One process-wide
 * state holds the module, its function pointers and a table of script callbacks, all guarded by
 * one lock. The first view to be built loads and initialises the engine; each view then registers
 * its callback under a new id and passes that id with its later calls. Messages from the engine
 * come back with the id, which selects the callback to run. After shutdown, surviving views keep
 * their ids but make no engine calls while nothing is loaded.
 */
#include "views/web/ZCCEFWebView.h"
#include "platform/PlatformLifetime.h"

#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/PluginViewManager.h"

#include <cstring>
#include <map>
#include <mutex>

TOLVA_BEGIN_NAMESPACE
namespace tlWebView {
namespace {

constexpr const char* kEngineFileName = "TolvaCef.so";

using InitializeFn = void (*)(const char*);
using ShutdownFn = void (*)();
using CreateFn = void (*)(const ZSEngineCreateRecord*);
using DisposeFn = void (*)(int);
using ShowFn = void (*)(int, void*, int, int, int, int);
using HideFn = void (*)(int);
using ExecuteFn = void (*)(int, const char*);

struct CallbackEntry {
    ZTScriptCallback callback = nullptr;
    intptr_t reference = 0;
};

// While loaded is true, the function pointers are all set; LoadEngine and ClearExports rely on
// their callers to hold the lock.
struct EngineState {
    // Recursive, because calls into the module are made under the lock and the module may send a
    // message on the same thread before they return.
    std::recursive_mutex lock;
    std::string folder;
    ZTNativeDLLRefType* module = nullptr;
    InitializeFn initialize = nullptr;
    ShutdownFn shutdown = nullptr;
    CreateFn create = nullptr;
    DisposeFn dispose = nullptr;
    ShowFn show = nullptr;
    HideFn hide = nullptr;
    ExecuteFn execute = nullptr;
    bool loaded = false;
    // Separate from loaded: LoadEngine only resolves the exports, and the view constructor makes
    // the one Initialize call per load.
    bool initialised = false;
    // Starts at 1 because a view uses 0 for "no browser". Shutdown does not reset it, so views
    // from before a reload never share an id with later ones.
    int nextId = 1;
    std::map<int, CallbackEntry> callbacks;
};

// Never destroyed by the runtime: the module may call in while statics end.
// Freed at unload.
EngineState& Engine()
{
    return Platform::Defaults::NeverDestroyed<EngineState>();
}

std::string LibraryPath()
{
    // The address of a function in this library identifies the module whose path is wanted. An
    // empty result still lets EngineFolderFor try the machine-wide folder.
    ZTNativeDLLRefType* self = nullptr;
    if (Utils::GetNativeDLLRefOfFunction(reinterpret_cast<const void*>(&Internal::EngineFolderFor), self) != eNoErr)
        return std::string();
    FM::ZCStPath path;
    if (Utils::GetPathToOpenDLL(self, path) != eNoErr)
        return std::string();
    return path.c_str();
}

void ClearExports(EngineState& e)
{
    e.initialize = nullptr;
    e.shutdown = nullptr;
    e.create = nullptr;
    e.dispose = nullptr;
    e.show = nullptr;
    e.hide = nullptr;
    e.execute = nullptr;
}

template <class Fn> bool Look(ZTNativeDLLRefType* module, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(Utils::GetSymbolIfExist(module, name));
    return out != nullptr;
}

// Loaded with every export, or not at all.
bool LoadEngine(EngineState& e)
{
    if (e.loaded)
        return true;
    e.folder = Internal::EngineFolderFor(LibraryPath());
    if (e.folder.empty())
        return false;
    const std::string file = e.folder + "/" + kEngineFileName;
    ZTNativeDLLRefType* module = nullptr;
    if (Utils::LoadDLL(FM::ZCStPath(file.c_str()), module) != eNoErr || module == nullptr)
        return false;
    bool all = Look(module, "Initialize", e.initialize);
    // The lookup stands left of && so that it runs even after an earlier one failed.
    all = Look(module, "Shutdown", e.shutdown) && all;
    all = Look(module, "Create", e.create) && all;
    all = Look(module, "Dispose", e.dispose) && all;
    all = Look(module, "Show", e.show) && all;
    all = Look(module, "Hide", e.hide) && all;
    all = Look(module, "ExecuteJavaScript", e.execute) && all;
    if (!all) {
        // Exports found before the failure would point into the released module, so they are
        // cleared too. Nothing records the failure, and the next view tries again.
        ClearExports(e);
        Utils::ReleaseDLL(module);
        return false;
    }
    e.module = module;
    e.loaded = true;
    return true;
}

int Trampoline(int id, const char* message, char* reply)
{
    return Internal::EngineMessage(id, message, reply);
}

} // namespace

std::size_t Utf8PrefixLength(const std::string& text, std::size_t max)
{
    if (text.size() <= max)
        return text.size();
    // text[n] is the first byte left out; if it is a continuation byte, the cut falls inside a
    // sequence. For bytes 61 C3 A9 and max 2, text[2] is A9, so n drops to 1; text[1] is the lead
    // byte C3, and only 61 is kept.
    std::size_t n = max;
    // Back off continuation bytes, then the lead byte of the cut sequence.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

namespace Internal {

std::string EngineFolderFor(const std::string& libraryPath)
{
    // The first match counts: "/opt/app/Plugins/x.so" gives "/opt/app/Tools/CEF". That folder is
    // taken only if it holds the engine file, whereas the machine-wide folder below is returned
    // without that check.
    const std::size_t at = libraryPath.find("Plugin");
    if (at != std::string::npos) {
        const std::string candidate = libraryPath.substr(0, at) + "Tools/CEF";
        if (FM::ZCStPath((candidate + "/" + kEngineFileName).c_str()).IsFile(true))
            return candidate;
    }
    FM::ZCStPath machine(eLocalDomain, eTolvaAppDataFolder);
    if (machine.GetError() != eNoErr || machine.Append("Modules") != eNoErr || machine.Append("CEF") != eNoErr)
        return std::string();
    return machine.GetNativePathString().c_str();
}

void ShutdownEngine()
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // Shutdown is code inside the module, so it has to run before the release.
    if (e.initialised && e.shutdown != nullptr)
        Detail::NoThrowCode([&] {
            e.shutdown();
            return eNoErr;
        });
    e.initialised = false;
    if (e.module != nullptr)
        Utils::ReleaseDLL(e.module);
    ClearExports(e);
    e.loaded = false;
    e.callbacks.clear();
}

bool EngineLoaded()
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    return e.loaded;
}

std::size_t EngineCallbackEntries()
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    return e.callbacks.size();
}

int EngineMessage(int id, const char* message, char* reply)
{
    // The early return below thus leaves an empty reply, not stale bytes.
    if (reply != nullptr)
        reply[0] = '\0';
    CallbackEntry entry;
    {
        EngineState& e = Engine();
        std::lock_guard<std::recursive_mutex> guard(e.lock);
        const auto found = e.callbacks.find(id);
        if (found == e.callbacks.end() || found->second.callback == nullptr)
            return -1;
        // Copied so that the callback runs without this function's guard and stays usable if its
        // view is destroyed meanwhile.
        entry = found->second;
    }
    return Detail::NoThrow(-1, [&] {
        std::string text;
        const int result = entry.callback(entry.reference, message != nullptr ? message : "", text);
        if (reply != nullptr) {
            // The caller's buffer needs kEngineReplyBytes + 1 bytes; longer text is cut at a
            // character boundary.
            const std::size_t n = Utf8PrefixLength(text, kEngineReplyBytes);
            std::memcpy(reply, text.data(), n);
            reply[n] = '\0';
        }
        return result;
    });
}

} // namespace Internal

ZCCEFWebView::ZCCEFWebView(const InitInfo& info) : m_x(info.x), m_y(info.y), m_width(info.width), m_height(info.height)
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    if (!LoadEngine(e))
        return;
    if (!e.initialised) {
        e.initialize(e.folder.c_str());
        e.initialised = true;
    }
    // Ids are the library's own, so two views never share an entry.
    const int id = e.nextId++;
    // Registered before create, so a message sent during creation already finds its callback.
    e.callbacks[id] = CallbackEntry{info.callback, info.reference};
    // The strings are borrowed from info, and the record itself lives only until the constructor
    // returns.
    const ZSEngineCreateRecord record{
        info.page.c_str(), info.cookie.c_str(), info.x, info.y, info.width, info.height, id, &Trampoline, false};
    m_id = id;
    e.create(&record);
}

ZCCEFWebView::~ZCCEFWebView()
{
    if (m_id == 0)
        return;
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // Erased before dispose, so messages sent during disposal get -1 and no longer reach the
    // owner.
    e.callbacks.erase(m_id);
    if (e.loaded)
        e.dispose(m_id);
}

int ZCCEFWebView::Show(ZSPluginView* view)
{
    Platform::WindowHandle parent = nullptr;
    PluginViewManager::GetNativeView(view, parent);
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    // Without a browser this does nothing and still returns eNoErr. Position and size are those
    // given at construction.
    if (m_id != 0 && e.loaded)
        e.show(m_id, parent, m_x, m_y, m_width, m_height);
    return eNoErr;
}

int ZCCEFWebView::Hide()
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    if (m_id != 0 && e.loaded)
        e.hide(m_id);
    return eNoErr;
}

int ZCCEFWebView::ExecuteJavaScript(const std::string& code)
{
    EngineState& e = Engine();
    std::lock_guard<std::recursive_mutex> guard(e.lock);
    if (m_id != 0 && e.loaded)
        e.execute(m_id, code.c_str());
    return eNotImplemented;
}

int ZCCEFWebView::SetPinMode(bool)
{
    return eNotImplemented;
}

} // namespace tlWebView
TOLVA_END_NAMESPACE
