#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace TOLVA_NAMESPACE;

namespace {

class ZipArchive : public testing::Test {
protected:
    static void SetUpTestSuite() { s_dir = new std::string(tolva_test::MakeZipFixtures()); }
    static void TearDownTestSuite() { delete s_dir; }
    static FM::ZCStPath Archive(const char* leaf) { return FM::ZCStPath((*s_dir + "/" + leaf).c_str()); }
    static std::string Unzip(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{"/usr/bin/unzip"};
        argv.insert(argv.end(), args.begin(), args.end());
        return tolva_test::RunProgram(argv).out;
    }
    static std::string* s_dir;
};
std::string* ZipArchive::s_dir = nullptr;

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
            if (line.empty() || line.back() == '/')
                continue;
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
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("empty.txt", mem));
    EXPECT_EQ(eFMReadFailed, zip.ReadToStdString("empty.txt", text));
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("nothing.png", mem));
    EXPECT_EQ(eFMReadFailed, zip.ReadToZCStMemObj("images", mem));
    unsigned compressed = 7, size = 7;
    EXPECT_EQ(eGenericErr, zip.GetEntrySize("nothing.png", compressed, size));
    EXPECT_TRUE(FM::ZipHasEntryWithLeafName(Archive("py.zip"), "1000.png"));
    EXPECT_FALSE(FM::ZipHasEntryWithLeafName(Archive("py.zip"), "images/1000.png"));
}

TEST_F(ZipArchive, NoArchiveAnswersNegativeCodesAndKeepsTheLibraryNumber)
{
    for (const char* leaf : {"notazip.zip", "missing.zip"}) {
        SCOPED_TRACE(leaf);
        FM::ZCStFileReadFromZip zip(Archive(leaf));
        EXPECT_FALSE(zip.IsValid());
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
    auto* first = new FM::ZCStFileReadFromZip(Archive("tool.zip"));
    FM::ZCStFileReadFromZip copy(*first);
    delete first; // the copy keeps the archive open
    Utils::ZCStMemObj mem;
    ASSERT_EQ(eNoErr, copy.ReadToZCStMemObj("two.txt", mem));
    EXPECT_EQ("two two\n", std::string(mem.GetPtr(), mem.GetPtrSize()));
}
