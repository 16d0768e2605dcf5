// Touch input, keyboard hooks, synthesised key input and the input settings
// of the headless window system.
#include "platform/PlatformWindows.h"
#include "platform/PlatformLifetime.h"
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// The window is stored so that DropTouchHandlesOf can find the batches that belong to it.
struct TouchBatch {
    WindowHandle window;
    std::vector<TouchInput> inputs;
};

struct Hook {
    KeyboardHookHandle handle;
    std::thread::id thread;
    KeyboardHookProcedure procedure;
};

// One state for the whole process, guarded by its own lock. The lock is not recursive, so hook
// procedures and calls such as Post are made after it is released.
struct InputState {
    std::mutex lock;
    bool touchMissing = false;
    std::map<WindowHandle, uint32_t> touchWindows;
    std::map<TouchInputHandle, TouchBatch> touchHandles;
    // Starts at 1, so a handle of 0 never names a batch.
    TouchInputHandle nextTouchHandle = 1;
    // Newest first; a thread runs only its own.
    std::vector<Hook> hooks;
    // Starts at 1 because 0 has two other meanings: SetHook returns it for a null procedure, and
    // NextHook takes it as the start of the chain.
    KeyboardHookHandle nextHook = 1;
    std::vector<KeyInputRecord> keyInputs;
    bool keyInputFails = false;
    int wheelLines = 3;
};

InputState& State()
{
    // Never destroyed: hooks may be removed during the library's shut-down.
    return Defaults::NeverDestroyed<InputState>();
}

// The function table needs plain functions, so these entries forward to the window system that is
// current when they are called, not when the table was taken.
bool RegisterTouchEntry(WindowHandle window, uint32_t flags)
{
    return GetWindowSystem().RegisterTouch(window, flags);
}

bool UnregisterTouchEntry(WindowHandle window)
{
    return GetWindowSystem().UnregisterTouch(window);
}

bool ReadTouchEntry(TouchInputHandle handle, unsigned count, TouchInput* inputs, int recordSize)
{
    return GetWindowSystem().ReadTouch(handle, count, inputs, recordSize);
}

bool CloseTouchEntry(TouchInputHandle handle)
{
    return GetWindowSystem().CloseTouch(handle);
}

// The procedure of the hook after the given one on its thread.
KeyboardHookProcedure NextHook(InputState& s, KeyboardHookHandle after, std::thread::id thread,
                               KeyboardHookHandle& next)
{
    // Starting with 0 makes the thread's newest hook the first match. With hooks 3, 2, 1, where 2
    // belongs to another thread, asking after 3 skips 2 and gives 1. A handle that is gone or on
    // another thread is never passed, so the result is null.
    bool passed = after == 0;
    for (const Hook& h : s.hooks) {
        if (h.thread != thread)
            continue;
        if (passed) {
            next = h.handle;
            return h.procedure;
        }
        passed = h.handle == after;
    }
    next = 0;
    return nullptr;
}

} // namespace

// While touch is set as missing the table stays as constructed, with none of the entries filled
// in. A table taken earlier is not affected by a later SetTouchMissing.
TouchFunctions HeadlessWindowSystem::TouchTable()
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    TouchFunctions table;
    if (!s.touchMissing) {
        table.registerTouchWindow = RegisterTouchEntry;
        table.unregisterTouchWindow = UnregisterTouchEntry;
        table.getTouchInputInfo = ReadTouchEntry;
        table.closeTouchInputHandle = CloseTouchEntry;
    }
    return table;
}

void HeadlessWindowSystem::SetTouchMissing(bool missing)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.touchMissing = missing;
}

// Registering a window again just replaces its flags. The check for a live window runs before the
// input lock is taken.
bool HeadlessWindowSystem::RegisterTouch(WindowHandle window, uint32_t flags)
{
    if (!IsLive(window))
        return false;
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.touchWindows[window] = flags;
    return true;
}

// Removes the registration only: batches already posted can still be read and closed. Returns
// false if the window was not registered.
bool HeadlessWindowSystem::UnregisterTouch(WindowHandle window)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.touchWindows.erase(window) != 0;
}

// Leaves flags untouched when the window is not registered.
bool HeadlessWindowSystem::TouchRegistration(WindowHandle window, uint32_t& flags)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.touchWindows.find(window);
    if (it == s.touchWindows.end())
        return false;
    flags = it->second;
    return true;
}

// Stores a batch and posts a message carrying the number of inputs and the handle. Whoever
// receives it reads the batch with ReadTouch and ends it with CloseTouch.
bool HeadlessWindowSystem::InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs)
{
    TouchInputHandle handle = 0;
    {
        InputState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.touchWindows.count(window) == 0)
            return false;
        handle = s.nextTouchHandle++;
        // Stored before the message is posted, since another thread may pick the message up and
        // read the batch at once.
        s.touchHandles.emplace(handle, TouchBatch{window, inputs});
    }
    if (Post(window, kMsgTouch, inputs.size(), handle))
        return true;
    // No one will receive the handle, so the batch is dropped here; otherwise LiveTouchHandles
    // would go on counting it.
    CloseTouch(handle);
    return false;
}

bool HeadlessWindowSystem::ReadTouch(TouchInputHandle handle, unsigned count, TouchInput* inputs, int recordSize)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.touchHandles.find(handle);
    // Asking for fewer inputs than stored is fine and gives the first ones; asking for 3 of 2
    // fails without copying. A null array is accepted only with a count of 0.
    if (it == s.touchHandles.end() || recordSize != static_cast<int>(sizeof(TouchInput)) ||
        count > it->second.inputs.size() || (inputs == nullptr && count > 0))
        return false;
    std::copy_n(it->second.inputs.begin(), count, inputs);
    // The batch stays after a read, so it can be read again until it is closed.
    return true;
}

bool HeadlessWindowSystem::CloseTouch(TouchInputHandle handle)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.touchHandles.erase(handle) != 0;
}

int HeadlessWindowSystem::LiveTouchHandles()
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.touchHandles.size());
}

// Clears what is tied to one window: its registration and its unclosed batches. A handle from a
// message still held elsewhere then fails to read or close.
void DropTouchHandlesOf(WindowHandle window)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.touchWindows.erase(window);
    for (auto it = s.touchHandles.begin(); it != s.touchHandles.end();)
        it = it->second.window == window ? s.touchHandles.erase(it) : std::next(it);
}

KeyboardHookHandle HeadlessWindowSystem::SetHook(KeyboardHookProcedure procedure)
{
    if (procedure == nullptr)
        return 0;
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const KeyboardHookHandle handle = s.nextHook++;
    // Put at the front to keep the newest first, and tied to the calling thread, whose key
    // messages are the ones it will see.
    s.hooks.insert(s.hooks.begin(), Hook{handle, std::this_thread::get_id(), procedure});
    return handle;
}

// Goes by the handle alone, so a hook can be removed from a thread other than the one that
// installed it.
bool HeadlessWindowSystem::RemoveHook(KeyboardHookHandle hook)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find_if(s.hooks.begin(), s.hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == s.hooks.end())
        return false;
    s.hooks.erase(it);
    return true;
}

intptr_t HeadlessWindowSystem::CallNextHook(KeyboardHookHandle hook, int code, uintptr_t virtualKey, intptr_t flags)
{
    KeyboardHookProcedure procedure;
    KeyboardHookHandle next = 0;
    {
        InputState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        procedure = NextHook(s, hook, std::this_thread::get_id(), next);
    }
    // Called after the lock is released, because the procedure may itself call CallNextHook or
    // RemoveHook, which take the same lock. At the end of the chain the result is 0, which lets
    // the key through.
    return procedure == nullptr ? 0 : procedure(code, virtualKey, flags);
}

int HeadlessWindowSystem::LiveHooks()
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.hooks.size());
}

// Runs the calling thread's newest hook and returns true if it answers non-zero, meaning the
// message is to be dropped. Older hooks run only if that one passes the key on through
// CallNextHook.
bool HookDropsKeyMessage(const WindowMessage& message, int code)
{
    // Keystrokes only: the character messages between them are made from keys already hooked.
    if (message.message < kMsgKeyDown || message.message > kMsgSysKeyUp || message.message == kMsgChar ||
        message.message == kMsgChar + 1)
        return false;
    KeyboardHookProcedure first;
    KeyboardHookHandle handle = 0;
    {
        InputState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.hooks.empty())
            return false;
        first = NextHook(s, 0, std::this_thread::get_id(), handle);
    }
    return first != nullptr && first(code, message.wParam, message.lParam) != 0;
}

bool HeadlessWindowSystem::SendKey(int virtualKey, bool up)
{
    {
        InputState& s = State();
        std::lock_guard<std::mutex> guard(s.lock);
        // A planned failure leaves no trace: neither the record nor the key state changes.
        if (s.keyInputFails)
            return false;
        s.keyInputs.push_back(KeyInputRecord{virtualKey, up});
    }
    // A press sets the key as down and a release as up. This is done outside the input lock.
    SetAsyncKeyState(virtualKey, !up);
    return true;
}

std::vector<KeyInputRecord> HeadlessWindowSystem::SentKeys()
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.keyInputs;
}

void HeadlessWindowSystem::SetKeyInputFails(bool fail)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.keyInputFails = fail;
}

int HeadlessWindowSystem::WheelScrollLines()
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.wheelLines;
}

void HeadlessWindowSystem::SetWheelScrollLines(int lines)
{
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.wheelLines = lines;
}

// Puts the settings back to the values InputState starts with, so the wheel default of 3 has to
// match in both places. The handle counters run on, so old handles are not given out again.
void ResetInputSettings()
{
    // Registrations and hooks belong to their windows and installers and stay.
    InputState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.touchMissing = false;
    s.keyInputs.clear();
    s.keyInputFails = false;
    s.wheelLines = 3;
}

// The free functions from here on keep no state; they pass the call to whatever GetWindowSystem
// returns at that moment.
TouchFunctions GetTouchFunctions()
{
    return GetWindowSystem().TouchTable();
}

void SetTouchFunctionsMissing(bool missing)
{
    GetWindowSystem().SetTouchMissing(missing);
}

bool GetTouchRegistration(WindowHandle window, uint32_t& flags)
{
    return GetWindowSystem().TouchRegistration(window, flags);
}

bool InjectTouch(WindowHandle window, const std::vector<TouchInput>& inputs)
{
    return GetWindowSystem().InjectTouch(window, inputs);
}

// Counts batches of all windows that were posted but not yet closed, so a value that stays above 0
// points to a reader that skips CloseTouch.
int LiveTouchInputHandles()
{
    return GetWindowSystem().LiveTouchHandles();
}

// The hook sees keys of the calling thread only, so call this on the thread that handles the
// messages.
KeyboardHookHandle SetKeyboardHook(KeyboardHookProcedure procedure)
{
    return GetWindowSystem().SetHook(procedure);
}

bool RemoveKeyboardHook(KeyboardHookHandle hook)
{
    return GetWindowSystem().RemoveHook(hook);
}

// A hook procedure passes its own handle here to reach the next older hook on the same thread, and
// normally returns the result so that an older hook can still drop the key.
intptr_t CallNextKeyboardHook(KeyboardHookHandle hook, int code, uintptr_t virtualKey, intptr_t flags)
{
    return GetWindowSystem().CallNextHook(hook, code, virtualKey, flags);
}

int LiveKeyboardHooks()
{
    return GetWindowSystem().LiveHooks();
}

bool LookAtWindowMessage(WindowMessage& out)
{
    return GetWindowSystem().Look(out);
}

std::vector<WindowMessage> TakeQueuedMessages(WindowHandle window, uint32_t message)
{
    return GetWindowSystem().TakeQueued(window, message);
}

// Returns false only while SetKeyInputFails is on; successful calls are listed in order by
// SentKeyInputs.
bool SendKeyInput(int virtualKey, bool up)
{
    return GetWindowSystem().SendKey(virtualKey, up);
}

std::vector<KeyInputRecord> SentKeyInputs()
{
    return GetWindowSystem().SentKeys();
}

void SetKeyInputFails(bool fail)
{
    GetWindowSystem().SetKeyInputFails(fail);
}

int GetWheelScrollLines()
{
    return GetWindowSystem().WheelScrollLines();
}

// The number is stored as given, without a range check, and holds until it is set again or
// ResetInputSettings runs.
void SetWheelScrollLines(int lines)
{
    GetWindowSystem().SetWheelScrollLines(lines);
}

} // namespace Platform
TOLVA_END_NAMESPACE
