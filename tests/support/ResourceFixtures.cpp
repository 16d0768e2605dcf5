/*
 * Makes zip and bundle fixtures by running a Python script on fresh folders, and puts a dictionary
 * module into the machine-wide application data folder or takes it out. InstallTemporaryHome must
 * run first, since it sets the root for the fresh folders and redirects the machine-wide one.
 */
#include "support/ResourceFixtures.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "platform/PlatformModules.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <cstdlib>

namespace tolva_test {
namespace {

std::string Script()
{
    return std::string(TOLVA_TEST_SUPPORT_DIR) + "/resource_fixtures.py";
}

void Run(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{TOLVA_TEST_PYTHON, Script()};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = RunProgram(argv);
    // Also reached with status -1, when the script could not be started or was ended by a signal.
    if (r.status != 0)
        std::abort();
}

std::string ModulesFolder()
{
    using namespace TOLVA_NAMESPACE;
    FM::ZCStPath folder(eLocalDomain, eTolvaAppDataFolder);
    folder.Append("Modules");
    return folder.GetNativePathString().c_str();
}

} // namespace

std::string MakeZipFixtures()
{
    const std::string dir = MakeTempDir("zip");
    Run({"zips", dir});
    return dir;
}

std::string MakeBundleFixture(const std::string& name, const std::string& style)
{
    const std::string dir = MakeTempDir("bundle");
    Run({"bundle", dir, name, style});
    // The path is put together from the name, not reported by the script: "Plug" gives Plug.bundle
    // below the new folder.
    return dir + "/" + name + ".bundle";
}

void InstallDictionaryModule(const std::string& builtModule)
{
    const std::string folder = ModulesFolder();
    boost::filesystem::create_directories(folder);
    boost::filesystem::copy_file(builtModule, folder + "/" + TOLVA_NAMESPACE::Platform::kInnerProcessDictionaryFileName,
                                 boost::filesystem::copy_options::overwrite_existing);
}

void RemoveDictionaryModule()
{
    // With an error code, a failed removal does not throw.
    boost::system::error_code ec;
    boost::filesystem::remove(ModulesFolder() + "/" + TOLVA_NAMESPACE::Platform::kInnerProcessDictionaryFileName, ec);
}

} // namespace tolva_test
