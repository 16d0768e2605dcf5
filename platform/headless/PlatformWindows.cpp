/*
 * Simulates a window system in memory: windows, timers and one message queue per thread live in a
 * single WindowLayer behind one mutex. Messages are posted or sent to a window, TakeNext picks the
 * next one for the calling thread, and DeliverTo runs the window's procedure. Procedures, key
 * hooks and scripted input steps run with the lock released, because they may call back into the
 * layer. When no message is left, Wait plays scripted input, so a message loop can run without a
 * user. The free functions at the end forward to GetWindowSystem().
 */
#include "platform/PlatformWindows.h"

#include "platform/PlatformDefaults.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformScriptedService.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <time.h>
#include <unordered_map>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

namespace {
struct ThreadQueue;
}

// One window's record, owned by WindowLayer::windows and changed under the layer's lock. Code
// outside holds the handle, which is looked up again on each use.
struct PlatformWindow {
    std::string className;
    const void* module = nullptr;
    std::string title;
    // Null stands for DefaultWindowProcedure; readers replace it.
    WindowProcedure procedure = nullptr;
    std::vector<intptr_t> words;
    WindowHandle parent = nullptr;
    // Kept as given at creation and not checked for life, unlike parent.
    WindowHandle owner = nullptr;
    bool visible = false;
    bool enabled = true;
    std::thread::id thread;
    // The queue of the creating thread; it outlives the window, so the raw pointer stays valid.
    ThreadQueue* queue = nullptr;
    // Rises with each creation and gives the order for painting and for listing windows.
    uint64_t serial = 0;
    uint32_t style = 0;
    intptr_t childId = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    intptr_t userData = 0;
    std::map<std::string, intptr_t> properties;
    // Must change through SetDirty, which keeps the queue's dirtyWindows in step.
    bool hasUpdate = false;
    WindowRect update;
    // Counts requests to invalidate, so that DeliverTo can tell whether a paint procedure asked
    // for another paint.
    uint64_t invalidations = 0;
};

namespace {

struct ClassInfo {
    WindowProcedure procedure = nullptr;
    unsigned extraWords = 0;
};

// A message with room for its answer. In a send across threads it lives on the sender's stack, and
// the queue holds a pointer to it. The sender waits until done is set under the lock; after that
// the pointer must not be used.
struct SentMessage {
    WindowMessage message;
    intptr_t result = 0;
    bool done = false;
};

struct ThreadQueue {
    std::deque<WindowMessage> posted;
    std::deque<SentMessage*> sent;
    bool quit = false;
    int quitCode = 0;
    int dirtyWindows = 0;   // windows of the thread with an update rectangle
    intptr_t extraInfo = 0; // of the message being dispatched; the owner thread's alone
    WindowHandle focus = nullptr;
    WindowHandle capture = nullptr;
    // Written under the lock, read by the owner thread without it.
    std::atomic<uint8_t> keys[256] = {};
    ScriptedService<WindowHandle, std::optional<InputStep>> input{std::nullopt};
};

// A timer is identified by window and id together, so two windows may use the same id. due is in
// milliseconds of HeadlessNow.
struct Timer {
    WindowHandle window;
    uintptr_t id;
    uint32_t interval;
    uint64_t due;
    TimerProcedure procedure;
};

// The shared state of all threads. The lock is not recursive, so code that runs under it must not
// call a public method that takes it again. The key bytes, extraInfo and the input script of a
// queue are also used without it, by the owner thread.
struct WindowLayer {
    std::mutex lock;
    std::condition_variable sentDone;
    std::map<std::pair<std::string, const void*>, ClassInfo> classes;
    std::unordered_map<WindowHandle, std::unique_ptr<PlatformWindow>> windows;
    // Queues live as long as the process: windows keep pointers to them.
    std::unordered_map<std::thread::id, std::unique_ptr<ThreadQueue>> queues;
    std::vector<Timer> timers;
    // Starts at 1, so no window gets the null handle: serial 1 becomes handle 0x10.
    uint64_t nextSerial = 1;
    WindowHandle foreground = nullptr;
    // Cache of the last window that Live found; Destroy clears it before the record goes.
    WindowHandle lastHandle = nullptr;
    PlatformWindow* lastWindow = nullptr;
    FrameMetrics frame;
    uint8_t asyncKeys[256] = {};
};

WindowLayer& Layer()
{
    // Never destroyed by the runtime: windows may be released during the
    // library's shut-down, at exit after the static objects ended.
    return Defaults::NeverDestroyed<WindowLayer>();
}

// With the manual clock on, time stands still between calls of AdvanceManualClock, and timers and
// message stamps follow it.
std::atomic<bool> g_manualClock{false};
std::atomic<uint64_t> g_manualNowMicroseconds{0};

uint64_t HeadlessNowMicroseconds()
{
    if (g_manualClock.load(std::memory_order_relaxed))
        return g_manualNowMicroseconds.load(std::memory_order_relaxed);
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t HeadlessNow()
{
    return HeadlessNowMicroseconds() / 1000;
}

// The time stamp of a message: milliseconds of the coarse monotonic clock,
// as cheap as a stamp must be on every post (a message's time has tick
// resolution on every window system).
uint32_t MessageTime()
{
    // The stamp is the low 32 bits of the milliseconds and wraps after about 49.7 days.
    if (g_manualClock.load(std::memory_order_relaxed))
        return static_cast<uint32_t>(g_manualNowMicroseconds.load(std::memory_order_relaxed) / 1000);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

WindowMessage Message(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

// Null for a handle that is not in the table. The lookup also writes the cache, so even a reader
// needs the lock.
PlatformWindow* Live(WindowLayer& layer, WindowHandle window)
{
    // Messages come in runs for one window; the last one found is kept.
    if (window == layer.lastHandle && window != nullptr)
        return layer.lastWindow;
    auto it = layer.windows.find(window);
    if (it == layer.windows.end())
        return nullptr;
    layer.lastHandle = window;
    layer.lastWindow = it->second.get();
    return layer.lastWindow;
}

// Called with the lock held.
ThreadQueue& QueueOf(WindowLayer& layer, std::thread::id thread)
{
    auto& q = layer.queues[thread];
    if (!q)
        q = std::make_unique<ThreadQueue>();
    return *q;
}

// Each thread caches the pointer to its own queue. It stays valid because the map holds the queues
// by unique_ptr and none is removed.
thread_local ThreadQueue* t_ownQueue = nullptr;

ThreadQueue& OwnQueue(WindowLayer& layer)
{
    if (t_ownQueue == nullptr)
        t_ownQueue = &QueueOf(layer, std::this_thread::get_id());
    return *t_ownQueue;
}

// The calling thread's queue, without the lock once it exists.
ThreadQueue& OwnQueueUnlocked(WindowLayer& layer)
{
    // Only the first call of a thread touches the shared map; later ones read the thread's own
    // pointer.
    if (t_ownQueue == nullptr) {
        std::lock_guard<std::mutex> guard(layer.lock);
        OwnQueue(layer);
    }
    return *t_ownQueue;
}

// Null means that the window is dead, since a live one without a procedure yields the default. The
// lock is released on return, so the caller can run the procedure without it.
WindowProcedure ProcedureOf(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w == nullptr ? nullptr : (w->procedure != nullptr ? w->procedure : DefaultWindowProcedure);
}

bool IsEmptyRect(const WindowRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// A frame counts only when all bits of kStyleCaption are set. With border 4 and caption 20, a
// captioned window of 108 by 78 has a client area of 100 by 50; a window smaller than its frame
// gets 0.
int32_t ClientWidth(const WindowLayer& layer, const PlatformWindow& w)
{
    const int32_t frame = (w.style & kStyleCaption) == kStyleCaption ? 2 * layer.frame.border : 0;
    return std::max(0, w.width - frame);
}

int32_t ClientHeight(const WindowLayer& layer, const PlatformWindow& w)
{
    const int32_t frame = (w.style & kStyleCaption) == kStyleCaption ? 2 * layer.frame.border + layer.frame.caption : 0;
    return std::max(0, w.height - frame);
}

WindowPoint ClientOrigin(WindowLayer& layer, const PlatformWindow& w);

// A window's x and y are relative to the client area of its parent, so the walk alternates with
// ClientOrigin up to a window without a live parent. SetParent refuses cycles, which would make
// this recursion endless.
WindowPoint WindowOrigin(WindowLayer& layer, const PlatformWindow& w)
{
    WindowPoint origin{w.x, w.y};
    if (const PlatformWindow* parent = Live(layer, w.parent)) {
        const WindowPoint p = ClientOrigin(layer, *parent);
        origin.x += p.x;
        origin.y += p.y;
    }
    return origin;
}

WindowPoint ClientOrigin(WindowLayer& layer, const PlatformWindow& w)
{
    WindowPoint origin = WindowOrigin(layer, w);
    // A captioned window at 10, 10 with border 4 and caption 20 has its client origin at 14, 34.
    if ((w.style & kStyleCaption) == kStyleCaption) {
        origin.x += layer.frame.border;
        origin.y += layer.frame.border + layer.frame.caption;
    }
    return origin;
}

// The early return keeps dirtyWindows right when the state does not change: a second invalidation
// must not count the window twice.
void SetDirty(PlatformWindow& w, bool dirty)
{
    if (w.hasUpdate == dirty)
        return;
    w.hasUpdate = dirty;
    w.queue->dirtyWindows += dirty ? 1 : -1;
    if (!dirty)
        w.update = WindowRect{};
}

// Called with the lock held.
void InvalidateLocked(WindowLayer& layer, PlatformWindow& w, const WindowRect* rect)
{
    // Starts from the whole client area, which is what a null rect stands for, and clips a given
    // one to it.
    WindowRect r{0, 0, ClientWidth(layer, w), ClientHeight(layer, w)};
    if (rect != nullptr) {
        r.left = std::max(r.left, rect->left);
        r.top = std::max(r.top, rect->top);
        r.right = std::min(r.right, rect->right);
        r.bottom = std::min(r.bottom, rect->bottom);
    }
    // Counted even when nothing is left after clipping.
    ++w.invalidations;
    if (IsEmptyRect(r))
        return;
    // One rectangle covers all that is pending: {0,0,10,10} and then {20,5,30,15} become
    // {0,0,30,15}.
    if (w.hasUpdate) {
        r.left = std::min(r.left, w.update.left);
        r.top = std::min(r.top, w.update.top);
        r.right = std::max(r.right, w.update.right);
        r.bottom = std::max(r.bottom, w.update.bottom);
    }
    SetDirty(w, true);
    w.update = r;
}

// Called as a posted message is taken, so the key state matches the messages the thread has read
// and not those still waiting.
void NoteKey(ThreadQueue& q, const WindowMessage& m)
{
    // The range from key-down to system key-up also holds character messages, which must not
    // change the state of a key.
    if (m.message < kMsgKeyDown || m.message > kMsgSysKeyUp || m.message == kMsgChar || m.message == kMsgChar + 1)
        return;
    const uint8_t key = static_cast<uint8_t>(m.wParam);
    const bool down = m.message == kMsgKeyDown || m.message == kMsgSysKeyDown;
    if (down) {
        // Bit 0x80 means down and 0x01 is the toggle. Press, release, press, release runs through
        // 0x81, 0x01, 0x80, 0x00; a repeated press while the key is down leaves the toggle alone.
        uint8_t state = q.keys[key].load(std::memory_order_relaxed);
        if ((state & 0x80) == 0)
            state ^= 0x01; // the toggle flips on each new press
        q.keys[key].store(static_cast<uint8_t>(state | 0x80), std::memory_order_relaxed);
    } else {
        q.keys[key].fetch_and(0x7F, std::memory_order_relaxed);
    }
}

using FiredSet = std::set<std::pair<WindowHandle, uintptr_t>>;
using PaintedSet = std::set<WindowHandle>;

// Called with the lock held. Sent messages come back through sentOut. With
// stopAtQuit the quit message is left in place and nothing is taken.
bool TakeNext(WindowLayer& layer, ThreadQueue& q, WindowMessage& out, SentMessage*& sentOut, FiredSet* fired,
              PaintedSet* painted, bool stopAtQuit)
{
    sentOut = nullptr;
    // The order is sent, posted, quit, paint, timer. Sent messages go first; their senders are
    // blocked until they are answered.
    if (!q.sent.empty()) {
        sentOut = q.sent.front();
        q.sent.pop_front();
        out = sentOut->message;
        return true;
    }
    if (!q.posted.empty()) {
        out = q.posted.front();
        q.posted.pop_front();
        NoteKey(q, out);
        return true;
    }
    // Quit is a flag that is looked at after the posted messages, so even messages posted after
    // PostQuit are still handled before it.
    if (q.quit) {
        if (stopAtQuit)
            return false;
        q.quit = false;
        out = Message(nullptr, kMsgQuit, static_cast<uintptr_t>(q.quitCode), 0);
        out.time = MessageTime();
        return true;
    }
    const std::thread::id self = std::this_thread::get_id();
    // The count spares the search when nothing is dirty. Hidden windows count too, so the search
    // may still find none and fall through to the timers.
    if (q.dirtyWindows > 0) {
        // The oldest window of the thread that waits for its paint.
        const PlatformWindow* first = nullptr;
        WindowHandle firstHandle = nullptr;
        for (const auto& w : layer.windows) {
            const PlatformWindow* c = w.second.get();
            if (c->hasUpdate && c->visible && c->thread == self &&
                (painted == nullptr || painted->count(w.first) == 0) &&
                (first == nullptr || c->serial < first->serial)) {
                first = c;
                firstHandle = w.first;
            }
        }
        if (first != nullptr) {
            if (painted != nullptr)
                painted->insert(firstHandle);
            // The window stays dirty until its update is taken or DeliverTo validates it, so
            // without the painted set the next call offers it again.
            out = Message(firstHandle, kMsgPaint, 0, 0);
            out.time = MessageTime();
            return true;
        }
    }
    const uint64_t now = HeadlessNow();
    for (Timer& t : layer.timers) {
        PlatformWindow* w = Live(layer, t.window);
        if (w == nullptr || w->thread != self || t.due > now)
            continue;
        if (fired != nullptr && !fired->insert({t.window, t.id}).second)
            continue;
        // Counted from now and not from the old due time, so missed ticks are not made up:
        // interval 100, due at 1000, taken at 1350 gives one message and the next at 1450.
        t.due = now + t.interval;
        out = Message(t.window, kMsgTimer, t.id, reinterpret_cast<intptr_t>(t.procedure));
        out.time = static_cast<uint32_t>(now);
        return true;
    }
    return false;
}

// The procedure a message goes to, read under the lock.
struct Target {
    WindowProcedure procedure = nullptr;
    // The window's count before delivery, compared afterwards for a paint message.
    uint64_t invalidations = 0;
};

Target TargetOf(WindowLayer& layer, const WindowMessage& message)
{
    Target t;
    if (PlatformWindow* w = Live(layer, message.window)) {
        t.procedure = w->procedure != nullptr ? w->procedure : DefaultWindowProcedure;
        t.invalidations = w->invalidations;
    }
    return t;
}

// Runs on the thread that owns q.
intptr_t DeliverTo(ThreadQueue& q, const WindowMessage& message, const Target& target)
{
    // A timer with its own procedure carries it in lParam, as TakeNext packed it, and bypasses the
    // window procedure.
    if (message.message == kMsgTimer && message.lParam != 0) {
        auto procedure = reinterpret_cast<TimerProcedure>(message.lParam);
        procedure(message.window, kMsgTimer, message.wParam, static_cast<uint32_t>(HeadlessNow()));
        return 0;
    }
    if (target.procedure == nullptr)
        return 0;
    // Saved and restored because the procedure may dispatch another message inside this one.
    const intptr_t savedExtra = q.extraInfo;
    q.extraInfo = message.extraInfo;
    const intptr_t result = target.procedure(message.window, message.message, message.wParam, message.lParam);
    q.extraInfo = savedExtra;
    if (message.message == kMsgPaint) {
        // Not painted and not invalidated again: validated, as by the default procedure.
        WindowLayer& layer = Layer();
        std::lock_guard<std::mutex> guard(layer.lock);
        // Looked up again, because the procedure may have destroyed the window.
        PlatformWindow* w = Live(layer, message.window);
        if (w != nullptr && w->invalidations == target.invalidations)
            SetDirty(*w, false);
    }
    return result;
}

// Reads the target under the lock and lets go of it before the call, since the procedure may use
// the window functions itself.
intptr_t Deliver(const WindowMessage& message)
{
    Target target;
    ThreadQueue* q;
    {
        WindowLayer& layer = Layer();
        std::lock_guard<std::mutex> guard(layer.lock);
        target = TargetOf(layer, message);
        q = &OwnQueue(layer);
    }
    return DeliverTo(*q, message, target);
}

// result and done are written under the lock that the sender holds while it tests done. Once the
// lock is free the sender may return and its SentMessage is gone, so nothing touches it
// afterwards.
void Complete(SentMessage* sent, intptr_t result)
{
    WindowLayer& layer = Layer();
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        sent->result = result;
        sent->done = true;
    }
    layer.sentDone.notify_all();
}

// x goes to the low 16 bits and y to the next 16, so x 3 and y 2 give 0x00020003. A coordinate of
// -1 becomes 0xFFFF, and the reader must extend the sign.
intptr_t PackPoint(int32_t x, int32_t y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

} // namespace

intptr_t DefaultWindowProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

const void* ExecutableModule()
{
    // dlopen with a null name gives the handle of the main program; the static asks once and keeps
    // it.
    static const void* module = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    return module;
}

// Two tables are filled in turn, each under its own lock: the name registry first, which refuses
// duplicates, and then the procedure and word count that Create reads.
bool HeadlessWindowSystem::RegisterClassEx(const std::string& name, const void* module, WindowProcedure procedure,
                                           unsigned extraWords)
{
    if (!RegisterClass(name, module))
        return false;
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    layer.classes[{name, module}] = ClassInfo{procedure, extraWords};
    return true;
}

bool HeadlessWindowSystem::UnregisterClassIfUnused(const std::string& name, const void* module)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    for (const auto& w : layer.windows)
        if (w.second->className == name && w.second->module == module)
            return false;
    // The class registry's lock is taken inside the layer's, here and in Create. Code that holds
    // the registry's lock must therefore not take the layer's, or two threads could block each
    // other.
    if (!UnregisterClass(name, module))
        return false;
    layer.classes.erase({name, module});
    return true;
}

WindowHandle HeadlessWindowSystem::Create(const WindowCreateParams& params)
{
    WindowLayer& layer = Layer();
    WindowHandle handle = nullptr;
    WindowProcedure procedure = nullptr;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        auto c = layer.classes.find({params.className, params.module});
        ClassInfo info;
        // A class known only through RegisterClass has no ClassInfo; its windows get no extra
        // words, and the default procedure unless params names one. That fallback looks at the
        // name alone and ignores the module.
        if (c != layer.classes.end())
            info = c->second;
        else if (!IsClassRegistered(params.className))
            return nullptr;
        auto window = std::make_unique<PlatformWindow>();
        window->className = params.className;
        window->module = params.module;
        window->title = params.title;
        window->procedure = params.procedure != nullptr ? params.procedure : info.procedure;
        window->words.assign(info.extraWords, 0);
        // A dead parent is dropped, and the window becomes top-level.
        window->parent = Live(layer, params.parent) != nullptr ? params.parent : nullptr;
        window->owner = params.owner;
        window->style = params.style;
        window->childId = params.childId;
        window->x = params.x;
        window->y = params.y;
        window->width = params.width;
        window->height = params.height;
        window->thread = std::this_thread::get_id();
        window->queue = &OwnQueue(layer);
        window->serial = layer.nextSerial++;
        // Never the address of the record: a later window must not receive a dead one's handle.
        handle = reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(window->serial) << 4);
        // Copied out, because the record may change or go once the lock is released.
        procedure = window->procedure != nullptr ? window->procedure : DefaultWindowProcedure;
        layer.windows.emplace(handle, std::move(window));
    }
    // The record lives on this stack and points into the strings of params, so a procedure must
    // copy what it wants to keep after kMsgCreate.
    WindowCreateRecord record{
        params.createParam, params.module, params.childId, params.parent,        params.height,           params.width,
        params.y,           params.x,      params.style,   params.title.c_str(), params.className.c_str()};
    // The window is already in the table, so the procedure can use its handle. An answer of -1
    // refuses the creation: the window is destroyed, with its kMsgDestroy, and the caller gets
    // null.
    if (procedure(handle, kMsgCreate, 0, reinterpret_cast<intptr_t>(&record)) == -1) {
        Destroy(handle);
        return nullptr;
    }
    // Shown only after kMsgCreate was accepted; SetVisible also asks for the first paint.
    if (params.visible || (params.style & kStyleVisible) != 0)
        SetVisible(handle, true);
    return handle;
}

// Tells the window first, then destroys its children, and removes the record last, so the
// procedure still sees a live window with its children. The window is looked up again under the
// lock, because it may have gone during those calls.
bool HeadlessWindowSystem::Destroy(WindowHandle window)
{
    WindowProcedure procedure = ProcedureOf(window);
    if (procedure == nullptr)
        return false;
    procedure(window, kMsgDestroy, 0, 0);
    // Children returns a copy, so the list survives the removals.
    for (WindowHandle child : Children(window))
        Destroy(child);
    DropTouchHandlesOf(window);
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    auto it = layer.windows.find(window);
    if (it == layer.windows.end())
        return false;
    // Takes the window out of its queue's dirtyWindows, which would otherwise stay too high for
    // good.
    SetDirty(*it->second, false);
    layer.timers.erase(
        std::remove_if(layer.timers.begin(), layer.timers.end(), [&](const Timer& t) { return t.window == window; }),
        layer.timers.end());
    for (auto& entry : layer.queues) {
        ThreadQueue& q = *entry.second;
        auto& posted = q.posted;
        posted.erase(
            std::remove_if(posted.begin(), posted.end(), [&](const WindowMessage& m) { return m.window == window; }),
            posted.end());
        auto& sent = q.sent;
        // A sent message that still waits for this window is marked done with result 0, and its
        // sender is woken below; otherwise that sender would wait forever.
        for (auto s = sent.begin(); s != sent.end();) {
            if ((*s)->message.window == window) {
                (*s)->done = true;
                s = sent.erase(s);
            } else {
                ++s;
            }
        }
        if (q.focus == window)
            q.focus = nullptr;
        if (q.capture == window)
            q.capture = nullptr;
    }
    if (layer.foreground == window)
        layer.foreground = nullptr;
    // The cache must not outlive the record, or Live would return a dangling pointer.
    if (layer.lastHandle == window) {
        layer.lastHandle = nullptr;
        layer.lastWindow = nullptr;
    }
    layer.windows.erase(it);
    layer.sentDone.notify_all();
    return true;
}

bool HeadlessWindowSystem::IsLive(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return Live(layer, window) != nullptr;
}

// Runs body on the live window under the lock; fallback for a dead one.
#define TOLVA_WITH_WINDOW(window, fallback, ...)                                                                       \
    WindowLayer& layer = Layer();                                                                                      \
    std::lock_guard<std::mutex> guard(layer.lock);                                                                     \
    PlatformWindow* w = Live(layer, window);                                                                           \
    if (w == nullptr)                                                                                                  \
        return fallback;                                                                                               \
    __VA_ARGS__

// TOLVA_WITH_WINDOW declares layer, guard and w in the method itself, so it fits once in a body.
// The return value is built while the guard still holds the lock.
std::string HeadlessWindowSystem::ClassName(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, std::string(), return w->className;)
}

std::string HeadlessWindowSystem::Title(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, std::string(), return w->title;)
}

bool HeadlessWindowSystem::SetTitle(WindowHandle window, const std::string& title)
{
    TOLVA_WITH_WINDOW(window, false, w->title = title; return true;)
}

// Turning a hidden window visible invalidates its whole client area. Hiding it keeps a pending
// update, which TakeNext passes over until the window is shown again. The visible flag and the
// kStyleVisible bit move together here, while SetStyle changes the bit alone.
bool HeadlessWindowSystem::SetVisible(WindowHandle window, bool visible)
{
    TOLVA_WITH_WINDOW(window, false, {
        if (visible && !w->visible)
            InvalidateLocked(layer, *w, nullptr);
        w->visible = visible;
        if (visible)
            w->style |= kStyleVisible;
        else
            w->style &= ~kStyleVisible;
        return true;
    })
}

// The index must lie below the extraWords that the class had when the window was created.
bool HeadlessWindowSystem::SetWord(WindowHandle window, unsigned index,
                                   intptr_t value){TOLVA_WITH_WINDOW(window, false,
                                                                     {
                                                                         if (index >= w->words.size())
                                                                             return false;
                                                                         w->words[index] = value;
                                                                         return true;
                                                                     })}

intptr_t HeadlessWindowSystem::Word(WindowHandle window, unsigned index)
{
    TOLVA_WITH_WINDOW(window, 0, return index >= w->words.size() ? 0 : w->words[index];)
}

std::vector<WindowHandle> HeadlessWindowSystem::TopLevel()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    std::vector<std::pair<uint64_t, WindowHandle>> found;
    for (const auto& w : layer.windows)
        if (w.second->parent == nullptr)
            found.emplace_back(w.second->serial, w.first);
    // The map has no order, so the serials sort the windows from oldest to newest.
    std::sort(found.begin(), found.end());
    std::vector<WindowHandle> result;
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

WindowHandle HeadlessWindowSystem::Owner(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, nullptr, return w->owner;)
}

bool HeadlessWindowSystem::IsVisible(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, false, return w->visible;)
}

int HeadlessWindowSystem::LiveWindows()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return static_cast<int>(layer.windows.size());
}

bool HeadlessWindowSystem::WindowRectangle(WindowHandle window, WindowRect& screen)
{
    TOLVA_WITH_WINDOW(window, false, {
        const WindowPoint origin = WindowOrigin(layer, *w);
        screen = WindowRect{origin.x, origin.y, origin.x + w->width, origin.y + w->height};
        return true;
    })
}

bool HeadlessWindowSystem::ClientRectangle(WindowHandle window, WindowRect& client)
{
    TOLVA_WITH_WINDOW(window, false, {
        client = WindowRect{0, 0, ClientWidth(layer, *w), ClientHeight(layer, *w)};
        return true;
    })
}

bool HeadlessWindowSystem::ClientToScreen(WindowHandle window, WindowPoint& point)
{
    TOLVA_WITH_WINDOW(window, false, {
        const WindowPoint origin = ClientOrigin(layer, *w);
        point.x += origin.x;
        point.y += origin.y;
        return true;
    })
}

// With a client origin of 14, 34 the screen point 20, 40 becomes 6, 6; ClientToScreen adds the
// same origin back.
bool HeadlessWindowSystem::ScreenToClient(WindowHandle window, WindowPoint& point)
{
    TOLVA_WITH_WINDOW(window, false, {
        const WindowPoint origin = ClientOrigin(layer, *w);
        point.x -= origin.x;
        point.y -= origin.y;
        return true;
    })
}

// A negative width or height is refused before anything is changed.
bool HeadlessWindowSystem::Move(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height){
    TOLVA_WITH_WINDOW(window, false,
                      {
                          if (width < 0 || height < 0)
                              return false;
                          w->x = x;
                          w->y = y;
                          w->width = width;
                          w->height = height;
                          if (w->hasUpdate)
                              InvalidateLocked(layer, *w, &w->update); // clipped to the new client area
                          return true;
                      })}

// Returns the parent before the change. Null stands for a refused change as well as for a window
// that had no parent; a null parent makes the window top-level.
WindowHandle HeadlessWindowSystem::SetParent(WindowHandle window, WindowHandle parent){
    TOLVA_WITH_WINDOW(window, nullptr,
                      {
                          if (parent != nullptr && Live(layer, parent) == nullptr)
                              return nullptr;
                          // No cycles: the new parent must not lie below the window.
                          for (WindowHandle p = parent; p != nullptr;) {
                              // Meeting the window itself on the way up, as when parent equals
                              // window, would close a loop that WindowOrigin and RootAncestor
                              // could not leave.
                              if (p == window)
                                  return nullptr;
                              PlatformWindow* pw = Live(layer, p);
                              p = pw == nullptr ? nullptr : pw->parent;
                          }
                          WindowHandle previous = w->parent;
                          w->parent = parent;
                          return previous;
                      })}

WindowHandle HeadlessWindowSystem::Parent(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, nullptr, return Live(layer, w->parent) != nullptr ? w->parent : nullptr;)
}

uint32_t HeadlessWindowSystem::SetStyle(WindowHandle window,
                                        uint32_t style){TOLVA_WITH_WINDOW(window, 0,
                                                                          {
                                                                              const uint32_t previous = w->style;
                                                                              w->style = style;
                                                                              return previous;
                                                                          })}

uint32_t HeadlessWindowSystem::Style(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, 0, return w->style;)
}

intptr_t HeadlessWindowSystem::ChildId(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, 0, return w->childId;)
}

std::vector<WindowHandle> HeadlessWindowSystem::Children(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    std::vector<std::pair<uint64_t, WindowHandle>> found;
    if (window != nullptr)
        for (const auto& w : layer.windows)
            if (w.second->parent == window)
                found.emplace_back(w.second->serial, w.first);
    std::sort(found.begin(), found.end());
    std::vector<WindowHandle> result;
    for (const auto& f : found)
        result.push_back(f.second);
    return result;
}

// Climbs while the next parent is live, so a top-level window is its own root.
WindowHandle HeadlessWindowSystem::RootAncestor(WindowHandle window){
    TOLVA_WITH_WINDOW(window, nullptr,
                      {
                          WindowHandle root = window;
                          WindowHandle next = w->parent;
                          while (PlatformWindow* p = Live(layer, next)) {
                              root = next;
                              next = p->parent;
                          }
                          return root;
                      })}

FrameMetrics HeadlessWindowSystem::Frame()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return layer.frame;
}

// Applies to all captioned windows at once, since client sizes are computed on each call and not
// stored.
void HeadlessWindowSystem::SetFrame(const FrameMetrics& metrics)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    layer.frame = metrics;
}

intptr_t HeadlessWindowSystem::SetUserData(WindowHandle window,
                                           intptr_t value){TOLVA_WITH_WINDOW(window, 0,
                                                                             {
                                                                                 const intptr_t previous = w->userData;
                                                                                 w->userData = value;
                                                                                 return previous;
                                                                             })}

intptr_t HeadlessWindowSystem::UserData(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, 0, return w->userData;)
}

// Returns the procedure in effect, which is not null for a live window, so a replacement can pass
// messages on to it. Setting null brings back the default.
WindowProcedure HeadlessWindowSystem::SetProcedure(WindowHandle window, WindowProcedure procedure){
    TOLVA_WITH_WINDOW(window, nullptr,
                      {
                          WindowProcedure previous = w->procedure != nullptr ? w->procedure : DefaultWindowProcedure;
                          w->procedure = procedure;
                          return previous;
                      })}

WindowProcedure HeadlessWindowSystem::Procedure(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, nullptr, return w->procedure != nullptr ? w->procedure : DefaultWindowProcedure;)
}

bool HeadlessWindowSystem::SetProperty(WindowHandle window, const std::string& name, intptr_t value)
{
    TOLVA_WITH_WINDOW(window, false, w->properties[name] = value; return true;)
}

// A missing property and a dead window both read as 0.
intptr_t HeadlessWindowSystem::Property(WindowHandle window, const std::string& name){
    TOLVA_WITH_WINDOW(window, 0,
                      {
                          auto it = w->properties.find(name);
                          return it == w->properties.end() ? 0 : it->second;
                      })}

intptr_t HeadlessWindowSystem::RemoveProperty(WindowHandle window, const std::string& name)
{
    TOLVA_WITH_WINDOW(window, 0, {
        auto it = w->properties.find(name);
        if (it == w->properties.end())
            return 0;
        const intptr_t value = it->second;
        w->properties.erase(it);
        return value;
    })
}

bool HeadlessWindowSystem::Enable(WindowHandle window, bool enable)
{
    TOLVA_WITH_WINDOW(window, false, w->enabled = enable; return true;)
}

bool HeadlessWindowSystem::IsEnabled(WindowHandle window)
{
    TOLVA_WITH_WINDOW(window, false, return w->enabled;)
}

WindowHandle HeadlessWindowSystem::SetFocus(WindowHandle window)
{
    WindowLayer& layer = Layer();
    WindowHandle previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        ThreadQueue& q = OwnQueue(layer);
        if (window != nullptr) {
            PlatformWindow* w = Live(layer, window);
            // Only a window of the calling thread takes its focus.
            if (w == nullptr || w->thread != std::this_thread::get_id())
                return nullptr;
        }
        previous = q.focus;
        // Focusing the window that already has the focus sends no messages.
        if (previous == window)
            return previous;
        // Changed before the messages go out, so the procedures already see the new focus. The
        // lock ends with this block because Send takes it again.
        q.focus = window;
    }
    // The window that loses the focus hears of it first, with the new one in wParam; the other
    // then gets the old one in wParam.
    if (previous != nullptr)
        Send(previous, kMsgKillFocus, reinterpret_cast<uintptr_t>(window), 0);
    if (window != nullptr)
        Send(window, kMsgSetFocus, reinterpret_cast<uintptr_t>(previous), 0);
    return previous;
}

WindowHandle HeadlessWindowSystem::Focus()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return OwnQueue(layer).focus;
}

// Capture belongs to a thread: a window of another thread is refused with null, which is also the
// answer when there was no capture before.
WindowHandle HeadlessWindowSystem::SetCapture(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr || w->thread != std::this_thread::get_id())
        return nullptr;
    ThreadQueue& q = OwnQueue(layer);
    WindowHandle previous = q.capture;
    q.capture = window;
    return previous;
}

bool HeadlessWindowSystem::ReleaseCapture()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    OwnQueue(layer).capture = nullptr;
    return true;
}

WindowHandle HeadlessWindowSystem::Capture()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return OwnQueue(layer).capture;
}

bool HeadlessWindowSystem::SetForeground(WindowHandle window){TOLVA_WITH_WINDOW(window, false,
                                                                                {
                                                                                    (void)w;
                                                                                    layer.foreground = window;
                                                                                    return true;
                                                                                })}

WindowHandle HeadlessWindowSystem::Foreground()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return Live(layer, layer.foreground) != nullptr ? layer.foreground : nullptr;
}

bool HeadlessWindowSystem::Invalidate(WindowHandle window, const WindowRect* rect)
{
    TOLVA_WITH_WINDOW(window, false, InvalidateLocked(layer, *w, rect); return true;)
}

bool HeadlessWindowSystem::UpdateRectangle(WindowHandle window, WindowRect& update)
{
    TOLVA_WITH_WINDOW(window, false, {
        update = w->update;
        return w->hasUpdate;
    })
}

// Hands over the update rectangle and validates the window in one step under the lock, so an
// invalidation that comes later is not lost. UpdateRectangle only looks.
bool HeadlessWindowSystem::TakeUpdate(WindowHandle window, WindowRect& update)
{
    TOLVA_WITH_WINDOW(window, false, {
        update = w->update;
        const bool had = w->hasUpdate;
        SetDirty(*w, false);
        return had;
    })
}

bool HeadlessWindowSystem::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Inject(window, message, wParam, lParam, 0);
}

// Queues a copy for the thread that owns the window and returns at once; false means that the
// window is dead. Time and cursor position are those of posting, not of reading.
bool HeadlessWindowSystem::Inject(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                  intptr_t extraInfo)
{
    WindowMessage m = Message(window, message, wParam, lParam);
    m.time = MessageTime();
    m.extraInfo = extraInfo;
    int x = 0, y = 0;
    if (GetCursorPosition(x, y))
        m.point = WindowPoint{x, y};
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr)
        return false;
    w->queue->posted.push_back(m);
    return true;
}

intptr_t HeadlessWindowSystem::Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowLayer& layer = Layer();
    SentMessage sent;
    sent.message = Message(window, message, wParam, lParam);
    sent.message.time = MessageTime();
    {
        std::unique_lock<std::mutex> guard(layer.lock);
        PlatformWindow* w = Live(layer, window);
        if (w == nullptr)
            return 0;
        // A message for a window of another thread waits in that thread's queue until Peek or Pump
        // there answers it. The pointer to the local stays valid because this call does not return
        // before done is set.
        if (w->thread != std::this_thread::get_id()) {
            w->queue->sent.push_back(&sent);
            // The predicate is needed because all senders share one condition variable and wake on
            // each other's answers.
            layer.sentDone.wait(guard, [&] { return sent.done; });
            return sent.result;
        }
    }
    // On the window's own thread the procedure is called directly, ahead of messages already
    // posted.
    return Deliver(sent.message);
}

bool HeadlessWindowSystem::Peek(WindowMessage& out)
{
    WindowLayer& layer = Layer();
    for (;;) {
        SentMessage* sent = nullptr;
        bool found;
        {
            std::lock_guard<std::mutex> guard(layer.lock);
            found = TakeNext(layer, OwnQueue(layer), out, sent, nullptr, nullptr, false);
        }
        if (!found)
            return false;
        // Sent messages do not reach the hook or the caller: they are answered below and the
        // search goes on. A key message that the hook drops is skipped in the same way.
        if (sent == nullptr) {
            if (HookDropsKeyMessage(out, kHookCodeTaken))
                continue;
            return true;
        }
        // A sent message is answered here: its sender is waiting for it.
        Complete(sent, Deliver(out));
    }
}

// Shows the first posted message without taking it and without changing the key state. Sent
// messages, quit, paints and timers are not considered.
bool HeadlessWindowSystem::Look(WindowMessage& out)
{
    WindowLayer& layer = Layer();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(layer.lock);
            ThreadQueue& q = OwnQueue(layer);
            if (q.posted.empty())
                return false;
            out = q.posted.front();
        }
        if (!HookDropsKeyMessage(out, kHookCodePeeked))
            return true;
        std::lock_guard<std::mutex> guard(layer.lock);
        ThreadQueue& q = OwnQueue(layer);
        // The hook may have taken messages itself: drop only the one it saw.
        if (!q.posted.empty() && q.posted.front().window == out.window && q.posted.front().message == out.message &&
            q.posted.front().wParam == out.wParam && q.posted.front().lParam == out.lParam)
            q.posted.pop_front();
    }
}

// A message of 0 takes all of the window's posted messages; the rest keep their order. NoteKey is
// not run, so key messages taken here leave the key state unchanged.
std::vector<WindowMessage> HeadlessWindowSystem::TakeQueued(WindowHandle window, uint32_t message)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    std::vector<WindowMessage> taken;
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr)
        return taken;
    auto& posted = w->queue->posted;
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->window == window && (message == 0 || it->message == message)) {
            taken.push_back(*it);
            it = posted.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

intptr_t HeadlessWindowSystem::Dispatch(const WindowMessage& message)
{
    return Deliver(message);
}

// Runs until nothing is ready and returns how many messages were delivered; dropped key messages
// do not count. fired and painted give each timer and window one turn per call, so a window that
// invalidates itself while painting cannot hold the loop. A pending quit ends the loop and stays
// for Peek or TakeQuit.
unsigned HeadlessWindowSystem::Pump()
{
    WindowLayer& layer = Layer();
    FiredSet fired;
    PaintedSet painted;
    unsigned handled = 0;
    ThreadQueue* q;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        q = &OwnQueue(layer);
    }
    for (;;) {
        WindowMessage message;
        SentMessage* sent = nullptr;
        Target target;
        {
            std::lock_guard<std::mutex> guard(layer.lock);
            if (!TakeNext(layer, *q, message, sent, &fired, &painted, true))
                break;
            // Read under the same lock as the message, which saves the second locking that Deliver
            // does.
            target = TargetOf(layer, message);
        }
        if (sent == nullptr && HookDropsKeyMessage(message, kHookCodeTaken))
            continue;
        const intptr_t result = DeliverTo(*q, message, target);
        if (sent != nullptr)
            Complete(sent, result);
        ++handled;
    }
    return handled;
}

intptr_t HeadlessWindowSystem::MessageExtraInfo()
{
    // Only the owner thread writes it, while it dispatches.
    return OwnQueueUnlocked(Layer()).extraInfo;
}

// Quit is one flag per thread and not a queued message, so a second call before it is taken only
// replaces the code.
void HeadlessWindowSystem::PostQuit(int code)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    ThreadQueue& q = OwnQueue(layer);
    q.quit = true;
    q.quitCode = code;
}

bool HeadlessWindowSystem::TakeQuit(int& code)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    ThreadQueue& q = OwnQueue(layer);
    if (!q.quit)
        return false;
    q.quit = false;
    code = q.quitCode;
    return true;
}

// The script belongs to the calling thread: a step is played by Wait on the thread that pushed it.
void HeadlessWindowSystem::PushInput(InputStep step)
{
    WindowLayer& layer = Layer();
    ThreadQueue* q;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        q = &OwnQueue(layer);
    }
    q->input.Push(std::optional<InputStep>(std::move(step)));
}

std::size_t HeadlessWindowSystem::PendingInput()
{
    WindowLayer& layer = Layer();
    ThreadQueue* q;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        q = &OwnQueue(layer);
    }
    return q->input.Pending();
}

namespace {

// lParam follows the layout of Windows key messages: a repeat count of 1, bit 29 for Alt, and bits
// 30 and 31 both set on release. A plain release gives 0xC0000001.
void PostKey(IWindowSystem& system, WindowHandle target, int key, bool down, bool alt, bool extended)
{
    const uint32_t message = alt ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
    intptr_t lParam = 1 | (extended ? kKeyExtendedBit : 0);
    if (alt)
        lParam |= intptr_t(1) << 29;
    if (!down)
        lParam |= intptr_t(3) << 30;
    system.Post(target, message, static_cast<uintptr_t>(key), lParam);
}

// Modifiers go down before the key and come up after it in reverse order, so Translate finds them
// held when the key arrives. The whole chord can be posted at once, since the key state changes
// only as the messages are taken.
void PlayKey(IWindowSystem& system, WindowHandle target, const InputStep& step)
{
    if (step.control)
        PostKey(system, target, kVirtualKeyControl, true, false, false);
    if (step.shift)
        PostKey(system, target, kVirtualKeyShift, true, false, false);
    if (step.alt)
        PostKey(system, target, kVirtualKeyAlt, true, true, false);
    PostKey(system, target, step.virtualKey, true, step.alt, step.extended);
    PostKey(system, target, step.virtualKey, false, step.alt, step.extended);
    // Alt goes down as a system key and comes up as a plain one; NoteKey clears the key for both
    // forms.
    if (step.alt)
        PostKey(system, target, kVirtualKeyAlt, false, false, false);
    if (step.shift)
        PostKey(system, target, kVirtualKeyShift, false, false, false);
    if (step.control)
        PostKey(system, target, kVirtualKeyControl, false, false, false);
}

void Play(IWindowSystem& system, const InputStep& step)
{
    // Without a window of its own the step goes to the thread's focus; without a focus either, the
    // posts fail and no message is queued.
    const WindowHandle target = step.window != nullptr ? step.window : system.Focus();
    const intptr_t at = PackPoint(step.x, step.y);
    constexpr uintptr_t kLeftButton = 1;
    switch (step.kind) {
    case InputStep::Kind::eText:
        // One message per byte, so a UTF-8 character outside ASCII arrives as several. unsigned
        // char keeps such bytes in the range 128 to 255.
        for (unsigned char c : step.text)
            system.Post(target, kMsgChar, c, 1);
        break;
    case InputStep::Kind::eKey:
        PlayKey(system, target, step);
        break;
    case InputStep::Kind::eClick:
        system.Post(target, kMsgLeftButtonDown, kLeftButton, at);
        system.Post(target, kMsgLeftButtonUp, 0, at);
        break;
    // The second press arrives as the double-click message in place of a button-down, with its own
    // release.
    case InputStep::Kind::eDoubleClick:
        system.Post(target, kMsgLeftButtonDown, kLeftButton, at);
        system.Post(target, kMsgLeftButtonUp, 0, at);
        system.Post(target, kMsgLeftButtonDoubleClick, kLeftButton, at);
        system.Post(target, kMsgLeftButtonUp, 0, at);
        break;
    case InputStep::Kind::ePaste: {
        static const char kTask = 0;
        if (OpenClipboard(&kTask)) {
            EmptyClipboard();
            SetClipboardText(step.text);
            CloseClipboard();
        }
        // The clipboard was filled first, so the text is there when the window handles this
        // Control+V.
        InputStep key = InputStep::Key('V', false, true, false, false, step.window);
        PlayKey(system, target, key);
        break;
    }
    case InputStep::Kind::eCall:
        // Runs on the waiting thread with the layer's lock free. An empty std::function would
        // throw, so it is skipped.
        if (step.call)
            step.call();
        break;
    }
}

} // namespace

// When nothing is ready, plays the next scripted step and looks again; a step may queue nothing,
// as a call can, hence the loop. Timers that are not yet due do not delay it, so false can come
// back while timers are still pending.
bool HeadlessWindowSystem::Wait(WindowMessage& out)
{
    for (;;) {
        if (Peek(out))
            return true;
        WindowLayer& layer = Layer();
        ThreadQueue* q;
        {
            std::lock_guard<std::mutex> guard(layer.lock);
            q = &OwnQueue(layer);
        }
        // Focus() takes the lock itself, so the guard above must have ended.
        std::optional<InputStep> step = q->input.Ask(Focus());
        if (!step)
            return false; // input exhausted: the user gave up
        Play(*this, *step);
    }
}

int16_t HeadlessWindowSystem::KeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const uint8_t state = OwnQueueUnlocked(Layer()).keys[virtualKey].load(std::memory_order_relaxed);
    // A key that is down gives a negative number, which Translate relies on: 0x80 becomes -128 and
    // 0x81 becomes -127, while the toggle alone gives 1.
    return static_cast<int16_t>(((state & 0x80) != 0 ? 0xFF80 : 0) | (state & 0x01));
}

// Changes the down bit alone; the toggle flips in NoteKey.
void HeadlessWindowSystem::SetKeyState(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    std::atomic<uint8_t>& state = OwnQueue(layer).keys[virtualKey];
    if (down)
        state.fetch_or(0x80, std::memory_order_relaxed);
    else
        state.fetch_and(0x7F, std::memory_order_relaxed);
}

// Reads one table for all threads that key messages do not touch, unlike KeyState. Down gives
// 0x8000, which is negative as int16_t.
int16_t HeadlessWindowSystem::AsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return static_cast<int16_t>((layer.asyncKeys[virtualKey] & 0x80) != 0 ? 0x8000 : 0);
}

void HeadlessWindowSystem::SetAsyncKeyState(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    layer.asyncKeys[virtualKey] = down ? 0x80 : 0;
}

bool HeadlessWindowSystem::Translate(const WindowMessage& message)
{
    if (message.message != kMsgKeyDown && message.message != kMsgSysKeyDown)
        return false;
    if (message.wParam > 255)
        return false;
    // This is the modifier state after the messages taken so far, so a key must be translated on
    // the thread that took it and before that thread takes the next message.
    const bool shift = KeyState(kVirtualKeyShift) < 0;
    const bool control = KeyState(kVirtualKeyControl) < 0;
    const unsigned c = KeyboardCharacter(static_cast<int>(message.wParam), shift, control);
    if (c == 0)
        return false;
    const uint32_t charMessage = message.message == kMsgKeyDown ? kMsgChar : kMsgSysChar;
    // Goes to the end of the queue, behind messages that are already waiting, and keeps the lParam
    // of its key.
    return Post(message.window, charMessage, c, message.lParam);
}

bool HeadlessWindowSystem::SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds,
                                    TimerProcedure procedure)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    if (Live(layer, window) == nullptr)
        return false;
    const uint32_t interval = std::max(milliseconds, kMinimumTimerMilliseconds);
    const uint64_t due = HeadlessNow() + interval;
    // Setting an existing pair of window and id restarts that timer with the new interval and
    // procedure instead of adding a second.
    for (Timer& t : layer.timers)
        if (t.window == window && t.id == timerId) {
            t.interval = interval;
            t.due = due;
            t.procedure = procedure;
            return true;
        }
    layer.timers.push_back(Timer{window, timerId, interval, due, procedure});
    return true;
}

// Timer messages are made when they are taken and not queued ahead, so a killed timer leaves
// nothing behind in the queue.
bool HeadlessWindowSystem::KillTimer(WindowHandle window, uintptr_t timerId)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    auto it = std::find_if(layer.timers.begin(), layer.timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == timerId; });
    if (it == layer.timers.end())
        return false;
    layer.timers.erase(it);
    return true;
}

int HeadlessWindowSystem::LiveTimers()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return static_cast<int>(layer.timers.size());
}

uint64_t HeadlessWindowSystem::Now()
{
    return HeadlessNow();
}

uint64_t HeadlessWindowSystem::NowMicroseconds()
{
    return HeadlessNowMicroseconds();
}

// Replaces the time the manual clock had before. Due times already stored in timers are not
// converted when the clock changes.
void HeadlessWindowSystem::UseManualClock(uint64_t startMilliseconds)
{
    g_manualNowMicroseconds.store(startMilliseconds * 1000);
    g_manualClock.store(true);
}

// Adds to the stored time and fires nothing itself; due timers show up at the next Peek or Pump. A
// jump of 500 over a timer of 100 milliseconds gives one message, not five.
void HeadlessWindowSystem::AdvanceManualClock(uint64_t milliseconds)
{
    g_manualNowMicroseconds.fetch_add(milliseconds * 1000);
}

void HeadlessWindowSystem::UseSystemClock()
{
    g_manualClock.store(false);
}

// Puts clock, frame, key states, quit flags and input scripts back to the start. The loop below
// leaves windows, timers and posted messages in place.
void HeadlessWindowSystem::Reset()
{
    UseSystemClock();
    ResetWindowClassFailure();
    ResetDeviceContexts();
    ResetInputSettings();
    WindowLayer& layer = Layer();
    std::vector<ThreadQueue*> queues;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        layer.frame = FrameMetrics{};
        std::fill(std::begin(layer.asyncKeys), std::end(layer.asyncKeys), 0);
        for (auto& entry : layer.queues) {
            ThreadQueue& q = *entry.second;
            for (auto& key : q.keys)
                key.store(0, std::memory_order_relaxed);
            q.quit = false;
            // Collected here so that the scripts are reset after the lock is released; the
            // pointers stay good, since queues are not removed.
            queues.push_back(&q);
        }
    }
    for (ThreadQueue* q : queues)
        q->input.Reset();
}

HeadlessWindowSystem& TheHeadlessWindowSystem()
{
    // Never destroyed: windows may be released during the library's shut-down.
    return Defaults::NeverDestroyed<HeadlessWindowSystem>();
}

IWindowSystem::~IWindowSystem() = default;

IWindowSystem& Defaults::WindowSystem()
{
    return TheHeadlessWindowSystem();
}

void Defaults::ResetWindowSystem()
{
    TheHeadlessWindowSystem().Reset();
}

// This and the forwarders after it ask GetWindowSystem() on each call and keep no reference, so
// they follow the implementation it gives at that moment.
bool RegisterWindowClassEx(const std::string& name, const void* module, WindowProcedure procedure, unsigned extraWords)
{
    return GetWindowSystem().RegisterClassEx(name, module, procedure, extraWords);
}

bool UnregisterWindowClassIfUnused(const std::string& name, const void* module)
{
    return GetWindowSystem().UnregisterClassIfUnused(name, module);
}

WindowHandle CreateWindowOfClass(const WindowCreateParams& params)
{
    return GetWindowSystem().Create(params);
}

bool DestroyWindow(WindowHandle window)
{
    return GetWindowSystem().Destroy(window);
}

bool IsWindow(WindowHandle window)
{
    return GetWindowSystem().IsLive(window);
}

std::string GetWindowClassName(WindowHandle window)
{
    return GetWindowSystem().ClassName(window);
}

std::string GetWindowTitle(WindowHandle window)
{
    return GetWindowSystem().Title(window);
}

bool SetWindowTitle(WindowHandle window, const std::string& title)
{
    return GetWindowSystem().SetTitle(window, title);
}

bool SetWindowVisible(WindowHandle window, bool visible)
{
    return GetWindowSystem().SetVisible(window, visible);
}

bool SetWindowWord(WindowHandle window, unsigned index, intptr_t value)
{
    return GetWindowSystem().SetWord(window, index, value);
}

intptr_t GetWindowWord(WindowHandle window, unsigned index)
{
    return GetWindowSystem().Word(window, index);
}

std::vector<WindowHandle> TopLevelWindows()
{
    return GetWindowSystem().TopLevel();
}

WindowHandle GetWindowOwner(WindowHandle window)
{
    return GetWindowSystem().Owner(window);
}

bool IsWindowVisible(WindowHandle window)
{
    return GetWindowSystem().IsVisible(window);
}

int LiveWindowCount()
{
    return GetWindowSystem().LiveWindows();
}

bool GetWindowRectangle(WindowHandle window, WindowRect& screen)
{
    return GetWindowSystem().WindowRectangle(window, screen);
}

bool GetClientRectangle(WindowHandle window, WindowRect& client)
{
    return GetWindowSystem().ClientRectangle(window, client);
}

bool ClientToScreen(WindowHandle window, WindowPoint& point)
{
    return GetWindowSystem().ClientToScreen(window, point);
}

bool ScreenToClient(WindowHandle window, WindowPoint& point)
{
    return GetWindowSystem().ScreenToClient(window, point);
}

bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return GetWindowSystem().Move(window, x, y, width, height);
}

WindowHandle SetWindowParent(WindowHandle window, WindowHandle parent)
{
    return GetWindowSystem().SetParent(window, parent);
}

WindowHandle GetWindowParent(WindowHandle window)
{
    return GetWindowSystem().Parent(window);
}

uint32_t SetWindowStyle(WindowHandle window, uint32_t style)
{
    return GetWindowSystem().SetStyle(window, style);
}

uint32_t GetWindowStyle(WindowHandle window)
{
    return GetWindowSystem().Style(window);
}

intptr_t GetWindowChildId(WindowHandle window)
{
    return GetWindowSystem().ChildId(window);
}

std::vector<WindowHandle> ChildWindows(WindowHandle window)
{
    return GetWindowSystem().Children(window);
}

WindowHandle GetRootAncestor(WindowHandle window)
{
    return GetWindowSystem().RootAncestor(window);
}

FrameMetrics GetFrameMetrics()
{
    return GetWindowSystem().Frame();
}

void SetFrameMetrics(const FrameMetrics& metrics)
{
    GetWindowSystem().SetFrame(metrics);
}

// Reverse of ClientWidth and ClientHeight: with border 4 and caption 20, the client rectangle
// {0,0,100,50} becomes {-4,-24,104,54}, which is 108 by 78. Without the whole of kStyleCaption the
// rectangle stays as it is.
bool AdjustWindowRect(WindowRect& rect, uint32_t style)
{
    if ((style & kStyleCaption) != kStyleCaption)
        return true;
    const FrameMetrics frame = GetFrameMetrics();
    rect.left -= frame.border;
    rect.right += frame.border;
    rect.top -= frame.border + frame.caption;
    rect.bottom += frame.border;
    return true;
}

intptr_t SetWindowUserData(WindowHandle window, intptr_t value)
{
    return GetWindowSystem().SetUserData(window, value);
}

intptr_t GetWindowUserData(WindowHandle window)
{
    return GetWindowSystem().UserData(window);
}

WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure)
{
    return GetWindowSystem().SetProcedure(window, procedure);
}

WindowProcedure GetWindowProcedure(WindowHandle window)
{
    return GetWindowSystem().Procedure(window);
}

// Lets a replacement procedure pass a message on to the one that SetWindowProcedure returned. It
// calls directly, without queue or lock, and null gives 0.
intptr_t CallWindowProcedure(WindowProcedure procedure, WindowHandle window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam)
{
    return procedure == nullptr ? 0 : procedure(window, message, wParam, lParam);
}

bool SetWindowProperty(WindowHandle window, const std::string& name, intptr_t value)
{
    return GetWindowSystem().SetProperty(window, name, value);
}

intptr_t GetWindowProperty(WindowHandle window, const std::string& name)
{
    return GetWindowSystem().Property(window, name);
}

intptr_t RemoveWindowProperty(WindowHandle window, const std::string& name)
{
    return GetWindowSystem().RemoveProperty(window, name);
}

bool EnableWindow(WindowHandle window, bool enable)
{
    return GetWindowSystem().Enable(window, enable);
}

bool IsWindowEnabled(WindowHandle window)
{
    return GetWindowSystem().IsEnabled(window);
}

WindowHandle SetFocusWindow(WindowHandle window)
{
    return GetWindowSystem().SetFocus(window);
}

WindowHandle GetFocusWindow()
{
    return GetWindowSystem().Focus();
}

WindowHandle SetCaptureWindow(WindowHandle window)
{
    return GetWindowSystem().SetCapture(window);
}

bool ReleaseCaptureWindow()
{
    return GetWindowSystem().ReleaseCapture();
}

WindowHandle GetCaptureWindow()
{
    return GetWindowSystem().Capture();
}

bool SetForegroundWindow(WindowHandle window)
{
    return GetWindowSystem().SetForeground(window);
}

WindowHandle GetForegroundWindow()
{
    return GetWindowSystem().Foreground();
}

bool InvalidateWindow(WindowHandle window, const WindowRect* rect)
{
    return GetWindowSystem().Invalidate(window, rect);
}

bool GetUpdateRectangle(WindowHandle window, WindowRect& update)
{
    return GetWindowSystem().UpdateRectangle(window, update);
}

bool InjectMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t extraInfo)
{
    return GetWindowSystem().Inject(window, message, wParam, lParam, extraInfo);
}

intptr_t GetMessageExtraInfo()
{
    return GetWindowSystem().MessageExtraInfo();
}

void PostQuitMessage(int code)
{
    GetWindowSystem().PostQuit(code);
}

bool TakeQuit(int& code)
{
    return GetWindowSystem().TakeQuit(code);
}

// A null window means the focus at the time the step is played, not at the time it is made.
InputStep InputStep::Text(std::string text, WindowHandle window)
{
    InputStep step;
    step.kind = Kind::eText;
    step.text = std::move(text);
    step.window = window;
    return step;
}

// Letters are given as capitals, because virtualKey is a key number: 'A' is the letter key, while
// 'a' is 97, which KeyboardCharacter reads as keypad digit 1.
InputStep InputStep::Key(int virtualKey, bool shift, bool control, bool alt, bool extended, WindowHandle window)
{
    InputStep step;
    step.kind = Kind::eKey;
    step.virtualKey = virtualKey;
    step.shift = shift;
    step.control = control;
    step.alt = alt;
    step.extended = extended;
    step.window = window;
    return step;
}

// Only the low 16 bits of x and y reach the message, through PackPoint.
InputStep InputStep::Click(WindowHandle window, int32_t x, int32_t y)
{
    InputStep step;
    step.kind = Kind::eClick;
    step.window = window;
    step.x = x;
    step.y = y;
    return step;
}

InputStep InputStep::DoubleClick(WindowHandle window, int32_t x, int32_t y)
{
    InputStep step = Click(window, x, y);
    step.kind = Kind::eDoubleClick;
    return step;
}

// Carries its text in the same field as Text; the kind decides that Play puts it on the clipboard
// instead of typing it.
InputStep InputStep::Paste(std::string text, WindowHandle window)
{
    InputStep step = Text(std::move(text), window);
    step.kind = Kind::ePaste;
    return step;
}

// Posts nothing by itself; it lets a script run code between the messages of other steps.
InputStep InputStep::Call(std::function<void()> call)
{
    InputStep step;
    step.kind = Kind::eCall;
    step.call = std::move(call);
    return step;
}

void PushInputStep(InputStep step)
{
    GetWindowSystem().PushInput(std::move(step));
}

std::size_t PendingInputSteps()
{
    return GetWindowSystem().PendingInput();
}

bool WaitWindowMessage(WindowMessage& out)
{
    return GetWindowSystem().Wait(out);
}

int16_t GetKeyState(int virtualKey)
{
    return GetWindowSystem().KeyState(virtualKey);
}

void SetKeyState(int virtualKey, bool down)
{
    GetWindowSystem().SetKeyState(virtualKey, down);
}

int16_t GetAsyncKeyState(int virtualKey)
{
    return GetWindowSystem().AsyncKeyState(virtualKey);
}

void SetAsyncKeyState(int virtualKey, bool down)
{
    GetWindowSystem().SetAsyncKeyState(virtualKey, down);
}

bool TranslateWindowMessage(const WindowMessage& message)
{
    return GetWindowSystem().Translate(message);
}

// In the headless implementation this and ClockMilliseconds read one clock: 1234567 here is 1234
// there.
uint64_t ClockMicroseconds()
{
    return GetWindowSystem().NowMicroseconds();
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GetWindowSystem().Post(window, message, wParam, lParam);
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GetWindowSystem().Send(window, message, wParam, lParam);
}

bool PeekWindowMessage(WindowMessage& out)
{
    return GetWindowSystem().Peek(out);
}

intptr_t DispatchWindowMessage(const WindowMessage& message)
{
    return GetWindowSystem().Dispatch(message);
}

// In the headless implementation this handles the calling thread's messages only; windows made by
// another thread need a pump there.
unsigned PumpWindowMessages()
{
    return GetWindowSystem().Pump();
}

bool SetWindowTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds, TimerProcedure procedure)
{
    return GetWindowSystem().SetTimer(window, timerId, milliseconds, procedure);
}

bool KillWindowTimer(WindowHandle window, uintptr_t timerId)
{
    return GetWindowSystem().KillTimer(window, timerId);
}

int LiveTimerCount()
{
    return GetWindowSystem().LiveTimers();
}

uint64_t ClockMilliseconds()
{
    return GetWindowSystem().Now();
}

void UseManualClock(uint64_t startMilliseconds)
{
    GetWindowSystem().UseManualClock(startMilliseconds);
}

void AdvanceManualClock(uint64_t milliseconds)
{
    GetWindowSystem().AdvanceManualClock(milliseconds);
}

void UseSystemClock()
{
    GetWindowSystem().UseSystemClock();
}

} // namespace Platform
TOLVA_END_NAMESPACE
