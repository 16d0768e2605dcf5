#pragma once
// Small system services of Utils: clipboard, memory figures, screens and the
// main window, module version texts, the on-screen keyboard, the process id,
// the beep, the system generation and the text hash.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace FM {
class ZCStPath;
}
namespace Platform {
struct PlatformWindow;
}

namespace Utils {

// A null or empty text does nothing; always 0.
TOLVA_API int CopyStringToClipboard(const char* text);

// Memory and swap together ("page file"), and the process's address space:
// total, available and their difference in bytes; 0.
TOLVA_API int GetPhysicalMemoryRawData(uint64_t& total, uint64_t& available, uint64_t& used);
TOLVA_API int GetVirtualMemoryRawData(uint64_t& total, uint64_t& available, uint64_t& used);
// The used share in percent; of the address space the last 7 percent count
// as nothing free.
TOLVA_API int GetNormalizedMemoryUsagePercent(double& percent, bool virtualSpace);
// One line "free memory: physical: a MB; paging file: b MB; virtual: c MB;".
TOLVA_API std::ostream& ReportProcessMemory(std::ostream& stream);

TOLVA_API void GetScreenRectInPixels(ZURect<short>& rect);
// Appends one rectangle per screen, the primary first.
TOLVA_API void GetAllScreensRectsInPixels(std::vector<ZURect<short>>& rects);
// The first visible top-level window without owner of the process; null when none.
TOLVA_API Platform::PlatformWindow* FindMainWindow(int processId);

// The module's "FileVersion" text, then a blank and its "PrivateBuild" text
// unless withoutPrivateBuild. A bundle path stands for its main module.
// -4003 for a module without version texts, -29 when a text is missing or
// empty (the file version stays in text), or the module reader's code.
TOLVA_API int GetVersionString(const FM::ZCStPath& path, ZCFixedStringBase& text, bool withoutPrivateBuild);

// Starts the program named by the "StartExe" value (an expandable text) of
// the on-screen keyboard's machine key, as one argument, never through a
// shell. The expanded text must be a complete path of at most 259 characters.
TOLVA_API int RunKeyboardViewer();

TOLVA_API int GetCurrentProcessID();
TOLVA_API void DefaultSystemBeep();
// This system is no Windows generation: IsVista is false, IsVistaOrAbove true.
TOLVA_API bool IsVista();
TOLVA_API bool IsVistaOrAbove();

// The 32-bit FNV-1a hash of the text's first 127 bytes; 0.
TOLVA_API int GetHashFromString(const char* text, int& hash);

} // namespace Utils
TOLVA_END_NAMESPACE
