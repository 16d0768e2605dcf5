#include "views/ZCDispatcherWIN.h"

#include "foundation/ZCStMemObj.h"
#include "platform/PlatformDragDrop.h"
#include "platform/PlatformGDI.h"
#include "views/ZCPluginViewWin.h"

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

using Platform::WindowMessage;

ZCEventData::Point LocationOf(intptr_t lParam)
{
    const auto bits = static_cast<uint32_t>(lParam);
    return ZCEventData::Point(static_cast<short>(bits & 0xFFFF), static_cast<short>(bits >> 16));
}

} // namespace

ZCDispatcherAbs::~ZCDispatcherAbs() = default;

int ZCDispatcherAbs::InstallEventHandler(void* owner, void* reference, ZTEventHandler handler)
{
    m_owner = owner;
    m_reference = reference;
    m_handler = handler;
    return 0;
}

bool ZCDispatcherWIN::DoMouseClickOutsideWindow()
{
    return Call(eEventClickOutsideWindow, &m_eventData);
}

bool ZCDispatcherWIN::HandleTouch(Utils::ZCStMemObj& touchList)
{
    return Call(eEventTouch, reinterpret_cast<ZCEventData*>(&touchList));
}

bool ZCDispatcherWIN::DoDropFile(const WindowMessage& m)
{
    if ((m.message & 0xFFFF) == kMsgDropTargetFile) {
        m_eventData.SetMenuRef(reinterpret_cast<void*>(m.wParam));
        m_eventData.SetMouseLocation(LocationOf(m.lParam));
        m_eventData.UpdateKeyModifiersStateFromSys();
        Call(eEventMouseUp, &m_eventData);
    } else {
        auto drop = reinterpret_cast<Platform::DropHandle>(m.wParam);
        if (!Platform::IsLiveDropHandle(drop))
            return false;
        char path[260];
        Platform::WindowPoint at;
        if (Platform::DropFileCount(drop) == 1 && Platform::DropFilePath(drop, 0, path, sizeof path) != 0 &&
            Platform::DropPoint(drop, at)) {
            m_eventData.SetMenuRef(path);
            m_eventData.SetMouseLocation(ZCEventData::Point(static_cast<short>(at.x), static_cast<short>(at.y)));
            m_eventData.UpdateKeyModifiersStateFromSys();
            Call(eEventMouseUp, &m_eventData);
        }
        Platform::FinishDrop(drop);
    }
    // The path lives only during the call.
    const bool consumed = DoMouseClickOutsideWindow();
    m_eventData.SetMenuRef(nullptr);
    return consumed;
}

bool ZCDispatcherWIN::Draw()
{
    return Call(eEventUpdate, &m_eventData);
}

void ZCDispatcherWIN::KeyFields(const WindowMessage& m)
{
    m_eventData.UpdateKeyModifiersStateFromSys();
    m_eventData.SetKeyCode(ConvertVirtualKeyToKeyCode(static_cast<uint32_t>(m.wParam)));
    m_eventData.SetKeyChar(GetKeyCharForVirtualKey(static_cast<uint32_t>(m.wParam)));
}

bool ZCDispatcherWIN::Paint(const WindowMessage& m)
{
    Platform::WindowRect update;
    if (Platform::GetUpdateRectangle(m.window, update))
        m_eventData.SetRect(ZCEventData::Rect(static_cast<short>(update.top), static_cast<short>(update.left),
                                              static_cast<short>(update.bottom), static_cast<short>(update.right)));
    else if (!Platform::IsWindow(m.window))
        m_eventData.Reset();
    Platform::PaintRecord paint;
    Platform::BeginPaint(m.window, paint);
    const bool consumed = Call(eEventUpdate, &m_eventData);
    if (paint.dc != nullptr)
        Platform::EndPaint(m.window, paint);
    return consumed;
}

bool ZCDispatcherWIN::MousePress(const WindowMessage& m, ZEMouseButton button)
{
    const bool* held = m_eventData.GetMouseButtonPressed();
    if ((button == eMouseButtonLeft && held[eMouseButtonRight]) ||
        (button == eMouseButtonRight && held[eMouseButtonLeft]) ||
        (button == eMouseButtonMiddle && (held[eMouseButtonLeft] || held[eMouseButtonRight])))
        return false;
    Platform::SetFocusWindow(m.window);
    // Taking the focus ran its own messages through this record.
    m_eventData.SetSystemMsg(ZCEventMessage(m));
    const ZCEventData::Point at = LocationOf(m.lParam);
    m_eventData.SetMouseClickCount(eClickSingle);
    m_eventData.SetMouseLocation(at);
    m_eventData.SetMouseDownLocation(at);
    m_eventData.UpdateKeyModifiersStateFromSys();
    m_eventData.SetCursorHiddenByDifferentGUI(false);
    m_eventData.ResetMouseButtonState();
    m_eventData.SetMouseButtonPressed(button, true);
    m_eventData.SetKeyCode(eKeyNone);
    const bool consumed = Call(eEventMouseDown, &m_eventData);
    // A modal window opened by the handler took the release: report it now.
    if (m_eventData.GetModalWindowOnMouseDownFlag() && Platform::IsWindow(m.window)) {
        m_eventData.SetModalWindowOnMouseDownFlag(false);
        WindowMessage up = m;
        up.message = button == eMouseButtonRight ? kMsgRightButtonUp : Platform::kMsgLeftButtonUp;
        return MouseRelease(up);
    }
    return consumed;
}

bool ZCDispatcherWIN::MouseRelease(const WindowMessage& m)
{
    m_eventData.SetMouseLocation(LocationOf(m.lParam));
    m_eventData.UpdateKeyModifiersStateFromSys();
    m_eventData.SetKeyCode(eKeyNone);
    const bool consumed = Call(eEventMouseUp, &m_eventData);
    m_eventData.SetMouseClickCount(eClickNone);
    m_eventData.ResetMouseButtonState();
    return consumed;
}

bool ZCDispatcherWIN::Wheel(const WindowMessage& m)
{
    int steps = static_cast<int16_t>(static_cast<uint16_t>(m.wParam >> 16)) / 120;
    if (Platform::GetWheelScrollLines() == Platform::kWheelScrollPage)
        steps *= 10;
    const ZCEventData::Point screen = LocationOf(m.lParam);
    Platform::WindowPoint p{screen.x, screen.y};
    if (!Platform::ScreenToClient(m.window, p))
        p = Platform::WindowPoint{};
    m_eventData.SetMouseLocation(ZCEventData::Point(static_cast<short>(p.x), static_cast<short>(p.y)));
    m_eventData.SetMouseWheelDelta(steps);
    m_eventData.UpdateKeyModifiersStateFromSys();
    m_eventData.SetMouseWheelAxis(m_eventData.GetKeyModifiers()[eModifierShift] ? eMouseWheelHorizontal
                                                                                : eMouseWheelVertical);
    return Call(eEventMouseWheel, &m_eventData);
}

bool ZCDispatcherWIN::HandleEvent(const ZCEventMessage& message)
{
    const WindowMessage* os = message.GetOSMessage();
    if (m_handler == nullptr || os == nullptr)
        return false;
    const WindowMessage m = *os;
    m_eventData.SetSystemMsg(message);
    switch (m.message & 0xFFFF) {
    case kMsgActivate:
        if (m.wParam != 0)
            return false;
        return Call(eEventWindowDeactivated, &m_eventData);
    case Platform::kMsgPaint:
        return Paint(m);
    case kMsgClose:
        return Call(eEventWindowClose, &m_eventData);
    case kMsgCancelMode: {
        const bool* held = m_eventData.GetMouseButtonPressed();
        if (!held[0] && !held[1] && !held[2])
            return false;
        m_eventData.SetMouseLocation(ZCEventData::Point(32767, 32767));
        m_eventData.UpdateKeyModifiersStateFromSys();
        m_eventData.SetKeyCode(eKeyNone);
        const bool consumed = Call(eEventMouseUp, &m_eventData);
        m_eventData.SetMouseClickCount(eClickNone);
        m_eventData.ResetMouseButtonState();
        return consumed;
    }
    case Platform::kMsgSysKeyDown:
        InstallAltKeyHook();
        [[fallthrough]];
    case Platform::kMsgKeyDown:
        KeyFields(m);
        return Call(eEventKeyDown, &m_eventData);
    case Platform::kMsgKeyUp:
    case Platform::kMsgSysKeyUp:
        KeyFields(m);
        return Call(eEventKeyUp, &m_eventData);
    case kMsgCommand:
        if (((m.wParam >> 16) & 0xFFFF) != 0)
            return false;
        m_eventData.UpdateKeyModifiersStateFromSys();
        m_eventData.SetCommand(static_cast<short>(m.wParam & 0xFFFF));
        return Call(eEventCommand, &m_eventData);
    case kMsgInitMenuPopup:
        m_eventData.SetMenuRef(reinterpret_cast<void*>(m.wParam));
        return Call(eEventBeforeMenuShows, &m_eventData);
    case Platform::kMsgMouseMove:
        m_eventData.SetMouseLocation(LocationOf(m.lParam));
        m_eventData.UpdateKeyModifiersStateFromSys();
        return Call(eEventMouseMove, &m_eventData);
    case Platform::kMsgLeftButtonDown:
        return MousePress(m, eMouseButtonLeft);
    case kMsgRightButtonDown:
        return MousePress(m, eMouseButtonRight);
    case Platform::kMsgLeftButtonUp:
    case kMsgRightButtonUp:
        return MouseRelease(m);
    case Platform::kMsgLeftButtonDoubleClick:
    case kMsgRightButtonDoubleClick:
        m_eventData.SetMouseClickCount(eClickDouble);
        m_eventData.SetMouseLocation(LocationOf(m.lParam));
        m_eventData.UpdateKeyModifiersStateFromSys();
        m_eventData.ResetMouseButtonState();
        m_eventData.SetMouseButtonPressed(
            (m.message & 0xFFFF) == kMsgRightButtonDoubleClick ? eMouseButtonRight : eMouseButtonLeft, true);
        return Call(eEventMouseDown, &m_eventData);
    case kMsgMouseWheel:
        return Wheel(m);
    case kMsgDeviceChange:
        return Call(eEventDeviceChange, &m_eventData);
    case Platform::kMsgKillFocus:
        return DoMouseClickOutsideWindow();
    case kMsgDisposeGUI:
        return Call(eEventDisposeGUI, &m_eventData);
    case kMsgViewResized:
        return Call(eEventViewResized, &m_eventData);
    case Platform::kMsgDropFiles:
    case kMsgDropTargetFile:
        return DoDropFile(m);
    default:
        return false;
    }
}

intptr_t ZCDispatcherWIN::WindowEventHandler(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                             intptr_t lParam)
{
    if (message == Platform::kMsgCreate) {
        const auto* create = reinterpret_cast<const Platform::WindowCreateRecord*>(lParam);
        auto* record = create != nullptr ? static_cast<ZSDispatcherWindowRecord*>(create->createParam) : nullptr;
        Platform::SetWindowUserData(window, reinterpret_cast<intptr_t>(record));
        if (record != nullptr && record->dispatcher != nullptr &&
            Platform::GetWindowUserData(window) == reinterpret_cast<intptr_t>(record))
            record->dispatcher->SetOwner(record);
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    if (message == Platform::kMsgDestroy)
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    auto* record = reinterpret_cast<ZSDispatcherWindowRecord*>(Platform::GetWindowUserData(window));
    ZCDispatcherWIN* dispatcher = record != nullptr ? record->dispatcher : nullptr;
    Platform::WindowMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    const bool consumed = dispatcher != nullptr && dispatcher->HandleEvent(ZCEventMessage(m));
    if (message == kMsgClose) {
        if (!consumed)
            Platform::PostQuitMessage(0);
        return 0;
    }
    if (message == kMsgDrawItem || message == kMsgMeasureItem) {
        if (consumed)
            return 0;
        if (Platform::WindowHandle above = Platform::GetWindowParent(Platform::GetWindowParent(window)))
            Platform::SendWindowMessage(above, message, wParam, lParam);
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
    return consumed ? 0 : Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
