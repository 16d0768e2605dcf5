#include "platform/PlatformWindows.h"

#include "platform/PlatformDefaults.h"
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
#include <set>
#include <thread>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct PlatformWindow {
    std::string className;
    const void* module = nullptr;
    std::string title;
    WindowProcedure procedure = nullptr;
    std::vector<intptr_t> words;
    WindowHandle parent = nullptr;
    WindowHandle owner = nullptr;
    bool visible = false;
    std::thread::id thread;
    uint64_t serial = 0;
};

namespace {

struct ClassInfo {
    WindowProcedure procedure = nullptr;
    unsigned extraWords = 0;
};

struct SentMessage {
    WindowMessage message;
    intptr_t result = 0;
    bool done = false;
};

struct ThreadQueue {
    std::deque<WindowMessage> posted;
    std::deque<SentMessage*> sent;
};

struct Timer {
    WindowHandle window;
    uintptr_t id;
    uint32_t interval;
    uint64_t due;
    TimerProcedure procedure;
};

struct WindowLayer {
    std::mutex lock;
    std::condition_variable sentDone;
    std::map<std::pair<std::string, const void*>, ClassInfo> classes;
    std::map<WindowHandle, std::unique_ptr<PlatformWindow>> windows;
    std::map<std::thread::id, ThreadQueue> queues;
    std::vector<Timer> timers;
    uint64_t nextSerial = 1;
};

WindowLayer& Layer()
{
    // Never destroyed: windows may be released during the library's shut-down.
    static auto* layer = new WindowLayer;
    return *layer;
}

std::atomic<bool> g_manualClock{false};
std::atomic<uint64_t> g_manualNow{0};

uint64_t HeadlessNow()
{
    if (g_manualClock.load())
        return g_manualNow.load();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

PlatformWindow* Live(WindowLayer& layer, WindowHandle window)
{
    auto it = layer.windows.find(window);
    return it == layer.windows.end() ? nullptr : it->second.get();
}

WindowProcedure ProcedureOf(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w == nullptr ? nullptr : (w->procedure != nullptr ? w->procedure : DefaultWindowProcedure);
}

using FiredSet = std::set<std::pair<WindowHandle, uintptr_t>>;

// Called with the lock held. Sent messages come back through sentOut.
bool TakeNext(WindowLayer& layer, WindowMessage& out, SentMessage*& sentOut, FiredSet* fired)
{
    sentOut = nullptr;
    const std::thread::id self = std::this_thread::get_id();
    auto q = layer.queues.find(self);
    if (q != layer.queues.end()) {
        if (!q->second.sent.empty()) {
            sentOut = q->second.sent.front();
            q->second.sent.pop_front();
            out = sentOut->message;
            return true;
        }
        if (!q->second.posted.empty()) {
            out = q->second.posted.front();
            q->second.posted.pop_front();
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
        t.due = now + t.interval;
        out.window = t.window;
        out.message = kMsgTimer;
        out.wParam = t.id;
        out.lParam = reinterpret_cast<intptr_t>(t.procedure);
        return true;
    }
    return false;
}

intptr_t Deliver(const WindowMessage& message)
{
    if (message.message == kMsgTimer && message.lParam != 0) {
        auto procedure = reinterpret_cast<TimerProcedure>(message.lParam);
        procedure(message.window, kMsgTimer, message.wParam, static_cast<uint32_t>(HeadlessNow()));
        return 0;
    }
    WindowProcedure procedure = ProcedureOf(message.window);
    return procedure == nullptr ? 0 : procedure(message.window, message.message, message.wParam, message.lParam);
}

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

} // namespace

intptr_t DefaultWindowProcedure(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

const void* ExecutableModule()
{
    static const void* module = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    return module;
}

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
    if (!UnregisterClass(name, module))
        return false;
    layer.classes.erase({name, module});
    return true;
}

WindowHandle HeadlessWindowSystem::Create(const WindowCreateParams& params)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    auto c = layer.classes.find({params.className, params.module});
    ClassInfo info;
    if (c != layer.classes.end())
        info = c->second;
    else if (!IsClassRegistered(params.className))
        return nullptr;
    auto window = std::make_unique<PlatformWindow>();
    window->className = params.className;
    window->module = params.module;
    window->title = params.title;
    window->procedure = info.procedure;
    window->words.assign(info.extraWords, 0);
    window->parent = params.parent;
    window->owner = params.owner;
    window->visible = params.visible;
    window->thread = std::this_thread::get_id();
    window->serial = layer.nextSerial++;
    WindowHandle handle = window.get();
    layer.windows.emplace(handle, std::move(window));
    layer.queues[std::this_thread::get_id()];
    return handle;
}

bool HeadlessWindowSystem::Destroy(WindowHandle window)
{
    WindowProcedure procedure = ProcedureOf(window);
    if (procedure == nullptr)
        return false;
    procedure(window, kMsgDestroy, 0, 0);
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    auto it = layer.windows.find(window);
    if (it == layer.windows.end())
        return false;
    layer.timers.erase(
        std::remove_if(layer.timers.begin(), layer.timers.end(), [&](const Timer& t) { return t.window == window; }),
        layer.timers.end());
    for (auto& q : layer.queues) {
        auto& posted = q.second.posted;
        posted.erase(
            std::remove_if(posted.begin(), posted.end(), [&](const WindowMessage& m) { return m.window == window; }),
            posted.end());
        auto& sent = q.second.sent;
        for (auto s = sent.begin(); s != sent.end();) {
            if ((*s)->message.window == window) {
                (*s)->done = true;
                s = sent.erase(s);
            } else {
                ++s;
            }
        }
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

std::string HeadlessWindowSystem::ClassName(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w == nullptr ? std::string() : w->className;
}

std::string HeadlessWindowSystem::Title(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w == nullptr ? std::string() : w->title;
}

bool HeadlessWindowSystem::SetVisible(WindowHandle window, bool visible)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr)
        return false;
    w->visible = visible;
    return true;
}

bool HeadlessWindowSystem::SetWord(WindowHandle window, unsigned index, intptr_t value)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr || index >= w->words.size())
        return false;
    w->words[index] = value;
    return true;
}

intptr_t HeadlessWindowSystem::Word(WindowHandle window, unsigned index)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return (w == nullptr || index >= w->words.size()) ? 0 : w->words[index];
}

std::vector<WindowHandle> HeadlessWindowSystem::TopLevel()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    std::vector<PlatformWindow*> found;
    for (const auto& w : layer.windows)
        if (w.second->parent == nullptr)
            found.push_back(w.second.get());
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    return std::vector<WindowHandle>(found.begin(), found.end());
}

WindowHandle HeadlessWindowSystem::Owner(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w == nullptr ? nullptr : w->owner;
}

bool HeadlessWindowSystem::IsVisible(WindowHandle window)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    return w != nullptr && w->visible;
}

int HeadlessWindowSystem::LiveWindows()
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    return static_cast<int>(layer.windows.size());
}

bool HeadlessWindowSystem::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowLayer& layer = Layer();
    std::lock_guard<std::mutex> guard(layer.lock);
    PlatformWindow* w = Live(layer, window);
    if (w == nullptr)
        return false;
    layer.queues[w->thread].posted.push_back(WindowMessage{window, message, wParam, lParam});
    return true;
}

intptr_t HeadlessWindowSystem::Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowLayer& layer = Layer();
    SentMessage sent;
    sent.message = WindowMessage{window, message, wParam, lParam};
    {
        std::unique_lock<std::mutex> guard(layer.lock);
        PlatformWindow* w = Live(layer, window);
        if (w == nullptr)
            return 0;
        if (w->thread != std::this_thread::get_id()) {
            layer.queues[w->thread].sent.push_back(&sent);
            layer.sentDone.wait(guard, [&] { return sent.done; });
            return sent.result;
        }
    }
    return Deliver(sent.message);
}

bool HeadlessWindowSystem::Peek(WindowMessage& out)
{
    WindowLayer& layer = Layer();
    SentMessage* sent = nullptr;
    bool found;
    {
        std::lock_guard<std::mutex> guard(layer.lock);
        found = TakeNext(layer, out, sent, nullptr);
    }
    // A sent message is answered here: its sender is waiting for it.
    if (found && sent != nullptr) {
        Complete(sent, Deliver(out));
        return Peek(out);
    }
    return found;
}

intptr_t HeadlessWindowSystem::Dispatch(const WindowMessage& message)
{
    return Deliver(message);
}

unsigned HeadlessWindowSystem::Pump()
{
    WindowLayer& layer = Layer();
    FiredSet fired;
    unsigned handled = 0;
    for (;;) {
        WindowMessage message;
        SentMessage* sent = nullptr;
        {
            std::lock_guard<std::mutex> guard(layer.lock);
            if (!TakeNext(layer, message, sent, &fired))
                break;
        }
        const intptr_t result = Deliver(message);
        if (sent != nullptr)
            Complete(sent, result);
        ++handled;
    }
    return handled;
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

void HeadlessWindowSystem::UseManualClock(uint64_t startMilliseconds)
{
    g_manualNow.store(startMilliseconds);
    g_manualClock.store(true);
}

void HeadlessWindowSystem::AdvanceManualClock(uint64_t milliseconds)
{
    g_manualNow.fetch_add(milliseconds);
}

void HeadlessWindowSystem::UseSystemClock()
{
    g_manualClock.store(false);
}

void HeadlessWindowSystem::Reset()
{
    UseSystemClock();
    ResetWindowClassFailure();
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
