#pragma once
// The table of the system's well-known folders. Every entry can be redirected
// by tests: through an override, through the XDG variables, or (for the
// machine-wide entries) below a root set with SetMachineFolderRoot.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformServices.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

enum class EFolder : int {
    eUserRoamingAppData, // $XDG_CONFIG_HOME, ~/.config
    eUserLocalAppData,   // $XDG_DATA_HOME, ~/.local/share
    eUserCache,          // $XDG_CACHE_HOME, ~/.cache
    eMachineAppData,     // /var/lib
    eSharedPublicData,   // /var/lib (the shared public folder)
    eUserDesktop,        // $XDG_DESKTOP_DIR, ~/Desktop
    eCommonDesktop,      // none on this system
    eTemporary,          // $TMPDIR, /tmp
    eSystem,             // /usr/lib
    eUserProfile,        // $HOME
    eSystemDrive,        // "/"
    eCurrent,            // the process's current folder
    eCount
};

// The folder's text (absolute, no trailing separator). False when this
// system has no such folder or it cannot be determined.
TOLVA_API bool GetFolderText(EFolder folder, std::string& out);

// The service behind GetFolderText (installed through PlatformServices.h).
// The overrides and the machine root below redirect the default table.
class TOLVA_API IFolders {
public:
    virtual ~IFolders();
    virtual bool FolderText(EFolder folder, std::string& out) = 0;
};

// Redirects one entry (tests); a null text removes the override.
TOLVA_API void SetFolderOverride(EFolder folder, const char* text);
TOLVA_API void ClearFolderOverrides();
// Moves the machine-wide entries (/var/lib, /usr/lib) below a root (tests);
// null or "" restores the real folders.
TOLVA_API void SetMachineFolderRoot(const char* root);

} // namespace Platform
TOLVA_END_NAMESPACE
