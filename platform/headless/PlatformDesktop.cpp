#include "platform/PlatformDesktop.h"

#include "platform/PlatformSystem.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

struct DesktopState {
    std::mutex lock;
    const void* clipboardOwner = nullptr;
    bool clipboardOpen = false;
    bool clipboardHasText = false;
    std::string clipboardText;
    std::vector<ScreenRect> screens{ScreenRect{0, 0, 1920, 1080}};
    std::set<CursorObject*> cursors;
    CursorObject* current = nullptr;
    int displayCount = 0;
    int cursorX = 0, cursorY = 0;
    int beeps = 0;
};

DesktopState& State()
{
    static auto* state = new DesktopState;
    return *state;
}

CursorObject* Arrow()
{
    static auto* arrow = new CursorObject{"arrow", false, {}};
    return arrow;
}

bool LooksLikeCursor(const unsigned char* b, std::size_t n, bool animated)
{
    if (b == nullptr)
        return false;
    if (animated)
        return n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "ACON", 4) == 0;
    return n >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 2 && b[3] == 0 && (b[4] | b[5]) != 0;
}

XdgShellOpen g_xdgShellOpen;
std::atomic<IShellOpen*> g_shellOpen{nullptr};

} // namespace

bool OpenClipboard(const void* task)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.clipboardOpen && s.clipboardOwner != task)
        return false;
    s.clipboardOpen = true;
    s.clipboardOwner = task;
    return true;
}

bool CloseClipboard()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const bool wasOpen = s.clipboardOpen;
    s.clipboardOpen = false;
    s.clipboardOwner = nullptr;
    return wasOpen;
}

bool EmptyClipboard()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.clipboardOpen)
        return false;
    s.clipboardHasText = false;
    s.clipboardText.clear();
    return true;
}

bool SetClipboardText(const std::string& text)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.clipboardOpen)
        return false;
    s.clipboardHasText = true;
    s.clipboardText = text;
    return true;
}

bool GetClipboardText(std::string& out)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.clipboardHasText)
        return false;
    out = s.clipboardText;
    return true;
}

bool IsClipboardOpen()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.clipboardOpen;
}

std::vector<ScreenRect> GetScreens()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.screens;
}

void SetScreens(const std::vector<ScreenRect>& screens)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.screens = screens;
}

CursorObject* StandardArrowCursor()
{
    return Arrow();
}

CursorObject* CreateCursorFromBytes(const unsigned char* bytes, std::size_t size, bool animated)
{
    if (!LooksLikeCursor(bytes, size, animated))
        return nullptr;
    auto* cursor =
        new CursorObject{animated ? "animated" : "resource", animated, std::vector<unsigned char>(bytes, bytes + size)};
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.cursors.insert(cursor);
    return cursor;
}

bool DestroyCursor(CursorObject* cursor)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.cursors.erase(cursor) == 0)
        return false;
    if (s.current == cursor)
        s.current = Arrow();
    delete cursor;
    return true;
}

int LiveCursorCount()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return int(s.cursors.size());
}

void SetCurrentCursor(CursorObject* cursor)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.current = cursor;
}

CursorObject* GetCurrentCursor()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.current != nullptr ? s.current : Arrow();
}

int ChangeCursorDisplayCount(int delta)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.displayCount += delta;
    return s.displayCount;
}

bool GetCursorPosition(int& x, int& y)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    x = s.cursorX;
    y = s.cursorY;
    return true;
}

bool SetCursorPosition(int x, int y)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.cursorX = x;
    s.cursorY = y;
    return true;
}

void PlayBeep(EBeep)
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.beeps;
}

int BeepCount()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.beeps;
}

IShellOpen::~IShellOpen() = default;

int XdgShellOpen::Open(const std::string& target)
{
    return SpawnDetached({"xdg-open", target});
}

int RecordingShellOpen::Open(const std::string& target)
{
    targets.push_back(target);
    return result;
}

IShellOpen& GetShellOpen()
{
    IShellOpen* backend = g_shellOpen.load();
    return backend != nullptr ? *backend : g_xdgShellOpen;
}

void SetShellOpen(IShellOpen* backend)
{
    g_shellOpen.store(backend);
}

void ResetDesktopState()
{
    DesktopState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.clipboardOwner = nullptr;
    s.clipboardOpen = false;
    s.clipboardHasText = false;
    s.clipboardText.clear();
    s.screens = {ScreenRect{0, 0, 1920, 1080}};
    s.current = nullptr;
    s.displayCount = 0;
    s.cursorX = s.cursorY = 0;
    s.beeps = 0;
}

} // namespace Platform
TOLVA_END_NAMESPACE
