#pragma once
// Diagnostics folders whose presence switches developer behaviour on, and
// small entry points for plug-ins: choosing an impulse-response file, opening
// a bundle's help file and breaking into a debugger.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

// Whether a folder of that name exists at one of the candidate places
// relative to the base folder (normally the plug-in's folder), or in the
// maker's preferences folder under "Diagnostics"; the first found goes to
// path, which is left alone when none is.
TOLVA_API bool ObtainSpecificDiagnosticsFolder(const FM::ZCStPath& base, const char* name, FM::ZCStPath& path);
TOLVA_API bool IsExistSpecificDiagnosticsFolder(const FM::ZCStPath& base, const char* name);

// The open dialog for WAV and "Tolva IR files"; 0 with the file, -2 when
// the dialog closed without a choice, or the dialog's code.
TOLVA_API int CustomBrowseIRFile(const char* text, const FM::ZCStPath& startFolder, FM::ZCStPath& path,
                                 void* parentWindow);

// Opens "Contents/Resources/<name>.pdf" of the bundle with its application.
// A name holding a separator or ".." is refused (-1017); -1002 when the file
// does not exist.
TOLVA_API int LaunchHelpFile(const FM::ZCStPath& bundle, const char* name);

class TOLVA_API DebuggerInvoker {
public:
    // Stops an attached debugger; without one the process ends.
    static void invoke();
};

} // namespace Utils
TOLVA_END_NAMESPACE
