#include "foundation/ZTErrName.h"
#include "platform/PlatformModuleResources.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

std::string EntryBytes(const Platform::ModuleResourceTable& t, const Platform::ModuleResourceEntry& e)
{
    return std::string(reinterpret_cast<const char*>(t.Bytes(e)), e.size);
}

} // namespace

TEST(ModuleResourceTable, ReadsEmbeddedEntriesFromTheFile)
{
    Platform::ModuleResourceTable table;
    ASSERT_EQ(eNoErr, table.Open(TOLVA_TEST_RSRC_MODULE));
    struct Case {
        const char* type;
        const char* id;
        std::string file; // empty: the entry must be absent
    } cases[] = {
        {"GUIXML", "1000", "guixml/1000.xml"},
        {"guixml", "1000", "guixml/1000.xml"},
        {"GUIXML", "MAIN", "guixml/MAIN.xml"},
        {"GUIXML", "main", "guixml/MAIN.xml"},
        {"PNG_", "12", "PNG_/12.png"},
        {"TEXT", "7", "TEXT/7.txt"},
        {"TEXT", "-3", "TEXT/-3.txt"},
        {"GUIXML", "1001", ""},
        {"PNG_", "1000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.id);
        const Platform::ModuleResourceEntry* e = table.Find(c.type, c.id);
        if (c.file.empty()) {
            EXPECT_EQ(nullptr, e);
            continue;
        }
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(tolva_test::ReadFile(std::string(TOLVA_TEST_RSRC_FOLDER) + "/" + c.file), EntryBytes(table, *e));
    }
    const Platform::ModuleResourceEntry* version = table.Find("VERSION", "FileVersion");
    ASSERT_NE(nullptr, version);
    EXPECT_EQ("1.2.3.4", EntryBytes(table, *version));
}

TEST(ModuleResourceTable, CrossCheckedWithReadelf)
{
    // The section exists as the writer promised, independent of our reader.
    auto r = tolva_test::RunProgram({"/usr/bin/readelf", "-S", "-W", TOLVA_TEST_RSRC_MODULE});
    ASSERT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, r.out.find(".tolva_rsrc"));
}

TEST(ModuleResourceTable, RefusesWhatIsNoModule)
{
    const std::string dir = tolva_test::MakeTempDir("elf");
    tolva_test::WriteFile(dir + "/text.so", "not an ELF file at all, just text");
    std::string truncated = tolva_test::ReadFile(TOLVA_TEST_RSRC_MODULE).substr(0, 40);
    tolva_test::WriteFile(dir + "/short.so", truncated);
    Platform::ModuleResourceTable table;
    EXPECT_EQ(eFMFileNotFound, table.Open(dir + "/missing.so"));
    EXPECT_EQ(-2012, table.Open(dir + "/text.so"));
    EXPECT_EQ(-2012, table.Open(dir + "/short.so"));
    EXPECT_TRUE(table.Entries().empty());
}

TEST(ModuleResourceTable, ModuleWithoutSectionHoldsNothing)
{
    Platform::ModuleResourceTable table;
    ASSERT_EQ(eNoErr, table.Open(TOLVA_TEST_DICTIONARY_MODULE));
    EXPECT_TRUE(table.Entries().empty());
}

TEST(ModuleResourceTable, CorruptTableIsRefusedNotOverread)
{
    // Point an entry's data far beyond the section: the reader must refuse it.
    std::string bytes = tolva_test::ReadFile(TOLVA_TEST_RSRC_MODULE);
    const size_t at = bytes.find(std::string("TLVRSRC\0", 8));
    ASSERT_NE(std::string::npos, at);
    const size_t dataLength = at + 24 + 28; // first entry's data length
    bytes[dataLength + 3] = '\x7f';
    const std::string dir = tolva_test::MakeTempDir("elf");
    tolva_test::WriteFile(dir + "/corrupt.so", bytes);
    Platform::ModuleResourceTable table;
    EXPECT_EQ(-2012, table.Open(dir + "/corrupt.so"));
    EXPECT_TRUE(table.Entries().empty());
}
