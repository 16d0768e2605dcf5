#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "files/ZCStPath.h"
#include "foundation/ZCStFileMemObj.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;

namespace {
std::string Text(const Utils::ZCStConstMemObj& m)
{
    return std::string(m.GetPtr(), m.GetPtrSize());
}
} // namespace

TEST(FileMemObj, ReadsTheWholeFileAndSurvivesTruncation)
{
    const std::string dir = tolva_test::MakeTempDir("fmo");
    const std::string path = dir + "/data.bin";
    std::string contents(70000, 'q');
    contents[0] = '\0';
    contents.back() = 'Z';
    tolva_test::WriteFile(path, contents);

    Utils::ZCStFileReadMemObj block{FM::ZCStPath(path.c_str())};
    ASSERT_EQ(block.GetPtrSize(), contents.size());
    // Another writer truncates the file: the block's bytes stay readable (no SIGBUS).
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    EXPECT_EQ(Text(block), contents);

    Utils::ZCStFileReadMemObj empty{FM::ZCStPath(path.c_str())};
    EXPECT_TRUE(empty.Empty());
    Utils::ZCStFileReadMemObj missing{FM::ZCStPath((dir + "/missing").c_str())};
    EXPECT_TRUE(missing.Empty());
    Utils::ZCStFileReadMemObj folder{FM::ZCStPath(dir.c_str())};
    EXPECT_TRUE(folder.Empty());

    // Past the 32-bit size: refused without allocating (a sparse file costs no disk).
    const std::string huge = dir + "/huge.bin";
    tolva_test::WriteFile(huge, "");
    ASSERT_EQ(truncate(huge.c_str(), (off_t(1) << 32) + 1), 0);
    Utils::ZCStFileReadMemObj tooBig{FM::ZCStPath(huge.c_str())};
    EXPECT_TRUE(tooBig.Empty());
}

TEST(FileMemObj, WriteBlockReachesTheFile)
{
    const std::string dir = tolva_test::MakeTempDir("fmo");
    const std::string path = dir + "/out.bin";
    tolva_test::WriteFile(path, "an older, longer file that is replaced");
    {
        Utils::ZCStFileWriteMemObj block(FM::ZCStPath(path.c_str()), 16);
        ASSERT_EQ(block.GetPtrSize(), 16u);
        EXPECT_EQ(Text(block), std::string(16, '\0'));
        EXPECT_EQ(tolva_test::ReadFile(path), std::string(16, '\0')); // sized at once
        ASSERT_EQ(truncate(path.c_str(), 0), 0);                      // someone truncates it meanwhile
        std::memcpy(block.GetPtr(), "0123456789abcdef", 16);
    }
    auto py = tolva_test::RunPython("import sys\nsys.stdout.write(open(sys.argv[1],'rb').read().decode())\n", {path});
    ASSERT_EQ(py.status, 0);
    EXPECT_EQ(py.out, "0123456789abcdef");

    Utils::ZCStFileWriteMemObj inMissingFolder(FM::ZCStPath("/proc/no/such/folder/file"), 8);
    EXPECT_TRUE(inMissingFolder.Empty());
}
