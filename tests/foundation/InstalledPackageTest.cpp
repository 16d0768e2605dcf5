/*
 * Installs the library, moves the install tree and builds a tiny plug-in against the moved copy,
 * once through pkg-config and once through CMake. The plug-in's source and project file are
 * embedded as texts and written to a temporary folder. Each step needs the one before it, so a
 * failing command stops the test and prints its output. Both resulting modules must export the
 * same entry point.
 */
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Resolves links and ".." parts so that two spellings of one folder compare equal. A path that
// cannot be resolved gives an empty string.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// The folder the first flag of that kind ("-I", "-L") names, resolved.
std::string FlagFolder(const std::string& flags, const std::string& flag)
{
    // Splits at white space and takes the first word that begins with the flag: "-I/x/include"
    // asked for "-I" gives the resolved "/x/include".
    std::istringstream words(flags);
    for (std::string word; words >> word;)
        if (word.rfind(flag, 0) == 0)
            return RealPath(word.substr(flag.size()));
    return "";
}

// A plug-in of three lines' worth: one algorithm and its entry point.
const char* const kPlugin = R"(#include "algorithm/CreateAlgorithmEntry.h"
#include "algorithm/cALGORITHM.h"
#include <new>
namespace tl = TOLVA_NAMESPACE;
namespace {
struct Tiny : tl::cALGORITHM {
    using cALGORITHM::cALGORITHM;
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
};
}
TOLVA_CREATE_ALGORITHM_ENTRY(Tiny)
{
    return info && container ? new (std::nothrow) Tiny(*info, *container) : nullptr;
}
)";

// The empty PREFIX makes the module Tiny.so instead of libTiny.so, the name the test looks for.
// Hidden visibility means that the entry point shows up only if it is exported explicitly.
const char* const kProject = R"(cmake_minimum_required(VERSION 3.25)
project(Tiny CXX)
find_package(TolvaLib REQUIRED)
add_library(Tiny MODULE Tiny.cpp)
set_target_properties(Tiny PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
target_link_libraries(Tiny PRIVATE TolvaLib::TolvaLib)
tolva_embed_resources(Tiny ${CMAKE_CURRENT_SOURCE_DIR}/resources VERSION "1.0.0.1")
)";

void ExpectTheEntryPoint(const std::string& module)
{
    // Reads the dynamic symbol table, where T marks a global function in the code section. The
    // line break in the searched text keeps a longer name with the same beginning from matching.
    const auto symbols = tolva_test::RunProgram({"nm", "-D", "--defined-only", module});
    ASSERT_EQ(symbols.status, 0) << symbols.out;
    EXPECT_NE(symbols.out.find(" T TinyCreateAlgorithm\n"), std::string::npos) << symbols.out;
}

} // namespace

// A plug-in project builds against an install tree copied to another place,
// with pkg-config and with CMake: neither names the prefix it was installed to.
TEST(InstalledPackage, CopiedInstallTreeBuildsAPluginWithPkgConfigAndCMake)
{
    const std::string root = tolva_test::MakeTempDir("package");
    const std::string installed = root + "/installed";
    const std::string moved = root + "/moved";
    auto install = tolva_test::RunProgram({"cmake", "--install", TOLVA_BINARY_DIR, "--prefix", installed});
    ASSERT_EQ(install.status, 0) << install.out;
    ASSERT_EQ(tolva_test::RunProgram({"cp", "-a", installed, moved}).status, 0);
    // With the first tree gone, a path that still names the original prefix leads nowhere and
    // breaks the steps below.
    ASSERT_EQ(tolva_test::RunProgram({"rm", "-rf", installed}).status, 0);

    // The library folder's name is not assumed but searched for. "%h" prints the folder of the
    // file without a line break, ready for use in PKG_CONFIG_PATH.
    auto found = tolva_test::RunProgram({"find", moved, "-name", "TolvaLib.pc", "-printf", "%h"});
    ASSERT_EQ(found.status, 0);
    // find succeeds even when nothing matches, so the empty output needs its own check.
    ASSERT_FALSE(found.out.empty()) << "no pkg-config file installed";
    const std::string pcPath = "PKG_CONFIG_PATH=" + found.out;
    auto flags = tolva_test::RunProgram({"env", pcPath, "pkg-config", "--cflags", "--libs", "TolvaLib"});
    ASSERT_EQ(flags.status, 0) << flags.out;
    EXPECT_EQ(FlagFolder(flags.out, "-I"), RealPath(moved + "/include/TolvaLib")) << flags.out;
    EXPECT_EQ(FlagFolder(flags.out, "-L"), RealPath(found.out + "/..")) << flags.out;
    EXPECT_NE(flags.out.find("-lTolvaLib"), std::string::npos) << flags.out;

    const std::string source = root + "/plugin";
    ASSERT_EQ(tolva_test::RunProgram({"mkdir", "-p", source + "/resources/AlgXML"}).status, 0);
    tolva_test::WriteFile(source + "/Tiny.cpp", kPlugin);
    tolva_test::WriteFile(source + "/CMakeLists.txt", kProject);
    tolva_test::WriteFile(source + "/resources/AlgXML/1001.xml", "<AlgXML><cALGORITHM/></AlgXML>");

    // A shell is needed for the $(...) part. The shell runs that part before it starts the
    // compiler, so the variable set for the compiler does not reach pkg-config and is given a
    // second time inside.
    auto byPkgConfig = tolva_test::RunProgram({"sh", "-c",
                                               "env " + pcPath + " c++ -shared -fPIC -fvisibility=hidden -o " + root +
                                                   "/Tiny.so " + source + "/Tiny.cpp $(env " + pcPath +
                                                   " pkg-config --cflags --libs TolvaLib) 2>&1"});
    ASSERT_EQ(byPkgConfig.status, 0) << byPkgConfig.out;
    ExpectTheEntryPoint(root + "/Tiny.so");

    auto configured = tolva_test::RunProgram(
        {"cmake", "-S", source, "-B", root + "/build", "-G", "Ninja", "-DCMAKE_PREFIX_PATH=" + moved});
    ASSERT_EQ(configured.status, 0) << configured.out;
    auto built = tolva_test::RunProgram({"cmake", "--build", root + "/build"});
    ASSERT_EQ(built.status, 0) << built.out;
    ExpectTheEntryPoint(root + "/build/Tiny.so");
}
