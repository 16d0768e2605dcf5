// Preset files, resources, host chunks and YAML presets through CPresetAPI,
// cross-checked with xmllint and Debian's python3.
#include "presets/CPresetAPI.h"

#include "PresetFilesRig.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/CPresetInfoXML.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <locale.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using Preset::CPresetAPI;
using namespace tolva_test;

namespace {

// Only the opening tag; FileOf adds the closing one.
const char* const kHeader = "<PresetXMLTree version=\"2\">\n";

// Attributes are pasted right after the name's closing quote, so they must begin with a space: "
// SubComp=\"Ab12\"" gives <Preset Name="sub" SubComp="Ab12">. Nothing is escaped; callers pass
// text that is already valid XML.
std::string PresetElement(const std::string& name, const std::string& attributes = "", const std::string& body = "")
{
    return "<Preset Name=\"" + name + "\"" + attributes + ">" + body + "</Preset>\n";
}

std::string FileOf(const std::string& body)
{
    return std::string(kHeader) + body + "</PresetXMLTree>\n";
}

// Names in list order, with separators and titles included, so one comparison checks content,
// order and count.
std::vector<std::string> Names(const PresetList& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i)
        names.emplace_back(list[i].GetPresetName().c_str());
    return names;
}

// A preset saved from the rig's algorithm: both setups, a control and a block.
std::unique_ptr<Preset::CPresetInfo> SavedPreset(PresetFilesRig& rig, const char* name)
{
    auto preset = std::make_unique<Preset::CPresetInfo>();
    preset->SetPresetName(name);
    // Must run before the control is added, since it creates the records that are indexed below.
    // EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_EQ(rig.Pub().SaveToPreset(preset.get(), true, true, false), 0);
    Preset::sPresetControlData control;
    control.m_Name = "Cutoff";
    control.m_MIDIChannel = 2;
    control.m_MIDIControlID = 74;
    control.m_MIDIEventType = 4;
    preset->GetPresetDataVec()[0]->m_ControlData.push_back(control);
    const char bytes[] = "block bytes";
    // The NUL is left out, so the block is 11 bytes long.
    EXPECT_EQ(preset->AddPluginSpecifcData(bytes, sizeof bytes - 1, "Notes", 7, Preset::eBufferString, tl::eSetupA), 0);
    return preset;
}

std::string Dir()
{
    return MakeTempDir("pfiles");
}

} // namespace

TEST(PresetFiles, FormatsByExactExtensionAndResourceContainers)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    // The two bundles have the same folders and config and differ only in the preset file's
    // number, 1000.xml against 2000.xml. Without.bundle therefore counts as having no presets
    // because of that name, not because a folder is absent.
    ASSERT_EQ(RunPython(R"(import os, sys
d = sys.argv[1]
for b, presets in (("With", True), ("Without", False)):
    res = os.path.join(d, b + ".bundle", "Contents", "Resources")
    os.makedirs(os.path.join(d, b + ".bundle", "Contents", "Linux64"))
    os.makedirs(os.path.join(res, "Presets"))
    open(os.path.join(res, "resource_config.yaml"), "w").write("Extensions:\n  Presets: .xml\n")
    name = "1000.xml" if presets else "2000.xml"
    open(os.path.join(res, "Presets", name), "w").write('<PresetXMLTree version="2"><Preset Name="R"/></PresetXMLTree>')
)",
                        {dir})
                  .status,
              0);
    // The a.* files are never created, so their format comes from the name alone: the last
    // extension decides, and its case matters. A bundle has to exist and hold presets to be
    // recognized.
    const struct {
        const char* leaf;
        Preset::EPresetsFormat format;
    } cases[] = {{"a.xps", Preset::eXPSFile},
                 {"a.yps", Preset::eYPSFile},
                 {"a.XPS", Preset::eUnknownPresetsFormat},
                 {"a.xps.bak", Preset::eUnknownPresetsFormat},
                 {"With.bundle", Preset::eResourcePresets},
                 {"Without.bundle", Preset::eUnknownPresetsFormat},
                 {"missing.bundle", Preset::eUnknownPresetsFormat}};
    for (const auto& c : cases) {
        const Preset::CPresetsFileInfo info{tl::FM::ZCStPath((dir + "/" + c.leaf).c_str())};
        EXPECT_EQ(CPresetAPI::GetPresetFileFormat(rig.Pub(), info), c.format) << c.leaf;
    }

    // The resource's presets are listed; the container is never written.
    PresetList list;
    const auto bundle = FileInfo(dir + "/With.bundle", Preset::eResourcePresets);
    ASSERT_EQ(CPresetAPI::GetPresetList(rig.Pub(), bundle, list.list, rig.alg->GetAlgType(), tl::ZCFourCC(), -1, true),
              0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"R"}));
    // The resource ID passed in, -1 here, is handed on to the listed preset.
    EXPECT_EQ(list[0].GetResID(), -1);
    // Writing a list and writing one preset are refused with the same code, while removing answers
    // a different one. The bytes are compared at the end because an error code alone would not
    // prove that the file was left alone.
    EXPECT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), list.list, bundle), tl::eDataFormatNotSupported);
    Preset::CPresetInfo inBundle(bundle);
    inBundle.SetPresetName("R");
    EXPECT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), inBundle), tl::eDataFormatNotSupported);
    EXPECT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), inBundle), tl::ePresetFileProblem);
    EXPECT_EQ(ReadFile(dir + "/With.bundle/Contents/Resources/Presets/1000.xml"),
              "<PresetXMLTree version=\"2\"><Preset Name=\"R\"/></PresetXMLTree>");
}

TEST(PresetFiles, CompatibilityTable)
{
    // Each preset element against plug-ins of a type, a sub-type and a list of compatible types.
    const std::string dir = Dir();
    const std::string path = dir + "/c.xps";
    // An element without GenericType or SubComp restricts nothing. Both attributes take
    // comma-separated lists. Empty entries are skipped, so ",,WxYz," matches WxYz, but blanks are
    // not trimmed, so " WxYz" does not.
    WriteFile(path, FileOf(PresetElement("none") + PresetElement("own", " GenericType=\"WxYz\"") +
                           PresetElement("other", " GenericType=\"AbCd\"") +
                           PresetElement("otherSub", " GenericType=\"AbCd\" SubComp=\"Zz99\"") +
                           PresetElement("list", " GenericType=\"QqQq,WxYz\"") +
                           PresetElement("sub", " SubComp=\"Ab12\"") + PresetElement("subs", " SubComp=\"Zz99,Sub1\"") +
                           PresetElement("blank", " GenericType=\" WxYz\"") +
                           PresetElement("empties", " GenericType=\",,WxYz,\"")));
    // The wildcard **** admits any GenericType, even " WxYz", and drops the sub-component test for
    // presets let in that way: "otherSub" is listed although Zz99 is not Sub1. "sub" names no
    // type, so its Ab12 is still tested and it stays out. A listed type such as AbCd admits
    // "other" but not "otherSub".
    const struct {
        const char* name;
        const char* subType;
        std::vector<const char*> compatible;
        bool useCompatible;
        std::vector<std::string> listed;
    } cases[] = {
        {"own type only", "Sub1", {}, true, {"none", "own", "list", "subs", "empties"}},
        {"sub-type Ab12", "Ab12", {}, true, {"none", "own", "list", "sub", "empties"}},
        {"**** skips the sub-component test",
         "Sub1",
         {"****"},
         true,
         {"none", "own", "other", "otherSub", "list", "subs", "blank", "empties"}},
        {"a listed type keeps it", "Sub1", {"AbCd"}, true, {"none", "own", "other", "list", "subs", "empties"}},
        {"the list not used", "Sub1", {"****"}, false, {"none", "own", "list", "subs", "empties"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because compatible types are only ever added and the sub-type
        // is set at construction.
        PresetFilesRig rig("WxYz", c.subType);
        for (const char* code : c.compatible)
            rig.alg->AddPresetCompatibleType(tl::ZCFourCC(code));
        PresetList list;
        ASSERT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, Preset::eXPSFile), list.list,
                                                 rig.alg->GetAlgType(), c.useCompatible, tl::ZCFourCC(), -1),
                  0);
        EXPECT_EQ(Names(list), c.listed);
    }
}

TEST(PresetFiles, ListNumbersPresetsAndKeepsSeparatorsTitlesAndDuplicates)
{
    PresetFilesRig rig;
    const std::string path = Dir() + "/l.xps";
    // The root's name is not checked and the unknown element Other is passed over. The first B
    // belongs to another plug-in type, so it is not listed.
    WriteFile(path, "<Root>" + PresetElement("A") + "<Separator/>" + PresetElement("B", " GenericType=\"AbCd\"") +
                        "<Title>Group 1</Title>" + PresetElement("B") + PresetElement("A") + "<Other/></Root>");
    PresetList list;
    ASSERT_EQ(CPresetAPI::GetPresetList(rig.Pub(), FileInfo(path, Preset::eXPSFile), list.list, rig.alg->GetAlgType(),
                                        tl::ZCFourCC(), 5, false),
              0);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"A", "Separator", "Group 1", "B", "A"}));
    const uint32_t none = 0xFFFFFFFF;
    // Only listed presets are numbered; separators and titles get the none value. The dropped B
    // uses up no number, so the next B is 1 and the second A is 2.
    const uint32_t indexes[] = {0, none, none, 1, 2};
    // The second A repeats a listed name and is disabled. The remaining B is not, since the
    // incompatible one does not count as its duplicate.
    const bool disabled[] = {false, false, false, false, true};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].GetPresetIndex(), indexes[i]) << i;
        EXPECT_EQ(list[i].IsDisabled(), disabled[i]) << i;
    }
    EXPECT_TRUE(list[1].IsSeperator());
    EXPECT_TRUE(list[2].IsDummyTitle());
    // The root carries no version attribute, which reads as "None".
    EXPECT_STREQ(list[0].GetPresetVersion().c_str(), "None");
    EXPECT_EQ(list[0].GetResID(), 5);
    EXPECT_EQ(list[0].GetGenericType(), rig.alg->GetAlgType());
    // Listing does not load parameter values: there is either no record or one not marked for
    // loading. The empty test comes first so that index 0 is never read from an empty vector.
    EXPECT_TRUE(list[0].GetPresetDataVec().empty() || !list[0].GetPresetDataVec()[0]->LoadParams());

    // Not a valid preset file, a broken file.
    PresetList none2;
    EXPECT_EQ(CPresetAPI::GetPresetList(rig.Pub(), FileInfo(path + ".gone", Preset::eXPSFile), none2.list,
                                        rig.alg->GetAlgType(), tl::ZCFourCC(), -1, false),
              tl::ePresetFileProblem);
    // Neither element is closed, so parsing fails after a Preset start tag has been seen; the list
    // must still stay empty.
    WriteFile(path, "<PresetXMLTree><Preset Name=\"x\">");
    EXPECT_EQ(CPresetAPI::GetPresetList(rig.Pub(), FileInfo(path, Preset::eXPSFile), none2.list, rig.alg->GetAlgType(),
                                        tl::ZCFourCC(), -1, false),
              tl::ePresetFileProblem);
    EXPECT_EQ(none2.size(), 0u);
}

TEST(PresetFiles, AlgorithmStateThroughXPSYPSAndChunkReadsBackEqual)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    auto preset = SavedPreset(rig, "State");
    // Holds a plain pointer; the unique_ptr above remains the owner. PresetList would clear the
    // preset a second time.
    Preset::PresetInfoPtrVec one{preset.get()};

    for (const char* leaf : {"s.xps", "s.yps"}) {
        SCOPED_TRACE(leaf);
        const std::string path = dir + "/" + leaf;
        // The target is given as a path only, so the writer picks XML or YAML by the extension.
        ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), one, tl::FM::ZCStPath(path.c_str())), 0);
        const auto format = std::string(leaf) == "s.xps" ? Preset::eXPSFile : Preset::eYPSFile;
        if (format == Preset::eXPSFile) {
            EXPECT_TRUE(OutsideToolsAccept(path));
        }
        PresetList list;
        ASSERT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, format), list.list, rig.alg->GetAlgType(),
                                                 true, tl::ZCFourCC(), -1),
                  0);
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0].GetPresetDataVec().size(), 2u);
        // Two records are expected, one for each setup, in the order in which they were saved.
        for (size_t r = 0; r < 2; ++r)
            EXPECT_TRUE(
                Preset::sPresetData::IsSameData(*preset->GetPresetDataVec()[r], *list[0].GetPresetDataVec()[r]));
        EXPECT_EQ(list[0].GetPresetDataVec()[0]->m_ControlData.size(), 1u);
        EXPECT_STREQ(list[0].GetActiveSetup().c_str(), "SETUP_A");
    }

    // Host chunk: written into the chunk text with no path, read back and loaded.
    Preset::CPresetInfo chunkPreset(*preset);
    chunkPreset.SetFormat(Preset::eHostChunk);
    ASSERT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), chunkPreset), 0);
    // With eHostChunk the result goes into the preset's own chunk text. Its root is
    // PresetChunkXMLTree, not the PresetXMLTree of files.
    const std::string chunk = chunkPreset.GetChunkText();
    ASSERT_NE(chunk.find("<PresetChunkXMLTree version=\"2\">"), std::string::npos);
    WriteFile(dir + "/chunk.xml", chunk);
    EXPECT_TRUE(OutsideToolsAccept(dir + "/chunk.xml"));
    // The value saved for index 2 is 30.1. The parameters are then zeroed, so finding 30.1 again
    // proves that it came out of the chunk. The comparison is exact, which requires the text to
    // carry enough digits to restore the same double.
    const double before = rig.alg->m_Params[2].m_dRealWorld[0];
    for (auto& p : rig.alg->m_Params)
        p.m_dRealWorld[0] = p.m_dRealWorld[1] = 0;
    Preset::CPresetInfo loaded;
    tl::Utils::ZCStConstMemObj bytes(chunk.data(), uint32_t(chunk.size()));
    ASSERT_EQ(CPresetAPI::SetPresetChunk(rig.Pub(), loaded, bytes), 0);
    ASSERT_EQ(loaded.GetPresetDataVec().size(), 2u);
    EXPECT_TRUE(Preset::sPresetData::IsSameData(*preset->GetPresetDataVec()[1], *loaded.GetPresetDataVec()[1]));
    EXPECT_EQ(rig.Pub().LoadFromPreset(&loaded, false, false), 0);
    EXPECT_EQ(rig.alg->m_Params[2].m_dRealWorld[0], before);

    // Chunks that are no XML, or hold no compatible preset.
    Preset::CPresetInfo untouched;
    const std::string other = "<PresetChunkXMLTree><Preset Name=\"o\" GenericType=\"AbCd\"/></PresetChunkXMLTree>";
    tl::Utils::ZCStConstMemObj otherBytes(other.data(), uint32_t(other.size()));
    // A well-formed chunk with no compatible preset is not an error: the code is 0 and the preset
    // stays empty. A caller who needs to know whether anything was read must look at the preset as
    // well.
    EXPECT_EQ(CPresetAPI::SetPresetChunk(rig.Pub(), untouched, otherBytes), 0);
    EXPECT_TRUE(untouched.GetPresetName().empty());
    const std::string junk = "<PresetChunkXMLTree><Preset";
    tl::Utils::ZCStConstMemObj junkBytes(junk.data(), uint32_t(junk.size()));
    // Cut off inside a tag, so the parser fails and, unlike above, the caller gets an error.
    EXPECT_EQ(CPresetAPI::SetPresetChunk(rig.Pub(), untouched, junkBytes), tl::eXMLParserFailed);
}

TEST(PresetFiles, GoldenFileIsAFixpointOfWriteReadWrite)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    auto a = SavedPreset(rig, "Golden");
    a->SetGroupType("Leads");
    // Holds characters that XML must escape, so the golden file covers escaping too.
    a->SetInfoString("two setups & <controls>");
    a->SetShellMessage("shell");
    a->SetVST24SideChainActive(0);
    Preset::CPresetInfo separator;
    separator.SetPresetName("Separator");
    // The flag, not the name, marks an entry as a separator; a title is marked the same way below.
    separator.SetFlag(Preset::eSeparator, true);
    Preset::CPresetInfo title;
    title.SetPresetName("Basses");
    title.SetFlag(Preset::eDummyTitle, true);
    Preset::PresetInfoPtrVec list{a.get(), &separator, &title};
    const std::string first = dir + "/first.xps";
    ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), list, tl::FM::ZCStPath(first.c_str())), 0);
    // Compared byte for byte, so any change in element order, spacing or number format makes this
    // fail until golden.xps is changed to match.
    EXPECT_EQ(ReadFile(first), ReadFile(std::string(TOLVA_PRESET_TEST_DATA) + "/golden.xps"));
    EXPECT_TRUE(OutsideToolsAccept(first));

    PresetList read;
    ASSERT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(first, Preset::eXPSFile), read.list,
                                             rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
              0);
    const std::string second = dir + "/second.xps";
    ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), read.list, tl::FM::ZCStPath(second.c_str())), 0);
    // Writing what was read must give the same bytes, so reading neither loses nor adds anything
    // that the writer puts out.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

TEST(PresetFiles, WriteReplacesAndMovesLastAndNeverRecreatesABrokenFile)
{
    PresetFilesRig rig;
    const std::string path = Dir() + "/w.xps";
    // Two presets share the name X, but only the first is compatible with the rig. Writing X must
    // replace that one and append the new one at the end, giving X of AbCd, Y, X.
    WriteFile(path, FileOf(PresetElement("X") + PresetElement("X", " GenericType=\"AbCd\"") + PresetElement("Y")));
    ::chmod(path.c_str(), 0640);
    Preset::CPresetInfo preset(FileInfo(path, Preset::eXPSFile));
    preset.SetPresetName("X");
    preset.SetInfoString("new");
    ASSERT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), preset), 0);
    auto root = ParseXML(ReadFile(path));
    // Three, not four: the old compatible X is gone.
    ASSERT_EQ(root->size(), 3u);
    std::string name, type;
    (*root)[0]->GetAttrib("GenericType", type);
    EXPECT_EQ(type, "AbCd"); // another plug-in's "X" stays
    (*root)[1]->GetAttrib("Name", name);
    EXPECT_EQ(name, "Y");
    (*root)[2]->GetAttrib("Name", name);
    EXPECT_EQ(name, "X");
    EXPECT_STREQ((*root)[2]->SubElement("PresetHeader")->SubElementText("InfoString"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mode set above survives, although the content was replaced.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Remove: the compatible one goes, a missing name is reported.
    ASSERT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), preset), 0);
    // What is left is the X of AbCd and Y. The second removal finds no compatible X and reports
    // that instead of taking the other plug-in's preset.
    EXPECT_EQ(ParseXML(ReadFile(path))->size(), 2u);
    EXPECT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), preset), tl::ePresetInfoNotFound);

    // A locked file is neither written nor changed; a missing one is no preset file.
    const std::string before = ReadFile(path);
    ::chmod(path.c_str(), 0444);
    // For a read-only file, writing and removing answer different codes; a caller that tells the
    // user why it failed has to handle both.
    EXPECT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), preset), tl::ePresetFileProblem);
    EXPECT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), preset), tl::ePresetLockedProblem);
    EXPECT_EQ(ReadFile(path), before);
    ::chmod(path.c_str(), 0640);
    Preset::CPresetInfo missing(FileInfo(path + ".gone.xps", Preset::eXPSFile));
    EXPECT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), missing), tl::eInvalidFileFormatProblem);

    // The text ends inside a tag. The write must fail and leave these bytes, because starting a
    // new file here would destroy presets that might still be rescued by hand.
    const std::string broken = "<PresetXMLTree><Preset Name=\"X\"";
    WriteFile(path, broken);
    EXPECT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), preset), tl::eXMLParserFailed);
    EXPECT_EQ(ReadFile(path), broken);
}

TEST(PresetFiles, FormatsAWriterDoesNotWriteAnswer7969AndLoseNothing)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    const std::string yps = dir + "/y.yps";
    WriteFile(yps, "VendorName: Tolva\nChunkData: x\n");
    Preset::CPresetInfo inYaml(FileInfo(yps, Preset::eYPSFile));
    // Single presets can be neither written into nor removed from a .yps file; only
    // WritePresetsDataToFile produces that format, as a whole file.
    EXPECT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), inYaml), tl::eDataFormatNotSupported);
    EXPECT_EQ(CPresetAPI::RemovePresetInfo(rig.Pub(), inYaml), tl::eDataFormatNotSupported);
    Preset::PresetInfoPtrVec none;
    // The extension is refused even though the list is empty and there would be nothing to write.
    EXPECT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), none, tl::FM::ZCStPath((dir + "/plain.txt").c_str())),
              tl::eDataFormatNotSupported);
    EXPECT_EQ(ReadFile(yps), "VendorName: Tolva\nChunkData: x\n");

    // A text that cannot stand in XML keeps the old file and writes no chunk.
    const std::string xps = dir + "/keep.xps";
    WriteFile(xps, FileOf(PresetElement("K")));
    Preset::CPresetInfo bad;
    // XML 1.0 does not allow the character 0x01, not even as a character reference, so this name
    // cannot be written at all.
    bad.SetPresetName("tab\x01");
    Preset::PresetInfoPtrVec list{&bad};
    EXPECT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), list, tl::FM::ZCStPath(xps.c_str())),
              tl::eDataFormatNotSupported);
    EXPECT_EQ(ReadFile(xps), FileOf(PresetElement("K")));
    bad.SetFormat(Preset::eHostChunk);
    // The marker shows that a refused write leaves an earlier chunk text in place.
    bad.GetChunkText() = "old";
    EXPECT_EQ(CPresetAPI::WritePresetInfo(rig.Pub(), bad), tl::eDataFormatNotSupported);
    EXPECT_EQ(bad.GetChunkText(), "old");

    // A write the file-size limit stops keeps the old file.
    PresetFilesRig big("WxYz", "Sub1", "Tolva", 400);
    auto large = SavedPreset(big, "Large");
    Preset::PresetInfoPtrVec largeList{large.get()};
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write call fails with an error that the code can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit holds for the whole process, so the result is only stored here and checked once
    // limit and handler are restored. An assertion that returned in between would leave the limit
    // on for later tests.
    const int err = CPresetAPI::WritePresetsDataToFile(big.Pub(), largeList, tl::FM::ZCStPath(xps.c_str()));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(err, tl::eCantCreateUserPrefFile);
    EXPECT_EQ(ReadFile(xps), FileOf(PresetElement("K")));
}

TEST(PresetFiles, NewFilesTakeTheUmaskExistingOnesKeepTheirMode)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    // A new file asks for 0666, and 0666 without the bits of 027 is 0640. The mask belongs to the
    // process, so both results are stored and checked only after it is put back.
    const mode_t old = ::umask(027);
    Preset::PresetInfoPtrVec none;
    const std::string fresh = dir + "/fresh.xps";
    const int err = CPresetAPI::WritePresetsDataToFile(rig.Pub(), none, tl::FM::ZCStPath(fresh.c_str()));
    const std::string created = dir + "/created.xps";
    const int created_err = CPresetAPI::CreatePresetFile(tl::FM::ZCStPath(created.c_str()), nullptr);
    ::umask(old);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(created_err, 0);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A file without presets is a single self-closing root, with no XML declaration.
    EXPECT_EQ(ReadFile(created), "<PresetXMLTree version=\"2\"/>\n");
    ::chmod(created.c_str(), 0600);
    // The file is now 0600, and replacing it must not widen that to what the umask would give a
    // new file.
    ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), none, tl::FM::ZCStPath(created.c_str())), 0);
    ASSERT_EQ(::stat(created.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PresetFiles, PythonWrittenFilesRead)
{
    PresetFilesRig rig;
    const std::string dir = Dir();
    const std::string path = dir + "/py.xps";
    // Entities, CDATA, a mixed-case type and a name of 127 bytes of UTF-8 (the last character whole).
    ASSERT_EQ(RunPython(R"(import sys, xml.etree.ElementTree as E
root = E.Element("PresetXMLTree", version="2")
name = "\u00e9" * 63 + "x"
p = E.SubElement(root, "Preset", Name=name, GenericType="WxYz")
h = E.SubElement(p, "PresetHeader")
E.SubElement(h, "InfoString").text = "a < b & \"c\""
d = E.SubElement(p, "PresetData", Setup="SETUP_B")
E.SubElement(d, "Parameters", Type="rEaLwOrLd").text = "1.5 2,5 *"
E.SubElement(root, "Title").text = "T & T"
text = E.tostring(root, encoding="unicode").replace("<Title>T &amp; T</Title>", "<Title><![CDATA[T & T]]></Title>")
open(sys.argv[1], "w", encoding="utf-8").write('<?xml version="1.0" encoding="UTF-8"?>\n' + text)
)",
                        {path})
                  .status,
              0);
    PresetList list;
    ASSERT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, Preset::eXPSFile), list.list,
                                             rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
              0);
    ASSERT_EQ(list.size(), 2u);
    // The name is 63 times a two-byte character plus one x, 127 bytes in all. It must come back
    // whole, with no character cut in the middle.
    std::string name;
    for (int i = 0; i < 63; ++i)
        name += "\xC3\xA9";
    name += "x";
    EXPECT_EQ(list[0].GetPresetName().c_str(), name);
    EXPECT_STREQ(list[0].GetInfoString().c_str(), "a < b & \"c\"");
    // The version is an attribute of the root element and is handed on to the presets below it.
    EXPECT_STREQ(list[0].GetPresetVersion().c_str(), "2");
    ASSERT_EQ(list[0].GetPresetDataVec().size(), 1u);
    // The text "1.5 2,5 *" gives three values: a comma is read as a decimal point and the star as
    // 0.0. The type "rEaLwOrLd" is matched without regard to case.
    EXPECT_EQ(list[0].GetPresetDataVec()[0]->m_RealWorldValues, (std::vector<double>{1.5, 2.5, 0.0}));
    EXPECT_STREQ(list[1].GetPresetName().c_str(), "T & T");

    // Written back it passes the outside tools and python reads the same texts.
    const std::string out = dir + "/back.xps";
    ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), list.list, tl::FM::ZCStPath(out.c_str())), 0);
    EXPECT_TRUE(OutsideToolsAccept(out));
    // Python encodes the name before measuring it, so 127 counts bytes; as characters it would be
    // 64.
    const ProcessResult r = RunPython(R"(import sys, xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
p = root.find("Preset")
sys.stdout.write(str(len(p.get("Name").encode())) + "|" + p.find("PresetHeader/InfoString").text + "|" + root.find("Title").text)
)",
                                      {out});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "127|a < b & \"c\"|T & T");
}

TEST(PresetFiles, YAMLFilesAgainstPyYAMLAndTheVendorTable)
{
    PresetFilesRig rig("WxYz", "Sub1", "Other Maker");
    // Adds a key of the plug-in's own, which must land among the fixed keys without disturbing
    // them.
    rig.alg->yamlOut = [](YAML::Emitter& out) { out << YAML::Key << "Mine" << YAML::Value << 5; };
    int heard = 0;
    // Tells three outcomes apart: 0 means the hook was not called, -1 that it was called without
    // the key, and any other number is the value it was given.
    rig.alg->yamlIn = [&](YAML::Node& node) { heard = node["Mine"] ? node["Mine"].as<int>() : -1; };
    const std::string dir = Dir();
    auto preset = SavedPreset(rig, "Y");
    Preset::PresetInfoPtrVec one{preset.get()};
    const std::string path = dir + "/w.yps";
    ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), one, tl::FM::ZCStPath(path.c_str())), 0);

    // Keys in order, ChunkData the whole XML document.
    const ProcessResult r = RunPython(R"(import sys, yaml
d = yaml.safe_load(open(sys.argv[1]))
sys.stdout.write(",".join(d.keys()) + "\n" + d["GenericType"] + " " + d["PluginSubComp"] + " " + d["PluginVersion"] + " " + d["VendorName"] + "\n")
sys.stdout.write(d["ChunkData"])
)",
                                      {path});
    ASSERT_EQ(r.status, 0);
    const std::string keysLine = r.out.substr(0, r.out.find('\n'));
    // The plug-in's key comes after the fixed header keys and before ChunkData, so the hook has to
    // leave the emitter ready for another key.
    EXPECT_EQ(keysLine, "GenericType,PluginName,PluginSubComp,PluginVersion,VendorName,Mine,ChunkData");
    std::string xml;
    {
        Preset::CPresetInfo copy(*preset);
        // The same preset as plain XML gives the text that ChunkData must match byte for byte.
        ASSERT_EQ(CPresetAPI::WritePresetsDataToFile(rig.Pub(), one, tl::FM::ZCStPath((dir + "/same.xps").c_str())), 0);
        xml = ReadFile(dir + "/same.xps");
    }
    // The XML has to be a literal block, indented by two blanks, which keeps its line breaks and
    // final newline and leaves it readable in the file.
    EXPECT_NE(ReadFile(path).find("\nChunkData: |\n  <PresetXMLTree version=\"2\">\n"), std::string::npos);
    // One more than the length of the first line, to skip its newline too.
    const std::string rest = r.out.substr(keysLine.size() + 1);
    EXPECT_EQ(rest, "WxYz Sub1 1.2.3.4 Other Maker\n" + xml);

    // GetPresetList lists nothing of a .yps; ReadAllPresetsInfo reads it and hands the map to the plug-in.
    PresetList listed;
    // Not an error: the code is 0 and the list stays empty.
    EXPECT_EQ(CPresetAPI::GetPresetList(rig.Pub(), FileInfo(path, Preset::eYPSFile), listed.list, rig.alg->GetAlgType(),
                                        tl::ZCFourCC(), -1, true),
              0);
    EXPECT_EQ(listed.size(), 0u);

    // PyYAML-dumped files, quoted ChunkData, by vendor.
    const struct {
        const char* name;
        const char* vendor; // null: no key
        bool nonScalarChunk;
        int result;
        size_t presets;
    } cases[] = {
        {"Tolva", "Tolva", false, 0, 1},
        {"own vendor", "Other Maker", false, 0, 1},
        {"another vendor", "Third", false, 0, 0},
        {"no vendor", nullptr, false, 0, 0},
        {"chunk not a scalar", "Tolva", true, tl::ePresetFileProblem, 0},
    };
    // The vendor Tolva is accepted by this plug-in of another maker, and so is the plug-in's own
    // vendor. Another vendor or none gives code 0 with an empty list, while a ChunkData that is a
    // sequence is an error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that a 9 can only come from this case's file.
        heard = 0;
        const std::string file = dir + "/py.yps";
        // A "-" leaves the vendor key out, and "1" makes ChunkData a sequence. yaml.dump sorts the
        // keys, so ChunkData comes first here, and the reader must not rely on the writer's order.
        // The default style puts scalars in double quotes, so the XML arrives with escaped line
        // breaks instead of as a block.
        ASSERT_EQ(RunPython(R"(import sys, yaml
d = {}
if sys.argv[2] != "-":
    d["VendorName"] = sys.argv[2]
d["Mine"] = 9
d["ChunkData"] = ["a", "b"] if sys.argv[3] == "1" else open(sys.argv[4]).read()
open(sys.argv[1], "w").write(yaml.dump(d, default_style='"'))
)",
                            {file, c.vendor ? c.vendor : "-", c.nonScalarChunk ? "1" : "0", dir + "/same.xps"})
                      .status,
                  0);
        PresetList list;
        EXPECT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(file, Preset::eYPSFile), list.list,
                                                 rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
                  c.result);
        EXPECT_EQ(list.size(), c.presets);
        if (c.presets == 1) {
            EXPECT_EQ(heard, 9);
            EXPECT_TRUE(
                Preset::sPresetData::IsSameData(*preset->GetPresetDataVec()[0], *list[0].GetPresetDataVec()[0]));
        }
    }

    // A hook that throws, and a file that is no YAML.
    rig.alg->yamlIn = [](YAML::Node& node) { (void)node["Mine"].as<std::vector<int>>(); };
    PresetList list;
    EXPECT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, Preset::eYPSFile), list.list,
                                             rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
              tl::ePresetFileProblem);
    // The bracket is never closed, so the YAML parser itself fails.
    WriteFile(path, "a: [b\n");
    EXPECT_EQ(CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, Preset::eYPSFile), list.list,
                                             rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
              tl::ePresetFileProblem);
    EXPECT_EQ(list.size(), 0u);
}

TEST(PresetFiles, ReadPresetInfoDefaultPresetAndConversion)
{
    PresetFilesRig rig;
    const std::string path = Dir() + "/old.xps";
    // Two presets are called P. The first belongs to another type and holds 9, the second fits the
    // rig and holds 1 and 2, so a lookup by name alone would give the wrong values.
    WriteFile(path,
              "<OldPresets>" +
                  PresetElement("P", " GenericType=\"AbCd\"",
                                "<PresetData><Parameters Type=\"RealWorld\">9</Parameters></PresetData>") +
                  PresetElement("P", "", "<PresetData><Parameters Type=\"RealWorld\">1 2</Parameters></PresetData>") +
                  "<Separator/></OldPresets>");
    // Headers known, data loaded by name and compatibility.
    Preset::CPresetInfo preset(FileInfo(path, Preset::eXPSFile));
    preset.SetPresetName("P");
    auto* record = new Preset::sPresetData;
    // Asks for the parameters to be read. The same pointer is used again after the call, so
    // ReadPresetInfo has to fill this record in place and not replace it.
    record->SetLoadParams(true);
    preset.SetPresetData(record);
    ASSERT_EQ(CPresetAPI::ReadPresetInfo(rig.Pub(), preset, tl::ZCFourCC()), 0);
    EXPECT_EQ(record->m_RealWorldValues, (std::vector<double>{1, 2}));

    Preset::CPresetInfo byDefault(FileInfo(path, Preset::eXPSFile));
    byDefault.SetPresetName("P");
    // No record is set here, unlike above; the call creates the one that is checked next.
    EXPECT_TRUE(CPresetAPI::ReadDefaultPresetFromFile(rig.Pub(), byDefault));
    ASSERT_EQ(byDefault.GetPresetDataVec().size(), 1u);
    EXPECT_EQ(byDefault.GetPresetDataVec()[0]->m_RealWorldValues, (std::vector<double>{1, 2}));
    byDefault.SetPresetName("Q");
    // No preset in the file is called Q, which is answered with false.
    EXPECT_FALSE(CPresetAPI::ReadDefaultPresetFromFile(rig.Pub(), byDefault));

    // Conversion: the compatible presets in the current form, with the plug-in's name and version.
    auto info = FileInfo(path, Preset::eXPSFile);
    // Rewrites the file itself. The preset of another type is not carried over, so this loses data
    // that does not belong to the plug-in.
    ASSERT_EQ(CPresetAPI::ConvertFileToCurrFormat(rig.Pub(), info), 0);
    EXPECT_EQ(info.GetFormat(), Preset::eXPSFile);
    EXPECT_TRUE(OutsideToolsAccept(path));
    const ProcessResult r = RunPython(R"(import sys, xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
sys.stdout.write(root.tag + " " + root.get("version") + " " + ",".join(c.tag for c in root) + " " +
                 root.find("Preset/PresetHeader/PluginName").text + " " + root.find("Preset/PresetData/Parameters").text)
)",
                                      {path});
    ASSERT_EQ(r.status, 0);
    // The old root becomes PresetXMLTree with version 2, and one Preset and the Separator remain.
    // A blank follows each value, hence the one at the end.
    EXPECT_EQ(r.out, "PresetXMLTree 2 Preset,Separator Rig Plug 1 2 ");
}

TEST(PresetFiles, ChunksOnSeveralThreadsUnderTheirOwnLocales)
{
    // Host and Redis threads write and read chunks at once; a thread's decimal-comma locale changes nothing.
    PresetFilesRig rig;
    auto preset = SavedPreset(rig, "Threads");
    std::string reference;
    // Written before any thread changes its locale; the texts of all threads must equal this one.
    ASSERT_EQ(CPresetAPI::WritePresetInfo_XML(*preset, reference), 0);
    // Returns 0 where this locale is not installed. The test then still checks concurrent use,
    // only without decimal commas.
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    // Sized before the threads start, and each thread writes only to its own index, so no lock is
    // needed.
    std::vector<std::string> texts(4);
    std::vector<int> sameData(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < texts.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; the preset and the
        // rig are shared by all threads.
        threads.emplace_back([&, t] {
            locale_t old = static_cast<locale_t>(0);
            // uselocale affects the calling thread only. Threads 0 and 2 use decimal commas while
            // 1 and 3 keep the default.
            if (comma != static_cast<locale_t>(0) && t % 2 == 0)
                old = uselocale(comma);
            for (int round = 0; round < 20; ++round) {
                std::string text;
                // The codes are not looked at here: a failure shows up later as a differing text
                // or a count below 20.
                CPresetAPI::WritePresetInfo_XML(*preset, text);
                Preset::CPresetInfo read;
                const tl::Utils::ZCStConstMemObj bytes(text.data(), uint32_t(text.size()));
                CPresetAPI::SetPresetChunk(rig.Pub(), read, bytes);
                // Keeps the text of the last round only; the count below covers every round.
                texts[t] = text;
                sameData[t] +=
                    read.GetPresetDataVec().size() == 2 &&
                    Preset::sPresetData::IsSameData(*preset->GetPresetDataVec()[0], *read.GetPresetDataVec()[0]);
            }
            // The old locale is non-zero only if this thread switched. It must be back before the
            // locale object is freed, since freeing one that is in use is undefined.
            if (old != static_cast<locale_t>(0))
                uselocale(old);
        });
    }
    // The joins come before freelocale and before the results are read, so no thread can still be
    // using either.
    for (std::thread& t : threads)
        t.join();
    if (comma != static_cast<locale_t>(0))
        freelocale(comma);
    for (size_t t = 0; t < texts.size(); ++t) {
        EXPECT_EQ(texts[t], reference) << t;
        EXPECT_EQ(sameData[t], 20) << t;
    }
}

namespace {

// A host chunk of one "Preset" whose "PresetData" elements carry the given
// setup attributes (empty: none) and the real-world values of their number.
std::string ChunkOf(const std::vector<std::string>& setups, const char* root = "<PresetChunkXMLTree version=\"2\">")
{
    // Element i holds the value i + 1 four times, one for each of the rig's default parameters, so
    // a value tells which element it came from. The closing tag is fixed, so a root passed in must
    // open PresetChunkXMLTree.
    std::string text = std::string(root) + "<Preset Name=\"Many\">";
    for (size_t i = 0; i < setups.size(); ++i) {
        const std::string value = std::to_string(i + 1);
        text += "<PresetData" + (setups[i].empty() ? std::string() : " Setup=\"" + setups[i] + "\"") +
                "><Parameters Type=\"RealWorld\">" + value + " " + value + " " + value + " " + value +
                "</Parameters></PresetData>";
    }
    return text + "</Preset></PresetChunkXMLTree>";
}

int SetChunk(PresetFilesRig& rig, const std::string& chunk, Preset::CPresetInfo& preset)
{
    const tl::Utils::ZCStConstMemObj bytes(chunk.data(), uint32_t(chunk.size()));
    return CPresetAPI::SetPresetChunk(rig.Pub(), preset, bytes);
}

} // namespace

TEST(PresetFiles, ChunkRecordsTakeTheirOwnElementInLinearTimeUpToACap)
{
    PresetFilesRig rig;
    {
        Preset::CPresetInfo preset;
        // SETUP_A occurs twice and one element names no setup. A reader that looked elements up by
        // setup would give the third record the values of the first, 1 instead of 3.
        ASSERT_EQ(SetChunk(rig, ChunkOf({"SETUP_A", "", "SETUP_A", "CURRENT", "SETUP_B"}), preset), 0);
        std::vector<double> firsts;
        for (const Preset::sPresetData* record : preset.GetPresetDataVec()) {
            // at() throws on an empty record, which fails the test, where operator[] would be
            // undefined.
            firsts.push_back(record->m_RealWorldValues.at(0));
            EXPECT_EQ(record->m_RealWorldValues.size(), 4u);
        }
        EXPECT_EQ(firsts, (std::vector<double>{1, 2, 3, 4, 5}));
        EXPECT_STREQ(preset.GetPresetVersion().c_str(), "2");
    }
    {
        // 8000 elements of one setup, about 700 kB.
        const std::string chunk = ChunkOf(std::vector<std::string>(8000, "SETUP_A"));
        Preset::CPresetInfo preset;
        // The chunk is already built, so only parsing and filling are timed.
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(SetChunk(rig, chunk, preset), 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(preset.GetPresetDataVec().size(), 8000u);
        // ASSERT stops at the first wrong record instead of printing thousands of failures. Index
        // 3 is the last of the four values, so a cut-off list is noticed too.
        for (size_t i = 0; i < 8000; ++i)
            ASSERT_EQ(preset.GetPresetDataVec()[i]->m_RealWorldValues.at(3), double(i + 1)) << i;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // A reader that searched from the first element for every record would take time growing
        // with the square of the count. Builds with these sanitizers run much slower and skip the
        // time limit, but still check the values.
        EXPECT_LT(seconds, 0.1) << chunk.size() << " bytes";
#endif
    }
    {
        Preset::CPresetInfo preset;
        // 8000 records pass and 50000 are refused, so the cap lies in between. The chunk is
        // rejected as a whole, not cut down to the first records.
        EXPECT_EQ(SetChunk(rig, ChunkOf(std::vector<std::string>(50000, "SETUP_A")), preset), tl::eOutOfRangeNumber);
        EXPECT_TRUE(preset.GetPresetDataVec().empty()) << "nothing of it is kept";
    }
    {
        Preset::CPresetInfo preset;
        // The same default as for files: without a version attribute on the root, the preset
        // reports "None".
        ASSERT_EQ(SetChunk(rig, ChunkOf({"SETUP_B"}, "<PresetChunkXMLTree>"), preset), 0);
        EXPECT_STREQ(preset.GetPresetVersion().c_str(), "None");
    }
}
