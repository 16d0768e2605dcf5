#include "xml/ZCXMLSerializer.h"
#include "foundation/ZC16BytesID.h"
#include "foundation/ZCFourCC.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/CXMLable.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;
using XML::ZCXMLSerializer;

namespace {

const XML::ZTEnumMap kShapes{{"Circle", 1}, {"Square", 2}, {"Box", 2}};

struct Item : XML::ZCXMLable {
    int value = 0;
    ZCFixedString<15> tag;
    void SerializeXML(ZCXMLSerializer& s) override
    {
        s.attrib_content("tag", tag);
        s.element_name("Value").element_content(value).element_end();
    }
};

struct Settings : XML::ZCXMLable {
    unsigned flags = 0;
    short level = 3;
    int shape = 1;
    ZCFixedString<31> label;
    bool bold = false;
    bool italic = false;
    double gain = 0;
    float pan = 0;
    std::uint64_t big = 0;
    std::int64_t offset = 0;
    unsigned short port = 0;
    short delta = 0;
    ZCFourCC code = ZCFourCC(0u);
    ZC16BytesID id;
    std::string notes;
    std::vector<Item> items;
    Item* optional = nullptr;
    int grouped = 0;

    ~Settings() override { delete optional; }

    void SerializeXML(ZCXMLSerializer& s) override
    {
        XML::ZTIntConvertor<unsigned> flagsConv(flags);
        s.attrib_content("flags", &flagsConv, 0);
        XML::ZTIntConvertor<short> levelConv(level);
        s.attrib_content("level", &levelConv);
        s.attrib_content("label", label);
        s.attrib_content_enum("shape", shape, kShapes);
        s.element_name_and_bool_if_exist("Bold", bold, true).element_end();
        s.element_name_and_bool_if_exist("Italic", italic, true).element_end();
        s.element_name("Gain").element_content(gain).element_end();
        s.element_name("Pan").element_content(pan).element_end();
        s.element_name("Big").element_content(big).element_end();
        s.element_name("Offset").element_content(offset).element_end();
        s.element_name("Port").element_content(port).element_end();
        s.element_name("Delta").element_content(delta).element_end();
        s.element_name("Code").element_content(code).element_end();
        s.element_name("ID").element_content(id).element_end();
        s.element_name("Notes").element_content(notes).element_end();
        s.element_name("Shape").element_content_enum(shape, kShapes).element_end();
        unsigned n = s.get_num_array_elements("Item", static_cast<unsigned>(items.size()));
        if (s.Reading())
            items.resize(n);
        for (unsigned i = 0; i < n; ++i)
            s.element_name("Item", i).element_content(items[i]).element_end();
        s.element_name("Optional");
        if (s.can_do_element_content_from_pointer(optional)) {
            if (s.need_to_allocate(optional))
                optional = new Item;
            s.element_content(*optional);
        }
        s.element_end();
        s.element_name("Group").level_down();
        s.element_name("Inner").element_content(grouped).element_end();
        s.level_up().element_end();
    }
};

std::string Text(const CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, true, 0);
    return out;
}

} // namespace

TEST(ZCXMLSerializer, OneRoutineWritesAndReadsEveryKindOfMember)
{
    Settings in;
    in.flags = 0x30;
    in.label = "Main";
    in.shape = 2;
    in.bold = true;
    in.gain = -0.25;
    in.pan = 0.5f;
    in.big = 18446744073709551615ull;
    in.offset = -9000000000ll;
    in.port = 65535;
    in.delta = -7;
    in.code = ZCFourCC("XPst");
    const std::uint8_t raw[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    in.id = ZC16BytesID(raw);
    in.notes = "a < b";
    in.items.resize(3);
    for (int i = 0; i < 3; ++i) {
        in.items[i].value = 10 * i;
        in.items[i].tag = ZCFixedString<15>("t") << i;
    }
    in.optional = new Item;
    in.optional->value = 99;
    in.grouped = 5;

    CXMLElement root("Settings", "");
    EXPECT_EQ(in.WriteToXML(&root), &root);
    const std::string text = Text(root);
    EXPECT_NE(text.find("<Settings flags=\"48\" level=\"3\" label=\"Main\" shape=\"Box\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<Bold/>"), std::string::npos);
    EXPECT_EQ(text.find("Italic"), std::string::npos);
    EXPECT_NE(text.find("<Gain>-0.2500000000</Gain>"), std::string::npos);
    EXPECT_NE(text.find("<Pan>0.5000000000</Pan>"), std::string::npos);
    EXPECT_NE(text.find("<Code>XPst</Code>"), std::string::npos);
    EXPECT_NE(text.find("<Shape>Box</Shape>"), std::string::npos);
    EXPECT_NE(text.find("<Item tag=\"t1\">"), std::string::npos);

    // Through text and back, so the reader sees what the builder makes.
    CXMLElement parsed;
    XML::CXMLTreeBuilder builder(parsed);
    ASSERT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0);
    Settings out;
    out.ReadFromXML(&parsed);
    EXPECT_EQ(out.flags, in.flags);
    EXPECT_EQ(out.level, 3);
    EXPECT_STREQ(out.label.c_str(), "Main");
    EXPECT_EQ(out.shape, 2);
    EXPECT_TRUE(out.bold);
    EXPECT_FALSE(out.italic);
    EXPECT_DOUBLE_EQ(out.gain, -0.25);
    EXPECT_FLOAT_EQ(out.pan, 0.5f);
    EXPECT_EQ(out.big, in.big);
    EXPECT_EQ(out.offset, in.offset);
    EXPECT_EQ(out.port, 65535);
    EXPECT_EQ(out.delta, -7);
    EXPECT_EQ(out.code.Value(), in.code.Value());
    EXPECT_TRUE(out.id == in.id);
    EXPECT_EQ(out.notes, "a < b");
    ASSERT_EQ(out.items.size(), 3u);
    EXPECT_EQ(out.items[2].value, 20);
    EXPECT_STREQ(out.items[1].tag.c_str(), "t1");
    ASSERT_NE(out.optional, nullptr);
    EXPECT_EQ(out.optional->value, 99);
    EXPECT_EQ(out.grouped, 5);
}

TEST(ZCXMLSerializer, DefaultsAbsentElementsAndUnknownEnumTexts)
{
    Settings in;  // flags equal their default: no attribute
    in.shape = 7; // no entry: empty element, no attribute
    CXMLElement root("Settings", "");
    in.WriteToXML(&root);
    EXPECT_FALSE(root.AttribExists("flags"));
    EXPECT_FALSE(root.AttribExists("shape"));
    EXPECT_FALSE(root.AttribExists("label"));
    EXPECT_EQ(root.SubElement("Shape")->GetText(), "");
    EXPECT_EQ(root.SubElement("Optional")->size(), 0u);

    CXMLElement sparse("Settings", "");
    sparse.AddAttrib("flags", "x12");
    sparse.push_back(new CXMLElement("Shape", "Hexagon"));
    sparse.push_back(new CXMLElement("Code", "'abcd"));
    Settings out;
    out.flags = 9;
    out.shape = 1;
    out.gain = 4;
    out.ReadFromXML(&sparse);
    EXPECT_EQ(out.flags, 9u);
    EXPECT_EQ(out.shape, 1);
    EXPECT_EQ(out.gain, 4);
    EXPECT_EQ(out.code.Value(), ZCFourCC("abcd").Value());
    EXPECT_EQ(out.optional, nullptr);
    EXPECT_TRUE(out.items.empty());
}

TEST(ZCXMLSerializer, CurrentElementAfterEndAndFilters)
{
    CXMLElement root("r", "");
    XML::ZCXMLSerializerWriter writer(&root);
    int v = 1;
    writer.element_name("A").element_content(v).element_end();
    // The writer's current is the enclosing element again.
    ZCFixedString<15> name("after");
    writer.attrib_content("mark", name);
    EXPECT_TRUE(root.AttribExists("mark"));
    writer.element_name("B").filter_by_attrib("kind", "x").element_end();
    writer.element_content("root text");
    EXPECT_EQ(root.GetText(), "root text");

    root.push_back(new CXMLElement("C", "3"));
    XML::ZCXMLSerializerReader reader(&root);
    reader.element_name("A").element_end();
    ZCFixedString<15> got;
    reader.attrib_content("mark", got); // current is null after element_end
    EXPECT_STREQ(got.c_str(), "");
    int out = 0;
    reader.element_name("B").filter_by_attrib("kind", "y").element_content(out);
    EXPECT_EQ(reader.GetCurrent(), nullptr);
    reader.element_name("C").filter_by_attrib("kind", "y").element_content(out);
    EXPECT_EQ(out, 3); // no such attribute: the filter lets it through
    reader.element_name("C").filter_by_attrib("kind", nullptr);
    EXPECT_EQ(reader.GetCurrent(), nullptr);
    EXPECT_EQ(reader.get_num_array_elements("C", 0), 1u);
    EXPECT_TRUE(reader.Reading());
    EXPECT_FALSE(reader.Writing());
}

TEST(CXMLable, BaseReadsNothingAndAnswersTheElement)
{
    struct Derived : CXMLable {
        int read = 0;
        void ReadFromXML(const CXMLElement* e) override { read = e != nullptr ? 1 : 2; }
    };
    CXMLElement e("e", "");
    CXMLable base;
    base.ReadFromXML(&e);
    EXPECT_EQ(base.WriteToXML(&e), &e);
    EXPECT_EQ(e.size(), 0u);
    Derived d;
    CXMLable& asBase = d;
    asBase.ReadFromXML(&e);
    EXPECT_EQ(d.read, 1);
    EXPECT_EQ(asBase.WriteToXML(nullptr), nullptr);
}

TEST(ZCXMLSerializer, FixedStringsAreCutOnCharacterBoundaries)
{
    // Three two-byte characters do not fit into five bytes: two are kept.
    CXMLElement root("r", "");
    root.AddAttrib("a", "\xC3\xA9\xC3\xA9\xC3\xA9");
    root.push_back(new CXMLElement("T", "\xC3\xA9\xC3\xA9\xC3\xA9"));
    XML::ZCXMLSerializerReader reader(&root);
    ZCFixedString<5> attrib("old"), text;
    reader.attrib_content("a", attrib);
    reader.element_name("T").element_content(text);
    EXPECT_STREQ(attrib.c_str(), "\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(text.c_str(), "\xC3\xA9\xC3\xA9");
    ZCFixedString<5> cut;
    EXPECT_TRUE(root.GetAttrib("a", cut));
    EXPECT_STREQ(cut.c_str(), "\xC3\xA9\xC3\xA9");

    // A string cut elsewhere loses its incomplete last character when written.
    CXMLElement out("o", "");
    XML::ZCXMLSerializerWriter writer(&out);
    ZCFixedString<5> raw("ab\xE2\x82");
    writer.attrib_content("a", raw);
    writer.element_name("T").element_content(raw).element_end();
    // An enumeration name cut at the map's 63 bytes likewise.
    std::string longName(62, 'n');
    longName += "\xC3\xA9";
    const XML::ZTEnumMap names{{longName.c_str(), 1}};
    int one = 1;
    writer.element_name("E").element_content_enum(one, names).element_end();
    std::string value;
    EXPECT_TRUE(out.GetAttrib("a", value));
    EXPECT_EQ(value, "ab");
    EXPECT_EQ(out.SubElement("T")->GetText(), "ab");
    EXPECT_EQ(out.SubElement("E")->GetText(), longName.substr(0, 62));
    EXPECT_EQ(XML::Utf8CompleteLength("a\xF0\x9F\x8E", 4), 1u);
    EXPECT_EQ(XML::Utf8CompleteLength("a\xF0\x9F\x8E\xB5", 5), 5u);
    EXPECT_EQ(XML::Utf8CompleteLength("\x80\x80", 2), 2u);
}
