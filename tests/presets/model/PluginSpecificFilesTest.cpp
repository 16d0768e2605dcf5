/*
 * Checks how a plug-in data block keeps its bytes in a data file beside the preset and in a cache
 * file, and what reaches the caller when that fails. Read() parses a small XML element into a
 * block bound to a preset path, SetBytes() fills it, and Write() saves it and hands back the
 * status. The tests then look at the files themselves, through Python where a second reader of the
 * format is wanted. File times are set by hand, since the choice between cache and data file
 * depends on which is newer.
 */
#include "presets/model/CPresetInfo.h"
#include "presets/model/sPluginSpecific.h"

#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace XML = tl::XML;
namespace fs = std::filesystem;
using Preset::sPluginSpecific;
using namespace tolva_test;

namespace {

// A parse error is only recorded as a failure, so the caller still gets a root element, perhaps an
// incomplete one.
std::unique_ptr<XML::CXMLElement> Parse(const std::string& text)
{
    auto root = std::make_unique<XML::CXMLElement>();
    XML::CXMLTreeBuilder builder(*root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

// The attributes go in verbatim, so callers supply their own quotes: BufferLong with file="d"
// gives a Data child carrying exactly that attribute.
std::string Element(const char* type, const std::string& dataAttributes)
{
    return std::string("<PluginSpecific TagName=\"t\" TagID=\"1\" DataType=\"") + type + "\"><Data " + dataAttributes +
           "/></PluginSpecific>";
}

// A block of the preset file read from its element.
std::unique_ptr<sPluginSpecific> Read(const std::string& preset, const std::string& xml, bool load, int& status)
{
    // The path and the load switch are set before the read because the read depends on both: the
    // path locates the files, and with load false the data file need not exist yet. The parsed
    // tree is gone once this returns.
    auto root = Parse(xml);
    auto block = std::make_unique<sPluginSpecific>();
    block->SetCacheFilePath(tl::FM::ZCStPath(preset.c_str()));
    block->SetLoadData(load);
    status = block->ReadFromXMLWithStatus(root.get());
    return block;
}

int Write(const sPluginSpecific& block)
{
    XML::CXMLElement root("PluginSpecific", "");
    // Starts at a value no check expects, so a writer that never set the status would fail the
    // comparisons with 0.
    int status = -12345;
    block.WriteToXMLWithStatus(&root, status);
    return status;
}

// ASSERT needs a void function and leaves only this helper; the calling test runs on after a
// failure.
void SetBytes(sPluginSpecific& block, const void* data, std::size_t n)
{
    ASSERT_EQ(block.GetData().Assign(data, uint32_t(n)), 0);
}

std::string CacheFileOf(const std::string& folder, const std::string& leaf)
{
    tl::FM::ZCStCachePath cache(tl::FM::ZCStPath((folder + "/" + leaf).c_str()));
    return cache.GetPosixPathString().c_str();
}

// Sets access and modification time to the same whole second, which puts files in a known order
// without waiting between writes.
void SetTime(const std::string& path, long seconds)
{
    ASSERT_EQ(RunPython("import os, sys\nt = int(sys.argv[2])\nos.utime(sys.argv[1], (t, t))\n",
                        {path, std::to_string(seconds)})
                  .status,
              0);
}

// Every entry below the folder with its bytes (links as their targets' names).
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // The link test has to come first: is_regular_file() follows links, so a link to a file
        // would otherwise be recorded with its target's bytes.
        if (e.is_symlink())
            out[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            out[e.path().string()] = ReadFile(e.path().string());
        else
            out[e.path().string()] = "<dir>";
    }
    return out;
}

} // namespace

TEST(PluginSpecificFiles, DataFileAndCacheCrossChecked)
{
    const std::string dir = MakeTempDir("files");
    const std::string preset = dir + "/My.xps";
    WriteFile(preset, "<Preset/>");
    // Base of the time line; later stamps are given as offsets from it, such as 10 for the data
    // file and 20 for the cache.
    SetTime(preset, 1000000000);

    // Values that show lost digits or a narrowed exponent: 0.1 and 1/3 have no exact binary form,
    // and the others reach towards both ends of the double range.
    const std::vector<double> values = {0.1, 1.0 / 3.0, -2.5e-300, 12345.678901234567, 1e300};
    int status = -1;
    auto block = Read(preset, Element("BufferDouble", "file=\"d\" cache=\"c\""), false, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(block->GetStorageFlags(), sPluginSpecific::kInDataFile | sPluginSpecific::kCached);
    SetBytes(*block, values.data(), values.size() * sizeof(double));
    EXPECT_EQ(Write(*block), 0);

    // The data file: one value per line that python reads back as the very doubles, mode 0644.
    const std::string dataFile = dir + "/My.d.data";
    const auto py =
        RunPython("import os, sys, struct\n"
                  "vals = [float(l) for l in open(sys.argv[1]).read().split('\\n') if l]\n"
                  "print(struct.pack('<%dd' % len(vals), *vals).hex(), oct(os.stat(sys.argv[1]).st_mode & 0o777))\n",
                  {dataFile});
    ASSERT_EQ(py.status, 0) << py.out;
    // Expected text is built from the bytes in memory order, which equals Python's little-endian
    // packing on a little-endian host.
    std::string hex;
    for (double v : values) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&v);
        for (int i = 0; i < 8; ++i) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", b[i]);
            hex += two;
        }
    }
    EXPECT_EQ(py.out, hex + " 0o644\n");
    SetTime(dataFile, 1000000010);

    // Reading with no cache yet reads the data file and writes the cache: the raw bytes.
    const std::string cacheFile = CacheFileOf(dir, "My.c.cache");
    // Writing the block made the data file but no cache; only a read that loads creates it.
    EXPECT_FALSE(fs::exists(cacheFile));
    auto first = Read(preset, Element("BufferDouble", "file=\"d\" cache=\"c\""), true, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(sPluginSpecific::IsSameData(*first, *block));
    ASSERT_TRUE(fs::exists(cacheFile));
    // Hexadecimal floats carry the exact bits through the command line, so no decimal rounding can
    // hide a difference. The cache must be exactly five doubles, 40 bytes.
    const auto packed = RunPython(
        "import sys, struct\n"
        "print(open(sys.argv[1], 'rb').read() == struct.pack('<5d', *[float.fromhex(v) for v in sys.argv[2:]]))\n",
        {cacheFile, "0x1.999999999999ap-4", "0x1.5555555555555p-2", "-0x1.ac9a7b3b7302fp-996",
         (std::ostringstream() << std::hexfloat << values[3]).str(),
         (std::ostringstream() << std::hexfloat << values[4]).str()});
    EXPECT_EQ(packed.out, "True\n");

    // A cache strictly newer than preset and data file is used instead of the data file.
    SetTime(cacheFile, 1000000020);
    // The data file now holds one value, so the size tells the source: 8 bytes would mean the data
    // file was read, 40 means the cache was.
    WriteFile(dataFile, "7\n");
    SetTime(dataFile, 1000000015);
    auto cached = Read(preset, Element("BufferDouble", "file=\"d\" cache=\"c\""), true, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(cached->GetDataSize(), values.size() * sizeof(double));

    // A data file touched after the cache was written is read, and the cache rewritten.
    SetTime(dataFile, 1000000030);
    auto fresh = Read(preset, Element("BufferDouble", "file=\"d\" cache=\"c\""), true, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(fresh->GetDataSize(), sizeof(double));
    double seven = 0;
    // Copied out because the block's buffer is plain bytes with no promise of alignment for a
    // double.
    std::memcpy(&seven, fresh->GetData().GetPtr(), sizeof seven);
    EXPECT_EQ(seven, 7.0);
    EXPECT_EQ(ReadFile(cacheFile).size(), sizeof(double));

    // Equal times: the cache is not strictly newer, so the data file is read.
    WriteFile(dataFile, "8\n9\n");
    SetTime(dataFile, 1000000040);
    // The rewrite above stamped the cache with the present time, so it has to be set back to tie
    // with the data file. The cache still holds one value and the data file two, so 16 bytes prove
    // which was read.
    SetTime(cacheFile, 1000000040);
    auto equal = Read(preset, Element("BufferDouble", "file=\"d\" cache=\"c\""), true, status);
    EXPECT_EQ(equal->GetDataSize(), 2 * sizeof(double));
}

TEST(PluginSpecificFiles, EveryTypeRoundTripsThroughItsDataFile)
{
    const std::string dir = MakeTempDir("types");
    const std::string preset = dir + "/Kind.xps";
    WriteFile(preset, "x");
    const std::vector<float> floats = {0.1f, 3.4e38f, -1.0f / 3.0f};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const std::vector<int32_t> ints = {-2147483647 - 1, 0, 42};
    // Holds a line break, no final newline and the sequence that ends a CDATA section, so trimming
    // or escaping on the way would show.
    const std::string text = "line one\nline two ]]>";
    // Bytes are kept in a std::string with an explicit length where they contain a zero, which
    // would otherwise cut the sample short.
    struct Case {
        const char* type;
        std::string bytes;
    } cases[] = {
        {"BufferFloat", std::string(reinterpret_cast<const char*>(floats.data()), floats.size() * 4)},
        {"BufferLong", std::string(reinterpret_cast<const char*>(ints.data()), ints.size() * 4)},
        {"BufferString", text},
        {"CompressedBase64", std::string("\x78\x01\x00\xff\x10", 5)},
        {"CharacterData", text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int status = -1;
        // The type doubles as the file name, so each kind writes its own file, for example
        // Kind.BufferFloat.data.
        const std::string file = std::string("file=\"") + c.type + "\"";
        auto block = Read(preset, Element(c.type, file), false, status);
        SetBytes(*block, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(Write(*block), 0);
        auto back = Read(preset, Element(c.type, file), true, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(std::string(back->GetData().GetPtr(), back->GetDataSize()), c.bytes);
    }
    // The compressed kind's file is Base64 text that python decodes.
    auto py = RunPython("import sys, base64\nprint(base64.b64decode(open(sys.argv[1]).read()).hex())\n",
                        {dir + "/Kind.CompressedBase64.data"});
    EXPECT_EQ(py.out, "780100ff10\n");
}

TEST(PluginSpecificFiles, DataReadOnFirstUse)
{
    const std::string dir = MakeTempDir("jit");
    const std::string preset = dir + "/J.xps";
    WriteFile(preset, "x");
    const std::string dataFile = dir + "/J.d.data";
    WriteFile(dataFile, "1\n2\n3\n");
    int status = -1;
    auto block = Read(preset, Element("BufferLong", "file=\"d\" jit=\"1\""), true, status);
    EXPECT_EQ(status, 0);
    // The order matters: the size is 0 until GetData() is called, and that call loads three 4-byte
    // integers, 12 bytes.
    EXPECT_EQ(block->GetDataSize(), 0u);
    EXPECT_EQ(block->GetData().GetPtrSize(), 12u);

    // "jit" counts only with "file".
    auto noFile = Read(preset, Element("BufferLong", "jit=\"1\""), false, status);
    EXPECT_EQ(noFile->GetStorageFlags(), 0u);

    // Saved again without its data ever asked for, the block keeps the data file as it was.
    WriteFile(dataFile, "4\n5\n");
    // The block's buffer is still empty when it is saved, so writing it out would wipe the two
    // lines just put there.
    auto unread = Read(preset, Element("BufferLong", "file=\"d\" jit=\"1\""), true, status);
    EXPECT_EQ(Write(*unread), 0);
    EXPECT_EQ(ReadFile(dataFile), "4\n5\n");
    // Also for an XML-object block, whose data file is never read back.
    WriteFile(dir + "/J.x.data", "<Keep/>");
    auto object = Read(preset, Element("XMLObject", "file=\"x\" jit=\"\""), true, status);
    EXPECT_EQ(Write(*object), 0);
    EXPECT_EQ(ReadFile(dir + "/J.x.data"), "<Keep/>");

    // Without the preset file on disk the "Data" attributes do not count.
    auto nowhere = Read(dir + "/Missing.xps", Element("BufferLong", "file=\"d\" cache=\"c\""), true, status);
    EXPECT_EQ(nowhere->GetStorageFlags(), 0u);
    // Types that are not cached ignore "cache".
    auto notCached = Read(preset, Element("XMLObject", "cache=\"c\""), false, status);
    EXPECT_EQ(notCached->GetStorageFlags(), 0u);
}

TEST(PluginSpecificFiles, NamesThatLeaveTheFolderTouchNoFile)
{
    const std::string root = MakeTempDir("escape");
    const std::string dir = root + "/presets";
    fs::create_directories(dir);
    const std::string preset = dir + "/P.xps";
    WriteFile(preset, "x");
    // These files lie one level above the preset folder, inside the tree that is snapshotted, so
    // any change to them is noticed.
    WriteFile(root + "/secret", "secret bytes");
    WriteFile(root + "/P.x.data", "1\n");
    // Here the name itself is harmless and the file is in the folder; it is refused because it is
    // a link leading outside.
    ASSERT_EQ(::symlink((root + "/secret").c_str(), (dir + "/P.link.data").c_str()), 0);

    const char* names[] = {"../x", "../../x", "..", ".", "a/b", "a\\\\b", "/abs", "link"};
    for (const char* name : names) {
        for (const char* attribute : {"file", "cache"}) {
            SCOPED_TRACE(std::string(attribute) + "=" + name);
            // A cache name is paired with a good data file, as in cache="../x" file="ok", so the
            // cache name alone can cause the refusal.
            const std::string attributes = std::string(attribute) + "=\"" + name + "\"" +
                                           (std::string(attribute) == "cache" ? " file=\"ok\"" : "");
            WriteFile(dir + "/P.ok.data", "5\n");
            const auto before = Snapshot(root);
            int status = -1;
            auto block = Read(preset, Element("BufferLong", attributes), true, status);
            if (std::string(attribute) == "cache" && std::string(name) == "link") {
                EXPECT_EQ(status, 0); // the cache name names no link in the cache folder
                continue;
            }
            EXPECT_EQ(status, tl::eFMWrongParameters);
            // With a bad cache name the good data file is not loaded either.
            EXPECT_EQ(block->GetDataSize(), 0u);
            // The block gets data so that the write has something to save; it must refuse the name
            // on its own account, even after the read already failed.
            SetBytes(*block, "abcd", 4);
            if (std::string(attribute) == "file") {
                EXPECT_EQ(Write(*block), tl::eFMWrongParameters);
            }
            EXPECT_EQ(Snapshot(root), before);
        }
    }
    EXPECT_EQ(ReadFile(root + "/secret"), "secret bytes");
}

TEST(PluginSpecificFiles, FailuresReachTheCaller)
{
    const std::string dir = MakeTempDir("fail");
    const std::string preset = dir + "/F.xps";
    WriteFile(preset, "x");
    int status = -1;

    // A data file that cannot be written is reported to the document writer.
    fs::create_directories(dir + "/F.d.data");
    auto block = Read(preset, Element("BufferLong", "file=\"d\""), false, status);
    SetBytes(*block, "abcd", 4);
    EXPECT_NE(Write(*block), 0);

    // A missing data file is an error, and it leaves no empty cache that a later read would take.
    auto missing = Read(preset, Element("BufferLong", "file=\"gone\" cache=\"c\""), true, status);
    // The cache name is valid here, so only the failed load keeps the cache from being created.
    EXPECT_EQ(status, tl::eFMFileNotFound);
    EXPECT_FALSE(fs::exists(CacheFileOf(dir, "F.c.cache")));
}
