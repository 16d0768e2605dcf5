/*
 * Turns a folder domain and kind into a new path reference, and an installation indicator into the
 * path the registry holds for it. On the first route CreateSystemFolderPathRef asks Lookup and
 * AppDataBase for a platform base folder and a sub-folder, then gets the base's text from the
 * platform layer. On the second, GetPathFromIndicator takes a registry value name from a fixed
 * table and searches the registry views for it. Both bodies run inside Detail::Guarded, so an
 * exception becomes an error code. The two name functions map enum values to fixed texts.
 */
#include "files/FMSystemFolders.h"

#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "files/fm/FMPathRef.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformRegistry.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace FM {

namespace {

using Platform::EFolder;

const char* const kMaker = "Tolva Audio";

// The application-data folder of a domain; caches of the user live in the
// system's cache folder.
bool AppDataBase(ZEFoldersDomain domain, bool cache, EFolder& base)
{
    // eSystemDomain has no case, so the application-data, cache and preference kinds do not exist
    // for it. In eLocalDomain the cache flag changes nothing: caches share the machine folder.
    switch (domain) {
    case eLocalDomain:
        base = EFolder::eMachineAppData;
        return true;
    case eUserDomain:
        base = cache ? EFolder::eUserCache : EFolder::eUserRoamingAppData;
        return true;
    case eUserLocalDomain:
        base = cache ? EFolder::eUserCache : EFolder::eUserLocalAppData;
        return true;
    default:
        return false;
    }
}

// Base folder and sub-folder of a domain and kind; false: no such folder.
bool Lookup(ZEFoldersDomain domain, ZESystemFolders kind, EFolder& base, std::string& sub, bool& createBase)
{
    // Both outputs are reset first, so a case sets them only where it differs; an empty sub means
    // the base folder itself is the answer.
    createBase = false;
    sub.clear();
    // Kinds that have a name in ZESystemFoldersName but no case here, such as eTrashFolder and
    // eLibrariesFolder, end in the default and give false.
    switch (kind) {
    case eSystemFolder:
        base = EFolder::eSystem;
        return true;
    case eDesktopFolder:
        if (domain == eLocalDomain)
            base = EFolder::eCommonDesktop;
        else if (domain == eUserDomain)
            base = EFolder::eUserDesktop;
        else
            return false;
        return true;
    case ePreferencesFolder:
    case eAppDataFolder:
        // Set for the kinds that rest on AppDataBase: the caller then runs CreateFolder on the
        // base, before the sub-folder is appended.
        createBase = true;
        return AppDataBase(domain, false, base);
    case eCacheFolder:
        createBase = true;
        return AppDataBase(domain, true, base);
    case eTolvaPreferencesFolder:
    case eTolvaPreferencesFolder2:
        sub = std::string(kMaker) + "/Preferences";
        createBase = true;
        return AppDataBase(domain, false, base);
    case eTolvaCacheFolder:
        sub = std::string(kMaker) + "/Caches";
        createBase = true;
        return AppDataBase(domain, true, base);
    case eTolvaAppDataFolder:
        sub = kMaker;
        createBase = true;
        return AppDataBase(domain, false, base);
    case eTolvaScanViewFolder:
        sub = std::string(kMaker) + "/ScanView";
        createBase = true;
        return AppDataBase(domain, false, base);
    case eTolvaFendorConfigFolder:
        sub = std::string(kMaker) + "/Fendor";
        createBase = true;
        return AppDataBase(domain, false, base);
    case eTolvaUserLogsFolder:
        sub = std::string(kMaker) + "/Logs";
        createBase = true;
        return AppDataBase(domain, false, base);
    case eTemporaryFolder:
        base = EFolder::eTemporary;
        return true;
    case eCurrentFolder:
        base = EFolder::eCurrent;
        return true;
    case eRootFolder:
        // Only eUserDomain means the profile folder; every other domain gets the system drive.
        base = domain == eUserDomain ? EFolder::eUserProfile : EFolder::eSystemDrive;
        return true;
    case eSharedUserDataFolder:
        base = EFolder::eSharedPublicData;
        return true;
    case eTolvaSharedUserDataFolder:
        base = EFolder::eSharedPublicData;
        sub = kMaker;
        return true;
    default:
        return false;
    }
}

struct Indicator {
    const char* name;
    const char* value;
};

// The value names cannot be derived from the indicators, so a new indicator needs its own row;
// IsValidIndicator and GetPathFromIndicator both find it here.
const Indicator kIndicators[] = {
    {"MainInstallationFolder", "LocationTolva"},
    {"MainPluginFolder", "Location"},
    {"V9PluginFolder", "LocationV9"},
    {"ZPAPIShellsFolder", "LocationZPAPI"},
    {"RavelleModulesFolder", "LocationRavelleModules"},
    {"LXStudioModulesFolder", "LocationLXStudioModules"},
    {"LXForVenueModulesFolder", "LocationLXforVenueModules"},
    {"Korvo1ModulesFolder", "LocationKorvixModules"},
    {"LXStudio2ModulesFolder", "Tolva LXStudio2 Modules"},
    {"V10PluginFolder", "LocationV10"},
};

// Returns a pointer into the static table, which nobody frees, or null for a null or unknown text.
const Indicator* FindIndicator(const char* text)
{
    if (!text)
        return nullptr;
    ZCFixedString<63> name(text);
    for (const Indicator& i : kIndicators)
        if (name.compare(i.name) == 0)
            return &i;
    return nullptr;
}

} // namespace

const char* ZEFoldersDomainName(int domain)
{
    switch (domain) {
    case eSystemDomain:
        return "eSystemDomain";
    case eLocalDomain:
        return "eLocalDomain";
    case eUserDomain:
        return "eUserDomain";
    case eUserLocalDomain:
        return "eUserLocalDomain";
    default:
        return "Unknown Folder Domain";
    }
}

const char* ZESystemFoldersName(int kind)
{
    // Indexed by the enum's numeric value, so the order must match ZESystemFolders. With 20
    // entries, 0 to 19 are valid and 20 gives the unknown text.
    static const char* const names[] = {
        "eSystemFolder",
        "eDesktopFolder",
        "ePreferencesFolder",
        "eTolvaPreferencesFolder",
        "eTemporaryFolder",
        "eTrashFolder",
        "eCurrentFolder",
        "eRootFolder",
        "eLibrariesFolder",
        "eAudioComponentsFolder",
        "eCacheFolder",
        "eTolvaCacheFolder",
        "eAppDataFolder",
        "eTolvaAppDataFolder",
        "eSharedUserDataFolder",
        "eTolvaSharedUserDataFolder",
        "eTolvaScanViewFolder",
        "eTolvaPreferencesFolder2",
        "eTolvaFendorConfigFolder",
        "eTolvaUserLogsFolder",
    };
    if (kind < 0 || kind >= static_cast<int>(sizeof(names) / sizeof(names[0])))
        return "Unknown System Folder";
    return names[kind];
}

// The caller owns the reference in out and releases it with DisposePathRef; out stays null on
// every failure.
int CreateSystemFolderPathRef(ZEFoldersDomain domain, ZESystemFolders kind, ZTPathType*& out)
{
    out = nullptr;
    if (domain < eSystemDomain || domain > eUserLocalDomain)
        return eFMNoSuchSystemFolder;
    return Detail::Guarded([&] {
        EFolder base;
        std::string sub;
        bool createBase = false;
        if (!Lookup(domain, kind, base, sub, createBase))
            return eFMNoSuchSystemFolder;
        std::string text;
        if (!Platform::GetFolderText(base, text) || text.empty())
            return eFMNoSuchSystemFolder;
        // Nothing below throws: the reference cannot leak.
        ZTPathType* ref = nullptr;
        if (int err = CreatePathRefFromString(text.c_str(), ref))
            return err;
        // The result is ignored: the reference is returned even when the base cannot be made, so
        // the folder it names may not exist.
        if (createBase)
            CreateFolder(ref); // as the system does for its application-data folders
        if (!sub.empty()) {
            // The joined path takes the place of the base in ref. On failure ref is disposed here,
            // since out has not received it yet.
            if (int err = CreatePathRef(ref, sub.c_str(), ref)) {
                DisposePathRef(ref);
                return err;
            }
        }
        out = ref;
        return eNoErr;
    });
}

bool IsValidIndicator(const char* indicator)
{
    return FindIndicator(indicator) != nullptr;
}

// Assigns path only when a valid one was found, so it keeps its former content on failure. An
// unknown indicator, no usable registry value and a too short text each give a different code.
int GetPathFromIndicator(const char* indicator, ZCStPath& path)
{
    const Indicator* entry = FindIndicator(indicator);
    if (!entry)
        return eSomeThingNotInitailzed;
    return Detail::Guarded([&] {
        using namespace Platform::Registry;
        const EView views[] = {eDefaultView, e32BitView, e64BitView};
        std::string text;
        // The first view with a non-empty string wins. A value that is missing, of another type or
        // empty in the default view leaves the choice to the 32-bit view, then to the 64-bit one.
        for (EView view : views) {
            EValueType type = eBinary;
            std::string bytes;
            if (QueryValue(eLocalMachine, view, "SOFTWARE\\Tolva", entry->value, type, bytes) != eNoErr ||
                type != eString)
                continue;
            if (bytes.size() > 260)
                bytes.resize(260);
            // The stored bytes may include a terminator or more after it. Cutting at the first NUL
            // turns a value that is a single NUL into an empty one, so the next view is tried.
            bytes.resize(std::strlen(bytes.c_str()));
            if (bytes.empty())
                continue;
            text = bytes;
            break;
        }
        if (text.empty())
            return eGenericErr;
        // A text of three characters or fewer, such as a bare drive root, is refused; four is the
        // shortest that reaches ZCStPath.
        if (text.size() <= 3)
            return eMemNullPointer;
        ZCStPath found(text.c_str());
        int code = found.GetError();
        if (found.IsValid())
            path = std::move(found);
        return code;
    });
}

} // namespace FM
TOLVA_END_NAMESPACE
