/*
 * Exercises feature flags read from YAML, the search for diagnostics folders, the opening of a
 * help PDF and the file dialog for impulse responses. The tests build real files and folders,
 * mostly in temporary places, and then compare the answers and paths that come back. Two of them
 * also use the preferences folder of the user domain, which outlives a test, so they remove what
 * they put there. Shell and dialog calls are checked through recorded requests.
 */
#include "files/ZCStPath.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZCFeatureFlagsScanner.h"

#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TOLVA_NAMESPACE;
namespace fs = std::filesystem;

namespace {

// Writes FeatureFlags.yaml with PyYAML from a python literal.
void WriteFlagsWithPyYAML(const std::string& path, const std::string& pythonValue)
{
    // The path travels as a program argument and needs no quoting, while pythonValue is pasted
    // into the source and must be a valid Python literal.
    const tolva_test::ProcessResult r =
        tolva_test::RunPython("import sys, yaml\nopen(sys.argv[1], 'w').write(yaml.safe_dump(" + pythonValue +
                                  ", default_flow_style=False))\n",
                              {path});
    // A fatal assertion in a helper returns from the helper only; the calling test carries on.
    ASSERT_EQ(r.status, 0) << r.out;
}

} // namespace

TEST(FeatureFlags, ValuesFromAFileWrittenByPyYAML)
{
    const std::string dir = tolva_test::MakeTempDir("flags");
    const std::string file = dir + "/FeatureFlags.yaml";
    // Quoted texts survive PyYAML as texts; booleans become true/false.
    WriteFlagsWithPyYAML(file, "{'FeatureFlags': {'A': 'on', 'B': 'Off', 'C': 'maybe', 'D': True, 'E': False,"
                               " 'F': 'YES', 'N': {'x': 1}}, 'Other': 1}");
    ZCFeatureFlagsScanner dummy; // the default folder is created
    ZCFeatureFlagsScanner flags{FM::ZCStPath(file.c_str())};
    ASSERT_TRUE(flags.FileExisted());
    // Recognized words win over the default in any of the letter cases used here: 'on' gives true
    // against false, 'Off' gives false against true. An unknown word, a nested map or a missing
    // name yields the default, which is why C appears with both defaults.
    struct Case {
        const char* name;
        bool def;
        bool expected;
    } cases[] = {{"A", false, true}, {"B", true, false}, {"C", false, false},
                 {"C", true, true},  {"D", false, true}, {"E", true, false},
                 {"F", false, true}, {"N", true, true},  {"Missing", true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(flags.IsFeatureFlagEnabled(c.name, c.def), c.expected) << c.name << " " << c.def;
    EXPECT_EQ(flags.GetFeatureValue("A", "dflt"), "on");
    // N holds a map and not a text, so the caller's default comes back.
    EXPECT_EQ(flags.GetFeatureValue("N", "dflt"), "dflt");

    // Unquoted On/off written by hand are texts too.
    tolva_test::WriteFile(file, "FeatureFlags:\n  G: On\n  H: off\n");
    // The scanner was built before this text was written, so a lookup goes by the present contents
    // of the file.
    EXPECT_TRUE(flags.IsFeatureFlagEnabled("G", false));
    EXPECT_FALSE(flags.IsFeatureFlagEnabled("H", true));

    // An unclosed list, a sequence at the top level and a number in place of the map. Both
    // defaults are tried because a remembered "G: On" would pass the first check and fail the
    // second.
    for (const char* broken : {"FeatureFlags: [unclosed\n", "- a\n- b\n", "FeatureFlags: 3\n"}) {
        tolva_test::WriteFile(file, broken);
        EXPECT_TRUE(flags.IsFeatureFlagEnabled("G", true)) << broken;
        EXPECT_FALSE(flags.IsFeatureFlagEnabled("G", false)) << broken;
    }
}

TEST(FeatureFlags, DefaultFileInThePreferencesFolderIsCheckedOnce)
{
    FM::ZCStPath folder(eUserDomain, eTolvaPreferencesFolder);
    const std::string file = std::string(folder.GetPosixPathString().c_str()) + "/FeatureFlags.yaml";
    // A file left from an earlier run would make FileExisted true below.
    fs::remove(file);
    ZCFeatureFlagsScanner before;
    EXPECT_EQ(before.GetPath().GetPosixPathString(), file.c_str());
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_FALSE(before.FileExisted());
    tolva_test::WriteFile(file, "FeatureFlags:\n  Late: On\n");
    // Whether the default file exists is settled at construction: this scanner ignores the file
    // written since, while a new one finds it.
    EXPECT_FALSE(before.IsFeatureFlagEnabled("Late", false));
    ZCFeatureFlagsScanner after;
    EXPECT_TRUE(after.IsFeatureFlagEnabled("Late", false));
    fs::remove(file);
}

TEST(DiagnosticsFolders, CandidatesInOrder)
{
    const std::string root = tolva_test::MakeTempDir("diag");
    const std::string base = root + "/a/Plug-Ins V10/b/c";
    fs::create_directories(base);
    FM::ZCStPath basePath(base.c_str());
    // A recognizable value shows that a failed search leaves the output path alone.
    FM::ZCStPath found("/kept");
    EXPECT_FALSE(Utils::ObtainSpecificDiagnosticsFolder(basePath, "zero_seed", found));
    EXPECT_EQ(found.GetPosixPathString(), "/kept");

    // Found in turn, from the last candidate to the first.
    FM::ZCStPath prefs(eUserDomain, eTolvaPreferencesFolder);
    const std::string candidates[] = {
        std::string(prefs.GetPosixPathString().c_str()) + "/Diagnostics/zero_seed",
        root + "/a/Plug-Ins V10/Diagnostics/zero_seed",         // ../../Diagnostics
        root + "/a/Plug-Ins V10/b/Diagnostics/zero_seed",       // ../Diagnostics
        root + "/a/Plugins/Diagnostics/zero_seed",              // ../../../Plugins/Diagnostics
        root + "/a/Plug-Ins V10/Plugins/Diagnostics/zero_seed", // ../../Plugins/Diagnostics
    };
    // Folders made in earlier rounds stay in place, so each round has to prefer the new candidate
    // over all those before it. This proves the order and not just that each place is searched.
    for (const std::string& c : candidates) {
        fs::create_directories(c);
        ASSERT_TRUE(Utils::ObtainSpecificDiagnosticsFolder(basePath, "zero_seed", found)) << c;
        EXPECT_EQ(found.GetPosixPathString(), c.c_str());
    }
    EXPECT_TRUE(Utils::IsExistSpecificDiagnosticsFolder(basePath, "zero_seed"));
    // The first candidate lies in the preferences folder, outside the temporary tree, and would
    // otherwise remain after the test.
    for (const std::string& c : candidates)
        fs::remove_all(c);

    // Without "Plug-Ins V" in the base the "../Diagnostics" places are not tried.
    const std::string plain = root + "/x/y/z";
    // Seen from x/y/z this is "../Diagnostics", so the name exists there and is still not found.
    fs::create_directories(root + "/x/y/Diagnostics/EnableTolvaEditMode");
    fs::create_directories(plain);
    EXPECT_FALSE(Utils::IsExistSpecificDiagnosticsFolder(FM::ZCStPath(plain.c_str()), "EnableTolvaEditMode"));
    fs::create_directories(root + "/x/Plugins/Diagnostics/EnableTolvaEditMode");
    fs::create_directories(root + "/Plugins/Diagnostics/EnableTolvaEditMode");
    // A file of that name is no folder.
    tolva_test::WriteFile(root + "/x/Plugins/Diagnostics/generic_multicore_processor", "");
    EXPECT_TRUE(Utils::IsExistSpecificDiagnosticsFolder(FM::ZCStPath(plain.c_str()), "EnableTolvaEditMode"));
    EXPECT_FALSE(Utils::IsExistSpecificDiagnosticsFolder(FM::ZCStPath(plain.c_str()), "generic_multicore_processor"));
}

#include "platform/PlatformDesktop.h"
#include "platform/PlatformFileDialogs.h"

TEST(HelpFile, OpensThePdfOfTheBundleOnly)
{
    const std::string bundle = tolva_test::MakeTempDir("help") + "/Plug.bundle";
    fs::create_directories(bundle + "/Contents/Resources");
    tolva_test::WriteFile(bundle + "/Contents/Resources/Manual.pdf", "%PDF-1.4");
    // Lies one level above Resources, so "../Secret" below names a real file and must be refused
    // for its form, not for being absent.
    tolva_test::WriteFile(bundle + "/Contents/Secret.pdf", "%PDF-1.4");
    tolva_test::PlatformScope platform;
    const Platform::RecordingShellOpen& shell = platform.ShellOpen();
    FM::ZCStPath path(bundle.c_str());
    EXPECT_EQ(Utils::LaunchHelpFile(path, "Manual"), 0);
    EXPECT_EQ(Utils::LaunchHelpFile(path, "Missing"), eFMFileNotFound);
    for (const char* bad : {"../Secret", "..", "a/b", "a\\b", ""})
        EXPECT_EQ(Utils::LaunchHelpFile(path, bad), eFMWrongParameters) << bad;
    // Seven calls were made and only the first may reach the shell; a missing file or a refused
    // name must open nothing.
    ASSERT_EQ(shell.targets.size(), 1u);
    EXPECT_EQ(shell.targets[0], bundle + "/Contents/Resources/Manual.pdf");
}

TEST(IRFileDialog, AsksForWavAndIRFiles)
{
    Platform::ScriptedFileDialogs& dialogs = Platform::GetScriptedFileDialogs();
    const std::string dir = tolva_test::MakeTempDir("ir");
    tolva_test::WriteFile(dir + "/room.wav", "RIFF");
    // The scripted answers are used in order: the first browse gets the file, the second is
    // cancelled.
    dialogs.Choose(dir + "/room.wav");
    dialogs.Cancel();
    FM::ZCStPath chosen, start(dir.c_str());
    EXPECT_EQ(Utils::CustomBrowseIRFile("", start, chosen, nullptr), 0);
    EXPECT_EQ(chosen.GetPosixPathString(), (dir + "/room.wav").c_str());
    EXPECT_EQ(Utils::CustomBrowseIRFile("Pick one", start, chosen, nullptr), eUserCanceled);
    const std::vector<Platform::FileDialogRequest> requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // An empty title is replaced by the default one, while a given title is passed on as it is.
    EXPECT_EQ(requests[0].title, "Select Impulse Response");
    EXPECT_EQ(requests[1].title, "Pick one");
    EXPECT_EQ(requests[0].defaultFolder, dir);
    ASSERT_EQ(requests[0].filters.size(), 2u);
    EXPECT_NE(requests[0].filters[0].pattern.find("wav"), std::string::npos);
    EXPECT_NE(requests[0].filters[1].pattern.find("tir"), std::string::npos);
}
