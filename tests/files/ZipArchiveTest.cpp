/*
 * Checks the zip reader and its leaf-name iterator against the system's unzip program, which acts
 * as the independent reference for names, bytes and verdicts on damaged entries. The fixture
 * archives are built once for the suite in a directory whose path s_dir holds, and the tests only
 * read them, so they can run in any order. Each test opens its archive by leaf name, asks the
 * reader and compares the answers with unzip's output or a fixed code. The last test also installs
 * a heap hook to watch how much memory a refused entry asks for.
 */
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace TOLVA_NAMESPACE;

namespace {

class ZipArchive : public testing::Test {
protected:
    static void SetUpTestSuite() { s_dir = new std::string(tolva_test::MakeZipFixtures()); }
    static void TearDownTestSuite() { delete s_dir; }
    static FM::ZCStPath Archive(const char* leaf) { return FM::ZCStPath((*s_dir + "/" + leaf).c_str()); }
    // Hands back only what unzip printed; its exit status is dropped. A failed call therefore
    // looks like missing text, so a test that relies on this output should also check that it is
    // not empty.
    static std::string Unzip(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"/usr/bin/unzip"};
        argv.insert(argv.end(), args.begin(), args.end());
        return tolva_test::RunProgram(argv).out;
    }
    static std::string* s_dir;
};
std::string* ZipArchive::s_dir = nullptr;

// Collects what the iterator yields until it answers false. The set removes order and duplicates,
// so two entries with the same leaf in different folders count once, on both sides of the
// comparison.
std::set<std::string> Leaves(const FM::ZCStPath& archive)
{
    FM::ZCStZipFileIterator it(archive);
    std::set<std::string> names;
    ZCFixedString<255> name;
    while (it.GetNextItemFromZip(name))
        names.insert(name.c_str());
    return names;
}

} // namespace

TEST_F(ZipArchive, LeafListMatchesUnzipWithoutFolders)
{
    for (const char* leaf : {"py.zip", "tool.zip"}) {
        SCOPED_TRACE(leaf);
        std::set<std::string> expected;
        std::istringstream lines(Unzip({"-Z1", *s_dir + "/" + leaf}));
        for (std::string line; std::getline(lines, line);) {
            // unzip lists a folder with a trailing slash, and the iterator is expected to leave
            // folders out.
            if (line.empty() || line.back() == '/')
                continue;
            // For "deep/er/notes.txt" the last slash is at 7, so substr(8) gives "notes.txt".
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
            // name.
            expected.insert(line.substr(line.rfind('/') + 1));
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, Leaves(Archive(leaf)));
    }
}

TEST_F(ZipArchive, BytesEqualUnzipAndNamesAreLookedUpTwoWays)
{
    FM::ZCStFileReadFromZip zip(Archive("py.zip"));
    ASSERT_TRUE(zip.IsValid());
    struct Case {
        const char* full;
        const char* leaf;
    } cases[] = {{"images/1000.png", "1000.png"}, {"deep/er/notes.txt", "notes.txt"}, {"stored.bin", "stored.bin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        const std::string expected = Unzip({"-p", *s_dir + "/py.zip", c.full});
        Utils::ZCStMemObj mem;
        ASSERT_EQ(eNoErr, zip.ReadToZCStMemObj(c.leaf, mem));
        EXPECT_EQ(expected, std::string(mem.GetPtr(), mem.GetPtrSize()));
        unsigned compressed = 0, size = 0;
        EXPECT_EQ(eNoErr, zip.GetEntrySize(c.leaf, compressed, size));
        EXPECT_EQ(expected.size(), size);
        // The text reader takes full names only and appends.
        std::string text = "head:";
        // "stored.bin" lies at the top level, so its leaf is also its full name and would be
        // found. "missing" takes its place there to keep the failing lookup meaningful in all
        // three cases.
        EXPECT_EQ(eFMReadFailed, zip.ReadToStdString(c.leaf == std::string(c.full) ? "missing" : c.leaf, text));
        EXPECT_EQ("head:", text);
        EXPECT_EQ(eNoErr, zip.ReadToStdString(c.full, text));
        EXPECT_EQ("head:" + expected, text);
    }
}

TEST_F(ZipArchive, EmptyAndMissingEntriesFail)
{
    FM::ZCStFileReadFromZip zip(Archive("py.zip"));
    Utils::ZCStMemObj mem;
    std::string text;
    // An entry that exists but holds no bytes gets the same code as an absent one, so callers
    // cannot tell the two apart by the result.
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("empty.txt", mem));
    EXPECT_EQ(eFMReadFailed, zip.ReadToStdString("empty.txt", text));
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("nothing.png", mem));
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("images", mem));
    unsigned compressed = 7, size = 7;
    EXPECT_EQ(eGenericErr, zip.GetEntrySize("nothing.png", compressed, size));
    // This lookup compares leaf names only: the same entry is not found when its folder is part of
    // the name.
    EXPECT_TRUE(FM::ZipHasEntryWithLeafName(Archive("py.zip"), "1000.png"));
    EXPECT_FALSE(FM::ZipHasEntryWithLeafName(Archive("py.zip"), "images/1000.png"));
}

TEST_F(ZipArchive, NoArchiveAnswersNegativeCodesAndKeepsTheLibraryNumber)
{
    for (const char* leaf : {"notazip.zip", "missing.zip"}) {
        SCOPED_TRACE(leaf);
        FM::ZCStFileReadFromZip zip(Archive(leaf));
        EXPECT_FALSE(zip.IsValid());
        // Two number ranges are kept apart: GetZipError gives the positive library number, while
        // the reader's own calls answer with negative codes.
        EXPECT_GT(zip.GetZipError(), 0);
        unsigned compressed = 0, size = 0;
        EXPECT_LT(zip.GetEntrySize("1000.png", compressed, size), 0);
        Utils::ZCStMemObj mem;
        EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("1000.png", mem));
        FM::ZCStZipFileIterator it(Archive(leaf));
        ZCFixedString<255> name;
        EXPECT_FALSE(it.GetNextItemFromZip(name));
        EXPECT_FALSE(FM::ZipHasEntryWithLeafName(Archive(leaf), "1000.png"));
    }
}

TEST_F(ZipArchive, CopiesShareTheArchive)
{
    // The original lives on the heap so that it can be destroyed before the copy is used; with two
    // locals the copy would be gone first.
    auto* first = new FM::ZCStFileReadFromZip(Archive("tool.zip"));
    FM::ZCStFileReadFromZip copy(*first);
    delete first; // the copy keeps the archive open
    Utils::ZCStMemObj mem;
    ASSERT_EQ(eNoErr, copy.ReadToZCStMemObj("two.txt", mem));
    EXPECT_EQ("two two\n", std::string(mem.GetPtr(), mem.GetPtrSize()));
}

namespace {

uint32_t g_largestRequest = 0;
// Records the size before deciding, so a request answered with true is still counted. The hook
// receives nothing but the size, which is why the maximum lives in a namespace variable. The limit
// is 16 << 20 = 16777216 bytes, and a request of exactly that size still gets false.
bool RecordRequest(uint32_t n)
{
    g_largestRequest = std::max(g_largestRequest, n);
    return n > (16u << 20); // nothing of that size is needed here
}

} // namespace

// Entries whose bytes or headers are damaged, and entries refused for their
// size: each answers -1011 and leaves nothing, before any large allocation.
TEST_F(ZipArchive, DamagedAndOversizedEntriesAreRefused)
{
    const std::string archive = *s_dir + "/damaged.zip";
    FM::ZCStFileReadFromZip zip(Archive("damaged.zip"));
    ASSERT_TRUE(zip.IsValid());
    struct Case {
        const char* name;
        int code;
        bool unzipAccepts; // the zip tool's own verdict, where it has one
    } cases[] = {
        {"good.txt", eNoErr, true},
        {"badcrc.txt", eFMReadFailed, false},  // CRC in the headers does not match
        {"flipped.txt", eFMReadFailed, false}, // a stored byte changed
        {"cut.txt", eFMReadFailed, false},     // compressed data cut in half
        {"longer.txt", eFMReadFailed, true},   // more bytes than declared
        {"bomb.bin", eFMReadFailed, true},     // 8 MiB of zeros: ratio above 1000:1
        {"huge.bin", eFMReadFailed, false},    // declares 300 MiB
        {"lying.txt", eFMReadFailed, true},    // declares 4 GiB
    };
    const std::string good = Unzip({"-p", archive, "good.txt"});
    ASSERT_FALSE(good.empty());
    // The hook stays installed for the whole loop, so the loop uses EXPECT checks only. An ASSERT
    // would return from the test before the previous hook is put back and leave this one active
    // for later tests.
    const Utils::ZTHeapFailureHook previous = Utils::SetHeapFailureHook(&RecordRequest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int unzipStatus = tolva_test::RunProgram({"/usr/bin/unzip", "-tq", archive, c.name}).status;
        EXPECT_EQ(c.unzipAccepts, unzipStatus == 0);
        g_largestRequest = 0;
        // The old content makes visible whether a failed read left the block alone or emptied it.
        Utils::ZCStMemObj mem("old", 3);
        EXPECT_EQ(c.code, zip.ReadToZCStMemObj(c.name, mem));
        // 1 << 20 is 1 MiB, so unpacking the 8 MiB entry in one block would already exceed it. The
        // check covers the block reader alone, because the text reader runs afterwards.
        EXPECT_LE(g_largestRequest, 1u << 20);
        std::string text = "head:";
        EXPECT_EQ(c.code, zip.ReadToStdString(c.name, text));
        if (c.code == eNoErr) {
            EXPECT_EQ(good, std::string(mem.GetPtr(), mem.GetPtrSize()));
            EXPECT_EQ("head:" + good, text);
        } else {
            // Refused before the read: the block as it was; after: empty.
            const std::string kept(mem.GetPtr() ? mem.GetPtr() : "", mem.GetPtrSize());
            EXPECT_TRUE(kept.empty() || kept == "old") << kept.size();
            EXPECT_EQ(5u, text.size()); // "head:" alone
        }
    }
    Utils::SetHeapFailureHook(previous);
}
