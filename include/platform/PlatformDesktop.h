#pragma once
// Stand-ins for the desktop services a headless system lacks: clipboard,
// screens, cursors, the beep and opening a document with its application.
// Each keeps its state and records what it was asked, so tests can read it.
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// ---- clipboard (one process-wide board, opened by one task at a time)
// False while another task holds it open.
TOLVA_API bool OpenClipboard(const void* task);
TOLVA_API bool CloseClipboard();
TOLVA_API bool EmptyClipboard();
// The plain-text format; the board must be open.
TOLVA_API bool SetClipboardText(const std::string& text);
// False when the board holds no text.
TOLVA_API bool GetClipboardText(std::string& out);
TOLVA_API bool IsClipboardOpen();

// ---- screens: rectangles in pixels, the primary first
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// One 1920 x 1080 screen until set.
TOLVA_API std::vector<ScreenRect> GetScreens();
TOLVA_API void SetScreens(const std::vector<ScreenRect>& screens);

// ---- cursors
struct CursorObject {
    std::string kind; // "arrow", "resource", "animated" or "file"
    bool animated = false;
    std::vector<unsigned char> bytes;
};
// The standard arrow: one object that is never destroyed.
TOLVA_API CursorObject* StandardArrowCursor();
// A cursor made from the bytes of a cursor (".cur": reserved 0, type 2) or
// animated cursor ("RIFF" ... "ACON") image; null for anything else.
TOLVA_API CursorObject* CreateCursorFromBytes(const unsigned char* bytes, std::size_t size, bool animated);
// Destroying the standard arrow or an unknown object does nothing.
TOLVA_API bool DestroyCursor(CursorObject* cursor);
TOLVA_API int LiveCursorCount();
TOLVA_API void SetCurrentCursor(CursorObject* cursor);
TOLVA_API CursorObject* GetCurrentCursor();
// The display count: the cursor shows while it is 0 or more.
TOLVA_API int ChangeCursorDisplayCount(int delta);
TOLVA_API bool GetCursorPosition(int& x, int& y);
TOLVA_API bool SetCursorPosition(int x, int y);

// ---- sounds
enum class EBeep : int { eExclamation = 0x30 };
TOLVA_API void PlayBeep(EBeep kind);
TOLVA_API int BeepCount();

// ---- opening documents with their application
class TOLVA_API IShellOpen {
public:
    virtual ~IShellOpen();
    // 0 when the opener started; a code of the error table otherwise.
    virtual int Open(const std::string& target) = 0;
};
// Runs "xdg-open" with the target as its one argument, without waiting.
class TOLVA_API XdgShellOpen : public IShellOpen {
public:
    int Open(const std::string& target) override;
};
// Records the targets and answers a set result.
class TOLVA_API RecordingShellOpen : public IShellOpen {
public:
    int Open(const std::string& target) override;
    std::vector<std::string> targets;
    int result = 0;
};
// The backend in use (xdg-open unless another was installed; not owned).
TOLVA_API IShellOpen& GetShellOpen();
TOLVA_API void SetShellOpen(IShellOpen* backend);

// Resets the clipboard, screens, cursor state and beep count (tests).
TOLVA_API void ResetDesktopState();

} // namespace Platform
TOLVA_END_NAMESPACE
