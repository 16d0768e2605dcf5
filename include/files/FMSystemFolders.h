#pragma once
// Where things are: system and maker folders by domain and kind, and the
// install locations recorded under the machine key "SOFTWARE\Tolva".
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

struct ZTPathType;

enum ZEFoldersDomain : int {
    eSystemDomain = 0,
    eLocalDomain = 1,     // the machine, all users
    eUserDomain = 2,      // the user's roaming data
    eUserLocalDomain = 3, // the user's machine-local data
};

enum ZESystemFolders : int {
    eSystemFolder = 0,
    eDesktopFolder = 1,
    ePreferencesFolder = 2,
    eTolvaPreferencesFolder = 3,
    eTemporaryFolder = 4,
    eTrashFolder = 5,
    eCurrentFolder = 6,
    eRootFolder = 7,
    eLibrariesFolder = 8,
    eAudioComponentsFolder = 9,
    eCacheFolder = 10,
    eTolvaCacheFolder = 11,
    eAppDataFolder = 12,
    eTolvaAppDataFolder = 13,
    eSharedUserDataFolder = 14,
    eTolvaSharedUserDataFolder = 15,
    eTolvaScanViewFolder = 16,
    eTolvaPreferencesFolder2 = 17,
    eTolvaFendorConfigFolder = 18,
    eTolvaUserLogsFolder = 19,
};

namespace FM {

class ZCStPath;

TOLVA_API const char* ZEFoldersDomainName(int domain);
TOLVA_API const char* ZESystemFoldersName(int kind);

// 0, -1016 "eFMNoSuchSystemFolder" (out stays null) or a path code. The
// folder itself is not created.
TOLVA_API int CreateSystemFolderPathRef(ZEFoldersDomain domain, ZESystemFolders kind, ZTPathType*& out);

TOLVA_API bool IsValidIndicator(const char* indicator);
// The install location an indicator names; path receives it only on success.
TOLVA_API int GetPathFromIndicator(const char* indicator, ZCStPath& path);

} // namespace FM
TOLVA_END_NAMESPACE
