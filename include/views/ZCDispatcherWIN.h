#pragma once
// The dispatchers of plug-in views: they turn a view's window messages into
// event records and call the event handler the host installed.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindows.h"
#include "views/ZCEventData.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
class ZCStMemObj;
}
namespace PluginViewManager {

// The window messages the view layer handles (Win32 numbers).
constexpr uint32_t kMsgActivate = 0x0006;
constexpr uint32_t kMsgClose = 0x0010;
constexpr uint32_t kMsgCancelMode = 0x001F;
constexpr uint32_t kMsgDrawItem = 0x002B;
constexpr uint32_t kMsgMeasureItem = 0x002C;
constexpr uint32_t kMsgCommand = 0x0111;
constexpr uint32_t kMsgInitMenuPopup = 0x0117;
constexpr uint32_t kMsgEditControlColour = 0x0133;
constexpr uint32_t kMsgRightButtonDown = 0x0204;
constexpr uint32_t kMsgRightButtonUp = 0x0205;
constexpr uint32_t kMsgRightButtonDoubleClick = 0x0206;
constexpr uint32_t kMsgMouseWheel = 0x020A;
constexpr uint32_t kMsgDeviceChange = 0x0219;
constexpr uint32_t kMsgMouseHover = 0x02A1;
// The view layer's private messages.
constexpr uint32_t kMsgDisposeGUI = 1024;
constexpr uint32_t kMsgViewResized = 1027;
constexpr uint32_t kMsgTouchList = 1124;
constexpr uint32_t kMsgLongPress = 1125;
// A drop target's drop, apart from the shell's 0x233 so the drop point never
// decides: wParam the path's text, lParam the view point.
constexpr uint32_t kMsgDropTargetFile = 1126;

// For a view the owner is the view and the reference the one given at its
// creation; true when the event was consumed. For eEventTouch the record
// argument is the touch list (a Utils::ZCStMemObj of ZCTouchEvent records).
using ZTEventHandler = bool (*)(void* owner, ZEEventTypes kind, ZCEventData* record, void* reference);

class TOLVA_API ZCDispatcherAbs {
public:
    ZCDispatcherAbs() = default;
    ZCDispatcherAbs(const ZCDispatcherAbs& other) = default;
    ZCDispatcherAbs& operator=(const ZCDispatcherAbs& other) = default;
    virtual ~ZCDispatcherAbs();
    // Stores the three; 0.
    virtual int InstallEventHandler(void* owner, void* reference, ZTEventHandler handler);

    void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }
    ZTEventHandler GetHandler() const { return m_handler; }
    void* GetReference() const { return m_reference; }
    ZCEventData& GetEventData() { return m_eventData; }

protected:
    bool Call(ZEEventTypes kind, ZCEventData* record) const
    {
        return m_handler != nullptr && m_handler(m_owner, kind, record, m_reference);
    }

    ZCEventData m_eventData;
    ZTEventHandler m_handler = nullptr;
    void* m_reference = nullptr;
    void* m_owner = nullptr;
    int32_t m_unused = 3;
};

class TOLVA_API ZCDispatcherWIN : public ZCDispatcherAbs {
public:
    // Fills the record from the message and calls the handler; false without
    // a handler and for messages it does not report.
    virtual bool HandleEvent(const ZCEventMessage& message);
    // Kind 10 (click outside the window).
    virtual bool DoMouseClickOutsideWindow();
    // Kind 14 with the list as the record argument.
    virtual bool HandleTouch(Utils::ZCStMemObj& touchList);
    // Kind 9, the record untouched.
    bool Draw();
    // A shell drop (0x233 with a live drop handle, always finished) or a drop
    // target's: kind 1 with the path as the menu reference, then kind 10.
    bool DoDropFile(const Platform::WindowMessage& m);

    // The procedure of windows whose user data is a record whose second
    // word is a dispatcher (the creation parameter is that record).
    static intptr_t WindowEventHandler(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam);
    // The procedure of a text box's edit field: keys go to the dispatcher of
    // the control record in its user data, typed characters are filtered,
    // the rest goes to the procedure kept in its "EditBoxSubClassing" property.
    static intptr_t EditBoxEventHandler(Platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                                        intptr_t lParam);

private:
    bool MousePress(const Platform::WindowMessage& m, ZEMouseButton button);
    bool MouseRelease(const Platform::WindowMessage& m);
    bool Wheel(const Platform::WindowMessage& m);
    bool Paint(const Platform::WindowMessage& m);
    void KeyFields(const Platform::WindowMessage& m);
};

// The record WindowEventHandler expects: its second word is the dispatcher.
struct ZSDispatcherWindowRecord {
    void* first = nullptr;
    ZCDispatcherWIN* dispatcher = nullptr;
};

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
