/*
 * Checks how plug-in data blocks are built, written to XML, read back and copied out for the
 * different data types. Helpers produce bytes, hex and XML text and take a block through a write
 * and a read, while TypedPreset adds blocks to a preset and hands back the stored ones. Part of
 * the expected results comes from Python and xmllint, started as child processes, so both have to
 * be installed where the tests run. Loading of data is off in a new block, so a test that wants
 * the payload from XML switches it on before reading.
 */
#include "presets/model/CPresetInfo.h"
#include "presets/model/sPluginSpecific.h"

#include "foundation/ZTErrName.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace XML = tl::XML;
using Preset::CPresetInfo;
using Preset::sPluginSpecific;
using Preset::sPresetData;
using namespace tolva_test;

namespace {

// Every seventh byte comes from the generator and the rest follow i % 13, so the data holds zero
// bytes, for instance at index 13. Callers have to carry the length and cannot treat it as a C
// string.
std::string Bytes(uint32_t n, unsigned seed = 1)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    // Repeating runs so that the stream is really compressed.
    for (uint32_t i = 0; i < n; ++i)
        s[i] = char(i % 7 == 0 ? gen() : i % 13);
    return s;
}

// Two lowercase digits a byte, high half first: 0xa7 becomes a7, the form of Python's bytes.hex().
// Going through unsigned char keeps bytes above 127 from turning into negative indexes.
std::string Hex(const void* data, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<const unsigned char*>(data)[i];
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Hex(const std::string& s)
{
    return Hex(s.data(), s.size());
}

std::string ElementText(const sPluginSpecific& block)
{
    XML::CXMLElement root("PluginSpecific", "");
    block.WriteToXML(&root);
    std::string text;
    XML::WriteXMLToString(text, &root, false, true, 0);
    return text;
}

// A parse error is recorded with the text, but the tree built so far is still returned: ASSERT
// cannot be used in a function that returns a value.
std::unique_ptr<XML::CXMLElement> Parse(const std::string& text)
{
    auto root = std::make_unique<XML::CXMLElement>();
    XML::CXMLTreeBuilder builder(*root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

// A block read back from its own XML with data loading on.
std::unique_ptr<sPluginSpecific> RoundTrip(const sPluginSpecific& block, int& status)
{
    auto root = Parse(ElementText(block));
    auto back = std::make_unique<sPluginSpecific>();
    // Must come before the read. With loading off, the block would take the metadata but leave its
    // data size at 0.
    back->SetLoadData(true);
    status = back->ReadFromXMLWithStatus(root.get());
    return back;
}

struct TypedPreset {
    CPresetInfo preset;
    XML::CXMLElement object{"Obj", "inner"};
    TypedPreset() { preset.SetPresetData(new sPresetData); }
    // The blocks share one tag name, so the id tells them apart and has to be unique within the
    // preset. For an XML object the pointer passed on is the element itself, not the bytes.
    sPluginSpecific* Add(Preset::EPluginSpecificDataTypes type, const std::string& bytes, int id)
    {
        const void* data = type == Preset::eXMLObject ? static_cast<const void*>(&object) : bytes.data();
        EXPECT_EQ(preset.AddPluginSpecifcData(data, uint32_t(bytes.size()), "tag", id, type, tl::eSetupA), 0);
        return preset.FindPluginSpecific_Tag(id, tl::eSetupA);
    }
};

} // namespace

TEST(PluginSpecificData, EveryOutputFormOfEveryType)
{
    const std::string bytes = "0123456789abcdef"; // 16 bytes, two doubles, four floats or ints
    struct Case {
        Preset::EPluginSpecificDataTypes type;
        // Expected codes of the five output forms: element pointer, fixed string, memory object, a
        // buffer one byte too small and a roomy buffer.
        int element, text, block, small, large;
    } cases[] = {
        {Preset::eNoData, 0, tl::eDataFormatNotSupported, tl::eDataFormatNotSupported, tl::eBuffSizeToSmall, 0},
        {Preset::eBufferDouble, 0, tl::eDataFormatNotSupported, 0, tl::eBuffSizeToSmall, 0},
        {Preset::eBufferFloat, 0, tl::eDataFormatNotSupported, 0, tl::eBuffSizeToSmall, 0},
        {Preset::eBufferLong, 0, tl::eDataFormatNotSupported, 0, tl::eBuffSizeToSmall, 0},
        {Preset::eBufferString, 0, 0, 0, tl::eBuffSizeToSmall, 0},
        {Preset::eCompressedBase64, 0, tl::eDataFormatNotSupported, tl::eDataFormatNotSupported, tl::eBuffSizeToSmall,
         0},
        {Preset::eXMLObject, 0, tl::eDataFormatNotSupported, tl::eDataFormatNotSupported, 0, 0},
        {Preset::eCharacterData, 0, 0, 0, tl::eBuffSizeToSmall, 0},
    };
    TypedPreset t;
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        sPluginSpecific* block = t.Add(c.type, bytes, ++id);
        ASSERT_NE(block, nullptr);

        // For types without an object the call succeeds and leaves the pointer null, so a caller
        // must test the pointer and not the code alone.
        XML::CXMLElement* element = nullptr;
        EXPECT_EQ(t.preset.GetPluginSpecificData_Index(id - 1, element, tl::eSetupA), c.element);
        EXPECT_EQ(t.preset.GetPluginSpecificData_Tag(id, element, tl::eSetupA), c.element);
        if (c.type == Preset::eXMLObject) {
            ASSERT_NE(element, nullptr);
            EXPECT_NE(element, &t.object); // the block holds its own copy
            EXPECT_TRUE(Preset::IsSameXMLElementTree(element, &t.object));
        } else {
            EXPECT_EQ(element, nullptr);
        }

        tl::ZCFixedString<1023> text("old");
        EXPECT_EQ(t.preset.GetPluginSpecificData_Tag(id, text, tl::eSetupA), c.text);
        EXPECT_EQ(t.preset.GetPluginSpecificData_Index(id - 1, text, tl::eSetupA), c.text);
        if (c.text == 0) {
            EXPECT_EQ(text, bytes.c_str());
        }
        tl::ZCFixedString<4> shortText;
        // Looked up by the shared tag name, which finds the first block, the eNoData one, in each
        // round. The expected code is therefore that of case 0, whatever type was just added.
        EXPECT_EQ(t.preset.GetPluginSpecificData_Tag("tag", shortText, tl::eSetupA), cases[0].text);

        tl::Utils::ZCStMemObj memory;
        EXPECT_EQ(t.preset.GetPluginSpecificData_Index(id - 1, memory, tl::eSetupA), c.block);
        if (c.block == 0) {
            EXPECT_EQ(std::string(memory.GetPtr(), memory.GetPtrSize()), bytes);
        }

        // One byte less than the 16 the other types need. The XML object answers 0 here as well,
        // and its buffer contents are not compared.
        char small[15];
        EXPECT_EQ(t.preset.GetPluginSpecificData_Tag(id, small, sizeof small, tl::eSetupA), c.small);
        char large[64] = {};
        EXPECT_EQ(t.preset.GetPluginSpecificData_Index(id - 1, large, sizeof large, tl::eSetupA), c.large);
        if (c.type != Preset::eXMLObject) {
            EXPECT_EQ(std::string(large, 16), bytes);
        }
    }
    // A null buffer that claims room is refused, not written through.
    for (int i : {1, 5})
        EXPECT_EQ(t.preset.GetPluginSpecificData_Tag(i + 1, nullptr, 64, tl::eSetupA), tl::eMemNullPointer) << i;
    // A text block without bytes has no text to give.
    sPluginSpecific* empty = t.Add(Preset::eBufferString, std::string(), ++id);
    tl::ZCFixedString<63> text;
    EXPECT_EQ(CPresetInfo::GetPluginSpecificData(empty, text), tl::ePluginSpecifcNotExisting);
    // An XML-object block without an object.
    sPluginSpecific noObject(nullptr, 0, "x", 1, Preset::eXMLObject);
    XML::CXMLElement* element = nullptr;
    EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&noObject, element), tl::ePluginSpecifcNotExisting);
    EXPECT_EQ(t.preset.GetPluginSpecificData_Tag(999, element, tl::eSetupA), tl::ePluginSpecifcNotExisting);
    char buffer[4];
    EXPECT_EQ(t.preset.GetPluginSpecificData_Tag("none", buffer, 4, tl::eSetupA), tl::ePluginSpecifcNotExisting);
}

TEST(PluginSpecificData, CompressedBlocksMatchPythonZlib)
{
    struct Case {
        // 1003 bytes are 250 whole words and a tail of three that is not swapped; 3 bytes are a
        // tail alone; 0 covers the empty block.
        uint32_t size;
        Preset::EEndianityCorrection endianity;
    } cases[] = {{1000, Preset::eNoEndianityCorrection},
                 {1003, Preset::eSwapEndianity},
                 {3, Preset::eSwapEndianity},
                 {0, Preset::eNoEndianityCorrection},
                 {100000, Preset::eSwapEndianity}};
    // Swaps the whole 4-byte words by unpacking them as little-endian and packing them as
    // big-endian, appends the remaining bytes as they are, and compresses at level 9. With
    // swapping on, 01 02 03 04 05 becomes 04 03 02 01 05 before compression.
    const char* script = "import sys, zlib, struct\n"
                         "data = bytes.fromhex(sys.stdin.read())\n"
                         "if sys.argv[1] == '1':\n"
                         "    n = len(data) // 4\n"
                         "    data = struct.pack('>%dI' % n, *struct.unpack('<%dI' % n, data[:4 * n])) + data[4 * n:]\n"
                         "sys.stdout.write(zlib.compress(data, 9).hex())\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string source = Bytes(c.size);
        sPluginSpecific block(source.data(), c.size, "z", 1, Preset::eCompressedBase64, c.endianity);
        const auto py = RunPython(script, {c.endianity == Preset::eSwapEndianity ? "1" : "0"}, Hex(source));
        ASSERT_EQ(py.status, 0);
        // The block is compressed when it is constructed, so its data is already the zlib stream.
        // A byte-for-byte match needs the library used here to compress just as Python's does.
        EXPECT_EQ(Hex(block.GetData().GetPtr(), block.GetDataSize()), py.out);

        // Read back into a buffer of the exact size and into a larger one whose tail stays as it was.
        std::vector<char> exact(c.size + 1, 'q');
        // The extra element in exact keeps data() from being null for the empty block. Passing the
        // same endianity as at construction swaps the words back.
        EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&block, exact.data(), c.size, c.endianity), 0);
        EXPECT_EQ(std::string(exact.data(), c.size), source);
        std::vector<char> larger(c.size + 8, 'q');
        EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&block, larger.data(), c.size + 8, c.endianity), 0);
        EXPECT_EQ(std::string(larger.data(), c.size), source);
        EXPECT_EQ(std::string(larger.data() + c.size, 8), std::string(8, 'q'));
        // c.size is unsigned, so for 0 the size less one would wrap to 4294967295 and not describe
        // a small buffer.
        if (c.size > 0) {
            EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&block, larger.data(), c.size - 1, c.endianity),
                      tl::eBuffSizeToSmall);
        }
    }

    // A damaged stream is a preset problem, not a success.
    const std::string source = Bytes(1000);
    sPluginSpecific block(source.data(), 1000, "z", 1, Preset::eCompressedBase64);
    tl::Utils::ZCStMemObj& data = block.GetData();
    ASSERT_GT(data.GetPtrSize(), 20u);
    data.GetPtr()[data.GetPtrSize() / 2] ^= 0x55;
    // The last byte belongs to the Adler-32 checksum that ends a zlib stream, so damage that still
    // unpacks can be found there.
    data.GetPtr()[data.GetPtrSize() - 1] ^= 0x55;
    std::vector<char> out(1000);
    EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&block, out.data(), 1000, Preset::eNoEndianityCorrection),
              tl::ePresetFileProblem);
    // Halving cuts away index size / 2, the byte flipped above, so now the stream breaks off early
    // instead of being altered.
    data.ResizePtr(data.GetPtrSize() / 2);
    EXPECT_EQ(CPresetInfo::GetPluginSpecificData(&block, out.data(), 1000, Preset::eNoEndianityCorrection),
              tl::ePresetFileProblem);
}

TEST(PluginSpecificData, ElementsOfEveryTypeReadByPython)
{
    // One third and 0.1 have no exact binary form and need many digits in the text to come back
    // bit for bit.
    const std::vector<double> doubles = {0.1, -2.5e-300, 1.0 / 3.0, 12345678.9, 0, 1e21, 3, 4, 5, 6, 7, 8.5};
    const std::vector<float> floats = {0.1f, -1.0f / 3.0f, 3.4e38f};
    const std::vector<int32_t> ints = {0, -1, 2147483647, -2147483647 - 1};
    const std::string text = "text with <markup> & \"quotes\"";
    // The characters ]]> would end a CDATA section, so the writer cannot copy this text into one
    // unchanged.
    const std::string cdata = "cdata ]]> inside";
    const std::string binary = Bytes(300);

    TypedPreset t;
    t.object.AddAttrib("a", "1");
    t.object.push_back(new XML::CXMLElement("Child", "c"));
    auto add = [&](Preset::EPluginSpecificDataTypes type, const void* data, std::size_t n, int id) {
        return t.Add(type, std::string(static_cast<const char*>(data), n), id);
    };
    // These pointers are used after further blocks were added, so the preset must not move its
    // blocks as it grows. The order here is that of the expected text below.
    std::vector<sPluginSpecific*> blocks = {
        add(Preset::eBufferDouble, doubles.data(), doubles.size() * 8, 1),
        add(Preset::eBufferFloat, floats.data(), floats.size() * 4, 2),
        add(Preset::eBufferLong, ints.data(), ints.size() * 4, 3),
        add(Preset::eBufferString, text.data(), text.size(), 4),
        add(Preset::eCompressedBase64, binary.data(), binary.size(), 5),
        t.Add(Preset::eXMLObject, std::string(), 6),
        add(Preset::eCharacterData, cdata.data(), cdata.size(), 7),
    };
    blocks[0]->SetFlag(Preset::eLoadWithParams);
    blocks[0]->AddDescriptor("unit", "dB");
    blocks[0]->AddDescriptor("scale", "1.5");
    // Where no menu string is set, the tag name is written for it, as the expected lines of the
    // other blocks show.
    blocks[3]->SetMenuItemString("Menu text");

    const std::string dir = MakeTempDir("etree");
    std::ostringstream all;
    all << "<Presets>\n";
    for (const sPluginSpecific* b : blocks)
        all << ElementText(*b);
    all << "</Presets>\n";
    WriteFile(dir + "/blocks.xml", all.str());

    // Prints for a block its attributes, flags, descriptors and data, a line for each.
    // Floating-point values are printed as hex, so no rounding hides a difference. The text of an
    // XML object is parsed a second time: the object travels as text inside Data, not as child
    // elements.
    const char* script = R"(import sys, base64, zlib, re
import xml.etree.ElementTree as ET
for e in ET.parse(sys.argv[1]).getroot():
    a = e.attrib
    print(a['TagName'], a['MenuItemString'], a['TagID'], a['DataType'])
    print('flags', [c.tag for f in e.findall('Flags') for c in f])
    print('desc', [(d.get('Name'), d.text) for d in e.findall('Descriptors/Descriptor')])
    text = e.find('Data').text or ''
    t = a['DataType']
    if t in ('BufferDouble', 'BufferFloat'):
        print([float(v).hex() for v in re.split('[ ,\t\n;]+', text.strip())])
    elif t == 'BufferLong':
        print([int(v) for v in re.split('[ ,\t\n;]+', text.strip())])
    elif t == 'CompressedBase64':
        print(zlib.decompress(base64.b64decode(text)).hex())
    elif t == 'XMLObject':
        o = ET.fromstring(text)
        print(o.tag, o.attrib, o.text.strip(), [(c.tag, c.text) for c in o])
    else:
        print(repr(text.strip()))
)";
    const auto py = RunPython(script, {dir + "/blocks.xml"});
    ASSERT_EQ(py.status, 0) << py.out;
    // A well-formed document for libxml2 too.
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/blocks.xml"}).status, 0);

    auto floatHex = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%a", v);
        std::string s(buffer);
        // python writes 0x0.0p+0 for zero, C "0x0p+0"
        return s == "0x0p+0" ? std::string("0x0.0p+0") : s;
    };
    // Imitates the way Python prints a list of strings. Floats are widened to double, which is
    // exact, so the XML must hold enough digits to give that same double: 0.1f is about
    // 0.100000001490116, and a text of 0.1 would not match.
    auto list = [&](const auto& values) {
        std::string s = "[";
        for (std::size_t i = 0; i < values.size(); ++i)
            s += (i ? ", '" : "'") + floatHex(double(values[i])) + "'";
        return s + "]";
    };
    std::ostringstream want;
    want << "tag tag 1 BufferDouble\nflags ['load_with_params']\ndesc [('unit', 'dB'), ('scale', '1.5')]\n"
         << list(doubles) << "\n";
    want << "tag tag 2 BufferFloat\nflags []\ndesc []\n" << list(floats) << "\n";
    want << "tag tag 3 BufferLong\nflags []\ndesc []\n[0, -1, 2147483647, -2147483648]\n";
    want << "tag Menu text 4 BufferString\nflags []\ndesc []\n'" << text << "'\n";
    want << "tag tag 5 CompressedBase64\nflags []\ndesc []\n" << Hex(binary) << "\n";
    want << "tag tag 6 XMLObject\nflags []\ndesc []\nObj {'a': '1'} inner [('Child', 'c')]\n";
    want << "tag tag 7 CharacterData\nflags []\ndesc []\n'" << cdata << "'\n";
    // Python's hex form differs from C's for normal numbers only in the leading digit, so compare values
    // through a second python pass instead of by hand where they might differ.
    const auto norm =
        RunPython("import sys\nimport re\n"
                  "print(re.sub(r\"'(-?0x[^']*)'\", lambda m: \"'\" + float.fromhex(m.group(1)).hex() + \"'\","
                  " sys.stdin.read()), end='')\n",
                  {}, want.str());
    ASSERT_EQ(norm.status, 0);
    EXPECT_EQ(py.out, norm.out);

    // And every block reads back as the same data.
    for (const sPluginSpecific* b : blocks) {
        SCOPED_TRACE(int(b->GetDataType()));
        int status = -1;
        auto back = RoundTrip(*b, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(sPluginSpecific::IsSameData(*b, *back));
        EXPECT_EQ(back->GetFlags(), b->GetFlags());
    }
}

TEST(PluginSpecificData, MetadataReadingRules)
{
    // The defaults show in these cases: without TagID the id is -1, without MenuItemString the tag
    // name stands in, and an unknown type name gives 0 without an error.
    struct Case {
        const char* what;
        const char* xml;
        const char* tag;
        const char* menu;
        int id;
        int type;
        uint32_t flags;
        // Listed in the order the block keeps them, which is that of the XML and not sorted. Of
        // two entries with one name the first stays, and an entry without a name is skipped. A
        // comma becomes a point in 1,5 but not in a,b.
        std::vector<std::pair<std::string, std::string>> descriptors;
    } cases[] = {
        {"unknown type name", R"(<P TagName="t" TagID="4" DataType="Whatever"/>)", "t", "t", 4, 0, 0, {}},
        {"menu string given", R"(<P TagName="t" MenuItemString="m" DataType="BufferLong"/>)", "t", "m", -1, 3, 0, {}},
        {"flags: two unrelated children set bit 0",
         R"(<P TagName="t"><Flags><a/><b/></Flags></P>)",
         "t",
         "t",
         -1,
         0,
         1,
         {}},
        {"empty flags", R"(<P TagName="t"><Flags/></P>)", "t", "t", -1, 0, 0, {}},
        {"descriptors",
         R"(<P TagName="t"><Descriptors><Descriptor Name="n">1,5</Descriptor><Descriptor Name="l">a,b</Descriptor>)"
         R"(<Descriptor>no name</Descriptor><Descriptor Name="n">second</Descriptor><Other Name="o">x</Other>)"
         R"(<Descriptor Name="d">1,2,3.4</Descriptor></Descriptors></P>)",
         "t",
         "t",
         -1,
         0,
         0,
         {{"n", "1.5"}, {"l", "a,b"}, {"d", "1.2.3.4"}}},
        {"short descriptors, the later list wins",
         R"(<P TagName="t"><Descriptors><Descriptor Name="x">1</Descriptor></Descriptors>)"
         R"(<Ds><Descriptor Name="y">2</Descriptor></Ds></P>)",
         "t",
         "t",
         -1,
         0,
         0,
         {{"y", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Parse(c.xml);
        // The roots are called P, not PluginSpecific as in ElementText: reading goes by attributes
        // and children, whatever the root's name. Loading stays off, yet the metadata is read.
        sPluginSpecific block;
        EXPECT_EQ(block.ReadFromXMLWithStatus(root.get()), 0);
        EXPECT_EQ(block.GetTagName(), c.tag);
        EXPECT_EQ(block.GetMenuItemString(), c.menu);
        EXPECT_EQ(block.GetID(), c.id);
        EXPECT_EQ(block.GetDataType(), c.type);
        EXPECT_EQ(block.GetFlags(), c.flags);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& d : block.GetDescriptorMap())
            got.emplace_back(d.first.c_str(), d.second.c_str());
        EXPECT_EQ(got, c.descriptors);
    }

    // A type outside the table is written as "Unknown" and reads back as 0.
    sPluginSpecific odd(nullptr, 0, "odd", 1, Preset::EPluginSpecificDataTypes(9));
    const std::string text = ElementText(odd);
    EXPECT_NE(text.find("DataType=\"Unknown\""), std::string::npos) << text;
    int status = -1;
    EXPECT_EQ(RoundTrip(odd, status)->GetDataType(), 0);
    EXPECT_EQ(status, 0);
}

TEST(PluginSpecificData, XMLObjectData)
{
    // The parsed tree is gone when this returns, so the block must own a copy of the object rather
    // than point into the tree.
    auto read = [](const char* xml, int& status) {
        auto root = Parse(xml);
        auto block = std::make_unique<sPluginSpecific>();
        block->SetLoadData(true);
        status = block->ReadFromXMLWithStatus(root.get());
        return block;
    };
    int status = -1;
    // Text comes before children.
    auto both =
        read(R"(<P TagName="x" DataType="XMLObject"><Data><![CDATA[<FromText v="1"/>]]><Child/></Data></P>)", status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(both->GetXMLData(), nullptr);
    EXPECT_EQ(both->GetXMLData()->GetName(), "FromText");

    auto child = read(R"(<P TagName="x" DataType="XMLObject"><Data><Kid a="2"><G/></Kid><Second/></Data></P>)", status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(child->GetXMLData(), nullptr);
    // The first child of Data is taken with its subtree and Second is ignored. The size of 1 below
    // counts G.
    EXPECT_EQ(child->GetXMLData()->GetName(), "Kid");
    EXPECT_EQ(child->GetXMLData()->size(), 1u);

    auto broken = read(R"(<P TagName="x" DataType="XMLObject"><Data><![CDATA[<open>]]></Data></P>)", status);
    EXPECT_NE(status, 0);

    auto off = std::make_unique<sPluginSpecific>();
    auto root = Parse(R"(<P TagName="x" DataType="BufferLong"><Data>1 2 3</Data></P>)");
    EXPECT_EQ(off->ReadFromXMLWithStatus(root.get()), 0);
    EXPECT_EQ(off->GetDataSize(), 0u); // load-data off

    // A nameless first child.
    XML::CXMLElement element("P", "");
    // Built by hand, because XML text cannot express an element without a name.
    element.AddAttrib("DataType", "XMLObject");
    auto* data = new XML::CXMLElement("Data", "");
    element.push_back(data);
    data->push_back(new XML::CXMLElement("", ""));
    sPluginSpecific nameless;
    nameless.SetLoadData(true);
    EXPECT_EQ(nameless.ReadFromXMLWithStatus(&element), tl::eXMLElementMissing);
}

TEST(PluginSpecificData, CompressionFailureAddsNoBlock)
{
    CPresetInfo p;
    p.SetPresetData(new sPresetData);
    const std::string source = Bytes(1000);
    // The compression buffer of 1000 bytes is size + size / 100 + 12 = 1022 bytes.
    auto previous = tl::Utils::SetHeapFailureHook([](uint32_t n) { return n == 1022; });
    // The hook refuses requests of exactly 1022 bytes, so allocations of other sizes go through.
    // If the formula for the compression buffer changes, the number in the hook has to change with
    // it.
    const int err = p.AddPluginSpecifcData(source.data(), 1000, "z", 1, Preset::eCompressedBase64, tl::eSetupA);
    // Put back before the second attempt below, which must get the same 1022 bytes to succeed.
    tl::Utils::SetHeapFailureHook(previous);
    EXPECT_EQ(err, tl::eMemNewFailed);
    EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), 0u);
    EXPECT_EQ(p.AddPluginSpecifcData(source.data(), 1000, "z", 1, Preset::eCompressedBase64, tl::eSetupA), 0);
    EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), 1u);
}
