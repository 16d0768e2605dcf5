// Control-visibility and control-mapping page tables: their XML form read
// and written through the two-way serializer, checked by xmllint and
// python's xml.etree, and values that survive writing and reading again.
#include "gui/ZCControlMapping.h"
#include "gui/ZCControlVisibility.h"
#include "support/XMLTreeCompare.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::ParseXMLText;
using tolva_test::TreeDifference;
using tolva_test::WrittenXML;

namespace {

// Fills a fresh element through the value's own WriteToXML and returns the element's text. The
// value supplies attributes and children while the caller supplies the root's name, so a single
// page table has to be written under "PageTable" to compare with a document of that name.
template <class T> std::string Written(const T& value, const char* rootName = "PageTables")
{
    tl::XML::CXMLElement root(rootName, "");
    value.WriteToXML(&root);
    return WrittenXML(root);
}

// Copies the fixed-capacity strings into std::string so that a whole list can be compared, in
// order, with a plain initializer list.
std::vector<std::string> Names(const std::vector<tl::ZCFixedString<63>>& names)
{
    std::vector<std::string> out;
    for (const auto& n : names)
        out.emplace_back(n.c_str());
    return out;
}

// Two "T" tables stand around a "U" table and an element of another name that also has type "T". A
// reader that went by type and ignored the element name would find four tables and list "Skipped".
// Only the first table has a SubComp and a pageSize, which leaves the others to show the defaults.
const char* const kVisibilityDocument = R"(<PageTables version="2.1">
  <PageTable type="T" SubComp="Main" pageSize="8">
    <Page><Control Name="Gain" SubComp="Left"/><Control Name="Pan"/></Page>
    <Page><Control Name="Mix"/></Page>
  </PageTable>
  <PageTable type="U"><Page><Control Name="Other"/></Page></PageTable>
  <Unknown type="T"><Page><Control Name="Skipped"/></Page></Unknown>
  <PageTable type="T"><Page><Control Name="Late"/></Page></PageTable>
</PageTables>)";

} // namespace

TEST(VisibilityPageTables, ReadsTheDocumentAndListsControlNamesByExactType)
{
    auto doc = ParseXMLText(kVisibilityDocument);
    tl::ZCControlVisibilityPageTableList list;
    list.ReadFromXML(doc.get());
    EXPECT_STREQ(list.GetVersion().c_str(), "2.1");
    // Three, because the Unknown element is passed over. The check is an ASSERT since the lines
    // below index into the vector; going on after a wrong size would read past its end.
    ASSERT_EQ(list.GetPageTables().size(), 3u);
    const auto& first = list.GetPageTables()[0];
    EXPECT_STREQ(first.GetSubComponent().c_str(), "Main");
    EXPECT_EQ(first.GetPageSize(), 8u);
    ASSERT_EQ(first.GetPages().size(), 2u);
    ASSERT_EQ(first.GetPages()[0].GetControls().size(), 2u);
    EXPECT_STREQ(first.GetPages()[0].GetControls()[0].GetSubComponent().c_str(), "Left");
    // No "SubComp": empty.
    EXPECT_STREQ(first.GetPages()[0].GetControls()[1].GetSubComponent().c_str(), "");
    // Index 2 is the table with "Late". It has no pageSize, so a newly read table reports 0.
    EXPECT_EQ(list.GetPageTables()[2].GetPageSize(), 0u);

    // Appended to what the list already holds; both "T" tables in document order.
    std::vector<tl::ZCFixedString<63>> names{tl::ZCFixedString<63>("Before")};
    list.GetControNamesListByPageTableType("T", names);
    EXPECT_EQ(Names(names), (std::vector<std::string>{"Before", "Gain", "Pan", "Mix", "Late"}));
    // Near misses of "T": other case, a trailing blank, the empty text and a type that no table
    // has. Trimming or case folding in the lookup would make one of them find names.
    for (const char* other : {"t", "T ", "", "V"}) {
        std::vector<tl::ZCFixedString<63>> none;
        list.GetControNamesListByPageTableType(other, none);
        EXPECT_TRUE(none.empty()) << other;
    }
    std::vector<tl::ZCFixedString<63>> none;
    // A null type is accepted as a request that matches nothing; the vector must stay empty.
    list.GetControNamesListByPageTableType(nullptr, none);
    EXPECT_TRUE(none.empty());
}

TEST(VisibilityPageTables, ReadingAppendsAndAbsentAttributesKeepMembers)
{
    auto doc = ParseXMLText(kVisibilityDocument);
    tl::ZCControlVisibilityPageTableList list;
    list.ReadFromXML(doc.get());
    // The second read appends three more tables behind the first three.
    list.ReadFromXML(doc.get());
    ASSERT_EQ(list.GetPageTables().size(), 6u);
    // Index 3 is the first table of the second read and index 5 its last. Code that reads into a
    // used list therefore has to clear it first if it wants only the new tables.
    EXPECT_STREQ(list.GetPageTables()[3].GetType().c_str(), "T");
    EXPECT_STREQ(list.GetPageTables()[5].GetPages()[0].GetControls()[0].GetControlName().c_str(), "Late");

    // An element without attributes keeps what the object held.
    tl::ZCControlVisibilityPageTable table;
    // The three presets differ from what a fresh table holds, so a reader that reset absent
    // attributes to defaults would be noticed.
    table.SetType("Kept");
    table.SetSubComponent("Sub");
    table.SetPageSize(3);
    auto bare = ParseXMLText("<PageTable><Page/></PageTable>");
    table.ReadFromXML(bare.get());
    EXPECT_STREQ(table.GetType().c_str(), "Kept");
    EXPECT_STREQ(table.GetSubComponent().c_str(), "Sub");
    EXPECT_EQ(table.GetPageSize(), 3u);
    // Children are still read when the attributes are absent: the one empty Page becomes one page.
    EXPECT_EQ(table.GetPages().size(), 1u);
}

TEST(VisibilityPageTables, PageSizeIsAnUnsignedDecimal)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    // 4294967295 is the largest 32-bit value and is taken; one more no longer fits and is refused
    // instead of wrapping to 0. A sign, letters and the empty text are refused too. "0" is a real
    // value and replaces the old one, so zero is not confused with a missing number.
    const Case cases[] = {
        {"12", 12}, {"4294967295", 4294967295u}, {"0", 0}, {"-1", 7}, {"4294967296", 7}, {"abc", 7}, {"", 7},
    };
    for (const Case& c : cases) {
        tl::ZCControlVisibilityPageTable table;
        // An expected 7 in the table means that the text was refused and this preset survived.
        table.SetPageSize(7);
        auto doc = ParseXMLText(std::string("<PageTable pageSize=\"") + c.text + "\"/>");
        table.ReadFromXML(doc.get());
        EXPECT_EQ(table.GetPageSize(), c.expected) << c.text;
    }
    tl::ZCControlVisibilityPageTable big;
    // The value lies above 2147483647, the signed 32-bit maximum. Writing it through a signed int
    // would give -294967296 and fail the comparison.
    big.SetPageSize(4000000000u);
    EXPECT_EQ(TreeDifference(Written(big, "PageTable"), R"(<PageTable pageSize="4000000000"/>)"), "");
}

TEST(VisibilityPageTables, WritesOnlyTextsThatAreSetAndANonZeroPageSize)
{
    tl::ZCControlVisibilityPageTableList list;
    tl::ZCControlVisibilityPageTable sized;
    sized.SetType("PgTL");
    // Ampersand, angle brackets and the quotes in the control name below must be escaped in
    // attribute values, or the written text could not be parsed again.
    sized.SetSubComponent("Sub & <Comp>");
    sized.SetPageSize(4);
    tl::ZCControlVisibilityPage page;
    tl::ZCControlVisibility control;
    control.SetControlName("Gain \"A\"");
    page.GetControls().push_back(control);
    // The same object is reused after push_back has copied it. The first control thus keeps its
    // name without a SubComp, and only the second gets "Right".
    control.SetControlName("Pan");
    control.SetSubComponent("Right");
    page.GetControls().push_back(control);
    sized.GetPages().push_back(page);
    // An empty page is still an entry: it is written as a bare Page element, so the number of
    // pages survives.
    sized.GetPages().emplace_back();
    list.GetPageTables().push_back(sized);
    // Page size 0 and empty texts: a bare element.
    list.GetPageTables().emplace_back();

    // No version has been set yet, which is why the expected root carries no version attribute.
    const std::string written = Written(list);
    EXPECT_EQ(TreeDifference(written, R"(<PageTables>
  <PageTable type="PgTL" SubComp="Sub &amp; &lt;Comp&gt;" pageSize="4">
    <Page><Control Name="Gain &quot;A&quot;"/><Control Name="Pan" SubComp="Right"/></Page>
    <Page/>
  </PageTable>
  <PageTable/>
</PageTables>)"),
              "")
        << written;

    // Written, read again and written once more: the same values and text.
    list.SetVersion("3");
    tl::XML::CXMLElement root("PageTables", "");
    list.WriteToXML(&root);
    tl::ZCControlVisibilityPageTableList again;
    // Reads from the element tree just built, not from its text, so this round checks the values
    // in the tree; the escaping was checked by the comparison above.
    again.ReadFromXML(&root);
    EXPECT_EQ(Written(again), Written(list));
    ASSERT_EQ(again.GetPageTables().size(), 2u);
    EXPECT_STREQ(again.GetVersion().c_str(), "3");
    EXPECT_STREQ(again.GetPageTables()[0].GetSubComponent().c_str(), "Sub & <Comp>");
    EXPECT_STREQ(again.GetPageTables()[0].GetPages()[0].GetControls()[0].GetControlName().c_str(), "Gain \"A\"");
    EXPECT_EQ(again.GetPageTables()[0].GetPages().size(), 2u);
}

TEST(VisibilityPageTables, LongTextsAreCutAtTheirCapacity)
{
    // Both texts are longer than their members can hold: 80 characters for a capacity of 63, and
    // 150 for a capacity of 127. The front part is kept and the rest dropped, without the whole
    // text being refused.
    const std::string name(80, 'n');
    const std::string sub(150, 's');
    auto doc = ParseXMLText("<Control Name=\"" + name + "\" SubComp=\"" + sub + "\"/>");
    tl::ZCControlVisibility control;
    control.ReadFromXML(doc.get());
    EXPECT_EQ(std::string(control.GetControlName().c_str()), name.substr(0, 63));
    EXPECT_EQ(std::string(control.GetSubComponent().c_str()), sub.substr(0, 127));
}

TEST(MappingPageTables, FlagsReadTrueOnlyForExactlyTrue)
{
    struct Case {
        const char* attribute; // inside the element
        bool expected;
    };
    // The comparison covers case and length: one extra blank or further bytes behind "True" make
    // the flag false. An empty and a missing attribute read false as well.
    const Case cases[] = {
        {"IS_GRAPH=\"True\"", true},   {"IS_GRAPH=\"true\"", false},
        {"IS_GRAPH=\"TRUE\"", false},  {"IS_GRAPH=\"1\"", false},
        {"IS_GRAPH=\"True \"", false}, {"IS_GRAPH=\"True\xF0\x9F\x98\x80\"", false},
        {"IS_GRAPH=\"\"", false},      {"", false},
    };
    for (const Case& c : cases) {
        tl::ZCControlMappingInfo info;
        // Starts from the opposite of the expected result, so that the read itself has to set the
        // flag. In the last row, for example, it is true before and must be cleared although the
        // attribute is absent.
        info.SetIsGraph(!c.expected);
        info.SetIsMeter(true);
        auto doc = ParseXMLText(std::string("<MappingInfo ") + c.attribute + " IS_METER=\"True\"/>");
        info.ReadFromXML(doc.get());
        EXPECT_EQ(info.IsGraph(), c.expected) << c.attribute;
        // The second flag must read true in each row, whatever happened to the attribute before
        // it.
        EXPECT_TRUE(info.IsMeter()) << c.attribute;
    }
    // A page table without the attribute reads false, also when it was set.
    tl::ZCControlMappingPageTable table;
    // Flags and texts differ here: an absent flag is cleared, whereas the absent SECTION leaves
    // "Kept" in place. Reading a sparse element over a filled table therefore changes its flags.
    table.SetNotifyOnLinkedParams(true);
    table.SetSection("Kept");
    auto doc = ParseXMLText(R"(<PageTable pageSize="2"/>)");
    table.ReadFromXML(doc.get());
    EXPECT_FALSE(table.GetNotifyOnLinkedParams());
    EXPECT_STREQ(table.GetSection().c_str(), "Kept");
    EXPECT_EQ(table.GetPageSize(), 2u);
}

TEST(MappingPageTables, ReadsWritesAndReadsBackTheWholeTree)
{
    // The Mixer table is written back as it was read.
    const std::string mixerTable = R"(
  <PageTable SECTION="Mixer" PLUGIN_SUBTYPE="Sub1" NOTIFY_ON_LINKED_PARAMS="True" pageSize="16">
    <Page GROUP="EQ" CHANNEL="Left">
      <Mapping CONTROL="Knob 1" PLUGIN_CONTROL="Gain">
        <MappingInfo MAPPING_TYPE="Rotary" MAPPING_VALUE="Boost" IS_GRAPH="True"/>
        <MappingInfo MAPPING_TYPE="Display" IS_METER="True"/>
      </Mapping>
      <Mapping CONTROL="Knob 2"/>
    </Page>
    <Page/>
  </PageTable>
  )";
    // The second table stands apart from mixerTable because it does not come back unchanged: its
    // flag "false" reads as clear, and a clear flag is written by leaving the attribute out.
    const std::string document = "<Surface version=\"1.0\">" + mixerTable +
                                 "<PageTable SECTION=\"Dyn\" NOTIFY_ON_LINKED_PARAMS=\"false\"/>\n</Surface>";
    auto doc = ParseXMLText(document);
    tl::ZCControlMappingPageTableList list;
    list.ReadFromXML(doc.get());
    ASSERT_EQ(list.GetPageTables().size(), 2u);
    const auto& mixer = list.GetPageTables()[0];
    EXPECT_TRUE(mixer.GetNotifyOnLinkedParams());
    EXPECT_FALSE(list.GetPageTables()[1].GetNotifyOnLinkedParams());
    EXPECT_EQ(mixer.GetPageSize(), 16u);
    ASSERT_EQ(mixer.GetPages().size(), 2u);
    EXPECT_STREQ(mixer.GetPages()[0].GetChannel().c_str(), "Left");
    const auto& mapping = mixer.GetPages()[0].GetMappings()[0];
    EXPECT_STREQ(mapping.GetPluginControl().c_str(), "Gain");
    ASSERT_EQ(mapping.GetMappingInfos().size(), 2u);
    EXPECT_TRUE(mapping.GetMappingInfos()[0].IsGraph());
    EXPECT_FALSE(mapping.GetMappingInfos()[0].IsMeter());
    EXPECT_TRUE(mapping.GetMappingInfos()[1].IsMeter());

    // Written: set flags as "True", clear flags and empty texts left out.
    tl::XML::CXMLElement root("Surface", "");
    list.WriteToXML(&root);
    const std::string written = WrittenXML(root);
    // Compares trees, so line breaks and indentation in the literal above play no part.
    EXPECT_EQ(
        TreeDifference(written, "<Surface version=\"1.0\">" + mixerTable + "<PageTable SECTION=\"Dyn\"/>\n</Surface>"),
        "")
        << written;
    // Writing changed no flag.
    EXPECT_TRUE(list.GetPageTables()[0].GetNotifyOnLinkedParams());

    // Read back into a list that holds one table already: appended behind it.
    tl::ZCControlMappingPageTableList again;
    // One table is put in first, so three tables and "First" at the front show that reading
    // appends here too.
    again.GetPageTables().emplace_back();
    again.GetPageTables()[0].SetSection("First");
    again.ReadFromXML(&root);
    ASSERT_EQ(again.GetPageTables().size(), 3u);
    EXPECT_STREQ(again.GetPageTables()[0].GetSection().c_str(), "First");
    // Without the extra table the list must equal what was written before. The version needs no
    // setting, since it was read from the root.
    again.GetPageTables().erase(again.GetPageTables().begin());
    tl::XML::CXMLElement rewritten("Surface", "");
    again.WriteToXML(&rewritten);
    // Both texts come from the same writer, so they can be compared character by character, which
    // is stricter than the tree comparison.
    EXPECT_EQ(WrittenXML(rewritten), written);
}

TEST(MappingPageTables, CopiesAndMovesAreWholeValues)
{
    tl::ZCControlMappingPageTableList list;
    auto doc = ParseXMLText(
        R"(<L version="v"><PageTable SECTION="S"><Page GROUP="G"><Mapping CONTROL="C"><MappingInfo IS_GRAPH="True"/></Mapping></Page></PageTable></L>)");
    list.ReadFromXML(doc.get());
    const std::string written = Written(list, "L");
    tl::ZCControlMappingPageTableList copy(list);
    // Changes the flag at the innermost level, below table, page and mapping. If a copy shared its
    // content with the original at one of these levels, the change would show in the copy's text.
    list.GetPageTables()[0].GetPages()[0].GetMappings()[0].GetMappingInfos()[0].SetIsGraph(false);
    EXPECT_EQ(Written(copy, "L"), written);
    // The source of the move is not looked at again; only the target has to hold the full content.
    tl::ZCControlMappingPageTableList moved(std::move(copy));
    EXPECT_EQ(Written(moved, "L"), written);
    tl::ZCControlMappingPageTableList assigned;
    assigned = moved;
    EXPECT_EQ(Written(assigned, "L"), written);
}
