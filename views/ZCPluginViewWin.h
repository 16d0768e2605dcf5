#pragma once
// Inside the view layer only: the record behind a ZSPluginView, the window
// procedures of views and system windows, and the process-wide touch timer.
#include "foundation/ZCTimer.h"
#include "foundation/tlThread.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"
#include "views/ZCDispatcherWIN.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// The opaque handle; every one is a PluginViewManager::ZCPluginViewWin.
struct ZSPluginView {
protected:
    ZSPluginView() = default;
};

namespace PluginViewManager {

// Where a touch went down, for the long press.
struct ZSLongPressData {
    Platform::WindowHandle window = nullptr;
    int32_t x = 0; // screen hundredths of a pixel
    int32_t y = 0;
    uint32_t id = 0;
};

class ZCPluginViewWin final : public ZSPluginView {
public:
    static ZCPluginViewWin* From(ZSPluginView* view) { return static_cast<ZCPluginViewWin*>(view); }

    Platform::WindowHandle window = nullptr;
    ZCDispatcherWIN dispatcher;
    ZSLongPressData longPress;
    tlThread::ZCThreadRef creatingThread;
    int16_t lineHeight = 0;
    // Dispatches of this view now running; a view disposed inside one is
    // freed when the outermost returns.
    int dispatchDepth = 0;
    bool disposed = false;
    // The copy of the message the outermost dispatch hands over.
    ZCEventMessage message;

    // The long press: one timer for all views, and the view whose data it uses.
    static Utils::ZTTimerRef staticTouchTimer;
    static ZCPluginViewWin* staticTouchTimerView;
    static void TouchTimerCallback(intptr_t view);
    static void StopTouchTimer();

    static intptr_t ViewProcedure(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t SystemWindowProcedure(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam);

private:
    intptr_t HandleTouchMessage(uintptr_t count, intptr_t handle);
    bool Dispatch(const Platform::WindowMessage& m);
};

// Keeps a view record alive across a call of its handler.
class ZCStViewDispatch {
public:
    explicit ZCStViewDispatch(ZCPluginViewWin* view) : m_view(view) { ++m_view->dispatchDepth; }
    ~ZCStViewDispatch();
    ZCStViewDispatch(const ZCStViewDispatch&) = delete;
    ZCStViewDispatch& operator=(const ZCStViewDispatch&) = delete;

private:
    ZCPluginViewWin* m_view;
};

// The Alt-key hook, removed by Dispose.
void InstallAltKeyHook();
void RemoveAltKeyHook();

// The record a system window keeps in its user data.
void* NewSystemWindowRecord(intptr_t reference, ZTSystemWindowCallback callback);
void DeleteSystemWindowRecord(void* record);

namespace Internal {
// Tests: touch lists made and not yet freed.
TOLVA_API int LiveTouchLists();
} // namespace Internal

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
