/*
 * Hands each caller's JSON to one command of a Python script that makes the fixture, with the
 * bundle, host and folder makers each working below a temporary directory of their own. A non-zero
 * exit status is a non-fatal test failure, so the caller still gets a return value and goes on.
 */
#include "ScannerFixtures.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace tolva_test {

namespace {

std::string Script()
{
    return std::string(TOLVA_TEST_SUPPORT_DIR) + "/scanner_fixtures.py";
}

} // namespace

std::string MakeScannerBundle(const std::string& name, const std::string& specJSON)
{
    const ProcessResult r = RunProgram({TOLVA_TEST_PYTHON, Script(), "bundle", MakeTempDir("scan"), name}, specJSON);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string path = r.out;
    // Line ends after the printed path would become part of the file name: "/t/Shell.bundle\n"
    // must give "/t/Shell.bundle". The empty test comes first because back() on an empty string is
    // undefined.
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return path;
}

std::string MakeScannerBundles(const std::string& bundlesJSON)
{
    const std::string dir = MakeTempDir("scanfolder");
    const ProcessResult r = RunProgram({TOLVA_TEST_PYTHON, Script(), "bundles", dir}, bundlesJSON);
    EXPECT_EQ(r.status, 0) << r.out;
    return dir;
}

std::string MakeScannerHost(const std::string& optionsJSON)
{
    const ProcessResult r = RunProgram({TOLVA_TEST_PYTHON, Script(), "host", MakeTempDir("host")}, optionsJSON);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

void WriteYAMLWithPython(const std::string& path, const std::string& documentsJSON, const std::string& style)
{
    const ProcessResult r = RunProgram({TOLVA_TEST_PYTHON, Script(), "yaml", path, style}, documentsJSON);
    EXPECT_EQ(r.status, 0) << r.out;
}

std::string FeatureFlagsFile()
{
    using namespace TOLVA_NAMESPACE;
    FM::ZCStPath folder(eUserDomain, eTolvaPreferencesFolder);
    folder.Append("FeatureFlags.yaml");
    return folder.GetNativePathString().c_str();
}

} // namespace tolva_test
