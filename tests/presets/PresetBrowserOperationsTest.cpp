// The presets manager's operations for the preset browser page, with
// requests made by python's json and files checked by python's xml.etree,
// and the YAML menu trees read by PyYAML.
#include "ManagerRig.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "presets/CPresetsManager.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace P = tl::Platform;
using Preset::CPresetsManager;
using namespace tolva_test;

namespace {

// A failing script is reported with its output, but the output is still returned. ASSERT_EQ cannot
// be used here since it needs a function returning void.
std::string Py(const std::string& script, const std::vector<std::string>& args = {})
{
    const ProcessResult r = RunPython(script, args);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

// Name and parameter values of every preset of a file, one line each, by xml.etree.
std::string FileContents(const std::string& path)
{
    // "%g" drops trailing zeros, so "11.000000 22.000000" in the file reads as "P: 11 22". A
    // preset with several PresetData records would show them parted by " | ".
    return Py(R"(import sys, xml.etree.ElementTree as E
for p in E.parse(sys.argv[1]).getroot().findall("Preset"):
    vals = [" ".join("%g" % float(v) for v in d.findtext("Parameters", "").split()) for d in p.findall("PresetData")]
    print(p.get("Name") + ": " + " | ".join(vals))
)",
              {path});
}

std::vector<std::string> Listing(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted to make lists
    // comparable. Subfolders are listed by name but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

// The request python's json makes of keys and values given as python literals.
nlohmann::json Request(const std::string& pythonDict)
{
    // The text is pasted into a script as code, so None, numbers and escapes such as \x00 work as
    // in python. json.dumps turns them into the JSON that the parser here reads.
    return nlohmann::json::parse(Py("import json\nprint(json.dumps(" + pythonDict + "))\n"));
}

std::string Strip(std::string s)
{
    // Python's print ends its output with a newline that the expected texts do not have.
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// Queues the answer to a name dialog: the text, then button 1016, which accepts it. It must run
// before the call that opens the dialog, since that call returns after the dialog has been
// answered.
void TypeName(const std::string& name)
{
    P::PushInputStep(P::InputStep::Text(name));
    P::PushInputStep(P::PressDialogButton(1016));
}

} // namespace

TEST(PresetBrowserOps, LocationsPerCategoryReadByPython)
{
    const std::string source = MakeTempDir("loc");
    const std::string other = MakeTempDir("loc2");
    // The preset sits two levels down, yet the category expected below is "Leads" with the folder
    // source/Leads: the first level names the category, not the folder that holds the file.
    boost::filesystem::create_directories(source + "/Leads/Deep");
    boost::filesystem::create_directories(source + "/Pads");
    boost::filesystem::create_directories(other + "/Pads");
    WriteFile(source + "/Leads/Deep/l.xps", PresetFileText(PresetXML("L", 1, 2)));
    WriteFile(source + "/Pads/a.xps", PresetFileText(PresetXML("A", 1, 2)));
    WriteFile(other + "/Pads/b.xps", PresetFileText(PresetXML("B", 1, 2)));

    // Declared before the rig, so the module's resources outlive the algorithm that is given their
    // container.
    tl::RM::ZCStResContainer module(tl::FM::ZCStPath(TOLVA_PRESETS_INTERNAL_MODULE));
    ASSERT_TRUE(module.IsValid());
    ManagerRig rig("Locs");
    rig.container = module.GetResContainerRef();
    Preset::ZCDynamicFactoryPreset first, second;
    first.m_Folder = tl::FM::ZCStPath(source.c_str());
    first.m_Recurse = true;
    second.m_Folder = tl::FM::ZCStPath(other.c_str());
    second.m_Recurse = true;
    // The order matters: both folders have a "Pads", and the entry of the later source replaces
    // that of the earlier one.
    rig.alg->sources = {first, second};
    CPresetsManager& m = rig.Manager();
    // Creates the user menu settings file, whose path is expected under "User" below.
    ASSERT_EQ(CPresetsManager::OpenOrCreateUserMenuSettingsFile(m.GetUserMenuPresetsFile(), nullptr), 0);

    // Python keeps the order of the keys as they stand in the text, so comparing with sorted()
    // checks the order sent to the page. Each category must hold a list of exactly one path. A
    // failed assertion ends the script before the line is printed, so the output differs from the
    // expected text.
    const std::string check = R"(import sys, json
r = json.loads(sys.stdin.read())["results"]
assert list(r) == sorted(r), list(r)
for k in r:
    assert isinstance(r[k], list) and len(r[k]) == 1
    print(k + "=" + r[k][0])
)";
    // No user external file: no "Default"; the scan runs first; the last "Pads" wins.
    nlohmann::json reply;
    ASSERT_EQ(m.PrepareJsonLoadMenu(reply, rig.Pub()), 0);
    const std::string userMenu = m.GetUserMenuPresetsFile().c_str();
    // The lines stand in the sorted order of their keys: Factory, Leads, Pads, User.
    std::string expected = "Factory=" + std::string(TOLVA_PRESETS_INTERNAL_MODULE) + "\nLeads=" + source +
                           "/Leads\nPads=" + other + "/Pads\nUser=" + userMenu + "\n";
    EXPECT_EQ(RunPython(check, {}, reply.dump()).out, expected);

    const std::string external = MakeTempDir("ext") + "/Ext.xps";
    WriteFile(external, PresetFileText(PresetXML("E", 1, 2)));
    // This part is about the location of the file, so opening it is kept from loading a preset as
    // well.
    m.SetOpenUserExternalFileLoadsFirstPreset(false);
    ASSERT_EQ(m.UserExternalPresetFile_Open(rig.Pub(), tl::FM::ZCStPath(external.c_str())), 0);
    // A fresh reply, so entries left from the first call cannot pass for results of the second.
    reply = nlohmann::json();
    ASSERT_EQ(m.PrepareJsonLoadMenu(reply, rig.Pub()), 0);
    // "Default" sorts before "Factory", so its line goes in front and the rest stays as it was.
    expected = "Default=" + external + "\n" + expected;
    EXPECT_EQ(RunPython(check, {}, reply.dump()).out, expected);
}

TEST(PresetBrowserOps, SaveToANewFileAndIntoAnExistingOne)
{
    ManagerRig rig("Saver");
    CPresetsManager& m = rig.Manager();
    const std::string dir = MakeTempDir("save");
    // Values unlike the starting 1 and 1, so the file shows that the current state was saved.
    rig.Set(11, 22);
    // The file name comes without an extension; the save adds ".xps", which gives Mine.xps in the
    // given folder.
    const nlohmann::json request =
        Request("{'saveLocation': 'file', 'fileLocation': '" + dir + "', 'fileName': 'Mine', 'presetName': 'P'}");
    ASSERT_EQ(m.SavePresetFromHTML(rig.Pub(), request), 0);
    EXPECT_EQ(FileContents(dir + "/Mine.xps"), "P: 11 22\n");
    // A save also renames the current setup, makes the new file the user external file and makes
    // the saved preset the current one.
    EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "P");
    EXPECT_EQ(std::string(m.GetUserExternalPresetsFile().c_str()), dir + "/Mine.xps");
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "P");
    // The template is back at its default.
    EXPECT_NE(std::string(m.GetPresetFileTemplate().c_str()), dir + "/Mine.xps");

    // Into the same file: its other presets stay; a name python escaped arrives whole.
    rig.Set(33, 44);
    // Python reads the escape as one character, json.dumps writes it as an ASCII escape again, and
    // the JSON parser turns that into the UTF-8 bytes C3 A9. The file and the setup name must both
    // hold those two bytes. The call goes straight to the new-file operation, which adds to the
    // file when it already exists.
    ASSERT_EQ(m.SaveToNewFileHTML(rig.Pub(), Request("{'saveLocation': 'file', 'fileLocation': '" + dir +
                                                     "', 'fileName': 'Mine', 'presetName': 'Caf\\u00e9'}")),
              0);
    EXPECT_EQ(FileContents(dir + "/Mine.xps"), "P: 11 22\nCaf\xC3\xA9: 33 44\n");
    EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "Caf\xC3\xA9");
}

TEST(PresetBrowserOps, BadRequestsTouchNothing)
{
    ManagerRig rig("Bad");
    CPresetsManager& m = rig.Manager();
    const std::string dir = MakeTempDir("bad");
    // Serves twice: it is the one entry the folder may hold after each request, and it is a path
    // that exists but is not a folder.
    WriteFile(dir + "/afile", "x");
    // A setup name to recognise later: a successful save would replace it with the preset's name.
    rig.alg->SetSetupName("Before", tl::eSetupA);
    const std::string at = "'fileLocation': '" + dir + "', ";
    // Two kinds of refusal. A field that is missing or is not a string gives eValueNotFound, as
    // does a request that is an array. Fields that are all present but hold an unusable name or
    // folder give eFMWrongParameters. The name with \x00 must be refused as a whole, not cut to
    // "a", and the folder ending in "/sub/.." is refused although it leads back to the existing
    // folder by its text.
    const struct {
        std::string request;
        int result;
    } cases[] = {
        {"{'fileLocation': '" + dir + "', 'fileName': 'M', 'presetName': 'P'}", tl::eValueNotFound},
        {"{'saveLocation': 'file', " + at + "'presetName': 'P'}", tl::eValueNotFound},
        {"{'saveLocation': 'file', " + at + "'fileName': 'M'}", tl::eValueNotFound},
        {"{'saveLocation': 'file', 'fileName': 'M', 'presetName': 'P'}", tl::eValueNotFound},
        {"{'saveLocation': 'file', " + at + "'fileName': 7, 'presetName': 'P'}", tl::eValueNotFound},
        {"{'saveLocation': 'file', " + at + "'fileName': 'M', 'presetName': None}", tl::eValueNotFound},
        {"{'saveLocation': 1, " + at + "'fileName': 'M', 'presetName': 'P'}", tl::eValueNotFound},
        {"{'saveLocation': 'menu'}", tl::eValueNotFound},
        {"['saveLocation', 'file']", tl::eValueNotFound},
        {"{'saveLocation': 'file', " + at + "'fileName': '../M', 'presetName': 'P'}", tl::eFMWrongParameters},
        {"{'saveLocation': 'file', " + at + "'fileName': 'a/b', 'presetName': 'P'}", tl::eFMWrongParameters},
        {"{'saveLocation': 'file', " + at + "'fileName': '..', 'presetName': 'P'}", tl::eFMWrongParameters},
        {"{'saveLocation': 'file', " + at + "'fileName': '', 'presetName': 'P'}", tl::eFMWrongParameters},
        {"{'saveLocation': 'file', " + at + "'fileName': 'a\\x00b', 'presetName': 'P'}", tl::eFMWrongParameters},
        {"{'saveLocation': 'file', 'fileLocation': 'relative', 'fileName': 'M', 'presetName': 'P'}",
         tl::eFMWrongParameters},
        {"{'saveLocation': 'file', 'fileLocation': '" + dir + "/sub/..', 'fileName': 'M', 'presetName': 'P'}",
         tl::eFMWrongParameters},
        {"{'saveLocation': 'file', 'fileLocation': '" + dir + "/none', 'fileName': 'M', 'presetName': 'P'}",
         tl::eFMWrongParameters},
        {"{'saveLocation': 'file', 'fileLocation': '" + dir + "/afile', 'fileName': 'M', 'presetName': 'P'}",
         tl::eFMWrongParameters},
    };
    // The same folder and rig serve all cases, so a file left by one request would also show up in
    // the checks of those after it.
    for (const auto& c : cases) {
        EXPECT_EQ(m.SavePresetFromHTML(rig.Pub(), Request(c.request)), c.result) << c.request;
        EXPECT_EQ(Listing(dir), (std::vector<std::string>{"afile"})) << c.request;
        EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "Before") << c.request;
    }
    // A file that cannot be created: -1002.
    if (geteuid() != 0) {
        // Root may write whatever the permission bits say, so the refusal can be provoked just for
        // other users.
        const std::string locked = MakeTempDir("locked");
        // Mode 0500 lets the owner list and enter the folder but not create anything in it, so the
        // checks of the request pass and the creation itself fails.
        ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
        // This request has no 'saveLocation': that field chooses between operations in
        // SavePresetFromHTML, and the operation called here does without it.
        EXPECT_EQ(m.SaveToNewFileHTML(
                      rig.Pub(), Request("{'fileLocation': '" + locked + "', 'fileName': 'M', 'presetName': 'P'}")),
                  tl::eFMFileNotFound);
        EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "Before");
        // Write permission comes back so that the temporary folder can be deleted later.
        chmod(locked.c_str(), 0700);
    }
}

TEST(PresetBrowserOps, AddingATakenNameSavesUnderTheNextUniqueName)
{
    ManagerRig rig("Adder");
    CPresetsManager& m = rig.Manager();
    const std::string dir = MakeTempDir("add");
    const std::string file = dir + "/Some.xps";
    WriteFile(file, PresetFileText(PresetXML("A", 1, 2) + PresetXML("B", 3, 4)));
    // Neither preset in the file has these values, so each preset added below can be told from the
    // old ones.
    rig.Set(50, 60);
    // "A" is taken and the old preset must not be overwritten, so the number 1 is added to the
    // name. The current preset and the setup name take the name really used, not the one asked
    // for.
    ASSERT_EQ(m.AddPresetToFile(rig.Pub(), tl::ZCFixedString<127>("A"), tl::FM::ZCStPath(file.c_str())), 0);
    EXPECT_EQ(FileContents(file), "A: 1 2\nB: 3 4\nA 1: 50 60\n");
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "A 1");
    // Indexes count from 0: A is 0, B is 1, and the added preset goes to the end as 2.
    EXPECT_EQ(m.GetCurrentPreset().GetPresetIndex(), 2u);
    EXPECT_STREQ(rig.alg->GetSetupName(tl::eSetupA).c_str(), "A 1");
    ASSERT_EQ(m.AddPresetToFile(rig.Pub(), tl::ZCFixedString<127>("C"), tl::FM::ZCStPath(file.c_str())), 0);
    EXPECT_EQ(FileContents(file), "A: 1 2\nB: 3 4\nA 1: 50 60\nC: 50 60\n");

    // Into the user menu file through a page request of another location.
    rig.Set(7, 8);
    // For 'menu' the preset name is enough, with no folder or file name. Sending the same request
    // twice shows that unique names are made here too: "C", then "C 1".
    ASSERT_EQ(m.SavePresetFromHTML(rig.Pub(), Request("{'saveLocation': 'menu', 'presetName': 'C'}")), 0);
    ASSERT_EQ(m.SavePresetFromHTML(rig.Pub(), Request("{'saveLocation': 'menu', 'presetName': 'C'}")), 0);
    EXPECT_EQ(FileContents(m.GetUserMenuPresetsFile().c_str()), "C: 7 8\nC 1: 7 8\n");

    // Only complete ".xps" paths without "..".
    const std::string before = ReadFile(file);
    // In turn: a path that is not absolute, another extension, ".xps" not at the end, and an
    // extension with no name before it.
    for (const std::string& bad : {std::string("Some.xps"), dir + "/Some.yps", dir + "/Some.xps.bak", dir + "/.xps"}) {
        const tl::FM::ZCStPath path(bad.c_str());
        EXPECT_EQ(m.AddPresetToFile(rig.Pub(), tl::ZCFixedString<127>("Z"), path), tl::eFMWrongParameters) << bad;
        EXPECT_EQ(m.RemovePresetFromFile(rig.Pub(), tl::ZCFixedString<127>("A"), path), tl::eFMWrongParameters) << bad;
        // No dialog input is queued, so the path has to be refused before the user is asked for a
        // new name.
        EXPECT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("A"), path), tl::eFMWrongParameters) << bad;
    }
    EXPECT_EQ(ReadFile(file), before);

    // Taking out B leaves the order and values of the others alone; removing it a second time is
    // an error and not a silent success.
    ASSERT_EQ(m.RemovePresetFromFile(rig.Pub(), tl::ZCFixedString<127>("B"), tl::FM::ZCStPath(file.c_str())), 0);
    EXPECT_EQ(FileContents(file), "A: 1 2\nA 1: 50 60\nC: 50 60\n");
    EXPECT_EQ(m.RemovePresetFromFile(rig.Pub(), tl::ZCFixedString<127>("B"), tl::FM::ZCStPath(file.c_str())),
              tl::ePresetInfoNotFound);
}

TEST(PresetBrowserOps, RenameKeepsThePresetsValuesAndNeverLosesIt)
{
    ManagerRig rig("Renamer");
    CPresetsManager& m = rig.Manager();
    const std::string file = MakeTempDir("ren") + "/R.xps";
    WriteFile(file, PresetFileText(PresetXML("A", 10, 20) + PresetXML("B", 30, 40)));
    const tl::FM::ZCStPath path(file.c_str());
    // The plug-in holds values that no preset of the file has, so a rename that saved the current
    // state instead of the stored preset would show up as 77 88.
    rig.Set(77, 88);
    // Empties the dialog records, so that the check at the end sees the dialogs of this test
    // alone.
    P::ResetDialogs();

    TypeName("Renamed");
    ASSERT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("A"), path), 0);
    // The renamed preset moves to the end of the file with its values, while B comes first.
    EXPECT_EQ(FileContents(file), "B: 30 40\nRenamed: 10 20\n");
    // The plug-in's state is not what a rename writes.
    EXPECT_EQ(rig.RW(0), 77);

    // A taken name is made unique; the preset keeps its values.
    TypeName("B");
    // "B" belongs to the other preset, so the renamed one becomes "B 1" and its 10 20 goes with
    // it.
    ASSERT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("Renamed"), path), 0);
    EXPECT_EQ(FileContents(file), "B: 30 40\nB 1: 10 20\n");

    // The same name, a cancel and a missing preset change nothing.
    const std::string before = ReadFile(file);
    // A preset's own name does not count as taken by another. Otherwise B would be renamed
    // although the user kept its name.
    TypeName("B");
    EXPECT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("B"), path), 0);
    // Text is typed before button 1017 cancels, so the typed name must be dropped and not applied.
    P::PushInputStep(P::InputStep::Text("X"));
    P::PushInputStep(P::PressDialogButton(1017));
    EXPECT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("B"), path), tl::eUserCanceled);
    // An answer is ready in the queue, so the result has to come from the missing preset and not
    // from a cancelled dialog.
    TypeName("Y");
    EXPECT_EQ(m.RenamePresetInFile(rig.Pub(), tl::ZCFixedString<127>("Gone"), path), tl::ePresetInfoNotFound);
    EXPECT_EQ(ReadFile(file), before);
    // The dialog starts from an empty text each time.
    for (const P::DialogRecord& record : P::DialogRecords())
        for (const auto& [id, text] : record.itemTexts)
            if (id == 1018) {
                // Item 1018 is the field for the name. The old name is not offered in it, unlike
                // the name dialog for saving, which starts from the name it is given.
                EXPECT_EQ(text, "");
            }
}

TEST(PresetBrowserOps, YamlTreesReadByPyYAML)
{
    ManagerRig rig("Yaml");
    CPresetsManager& m = rig.Manager();
    // Runs one tree operation on a new emitter, stores its return code in result and returns a
    // copy of the text, since the emitter's buffer ends with the lambda. Check result after the
    // call and before the next one, which overwrites it.
    const auto emitted = [](const std::function<int(YAML::Emitter&)>& make, int& result) {
        YAML::Emitter out;
        result = make(out);
        return std::string(out.c_str());
    };
    // Going through PyYAML and back to JSON compares the tree itself, so the quoting and layout
    // chosen by the emitter do not matter.
    const std::string load = "import sys, yaml, json\nprint(json.dumps(yaml.safe_load(sys.stdin.read())))\n";
    // Starts at a value that no check expects.
    int result = -1;

    // No factory presets, no user external presets: nothing at all; dynamic presets never emit.
    EXPECT_EQ(emitted([&](YAML::Emitter& o) { return m.MakeYaml_FactoryPresets(o); }, result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(emitted([&](YAML::Emitter& o) { return m.MakeYaml_UserExternalPresetFile(o); }, result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(emitted([&](YAML::Emitter& o) { return m.MakeYaml_DynamicPresets(o, rig.Pub()); }, result), "");
    EXPECT_EQ(result, 0);
    // Having no presets for the menu is a normal state with code 0, unlike the unreadable file at
    // the end of this test.
    EXPECT_EQ(emitted([&](YAML::Emitter& o) { return m.MakeYaml_UserMenuPresetFile(o, rig.Pub()); }, result), "");
    EXPECT_EQ(result, 0);

    const std::string dir = MakeTempDir("yaml");
    // Groups are mixed and out of order on purpose: loose A and D stand apart, as do B and C of
    // "Pads", so the tree must gather and sort them.
    WriteFile(dir + "/f.xps",
              PresetFileText(PresetXML("A", 1, 2) + PresetXML("B", 1, 2, "Pads") + PresetXML("Z", 1, 2, "Bass") +
                             PresetXML("C", 1, 2, "Pads") + PresetXML("D", 1, 2)));
    ASSERT_EQ(m.ReadFactoryPresetFromFile(rig.Pub(), (dir + "/f.xps").c_str(), true, false), 0);
    const std::string factory = emitted([&](YAML::Emitter& o) { return m.MakeYaml_FactoryPresets(o); }, result);
    EXPECT_EQ(result, 0);
    // The loose presets stand between Bass and Pads, not at the front. That is the order groups
    // get when sorted by name with the loose presets placed as the group "DEFAULT": Bass, DEFAULT,
    // Pads. Within "Pads" and among the loose ones, the order of the file is also the order of the
    // names.
    EXPECT_EQ(Strip(RunPython(load, {}, factory).out),
              R"({"Factory Presets": [{"Bass": ["Z"]}, "A", "D", {"Pads": ["B", "C"]}]})");

    // The documented example tree, through the tree operation itself.
    WriteFile(dir + "/e.xps",
              PresetFileText(PresetXML("A", 1, 2) + PresetXML("B", 1, 2, "Pads") + PresetXML("C", 1, 2, "Pads")));
    m.SetOpenUserExternalFileLoadsFirstPreset(false);
    ASSERT_EQ(m.UserExternalPresetFile_Open(rig.Pub(), tl::FM::ZCStPath((dir + "/e.xps").c_str())), 0);
    // The open was told not to load a preset; this call brings in the list of presets before the
    // tree is made from it.
    ASSERT_EQ(m.UserExternalPresetFile_LoadPresets(rig.Pub()), 0);
    const std::string user = emitted([&](YAML::Emitter& o) { return m.MakeYaml_UserExternalPresetFile(o); }, result);
    EXPECT_EQ(Strip(RunPython(load, {}, user).out), R"({"User Presets": ["A", {"Pads": ["B", "C"]}]})");

    // The user menu file is read anew.
    WriteFile(m.GetUserMenuPresetsFile().c_str(), PresetFileText(PresetXML("M", 1, 2, "DEFAULT")));
    const std::string menu =
        emitted([&](YAML::Emitter& o) { return m.MakeYaml_UserMenuPresetFile(o, rig.Pub()); }, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Strip(RunPython(load, {}, menu).out), R"({"Default Presets": ["M"]})");
    // Replaces the good file with one that cannot be parsed. The operation must return an error
    // and emit nothing, rather than repeat the tree with M from before.
    WriteFile(m.GetUserMenuPresetsFile().c_str(), "not xml");
    EXPECT_EQ(emitted([&](YAML::Emitter& o) { return m.MakeYaml_UserMenuPresetFile(o, rig.Pub()); }, result), "");
    EXPECT_EQ(result, tl::ePresetFileProblem);
}
