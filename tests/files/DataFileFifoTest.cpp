// A FIFO where a data file or a module is expected: every reader refuses it
// at once, with the code of a missing or invalid file, instead of waiting for
// a writer that never comes.
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace TOLVA_NAMESPACE;

namespace {

FM::ZCStPath P(const std::string& text)
{
    return FM::ZCStPath(text.c_str());
}

int ResourceCode(const std::string& bundle, const char* type, const char* id)
{
    ZTResContainerType* c = nullptr;
    if (int code = RM::OpenResContainer(P(bundle), 0, c))
        return code;
    ZTResourceType* r = nullptr;
    const int code = RM::GetAResource(c, ZCResKey(type, id), r);
    RM::ReleaseResource(r);
    RM::CloseResContainer(c);
    return code;
}

} // namespace

TEST(DataFileFifo, ReadersRefuseAFifoWithoutWaiting)
{
    const std::string dir = tolva_test::MakeTempDir("fifo");
    const std::string bundle = tolva_test::MakeBundleFixture("Fifo", "plain");
    const std::string res = bundle + "/Contents/Resources/";
    struct Case {
        const char* name;
        std::string fifo; // replaced by a FIFO before the call
        std::function<int()> call;
        int code;
    } cases[] = {
        {"whole file", dir + "/data.bin",
         [&] {
             Utils::ZCStMemObj m;
             return FM::ReadFileToZCStMemObj(P(dir + "/data.bin"), m);
         },
         eFMFileNotFound},
        {"module container", dir + "/module.so",
         [&] {
             ZTResContainerType* c = nullptr;
             const int code = RM::OpenResContainer(P(dir + "/module.so"), 0, c);
             if (c)
                 RM::CloseResContainer(c);
             return code;
         },
         eRMInvalidResContainer}, // as a module file that is no module
        {"bundle resource", res + "GUIXML/1000.xml", [&] { return ResourceCode(bundle, "GUIXML", "1000"); },
         eFMFileNotFound},
        {"resource archive", res + "PNG_.zip", [&] { return ResourceCode(bundle, "PNG_", "12"); }, eFMReadFailed},
        {"archive reader", dir + "/a.zip",
         [&] {
             FM::ZCStFileReadFromZip zip(P(dir + "/a.zip"));
             FM::ZCStZipFileIterator entries(P(dir + "/a.zip"));
             ZCFixedString<255> leaf;
             EXPECT_FALSE(entries.GetNextItemFromZip(leaf));
             EXPECT_FALSE(FM::ZipHasEntryWithLeafName(P(dir + "/a.zip"), "x"));
             return zip.GetError();
         },
         eFMReadFailed},
        // Read when the container opens: it opens without its configuration.
        {"bundle configuration", res + "resource_config.yaml",
         [&] {
             ZTResContainerType* c = nullptr;
             const int code = RM::OpenResContainer(P(bundle), 0, c);
             if (c)
                 RM::CloseResContainer(c);
             return code;
         },
         eNoErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::filesystem::remove(c.fifo);
        ASSERT_EQ(0, ::mkfifo(c.fifo.c_str(), 0600));
        int code = 1;
        EXPECT_TRUE(tolva_test::ReturnsInTime({c.fifo}, [&] { code = c.call(); }));
        EXPECT_EQ(c.code, code);
    }
    // An open of its own may still wait on a FIFO: that is what it asked for.
    std::string fifo = dir + "/data.bin";
    EXPECT_FALSE(tolva_test::ReturnsInTime(
        {fifo},
        [&] {
            FM::ZCStFileRead read(P(fifo));
            EXPECT_TRUE(read.IsValid());
        },
        200));
}
