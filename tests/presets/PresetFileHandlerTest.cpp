// The preset file handler: index edits in memory, and files read, renumbered
// and written back without losing data, checked by python's xml.etree.
#include "presets/ZCPresetFileHandler.h"

#include "ManagerRig.h"
#include "foundation/ZTErrName.h"
#include "presets/CPresetAPI.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetInfo;
using Preset::ZCPresetFileHandler;
using namespace tolva_test;

namespace {

// The index that stands for no index, called -1 in the cases below and printed as "none" by
// Layout.
constexpr uint32_t kNone = ZCPresetFileHandler::kNoIndex;

// The preset is made with new for a handler to take over: Insert owns it from the call on, even
// when it refuses the index.
CPresetInfo* Named(const std::string& name, uint32_t index = kNone)
{
    auto* p = new CPresetInfo;
    p->SetPresetName(name.c_str());
    p->SetPresetIndex(index);
    return p;
}

// A handler whose presets "P<i>" carry the given indexes, in that list order.
void Fill(ZCPresetFileHandler& h, const std::vector<uint32_t>& indexes)
{
    // Goes straight into the list and past Insert, so nothing is shifted and a test can build gaps
    // or an unsorted list.
    for (uint32_t i : indexes)
        h.GetPresets().push_back(Named("P" + std::to_string(i), i));
}

// "name=index" of every preset sorted by index, then name.
std::string Layout(const ZCPresetFileHandler& h)
{
    std::vector<std::pair<uint32_t, std::string>> all;
    for (const CPresetInfo* p : h.GetPresets())
        all.emplace_back(p->GetPresetIndex(), p->GetPresetName().c_str());
    // Pairs compare by index first and then by name, so two presets on one index still print in a
    // fixed order. The order of the handler's own list does not show.
    std::sort(all.begin(), all.end());
    std::string out;
    for (const auto& [index, name] : all)
        out += (out.empty() ? "" : " ") + name + "=" + (index == kNone ? "none" : std::to_string(index));
    return out;
}

} // namespace

TEST(PresetFileHandler, IndexEditsShiftNeighboursAndNeverWrapToNone)
{
    // One edit on a fresh handler: the indexes it starts with, the call, and the layout it must
    // leave.
    struct Case {
        const char* what;
        std::vector<uint32_t> start;
        std::function<int(ZCPresetFileHandler&)> edit;
        const char* layout;
    };
    // The rule behind the cases: a preset put on a used index pushes its neighbours until the
    // first free index takes up the shift. In the first case 2 goes to 3 and 3 to 4, which was
    // free, so 5 stays. A shift towards lower needs a free index below; with 0 and 1 both used
    // there is none, and the presets go up instead.
    const std::vector<Case> cases = {
        {"new preset at 2 moves 2 and 3 up, leaves 5",
         {0, 1, 2, 3, 5},
         [](ZCPresetFileHandler& h) { return h.Insert(2, Named("N")); },
         "P0=0 P1=1 N=2 P2=3 P3=4 P5=5"},
        {"0 moved to 3 pulls 1..3 down",
         {0, 1, 2, 3},
         [](ZCPresetFileHandler& h) { return h.Move({0}, 3); },
         "P1=0 P2=1 P3=2 P0=3"},
        {"0 duplicated to 1: nothing free below, so 1 goes up",
         {0, 1},
         [](ZCPresetFileHandler& h) { return h.Duplicate({0}, 1); },
         "P0=0 P0=1 P1=2"},
        {"shift towards lower from 0 goes up",
         {0, 1},
         [](ZCPresetFileHandler& h) { return h.ShiftPresetsTillNextEmptyIndex(0, Preset::eMoveTowardsLower); },
         "P0=1 P1=2"},
        {"shift towards lower stops at the free index",
         {0, 2, 3},
         [](ZCPresetFileHandler& h) { return h.ShiftPresetsTillNextEmptyIndex(3, Preset::eMoveTowardsLower); },
         "P0=0 P2=1 P3=2"},
        {"shift of a free index does nothing",
         {0, 2},
         [](ZCPresetFileHandler& h) { return h.ShiftPresetsTillNextEmptyIndex(1, Preset::eMoveTowardsHigher); },
         "P0=0 P2=2"},
        {"duplicate and move skip -1 and missing indexes",
         {0, 1, 4},
         [](ZCPresetFileHandler& h) {
             // Neither -1 nor 9 is in the list, so just 4 is copied, to the free index 2, and
             // nothing shifts. The move then takes 0 to 6 and leaves index 0 free. An error of the
             // first call is returned at once, so the second cannot hide it.
             const int a = h.Duplicate({kNone, 9, 4}, 2);
             return a != 0 ? a : h.Move({kNone, 7, 0}, 6);
         },
         "P1=1 P4=2 P4=4 P0=6"},
        {"delete of a list skips -1 and missing",
         {0, 1, 2},
         [](ZCPresetFileHandler& h) {
             // Index 1 stays free afterwards: a delete does not close the gap, so P2 keeps 2.
             return h.Delete({kNone, 1, 8});
         },
         "P0=0 P2=2"},
        {"rename of a missing index changes nothing",
         {0},
         [](ZCPresetFileHandler& h) { return h.PresetRename(3, "X") + h.PresetRename(0, "Y"); },
         "Y=0"},
    };
    for (const Case& c : cases) {
        ZCPresetFileHandler h(tl::FM::ZCStPath("/tmp/handler.xps"));
        Fill(h, c.start);
        EXPECT_EQ(c.edit(h), 0) << c.what;
        EXPECT_EQ(Layout(h), c.layout) << c.what;
        // Indexes are unsigned, so lowering 0 by one would wrap round to the value for no index
        // and the preset could not be found by its index any more.
        for (const CPresetInfo* p : h.GetPresets())
            EXPECT_NE(p->GetPresetIndex(), kNone) << c.what;
    }
}

TEST(PresetFileHandler, QueriesTakeIndexesUnsignedAndTheListAsItIs)
{
    ZCPresetFileHandler h;
    // An empty handler gives 0 as the last index, the same as the place for a first preset.
    EXPECT_EQ(h.GetIndexOfLastPreset(), 0u);
    EXPECT_EQ(h.GetFirstPreset(), nullptr);
    EXPECT_TRUE(h.IsEmptyPreset(0));
    Fill(h, {0, 7});
    // Despite its name the call gives one more than the greatest index: 7 gives 8, the first index
    // free behind all presets.
    EXPECT_EQ(h.GetIndexOfLastPreset(), 8u);
    EXPECT_TRUE(h.IsEmptyPreset(8)) << "beyond every index";
    EXPECT_FALSE(h.IsEmptyPreset(7));

    ZCPresetFileHandler unsorted;
    // Index 3 stands behind 5 in the list, which tells the two kinds of search apart.
    Fill(unsorted, {0, 5, 3});
    // IsEmptyPreset gives up at the first greater index, so its answer can be relied on when the
    // list is in ascending order. Here it calls 3 free although a preset has it.
    EXPECT_TRUE(unsorted.IsEmptyPreset(3)) << "the search stops at 5";
    // This search goes through the whole list and gives the position there, counted from 0, or -1
    // when the index is missing.
    EXPECT_EQ(unsorted.ComputeOffsetFromIndex(3), 2);
    EXPECT_EQ(unsorted.ComputeOffsetFromIndex(4), -1);
    EXPECT_EQ(unsorted.GetPresetByIndex(kNone), nullptr);
    tl::ZCFixedString<127> name("old");
    // On failure the name is emptied, so the caller's old text does not pass for the name of a
    // preset.
    EXPECT_EQ(unsorted.GetPresetNameByIndex(4, name), tl::eMemNullPointer);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(unsorted.GetPresetNameByIndex(5, name), 0);
    EXPECT_STREQ(name.c_str(), "P5");

    // A new preset takes the handler's file and the first preset's section and format.
    ZCPresetFileHandler empty(tl::FM::ZCStPath("/tmp/Some File.yps"));
    EXPECT_STREQ(empty.GetName().c_str(), "Some File.yps");
    // There is no first preset to copy from, so section and format fall back to the user file
    // section and XPS, whatever the file's extension.
    EXPECT_EQ(empty.Insert(0, Named("A")), 0);
    EXPECT_EQ(empty.GetFirstPreset()->GetSection(), Preset::eUserFileSection);
    EXPECT_EQ(empty.GetFirstPreset()->GetFormat(), Preset::eXPSFile);
    EXPECT_STREQ(empty.GetFirstPreset()->c_str(), "/tmp/Some File.yps");
    // A null preset and the value for no index are both refused with codes of their own, and the
    // size stays 1.
    EXPECT_EQ(empty.Insert(1, nullptr), tl::eMemNullPointer);
    EXPECT_EQ(empty.Insert(kNone, Named("B")), tl::eOutOfRangeNumber) << "freed, not kept";
    EXPECT_EQ(empty.Size(), 1u);

    ZCPresetFileHandler copy(h);
    ASSERT_EQ(copy.Size(), 2u);
    // The copy has preset objects of its own, so editing or destroying one handler leaves the
    // other's presets alone.
    EXPECT_NE(copy.GetFirstPreset(), h.GetFirstPreset());
    ZCPresetFileHandler moved(std::move(copy));
    EXPECT_EQ(moved.Size(), 2u);
}

namespace {

// A file of the library's own writing: A, a separator, a title and B, with
// real values and plug-in blocks, and B read-only.
std::string WriteSource(ManagerRig& rig, const std::string& path)
{
    PresetList list;
    // Adds one entry to the list. A negative flag means none, which marks an ordinary preset.
    auto add = [&](const char* name, int flag) {
        auto* p = new CPresetInfo(FileInfo(path, Preset::eXPSFile));
        p->SetPresetName(name);
        if (flag >= 0)
            p->SetFlag(static_cast<Preset::EPresetInfoFlags>(flag), true);
        list.list.push_back(p);
        return p;
    };
    // The empty string stands for the separator, which still gets a name in memory. The order of
    // these four is the file order that the test below expects back.
    for (const char* name : {"A", "", "Bank 2", "B"}) {
        const int flag = *name == '\0' ? Preset::eSeparator : std::string(name) == "Bank 2" ? Preset::eDummyTitle : -1;
        CPresetInfo* p = add(*name ? name : "Separator", flag);
        // Separators and titles carry no parameters, so nothing is saved into them.
        if (flag >= 0)
            continue;
        // A and B differ in the first value, so swapped or mixed data would show. These numbers
        // are exact in binary, so writing and reading them loses no digits.
        rig.Set(name[0] == 'A' ? 12.25 : 3.5, 0.125);
        EXPECT_EQ(rig.Pub().SaveToPreset(p, false, false, false), 0);
        // One block for each preset; the dump counts them, so a rewrite that dropped them would
        // change its last column.
        EXPECT_EQ(p->AddPluginSpecifcData("kit", 3, "Kit", 7, Preset::eCharacterData, tl::eCurrentSetup), 0);
        if (name[0] == 'B')
            p->SetFlag(Preset::eReadOnly, true);
    }
    EXPECT_EQ(Preset::CPresetAPI::WritePresetsDataToFile(rig.Pub(), list.list, tl::FM::ZCStPath(path.c_str())), 0);
    return ReadFile(path);
}

// Per child of the root: tag, name, ReadOnly text and the Parameters text.
const char* kDump = "import sys,xml.etree.ElementTree as E\n"
                    "for c in E.parse(sys.argv[1]).getroot():\n"
                    "    p=c.find('PresetData/Parameters'); r=c.find('PresetHeader/ReadOnly')\n"
                    "    print(c.tag, c.get('Name'), r.text if r is not None else '-', repr(p.text) if p is not None "
                    "else '-', len(c.findall('PresetData/PluginSpecific')))\n";

// The lines of a text that start with the prefix.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    // Lines come without their newline, and a last line that has none is still taken. An empty
    // prefix matches each line.
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        // rfind with position 0 looks at the start of the line alone, so this is a test for a
        // prefix.
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
        at = end + 1;
    }
    return out;
}

} // namespace

TEST(PresetFileHandler, ReadingRenumbersAndWritesOnlyListsReadWithTheirData)
{
    ManagerRig rig;
    const std::string dir = MakeTempDir("handler");
    const std::string path = dir + "/Bank.xps";
    // The file's bytes as first written, against which each later read is compared.
    const std::string source = WriteSource(rig, path);
    const std::string before = RunPython(kDump, {path}).out;
    // Without the separator in the file, the checks on keeping it would prove nothing, so the test
    // stops here.
    ASSERT_NE(before.find("Separator"), std::string::npos);

    // Headers only: renumbered in memory, the file keeps every byte.
    ZCPresetFileHandler headers;
    EXPECT_EQ(headers.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath(path.c_str()), tl::ZCFourCC("????"),
                                   Preset::eFolderParseNoData),
              0);
    EXPECT_EQ(ReadFile(path), source);
    // The file's order is A, separator, title, B, but presets are numbered first and the other
    // entries after them. So B gets 1, and the separator and title get 2 and 3.
    EXPECT_EQ(Layout(headers), "A=0 B=1 Separator=2 Bank 2=3");
    // Changes the list, so a write would have something to do; it must still be refused, since B
    // would be saved without its values.
    ASSERT_EQ(headers.Delete(0), 0);
    EXPECT_EQ(headers.WriteToDisk(rig.Pub()), tl::ePresetFileProblem) << "the values were not read";
    EXPECT_EQ(ReadFile(path), source);

    // With data: written back in index order around the separator and the
    // title, values, blocks and read-only marks as they were.
    ZCPresetFileHandler full;
    // Numbering the entries makes this read write the file again. Having read the data, it can put
    // back each value, and the bytes come out the same.
    EXPECT_EQ(full.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath(path.c_str()), tl::ZCFourCC("????"),
                                Preset::eFolderParseWithData),
              0);
    EXPECT_EQ(ReadFile(path), source) << "written back as it was";
    const std::string after = RunPython(kDump, {path}).out;
    EXPECT_EQ(Lines(after, "Preset "), Lines(before, "Preset ")) << after;
    // A dump line starts with tag, name and read-only mark, so this checks that A came first and
    // was not read-only; the next line checks B as last and marked.
    EXPECT_EQ(Lines(before, "Preset ").front().rfind("Preset A false ", 0), 0u) << before;
    EXPECT_EQ(Lines(before, "Preset ").back().rfind("Preset B true ", 0), 0u) << before;
    std::string tags;
    // Keeps the first two words of each line: "Preset A false ..." becomes "Preset A". Separator
    // and title have no Name attribute, which python prints as None.
    for (const std::string& line : Lines(after, ""))
        tags += line.substr(0, line.find(' ', line.find(' ') + 1)) + ";";
    EXPECT_EQ(tags, "Preset A;Separator None;Title None;Preset B;") << "the file's order";

    // A file without separators or titles is left alone.
    const std::string rewritten = ReadFile(path);
    ZCPresetFileHandler again;
    EXPECT_EQ(again.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath(path.c_str()), tl::ZCFourCC("????"),
                                 Preset::eFolderParseWithData),
              0);
    const std::string plain = dir + "/Plain.xps";
    WriteFile(plain, PresetFileText(PresetXML("X", 1, 2) + PresetXML("Y", 3, 4)));
    const std::string plainBytes = ReadFile(plain);
    // The handler is used a second time. The read replaces its presets, so the layout below holds
    // X and Y and nothing of the first file.
    EXPECT_EQ(again.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath(plain.c_str()), tl::ZCFourCC("????"),
                                 Preset::eFolderParseWithData),
              0);
    EXPECT_EQ(ReadFile(plain), plainBytes);
    EXPECT_EQ(Layout(again), "X=0 Y=1");

    // Edits then a write: index order in the file.
    ASSERT_EQ(again.Move({0}, 1), 0);
    // Index 1 is X now, and its copy goes in at 0, with the handler taking ownership. Y moves to 1
    // and X to 2; the copy is then renamed, so the file must read Z Y X, whatever order the list
    // has in memory.
    ASSERT_EQ(again.Insert(0, new CPresetInfo(*again.GetPresetByIndex(1))), 0);
    again.PresetRename(0, "Z");
    ASSERT_EQ(again.WriteToDisk(rig.Pub()), 0);
    EXPECT_EQ(RunPython("import sys,xml.etree.ElementTree as E\n"
                        "print(' '.join(c.get('Name') for c in E.parse(sys.argv[1]).getroot()))\n",
                        {plain})
                  .out,
              "Z Y X\n");
    EXPECT_TRUE(OutsideToolsAccept(plain));

    // A file that is not a preset file reads as no presets.
    ZCPresetFileHandler none;
    // No such file was made, and the read still returns 0. The result code does not tell whether
    // there were presets; the size does.
    EXPECT_EQ(none.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath((dir + "/none.txt").c_str()), tl::ZCFourCC("????"),
                                Preset::eFolderParseWithData),
              0);
    EXPECT_EQ(none.Size(), 0u);
}

TEST(PresetFileHandler, EveryEntryReadHasAnIndexOfItsOwnAndPresetsKeepTheirs)
{
    ManagerRig rig;
    const std::string path = MakeTempDir("handler") + "/Three.xps";
    // Separator and title stand between the presets, so position in the file and index differ from
    // B on: B is the third entry but has index 1.
    WriteFile(path, PresetFileText(PresetXML("A", 1, 2) + "<Separator/>\n" + PresetXML("B", 3, 4) +
                                   "<Title>More</Title>\n" + PresetXML("C", 5, 6)));
    ZCPresetFileHandler h;
    ASSERT_EQ(
        h.ReadFromDisk(rig.Pub(), tl::FM::ZCStPath(path.c_str()), tl::ZCFourCC("????"), Preset::eFolderParseWithData),
        0);
    EXPECT_EQ(Layout(h), "A=0 B=1 C=2 Separator=3 More=4") << "the presets as the menus number them";
    // Stops the test before the pointer is used if no preset has this index.
    ASSERT_NE(h.GetPresetByIndex(1), nullptr);
    EXPECT_STREQ(h.GetPresetByIndex(1)->GetPresetName().c_str(), "B");
    EXPECT_FALSE(h.IsEmptyPreset(1));
    EXPECT_FALSE(h.IsEmptyPreset(2));
    // Five entries take the indexes 0 to 4, so 5 is the first free one.
    EXPECT_TRUE(h.IsEmptyPreset(5));
    EXPECT_EQ(h.PresetRename(1, "Bee"), 0);
    // Removes C. The separator and title keep 3 and 4, and 2 stays free.
    EXPECT_EQ(h.Delete(2), 0);
    EXPECT_EQ(Layout(h), "A=0 Bee=1 Separator=3 More=4");
    ASSERT_EQ(h.WriteToDisk(rig.Pub()), 0);
    // The separator returns to its place between the presets although its index is greater than
    // theirs: the file's old order decides where such entries go. By index alone it would come
    // after Bee.
    EXPECT_EQ(RunPython("import sys,xml.etree.ElementTree as E\n"
                        "print(' '.join(c.tag + ':' + (c.get('Name') or c.text or '') "
                        "for c in E.parse(sys.argv[1]).getroot()))\n",
                        {path})
                  .out,
              "Preset:A Separator: Preset:Bee Title:More\n");
}
