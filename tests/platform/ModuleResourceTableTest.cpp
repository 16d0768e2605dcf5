/*
 * Opens modules as files and checks the resource table read from their ELF section. Good modules
 * are compared with the files their resources came from; missing, cut, corrupt or hostile ones
 * must give an error code and leave the table empty. Some inputs are the built test modules,
 * others are crafted byte by byte here and wrapped in a small ELF file. Memory held and refused
 * allocations are checked too, so a reader that trusts lengths from the file fails here.
 */
#include "foundation/ZTErrName.h"
#include "platform/PlatformModuleResources.h"
#include "support/AllocationSweep.h"
#include "support/ElfSectionFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <malloc.h>
#include <sys/stat.h>
#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's run-time: malloc's own figures stay empty under it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace TOLVA_NAMESPACE;

namespace {

// Takes the length from the entry, so bytes of value 0 inside a resource are kept and compared.
std::string EntryBytes(const Platform::ModuleResourceTable& t, const Platform::ModuleResourceEntry& e)
{
    return std::string(reinterpret_cast<const char*>(t.Bytes(e)), e.size);
}

// Writes the low byte first whatever the host's order: 0x01020304 becomes 04 03 02 01. The string
// does not grow, so at + 3 must lie inside it.
void Put32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// A resource table of as many entries as fit in tableSize bytes, each entry
// a named one whose type and name are the first textLength bytes.
std::string CraftedTable(uint32_t tableSize, uint32_t textLength)
{
    std::string t(tableSize, 'A');
    // A 24-byte header is followed by 32 bytes for each entry: 65536 bytes hold 2047 entries, with
    // 8 bytes over. A tableSize under 24 would wrap around.
    const uint32_t count = (tableSize - 24) / 32;
    std::memcpy(t.data(), "TLVRSRC\0", 8);
    Put32(t, 8, 1);
    Put32(t, 12, count);
    Put32(t, 16, tableSize);
    Put32(t, 20, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 24 + size_t(i) * 32;
        // Both text offsets are 0, so all entries point at the same leading bytes of the table.
        // The last field, the data length, is 0, so just the texts cost memory.
        const uint32_t fields[8] = {0, textLength, 1, i, 0, textLength, 0, 0};
        for (int f = 0; f < 8; ++f)
            Put32(t, e + 4 * f, fields[f]);
    }
    return t;
}

using tolva_test::ElfWithSection;

// Bytes of the heap in use.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps on their own are not in uordblks, so hblkhd is added;
    // otherwise a big table could go unnoticed.
    return m.uordblks + m.hblkhd;
#endif
}

} // namespace

TEST(ModuleResourceTable, ReadsEmbeddedEntriesFromTheFile)
{
    Platform::ModuleResourceTable table;
    ASSERT_EQ(eNoErr, table.Open(TOLVA_TEST_RSRC_MODULE));
    // Types and names match in either letter case, and numbers, even negative ones, are looked up
    // as text. Type and id must match together: 1000 exists under GUIXML, yet PNG_ 1000 is absent.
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
    // 40 bytes keep the ELF magic but cut the 64-byte header of a 64-bit file short, so a check of
    // the magic alone would let it through.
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
    // The length of 8 takes the closing zero byte into the search; without it the string would end
    // before that byte.
    const size_t at = bytes.find(std::string("TLVRSRC\0", 8));
    ASSERT_NE(std::string::npos, at);
    const size_t dataLength = at + 24 + 28; // first entry's data length
    // This is the top byte of a little-endian length, which becomes at least 0x7f000000, nearly 2
    // GiB and far past the section.
    bytes[dataLength + 3] = '\x7f';
    const std::string dir = tolva_test::MakeTempDir("elf");
    tolva_test::WriteFile(dir + "/corrupt.so", bytes);
    Platform::ModuleResourceTable table;
    EXPECT_EQ(-2012, table.Open(dir + "/corrupt.so"));
    EXPECT_TRUE(table.Entries().empty());
}

TEST(ModuleResourceTable, FifoInPlaceOfTheModuleIsRefusedWithoutWaiting)
{
    const std::string fifo = tolva_test::MakeTempDir("elf") + "/pipe.so";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    Platform::ModuleResourceTable table;
    // Starts as success, so a call that never stored its result would fail the comparison below.
    int code = eNoErr;
    // A plain open of a FIFO for reading waits until someone opens it for writing, and here nobody
    // does. The time limit turns such a hang into a failed test.
    EXPECT_TRUE(tolva_test::ReturnsInTime({fifo}, [&] { code = table.Open(fifo); }));
    EXPECT_EQ(eFMFileNotFound, code); // as a missing module
    EXPECT_TRUE(table.Entries().empty());
}

// Each entry's type and name may point at the whole table: copied as they
// stand, a 64 KiB section would hold some 256 MiB of texts.
TEST(ModuleResourceTable, TextsOfEntriesAreBoundedSoMemoryFollowsTheSection)
{
    const std::string dir = tolva_test::MakeTempDir("elf");
    constexpr uint32_t kSection = 64u << 10;
    // 255 and 256 sit on either side of the limit: the longest text accepted and the shortest
    // refused.
    struct Case {
        const char* name;
        uint32_t textLength;
        int code;
    } cases[] = {
        {"texts spanning the table", kSection, -2012},
        {"texts of 256 bytes", 256, -2012},
        {"texts of 255 bytes", 255, eNoErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/crafted.so";
        const std::string section = CraftedTable(kSection, c.textLength);
        tolva_test::WriteFile(path, ElfWithSection(section));
        Platform::ModuleResourceTable table;
        // Taken after the section, the file and the empty table exist, so the difference is what
        // Open leaves allocated.
        const size_t before = HeapInUse();
        EXPECT_EQ(c.code, table.Open(path));
        // If the heap shrank meanwhile, the smaller figure is subtracted and the result is 0
        // instead of a huge unsigned number.
        const size_t held = HeapInUse() - std::min(before, HeapInUse());
        // The bound is 2 MiB. In the accepted case 2047 entries with two texts of 255 bytes hold
        // 1,043,970 bytes, which leaves about as much again for the entries themselves.
        EXPECT_LT(held, size_t(32) * kSection) << held << " bytes held";
        if (c.code == eNoErr) {
            ASSERT_EQ((kSection - 24) / 32, table.Entries().size());
            // The text starts with the table's own header, zero bytes included, so it must be
            // compared at full length and not as a C string.
            EXPECT_EQ(section.substr(0, 255), table.Entries()[0].type);
            EXPECT_EQ(table.Entries()[0].type, table.Entries()[0].name);
        } else {
            EXPECT_TRUE(table.Entries().empty());
        }
    }
}

TEST(ModuleResourceTable, RefusedAllocationsBecomeCodes)
{
    // Built before the sweep, so that its own allocation is not among those made to fail.
    const std::string module = TOLVA_TEST_RSRC_MODULE;
    // Each run gets a fresh table, built before failures are switched on, so the refused
    // allocation falls within Open, which must answer with a code.
    tolva_test::SweepAllocationFailures({"open a module's table", [&](long n) {
                                               Platform::ModuleResourceTable table;
                                               tolva_test::FailAllocations fail(n);
                                               return table.Open(module);
                                           }});
}
