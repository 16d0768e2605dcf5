#pragma once
// The record every input event of a plug-in view travels in, the event
// kinds, the modifier, button, wheel and click enumerations, and the
// translation of virtual keys into the library's key codes. The host and the
// plug-in modules are built against these declarations: field order and
// widths are fixed (pinned below).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "platform/PlatformWindows.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// The opaque handle of a plug-in view.
struct ZSPluginView;

enum ZEModifier : int32_t {
    eModifierNone = -1,
    eModifierControl = 0,
    eModifierWindowsKey = 1,
    eModifierShift = 2,
    eModifierAlt = 3,
};
constexpr int kModifierCount = 4;

namespace PluginViewManager {

enum ZEMouseButton : int32_t { eMouseButtonLeft = 0, eMouseButtonMiddle = 1, eMouseButtonRight = 2 };
constexpr int kMouseButtonCount = 3;

enum ZEMouseWheel : int32_t { eMouseWheelHorizontal = 0, eMouseWheelVertical = 1, eMouseWheelNone = 2 };

enum ZEClickCount : int32_t { eClickNone = 0, eClickSingle = 1, eClickDouble = 2, eClickTouch = 4 };

enum ZEEventTypes : int32_t {
    eEventMouseDown = 0,
    eEventMouseUp = 1,
    eEventMouseMove = 2,
    eEventMouseWheel = 3,
    eEventKeyDown = 4,
    eEventKeyUp = 5,
    eEventCommand = 6,
    eEventWindowDeactivated = 7,
    eEventWindowClose = 8,
    eEventUpdate = 9,
    eEventClickOutsideWindow = 10,
    eEventBeforeMenuShows = 11,
    eEventDeviceChange = 12,
    eEventDisposeGUI = 13,
    eEventTouch = 14,
    eEventViewResized = 15,
};

enum ZEKeyCode : int32_t {
    eKeyNone = 0,
    eKeyEscape = 1,
    eKeyBackspace = 2,
    eKeyTab = 3,
    eKeyReturn = 4,
    eKeyClear = 5,
    eKeyEnter = 6, // the keypad's; never made by the translation below
    eKeyUp = 7,
    eKeyDown = 8,
    eKeyLeft = 9,
    eKeyRight = 10,
    eKeyHelp = 11,
    eKeyHome = 12,
    eKeyPageUp = 13,
    eKeyPageDown = 14,
    eKeyDelete = 15,
    eKeyEnd = 16,
    eKeyF1 = 17, // F1..F15 are 17..31
    eKeyF15 = 31,
    eKeyNumPad0 = 32, // keypad 0..9 are 32..41
    eKeyNumPad9 = 41,
    eKeySpace = 42,
};

// The library key code of a virtual key (its low 16 bits); 0 for keys
// without one and for codes beyond the 256-entry table.
TOLVA_API ZEKeyCode ConvertVirtualKeyToKeyCode(uint32_t virtualKey);
// The low byte of the unshifted character of a virtual key; 0 for none.
TOLVA_API char GetKeyCharForVirtualKey(uint32_t virtualKey);

// Owns one heap block holding a copy of a native window message.
class TOLVA_API ZCEventMessage {
public:
    ZCEventMessage();
    explicit ZCEventMessage(const Platform::WindowMessage& message);
    ZCEventMessage(const ZCEventMessage& other);
    ZCEventMessage& operator=(const ZCEventMessage& other);
    ~ZCEventMessage();

    // The block's address; null only when it could not be allocated.
    Platform::WindowMessage* GetOSMessage() const { return m_message; }
    void SetOSMessage(const Platform::WindowMessage& message);

private:
    Platform::WindowMessage* m_message;
};

class TOLVA_API ZCEventData {
public:
    using Point = ZCPoint2D<short>;
    using Rect = ZURect<short>;

    ZCEventData();
    ZCEventData(const ZCEventData& other) = default;
    ZCEventData& operator=(const ZCEventData& other) = default;
    virtual ~ZCEventData();

    // Clears the per-event fields and reads the modifiers; keeps the
    // rectangle, control id, command, mouse-down location, both offsets, the
    // system message and the OS event.
    void Reset();
    // Reads Shift, Alt, Control and either Windows key from the calling
    // thread's keyboard state.
    void UpdateKeyModifiersStateFromSys();

    const Rect& GetRect() const { return m_rect; }
    void SetRect(const Rect& rect) { m_rect = rect; }
    short GetControlID() const { return m_controlID; }
    void SetControlID(short id) { m_controlID = id; }
    short GetCommand() const { return m_command; }
    void SetCommand(short command) { m_command = command; }

    const Point& GetMouseDownLocation() const { return m_mouseDownLocation; }
    void SetMouseDownLocation(const Point& p) { m_mouseDownLocation = p; }
    const Point& GetMouseLocation() const { return m_mouseLocation; }
    // Sets the old location too, so the next delta starts here.
    void SetMouseLocation(const Point& p)
    {
        m_mouseLocation = p;
        m_mouseOldLocation = p;
    }
    const Point& GetMouseOldLocation() const { return m_mouseOldLocation; }
    void SetMouseOldLocation(const Point& p) { m_mouseOldLocation = p; }
    const Point& GetMouseDelta() const { return m_mouseDelta; }
    void SetMouseDelta(const Point& p) { m_mouseDelta = p; }
    // Upward movement gives a positive y; the old location becomes the current.
    void CalcMouseDelta();
    Point GetMouseDistanceFromDragStart() const;

    ZEMouseWheel GetMouseWheelAxis() const { return m_wheelAxis; }
    void SetMouseWheelAxis(ZEMouseWheel axis) { m_wheelAxis = axis; }
    int32_t GetMouseWheelDelta() const { return m_wheelDelta; }
    void SetMouseWheelDelta(int32_t delta) { m_wheelDelta = delta; }
    // Events the GUI makes from touches carry the touch id in the wheel field.
    int32_t GetTouchEventID() const { return m_wheelDelta; }
    void SetTouchEventID(int32_t id) { m_wheelDelta = id; }

    const bool* GetMouseButtonPressed() const { return m_mouseButtons; }
    void SetMouseButtonPressed(ZEMouseButton button, bool on);
    void ResetMouseButtonState();

    const bool* GetKeyModifiers() const { return m_keyModifiers; }
    void GetAllKeyModifiers(bool* out) const;
    void SetAllKeyModifiers(const bool* in);
    void SetKeyModifier(ZEModifier which, bool on);
    bool CompareKeyModifiers(const bool* modifiers) const;

    char GetKeyChar() const { return m_keyChar; }
    void SetKeyChar(char c) { m_keyChar = c; }
    ZEKeyCode GetKeyCode() const { return m_keyCode; }
    void SetKeyCode(ZEKeyCode code) { m_keyCode = code; }
    ZEClickCount GetMouseClickCount() const { return m_clickCount; }
    void SetMouseClickCount(ZEClickCount count) { m_clickCount = count; }

    ZSPluginView* GetParentViewRef() const { return m_parentView; }
    void SetParentViewRef(ZSPluginView* view) { m_parentView = view; }
    const Point& GetParentWindowOffset() const { return m_parentWindowOffset; }
    void SetParentWindowOffset(const Point& p) { m_parentWindowOffset = p; }
    const Point& GetOtherWindowEventOffset() const { return m_otherWindowEventOffset; }
    void SetOtherWindowEventOffset(const Point& p) { m_otherWindowEventOffset = p; }

    const ZCEventMessage& GetSystemMsg() const { return m_systemMsg; }
    void SetSystemMsg(const ZCEventMessage& message) { m_systemMsg = message; }
    void* GetOSEvent() const { return m_osEvent; }
    void SetOSEvent(void* event) { m_osEvent = event; }
    void* GetMenu_Ref() const { return m_menuRef; }
    void SetMenuRef(void* menu) { m_menuRef = menu; }

    bool GetCursorHiddenByDifferentGUI() const { return m_cursorHiddenByDifferentGUI; }
    void SetCursorHiddenByDifferentGUI(bool on) { m_cursorHiddenByDifferentGUI = on; }
    bool GetModalWindowOnMouseDownFlag() const { return m_modalWindowOnMouseDown; }
    void SetModalWindowOnMouseDownFlag(bool on) { m_modalWindowOnMouseDown = on; }
    bool GetEventComingFromOtherWindowFlag() const { return m_eventComingFromOtherWindow; }
    void SetEventComingFromOtherWindowFlag(bool on) { m_eventComingFromOtherWindow = on; }

    // Moves the three locations and the rectangle; the delta stays.
    void Translate(const Point& d);
    // The locations by the integer part of f, the rectangle's sides by f
    // (each cut toward zero); the delta stays. All 16-bit, wrapping.
    void ScaleEventData(double f);

private:
    Rect m_rect;
    short m_controlID;
    short m_command;
    Point m_mouseDownLocation;
    Point m_mouseLocation;
    Point m_mouseOldLocation;
    Point m_mouseDelta;
    ZEMouseWheel m_wheelAxis;
    int32_t m_wheelDelta;
    bool m_mouseButtons[kMouseButtonCount];
    bool m_keyModifiers[kModifierCount];
    char m_keyChar;
    ZEKeyCode m_keyCode;
    ZEClickCount m_clickCount;
    ZSPluginView* m_parentView;
    Point m_parentWindowOffset;
    Point m_otherWindowEventOffset;
    ZCEventMessage m_systemMsg;
    void* m_osEvent;
    void* m_menuRef;
    bool m_cursorHiddenByDifferentGUI;
    bool m_modalWindowOnMouseDown;
    bool m_eventComingFromOtherWindow;

    // The fixed layout (after the table pointer of the virtual destructor).
    static constexpr bool PinLayout()
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        static_assert(offsetof(ZCEventData, m_rect) == 8);
        static_assert(offsetof(ZCEventData, m_controlID) == 16 && offsetof(ZCEventData, m_command) == 18);
        static_assert(offsetof(ZCEventData, m_mouseDownLocation) == 20);
        static_assert(offsetof(ZCEventData, m_mouseLocation) == 24);
        static_assert(offsetof(ZCEventData, m_mouseOldLocation) == 28);
        static_assert(offsetof(ZCEventData, m_mouseDelta) == 32);
        static_assert(offsetof(ZCEventData, m_wheelAxis) == 36 && offsetof(ZCEventData, m_wheelDelta) == 40);
        static_assert(offsetof(ZCEventData, m_mouseButtons) == 44 && offsetof(ZCEventData, m_keyModifiers) == 47);
        static_assert(offsetof(ZCEventData, m_keyChar) == 51 && offsetof(ZCEventData, m_keyCode) == 52);
        static_assert(offsetof(ZCEventData, m_clickCount) == 56 && offsetof(ZCEventData, m_parentView) == 64);
        static_assert(offsetof(ZCEventData, m_parentWindowOffset) == 72);
        static_assert(offsetof(ZCEventData, m_otherWindowEventOffset) == 76);
        static_assert(offsetof(ZCEventData, m_systemMsg) == 80 && offsetof(ZCEventData, m_osEvent) == 88);
        static_assert(offsetof(ZCEventData, m_menuRef) == 96);
        static_assert(offsetof(ZCEventData, m_cursorHiddenByDifferentGUI) == 104);
        static_assert(offsetof(ZCEventData, m_modalWindowOnMouseDown) == 105);
        static_assert(offsetof(ZCEventData, m_eventComingFromOtherWindow) == 106);
        static_assert(sizeof(ZCEventData) == 112);
#pragma GCC diagnostic pop
        return true;
    }
    static_assert(sizeof(ZEMouseWheel) == 4 && sizeof(ZEKeyCode) == 4 && sizeof(ZEClickCount) == 4);
};

static_assert(sizeof(ZCEventMessage) == sizeof(void*), "one pointer to the message block");

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
