/*
 * Checks the in-memory preset: its defaults, file info, lookup of records by setup, ownership of
 * records and blocks, comparison, and the disabling of duplicate names. A preset holds a list of
 * records, one per setup, and each record holds its plug-in blocks, so block calls first find the
 * record for the setup they are given. Records and presets are passed as raw pointers, and the
 * copy and removal tests count on the address sanitizer to catch a double delete. Tables of cases
 * cover the rules with many variants.
 */
#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"

#include "foundation/ZTErrName.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetInfo;
using Preset::CPresetsFileInfo;
using Preset::sPluginSpecific;
using Preset::sPresetData;
using namespace tolva_test;

namespace {

// The record is allocated here and never deleted by the tests; the preset that receives it through
// SetPresetData() owns it from then on.
sPresetData* Record(tl::EPluginSetup setup, const char* name = "")
{
    auto* r = new sPresetData;
    r->m_Setup = setup;
    r->m_SetupName = name;
    return r;
}

// Bit n of the mask sets the flag whose enumerator is n, for bits 0 to 5; higher bits are ignored.
// The caller's list frees the preset.
CPresetInfo* Named(const char* name, uint32_t flags = 0)
{
    auto* p = new CPresetInfo;
    p->SetPresetName(name);
    for (int bit = 0; bit < 6; ++bit)
        p->SetFlag(Preset::EPresetInfoFlags(bit), (flags >> bit) & 1u);
    return p;
}

} // namespace

TEST(PresetModel, FreshPresetHasTheDefaults)
{
    CPresetInfo p;
    EXPECT_EQ(p.GetGenericType(), tl::ZCFourCC("????"));
    EXPECT_EQ(p.GetPresetIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(p.GetResID(), -1);
    EXPECT_EQ(p.GetResourceType(), "Presets");
    EXPECT_EQ(p.GetFlags(), 0u);
    // A preset with no stored state leaves the output argument alone, so the 7 must survive the
    // call. Callers have to initialise the variable they pass.
    int8_t state = 7;
    p.GetVST24SideChainActive(state);
    EXPECT_EQ(state, 7);
    EXPECT_EQ(p.GetFormat(), Preset::eUnknownPresetsFormat);
    EXPECT_EQ(p.GetSection(), Preset::eNoSection);
    EXPECT_FALSE(p.IsReadOnlySource());

    // Longer names are cut, not refused: 200 characters become 127.
    p.SetPresetName(std::string(200, 'n').c_str());
    EXPECT_EQ(p.GetPresetName().size(), 127u);

    // Only 0 and 1 are stored states.
    for (int8_t stored : {int8_t(0), int8_t(1), int8_t(2), int8_t(-5)}) {
        // The loop reuses one preset, so storing 2 comes right after storing 1. Reading then
        // leaves 9 untouched, which shows that an invalid state clears the earlier one instead of
        // keeping it.
        p.SetVST24SideChainActive(stored);
        int8_t out = 9;
        p.GetVST24SideChainActive(out);
        EXPECT_EQ(out, stored == 0 || stored == 1 ? stored : 9) << int(stored);
    }
}

TEST(PresetModel, FormatTables)
{
    // The three answers are independent: format 1 is not valid yet switches to 2, and format 2 is
    // valid but not supported. Only 1 and 2 swap with each other; the rest of the table switches
    // to 0.
    struct Case {
        int format;
        bool valid, supported;
        int switched;
    } cases[] = {{0, false, false, 0}, {1, false, false, 2}, {2, true, false, 1}, {3, true, true, 0},
                 {4, true, true, 0},   {5, true, true, 0},   {6, true, true, 0},  {7, false, false, 0}};
    for (const Case& c : cases) {
        CPresetsFileInfo info;
        info.SetFormat(Preset::EPresetsFormat(c.format));
        EXPECT_EQ(CPresetsFileInfo::IsValidFormat(c.format), c.valid) << c.format;
        EXPECT_EQ(info.IsFileFormatSupported(), c.supported) << c.format;
        EXPECT_EQ(CPresetsFileInfo::SwitchFormat(c.format), c.switched) << c.format;
    }
}

TEST(PresetModel, FileInfoEquality)
{
    const std::string dir = MakeTempDir("eq");
    // Both files must exist on disk, because an info whose file is missing does not count as a
    // valid preset file.
    WriteFile(dir + "/a.xps", "x");
    WriteFile(dir + "/b.xps", "x");
    auto info = [&](const char* leaf, Preset::EPresetSection section, Preset::EPresetsFormat format) {
        CPresetsFileInfo i{tl::FM::ZCStPath((dir + "/" + leaf).c_str())};
        i.SetSection(section);
        i.SetFormat(format);
        return i;
    };
    const CPresetsFileInfo a = info("a.xps", Preset::eUserFileSection, Preset::eXPSFile);
    const CPresetsFileInfo b = info("b.xps", Preset::eUserFileSection, Preset::eXPSFile);
    const CPresetsFileInfo missing = info("none.xps", Preset::eUserFileSection, Preset::eXPSFile);
    const CPresetsFileInfo noSection = info("a.xps", Preset::eNoSection, Preset::eXPSFile);

    // The comparison is not symmetric: validity is judged on the left side only. So a == missing
    // is false while missing == a is true, and swapping the operands can change the result.
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == missing);
    // Not a valid preset file: equal to anything.
    EXPECT_TRUE(missing == a);
    EXPECT_TRUE(noSection == b);
    // Factory presets are equal whatever their paths.
    EXPECT_TRUE(info("a.xps", Preset::eFactorySection, Preset::eXPSFile) ==
                info("b.xps", Preset::eFactorySection, Preset::eXPSFile));
    // Only the path is ignored for factory presets; a different format still makes them unequal.
    EXPECT_FALSE(info("a.xps", Preset::eFactorySection, Preset::eXPSFile) ==
                 info("b.xps", Preset::eFactorySection, Preset::eYPSFile));
}

TEST(PresetModel, LockedFromModeBitsAndReadOnlyFromTheSource)
{
    const std::string dir = MakeTempDir("lock");
    const std::string file = dir + "/p.xps";
    WriteFile(file, "x");
    CPresetInfo p{CPresetsFileInfo{tl::FM::ZCStPath(file.c_str())}};
    EXPECT_FALSE(p.IsLocked());
    // Clears the write bits for everyone. Root could still open the file for writing, so the
    // expected answer holds for root only if it comes from the mode bits.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_TRUE(p.IsLocked());
    ::chmod(file.c_str(), 0644);
    // The file is writable again by now, so the flag alone must be enough to lock the preset.
    p.SetFlag(Preset::eLocked, true);
    EXPECT_TRUE(p.IsLocked());

    // The preset is still locked at this point, which shows that locked and read-only are separate
    // states.
    EXPECT_FALSE(p.IsReadOnly());
    p.SetReadOnlySource(true);
    EXPECT_TRUE(p.IsReadOnly());
}

TEST(PresetModel, SetupLookupTakesTheFirstMatchingOrCurrentRecord)
{
    CPresetInfo ab;
    ab.SetPresetData(Record(tl::eSetupA, "A"));
    ab.SetPresetData(Record(tl::eSetupB, "B"));
    EXPECT_EQ(ab.GetSetupPresetData(tl::eSetupB)->m_SetupName, "B");
    EXPECT_EQ(ab.SetupPresetData(tl::eSetupA)->m_SetupName, "A");
    // The wildcard works one way: a record made for the current setup answers any request, but a
    // request for the current setup does not match records for A or B.
    EXPECT_EQ(ab.GetSetupPresetData(tl::eCurrentSetup), nullptr);

    CPresetInfo current;
    current.SetPresetData(Record(tl::eCurrentSetup, "C"));
    current.SetPresetData(Record(tl::eSetupB, "B"));
    EXPECT_EQ(current.GetSetupPresetData(tl::eSetupA)->m_SetupName, "C");
    // Record C comes first and matches every setup, so it wins over the exact match for B behind
    // it. The order in which records are added therefore decides the result.
    EXPECT_EQ(current.GetSetupPresetData(tl::eSetupB)->m_SetupName, "C");
}

// Copies, assignment and take-over under the address sanitizer: every record and block is owned once.
TEST(PresetModel, CopiesAreDeepAndTakeOverSwapsTheRecords)
{
    tl::XML::CXMLElement object("Obj", "t");
    auto make = [&] {
        auto* p = new CPresetInfo;
        p->SetPresetName("Source");
        p->SetShellMessage("shell of source");
        p->SetChosenMenuItemType(Preset::EMenuItemType(3));
        p->SetPresetData(Record(tl::eSetupA));
        const double values[] = {1.5, 2.5};
        EXPECT_EQ(p->AddPluginSpecifcData(values, sizeof values, "vals", 1, Preset::eBufferDouble, tl::eSetupA), 0);
        EXPECT_EQ(p->AddPluginSpecifcData(&object, 0, "obj", 2, Preset::eXMLObject, tl::eSetupA), 0);
        return p;
    };
    CPresetInfo* source = make();
    CPresetInfo copy(*source);
    EXPECT_EQ(copy.GetShellMessage(), "shell of source");
    EXPECT_EQ(copy.GetChosenMenuItemType(), 3);
    ASSERT_EQ(copy.GetPresetDataVec().size(), 1u);
    // Different addresses with equal content are what make the copy deep; sharing a record or an
    // XML tree would end in a double delete.
    EXPECT_NE(copy.GetPresetDataVec()[0], source->GetPresetDataVec()[0]);
    EXPECT_NE(copy.FindPluginSpecific_Tag(2, tl::eSetupA)->GetXMLData(),
              source->FindPluginSpecific_Tag(2, tl::eSetupA)->GetXMLData());
    EXPECT_TRUE(CPresetInfo::IsSamePreset(copy, *source, true));

    CPresetInfo assigned;
    // Gives the target a record beforehand, so the assignment must drop it: one record is expected
    // afterwards, not two.
    assigned.SetPresetData(Record(tl::eSetupB));
    assigned = *source;
    // Self-assignment must not free the records before reading them; the checks below need them
    // intact.
    assigned = assigned;
    EXPECT_EQ(assigned.GetPresetDataVec().size(), 1u);
    EXPECT_EQ(assigned.GetShellMessage(), "shell of source");

    // From a file info: the defaults, then that file info.
    CPresetsFileInfo fileInfo;
    fileInfo.SetFormat(Preset::eYPSFile);
    assigned = fileInfo;
    EXPECT_TRUE(assigned.GetPresetDataVec().empty());
    EXPECT_TRUE(assigned.GetPresetName().empty());
    EXPECT_EQ(assigned.GetFormat(), Preset::eYPSFile);

    CPresetInfo taker;
    taker.SetShellMessage("mine");
    taker.SetPresetData(Record(tl::eSetupB));
    // The address is kept to show that the record itself moves and is not copied.
    sPresetData* moved = source->GetPresetDataVec()[0];
    taker.TakeOver(*source);
    // The shell message is the one thing seen here that stays with the taker; name and records
    // come from the source.
    EXPECT_EQ(taker.GetShellMessage(), "mine");
    EXPECT_EQ(taker.GetPresetName(), "Source");
    ASSERT_EQ(taker.GetPresetDataVec().size(), 1u);
    EXPECT_EQ(taker.GetPresetDataVec()[0], moved);
    // The source ends up with no records, so the taker's former record is not handed to it.
    EXPECT_TRUE(source->GetPresetDataVec().empty());

    // Defaults keep the shell message and the file info.
    taker.SetFormat(Preset::eXPSFile);
    taker.MembersDefaults();
    EXPECT_EQ(taker.GetShellMessage(), "mine");
    EXPECT_EQ(taker.GetFormat(), Preset::eXPSFile);
    EXPECT_TRUE(taker.GetPresetName().empty());
    EXPECT_TRUE(taker.GetPresetDataVec().empty());

    // The list takes over source, which must not be used after the next line. The null entry
    // checks that clearing skips gaps.
    Preset::PresetInfoPtrVec list{source, nullptr, make(), new CPresetInfo(copy)};
    Preset::ClearPresetInfoPtrVec(list);
    EXPECT_TRUE(list.empty());

    sPresetData record;
    // Two flags give valid indexes 0 and 1. Index 2 is the first one outside, and the largest
    // unsigned value would turn into -1 if it were treated as signed.
    record.m_ValueFlags = {0, 0};
    record.IgnoreParam(1);
    record.IgnoreParam(2); // outside the flags: nothing
    record.IgnoreParam(0xFFFFFFFF);
    EXPECT_EQ(record.m_ValueFlags, (std::vector<int32_t>{0, 1}));
    Preset::DisposePresetData(nullptr);
}

TEST(PresetModel, BlocksAreAddedFoundAndRemovedPerSetup)
{
    CPresetInfo p;
    const char bytes[] = "12345678";
    // No record for the setup: an error, not a silent success.
    EXPECT_EQ(p.AddPluginSpecifcData(bytes, 8, "a", 1, Preset::eBufferString, tl::eSetupA),
              tl::ePluginSpecifcNotExisting);

    p.SetPresetData(Record(tl::eSetupA));
    EXPECT_EQ(p.AddPluginSpecifcData(bytes, 8, "same", 1, Preset::eBufferString, tl::eSetupA), 0);
    // The id has to be unique within a record, the name does not: id 1 is refused under a new
    // name, while "same" is accepted again with id 2.
    EXPECT_EQ(p.AddPluginSpecifcData(bytes, 8, "other", 1, Preset::eBufferString, tl::eSetupA),
              tl::eDuplicatePluginSpecificTag);
    EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), 1u);
    EXPECT_EQ(p.AddPluginSpecifcData(bytes, 8, "same", 2, Preset::eBufferString, tl::eSetupA), 0);
    EXPECT_EQ(p.AddPluginSpecifcData(bytes, 8, "third", 3, Preset::eBufferString, tl::eSetupA), 0);
    // Changing the id directly skips the duplicate check made when adding, which is how two blocks
    // come to share an id.
    p.FindPluginSpecific_Index(0, tl::eSetupA)->SetID(2); // two blocks with id 2 now

    // By name the first, by id the last; the index map keeps the last position of a name.
    EXPECT_EQ(p.FindPluginSpecific_Tag("same", tl::eSetupA), p.FindPluginSpecific_Index(0, tl::eSetupA));
    EXPECT_EQ(p.FindPluginSpecific_Tag(2, tl::eSetupA), p.FindPluginSpecific_Index(1, tl::eSetupA));
    // Three blocks give two entries because "same" occurs at positions 0 and 1, and the later
    // position replaces the earlier one.
    const auto map = p.GetPluginSpecificIndexMap(tl::eSetupA);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("same"), 1);
    EXPECT_EQ(map.at("third"), 2);
    EXPECT_TRUE(p.GetPluginSpecificIndexMap(tl::eSetupB).empty());

    EXPECT_EQ(p.FindPluginSpecific_Index(-1, tl::eSetupA), nullptr);
    EXPECT_EQ(p.FindPluginSpecific_Index(3, tl::eSetupA), nullptr);
    EXPECT_EQ(p.FindPluginSpecific_Index(0, tl::eSetupB), nullptr);
    EXPECT_EQ(p.GetPluginSpecificName_Tag(3, tl::eSetupA), "third");
    EXPECT_TRUE(p.GetPluginSpecificName_Index(7, tl::eSetupA).empty());

    EXPECT_EQ(p.AddPluginSpecifcDescriptor_Tag(3, "k", "v", tl::eSetupA), 0);
    // Adding an existing key reports success but keeps the first value, so a return of 0 does not
    // mean the new value was stored.
    EXPECT_EQ(p.AddPluginSpecifcDescriptor_Tag(3, "k", "replaced?", tl::eSetupA), 0);
    EXPECT_EQ(p.GetPluginSpecificDescriptor_Tag("k", 3, tl::eSetupA), "v");
    EXPECT_EQ(p.AddPluginSpecifcDescriptor_Tag(9, "k", "v", tl::eSetupA), tl::ePluginSpecifcNotExisting);
    EXPECT_EQ(p.AddPluginSpecifcDescriptor_Index(-1, "k", "v", tl::eSetupA), tl::ePluginSpecifcNotExisting);
    EXPECT_TRUE(p.GetPluginSpecificDescriptor_Index("none", 2, tl::eSetupA).empty());
    EXPECT_EQ(p.SetPluginSpecificMenuItemString_Index(0, "Menu", tl::eSetupA), 0);
    EXPECT_EQ(p.GetPluginSpecificMenuItemString_Index(0, tl::eSetupA), "Menu");
    EXPECT_EQ(p.SetPluginSpecificMenuItemString_Index(5, "Menu", tl::eSetupA), tl::ePluginSpecifcNotExisting);

    // By name, only the first matching block gets the flag; the second block called "same" stays
    // at 0.
    EXPECT_EQ(p.AddPluginSpecifcFlag("same", Preset::eLoadWithParams, tl::eSetupA), 0);
    EXPECT_EQ(p.FindPluginSpecific_Index(0, tl::eSetupA)->GetFlags(), 1u);
    EXPECT_EQ(p.FindPluginSpecific_Index(1, tl::eSetupA)->GetFlags(), 0u);

    // Switches the loading of the blocks only; the record's own parameters stay enabled.
    p.SetAllLoadFlags(false);
    EXPECT_TRUE(p.GetPresetDataVec()[0]->LoadParams());
    EXPECT_FALSE(p.FindPluginSpecific_Index(0, tl::eSetupA)->LoadData());
    p.SetAllLoadFlags(true);
    EXPECT_TRUE(p.FindPluginSpecific_Index(2, tl::eSetupA)->LoadData());

    EXPECT_EQ(p.RemovePluginSpecificData(-1, tl::eSetupA), tl::eDeletePluginSpecifcFailed);
    EXPECT_EQ(p.RemovePluginSpecificData(3, tl::eSetupA), tl::eDeletePluginSpecifcFailed);
    // Later blocks move down after a removal, so "third" goes from index 2 to 1 and any index kept
    // from before is out of date.
    EXPECT_EQ(p.RemovePluginSpecificData(1, tl::eSetupA), 0);
    EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), 2u);
    EXPECT_EQ(p.GetPluginSpecificName_Index(1, tl::eSetupA), "third");

    // A block listed twice in its record is deleted once (the address sanitizer checks).
    auto& blocks = p.GetPresetDataVec()[0]->m_PluginSpecific;
    // The record now lists the blocks as same, third, same, with the first and last being one
    // object. Removing index 0 must drop both entries, taking the count from 3 to 1, and it still
    // returns the failure code.
    blocks.push_back(blocks[0]);
    EXPECT_EQ(p.RemovePluginSpecificData(0, tl::eSetupA), tl::eDeletePluginSpecifcFailed);
    EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), 1u);
}

TEST(PresetModel, TextBlocksMustBeTextXMLCanCarry)
{
    CPresetInfo p;
    p.SetPresetData(Record(tl::eSetupA));
    // The sample with a zero byte is given its length, since a plain literal would stop at "nul"
    // and pass as good text.
    struct Case {
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"plain text\twith\r\nbreaks", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", true},
        {std::string("nul\0inside", 10), false},
        {"bell\x07", false},
        {"lone \xC3", false},
        {"overlong \xC0\xAF", false},
        {"surrogate \xED\xA0\x80", false},
        {"past \xF4\x90\x80\x80", false},
        {"bad continuation \xE2\x28\xA1", false},
        {"nonchar \xEF\xBF\xBF", false},
    };
    // Raised before each add, so a refusal can never be caused by a repeated id.
    int id = 0;
    for (const Case& c : cases) {
        for (auto type : {Preset::eBufferString, Preset::eCharacterData}) {
            const uint32_t before = p.GetNumPluginSpecificData(tl::eSetupA);
            const int err =
                p.AddPluginSpecifcData(c.bytes.data(), uint32_t(c.bytes.size()), "t", ++id, type, tl::eSetupA);
            EXPECT_EQ(err, c.accepted ? 0 : tl::eDataFormatNotSupported) << c.bytes;
            // The count is compared as well as the error, because a refused block must not stay
            // behind in the record.
            EXPECT_EQ(p.GetNumPluginSpecificData(tl::eSetupA), before + (c.accepted ? 1 : 0)) << c.bytes;
        }
    }
    // Binary kinds take any bytes.
    const char control[] = {1, 2, 0, 3};
    EXPECT_EQ(p.AddPluginSpecifcData(control, 4, "b", ++id, Preset::eBufferLong, tl::eSetupA), 0);
}

TEST(PresetModel, ComparisonsNeverReadPastTheShorterPreset)
{
    // Builds a preset with the given number of records, whose setups alternate between 0 and 1,
    // and the given number of blocks in each.
    auto preset = [](int records, int blocks) {
        CPresetInfo p;
        p.SetPresetName("P");
        for (int r = 0; r < records; ++r) {
            p.SetPresetData(Record(tl::EPluginSetup(r % 2)));
            for (int b = 0; b < blocks; ++b)
                p.AddPluginSpecifcData("abcd", 4, "blk", b, Preset::eBufferString, tl::EPluginSetup(r % 2));
        }
        return p;
    };
    const CPresetInfo two = preset(2, 1), one = preset(1, 1), bare = preset(1, 0), none = preset(0, 0);
    EXPECT_TRUE(CPresetInfo::IsSamePreset(two, two, true));
    // The last argument decides whether surplus records matter: two records against one are equal
    // with false and different with true.
    EXPECT_TRUE(CPresetInfo::IsSamePreset(two, one, false));
    EXPECT_FALSE(CPresetInfo::IsSamePreset(two, one, true));
    EXPECT_FALSE(CPresetInfo::IsSamePreset(two, none, true));

    EXPECT_TRUE(CPresetInfo::IsSameSpecificPreset(one, one));
    // Having no records on either side counts as no match, not as equality.
    EXPECT_FALSE(CPresetInfo::IsSameSpecificPreset(none, none));
    EXPECT_FALSE(CPresetInfo::IsSameSpecificPreset(two, one));
    // The order of the arguments matters: the bare record on the left ends the comparison with
    // true, while on the right it leaves the left one's block without a partner.
    EXPECT_TRUE(CPresetInfo::IsSameSpecificPreset(bare, one));  // a record without blocks before any failure
    EXPECT_FALSE(CPresetInfo::IsSameSpecificPreset(one, bare)); // nothing to match in the other

    // States are not compared; real-world values over the shorter list.
    sPresetData a, b;
    a.m_States = {1};
    b.m_States = {2};
    // Only the first value is compared, as the other list has one entry; the 2.0 has no effect.
    a.m_RealWorldValues = {1.0, 2.0};
    b.m_RealWorldValues = {1.0};
    EXPECT_TRUE(sPresetData::IsSameData(a, b));
    b.m_RealWorldValues = {1.5};
    EXPECT_FALSE(sPresetData::IsSameData(a, b));
    // Made equal again so that the extra XML element is the only difference. Unlike the values
    // above, a surplus element here makes the records differ.
    b.m_RealWorldValues = {1.0};
    b.m_PluginSpecificXML.push_back(new tl::XML::CXMLElement("x", ""));
    EXPECT_FALSE(sPresetData::IsSameData(a, b));
}

TEST(PresetModel, DuplicateNamesAreDisabledAfterTheFirst)
{
    // Masks in the form Named() expects, one bit per flag.
    constexpr uint32_t sep = 1u << Preset::eSeparator, title = 1u << Preset::eDummyTitle, off = 1u << Preset::eDisabled;
    // A name is claimed only by an enabled, ordinary preset. For A disabled, A, A the first claims
    // nothing, the second claims the name and the third is disabled. A separator claims no name
    // but is itself disabled when its name is already taken.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, uint32_t>> in;
        std::vector<bool> disabled;
    } cases[] = {
        {"A B A", {{"A", 0}, {"B", 0}, {"A", 0}}, {false, false, true}},
        {"separator A then A", {{"A", sep}, {"A", 0}}, {false, false}},
        {"title A then A", {{"A", title}, {"A", 0}}, {false, false}},
        {"A then separator A", {{"A", 0}, {"A", sep}}, {false, true}},
        {"disabled A disables nothing", {{"A", off}, {"A", 0}, {"A", 0}}, {true, false, true}},
        {"three of a kind", {{"X", 0}, {"X", 0}, {"X", 0}}, {false, true, true}},
        {"one alone", {{"A", 0}}, {false}},
    };
    for (const Case& c : cases) {
        Preset::PresetInfoPtrVec list;
        for (const auto& [name, flags] : c.in)
            list.push_back(Named(name, flags));
        // Puts a null after the first preset to check that gaps are tolerated. It is taken out
        // again before the comparison so that positions match the expected list.
        list.insert(list.begin() + 1, nullptr);
        Preset::CPresetAPI::DisableDuplicatePresets(list);
        list.erase(list.begin() + 1);
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i]->IsDisabled(), c.disabled[i]) << c.what << " #" << i;
        Preset::ClearPresetInfoPtrVec(list);
    }
}
