#pragma once
// Plug-in views and system windows: start-up and shut-down of the view
// layer, creation of the views a host asks for, their geometry, input state
// and the windows' titles. Every view operation runs on the thread that
// created the view; show, hide, invalidate and render check it.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"
#include "foundation/tlThread.h"
#include "platform/PlatformWindows.h"
#include "views/ZCDispatcherWIN.h"
#include "views/ZCEventData.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE
struct ZTNativeDLLRefType;
namespace PluginViewManager {

// The view layer's codes (the shared table names none of them).
constexpr int eViewCenteringWithoutParent = -13003;
constexpr int eViewWindowNotCreated = -13004;
constexpr int eViewNoView = -13010;
constexpr int eViewSystemCallFailed = -13011;

// A system window is its native window.
using ZCPluginNativeView = Platform::WindowHandle;

enum ZEPluginViewCreateFlags : uint32_t {
    eViewCenterHorizontally = 1,
    eViewCenterVertically = 2,
    eViewCreateHidden = 8,
};

// Filled by the host; the field order is fixed, the pointers pointer-sized.
struct ZCPluginViewCreateOptions {
    uint32_t flags = 0;
    Platform::WindowHandle parent = nullptr; // null: a top-level view
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint32_t unread1 = 0;
    uint32_t unread2 = 0;
    ZTEventHandler handler = nullptr;
    uint32_t unread3 = 0;
    uint32_t unread4 = 0;
    void* handlerReference = nullptr;
    int32_t pixelFormat = 0; // 0 or less: none set
};
static_assert(offsetof(ZCPluginViewCreateOptions, parent) == 8 && offsetof(ZCPluginViewCreateOptions, x) == 16);
static_assert(offsetof(ZCPluginViewCreateOptions, height) == 22 && offsetof(ZCPluginViewCreateOptions, unread1) == 24);
static_assert(offsetof(ZCPluginViewCreateOptions, handler) == 32 && offsetof(ZCPluginViewCreateOptions, unread3) == 40);
static_assert(offsetof(ZCPluginViewCreateOptions, handlerReference) == 48 &&
              offsetof(ZCPluginViewCreateOptions, pixelFormat) == 56);
static_assert(sizeof(ZCPluginViewCreateOptions) == 64);

// A host function of the execution-callback form.
using ZTSystemWindowCallback = int (*)(int operation, intptr_t reference, void* first, void* second, void* result);
// The close request a system window passes to its host callback.
constexpr int kSystemWindowCloseOperation = 87;
constexpr intptr_t kSystemWindowCloseMarker = 424242;

struct ZCSystemWindowCreateOptions {
    Platform::WindowHandle parent = nullptr;
    int16_t width = 0; // of the client area
    int16_t height = 0;
    int16_t x = 0;
    int16_t y = 0;
    ZCFixedString<127> title;
    intptr_t reference = 0;
    ZTSystemWindowCallback callback = nullptr;
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ZCSystemWindowCreateOptions, width) == 8 && offsetof(ZCSystemWindowCreateOptions, y) == 14);
static_assert(offsetof(ZCSystemWindowCreateOptions, title) == 16);
static_assert(offsetof(ZCSystemWindowCreateOptions, reference) == 16 + sizeof(ZCFixedString<127>));
static_assert(offsetof(ZCSystemWindowCreateOptions, callback) == 24 + sizeof(ZCFixedString<127>));
#pragma GCC diagnostic pop

// 0 at once for the module already kept; another module is first disposed.
// Registers "<module leaf> Tolva Native Window Class", "<module leaf> Tolva
// OpenGL Window Class" and the HTML window class and creates the default
// dialog font; -2000 when a registration fails. The options are not read.
TOLVA_API int Init(ZTNativeDLLRefType* module, uint64_t options);
// Stops the long-press timer and the Alt-key hook, unregisters what Init
// registered and deletes the font; -2000 when an unregistration fails (the
// font is deleted and the module forgotten anyway).
TOLVA_API int Dispose();
// What Init keeps (tests and the view layer).
TOLVA_API ZTNativeDLLRefType* GetInitModule();
TOLVA_API const char* GetHTMLWindowClassName();
// The class names of the current module ("" before Init).
TOLVA_API const char* GetViewWindowClassName();
TOLVA_API const char* GetSystemWindowClassName();
// Always 6.
TOLVA_API int GetRuntimeEnviron();

// On failure the out view is left unchanged and nothing is left behind.
TOLVA_API int CreatePluginView(const ZCPluginViewCreateOptions& options, ZSPluginView*& view);
// Destroys the window at once; the record goes when the last dispatch of
// the view returns. Null: 0.
TOLVA_API int DisposePluginView(ZSPluginView* view);
TOLVA_API int ShowPluginView(ZSPluginView* view);
TOLVA_API int HidePluginView(ZSPluginView* view);
TOLVA_API int InvalidateRect(ZSPluginView* view, const ZURect<int>& rect);
TOLVA_API int RenderNow(ZSPluginView* view);
TOLVA_API int RepositionView(ZSPluginView* view, const ZCPoint2D<short>& point, bool centerHorizontally,
                             bool centerVertically, bool repaint);
TOLVA_API int ResizeView(ZSPluginView* view, uint16_t width, uint16_t height, bool flag);
TOLVA_API int GetViewBounds(ZSPluginView* view, ZURect<int>& bounds);
TOLVA_API int GetNativeView(ZSPluginView* view, Platform::WindowHandle& window);
TOLVA_API int GetNativeParentView(ZSPluginView* view, Platform::WindowHandle& window);
TOLVA_API int EnableWindowEvents(bool enable, ZSPluginView* view);
TOLVA_API int PVMGlobalToLocal(ZSPluginView* view, const ZCPoint2D<short>& point, ZCPoint2D<short>& out);
TOLVA_API int PVMLocalToGlobal(ZSPluginView* view, const ZCPoint2D<short>& point, ZCPoint2D<short>& out);
TOLVA_API int PVMSetCapture(ZSPluginView* view);
TOLVA_API int PVMReleaseCapture();
TOLVA_API tlThread::ZCThreadRef GetThreadWhereViewWasCreated(ZSPluginView* view);
// From any thread: the view hears kind 15 on its own thread.
TOLVA_API int SendMessageToMainThreadViewSizeChanged(ZSPluginView* view);
TOLVA_API bool GetModifierKeyState(ZEModifier modifier);
TOLVA_API int FlipModifierKey(ZEModifier modifier, bool& pressed);
TOLVA_API void Pack(uint16_t a, uint16_t b, uint32_t& packed);
TOLVA_API void UnPack(uint16_t& a, uint16_t& b, uint32_t packed);
// The line height (ascent plus descent) of the view's font.
TOLVA_API int16_t GetViewLineHeight(ZSPluginView* view);
// The view's dispatcher (null for a null view).
TOLVA_API ZCDispatcherWIN* GetViewDispatcher(ZSPluginView* view);

TOLVA_API int LockPluginView(ZSPluginView* view);
TOLVA_API int UnlockPluginView(ZSPluginView* view);
TOLVA_API int StartCVDisplayLink(ZSPluginView* view);
TOLVA_API int StopCVDisplayLink(ZSPluginView* view);
TOLVA_API int StartEvents(ZSPluginView* view, void** first, void** second);
TOLVA_API int StopEvents(ZSPluginView* view);
TOLVA_API double GetRetinaScaleFactor(ZSPluginView* view);

TOLVA_API int CreateSystemWindow(const ZCSystemWindowCreateOptions& options, ZCPluginNativeView& window);
TOLVA_API int DisposeSystemWindow(ZCPluginNativeView window);
// Copies at most capacity - 1 bytes and a NUL.
TOLVA_API int GetSystemWindowTitle(ZCPluginNativeView window, char* text, std::size_t capacity);
TOLVA_API int UpdateSystemWindowTitle(ZCPluginNativeView window, const char* text);

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
