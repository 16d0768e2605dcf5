#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

// A plug-in project installs the library into a prefix of its own and finds it
// through pkg-config: the flags must name that prefix.
TEST(InstalledPackage, PkgConfigNamesTheInstallPrefix)
{
    const std::string prefix = tolva_test::MakeTempDir("prefix");
    auto install = tolva_test::RunProgram({"cmake", "--install", TOLVA_BINARY_DIR, "--prefix", prefix});
    ASSERT_EQ(install.status, 0) << install.out;

    auto found = tolva_test::RunProgram({"find", prefix, "-name", "TolvaLib.pc", "-printf", "%h"});
    ASSERT_EQ(found.status, 0);
    ASSERT_FALSE(found.out.empty()) << "no pkg-config file installed";

    auto flags =
        tolva_test::RunProgram({"env", "PKG_CONFIG_PATH=" + found.out, "pkg-config", "--cflags", "--libs", "TolvaLib"});
    ASSERT_EQ(flags.status, 0) << flags.out;
    EXPECT_NE(flags.out.find("-I" + prefix + "/include/TolvaLib"), std::string::npos) << flags.out;
    EXPECT_NE(flags.out.find("-L" + prefix + "/"), std::string::npos) << flags.out;
    EXPECT_NE(flags.out.find("-lTolvaLib"), std::string::npos) << flags.out;
}
