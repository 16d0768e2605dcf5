#include "views/ZCEventData.h"

#include "foundation/ZCStMemObj.h"

#include <cmath>
#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

// Virtual key -> key code; every other entry 0.
struct KeyTable {
    ZEKeyCode codes[256] = {};
    KeyTable()
    {
        codes[8] = eKeyBackspace;
        codes[9] = eKeyTab;
        codes[12] = eKeyClear;
        codes[13] = eKeyReturn;
        codes[27] = eKeyEscape;
        codes[32] = eKeySpace;
        codes[33] = eKeyPageUp;
        codes[34] = eKeyPageDown;
        codes[35] = eKeyEnd;
        codes[36] = eKeyHome;
        codes[37] = eKeyLeft;
        codes[38] = eKeyUp;
        codes[39] = eKeyRight;
        codes[40] = eKeyDown;
        codes[46] = eKeyDelete;
        codes[47] = eKeyHelp;
        for (int i = 0; i <= 9; ++i)
            codes[96 + i] = static_cast<ZEKeyCode>(eKeyNumPad0 + i);
        for (int i = 0; i <= 14; ++i)
            codes[112 + i] = static_cast<ZEKeyCode>(eKeyF1 + i);
    }
};

const KeyTable& Keys()
{
    static const KeyTable table;
    return table;
}

// A double cut toward zero and wrapped into 16 bits; never undefined, also
// for huge, infinite or NaN values.
short WrapToShort(double v)
{
    if (!std::isfinite(v))
        return 0;
    double r = std::fmod(std::trunc(v), 65536.0);
    if (r < 0)
        r += 65536.0;
    return static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(r)));
}

short Add(short a, short b)
{
    return static_cast<short>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b));
}

short Sub(short a, short b)
{
    return static_cast<short>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}

short Mul(short a, short b)
{
    return static_cast<short>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<uint16_t>(a)) *
                                                    static_cast<uint32_t>(static_cast<uint16_t>(b))));
}

} // namespace

ZEKeyCode ConvertVirtualKeyToKeyCode(uint32_t virtualKey)
{
    const uint32_t key = virtualKey & 0xFFFF;
    // A posted key message may carry any number; only the table's range has codes.
    return key < 256 ? Keys().codes[key] : eKeyNone;
}

char GetKeyCharForVirtualKey(uint32_t virtualKey)
{
    return static_cast<char>(Platform::MapVirtualKeyToChar(static_cast<int>(virtualKey & 0xFFFF)) & 0xFF);
}

ZCEventMessage::ZCEventMessage()
    : m_message(reinterpret_cast<Platform::WindowMessage*>(Utils::NewZTPtrClear(sizeof(Platform::WindowMessage))))
{
}

ZCEventMessage::ZCEventMessage(const Platform::WindowMessage& message) : ZCEventMessage()
{
    SetOSMessage(message);
}

ZCEventMessage::ZCEventMessage(const ZCEventMessage& other) : ZCEventMessage()
{
    *this = other;
}

ZCEventMessage& ZCEventMessage::operator=(const ZCEventMessage& other)
{
    if (this != &other && m_message != nullptr && other.m_message != nullptr)
        std::memcpy(static_cast<void*>(m_message), other.m_message, sizeof(Platform::WindowMessage));
    return *this;
}

ZCEventMessage::~ZCEventMessage()
{
    Utils::DisposeZTPtr(m_message);
}

void ZCEventMessage::SetOSMessage(const Platform::WindowMessage& message)
{
    if (m_message != nullptr)
        *m_message = message;
}

ZCEventData::ZCEventData()
    : m_controlID(0), m_command(0), m_wheelAxis(eMouseWheelNone), m_wheelDelta(0), m_mouseButtons{}, m_keyModifiers{},
      m_keyChar(0), m_keyCode(eKeyNone), m_clickCount(eClickNone), m_parentView(nullptr), m_osEvent(nullptr),
      m_menuRef(nullptr), m_cursorHiddenByDifferentGUI(false), m_modalWindowOnMouseDown(false),
      m_eventComingFromOtherWindow(false)
{
    Reset();
}

ZCEventData::~ZCEventData() = default;

void ZCEventData::Reset()
{
    // Kept: the rectangle, control id, command, mouse-down location, both
    // offsets, the system message and the OS event.
    m_mouseLocation = Point();
    m_mouseOldLocation = Point();
    m_mouseDelta = Point();
    m_keyChar = 0;
    m_keyCode = eKeyNone;
    m_clickCount = eClickNone;
    m_wheelDelta = 0;
    m_wheelAxis = eMouseWheelNone;
    m_parentView = nullptr;
    m_menuRef = nullptr;
    ResetMouseButtonState();
    m_cursorHiddenByDifferentGUI = false;
    m_modalWindowOnMouseDown = false;
    m_eventComingFromOtherWindow = false;
    UpdateKeyModifiersStateFromSys();
}

void ZCEventData::UpdateKeyModifiersStateFromSys()
{
    auto held = [](int key) { return Platform::GetKeyState(key) < 0; };
    m_keyModifiers[eModifierShift] = held(Platform::kVirtualKeyShift);
    m_keyModifiers[eModifierAlt] = held(Platform::kVirtualKeyAlt);
    m_keyModifiers[eModifierControl] = held(Platform::kVirtualKeyControl);
    m_keyModifiers[eModifierWindowsKey] =
        held(Platform::kVirtualKeyLeftWindows) || held(Platform::kVirtualKeyRightWindows);
}

void ZCEventData::CalcMouseDelta()
{
    m_mouseDelta = Point(Sub(m_mouseLocation.x, m_mouseOldLocation.x), Sub(m_mouseOldLocation.y, m_mouseLocation.y));
    m_mouseOldLocation = m_mouseLocation;
}

ZCEventData::Point ZCEventData::GetMouseDistanceFromDragStart() const
{
    return Point(Sub(m_mouseLocation.x, m_mouseDownLocation.x), Sub(m_mouseLocation.y, m_mouseDownLocation.y));
}

void ZCEventData::SetMouseButtonPressed(ZEMouseButton button, bool on)
{
    if (button >= 0 && button < kMouseButtonCount)
        m_mouseButtons[button] = on;
}

void ZCEventData::ResetMouseButtonState()
{
    for (bool& b : m_mouseButtons)
        b = false;
}

void ZCEventData::GetAllKeyModifiers(bool* out) const
{
    if (out != nullptr)
        std::memcpy(out, m_keyModifiers, sizeof m_keyModifiers);
}

void ZCEventData::SetAllKeyModifiers(const bool* in)
{
    if (in != nullptr)
        std::memcpy(m_keyModifiers, in, sizeof m_keyModifiers);
}

void ZCEventData::SetKeyModifier(ZEModifier which, bool on)
{
    if (which >= 0 && which < kModifierCount)
        m_keyModifiers[which] = on;
}

bool ZCEventData::CompareKeyModifiers(const bool* modifiers) const
{
    if (modifiers == nullptr)
        return false;
    for (int i = 0; i < kModifierCount; ++i)
        if (m_keyModifiers[i] != modifiers[i])
            return false;
    return true;
}

void ZCEventData::Translate(const Point& d)
{
    for (Point* p : {&m_mouseDownLocation, &m_mouseLocation, &m_mouseOldLocation})
        *p = Point(Add(p->x, d.x), Add(p->y, d.y));
    m_rect.top = Add(m_rect.top, d.y);
    m_rect.bottom = Add(m_rect.bottom, d.y);
    m_rect.left = Add(m_rect.left, d.x);
    m_rect.right = Add(m_rect.right, d.x);
}

void ZCEventData::ScaleEventData(double f)
{
    const short whole = WrapToShort(f);
    for (Point* p : {&m_mouseDownLocation, &m_mouseLocation, &m_mouseOldLocation})
        *p = Point(Mul(p->x, whole), Mul(p->y, whole));
    m_rect.top = WrapToShort(m_rect.top * f);
    m_rect.left = WrapToShort(m_rect.left * f);
    m_rect.bottom = WrapToShort(m_rect.bottom * f);
    m_rect.right = WrapToShort(m_rect.right * f);
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
