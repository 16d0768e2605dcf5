#pragma once
// Stand-ins for the desktop services a headless system lacks: clipboard,
// screens, cursors, the beep and opening a document with its application.
// Each keeps its state and records what it was asked, so tests can read it.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct CursorObject {
    std::string kind; // "arrow", "resource", "animated" or "file"
    bool animated = false;
    std::vector<unsigned char> bytes;
};
enum class EBeep : int { eExclamation = 0x30 };

// The services behind the free functions below (installed through
// PlatformServices.h); each free function forwards to the backend in use.
class TOLVA_API IClipboard {
public:
    virtual ~IClipboard();
    virtual bool Open(const void* task) = 0;
    virtual bool Close() = 0;
    virtual bool Empty() = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual bool GetText(std::string& out) = 0;
    virtual bool IsOpen() = 0;
};

class TOLVA_API IScreenLayout {
public:
    virtual ~IScreenLayout();
    virtual std::vector<ScreenRect> Screens() = 0;
    virtual void SetScreens(const std::vector<ScreenRect>& screens) = 0;
};

class TOLVA_API ICursors {
public:
    virtual ~ICursors();
    virtual CursorObject* StandardArrow() = 0;
    virtual CursorObject* CreateFromBytes(const unsigned char* bytes, std::size_t size, bool animated) = 0;
    virtual bool Destroy(CursorObject* cursor) = 0;
    virtual int LiveCount() = 0;
    virtual void SetCurrent(CursorObject* cursor) = 0;
    virtual CursorObject* Current() = 0;
    virtual int ChangeDisplayCount(int delta) = 0;
    virtual bool GetPosition(int& x, int& y) = 0;
    virtual bool SetPosition(int x, int y) = 0;
};

class TOLVA_API ISound {
public:
    virtual ~ISound();
    virtual void Beep(EBeep kind) = 0;
    virtual int BeepCount() = 0;
};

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
// One 1920 x 1080 screen until set.
TOLVA_API std::vector<ScreenRect> GetScreens();
TOLVA_API void SetScreens(const std::vector<ScreenRect>& screens);

// ---- cursors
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
// The backend in use: GetShellOpen and SetShellOpen in PlatformServices.h.

} // namespace Platform
TOLVA_END_NAMESPACE
