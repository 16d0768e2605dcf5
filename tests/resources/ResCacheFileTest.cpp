#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "files/ZCStResCacheFile.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <utime.h>

using namespace TOLVA_NAMESPACE;

namespace {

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
    const std::string expected = std::string(getenv("XDG_CACHE_HOME")) + "/Tolva Audio/Caches" + resource + ".so";
    EXPECT_EQ(expected, cache.GetCacheFilePath().GetNativePathString().c_str());
    EXPECT_EQ("process module bytes", tolva_test::ReadFile(expected));

    // A cache file newer than the resource is kept; an older one is rebuilt.
    SetTime(resource, 1000000);
    SetTime(expected, 2000000);
    tolva_test::WriteFile(expected, "kept");
    SetTime(expected, 2000000);
    RM::ZCStResCacheFile current(container.GetResContainerRef(), "GenericWinProcess", 1000);
    EXPECT_EQ("kept", tolva_test::ReadFile(expected));
    SetTime(resource, 3000000);
    RM::ZCStResCacheFile rebuilt(container.GetResContainerRef(), "GenericWinProcess", 1000);
    EXPECT_EQ(eNoErr, rebuilt.GetError());
    EXPECT_EQ("process module bytes", tolva_test::ReadFile(expected));
    // Nothing but the cache file is left in its folder.
    EXPECT_EQ(1, std::distance(boost::filesystem::directory_iterator(boost::filesystem::path(expected).parent_path()),
                               boost::filesystem::directory_iterator()));

    // A plain type gets no suffix; a chosen path is used as it is.
    RM::ZCStResCacheFile png(container.GetResContainerRef(), "PNG_", 1000);
    EXPECT_EQ(std::string(getenv("XDG_CACHE_HOME")) + "/Tolva Audio/Caches" + bundle +
                  "/Contents/Resources/PNG_/1000.png",
              png.GetCacheFilePath().GetNativePathString().c_str());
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
    EXPECT_EQ(eFMFileNotFound, native.GetError());
    const std::string chosen = tolva_test::MakeTempDir("chosen") + "/none.bin";
    RM::ZCStResCacheFile atPath(container.GetResContainerRef(), FM::ZCStPath(chosen.c_str()), "PNG_", 4242);
    EXPECT_EQ(eRMResNotFound, atPath.GetError());
    EXPECT_FALSE(boost::filesystem::exists(chosen));
}
