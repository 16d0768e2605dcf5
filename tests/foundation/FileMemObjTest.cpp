#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/ZCStPath.h"
#include "foundation/ZCStFileMemObj.h"
#include "foundation/ZTErrName.h"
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

    // A FIFO in the file's place is refused, not waited on.
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(tolva_test::ReturnsInTime({fifo}, [&] {
        Utils::ZCStFileReadMemObj pipe{FM::ZCStPath(fifo.c_str())};
        EXPECT_TRUE(pipe.Empty());
    }));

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
        // The old file stays whole until the block is written.
        EXPECT_EQ(tolva_test::ReadFile(path), "an older, longer file that is replaced");
        ASSERT_EQ(truncate(path.c_str(), 0), 0); // someone truncates it meanwhile
        std::memcpy(block.GetPtr(), "0123456789abcdef", 16);
    }
    auto py = tolva_test::RunPython("import sys\nsys.stdout.write(open(sys.argv[1],'rb').read().decode())\n", {path});
    ASSERT_EQ(py.status, 0);
    EXPECT_EQ(py.out, "0123456789abcdef");

    Utils::ZCStFileWriteMemObj inMissingFolder(FM::ZCStPath("/proc/no/such/folder/file"), 8);
    EXPECT_TRUE(inMissingFolder.Empty());
}

namespace {

bool RefuseLargeBlocks(uint32_t n)
{
    return n >= 50000;
}

// Entries of the folder besides the target: a temporary file left behind.
int OtherEntries(const std::string& dir, const std::string& leaf)
{
    int n = 0;
    for (const auto& e : boost::filesystem::directory_iterator(dir))
        n += e.path().filename() == leaf ? 0 : 1;
    return n;
}

} // namespace

// Nothing touches the old file until the block is written, and a write that
// fails says so and leaves the old file whole.
TEST(FileMemObj, AFailedBlockOrWriteKeepsTheOldFile)
{
    const std::string dir = tolva_test::MakeTempDir("fmo");
    const std::string path = dir + "/keep.bin";
    const std::string old = "the old contents";
    tolva_test::WriteFile(path, old);
    {
        const Utils::ZTHeapFailureHook previous = Utils::SetHeapFailureHook(&RefuseLargeBlocks);
        Utils::ZCStFileWriteMemObj block(FM::ZCStPath(path.c_str()), 60000);
        Utils::SetHeapFailureHook(previous);
        EXPECT_TRUE(block.Empty());
        EXPECT_TRUE(tolva_test::ReadFile(path) == old) << tolva_test::ReadFile(path).size() << " bytes";
        EXPECT_EQ(block.Commit(), eMemOutOfMemory); // what the refused block answered
    }
    EXPECT_TRUE(tolva_test::ReadFile(path) == old) << tolva_test::ReadFile(path).size() << " bytes";

    // The file-size limit stops the write after 1000 bytes.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previousSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    {
        Utils::ZCStFileWriteMemObj block(FM::ZCStPath(path.c_str()), 60000);
        ASSERT_EQ(block.GetPtrSize(), 60000u);
        std::memset(block.GetPtr(), 'x', block.GetPtrSize());
        struct rlimit small = saved;
        small.rlim_cur = 1000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int code = block.Commit();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_LT(code, 0);
        EXPECT_TRUE(tolva_test::ReadFile(path) == old) << tolva_test::ReadFile(path).size() << " bytes";
    } // committed once: the end writes nothing more
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_TRUE(tolva_test::ReadFile(path) == old) << tolva_test::ReadFile(path).size() << " bytes";
    EXPECT_EQ(OtherEntries(dir, "keep.bin"), 0);

    // Committed, then changed: the end writes nothing more either.
    {
        Utils::ZCStFileWriteMemObj block(FM::ZCStPath(path.c_str()), 3);
        std::memcpy(block.GetPtr(), "new", 3);
        EXPECT_EQ(block.Commit(), eNoErr);
        std::memcpy(block.GetPtr(), "NEW", 3);
    }
    EXPECT_EQ(tolva_test::ReadFile(path), "new");
}
