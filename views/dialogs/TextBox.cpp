#include "views/Dialogs.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDialogs.h"
#include "views/ZCPluginViewWin.h"

#include <algorithm>
#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

using Platform::WindowHandle;

constexpr uint32_t kTextBoxStyle = 0x50800084; // child, visible, border, multi-line, automatic horizontal scroll
constexpr intptr_t kTextBoxControlId = 4;
constexpr int16_t kMinimumHeight = 13;
constexpr const char* kNumericCharacters = "0123456789.+-";
// The quit code of QuitTextBox; any other quit belongs to the host.
constexpr int kTextBoxQuitCode = 0x54424F58;

int g_openTextBoxes = 0;

// Made once: the property is read on every message of the field.
const std::string& SubclassProperty()
{
    static const std::string* name = new std::string(kEditBoxSubclassProperty);
    return *name;
}

struct TextBoxSession {
    ZCControl control;
    WindowHandle view = nullptr;
    ZCFixedString<511> answer;
    TolvaTextDismissalKey key = eTextDismissalNone;
    bool done = false;
};

void CopyAnswer(TextBoxSession& s)
{
    std::string text = Platform::GetControlText(s.control.window);
    std::size_t n = std::min<std::size_t>(text.size(), s.answer.capacity());
    // Never half a character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    s.answer.assign(text.c_str(), n);
}

void End(TextBoxSession& s, TolvaTextDismissalKey key, bool copy)
{
    if (s.done)
        return;
    if (copy)
        CopyAnswer(s);
    s.key = key;
    s.done = true;
}

bool TextBoxHandler(void* /*owner*/, ZEEventTypes kind, ZCEventData* record, void* reference)
{
    auto* s = static_cast<TextBoxSession*>(reference);
    if (s == nullptr)
        return false;
    switch (kind) {
    case eEventMouseDown:
    case eEventMouseUp:
    case eEventMouseMove:
    case eEventClickOutsideWindow:
        End(*s, eTextDismissalCancelled, false);
        return true;
    case eEventKeyDown: {
        const ZEKeyCode code = record != nullptr ? record->GetKeyCode() : eKeyNone;
        const bool* modifiers = record != nullptr ? record->GetKeyModifiers() : nullptr;
        const bool shift = modifiers != nullptr && modifiers[eModifierShift];
        const bool control = modifiers != nullptr && modifiers[eModifierControl];
        if (code == eKeyEscape) {
            End(*s, eTextDismissalCancelled, false);
        } else if (code == eKeyTab) {
            End(*s,
                shift && control ? eTextDismissalControlShiftTab
                : shift          ? eTextDismissalShiftTab
                : control        ? eTextDismissalControlTab
                                 : eTextDismissalTab,
                true);
        } else if (code == eKeyReturn || code == eKeyEnter) {
            const Platform::WindowMessage* os = record->GetSystemMsg().GetOSMessage();
            const bool extended = os != nullptr && (os->lParam & Platform::kKeyExtendedBit) != 0;
            End(*s, extended || code == eKeyEnter ? eTextDismissalEnter : eTextDismissalReturn, true);
        }
        return true;
    }
    default:
        return false;
    }
}

// Whether a typed character reaches the edit field.
bool PassCharacter(const ZCControl& control, uintptr_t c)
{
    if (c == 8 || c == 9 || c == 27 || c == 22)
        return true;
    if (c == 13)
        return false;
    const ZCFixedString<255>& accepted = control.acceptedCharacters;
    if (!accepted.empty() &&
        (c == 0 || c > 255 || !std::memchr(accepted.c_str(), static_cast<int>(c), accepted.size())))
        return false;
    if (control.maximumLength <= 0)
        return true;
    const intptr_t length = Platform::SendWindowMessage(control.window, Platform::kMsgGetTextLength, 0, 0);
    if (length == 0 || length < control.maximumLength)
        return true;
    uint32_t start = 0, end = 0;
    Platform::SendWindowMessage(control.window, Platform::kMsgEditGetSelection, reinterpret_cast<uintptr_t>(&start),
                                reinterpret_cast<intptr_t>(&end));
    return start != end;
}

void Unsubclass(WindowHandle field)
{
    const auto previous =
        reinterpret_cast<Platform::WindowProcedure>(Platform::RemoveWindowProperty(field, SubclassProperty()));
    if (previous != nullptr)
        Platform::SetWindowProcedure(field, previous);
    Platform::SetWindowUserData(field, 0);
}

// A quit taken by the box's loop that was not its own goes back to the host.
struct ZCStRepostQuit {
    bool pending = false;
    int code = 0;
    ~ZCStRepostQuit()
    {
        if (pending)
            Platform::PostQuitMessage(code);
    }
};

} // namespace

namespace Internal {
int TextBoxQuitCode()
{
    return kTextBoxQuitCode;
}
int OpenTextBoxes()
{
    return g_openTextBoxes;
}
} // namespace Internal

void RestoreSubclassedChildren(ZCPluginViewWin& view)
{
    for (WindowHandle child : view.subclassedChildren)
        if (Platform::IsWindow(child))
            Unsubclass(child);
    view.subclassedChildren.clear();
}

intptr_t ZCDispatcherWIN::EditBoxEventHandler(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const auto previous =
        reinterpret_cast<Platform::WindowProcedure>(Platform::GetWindowProperty(window, SubclassProperty()));
    auto* control = reinterpret_cast<ZCControl*>(Platform::GetWindowUserData(window));
    if (previous == nullptr)
        return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
    if (control == nullptr)
        return Platform::CallWindowProcedure(previous, window, message, wParam, lParam);
    switch (message) {
    case Platform::kMsgKeyDown:
    case Platform::kMsgKeyUp:
    case Platform::kMsgSysKeyDown:
    case Platform::kMsgSysKeyUp: {
        Platform::WindowMessage m;
        m.window = window;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        // One message block per thread, but for a key that arrives while
        // another is handled.
        thread_local ZCEventMessage reused;
        thread_local int depth = 0;
        struct Depth {
            int& d;
            explicit Depth(int& d) : d(d) { ++d; }
            ~Depth() { --d; }
        } inside(depth);
        bool consumed;
        if (depth == 1) {
            reused.SetOSMessage(m);
            consumed = control->dispatcher.HandleEvent(reused);
        } else {
            consumed = control->dispatcher.HandleEvent(ZCEventMessage(m));
        }
        if (consumed)
            return 0;
        if (WindowHandle parent = Platform::GetWindowParent(window))
            Platform::PostWindowMessage(parent, message, wParam, lParam);
        return Platform::CallWindowProcedure(previous, window, message, wParam, lParam);
    }
    case Platform::kMsgChar:
        if (!PassCharacter(*control, wParam))
            return 0;
        return Platform::CallWindowProcedure(previous, window, message, wParam, lParam);
    default:
        return Platform::CallWindowProcedure(previous, window, message, wParam, lParam);
    }
}

int ActivateTextBox(ZSPluginView* handle, const ZCPoint2D<short>& topLeft, const ZCPoint2D<short>& size,
                    ZCFixedStringBase& text, TolvaTextDismissalKey& key, bool selectAll, const char* acceptedCharacters,
                    int32_t maximumLength)
{
    key = eTextDismissalCancelled;
    if (handle == nullptr)
        return eNoErr;
    ZCPluginViewWin* view = ZCPluginViewWin::From(handle);
    if (view->disposed || !Platform::IsWindow(view->window))
        return eNoErr;
    return Detail::NoThrowCode([&] {
        // The record outlives a disposal from inside the box's loop.
        ZCStViewDispatch alive(view);
        Platform::WindowPoint corner{topLeft.x, topLeft.y};
        if (!Platform::ClientToScreen(view->window, corner) || !Platform::RegisterControlClasses())
            return eNoErr;
        TextBoxSession session;
        session.view = view->window;
        session.control.acceptedCharacters = acceptedCharacters != nullptr ? acceptedCharacters : kNumericCharacters;
        session.control.maximumLength = maximumLength;

        Platform::WindowCreateParams params;
        params.className = Platform::kEditClassName;
        params.title = text.c_str();
        params.parent = view->window;
        params.style = kTextBoxStyle;
        params.childId = kTextBoxControlId;
        params.x = topLeft.x;
        params.y = topLeft.y;
        params.width = size.x;
        params.height = std::max<int16_t>(size.y, kMinimumHeight);
        WindowHandle field = Platform::CreateWindowOfClass(params);
        if (field == nullptr)
            return eNoErr;
        if (Platform::GetWindowChildId(field) != kTextBoxControlId) {
            Platform::DestroyWindow(field);
            return eNoErr;
        }
        session.control.window = field;
        session.control.dispatcher.InstallEventHandler(&session.control, &session, TextBoxHandler);
        Platform::SendWindowMessage(field, Platform::kMsgSetFont, reinterpret_cast<uintptr_t>(DefaultDialogFont()), 0);
        Platform::SetFocusWindow(field);
        const Platform::WindowProcedure previous =
            Platform::SetWindowProcedure(field, &ZCDispatcherWIN::EditBoxEventHandler);
        Platform::SetWindowProperty(field, SubclassProperty(), reinterpret_cast<intptr_t>(previous));
        Platform::SetWindowUserData(field, reinterpret_cast<intptr_t>(&session.control));
        view->subclassedChildren.push_back(field);
        ++view->openTextBoxes;
        ++g_openTextBoxes;
        if (selectAll) {
            Platform::SendWindowMessage(field, Platform::kMsgEditSetSelection, 0, -1);
        } else {
            const intptr_t end = Platform::SendWindowMessage(field, Platform::kMsgGetTextLength, 0, 0);
            Platform::SendWindowMessage(field, Platform::kMsgEditSetSelection, static_cast<uintptr_t>(end), end);
        }

        ZCStRepostQuit hostQuit;
        while (!session.done && Platform::IsWindow(field)) {
            Platform::WindowMessage m;
            if (!Platform::WaitWindowMessage(m))
                break; // the script is used up: cancelled
            if (m.message == Platform::kMsgQuit) {
                if (static_cast<int>(m.wParam) != kTextBoxQuitCode) {
                    hostQuit.pending = true;
                    hostQuit.code = static_cast<int>(m.wParam);
                }
                break;
            }
            if (m.window == session.view) {
                if (m.message == Platform::kMsgLeftButtonDown || m.message == kMsgRightButtonDown) {
                    session.control.dispatcher.DoMouseClickOutsideWindow();
                    continue;
                }
                if (m.message == Platform::kMsgMouseMove || m.message == Platform::kMsgLeftButtonUp ||
                    m.message == kMsgRightButtonUp)
                    continue;
            }
            Platform::TranslateWindowMessage(m);
            Platform::DispatchWindowMessage(m);
        }

        --g_openTextBoxes;
        --view->openTextBoxes;
        auto& children = view->subclassedChildren;
        children.erase(std::remove(children.begin(), children.end(), field), children.end());
        if (Platform::IsWindow(field)) {
            // Keys still queued for the field (the releases of the keys that
            // ended it) go to the view, so that the key states stay true.
            for (const Platform::WindowMessage& m : Platform::TakeQueuedMessages(field, 0))
                if (m.message == Platform::kMsgKeyDown || m.message == Platform::kMsgKeyUp ||
                    m.message == Platform::kMsgSysKeyDown || m.message == Platform::kMsgSysKeyUp)
                    Platform::PostWindowMessage(session.view, m.message, m.wParam, m.lParam);
            Unsubclass(field);
            Platform::DestroyWindow(field);
        }
        const bool kept = session.key >= eTextDismissalEnter;
        text.assign(kept ? session.answer.c_str() : "");
        key = session.key == eTextDismissalNone ? eTextDismissalCancelled : session.key;
        return eNoErr;
    });
}

int QuitTextBox()
{
    Platform::PostQuitMessage(kTextBoxQuitCode);
    return eNoErr;
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
