// Bytes become a text box (accepted characters, maximum, select all, initial
// text) and a script of keys with modifiers and the extended bit, typed
// characters, pastes and clicks. The box always ends; typed characters are
// accepted ones; the text stays within the maximum unless something was
// pasted; the answer is empty unless Tab, Return or Enter ended the box.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/ZCFixedString.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformWindows.h"
#include "views/Dialogs.h"
#include "views/PluginViewManager.h"

using namespace tlTolvaV10_0_4_15;
namespace PVM = PluginViewManager;
using Platform::InputStep;

namespace {

// Hands out the input front to back, consuming a byte per read. It keeps a pointer and no copy, so
// the data must outlive it.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    // Past the end this yields 0 instead of reading outside the buffer, so callers need not ask
    // More() first.
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Text(size_t most)
    {
        std::string t;
        // The first byte modulo most + 1 gives a length from 0 to most: for Text(4), a byte of 7
        // asks for 2 characters. The string comes out shorter when the input runs out.
        for (size_t n = Byte() % (most + 1); n > 0 && More(); --n)
            t += static_cast<char>(Byte());
        return t;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const int kKeys[] = {9, 13, 27, 37, 39, 8, 46, 'A', 'V', '1', '5', 190, 189, 32, 65, 112};

ZSPluginView* View()
{
    // Made on the first call and shared by all later inputs of the process, which is why each run
    // has to clear the messages and steps it leaves behind.
    static ZSPluginView* view = [] {
        PVM::ZCPluginViewCreateOptions options;
        options.width = 300;
        options.height = 100;
        ZSPluginView* made = nullptr;
        if (PVM::CreatePluginView(options, made) != 0)
            std::abort();
        return made;
    }();
    return view;
}

bool Accepted(const std::string& set, char c)
{
    // An empty set accepts every character. The search is bounded by the set's size, so its
    // terminator does not count as a member.
    return set.empty() || std::memchr(set.data(), c, set.size()) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    ZSPluginView* view = View();
    Platform::WindowHandle window = nullptr;
    PVM::GetNativeView(view, window);
    for (int key : {16, 17, 18})
        Platform::SetKeyState(key, false);

    const uint8_t kind = in.Byte();
    std::string accepted;
    const char* acceptedArgument = nullptr;
    // The low two bits choose the set and the top bit chooses select all: 0x82 gives "ab1" with
    // everything selected. Kind 0 passes a null set, and the answer is then held to digits, point
    // and signs; kind 1 passes an empty string and accepts all characters.
    switch (kind % 4) {
    case 0:
        accepted = "0123456789.+-";
        break;
    case 1:
        acceptedArgument = "";
        break;
    case 2:
        accepted = "ab1";
        break;
    default:
        accepted = in.Text(8);
        // The box receives the set as a C string, which ends at the first NUL. With the NULs
        // removed, the box and Accepted() work from the same characters.
        accepted.erase(std::remove(accepted.begin(), accepted.end(), '\0'), accepted.end());
        break;
    }
    // Taken after the last change to the string; the pointer must stay valid until ActivateTextBox
    // returns.
    if (kind % 4 != 0 && kind % 4 != 1)
        acceptedArgument = accepted.c_str();
    // From 0 to 5, where 0 means no limit in the checks here.
    const int32_t maximum = in.Byte() % 6;
    const bool selectAll = (kind & 0x80) != 0;
    // The initial text obeys the box's own rules.
    std::string initial;
    // Unfit characters are skipped and the rest still count: with digits accepted and a maximum of
    // 2, "1x23" becomes "12".
    for (char c : in.Text(4))
        if (c != 0 && Accepted(accepted, c) && (maximum == 0 || initial.size() < static_cast<size_t>(maximum)))
            initial += c;

    bool pasted = false;
    // The whole script is queued before the box opens, and the box plays it from inside
    // ActivateTextBox.
    for (int steps = 0; in.More() && steps < 64; ++steps) {
        const uint8_t op = in.Byte();
        switch (op % 4) {
        case 0: {
            const int vk = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
            // The low two bits of op picked the step, so the modifiers come from the high four: op
            // 0x20 followed by byte 8 is Control+V.
            const bool shift = op & 0x10, control = op & 0x20, alt = op & 0x40, extended = op & 0x80;
            if (vk == 'V' && control && !alt)
                pasted = true;
            Platform::PushInputStep(InputStep::Key(vk, shift, control, alt, extended));
            break;
        }
        case 1: {
            const std::string typed = in.Text(3);
            // Character 22 pastes the clipboard, like Control+V.
            if (typed.find('\x16') != std::string::npos)
                pasted = true;
            Platform::PushInputStep(InputStep::Text(typed));
            break;
        }
        case 2:
            pasted = true;
            Platform::PushInputStep(InputStep::Paste(in.Text(6)));
            break;
        default:
            Platform::PushInputStep(InputStep::Click(op & 0x10 ? window : nullptr, in.Byte(), in.Byte() % 100));
            break;
        }
    }

    // Carries the initial text in and the answer out.
    ZCFixedString<511> text(initial.c_str());
    PVM::TolvaTextDismissalKey key = PVM::eTextDismissalNone;
    if (PVM::ActivateTextBox(view, ZCPoint2D<short>(5, 5), ZCPoint2D<short>(100, 10), text, key, selectAll,
                             acceptedArgument, maximum) != 0)
        std::abort();
    if (PVM::Internal::OpenTextBoxes() != 0 || key < PVM::eTextDismissalCancelled || key > 8 || key == 2)
        std::abort();
    const std::string answer = text.c_str();
    // Relies on the enumerator order: keys below eTextDismissalEnter are the ones that must leave
    // the answer empty.
    if (key < PVM::eTextDismissalEnter && !answer.empty())
        std::abort();
    // The flag is set when a paste is queued, even if the box ends before playing it. That can
    // skip these checks needlessly but cannot raise a false alarm.
    if (!pasted) {
        for (char c : answer)
            if (!Accepted(accepted, c))
                std::abort();
        if (maximum > 0 && answer.size() > static_cast<size_t>(maximum))
            std::abort();
    }
    // Whatever the box left for the view, and script steps it never played.
    while (Platform::PendingInputSteps() > 0) {
        Platform::WindowMessage m;
        // Without this exit the loop would spin if steps stay pending while no message can be had.
        if (!Platform::WaitWindowMessage(m))
            break;
        Platform::DispatchWindowMessage(m);
    }
    Platform::PumpWindowMessages();
    int code = 0;
    // Takes a pending quit off the platform so that it does not reach the next input; the code
    // itself is not used.
    Platform::TakeQuit(code);
    return 0;
}
