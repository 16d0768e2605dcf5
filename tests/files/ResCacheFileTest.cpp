/*
 * Checks how a resource is copied out of its container into a file on disk. The ZCStResCacheFile
 * constructor does the whole job: it works out the target path, compares the file times and writes
 * the file if it is needed. The tests therefore act by constructing an object and then look at
 * GetError and at the folder. They cover the mirrored path, rebuilding by age, missing resources,
 * targets that cannot be written, and several threads building one file at once.
 */
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "files/ZCStResCacheFile.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

// Sets access and modification time alike, in whole seconds. The ASSERT leaves just this helper on
// failure, not the test that called it.
void SetTime(const std::string& path, time_t when)
{
    utimbuf times{when, when};
    ASSERT_EQ(0, utime(path.c_str(), &times));
}

} // namespace

TEST(ResCacheFile, MirrorsTheResourceBelowTheCacheFolderAndRebuildsWhenOlder)
{
    const std::string bundle = tolva_test::MakeBundleFixture("Cache", "plain");
    const std::string resource = bundle + "/Contents/Resources/GenericWinProcess/1000";
    boost::filesystem::create_directories(bundle + "/Contents/Resources/GenericWinProcess");
    tolva_test::WriteFile(resource, "process module bytes");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid());

    RM::ZCStResCacheFile cache(container.GetResContainerRef(), "GenericWinProcess", 1000);
    ASSERT_TRUE(cache.IsValid()) << cache.GetError();
    // The full path of the resource is repeated below the cache folder, and this type gets ".so"
    // added. For a bundle at /t/B the file ends in
    // Caches/t/B/Contents/Resources/GenericWinProcess/1000.so.
    const std::string expected = std::string(getenv("XDG_CACHE_HOME")) + "/Tolva Audio/Caches" + resource + ".so";
    EXPECT_EQ(expected, cache.GetCacheFilePath().GetNativePathString().c_str());
    EXPECT_EQ("process module bytes", tolva_test::ReadFile(expected));

    // A cache file newer than the resource is kept; an older one is rebuilt.
    SetTime(resource, 1000000);
    SetTime(expected, 2000000);
    tolva_test::WriteFile(expected, "kept");
    // Writing the marker has moved the file's time to now, so it is set again: 2000000, newer than
    // the 1000000 of the resource.
    SetTime(expected, 2000000);
    // The text "kept" differs from the resource, so finding it afterwards proves that the file was
    // not written again.
    RM::ZCStResCacheFile current(container.GetResContainerRef(), "GenericWinProcess", 1000);
    EXPECT_EQ("kept", tolva_test::ReadFile(expected));
    // Now the resource, at 3000000, is newer than the cache file at 2000000, which forces a
    // rebuild.
    SetTime(resource, 3000000);
    RM::ZCStResCacheFile rebuilt(container.GetResContainerRef(), "GenericWinProcess", 1000);
    EXPECT_EQ(eNoErr, rebuilt.GetError());
    EXPECT_EQ("process module bytes", tolva_test::ReadFile(expected));
    // Nothing but the cache file is left in its folder.
    EXPECT_EQ(1, std::distance(boost::filesystem::directory_iterator(boost::filesystem::path(expected).parent_path()),
                               boost::filesystem::directory_iterator()));

    // A plain type gets no suffix; a chosen path is used as it is.
    RM::ZCStResCacheFile png(container.GetResContainerRef(), "PNG_", 1000);
    // The resource file brings its own ".png", and nothing is added after it.
    EXPECT_EQ(std::string(getenv("XDG_CACHE_HOME")) + "/Tolva Audio/Caches" + bundle +
                  "/Contents/Resources/PNG_/1000.png",
              png.GetCacheFilePath().GetNativePathString().c_str());
    // The folder "deep" does not exist yet; the constructor has to make it.
    const std::string chosen = tolva_test::MakeTempDir("chosen") + "/deep/icon.png";
    RM::ZCStResCacheFile atPath(container.GetResContainerRef(), FM::ZCStPath(chosen.c_str()), "PNG_", 1000);
    EXPECT_EQ(eNoErr, atPath.GetError());
    EXPECT_EQ("\x89PNG plain image", tolva_test::ReadFile(chosen));
}

TEST(ResCacheFile, MissingResourcesWriteNothing)
{
    const std::string bundle = tolva_test::MakeBundleFixture("CacheMissing", "plain");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    RM::ZCStResCacheFile missing(container.GetResContainerRef(), "PNG_", 4242);
    EXPECT_EQ(eRMResNotFound, missing.GetError());
    RM::ZCStResContainer module(FM::ZCStPath(TOLVA_TEST_RSRC_MODULE), 0);
    RM::ZCStResCacheFile native(module.GetResContainerRef(), "GUIXML", 4242);
    // A missing resource has another code in a native module than in a bundle, so callers cannot
    // test for a single one.
    EXPECT_EQ(eFMFileNotFound, native.GetError());
    const std::string chosen = tolva_test::MakeTempDir("chosen") + "/none.bin";
    RM::ZCStResCacheFile atPath(container.GetResContainerRef(), FM::ZCStPath(chosen.c_str()), "PNG_", 4242);
    EXPECT_EQ(eRMResNotFound, atPath.GetError());
    // The resource is missing, so not even an empty file may appear at the chosen path.
    EXPECT_FALSE(boost::filesystem::exists(chosen));
}

TEST(ResCacheFile, FailedWritesAnswerTheirCodeAndLeaveNoFile)
{
    const std::string bundle = tolva_test::MakeBundleFixture("CacheFail", "plain");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    const std::string dir = tolva_test::MakeTempDir("cachefail");
    tolva_test::WriteFile(dir + "/file", "a file where a folder would be");
    // A folder that already bears the name of the target: a file cannot take its place.
    boost::filesystem::create_directories(dir + "/folder.png");
    // The two targets fail at different steps: the first has a file where its parent folder should
    // be, the second is itself a folder.
    for (const std::string& target : {dir + "/file/icon.png", dir + "/folder.png"}) {
        SCOPED_TRACE(target);
        RM::ZCStResCacheFile cache(container.GetResContainerRef(), FM::ZCStPath(target.c_str()), "PNG_", 1000);
        // Only the sign is checked, since the two causes need not share a code.
        EXPECT_LT(cache.GetError(), 0);
        EXPECT_FALSE(cache.IsValid());
        // Asks for a regular file and not for mere existence, because the second target does
        // exist, as a folder.
        EXPECT_FALSE(boost::filesystem::is_regular_file(target));
    }
    // Nothing half-written is left beside the targets.
    std::vector<std::string> left;
    for (boost::filesystem::directory_iterator it(dir), end; it != end; ++it)
        left.push_back(it->path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"file", "folder.png"}), left);
    EXPECT_TRUE(boost::filesystem::is_empty(dir + "/folder.png"));
}

TEST(ResCacheFile, ConcurrentBuildsNeverShowAPartialFile)
{
    const std::string bundle = tolva_test::MakeBundleFixture("CacheRace", "plain");
    const std::string resource = bundle + "/Contents/Resources/Big/1";
    // 256 KiB in a pattern that repeats after 23 letters. As 23 does not divide a power of two, a
    // block that is missing or in the wrong place changes the text.
    std::string bytes(256 * 1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    boost::filesystem::create_directories(bundle + "/Contents/Resources/Big");
    tolva_test::WriteFile(resource, bytes);
    // A resource newer than any cache file: every construction rebuilds.
    SetTime(resource, time(nullptr) + 100000);
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    const std::string target = tolva_test::MakeTempDir("race") + "/big.bin";

    std::atomic<bool> done{false};
    std::atomic<int> partial{0}, failed{0};
    std::thread reader([&] {
        while (!done.load()) {
            // With an error code the check does not throw. An exception that left the thread
            // function would end the process.
            boost::system::error_code ec;
            if (!boost::filesystem::exists(target, ec))
                continue;
            const std::string seen = tolva_test::ReadFile(target);
            // An empty text is passed over; any other content that is not the complete resource
            // counts as partial.
            if (!seen.empty() && seen != bytes)
                ++partial;
        }
    });
    std::vector<std::thread> writers;
    // Four threads with ten rounds each give 40 builds of the same target while the reader looks
    // on.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                RM::ZCStResCacheFile cache(container.GetResContainerRef(), FM::ZCStPath(target.c_str()),
                                           ZCResKey("Big", "1"));
                // Failures are counted in an atomic and compared in the main thread after the
                // joins.
                if (cache.GetError() != eNoErr)
                    ++failed;
            }
        });
    for (auto& w : writers)
        w.join();
    // Set after the writers have ended, so the reader watches during all of their work. Its own
    // join comes before the counters are read.
    done = true;
    reader.join();
    EXPECT_EQ(0, failed.load());
    EXPECT_EQ(0, partial.load());
    EXPECT_EQ(bytes, tolva_test::ReadFile(target));
    // Forty builds leave one entry in the folder, the target: no build left a temporary file
    // beside it.
    EXPECT_EQ(1, std::distance(boost::filesystem::directory_iterator(boost::filesystem::path(target).parent_path()),
                               boost::filesystem::directory_iterator()));
}
