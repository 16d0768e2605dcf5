/*
 * Checks how a folder domain and kind become a path on Linux, and how a location name is looked up
 * in the emulated registry. Expected rebuilds the whole mapping from the environment variables and
 * the test root, and the first test compares each pair of domain and kind with it. The indicator
 * tests store values in one or more registry views and then ask for the path by name. Environment,
 * folder overrides and registry belong to the process and not to a fixture, so a value set early
 * in a test stays in force for its later steps.
 */
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformRegistry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
using tl::FM::ZCStPath;
namespace reg = tl::Platform::Registry;

namespace {

// The variable must be set: getenv answers null for an unset name, and a std::string cannot be
// built from null.
std::string Env(const char* name)
{
    return std::getenv(name);
}

// What every domain and kind should resolve to under the test root; an empty
// text means -1016.
std::string Expected(int domain, int kind)
{
    const std::string machine = tolva_test::TemporaryRoot() + "/machine/var/lib";
    std::string appData, cache;
    switch (domain) {
    case tl::eLocalDomain:
        appData = cache = machine;
        break;
    case tl::eUserDomain:
        appData = Env("XDG_CONFIG_HOME");
        cache = Env("XDG_CACHE_HOME");
        break;
    case tl::eUserLocalDomain:
        appData = Env("XDG_DATA_HOME");
        cache = Env("XDG_CACHE_HOME");
        break;
    // The bases stay empty here, so the kinds built on them are expected to fail, while kinds that
    // ignore the domain still resolve.
    default:
        break;
    }
    // An empty base has to stay empty. With the subfolder added it would read as "/Tolva
    // Audio/Caches", a path, where an error code is expected.
    auto maker = [](const std::string& base, const char* sub) {
        return base.empty() ? std::string() : base + "/Tolva Audio" + sub;
    };
    char cwd[4096];
    switch (kind) {
    case tl::eSystemFolder:
        return tolva_test::TemporaryRoot() + "/machine/usr/lib";
    case tl::eDesktopFolder:
        // The desktop exists for the user domain alone; other domains expect the error.
        return domain == tl::eUserDomain ? Env("XDG_DESKTOP_DIR") : std::string();
    case tl::ePreferencesFolder:
    case tl::eAppDataFolder:
        return appData;
    case tl::eCacheFolder:
        return cache;
    case tl::eTolvaPreferencesFolder:
    case tl::eTolvaPreferencesFolder2:
        return maker(appData, "/Preferences");
    case tl::eTolvaCacheFolder:
        return maker(cache, "/Caches");
    case tl::eTolvaAppDataFolder:
        return maker(appData, "");
    case tl::eTolvaScanViewFolder:
        return maker(appData, "/ScanView");
    case tl::eTolvaFendorConfigFolder:
        return maker(appData, "/Fendor");
    case tl::eTolvaUserLogsFolder:
        return maker(appData, "/Logs");
    case tl::eTemporaryFolder:
        return Env("TMPDIR");
    case tl::eCurrentFolder:
        return getcwd(cwd, sizeof cwd);
    case tl::eRootFolder:
        // The user domain takes the home folder as its root, the others the root of the file
        // system.
        return domain == tl::eUserDomain ? Env("HOME") : std::string("/");
    case tl::eSharedUserDataFolder:
        // Shared data lies in the machine folder whatever the domain is.
        return machine;
    case tl::eTolvaSharedUserDataFolder:
        return machine + "/Tolva Audio";
    default:
        return std::string();
    }
}

class LocationIndicators : public ::testing::Test {
protected:
    // Writes to one fixed key, so the tests differ just in the view, the value name and the text.
    static void Set(reg::EView view, const char* name, const char* text)
    {
        reg::SetString(reg::eLocalMachine, view, "SOFTWARE\\Tolva", name, text);
    }
};

} // namespace

TEST(SystemFolders, EveryDomainAndKindResolvesBelowTheTestRoot)
{
    // Both loops start below the first value and run past the last one, so numbers that name no
    // domain or kind are tried as well.
    for (int domain = -1; domain <= 4; ++domain) {
        for (int kind = -1; kind <= 21; ++kind) {
            SCOPED_TRACE(std::string(tl::FM::ZEFoldersDomainName(domain)) + " " + tl::FM::ZESystemFoldersName(kind));
            // Domains out of range are sorted out before Expected is asked, because it would still
            // answer "/" for eRootFolder in domain 4.
            std::string expected = (domain < 0 || domain > 3) ? std::string() : Expected(domain, kind);
            tl::ZTPathType* ref = nullptr;
            int code = tl::FM::CreateSystemFolderPathRef(static_cast<tl::ZEFoldersDomain>(domain),
                                                         static_cast<tl::ZESystemFolders>(kind), ref);
            if (expected.empty()) {
                EXPECT_EQ(code, tl::eFMNoSuchSystemFolder);
                // A failed call leaves no reference behind, so the loop goes on without disposing
                // of anything.
                EXPECT_EQ(ref, nullptr);
                continue;
            }
            ASSERT_EQ(code, 0);
            tl::ZCFixedString<1023> text;
            EXPECT_EQ(std::string(tl::FM::GetPathAsString(ref, text)), expected);
            // After a successful call the reference is the caller's to dispose of.
            tl::FM::DisposePathRef(ref);
        }
    }
    ZCStPath caches(tl::eUserDomain, tl::eTolvaCacheFolder);
    EXPECT_EQ(caches.GetError(), 0);
    EXPECT_EQ(ZCStPath(tl::eSystemDomain, tl::eTolvaCacheFolder).GetError(), tl::eFMNoSuchSystemFolder);
    // Only the base application-data folder is made, not the maker's folder.
    EXPECT_TRUE(ZCStPath(tl::eLocalDomain, tl::eAppDataFolder).IsFolder());
    EXPECT_FALSE(ZCStPath(tl::eLocalDomain, tl::eTolvaUserLogsFolder).IsExist());
}

TEST(SystemFolders, NamesOverridesAndFallbacks)
{
    EXPECT_STREQ(tl::FM::ZESystemFoldersName(20), "Unknown System Folder");
    EXPECT_STREQ(tl::FM::ZESystemFoldersName(11), "eTolvaCacheFolder");
    EXPECT_STREQ(tl::FM::ZEFoldersDomainName(4), "Unknown Folder Domain");
    EXPECT_STREQ(tl::FM::ZEFoldersDomainName(3), "eUserLocalDomain");

    std::string dir = tolva_test::MakeTempDir("override");
    // The override replaces the base folder only; the maker's subfolders are still added below it.
    tl::Platform::SetFolderOverride(tl::Platform::EFolder::eUserCache, dir.c_str());
    EXPECT_EQ(std::string(ZCStPath(tl::eUserDomain, tl::eTolvaCacheFolder).c_str()), dir + "/Tolva Audio/Caches");

    // Without XDG_CONFIG_HOME the roaming folder is ~/.config.
    std::string saved = Env("XDG_CONFIG_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    // The old value is held in saved and put back at the end, since other tests read this variable
    // through Env.
    EXPECT_EQ(std::string(ZCStPath(tl::eUserDomain, tl::ePreferencesFolder).c_str()), Env("HOME") + "/.config");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative value is treated as if the variable were not set, so the same fallback answers.
    EXPECT_EQ(std::string(ZCStPath(tl::eUserDomain, tl::ePreferencesFolder).c_str()), Env("HOME") + "/.config");
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(LocationIndicators, ViewsAreTriedInOrder)
{
    EXPECT_TRUE(tl::FM::IsValidIndicator("MainPluginFolder"));
    EXPECT_FALSE(tl::FM::IsValidIndicator("mainpluginfolder"));
    ZCStPath path("/keep");
    // A name that is not known and a known name without a stored value give different codes. The
    // names are compared with regard to case.
    EXPECT_EQ(tl::FM::GetPathFromIndicator("mainpluginfolder", path), tl::eSomeThingNotInitailzed);
    EXPECT_EQ(tl::FM::GetPathFromIndicator("MainPluginFolder", path), tl::eGenericErr);

    // Empty in the default view, set in the 32-bit view.
    Set(reg::eDefaultView, "LocationV10", "");
    Set(reg::e32BitView, "LocationV10", "/opt/tolva/v10");
    // Set as well, with another path, so that the result proves that the 32-bit view comes before
    // the 64-bit one.
    Set(reg::e64BitView, "LocationV10", "/opt/other");
    EXPECT_EQ(tl::FM::GetPathFromIndicator("V10PluginFolder", path), 0);
    EXPECT_STREQ(path.c_str(), "/opt/tolva/v10");

    // A value that is no text does not count.
    reg::SetValue(reg::eLocalMachine, reg::eDefaultView, "SOFTWARE\\Tolva", "Location", reg::eDWord, "\x01");
    // The trailing slash does not survive the conversion to a path.
    Set(reg::e64BitView, "Location", "/opt/tolva/plugins/");
    EXPECT_EQ(tl::FM::GetPathFromIndicator("MainPluginFolder", path), 0);
    EXPECT_STREQ(path.c_str(), "/opt/tolva/plugins");

    // The value is found, yet the answer is eMemNullPointer and not the eGenericErr of a missing
    // value.
    Set(reg::eDefaultView, "LocationV9", "/ab");
    EXPECT_EQ(tl::FM::GetPathFromIndicator("V9PluginFolder", path), tl::eMemNullPointer);
    Set(reg::eDefaultView, "LocationZPAPI", "relative/shells");
    EXPECT_EQ(tl::FM::GetPathFromIndicator("ZPAPIShellsFolder", path), tl::eFMIncompletePath);
    // The refused text has not touched the path: it still holds the result of the last successful
    // call.
    EXPECT_STREQ(path.c_str(), "/opt/tolva/plugins");
    // The value with the odd registry name.
    Set(reg::eDefaultView, "Tolva LXStudio2 Modules", "/opt/lx2");
    EXPECT_EQ(tl::FM::GetPathFromIndicator("LXStudio2ModulesFolder", path), 0);
    EXPECT_STREQ(path.c_str(), "/opt/lx2");
}

TEST_F(LocationIndicators, TheRegistryLoadsFromYAML)
{
    // The levels are hive, view, key and value. The quotes make 64 a text, and it names the 64-bit
    // view.
    const char* yaml = "HKEY_LOCAL_MACHINE:\n"
                       "  \"64\":\n"
                       "    'SOFTWARE\\Tolva':\n"
                       "      LocationTolva: /opt/tolva\n";
    ASSERT_EQ(reg::LoadFromYAMLText(yaml), 0);
    ZCStPath path;
    // This indicator reads the value LocationTolva. Just the 64-bit view holds it, so the look-up
    // has to pass the other two first.
    EXPECT_EQ(tl::FM::GetPathFromIndicator("MainInstallationFolder", path), 0);
    EXPECT_STREQ(path.c_str(), "/opt/tolva");
    // Keys and value names ignore case; a broken document changes nothing.
    reg::EValueType type;
    std::string bytes;
    EXPECT_EQ(reg::QueryValue(reg::eLocalMachine, reg::e64BitView, "software/tolva", "locationtolva", type, bytes), 0);
    EXPECT_EQ(bytes, "/opt/tolva");
    // A key that lacks the value and a view that lacks the key are told apart by their codes.
    EXPECT_EQ(reg::QueryValue(reg::eLocalMachine, reg::e64BitView, "SOFTWARE\\Tolva", "Other", type, bytes),
              tl::eValueNotFound);
    EXPECT_EQ(reg::QueryValue(reg::eLocalMachine, reg::eDefaultView, "SOFTWARE\\Tolva", "LocationTolva", type, bytes),
              tl::eFMFileNotFound);
    // The first text is broken YAML with an open bracket; the second parses but names an unknown
    // hive. The look-up after them shows that the values loaded before are still there.
    EXPECT_EQ(reg::LoadFromYAMLText("HKEY_LOCAL_MACHINE: [1, 2"), tl::eGenericErr);
    EXPECT_EQ(reg::LoadFromYAMLText("NOT_A_HIVE: {}"), tl::eGenericErr);
    EXPECT_EQ(tl::FM::GetPathFromIndicator("MainInstallationFolder", path), 0);
}
