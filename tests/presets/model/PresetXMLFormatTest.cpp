// The "Preset" element: writer layout, readers, markers and number texts.
#include "presets/model/CPresetInfoXML.h"

#include "foundation/ZTErrName.h"
#include "presets/PresetFilesRig.h"
#include "presets/model/CPresetInfo.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace XML = tl::XML;
using namespace tolva_test;

namespace {

// Builds a heap record of real-world values, the kind with data type 1. The caller passes the
// pointer on to SetPresetData.
Preset::sPresetData* RealRecord(tl::EPluginSetup setup, std::vector<double> values, std::vector<int32_t> flags)
{
    auto* r = new Preset::sPresetData;
    r->m_Setup = setup;
    r->m_DataType = 1;
    // The count is taken before the values are moved out in the next step; afterwards
    // values.size() could no longer be relied on.
    r->m_NumParameters = uint32_t(values.size());
    r->m_RealWorldValues = std::move(values);
    r->m_ValueFlags = std::move(flags);
    return r;
}

// Turns an element into text so that two whole elements can be compared at once, as the rewrite
// tests do.
std::string ElementText(const XML::CXMLElement& element)
{
    std::string text;
    XML::WriteXMLToString(text, &element, false, true, 0);
    return text;
}

// Writes the preset into a new "Preset" element and returns it whatever the status is. A caller
// that expects failure has to pass a status pointer, since the error shows nowhere else.
std::unique_ptr<XML::CXMLElement> Write(const Preset::CPresetInfo& preset, int* status = nullptr)
{
    auto element = std::make_unique<XML::CXMLElement>("Preset", "");
    int s = 0;
    Preset::WriteToXML_CPresetInfo(preset, element.get(), s);
    if (status)
        *status = s;
    return element;
}

// The "Preset" element of a text, read as the list reader does: headers, every load flag, data.
void ReadBack(const XML::CXMLElement& element, Preset::CPresetInfo& preset)
{
    // The order matters: reading the headers creates the records, the flags are then raised on
    // them, and the data step fills them. Flags raised earlier would miss records that did not
    // exist yet.
    Preset::ReadHeadersFromXML_CPresetInfo(&element, preset);
    preset.SetAllLoadFlags(true);
    Preset::ReadDataFromXML_CPresetInfo(&element, preset);
}

const XML::CXMLElement* Child(const XML::CXMLElement& e, const char* name)
{
    return e.SubElement(name);
}

} // namespace

// One record carries states, real-world values and two controls, and another has a setup value
// without a name. The element is checked child by child and then read back.
TEST(PresetXMLFormat, WriterOrderAndConditions)
{
    Preset::CPresetInfo preset;
    preset.SetPresetName("Lead");
    preset.SetInfoString("info");
    auto* a = RealRecord(tl::eSetupA, {1.5}, {0});
    a->m_SetupName = "Verse";
    a->m_States = {3, 4};
    // Replaces the single flag given to RealRecord, so that both states have one; 0 marks a plain
    // number.
    a->m_ValueFlags = {0, 0};
    Preset::sPresetControlData lead;
    lead.m_ByLeadParam = true;
    lead.m_LeadParamID = 7;
    // A control bound to a lead parameter is written with the parameter's id in place of its name,
    // so this text must be gone after reading.
    lead.m_Name = "ignored";
    lead.m_MIDIEventType = 4;
    Preset::sPresetControlData named;
    named.m_Keyswitch = true;
    named.m_Name = "Pad";
    // A number with no event name of its own. It is written as "Unknown" and comes back as 0, so
    // this value does not survive the round trip.
    named.m_MIDIEventType = 42;
    a->m_ControlData = {lead, named};
    preset.SetPresetData(a);
    // A value outside the named setups, to show that the writer leaves out the attribute rather
    // than inventing a text.
    auto* odd = RealRecord(tl::EPluginSetup(5), {}, {});
    preset.SetPresetData(odd);

    auto element = Write(preset);
    const std::string text = ElementText(*element);
    // No generic type, shell message or side-chain state: none written; ReadOnly always.
    EXPECT_EQ(text.find("GenericType"), std::string::npos);
    EXPECT_EQ(text.find("MessageToShell"), std::string::npos);
    EXPECT_EQ(text.find("VST24SideChainActive"), std::string::npos);
    const XML::CXMLElement* header = Child(*element, "PresetHeader");
    ASSERT_NE(header, nullptr);
    // Texts that are not set, such as the group or plug-in name, get no element; only the info
    // string and the read-only mark remain.
    ASSERT_EQ(header->size(), 2u);
    EXPECT_EQ((*header)[0]->GetName(), "InfoString");
    EXPECT_EQ((*header)[1]->GetName(), "ReadOnly");
    EXPECT_EQ((*header)[1]->GetText(), "false");

    // The header comes first, so record i is child i + 1.
    ASSERT_EQ(element->size(), 3u);
    const XML::CXMLElement* first = (*element)[1];
    std::string setup;
    EXPECT_TRUE(first->GetAttrib("Setup", setup));
    EXPECT_EQ(setup, "SETUP_A");
    // Order inside a record: states, real-world values, controls. The first two are both written
    // although the data type names one kind.
    ASSERT_EQ(first->size(), 3u);
    EXPECT_NE(first->GetAttribString().find("SetupName"), std::string::npos);
    std::string type;
    (*first)[0]->GetAttrib("Type", type);
    EXPECT_EQ(type, "States");
    EXPECT_EQ((*first)[0]->GetText(), "3 4");
    (*first)[1]->GetAttrib("Type", type);
    EXPECT_EQ(type, "RealWorld");
    const XML::CXMLElement* controls = (*first)[2];
    ASSERT_EQ(controls->size(), 2u);
    EXPECT_TRUE((*controls)[0]->AttribExists("LeadParam"));
    EXPECT_FALSE((*controls)[0]->AttribExists("Name"));
    EXPECT_STREQ((*controls)[0]->SubElementText("MIDIEventType"), "Control Change");
    EXPECT_TRUE((*controls)[1]->AttribExists("Keyswitch"));
    EXPECT_STREQ((*controls)[1]->SubElementText("MIDIEventType"), "Unknown");
    // Setup 5 has no attribute and reads back as -1.
    EXPECT_FALSE((*element)[2]->AttribExists("Setup"));

    Preset::CPresetInfo back;
    ReadBack(*element, back);
    ASSERT_EQ(back.GetPresetDataVec().size(), 2u);
    // The missing attribute reads as the current setup, so the original 5 is lost.
    EXPECT_EQ(back.GetPresetDataVec()[1]->m_Setup, tl::eCurrentSetup);
    const auto& c = back.GetPresetDataVec()[0]->m_ControlData;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(c[0].m_ByLeadParam);
    EXPECT_EQ(c[0].m_LeadParamID, 7);
    EXPECT_TRUE(c[0].m_Name.empty());
    EXPECT_EQ(c[0].m_MIDIEventType, 4);
    EXPECT_EQ(c[1].m_MIDIEventType, 0); // "Unknown" reads as 0
    EXPECT_TRUE(c[1].m_Keyswitch);
    EXPECT_STREQ(c[1].m_Name.c_str(), "Pad");
}

// Compares the written numbers with Python's %.20g, then writes what was read once more to show
// that nothing drifts.
TEST(PresetXMLFormat, RealWorldTextLayoutEqualsPythonFormat)
{
    // Tenth value followed by a line break, every other one (the last two too) by a blank.
    std::vector<double> values = {
        0.1, 1.0 / 3.0, -0.0, 1e-300, 123456789.125, 2.5e17, -7.25, 1e21, 0.3e-5, 42, std::nextafter(1.0, 2.0), 99.99};
    Preset::CPresetInfo preset;
    // Twelve values cover both separators: the tenth is followed by a line break, the eleventh and
    // twelfth by a blank.
    preset.SetPresetData(RealRecord(tl::eCurrentSetup, values, {}));
    auto element = Write(preset);
    const XML::CXMLElement* params = (*element)[1]->SubElement("Parameters");
    ASSERT_NE(params, nullptr);
    // The script repeats the layout with (i+1)%10, so separators and digits are compared in a
    // single text, including the blank at the end.
    std::string script = "import sys\nv=[float(x) for x in sys.argv[1:]]\nout=''\n"
                         "for i,x in enumerate(v):\n    out += '%.20g' % x + ('\\n' if (i+1)%10==0 else ' ')\n"
                         "sys.stdout.write(out)\n";
    std::vector<std::string> args;
    for (double v : values) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr; // locale-free, shortest exact
        args.emplace_back(text, end);
    }
    const ProcessResult python = RunPython(script, args);
    ASSERT_EQ(python.status, 0);
    EXPECT_EQ(params->GetText(), python.out);

    // Write, read, write: the same text, the same values.
    Preset::CPresetInfo back;
    // Reading must return the exact doubles, which twenty significant digits allow, even for the
    // neighbour of 1.0 in the list.
    ReadBack(*element, back);
    ASSERT_EQ(back.GetPresetDataVec().size(), 1u);
    const auto& read = back.GetPresetDataVec()[0]->m_RealWorldValues;
    ASSERT_EQ(read.size(), values.size());
    // Signs need their own check because -0.0 == 0.0 holds, so comparing the vectors would not
    // notice a lost minus.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::signbit(read[i]), std::signbit(values[i])) << i;
    EXPECT_EQ(read, values);
    EXPECT_EQ(ElementText(*Write(back)), ElementText(*element));
}

TEST(PresetXMLFormat, MarkersSurviveARewriteAndFlagsAreBoundedByTheValues)
{
    // States with "*" and "R" come back as markers, not as their placeholder 0.
    Preset::CPresetInfo preset;
    auto* states = new Preset::sPresetData;
    states->m_DataType = 0;
    // The two zeros are placeholders. What is written there depends on the flags: 1 gives "*" and
    // 2 gives "R".
    states->m_States = {5, 0, 0, 9};
    states->m_ValueFlags = {0, 1, 2}; // one flag short: the last is given
    states->m_NumParameters = 4;
    preset.SetPresetData(states);
    // A count beyond the values and no flags at all: only the values are written.
    auto* real = RealRecord(tl::eSetupB, {1.25, 2.5}, {});
    // Claims 50 parameters where two values exist. The writer has to go by the values, or it would
    // read past the end of the vector.
    real->m_NumParameters = 50;
    preset.SetPresetData(real);

    auto element = Write(preset);
    // States are joined without a blank at the end, whereas the real-world text below keeps one
    // after its last value.
    EXPECT_EQ((*element)[1]->SubElement("Parameters")->GetText(), "5 * R 9");
    EXPECT_EQ((*element)[2]->SubElement("Parameters")->GetText(), "1.25 2.5 ");

    Preset::CPresetInfo back;
    ReadBack(*element, back);
    const Preset::sPresetData& s = *back.GetPresetDataVec()[0];
    EXPECT_EQ(s.m_States, (std::vector<int32_t>{5, 0, 0, 9}));
    // The reader makes one flag for each value, so the flag that was short at the start is now
    // there as 0.
    EXPECT_EQ(s.m_ValueFlags, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(s.m_NumParameters, 4u);
    // The count comes from the numbers found in the text, so the false 50 has become 2.
    EXPECT_EQ(back.GetPresetDataVec()[1]->m_NumParameters, 2u);
    EXPECT_EQ(ElementText(*Write(back)), ElementText(*element));
}

TEST(PresetXMLFormat, ParameterReaderTable)
{
    const struct {
        const char* name;
        const char* data; // the children of one PresetData
        // Data type expected after reading: 0 for states, 1 for real-world values, 2 for reset, 3
        // for no data and -1 for a type text that is not known.
        int32_t kind;
        // A comma inside a plain number counts as a decimal point, so "0,25" gives 0.25. With a
        // sign in front it does not, and "-0,5" stops at the comma and gives -0.0.
        std::vector<double> real;
        // Filled for states alone. Digits are read up to the first other character, so "12abc"
        // gives 12, and "x" gives 0.
        std::vector<int32_t> states;
        // One flag for each value read: 1 for "*", 2 for "R", 0 for a number. Text that is no
        // number also gets 0, so it looks like a real zero.
        std::vector<int32_t> flags;
    } cases[] = {
        {"no type reads states", "<Parameters>1 2;3</Parameters>", 0, {}, {1, 2, 3}, {0, 0, 0}},
        {"types by any case", "<Parameters Type=\"REALWORLD\">0.5</Parameters>", 1, {0.5}, {}, {0}},
        {"real-world after states wins",
         "<Parameters Type=\"States\">7</Parameters><Parameters Type=\"realworld\">2</Parameters>",
         1,
         {2.0},
         {},
         {0}},
        {"states after real-world are skipped",
         "<Parameters Type=\"RealWorld\">2</Parameters><Parameters Type=\"States\">7</Parameters>",
         1,
         {2.0},
         {},
         {0}},
        {"tokens, commas and markers",
         "<Parameters Type=\"RealWorld\">0.5;0,25\n*\tR -1e-3</Parameters>",
         1,
         {0.5, 0.25, 0.0, 0.0, -0.001},
         {},
         {0, 0, 1, 2, 0}},
        {"a comma with a sign is read as it stands",
         "<Parameters Type=\"RealWorld\">-0,5 x</Parameters>",
         1,
         {-0.0, 0.0},
         {},
         {0, 0}},
        {"reset", "<Parameters Type=\"Reset\"/>", 2, {}, {}, {}},
        {"no data", "<Parameters Type=\"NoData\">1 2</Parameters>", 3, {}, {}, {}},
        {"unknown type", "<Parameters Type=\"other\">1 2</Parameters>", -1, {}, {}, {}},
        {"states not numbers", "<Parameters>x 12abc -3</Parameters>", 0, {}, {0, 12, -3}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps the row's elements in the smallest preset that has one record, so each row runs
        // through the same two reading steps as a full element.
        auto root = ParseXML(std::string("<Preset Name=\"p\"><PresetData>") + c.data + "</PresetData></Preset>");
        Preset::CPresetInfo preset;
        ReadBack(*root, preset);
        ASSERT_EQ(preset.GetPresetDataVec().size(), 1u);
        const Preset::sPresetData& r = *preset.GetPresetDataVec()[0];
        EXPECT_EQ(r.m_DataType, c.kind);
        // Vector equality treats -0.0 and 0.0 as the same, so the sign in the table is not tested
        // here.
        EXPECT_EQ(r.m_RealWorldValues, c.real);
        EXPECT_EQ(r.m_States, c.states);
        EXPECT_EQ(r.m_ValueFlags, c.flags);
    }
}

// Reads a full element into a preset that already has a record. Two of the new records share setup
// and tag id, so mixing up records would show.
TEST(PresetXMLFormat, HeaderReaderAppendsAndReadsSetupsBlocksAndTexts)
{
    auto root = ParseXML(R"(<Preset Name="n" GenericType="AbCd,WxYz" SubComp="Sub1">
        <PresetHeader><Group>g</Group><ReadOnly>no</ReadOnly><Unknown>u</Unknown>
          <PluginName>pn</PluginName><ActiveSetup>SETUP_B</ActiveSetup></PresetHeader>
        <MessageToShell>hello</MessageToShell><VST24SideChainActive>yes</VST24SideChainActive>
        <PresetData Setup="SETUP_B" SetupName="b">
          <PluginSpecific TagName="t" TagID="3" DataType="BufferString"><Data>abc</Data></PluginSpecific>
          <Parameters Type="RealWorld">4</Parameters>
        </PresetData>
        <PresetData Setup="weird"><Parameters Type="RealWorld">5</Parameters></PresetData>
        <PresetData Setup="SETUP_B"><PluginSpecific TagID="3"><Data>xyz</Data></PluginSpecific>
          <Controls><Control Name="c"><MIDIChannel>3</MIDIChannel><Latching>false</Latching></Control><Other/></Controls>
          <PluginSpecificXMLData><Mine a="1"/></PluginSpecificXMLData></PresetData>
      </Preset>)");
    Preset::CPresetInfo preset;
    auto* existing = new Preset::sPresetData; // already there: the reader appends
    existing->m_Setup = tl::eSetupA;
    preset.SetPresetData(existing);
    // Starts as read-only so that the "no" in the header has to clear the flag; from a cleared
    // flag the check would prove nothing.
    preset.SetFlag(Preset::eReadOnly, true);
    ReadBack(*root, preset);
    EXPECT_STREQ(preset.GetPresetName().c_str(), "n");
    EXPECT_EQ(preset.GetGenericType().Value(), tl::ZCFourCC::kAnyCode); // a list is no generic type
    EXPECT_STREQ(preset.GetGenericTypesText().c_str(), "AbCd,WxYz");
    EXPECT_STREQ(preset.GetSubCompText().c_str(), "Sub1");
    EXPECT_STREQ(preset.GetGroupType().c_str(), "g");
    EXPECT_STREQ(preset.GetPluginName().c_str(), "pn");
    EXPECT_STREQ(preset.GetActiveSetup().c_str(), "SETUP_B");
    EXPECT_FALSE(preset.GetFlag(Preset::eReadOnly));
    EXPECT_STREQ(preset.GetShellMessage().c_str(), "hello");
    // Starts at -1, so the 1 checked below must come from the "yes" in the text.
    int8_t side = -1;
    preset.GetVST24SideChainActive(side);
    EXPECT_EQ(side, 1);
    const auto& records = preset.GetPresetDataVec();
    // The record that was there plus three from the element, in document order, so records[1]
    // belongs to the first PresetData.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1]->m_Setup, tl::eSetupB);
    EXPECT_STREQ(records[1]->m_SetupName.c_str(), "b");
    // An unknown setup text on a record means the current setup, while the reader of the "Setup"
    // element turns unknown text into setup A.
    EXPECT_EQ(records[2]->m_Setup, tl::eCurrentSetup);
    // Each element's data go to the record made for it, the record already there keeps its own.
    EXPECT_EQ(records[1]->m_RealWorldValues, (std::vector<double>{4}));
    EXPECT_EQ(records[2]->m_RealWorldValues, (std::vector<double>{5}));
    EXPECT_TRUE(records[3]->m_RealWorldValues.empty());
    EXPECT_TRUE(records[0]->m_RealWorldValues.empty());
    ASSERT_EQ(records[1]->m_PluginSpecific.size(), 1u);
    ASSERT_EQ(records[3]->m_PluginSpecific.size(), 1u);
    tl::ZCFixedString<63> data;
    // Records 1 and 3 both have setup B and a block with tag id 3. Finding the target by setup and
    // tag would put "xyz" over "abc" here.
    EXPECT_EQ(Preset::CPresetInfo::GetPluginSpecificData(records[1]->m_PluginSpecific[0], data), 0);
    EXPECT_STREQ(data.c_str(), "abc") << "not read again from the later element";
    EXPECT_EQ(records[3]->m_PluginSpecific[0]->GetID(), 3) << "its own block, read from its element";
    EXPECT_TRUE(records[1]->m_ControlData.empty());
    // The Other element among the controls is skipped and does not become an empty entry.
    ASSERT_EQ(records[3]->m_ControlData.size(), 1u);
    EXPECT_EQ(records[3]->m_ControlData[0].m_MIDIChannel, 3);
    EXPECT_EQ(records[1]->m_PluginSpecificXML.SubElement("Mine"), nullptr);
    EXPECT_NE(records[3]->m_PluginSpecificXML.SubElement("Mine"), nullptr);

    // The lists as read are written back.
    auto element = Write(preset);
    std::string types, subs;
    EXPECT_TRUE(element->GetAttrib("GenericType", types));
    EXPECT_TRUE(element->GetAttrib("SubComp", subs));
    EXPECT_EQ(types, "AbCd,WxYz");
    EXPECT_EQ(subs, "Sub1");
}

// Names match by exact case, and whatever is not recognised, the empty text included, gives setup
// A.
TEST(PresetXMLFormat, SetupTextReader)
{
    const struct {
        const char* text;
        tl::EPluginSetup setup;
    } cases[] = {{"SETUP_B", tl::eSetupB},
                 {"SETUP_A", tl::eSetupA},
                 {"CURRENT", tl::eCurrentSetup},
                 {"", tl::eSetupA},
                 {"setup_b", tl::eSetupA}};
    for (const auto& c : cases) {
        XML::CXMLElement e("Setup", c.text);
        // Starts at a value that no row expects, so a reader that left the variable alone would
        // fail in every row.
        tl::EPluginSetup s = tl::EPluginSetup(9);
        Preset::ReadFromXML_EPluginSetup(&e, s);
        EXPECT_EQ(s, c.setup) << c.text;
    }
}

TEST(PresetXMLFormat, TextsCutInsideACharacterOrUnfitForXMLAreCaught)
{
    // 126 ASCII bytes then a three-byte character: the fixed name keeps 127 bytes, a broken character.
    std::string name(126, 'n');
    // 126 + 3 = 129 bytes, so a limit of 127 keeps the first byte of the last character and cuts
    // the other two.
    name += "\xE2\x82\xAC";
    Preset::CPresetInfo preset;
    preset.SetPresetName(name.c_str());
    int status = -1;
    auto element = Write(preset, &status);
    EXPECT_EQ(status, 0);
    std::string written;
    element->GetAttrib("Name", written);
    // The writer drops the broken character as a whole and still reports success, so a cut name
    // does not stop the preset from being written.
    EXPECT_EQ(written, std::string(126, 'n'));

    Preset::CPresetInfo bad;
    // XML 1.0 does not allow this control character, and the text was not cut, so the writer
    // reports an error instead of trimming it.
    bad.SetPresetName("bell\x07");
    Write(bad, &status);
    EXPECT_EQ(status, tl::eDataFormatNotSupported);
    // Puts a good name back, which leaves the info string as the one possible cause of the next
    // error.
    bad.SetPresetName("ok");
    // The bytes FF and FE occur nowhere in valid UTF-8, so this text cannot be mistaken for a
    // character that was cut short.
    bad.SetInfoString("\xFF\xFE");
    Write(bad, &status);
    EXPECT_EQ(status, tl::eDataFormatNotSupported);
}
