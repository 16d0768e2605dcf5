#include "views/PluginViewManager.h"

#include "platform/PlatformDragDrop.h"
#include "platform/PlatformLifetime.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformModules.h"
#include "platform/PlatformWindowClasses.h"
#include "views/ZCPluginViewWin.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

constexpr uint32_t kChildViewStyle = 0x56000000;    // child, visible, clipping siblings and children
constexpr uint32_t kTopLevelViewStyle = 0x02000000; // clipping children
constexpr uint32_t kSystemWindowStyle = 0x10C80000; // visible, caption, system menu
// The system's error for a window handle that is no window.
constexpr unsigned long kInvalidWindowError = 1400;

struct ViewLayerState {
    std::recursive_mutex lock;
    ZTNativeDLLRefType* module = nullptr;
    std::vector<std::string> classes;
    std::string viewClass;
    std::string systemClass;
    Platform::FontObject* dialogFont = nullptr;
};

ViewLayerState& State()
{
    // Never destroyed: the library's shut-down may run after static objects end.
    return Platform::Defaults::NeverDestroyed<ViewLayerState>();
}

std::string ModuleLeaf(ZTNativeDLLRefType* module)
{
    std::string path;
    Platform::ModuleFilePath(module, path);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ZCPluginViewWin* ViewOf(ZSPluginView* view)
{
    return view == nullptr ? nullptr : ZCPluginViewWin::From(view);
}

bool OnCreatingThread(const ZCPluginViewWin& view)
{
    return tlThread::GetCurrentThreadRef() == view.creatingThread;
}

int SystemError()
{
    return ConvertErrorWIN(kInvalidWindowError);
}

// Releases a window's device context when the scope ends.
class ZCStWindowContext {
public:
    explicit ZCStWindowContext(Platform::WindowHandle window)
        : m_window(window), m_dc(Platform::GetWindowDeviceContext(window))
    {
    }
    ~ZCStWindowContext() { Release(); }
    ZCStWindowContext(const ZCStWindowContext&) = delete;
    ZCStWindowContext& operator=(const ZCStWindowContext&) = delete;
    Platform::DeviceContextHandle Get() const { return m_dc; }
    void Release()
    {
        if (m_dc != nullptr)
            Platform::ReleaseWindowDeviceContext(m_window, m_dc);
        m_dc = nullptr;
    }

private:
    Platform::WindowHandle m_window;
    Platform::DeviceContextHandle m_dc;
};

} // namespace

const char* GetHTMLWindowClassName()
{
    return "Tolva HTML Window Class";
}

const char* GetViewWindowClassName()
{
    return State().viewClass.c_str();
}

const char* GetSystemWindowClassName()
{
    return State().systemClass.c_str();
}

ZTNativeDLLRefType* GetInitModule()
{
    ViewLayerState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    return s.module;
}

int GetRuntimeEnviron()
{
    return 6;
}

int Init(ZTNativeDLLRefType* module, uint64_t /*options*/)
{
    return Detail::NoThrowCode([&] {
        ViewLayerState& s = State();
        std::lock_guard<std::recursive_mutex> lock(s.lock);
        if (module == s.module)
            return eNoErr;
        if (s.module)
            Dispose();
        s.module = module;
        const std::string leaf = ModuleLeaf(module);
        s.systemClass = leaf + " Tolva Native Window Class";
        s.viewClass = leaf + " Tolva OpenGL Window Class";
        const std::string names[] = {s.systemClass, s.viewClass, GetHTMLWindowClassName()};
        for (const std::string& name : names) {
            if (!Platform::RegisterWindowClass(name, module))
                return eGenericSystemError;
            s.classes.push_back(name);
        }
        if (!s.dialogFont)
            s.dialogFont = Platform::CreateFontObject("MS Shell Dlg", -12);
        return eNoErr;
    });
}

int Dispose()
{
    return Detail::NoThrowCode([&] {
        ViewLayerState& s = State();
        std::lock_guard<std::recursive_mutex> lock(s.lock);
        // Nothing the view layer started outlives it.
        ZCPluginViewWin::StopTouchTimer();
        RemoveAltKeyHook();
        int result = eNoErr;
        while (!s.classes.empty()) {
            if (!Platform::UnregisterWindowClass(s.classes.front(), s.module)) {
                result = eGenericSystemError;
                break;
            }
            s.classes.erase(s.classes.begin());
        }
        s.classes.clear();
        Platform::DeleteFontObject(s.dialogFont);
        s.dialogFont = nullptr;
        s.module = nullptr;
        return result;
    });
}

Platform::FontObject* DefaultDialogFont()
{
    ViewLayerState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    if (!s.dialogFont)
        s.dialogFont = Platform::CreateFontObject("MS Shell Dlg", -12);
    return s.dialogFont;
}

int CreatePluginView(const ZCPluginViewCreateOptions& options, ZSPluginView*& out)
{
    return Detail::NoThrowCode([&] {
        auto view = std::make_unique<ZCPluginViewWin>();
        view->dispatcher.InstallEventHandler(static_cast<ZSPluginView*>(view.get()), options.handlerReference,
                                             options.handler);
        Platform::WindowCreateParams params;
        {
            ViewLayerState& s = State();
            std::lock_guard<std::recursive_mutex> lock(s.lock);
            params.className = s.viewClass;
            params.module = s.module;
        }
        params.parent = options.parent;
        params.style = options.parent != nullptr ? kChildViewStyle : kTopLevelViewStyle;
        params.x = options.x;
        params.y = options.y;
        params.width = options.width;
        params.height = options.height;
        params.createParam = view.get();
        params.procedure = &ZCPluginViewWin::ViewProcedure;
        view->window = Platform::CreateWindowOfClass(params);
        if (view->window == nullptr)
            return eViewWindowNotCreated;
        // A view that is not handed out leaves no window behind.
        struct DestroyUnlessKept {
            Platform::WindowHandle window;
            bool keep = false;
            ~DestroyUnlessKept()
            {
                if (!keep) {
                    Platform::SetWindowUserData(window, 0);
                    Platform::DestroyWindow(window);
                }
            }
        } guard{view->window};

        {
            ZCStWindowContext dc(view->window);
            if (dc.Get() == nullptr)
                return eGenericSystemError;
            if (options.pixelFormat > 0 && !Platform::SetPixelFormat(dc.Get(), options.pixelFormat))
                return eGMNoPixelFormat;
            if (Platform::FontObject* font = State().dialogFont)
                Platform::SelectFont(dc.Get(), font);
            Platform::TextMetrics metrics;
            if (!Platform::GetTextMetrics(dc.Get(), metrics))
                return eGenericSystemError;
            if (metrics.height <= 0)
                return eGenericErr;
            view->lineHeight = static_cast<int16_t>(metrics.ascent + metrics.descent);
        }
        if (options.flags & (eViewCenterHorizontally | eViewCenterVertically)) {
            const int err = RepositionView(view.get(), ZCPoint2D<short>(options.x, options.y),
                                           (options.flags & eViewCenterHorizontally) != 0,
                                           (options.flags & eViewCenterVertically) != 0, true);
            if (err != eNoErr)
                return err;
        }
        Platform::SetWindowVisible(view->window, (options.flags & eViewCreateHidden) == 0);
        view->creatingThread = tlThread::GetCurrentThreadRef();
        guard.keep = true;
        out = view.release();
        return eNoErr;
    });
}

int DisposePluginView(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr || view->disposed)
        return eNoErr;
    view->disposed = true;
    // The long press would read this record.
    if (ZCPluginViewWin::staticTouchTimerView == view)
        ZCPluginViewWin::StopTouchTimer();
    RestoreSubclassedChildren(*view);
    if (Platform::WindowHandle window = view->window) {
        view->window = nullptr;
        // The drop target goes with the registry's reference, before the view.
        Platform::RevokeDropTarget(window);
        Platform::SetAcceptFiles(window, false);
        Platform::SetWindowUserData(window, 0);
        Platform::DestroyWindow(window);
    }
    // A handler of this view still runs: the outermost dispatch frees it.
    if (view->dispatchDepth == 0)
        delete view;
    return eNoErr;
}

int ShowPluginView(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    if (!OnCreatingThread(*view))
        return eGMWrongThread;
    return Platform::SetWindowVisible(view->window, true) ? eNoErr : eGenericErr;
}

int HidePluginView(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    if (!OnCreatingThread(*view))
        return eGMWrongThread;
    Platform::SetWindowVisible(view->window, false);
    return eNoErr;
}

int InvalidateRect(ZSPluginView* handle, const ZURect<int>& rect)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    if (!OnCreatingThread(*view))
        return eGMWrongThread;
    const Platform::WindowRect r{rect.left, rect.top, rect.right, rect.bottom};
    return Platform::InvalidateWindow(view->window, &r) ? eNoErr : eGenericSystemError;
}

int RenderNow(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    if (!OnCreatingThread(*view))
        return eGMWrongThread;
    // On the view's own thread the paint runs at once and cannot hang.
    if (!Platform::IsWindow(view->window))
        return eGenericSystemError;
    Platform::SendWindowMessage(view->window, Platform::kMsgPaint, 0, 0);
    return eNoErr;
}

int RepositionView(ZSPluginView* handle, const ZCPoint2D<short>& point, bool centerHorizontally, bool centerVertically,
                   bool repaint)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    Platform::WindowRect own;
    if (!Platform::GetWindowRectangle(view->window, own))
        return SystemError();
    const int32_t width = own.right - own.left;
    const int32_t height = own.bottom - own.top;
    int32_t x = point.x;
    int32_t y = point.y;
    if (centerHorizontally || centerVertically) {
        Platform::WindowHandle parent = Platform::GetWindowParent(view->window);
        if (parent == nullptr)
            return eViewCenteringWithoutParent;
        Platform::WindowRect outer;
        if (!Platform::GetWindowRectangle(parent, outer))
            return SystemError();
        if (centerHorizontally)
            x = static_cast<int32_t>(std::trunc(((outer.right - outer.left) - width) * 0.5));
        if (centerVertically)
            y = static_cast<int32_t>(std::trunc(((outer.bottom - outer.top) - height) * 0.5));
    }
    if (!Platform::MoveWindow(view->window, x, y, width, height))
        return SystemError();
    if (repaint)
        Platform::InvalidateWindow(view->window, nullptr);
    return eNoErr;
}

int ResizeView(ZSPluginView* handle, uint16_t width, uint16_t height, bool /*flag*/)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr || view->window == nullptr)
        return eViewNoView;
    Platform::WindowRect own;
    if (!Platform::GetWindowRectangle(view->window, own))
        return eViewSystemCallFailed;
    // The placement lies in the parent's client area.
    Platform::WindowPoint corner{own.left, own.top};
    if (Platform::WindowHandle parent = Platform::GetWindowParent(view->window))
        Platform::ScreenToClient(parent, corner);
    return Platform::MoveWindow(view->window, corner.x, corner.y, width, height) ? eNoErr : eViewSystemCallFailed;
}

int GetViewBounds(ZSPluginView* handle, ZURect<int>& bounds)
{
    ZCPluginViewWin* view = ViewOf(handle);
    bounds = ZURect<int>();
    if (view == nullptr)
        return eNoErr;
    Platform::WindowRect client;
    if (!Platform::GetClientRectangle(view->window, client))
        return eViewSystemCallFailed;
    bounds = ZURect<int>(client.top, client.left, client.bottom, client.right);
    return eNoErr;
}

int GetNativeView(ZSPluginView* handle, Platform::WindowHandle& window)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eUninitalized;
    window = view->window;
    return eNoErr;
}

int GetNativeParentView(ZSPluginView* handle, Platform::WindowHandle& window)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eUninitalized;
    Platform::WindowHandle parent = Platform::GetWindowParent(view->window);
    if (parent == nullptr)
        return eUninitalized;
    window = parent;
    return eNoErr;
}

int EnableWindowEvents(bool enable, ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    Platform::EnableWindow(view->window, enable);
    return Platform::IsWindowEnabled(view->window) == enable ? eNoErr : eViewSystemCallFailed;
}

namespace {
int ConvertPoint(ZSPluginView* handle, const ZCPoint2D<short>& point, ZCPoint2D<short>& out, bool toLocal)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    Platform::WindowPoint p{point.x, point.y};
    const bool ok = toLocal ? Platform::ScreenToClient(view->window, p) : Platform::ClientToScreen(view->window, p);
    if (!ok)
        return SystemError();
    out = ZCPoint2D<short>(static_cast<short>(p.x), static_cast<short>(p.y));
    return eNoErr;
}
} // namespace

int PVMGlobalToLocal(ZSPluginView* view, const ZCPoint2D<short>& point, ZCPoint2D<short>& out)
{
    return ConvertPoint(view, point, out, true);
}

int PVMLocalToGlobal(ZSPluginView* view, const ZCPoint2D<short>& point, ZCPoint2D<short>& out)
{
    return ConvertPoint(view, point, out, false);
}

int PVMSetCapture(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eMemNullPointer;
    Platform::SetCaptureWindow(view->window);
    return eNoErr;
}

int PVMReleaseCapture()
{
    return Platform::ReleaseCaptureWindow() ? eNoErr : SystemError();
}

tlThread::ZCThreadRef GetThreadWhereViewWasCreated(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    return view == nullptr ? tlThread::ZCThreadRef() : view->creatingThread;
}

int SendMessageToMainThreadViewSizeChanged(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    if (view == nullptr)
        return eViewNoView;
    return Platform::PostWindowMessage(view->window, kMsgViewResized, 0, 0) ? eNoErr : eViewSystemCallFailed;
}

namespace {
int VirtualKeyOf(ZEModifier modifier)
{
    switch (modifier) {
    case eModifierControl:
        return Platform::kVirtualKeyControl;
    case eModifierWindowsKey:
        return Platform::kVirtualKeyLeftWindows;
    case eModifierShift:
        return Platform::kVirtualKeyShift;
    case eModifierAlt:
        return Platform::kVirtualKeyAlt;
    default:
        return 0;
    }
}
} // namespace

bool GetModifierKeyState(ZEModifier modifier)
{
    const int key = VirtualKeyOf(modifier);
    return key != 0 && Platform::GetAsyncKeyState(key) < 0;
}

int FlipModifierKey(ZEModifier modifier, bool& pressed)
{
    const int key = VirtualKeyOf(modifier);
    if (key == 0)
        return eGenericErr;
    const bool held = Platform::GetAsyncKeyState(key) < 0;
    if (!Platform::SendKeyInput(key, held))
        return eGenericErr;
    pressed = !held;
    return eNoErr;
}

void Pack(uint16_t a, uint16_t b, uint32_t& packed)
{
    packed = static_cast<uint32_t>(a) * 65536u + b;
}

void UnPack(uint16_t& a, uint16_t& b, uint32_t packed)
{
    a = static_cast<uint16_t>(packed >> 16);
    b = static_cast<uint16_t>(packed & 0xFFFF);
}

int16_t GetViewLineHeight(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    return view == nullptr ? 0 : view->lineHeight;
}

ZCDispatcherWIN* GetViewDispatcher(ZSPluginView* handle)
{
    ZCPluginViewWin* view = ViewOf(handle);
    return view == nullptr ? nullptr : &view->dispatcher;
}

int LockPluginView(ZSPluginView*)
{
    return eNoErr;
}

int UnlockPluginView(ZSPluginView*)
{
    return eNoErr;
}

int StartCVDisplayLink(ZSPluginView*)
{
    return eNoErr;
}

int StopCVDisplayLink(ZSPluginView*)
{
    return eNoErr;
}

int StartEvents(ZSPluginView*, void**, void**)
{
    return eNoErr;
}

int StopEvents(ZSPluginView*)
{
    return eNoErr;
}

double GetRetinaScaleFactor(ZSPluginView*)
{
    return 1.0;
}

int CreateSystemWindow(const ZCSystemWindowCreateOptions& options, ZCPluginNativeView& window)
{
    return Detail::NoThrowCode([&] {
        Platform::WindowRect rect{options.x, options.y, options.x + options.width, options.y + options.height};
        if (!Platform::AdjustWindowRect(rect, kSystemWindowStyle))
            return eGenericErr;
        void* record = NewSystemWindowRecord(options.reference, options.callback);
        if (record == nullptr)
            return eMemNewFailed;
        Platform::WindowCreateParams params;
        {
            ViewLayerState& s = State();
            std::lock_guard<std::recursive_mutex> lock(s.lock);
            params.className = s.systemClass;
            params.module = s.module;
        }
        params.title = options.title.c_str();
        params.parent = options.parent;
        params.style = kSystemWindowStyle;
        params.x = rect.left;
        params.y = rect.top;
        params.width = rect.right - rect.left;
        params.height = rect.bottom - rect.top;
        params.createParam = record;
        params.procedure = &ZCPluginViewWin::SystemWindowProcedure;
        Platform::WindowHandle made = Platform::CreateWindowOfClass(params);
        if (made == nullptr) {
            DeleteSystemWindowRecord(record);
            return eViewWindowNotCreated;
        }
        window = made;
        return eNoErr;
    });
}

int DisposeSystemWindow(ZCPluginNativeView window)
{
    Platform::DestroyWindow(window);
    return eNoErr;
}

int GetSystemWindowTitle(ZCPluginNativeView window, char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0 || !Platform::IsWindow(window))
        return eGenericErr;
    return Detail::NoThrowCode([&] {
        const std::string title = Platform::GetWindowTitle(window);
        const std::size_t n = std::min(title.size(), capacity - 1);
        std::memcpy(text, title.data(), n);
        text[n] = 0;
        return eNoErr;
    });
}

int UpdateSystemWindowTitle(ZCPluginNativeView window, const char* text)
{
    return Detail::NoThrowCode(
        [&] { return Platform::SetWindowTitle(window, text != nullptr ? text : "") ? eNoErr : eGenericErr; });
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
