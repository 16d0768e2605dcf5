/*
 * Runs container, resource, list, add, replace and cache-file operations while allocations are
 * being refused, and has each report its outcome as an integer code. Each case is a lambda that
 * takes n, does its setup, then creates a FailAllocations from n so that only the operation under
 * test runs beneath it. One container, opened up front, serves every case but the first, so what a
 * case leaves behind is there for the next. The cache file is read back once the sweeps are over.
 */
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "files/ZCStResCacheFile.h"
#include "foundation/ZCStMemObj.h"
#include "support/AllocationSweep.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <vector>

using namespace TOLVA_NAMESPACE;
using tolva_test::FailAllocations;

TEST(ResourcesAllocationFailure, EveryRefusedAllocationBecomesACode)
{
    const std::string bundle = tolva_test::MakeBundleFixture("NoMemory", "plain");
    const std::string cacheFile = tolva_test::MakeTempDir("nomem") + "/a_cache_file_with_a_long_name.xml";
    RM::ZCStResContainer open(FM::ZCStPath(bundle.c_str()), 2);
    ASSERT_TRUE(open.IsValid());
    ZTResContainerType* container = open.GetResContainerRef();

    const tolva_test::AllocationCase cases[] = {
        {"open and close a container",
         [&](long n) {
             FM::ZCStPath path(bundle.c_str());
             ZTResContainerType* c = nullptr;
             FailAllocations fail(n);
             // A fresh open: the container path differs from the one held open.
             int err = RM::OpenResContainer(path, 0, c, 0);
             // Tests c rather than err, so a container handed back is closed whatever the code
             // says. The close still runs within the scope of fail.
             if (c)
                 RM::CloseResContainer(c);
             return err;
         }},
        {"resources from files, archives and redirections",
         [&](long n) {
             FailAllocations fail(n);
             for (const char* id : {"1000", "1001", "2000"}) {
                 ZTResourceType* r = nullptr;
                 // Each handle is released before the next id is requested, so a failure on "1001"
                 // returns with "1000" already given back.
                 if (int err = RM::GetAResource(container, ZCResKey("GUIXML", id), r))
                     return err;
                 RM::ReleaseResource(r);
             }
             return eNoErr;
         }},
        {"remembered by a user",
         [&](long n) {
             ZTResContainerType* c = container;
             // Gets the address of a local copy, so a write through it cannot change the container
             // pointer the other cases use.
             RM::ZCResContainerUser user(&c);
             FailAllocations fail(n);
             RM::ZCStRes resource(user, ZCResKey("GUIXML", "1000"));
             return resource.GetError();
         }},
        {"lists",
         [&](long n) {
             std::vector<ZCResKey> keys;
             std::vector<short> ids;
             FailAllocations fail(n);
             if (int err = open.GetResourceList(keys))
                 return err;
             int err = RM::GetResIDList(container, "PNG_", ids);
             return err;
         }},
        {"added resource",
         [&](long n) {
             // Allocated before fail exists, so n counts against the add alone. The 6 bytes are
             // the characters of <new/> without the terminating null.
             ZTPtr data = Utils::NewZTPtr(6);
             std::memcpy(data, "<new/>", 6);
             ZTResourceType* r = nullptr;
             int err;
             {
                 // The inner block ends fail before the cleanup below.
                 FailAllocations fail(n);
                 err = RM::AddResource(container, "GUIXML", 4321, data, 6, r);
             }
             if (err)
                 Utils::DisposeZTPtr(data); // a refused add leaves the data to the caller
             else
                 RM::ReleaseResource(r);
             return err;
         }},
        {"replaced stored resource",
         [&](long n) {
             ZTPtr data = Utils::NewZTPtr(6);
             std::memcpy(data, "<rep/>", 6);
             ZTResourceType* r = nullptr;
             int err;
             {
                 FailAllocations fail(n);
                 err = RM::AddOrReplaceResource(container, "GUIXML", 1000, data, 6, r);
             }
             if (err) {
                 // Refused whole: nothing loaded keeps the data the caller frees.
                 ZTResourceType* loaded = nullptr;
                 // Runs after fail is gone, so the lookup itself is not refused anything.
                 EXPECT_FALSE(RM::IsResourceLoaded(container, "GUIXML", 1000, loaded)) << n;
                 Utils::DisposeZTPtr(data);
             } else {
                 RM::ReleaseResource(r);
             }
             return err;
         }},
        {"cache file",
         [&](long n) {
             ::unlink(cacheFile.c_str());
             // With the old file unlinked first, an earlier attempt's output cannot satisfy the
             // final check.
             FM::ZCStPath path(cacheFile.c_str());
             FailAllocations fail(n);
             RM::ZCStResCacheFile cache(container, path, ZCResKey("GUIXML", "1000"));
             return cache.GetError();
         }},
    };
    for (const tolva_test::AllocationCase& c : cases)
        tolva_test::SweepAllocationFailures(c);
    // Expects the bundle's own text for id 1000, not the <rep/> that the earlier case put in its
    // place.
    EXPECT_EQ("<GUI Name=\"plain\"/>", tolva_test::ReadFile(cacheFile));
}
