/*
 * Runs modal dialogs, their edit, static and button controls, and message boxes without a screen,
 * on top of the library's own windows and message queue. RunDialog creates the dialog and its
 * controls from a template, lists it as running for this thread, sends the opening messages and
 * pumps messages until EndDialog marks it ended. Controls report to the dialog through command
 * messages, which reach the caller's procedure by way of DialogWindowProcedure. Each dialog's
 * opening state and result are recorded in the shared DialogLayer for tests to read.
 * PressDialogButton and CancelDialog act on the innermost dialog of the thread they run on.
 */
#include "platform/PlatformDialogs.h"
#include "platform/PlatformLifetime.h"

#include "platform/PlatformDefaults.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformWindowClasses.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/stat.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// Edit and static windows keep the pointer to their state in this window word; StateOf must be
// called with the type that the window's own procedure stored.
constexpr unsigned kStateWord = 0;

// The offsets count bytes of the UTF-8 text, not characters. Both must stay within text.size(),
// since ReplaceSelection passes them straight to std::string::replace; setting the text therefore
// puts them back to 0, and setting the selection clamps them.
struct EditState {
    std::string text;
    uint32_t start = 0; // selection; the caret is at its end
    uint32_t end = 0;
    uintptr_t font = 0;
};

// Both values are the caller's: they are stored and handed back, and never released here.
struct StaticState {
    uintptr_t icon = 0;
    uintptr_t font = 0;
};

// Lives on the stack of RunDialog for as long as the dialog runs. EndDialog fills in ended and
// result, and the message loop reads them.
struct RunningDialog {
    WindowHandle window = nullptr;
    DialogProcedure procedure = nullptr;
    bool ended = false;
    intptr_t result = 0;
};

// Innermost dialog last. Being per thread it needs no lock, but a dialog can be found and ended
// only from the thread that runs it.
thread_local std::vector<RunningDialog*> t_dialogs;

// The lock guards all the other members and is not recursive. Don't send window messages or
// convert dialog units while holding it: GetDialogBaseUnits takes it too, and so may a dialog
// procedure.
struct DialogLayer {
    std::mutex lock;
    std::vector<DialogRecord> records;
    std::vector<AboutBoxRequest> aboutBoxes;
    DialogBaseUnits units;
};

DialogLayer& Dialogs()
{
    // Never destroyed by the runtime: dialogs may end during the shut-down.
    // Freed at unload.
    return Defaults::NeverDestroyed<DialogLayer>();
}

// Icons made by LoadIconFromFile and not yet destroyed. ResetDialogs leaves this count alone.
std::atomic<int> g_liveIcons{0};

template <class T> T* StateOf(WindowHandle window)
{
    // Null before the create message has stored the state and after the destroy message has
    // cleared it, so callers test for it.
    return reinterpret_cast<T*>(GetWindowWord(window, kStateWord));
}

// Makes the window's state on create (start fills it in) and frees it on
// destroy; true with the procedure's answer for those two messages.
template <class T, class Start>
bool OwnState(WindowHandle window, uint32_t message, intptr_t lParam, intptr_t& answer, Start start)
{
    // When the allocation fails the answer is -1, the failure answer to a create message by the
    // Windows convention. The word is set after start has filled the state in, so StateOf never
    // returns a half-made one.
    if (message == kMsgCreate) {
        auto* state = new (std::nothrow) T;
        answer = state == nullptr ? -1 : 0;
        if (state != nullptr) {
            start(*state, lParam);
            SetWindowWord(window, kStateWord, reinterpret_cast<intptr_t>(state));
        }
        return true;
    }
    if (message == kMsgDestroy) {
        T* state = StateOf<T>(window);
        // Cleared before the delete, so that a later message to the window finds no state instead
        // of a dangling pointer. If the create failed, the state is null and the delete does
        // nothing.
        SetWindowWord(window, kStateWord, 0);
        delete state;
        answer = 0;
        return true;
    }
    return false;
}

void NotifyParent(WindowHandle window, uint32_t code)
{
    WindowHandle parent = GetWindowParent(window);
    if (parent == nullptr)
        return;
    // The mask keeps a negative or large child id out of the upper half, which carries the code.
    // Code 2 from child 1018 (0x3FA) gives 0x203FA, and the control's own handle goes in lParam.
    // The message is sent, not posted, so the parent's handler has finished before this returns.
    const uintptr_t id = static_cast<uintptr_t>(GetWindowChildId(window)) & 0xFFFF;
    SendWindowMessage(parent, kMsgCommandMessage, (static_cast<uintptr_t>(code) << 16) | id,
                      reinterpret_cast<intptr_t>(window));
}

// The capacity includes the terminating zero, and the answer does not: "Hello" into 4 bytes writes
// "Hel" and a zero and returns 3. A null buffer or a capacity of 0 writes nothing, which also
// keeps capacity - 1 from wrapping round.
intptr_t CopyText(const std::string& text, uintptr_t capacity, intptr_t buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || capacity == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<intptr_t>(n);
}

// Splits the code point into groups of six bits, lowest last, under a lead byte that tells the
// length. U+20AC takes the three-byte branch and becomes E2 82 AC. Values from 0x110000 up append
// nothing, which the caller detects by the empty string.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void ReplaceSelection(EditState& s, const std::string& with)
{
    // The result leaves an empty selection just after the inserted text. With "abcdef", selection
    // 2 to 4 and "X", the text becomes "abXef" and both offsets 3. An empty selection makes this a
    // plain insertion at the caret, and an empty replacement a deletion.
    const uint32_t a = std::min(s.start, s.end);
    const uint32_t b = std::max(s.start, s.end);
    s.text.replace(a, b - a, with);
    s.start = s.end = a + static_cast<uint32_t>(with.size());
}

// Answers whether the text changed.
bool EditCharacter(WindowHandle window, EditState& s, uintptr_t c)
{
    // Read-only stops typing, backspace and paste alike, but not kMsgSetText, so a program can
    // still fill such a control.
    if (GetWindowStyle(window) & kEditStyleReadOnly)
        return false;
    // Backspace removes the selection if there is one, else the character before the caret.
    if (c == 8) {
        if (s.start != s.end) {
            ReplaceSelection(s, std::string());
            return true;
        }
        if (s.end == 0)
            return false;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that a whole character goes. In
        // "aé", bytes 61 C3 A9 with the caret at 3, the scan passes A9, stops at C3 (offset 1) and
        // erases two bytes.
        uint32_t from = s.end - 1;
        while (from > 0 && (static_cast<unsigned char>(s.text[from]) & 0xC0) == 0x80)
            --from;
        s.text.erase(from, s.end - from);
        s.start = s.end = from;
        return true;
    }
    // Character 22 is Ctrl+V. The address of the static kTask serves as the owner token for
    // opening the clipboard.
    if (c == 22) {
        std::string pasted;
        static const char kTask = 0;
        if (!OpenClipboard(&kTask))
            return false;
        // The result is kept so that the clipboard is closed on success and failure alike; leaving
        // it open could block its next user.
        const bool got = GetClipboardText(pasted);
        CloseClipboard();
        // An empty paste over a selection still deletes that selection and counts as a change;
        // with nothing selected there is nothing to do.
        if (!got || (pasted.empty() && s.start == s.end))
            return false;
        ReplaceSelection(s, pasted);
        return true;
    }
    // The remaining control characters, Tab and Enter among them, and DEL are ignored and cause no
    // change notice.
    if (c < 32 || c == 127)
        return false;
    // Bytes of a UTF-8 text arrive one by one; larger code points whole.
    std::string typed;
    if (c < 256)
        typed = static_cast<char>(c);
    else
        AppendUtf8(typed, static_cast<uint32_t>(c));
    // A code point beyond the Unicode range gave no bytes. Leaving here keeps the selection, which
    // an empty replacement would delete.
    if (typed.empty())
        return false;
    ReplaceSelection(s, typed);
    return true;
}

// OwnState deals with create and destroy first, so the cases below can rely on a state. After
// NotifyParent no case touches s again: the parent's handler runs inside that call and may destroy
// this window, which frees the state.
intptr_t EditProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    intptr_t answer = 0;
    if (OwnState<EditState>(window, message, lParam, answer, [](EditState& state, intptr_t createRecord) {
            const auto* create = reinterpret_cast<const WindowCreateRecord*>(createRecord);
            if (create != nullptr && create->title != nullptr)
                state.text = create->title;
        }))
        return answer;
    auto* s = StateOf<EditState>(window);
    if (s == nullptr)
        return DefaultWindowProcedure(window, message, wParam, lParam);
    switch (message) {
    case kMsgChar:
        if (EditCharacter(window, *s, wParam))
            NotifyParent(window, kEditNotifyChange);
        return 0;
    case kMsgSetText:
        // A null pointer sets an empty text. The parent is told even when the new text equals the
        // old one, so a parent that sets the text from its change handler has to guard against
        // recursion.
        s->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        s->start = s->end = 0;
        NotifyParent(window, kEditNotifyChange);
        return 1;
    case kMsgGetText:
        return CopyText(s->text, wParam, lParam);
    case kMsgGetTextLength:
        return static_cast<intptr_t>(s->text.size());
    case kMsgEditGetSelection:
        // The pointers receive the full offsets. The return value packs both into 16 bits each and
        // saturates at 0xFFFF: selection 3 to 5 returns 0x50003.
        if (wParam != 0)
            *reinterpret_cast<uint32_t*>(wParam) = s->start;
        if (lParam != 0)
            *reinterpret_cast<uint32_t*>(lParam) = s->end;
        return static_cast<intptr_t>((std::min<uint32_t>(s->start, 0xFFFF)) |
                                     (std::min<uint32_t>(s->end, 0xFFFF) << 16));
    case kMsgEditSetSelection: {
        const auto size = static_cast<uint32_t>(s->text.size());
        const auto start = static_cast<intptr_t>(wParam);
        // A negative start drops the selection and leaves the caret where it is.
        if (start < 0) {
            s->start = s->end;
            return 0;
        }
        // Both ends are cut to the text size and then ordered. A negative end means the end of the
        // text, so 0 and -1 select everything, while 5 and 2 in a text of 10 bytes select 2 to 5.
        const uint32_t a = std::min<uint32_t>(static_cast<uint32_t>(start), size);
        const uint32_t b = lParam < 0 ? size : std::min<uint32_t>(static_cast<uint32_t>(lParam), size);
        s->start = std::min(a, b);
        s->end = std::max(a, b);
        return 0;
    }
    case kMsgSetFont:
        s->font = wParam;
        return 0;
    case kMsgGetFont:
        return static_cast<intptr_t>(s->font);
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Statics and buttons keep their text in the window title.
intptr_t TitleText(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool& handled)
{
    // Assumes the message is a text message and takes that back in the default case. The separate
    // flag is needed because 0 is also a valid answer, such as the length of an empty title.
    handled = true;
    switch (message) {
    case kMsgSetText:
        SetWindowTitle(window, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case kMsgGetText:
        return CopyText(GetWindowTitle(window), wParam, lParam);
    case kMsgGetTextLength:
        return static_cast<intptr_t>(GetWindowTitle(window).size());
    default:
        handled = false;
        return 0;
    }
}

intptr_t StaticProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    intptr_t answer = 0;
    if (OwnState<StaticState>(window, message, lParam, answer, [](StaticState&, intptr_t) {}))
        return answer;
    // The text lives in the window title, so text messages work even without a state. Other
    // messages that find no state are answered with 0.
    auto* s = StateOf<StaticState>(window);
    bool handled = false;
    const intptr_t result = TitleText(window, message, wParam, lParam, handled);
    if (handled || s == nullptr)
        return result;
    switch (message) {
    case kMsgStaticSetIcon: {
        // The earlier icon goes back to the sender, which decides whether to destroy it.
        const uintptr_t previous = s->icon;
        s->icon = wParam;
        return static_cast<intptr_t>(previous);
    }
    case kMsgStaticGetIcon:
        return static_cast<intptr_t>(s->icon);
    case kMsgSetFont:
        s->font = wParam;
        return 0;
    case kMsgGetFont:
        return static_cast<intptr_t>(s->font);
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

intptr_t ButtonProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    bool handled = false;
    const intptr_t result = TitleText(window, message, wParam, lParam, handled);
    if (handled)
        return result;
    // The release alone counts as the click, with no check for a press before it. A disabled
    // button swallows the message without telling its parent. The notice has code 0, so its wParam
    // is just the button's id.
    if (message == kMsgLeftButtonUp || message == kMsgButtonClick) {
        if (IsWindowEnabled(window))
            NotifyParent(window, 0);
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Answers null for a dialog still being created, one that has finished and one run by another
// thread.
RunningDialog* RunningOf(WindowHandle window)
{
    for (RunningDialog* d : t_dialogs)
        if (d->window == window)
            return d;
    return nullptr;
}

intptr_t DialogWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // While RunDialog is still creating the windows the dialog is not listed yet, so those
    // messages get default handling. Once it is listed, the caller's procedure gets every message
    // and its answer is final: a 0 does not lead on to DefaultWindowProcedure.
    RunningDialog* d = RunningOf(window);
    if (d == nullptr || d->procedure == nullptr)
        return DefaultWindowProcedure(window, message, wParam, lParam);
    const intptr_t handled = d->procedure(window, message, wParam, lParam);
    // As the system's dialog procedure: a close that is not handled is the cancel command.
    if (handled == 0 && message == kMsgCloseWindow)
        SendWindowMessage(window, kMsgCommandMessage, kDialogCancel, 0);
    return handled;
}

// A horizontal dialog unit is a quarter of the base width. Multiplying before dividing keeps the
// precision: 7 units at a base of 6 give 42 / 4 = 10 pixels, where 6 / 4 first would give 7.
int32_t UnitsToPixelsX(int v)
{
    return static_cast<int32_t>(v) * GetDialogBaseUnits().x / 4;
}

// A vertical unit is an eighth of the base height: 14 units at a base of 13 give 182 / 8 = 22
// pixels.
int32_t UnitsToPixelsY(int v)
{
    return static_cast<int32_t>(v) * GetDialogBaseUnits().y / 8;
}

// Sizes are in dialog units. The position and title keep the defaults of DialogTemplate.
DialogTemplate MakeTemplate(uint32_t style, int16_t w, int16_t h, std::vector<DialogItemTemplate> items)
{
    DialogTemplate t;
    t.style = style;
    t.width = w;
    t.height = h;
    t.items = std::move(items);
    return t;
}

constexpr uint32_t kItemStyle = kStyleChild | kStyleVisible;

// Returns the value given to EndDialog. It is -1 when the classes or a window could not be made or
// when the dialog's window was destroyed from elsewhere, so a procedure that ends with -1 cannot
// be told apart from a failure.
intptr_t RunDialog(int templateId, const DialogTemplate& t, WindowHandle owner, DialogProcedure procedure,
                   intptr_t parameter)
{
    if (!RegisterControlClasses())
        return -1;
    WindowCreateParams params;
    params.className = kDialogClassName;
    params.title = t.title;
    // A stale or null owner handle becomes null, and the dialog then runs without an owner instead
    // of failing.
    params.owner = IsWindow(owner) ? owner : nullptr;
    params.style = t.style;
    params.x = UnitsToPixelsX(t.x);
    params.y = UnitsToPixelsY(t.y);
    params.width = UnitsToPixelsX(t.width);
    params.height = UnitsToPixelsY(t.height);
    RunningDialog running;
    running.procedure = procedure;
    WindowHandle dialog = CreateWindowOfClass(params);
    if (dialog == nullptr)
        return -1;
    for (const DialogItemTemplate& item : t.items) {
        WindowCreateParams p;
        p.className = item.className;
        p.title = item.text;
        p.parent = dialog;
        p.style = item.style;
        p.childId = item.id;
        p.x = UnitsToPixelsX(item.x);
        p.y = UnitsToPixelsY(item.y);
        p.width = UnitsToPixelsX(item.width);
        p.height = UnitsToPixelsY(item.height);
        // One missing control fails the whole dialog. Nothing has been listed, disabled or
        // recorded by then, so destroying the dialog window is all the clean-up needed.
        if (CreateWindowOfClass(p) == nullptr) {
            DestroyWindow(dialog);
            return -1;
        }
    }
    // Listed before the opening message is sent, since from here on the caller's procedure
    // receives messages and may call EndDialog, which looks the dialog up.
    running.window = dialog;
    t_dialogs.push_back(&running);
    // Unlists the dialog on every way out of the function, exceptions included; a pointer left in
    // t_dialogs would point into a dead stack frame.
    struct Pop {
        RunningDialog* d;
        ~Pop() { t_dialogs.erase(std::remove(t_dialogs.begin(), t_dialogs.end(), d), t_dialogs.end()); }
    } pop{&running};

    // The earlier state is remembered so that an owner that was disabled already, for instance by
    // an outer dialog, is not enabled at the end.
    const bool ownerWasEnabled = params.owner != nullptr && IsWindowEnabled(params.owner);
    if (ownerWasEnabled)
        EnableWindow(params.owner, false);
    SetWindowVisible(dialog, true);
    // As the system does: a dialog procedure that answers its opening
    // with non-zero has the focus put on the first tab stop.
    if (SendWindowMessage(dialog, kMsgInitDialog, 0, parameter) != 0)
        for (WindowHandle item : ChildWindows(dialog))
            if ((GetWindowStyle(item) & kStyleTabStop) != 0) {
                SetFocusWindow(item);
                break;
            }
    // The procedure may end the dialog while handling the opening message. It is then not
    // activated and the loop below does not run, but a record is still made.
    if (!running.ended)
        SendWindowMessage(dialog, kMsgActivateWindow, 1, 0);

    std::size_t recordIndex;
    {
        // A picture of the dialog as it opened, taken after the opening message so that texts set
        // there are included. It is gathered before the lock is taken because GetControlText sends
        // messages.
        DialogRecord record;
        record.templateId = templateId;
        record.dialogTemplate = t;
        record.owner = params.owner;
        record.title = GetWindowTitle(dialog);
        for (const DialogItemTemplate& item : t.items)
            record.itemTexts.emplace_back(item.id, GetControlText(GetDialogItem(dialog, item.id)));
        GetWindowRectangle(dialog, record.rect);
        DialogLayer& layer = Dialogs();
        std::lock_guard<std::mutex> guard(layer.lock);
        layer.records.push_back(std::move(record));
        recordIndex = layer.records.size() - 1;
    }

    bool cancelSent = false;
    bool quit = false;
    int quitCode = 0;
    while (!running.ended) {
        // The window is gone without a call to EndDialog, so no result will ever come.
        if (!IsWindow(dialog)) {
            running.result = -1;
            break;
        }
        WindowMessage m;
        // After a quit the queue is not read again, so the dialog can only be cancelled from then
        // on.
        bool got = !quit && WaitWindowMessage(m);
        if (got && m.message == kMsgQuit) {
            // The host's loop still has to see it.
            quit = true;
            quitCode = static_cast<int>(m.wParam);
            got = false;
        }
        if (!got) {
            // When there are no more messages, the procedure gets one cancel command to end the
            // dialog with its own result. If the dialog is still running on the next pass, the
            // loop stops with kDialogCancel, so a procedure that ignores the command cannot hang
            // the program.
            if (cancelSent) {
                running.result = kDialogCancel;
                break;
            }
            cancelSent = true;
            SendWindowMessage(dialog, kMsgCommandMessage, kDialogCancel, 0);
            continue;
        }
        // Messages are not filtered by window, so other windows of this thread go on being served
        // while the dialog is up.
        TranslateWindowMessage(m);
        DispatchWindowMessage(m);
    }
    if (ownerWasEnabled)
        EnableWindow(params.owner, true);
    // The dialog is still listed here, so its procedure also sees the messages of its own
    // destruction. EndDialog can no longer change the result after a normal end, as ended is
    // already set.
    DestroyWindow(dialog);
    if (quit)
        PostQuitMessage(quitCode);
    {
        DialogLayer& layer = Dialogs();
        std::lock_guard<std::mutex> guard(layer.lock);
        // ResetDialogs may have emptied the list while the dialog ran, so the index is tested
        // first.
        if (recordIndex < layer.records.size())
            layer.records[recordIndex].result = running.result;
    }
    return running.result;
}

} // namespace

bool RegisterControlClasses()
{
    // Runs once, even with several threads calling, and keeps its answer: after a failure, later
    // calls return false without trying again.
    static const bool registered = [] {
        const std::pair<const char*, WindowProcedure> classes[] = {{kEditClassName, EditProcedure},
                                                                   {kStaticClassName, StaticProcedure},
                                                                   {kButtonClassName, ButtonProcedure},
                                                                   {kDialogClassName, DialogWindowProcedure}};
        bool ok = true;
        // A class that is registered already is left as it is and counts as success. The call
        // stands before "&& ok" so that one failure doesn't keep the remaining classes from being
        // registered.
        for (const auto& c : classes)
            if (!IsWindowClassRegistered(c.first))
                ok = RegisterWindowClassEx(c.first, nullptr, c.second, 1) && ok;
        return ok;
    }();
    return registered;
}

std::string GetControlText(WindowHandle window)
{
    if (!IsWindow(window))
        return std::string();
    // Asks for the length, then for the text with one extra byte for the terminating zero. The
    // count is clamped to 0..length before the resize, which drops the zero and guards against a
    // window that answers out of range.
    const intptr_t length = SendWindowMessage(window, kMsgGetTextLength, 0, 0);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const intptr_t n = SendWindowMessage(window, kMsgGetText, text.size(), reinterpret_cast<intptr_t>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<intptr_t>(n, 0, length)));
    return text;
}

bool SetControlText(WindowHandle window, const std::string& text)
{
    // False for a handle that is not a window and for a window that answers the message with 0.
    return IsWindow(window) && SendWindowMessage(window, kMsgSetText, 0, reinterpret_cast<intptr_t>(text.c_str())) != 0;
}

// Only checks that the path names a regular file; the contents are not read, so a file that holds
// no image gives an icon too. The caller owns the result and gives it back through
// DestroyIconObject.
IconObject* LoadIconFromFile(const std::string& path, int width, int height)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    auto* icon = new (std::nothrow) IconObject{path, width, height};
    if (icon != nullptr)
        ++g_liveIcons;
    return icon;
}

bool DestroyIconObject(IconObject* icon)
{
    if (icon == nullptr)
        return false;
    // Null was turned away above and leaves the count unchanged. A pointer may be passed only
    // once, as the object is deleted here.
    --g_liveIcons;
    delete icon;
    return true;
}

int LiveIconObjects()
{
    return g_liveIcons.load();
}

// Positions and sizes are in dialog units, each item as x, y, width, height. For an unknown id out
// is left untouched.
bool GetBuiltInDialogTemplate(int id, DialogTemplate& out)
{
    const uint32_t dialogStyle = kStyleCaption | kDialogStyleModalFrame;
    switch (id) {
    // The edit is the one item with a tab stop, so it gets the focus when the procedure answers
    // the opening message with non-zero, although the static comes before it.
    case 101:
        out = MakeTemplate(
            dialogStyle, 200, 100,
            {{1020, kStaticClassName, kItemStyle, 7, 7, 186, 30, ""},
             {1018, kEditClassName, kItemStyle | kStyleTabStop | kStyleBorder | kEditStyleAutoHorizontalScroll, 7, 42,
              186, 14, ""},
             {1016, kButtonClassName, kItemStyle | kButtonStyleDefaultPush, 86, 76, 50, 14, "OK"},
             {1017, kButtonClassName, kItemStyle, 143, 76, 50, 14, "Cancel"}});
        return true;
    case 110:
        out = MakeTemplate(
            dialogStyle, 220, 250,
            {{1030, kEditClassName, kItemStyle | kStyleTabStop | kStyleBorder | kEditStyleAutoHorizontalScroll, 7, 7,
              206, 14, ""},
             {1031, "SysTreeView32", kItemStyle | kStyleBorder, 7, 25, 206, 196, ""},
             {1017, kButtonClassName, kItemStyle, 163, 228, 50, 14, "Cancel"}});
        return true;
    case 520:
        // There is no button and no tab stop here: the focus is not moved at the opening, and the
        // end has to come from the procedure or from a cancel.
        out = MakeTemplate(kDialogStyleModalFrame, 250, 200,
                           {{1021, kEditClassName,
                             kItemStyle | kEditStyleMultiLine | kEditStyleReadOnly | kEditStyleAutoVerticalScroll, 4,
                             100, 240, 90, ""}});
        return true;
    default:
        return false;
    }
}

DialogBaseUnits GetDialogBaseUnits()
{
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    return layer.units;
}

void SetDialogBaseUnits(const DialogBaseUnits& units)
{
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    // At least 1, so that a zero or negative base cannot collapse or mirror a dialog. RunDialog
    // converts the units while it creates the windows, so dialogs already open keep their size.
    layer.units.x = std::max(1, units.x);
    layer.units.y = std::max(1, units.y);
}

intptr_t RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure, intptr_t parameter)
{
    DialogTemplate t;
    if (!GetBuiltInDialogTemplate(templateId, t))
        return -1;
    return RunDialog(templateId, t, owner, procedure, parameter);
}

// Records made this way carry the template id -1.
intptr_t RunModalDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProcedure procedure,
                        intptr_t parameter)
{
    return RunDialog(-1, dialogTemplate, owner, procedure, parameter);
}

bool EndDialog(WindowHandle dialog, intptr_t result)
{
    // Only marks the dialog; RunDialog destroys the window once the current message returns to its
    // loop. The first result stands: a second call returns false and changes nothing.
    RunningDialog* d = RunningOf(dialog);
    if (d == nullptr || d->ended)
        return false;
    d->ended = true;
    d->result = result;
    return true;
}

WindowHandle GetDialogItem(WindowHandle dialog, int id)
{
    // With duplicate ids the first child in the order of ChildWindows is taken.
    for (WindowHandle child : ChildWindows(dialog))
        if (GetWindowChildId(child) == id)
            return child;
    return nullptr;
}

WindowHandle ActiveDialog()
{
    return t_dialogs.empty() ? nullptr : t_dialogs.back()->window;
}

std::vector<DialogRecord> DialogRecords()
{
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    // A copy, so the caller can read it while other dialogs add records. The result of a dialog
    // still running has not been filled in yet.
    return layer.records;
}

void ResetDialogs()
{
    // Also puts the base units back to their defaults. Dialogs that are running are not ended.
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    layer.records.clear();
    layer.aboutBoxes.clear();
    layer.units = DialogBaseUnits();
}

void RecordAboutBox(const AboutBoxRequest& request)
{
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    layer.aboutBoxes.push_back(request);
}

std::vector<AboutBoxRequest> AboutBoxRequests()
{
    DialogLayer& layer = Dialogs();
    std::lock_guard<std::mutex> guard(layer.lock);
    return layer.aboutBoxes;
}

InputStep PressDialogButton(int id)
{
    return InputStep::Call([id] {
        // The button is looked up inside the step, so the step can be made before the dialog
        // exists. As for a user's click, a missing, hidden or disabled button is passed over
        // without an error.
        WindowHandle button = GetDialogItem(ActiveDialog(), id);
        if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button))
            return;
        PostWindowMessage(button, kMsgLeftButtonDown, 1, 0);
        PostWindowMessage(button, kMsgLeftButtonUp, 0, 0);
    });
}

InputStep CancelDialog()
{
    // Posts the same command that an unhandled close sends; whether the dialog ends is up to its
    // procedure. Nothing happens when this thread runs no dialog.
    return InputStep::Call([] {
        if (WindowHandle dialog = ActiveDialog())
            PostWindowMessage(dialog, kMsgCommandMessage, kDialogCancel, 0);
    });
}

IMessageBoxes::~IMessageBoxes() = default;

int ScriptedMessageBoxes::Show(WindowHandle owner, const std::string& text, const std::string& caption,
                               uint32_t buttons, uint32_t icon)
{
    // The low four bits select the set of buttons; other flags in the value don't affect the
    // comparison.
    const bool cancelOffered = (buttons & 0xF) == kMessageBoxOkCancel;
    const int answer = m_Service.Ask(MessageBoxRequest{owner, text, caption, buttons, icon});
    if (answer == kDialogCancel && cancelOffered)
        return kDialogCancel;
    if (answer == kDialogOk)
        return kDialogOk;
    // An answer the box could not have given is replaced by one it could: cancel if that button is
    // shown, else OK. A scripted cancel on a box with only OK thus returns kDialogOk.
    return cancelOffered ? kDialogCancel : kDialogOk;
}

ScriptedMessageBoxes& GetScriptedMessageBoxes()
{
    // The same object serves as the default backend and is cleared by ResetForTests, so answers
    // scripted here reach ShowMessageBox as long as no other backend is installed.
    return Defaults::NeverDestroyed<ScriptedMessageBoxes>();
}

IMessageBoxes& Defaults::MessageBoxes()
{
    return GetScriptedMessageBoxes();
}

int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t buttons,
                   uint32_t icon)
{
    return GetMessageBoxes().Show(owner, text, caption, buttons, icon);
}

} // namespace Platform
TOLVA_END_NAMESPACE
