#include "views/ZCPluginViewWin.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZUNoThrow.h"
#include "views/OwnerDrawMessages.h"
#include "views/PluginViewManager.h"
#include "views/ZCTouchEvent.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

// The pen-and-touch signature of mouse messages the system synthesises.
constexpr uint32_t kPenSignatureMask = 0xFFFFFF00;
constexpr uint32_t kPenSignature = 0xFF515700;
// Registration flag: palm input wanted.
constexpr uint32_t kTouchWantPalm = 2;
constexpr double kLongPressSeconds = 0.5;
// Hundredths of a pixel a contact may move and still be a long press.
constexpr int32_t kLongPressSlop = 300;
// More contacts than any device reports: a count beyond it reads nothing.
constexpr unsigned kMaxTouchInputs = 256;
constexpr uint32_t kTransitionBit = 0x80000000u;

std::atomic<int> g_liveTouchLists{0};
std::atomic<Platform::KeyboardHookHandle> g_altKeyHook{0};

Utils::ZCStMemObj* NewTouchList()
{
    auto* list = new (std::nothrow) Utils::ZCStMemObj;
    if (list != nullptr)
        ++g_liveTouchLists;
    return list;
}

void DeleteTouchList(Utils::ZCStMemObj* list)
{
    if (list == nullptr)
        return;
    --g_liveTouchLists;
    delete list;
}

// Touch lists still queued for a window that goes carry memory of their own.
void FreeQueuedTouchLists(Platform::WindowHandle window)
{
    for (const Platform::WindowMessage& m : Platform::TakeQueuedMessages(window, kMsgTouchList))
        DeleteTouchList(reinterpret_cast<Utils::ZCStMemObj*>(m.lParam));
}

Platform::WindowMessage MessageOf(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Platform::WindowMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

intptr_t AltKeyHook(int code, uintptr_t virtualKey, intptr_t flags)
{
    const Platform::KeyboardHookHandle hook = g_altKeyHook.load();
    if ((code == Platform::kHookCodeTaken || code == Platform::kHookCodePeeked) &&
        virtualKey == static_cast<uintptr_t>(Platform::kVirtualKeyAlt)) {
        // Alt alone would activate the host's menu bar.
        if ((static_cast<uint32_t>(flags) & kTransitionBit) == 0)
            return 1;
        const intptr_t result = Platform::CallNextKeyboardHook(hook, code, virtualKey, flags);
        RemoveAltKeyHook();
        return result;
    }
    return Platform::CallNextKeyboardHook(hook, code, virtualKey, flags);
}

} // namespace

namespace Internal {
int LiveTouchLists()
{
    return g_liveTouchLists.load();
}
} // namespace Internal

Utils::ZTTimerRef ZCPluginViewWin::staticTouchTimer = 0;
ZCPluginViewWin* ZCPluginViewWin::staticTouchTimerView = nullptr;

void InstallAltKeyHook()
{
    if (g_altKeyHook.load() == 0)
        g_altKeyHook.store(Platform::SetKeyboardHook(AltKeyHook));
}

void RemoveAltKeyHook()
{
    const Platform::KeyboardHookHandle hook = g_altKeyHook.exchange(0);
    if (hook != 0)
        Platform::RemoveKeyboardHook(hook);
}

ZCStViewDispatch::~ZCStViewDispatch()
{
    if (--m_view->dispatchDepth == 0 && m_view->disposed)
        delete m_view;
}

void ZCPluginViewWin::StopTouchTimer()
{
    if (staticTouchTimer != 0)
        Utils::StopTimer(staticTouchTimer);
    staticTouchTimer = 0;
    staticTouchTimerView = nullptr;
}

void ZCPluginViewWin::TouchTimerCallback(intptr_t view)
{
    const ZSLongPressData data = reinterpret_cast<ZCPluginViewWin*>(view)->longPress;
    StopTouchTimer();
    Platform::PostWindowMessage(data.window, kMsgLongPress, 0, static_cast<intptr_t>(data.id));
}

intptr_t ZCPluginViewWin::HandleTouchMessage(uintptr_t count, intptr_t handle)
{
    const Platform::TouchFunctions touch = Platform::GetTouchFunctions();
    const auto n = static_cast<unsigned>(std::min<uintptr_t>(count, kMaxTouchInputs + 1));
    std::vector<Platform::TouchInput> inputs;
    bool read = false;
    if (n <= kMaxTouchInputs && touch.getTouchInputInfo != nullptr)
        read = Detail::NoThrow(false, [&] {
            inputs.resize(n);
            return touch.getTouchInputInfo(handle, n, inputs.data(), static_cast<int>(sizeof(Platform::TouchInput)));
        });
    Utils::ZCStMemObj* list = NewTouchList();
    if (list != nullptr) {
        Utils::ZCStMemObjVec<ZCTouchEvent> events(*list);
        events.reserve(std::min(n, kMaxTouchInputs));
        for (unsigned i = 0; read && i < n; ++i) {
            const Platform::TouchInput& input = inputs[i];
            ZCTouchEvent event;
            event.id = static_cast<int32_t>(input.id);
            event.source = input.source;
            if (input.flags & Platform::kTouchInputDown) {
                event.flags |= eTouchDown;
                longPress = ZSLongPressData{window, input.x, input.y, input.id};
                if (i == 0) {
                    StopTouchTimer();
                    if (Utils::StartTimer(kLongPressSeconds, TouchTimerCallback, reinterpret_cast<intptr_t>(this),
                                          staticTouchTimer) == 0)
                        staticTouchTimerView = this;
                }
            }
            if (input.flags & Platform::kTouchInputUp) {
                StopTouchTimer();
                event.flags |= eTouchUp;
            }
            if (input.flags & Platform::kTouchInputMove) {
                event.flags |= eTouchMove;
                const int64_t dx = std::llabs(int64_t(input.x) - longPress.x);
                const int64_t dy = std::llabs(int64_t(input.y) - longPress.y);
                if (std::max(dx, dy) > kLongPressSlop)
                    StopTouchTimer();
            }
            if (input.flags & Platform::kTouchInputInRange)
                event.flags |= eTouchInRange;
            if (input.flags & Platform::kTouchInputPrimary)
                event.flags |= eTouchPrimary;
            Platform::WindowPoint p{input.x / 100, input.y / 100};
            Platform::ScreenToClient(window, p);
            event.location = ZCPoint2D<short>(static_cast<short>(p.x), static_cast<short>(p.y));
            if (events.push_back(event) != 0)
                break;
        }
    }
    if (touch.closeTouchInputHandle != nullptr)
        touch.closeTouchInputHandle(handle);
    // The handler hears the list from the message loop, after this answer.
    if (list != nullptr && !Platform::PostWindowMessage(window, kMsgTouchList, 0, reinterpret_cast<intptr_t>(list)))
        DeleteTouchList(list);
    return 0;
}

bool ZCPluginViewWin::Dispatch(const Platform::WindowMessage& m)
{
    ZCStViewDispatch alive(this);
    // A message sent while another is dispatched gets a copy of its own.
    if (dispatchDepth > 1)
        return dispatcher.HandleEvent(ZCEventMessage(m));
    message.SetOSMessage(m);
    return dispatcher.HandleEvent(message);
}

intptr_t ZCPluginViewWin::ViewProcedure(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                        intptr_t lParam)
{
    if (message == Platform::kMsgCreate) {
        const auto* create = reinterpret_cast<const Platform::WindowCreateRecord*>(lParam);
        if (create != nullptr)
            Platform::SetWindowUserData(window, reinterpret_cast<intptr_t>(create->createParam));
        const Platform::TouchFunctions touch = Platform::GetTouchFunctions();
        if (touch.registerTouchWindow != nullptr)
            touch.registerTouchWindow(window, kTouchWantPalm);
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    if (message == Platform::kMsgDestroy) {
        FreeQueuedTouchLists(window);
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    auto* view = reinterpret_cast<ZCPluginViewWin*>(Platform::GetWindowUserData(window));
    const Platform::WindowMessage event = MessageOf(window, message, wParam, lParam);
    if (message == kMsgClose) {
        const bool consumed = view != nullptr && view->Dispatch(event);
        const Platform::TouchFunctions touch = Platform::GetTouchFunctions();
        if (touch.unregisterTouchWindow != nullptr)
            touch.unregisterTouchWindow(window);
        if (!consumed)
            Platform::PostQuitMessage(0);
        return 0;
    }
    if (message == kMsgDrawItem || message == kMsgMeasureItem)
        return HandleOwnerDrawMessage(window, message, wParam, lParam);
    if (view == nullptr || message == kMsgEditControlColour)
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    if ((message == Platform::kMsgMouseMove || message == kMsgMouseHover) &&
        (static_cast<uint32_t>(Platform::GetMessageExtraInfo()) & kPenSignatureMask) == kPenSignature)
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    if (message == Platform::kMsgTouch)
        return view->HandleTouchMessage(wParam, lParam);
    if (message == kMsgTouchList || message == kMsgLongPress) {
        Utils::ZCStMemObj* list = nullptr;
        if (message == kMsgTouchList) {
            list = reinterpret_cast<Utils::ZCStMemObj*>(lParam);
        } else if ((list = NewTouchList()) != nullptr) {
            ZCTouchEvent press;
            press.id = static_cast<int32_t>(lParam);
            press.flags = eTouchLongPress;
            Utils::ZCStMemObjVec<ZCTouchEvent>(*list).push_back(press);
        }
        if (list != nullptr) {
            {
                ZCStViewDispatch alive(view);
                view->dispatcher.HandleTouch(*list);
            }
            DeleteTouchList(list);
        }
        return 0;
    }
    if (view->Dispatch(event))
        return 0;
    if (message == Platform::kMsgKeyDown) {
        // A top-level view is its own root: it would hear the key again without end.
        Platform::WindowHandle root = Platform::GetRootAncestor(window);
        if (root != nullptr && root != window)
            Platform::SendWindowMessage(root, message, wParam, lParam);
    }
    return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

namespace {
struct ZSSystemWindowRecord {
    intptr_t reference;
    ZTSystemWindowCallback callback;
};
} // namespace

intptr_t ZCPluginViewWin::SystemWindowProcedure(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                                intptr_t lParam)
{
    if (message == Platform::kMsgCreate) {
        const auto* create = reinterpret_cast<const Platform::WindowCreateRecord*>(lParam);
        if (create != nullptr)
            Platform::SetWindowUserData(window, reinterpret_cast<intptr_t>(create->createParam));
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    auto* record = reinterpret_cast<ZSSystemWindowRecord*>(Platform::GetWindowUserData(window));
    if (message == Platform::kMsgDestroy) {
        Platform::SetWindowUserData(window, 0);
        delete record;
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    if (message == kMsgClose) {
        if (record != nullptr && record->reference != 0 && record->callback != nullptr) {
            record->callback(kSystemWindowCloseOperation, record->reference,
                             reinterpret_cast<void*>(kSystemWindowCloseMarker), window, nullptr);
            return 0;
        }
        // What the system's default processing does with a close.
        Platform::DestroyWindow(window);
        return 0;
    }
    if (message == kMsgDrawItem || message == kMsgMeasureItem)
        return HandleOwnerDrawMessage(window, message, wParam, lParam);
    return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

void* NewSystemWindowRecord(intptr_t reference, ZTSystemWindowCallback callback)
{
    return new (std::nothrow) ZSSystemWindowRecord{reference, callback};
}

void DeleteSystemWindowRecord(void* record)
{
    delete static_cast<ZSSystemWindowRecord*>(record);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
