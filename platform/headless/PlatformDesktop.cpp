/*
 * Keeps the clipboard, screen list, cursors and beeps of a headless desktop in one object, which
 * the Defaults accessors hand out under four interfaces. The free functions at the end fetch the
 * current interface and forward to it, so callers never name the object. Clipboard changes need an
 * Open first, while reading does not. One mutex guards the plain state; the current cursor and the
 * pointer position are atomics, because they are touched too often for a lock. Opening a target in
 * the shell is separate and keeps no state here.
 */
#include "platform/PlatformDesktop.h"

#include "platform/PlatformDefaults.h"
#include "platform/PlatformSystem.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// Checks only the leading bytes and not the rest of the data, so a true answer does not mean that
// the image can be decoded.
bool LooksLikeCursor(const unsigned char* b, std::size_t n, bool animated)
{
    if (b == nullptr)
        return false;
    // An animated cursor is a RIFF file whose form type is ACON. Bytes 4 to 7 hold the RIFF size
    // and are not compared, and 12 bytes are the least that cover both tags.
    if (animated)
        return n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "ACON", 4) == 0;
    // A plain cursor starts with a zero word, the type 2 and a little-endian image count that must
    // not be zero. So 00 00 02 00 01 00 passes, while 00 00 01 00 01 00, an icon, and 00 00 02 00
    // 00 00, with no images, do not.
    return n >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 2 && b[3] == 0 && (b[4] | b[5]) != 0;
}

// The headless desktop: one state behind the clipboard, the screens, the
// cursors and the sounds.
class HeadlessDesktop final : public IClipboard, public IScreenLayout, public ICursors, public ISound {
public:
    bool Open(const void* task) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Only a different task is turned away. The same task may open again, but opens are not
        // counted, so a single Close ends them all.
        if (m_clipboardOpen && m_clipboardOwner != task)
            return false;
        m_clipboardOpen = true;
        m_clipboardOwner = task;
        return true;
    }

    // Takes no task and closes the clipboard for whichever one holds it. The text stays for later
    // readers; the result tells whether it was open at all.
    bool Close() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const bool wasOpen = m_clipboardOpen;
        m_clipboardOpen = false;
        m_clipboardOwner = nullptr;
        return wasOpen;
    }

    // Needs an open clipboard. Afterwards GetText answers false, which differs from a clipboard
    // that holds an empty string.
    bool Empty() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_clipboardOpen)
            return false;
        m_clipboardHasText = false;
        m_clipboardText.clear();
        return true;
    }

    bool SetText(const std::string& text) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_clipboardOpen)
            return false;
        // The flag is kept apart from the string so that an empty text still counts as text.
        m_clipboardHasText = true;
        m_clipboardText = text;
        return true;
    }

    bool GetText(std::string& out) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Reading works whether or not the clipboard is open. On false, out keeps its old value.
        if (!m_clipboardHasText)
            return false;
        out = m_clipboardText;
        return true;
    }

    bool IsOpen() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_clipboardOpen;
    }

    // Returns a copy, so a caller can walk the list while another thread calls SetScreens.
    std::vector<ScreenRect> Screens() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_screens;
    }

    void SetScreens(const std::vector<ScreenRect>& screens) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_screens = screens;
    }

    CursorObject* StandardArrow() override { return &m_arrow; }

    CursorObject* CreateFromBytes(const unsigned char* bytes, std::size_t size, bool animated) override
    {
        if (!LooksLikeCursor(bytes, size, animated))
            return nullptr;
        // The bytes are copied into the cursor, so the caller may free its buffer. The object is
        // built before the lock is taken, and only the entry in m_cursors needs it.
        auto* cursor = new CursorObject{animated ? "animated" : "resource", animated,
                                        std::vector<unsigned char>(bytes, bytes + size)};
        std::lock_guard<std::mutex> guard(m_lock);
        m_cursors.insert(cursor);
        return cursor;
    }

    // Looks the pointer up before touching what it points to. Null, the standard arrow and a
    // cursor that was already destroyed are not in m_cursors, so they get false and nothing is
    // deleted.
    bool Destroy(CursorObject* cursor) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_cursors.erase(cursor) == 0)
            return false;
        // The exchange writes the actual value into its first argument when it fails, so it works
        // on a copy and leaves cursor intact for the delete. The arrow takes over only if this
        // cursor is still the current one, and that happens before the delete so that Current does
        // not go on returning a freed object.
        CursorObject* current = cursor;
        m_current.compare_exchange_strong(current, &m_arrow);
        delete cursor;
        return true;
    }

    int LiveCount() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return int(m_cursors.size());
    }

    // Set on every hover move: no lock.
    void SetCurrent(CursorObject* cursor) override { m_current.store(cursor, std::memory_order_release); }

    CursorObject* Current() override
    {
        // The acquire load pairs with the release store in SetCurrent, so a thread that sees the
        // pointer also sees the finished cursor. Null stands for no choice made and gives the
        // arrow.
        CursorObject* current = m_current.load(std::memory_order_acquire);
        return current != nullptr ? current : &m_arrow;
    }

    // Returns the count after the change, so a delta of 0 simply reads it. The count may go below
    // zero.
    int ChangeDisplayCount(int delta) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_displayCount += delta;
        return m_displayCount;
    }

    bool GetPosition(int& x, int& y) override
    {
        // Read on every posted message: one atomic word, no lock.
        const uint64_t packed = m_cursor.load(std::memory_order_relaxed);
        // The low half goes through uint32_t and back to int32_t, which restores negative
        // coordinates.
        x = static_cast<int32_t>(static_cast<uint32_t>(packed));
        y = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
        return true;
    }

    bool SetPosition(int x, int y) override
    {
        // Both coordinates go out in one store, so a reader never gets x from one move and y from
        // another. The casts to uint32_t keep a negative x from spreading its sign into the upper
        // half: x = -1 and y = 2 pack to 0x00000002FFFFFFFF.
        m_cursor.store(static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32 | static_cast<uint32_t>(x),
                       std::memory_order_relaxed);
        return true;
    }

    void Beep(EBeep) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_beeps;
    }

    int BeepCount() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_beeps;
    }

    // Live cursor objects belong to their owners and stay.
    void Reset()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_clipboardOwner = nullptr;
        m_clipboardOpen = false;
        m_clipboardHasText = false;
        m_clipboardText.clear();
        // Must match the initial value of m_screens below, so that a reset desktop equals a new
        // one.
        m_screens = {ScreenRect{0, 0, 1920, 1080}};
        m_current.store(nullptr, std::memory_order_release);
        m_displayCount = 0;
        m_cursor.store(0, std::memory_order_relaxed);
        m_beeps = 0;
    }

private:
    // Guards every changing member except m_current and m_cursor, which are atomic. It is not
    // recursive, so a method that holds it must not call another one that locks.
    std::mutex m_lock;
    const void* m_clipboardOwner = nullptr;
    bool m_clipboardOpen = false;
    bool m_clipboardHasText = false;
    std::string m_clipboardText;
    std::vector<ScreenRect> m_screens{ScreenRect{0, 0, 1920, 1080}};
    // Lives inside the desktop and is never put in m_cursors, so LiveCount leaves it out and
    // Destroy refuses it.
    CursorObject m_arrow{"arrow", false, {}};
    // Owns the cursors made by CreateFromBytes until Destroy removes and deletes them.
    std::set<CursorObject*> m_cursors;
    std::atomic<CursorObject*> m_current{nullptr};
    int m_displayCount = 0;
    std::atomic<uint64_t> m_cursor{0}; // x in the low half, y in the high half
    int m_beeps = 0;
};

// The four accessors below return this same object, so a reset through one path is seen through
// all of them.
HeadlessDesktop& Desktop()
{
    return Defaults::NeverDestroyed<HeadlessDesktop>();
}

} // namespace

IClipboard::~IClipboard() = default;
IScreenLayout::~IScreenLayout() = default;
ICursors::~ICursors() = default;
ISound::~ISound() = default;
IShellOpen::~IShellOpen() = default;

namespace Defaults {
IClipboard& Clipboard()
{
    return Desktop();
}
IScreenLayout& ScreenLayout()
{
    return Desktop();
}
ICursors& Cursors()
{
    return Desktop();
}
ISound& Sound()
{
    return Desktop();
}
IShellOpen& ShellOpen()
{
    return Defaults::NeverDestroyed<XdgShellOpen>();
}
// Resets the built-in desktop directly, not whatever object GetClipboard and the other accessors
// currently return.
void ResetDesktop()
{
    Desktop().Reset();
}
} // namespace Defaults

bool OpenClipboard(const void* task)
{
    return GetClipboard().Open(task);
}

bool CloseClipboard()
{
    return GetClipboard().Close();
}

bool EmptyClipboard()
{
    return GetClipboard().Empty();
}

bool SetClipboardText(const std::string& text)
{
    return GetClipboard().SetText(text);
}

bool GetClipboardText(std::string& out)
{
    return GetClipboard().GetText(out);
}

bool IsClipboardOpen()
{
    return GetClipboard().IsOpen();
}

std::vector<ScreenRect> GetScreens()
{
    return GetScreenLayout().Screens();
}

void SetScreens(const std::vector<ScreenRect>& screens)
{
    GetScreenLayout().SetScreens(screens);
}

CursorObject* StandardArrowCursor()
{
    return GetCursors().StandardArrow();
}

CursorObject* CreateCursorFromBytes(const unsigned char* bytes, std::size_t size, bool animated)
{
    return GetCursors().CreateFromBytes(bytes, size, animated);
}

bool DestroyCursor(CursorObject* cursor)
{
    return GetCursors().Destroy(cursor);
}

int LiveCursorCount()
{
    return GetCursors().LiveCount();
}

void SetCurrentCursor(CursorObject* cursor)
{
    GetCursors().SetCurrent(cursor);
}

CursorObject* GetCurrentCursor()
{
    return GetCursors().Current();
}

int ChangeCursorDisplayCount(int delta)
{
    return GetCursors().ChangeDisplayCount(delta);
}

bool GetCursorPosition(int& x, int& y)
{
    return GetCursors().GetPosition(x, y);
}

bool SetCursorPosition(int x, int y)
{
    return GetCursors().SetPosition(x, y);
}

// The headless desktop ignores the kind, so every beep adds one to the same count.
void PlayBeep(EBeep kind)
{
    GetSound().Beep(kind);
}

int BeepCount()
{
    return GetSound().BeepCount();
}

// The target travels as its own list element beside the program name, so spaces in it do not split
// it. The result is whatever SpawnDetached returns.
int XdgShellOpen::Open(const std::string& target)
{
    return SpawnDetached({"xdg-open", target});
}

// Starts nothing. It notes the target and returns the result set beforehand, so a test can play
// out success or failure.
int RecordingShellOpen::Open(const std::string& target)
{
    targets.push_back(target);
    return result;
}

} // namespace Platform
TOLVA_END_NAMESPACE
