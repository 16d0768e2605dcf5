// The presets manager of an instance: settings folder and files, loading,
// stepping, factory and user external presets, the default preset and host
// chunks.
#include "ManagerRig.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "presets/CPresetsManager.h"
#include "support/TestEnvironment.h"
#include "support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace P = tl::Platform;
using Preset::CPresetsManager;
using namespace tolva_test;

namespace {

// The name has to match the one given to ManagerRig, because the manager looks for its factory
// file under the plug-in's name. A rig made without a name goes with the default, Tst.
std::string FactoryFile(const char* name = "Tst")
{
    return SettingsFolder() + "/" + name + " Factory Settings.xps";
}

// Call this before the first rig.Manager(), since the manager makes an empty factory file when it
// finds none. A failed ASSERT leaves only this helper, so the calling test still goes on.
void WriteFactory(const std::string& body, const char* name = "Tst")
{
    ASSERT_EQ(RunProgram({"mkdir", "-p", SettingsFolder()}).status, 0);
    WriteFile(FactoryFile(name), PresetFileText(body));
}

bool FM_Exists(const std::string& path)
{
    // lstat looks at the link itself, so a link counts as existing even when its target is gone.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads the written files with an independent XML parser instead of the library's own. Python's
// print ends its output with a line break, which is why the expected strings end in one. On a
// failed script the output is still returned, after being added to the failure message.
std::string PythonOut(const std::string& script, const std::vector<std::string>& args)
{
    const ProcessResult r = RunPython(script, args);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

} // namespace

// Code that calls these operations through the vtable depends on their positions, so a virtual
// function inserted, removed or moved among them has to fail here. New ones belong after the last
// entry.
TEST(PresetsManager, VirtualOperationsKeepTheirOrder)
{
    using M = CPresetsManager;
    const long slots[] = {
        Slot(&M::Init),
        Slot(&M::LoadPresetMenu),
        Slot(&M::SavePresetMenu),
        Slot(&M::SetUserExternalPresetsFile),
        Slot(&M::UserExternalPresetFile_LoadPresets),
        Slot(&M::UserExternalPresetFile_Open),
        Slot(&M::SetOpenUserExternalFileLoadsFirstPreset),
        Slot(&M::UserExternalPresetFile_Close),
        Slot(&M::GetSaveDirectoryDefaultPath),
        Slot(&M::SaveMenu_PreparePresetUniqueName),
        Slot(&M::SaveMenu_SaveToNewFile),
        Slot(&M::PrepareJsonLoadMenu),
        Slot(&M::SavePresetFromHTML),
        Slot(&M::SaveToNewFileHTML),
        Slot(&M::AddPresetToFile),
        Slot(&M::RemovePresetFromFile),
        Slot(&M::RenamePresetInFile),
        Slot(&M::SaveMenu_CopyPreset),
        Slot(&M::LoadMenu_PastePreset),
        Slot(&M::SaveAsDefaultPreset),
        Slot(&M::LoadDefaultPreset),
        Slot(&M::MakeMenu_DefaultSavePopupItem),
        Slot(&M::MakeMenu_SaveToFileAsPopupItem),
        Slot(&M::SaveMenu_ExecuteSelectedPopupMenuItem),
        Slot(&M::SaveMenu_PrepareMenu),
        Slot(&M::SaveMenu_SaveActiveSetup),
        Slot(&M::SaveMenu_SaveToFileAs),
        Slot(&M::SaveMenu_SaveAsUserMenuPreset),
        Slot(&M::MakeMenu_UserMenuPresetFile),
        Slot(&M::MakeMenu_OpenPresetFile),
        Slot(&M::MakeMenu_UserExternalPresetFile),
        Slot(&M::MakeMenu_FactoryPresets),
        Slot(&M::MakeMenu_DynamicPresets),
        Slot(&M::MakeMenu_PastePreset),
        Slot(&M::MakeYaml_FromPresetsTree),
        Slot(&M::MakeYaml_UserMenuPresetFile),
        Slot(&M::MakeYaml_DynamicPresets),
        Slot(&M::MakeYaml_UserExternalPresetFile),
        Slot(&M::MakeYaml_FactoryPresets),
        Slot(&M::LoadMenu_ExecuteSelectedPopupMenuItem),
        Slot(&M::LoadMenu_PrepareMenu),
        Slot(&M::LoadMenu_LoadPreset),
        Slot(&M::LoadMenu_DeletePreset),
        Slot(&M::LoadMenu_LoadPluginSpecificPreset),
        Slot(&M::ComputePresetIndex),
        Slot(&M::GetPresetsVecAndIndexForFactoryAndDynamicFactorySections),
        Slot(&M::LoadMenu_IterateDynamicFactoryPresetsFiles),
        Slot(&M::LoadPresetToPlugin),
        Slot(&M::SavePresetFromPlugin),
        Slot(&M::LoadPresetFromCurrentPresetSection),
        Slot(&M::LoadMenu_OpenUserExternalPresetsFile),
    };
    // Catches an entry dropped from the end of the list, which the loop below would not notice.
    // Position 0 is left to the destructor, so Init at index 0 must answer 1 and the last entry,
    // at index 50, must answer 51.
    ASSERT_EQ(std::size(slots), 51u); // with the destructor, 52
    for (size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], long(i + 1)) << i;
    // The shell's operations come after them.
    EXPECT_GT(Slot(&M::SetActiveSetup), 51);
    EXPECT_GT(Slot(&M::ReadFactoryPresetFromFile), 51);
}

TEST(PresetsManager, ComputePresetIndexWrapsBothWays)
{
    CPresetsManager manager;
    // An index of -1 means that no preset is chosen: forward gives 0 and back gives the last, 2 of
    // 3. An index past the end, such as 7 of 3, gives 0 in both directions. With a single preset
    // the answer stays 0.
    const struct {
        int32_t index;
        bool forward;
        int32_t count, expected;
    } cases[] = {
        {-1, true, 3, 0}, {-1, false, 3, 2}, {0, true, 3, 1},  {2, true, 3, 0},  {0, false, 3, 2},
        {1, false, 3, 0}, {7, true, 3, 0},   {7, false, 3, 0}, {-1, true, 1, 0}, {0, false, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.ComputePresetIndex(c.index, c.forward, c.count), c.expected)
            << c.index << " " << c.forward << " " << c.count;
}

TEST(PresetsManager, ConstructionMakesTheSettingsFolderAndAnEmptyFactoryFile)
{
    ManagerRig rig;
    // Making the rig must not touch the disk; the folder appears with the first call of Manager().
    ASSERT_FALSE(FM_Exists(SettingsFolder()));
    CPresetsManager& manager = rig.Manager();
    EXPECT_EQ(manager.GetNumFactoryPresets(), 0u);
    const std::string out = PythonOut("import os,sys,xml.etree.ElementTree as E\n"
                                      "print(os.path.isdir(sys.argv[1]), sorted(os.listdir(sys.argv[1])))\n"
                                      "r=E.parse(sys.argv[1]+'/Tst Factory Settings.xps').getroot()\n"
                                      "print(r.tag, r.get('version'), len(r))\n",
                                      {SettingsFolder()});
    // The factory file is the only entry, so the user menu, default preset and clipboard files
    // checked below are so far only paths. The root has no children, which matches the count of 0
    // presets.
    EXPECT_EQ(out, "True ['Tst Factory Settings.xps']\nPresetXMLTree 2 0\n");
    const Preset::CPresetsFileInfo factory = manager.GetFactoryPresetsFile();
    EXPECT_TRUE(factory.IsReadOnlySource());
    EXPECT_EQ(factory.GetSection(), Preset::eFactorySection);
    EXPECT_EQ(factory.GetFormat(), Preset::eXPSFile);
    EXPECT_EQ(std::string(manager.GetUserMenuPresetsFile().c_str()), SettingsFolder() + "/Tst Settings.xps");
    EXPECT_EQ(manager.GetUserMenuPresetsFile().GetSection(), Preset::eUserMenuSection);
    EXPECT_EQ(std::string(manager.GetDefaultPresetFile().c_str()), SettingsFolder() + "/Tst Default Preset.xps");
    EXPECT_EQ(manager.GetDefaultPresetFile().GetSection(), Preset::eUserFileSection);
    // A std::string must not be built from a null pointer, so XDG_DESKTOP_DIR has to be set in the
    // environment before this line runs.
    EXPECT_EQ(std::string(manager.GetPresetFileTemplate().c_str()),
              std::string(std::getenv("XDG_DESKTOP_DIR")) + "/Tst setups.xps");
    EXPECT_EQ(manager.GetPresetFileTemplate().GetFormat(), Preset::eXPSFile);
    tl::FM::ZCStPath clipboard;
    EXPECT_EQ(CPresetsManager::CreatePathToClipboardPresetFile(rig.Pub(), clipboard), 0);
    EXPECT_EQ(std::string(clipboard.c_str()), SettingsFolder() + "/Preset-Clipboard.yps");
    // The filter was not asked: there is no first preset.
    EXPECT_TRUE(rig.alg->queries.empty());
}

TEST(PresetsManager, FactoryFileComesFromOneFolderUpOrIsMissingBehindAFile)
{
    {
        // A factory file left one folder above the settings folder is copied in.
        const std::string above = SettingsFolder().substr(0, SettingsFolder().rfind('/'));
        // Only the parent folder is made here; the settings folder is left to the manager.
        ASSERT_EQ(RunProgram({"mkdir", "-p", above}).status, 0);
        WriteFile(above + "/Up Factory Settings.xps", PresetFileText(PresetXML("A", 3, 4) + PresetXML("B", 5, 6)));
        ManagerRig rig("Up");
        EXPECT_EQ(rig.Manager().GetNumFactoryPresets(), 2u);
        // Compares the raw bytes, so the file has to be copied as it is and not read and written
        // anew.
        EXPECT_EQ(PythonOut("import sys\nprint(open(sys.argv[1],'rb').read()==open(sys.argv[2],'rb').read())\n",
                            {above + "/Up Factory Settings.xps", FactoryFile("Up")}),
                  "True\n");
        // The filter heard of the first factory preset once.
        EXPECT_EQ(rig.alg->queries, (std::vector<std::string>{"0 A 0"}));
    }
    {
        // A link to a folder serves as the settings folder.
        const std::string target = MakeTempDir("settings");
        const std::string folder = SettingsFolder();
        // The old folder has to go first, because ln -s would otherwise put the link inside it
        // instead of in its place.
        ASSERT_EQ(RunProgram({"rm", "-rf", folder}).status, 0);
        ASSERT_EQ(RunProgram({"ln", "-s", target, folder}).status, 0);
        ManagerRig rig("Linked");
        tl::FM::ZCStPath path;
        EXPECT_EQ(CPresetsManager::CreatePathToPluginSettingsFolder(rig.Pub(), path), 0);
        EXPECT_EQ(rig.Manager().GetFactoryPresetsFile().GetFormat(), Preset::eXPSFile);
        // Looks in the target and not through the link, which shows that the manager followed the
        // link and did not replace it with a folder.
        EXPECT_TRUE(FM_Exists(target + "/Linked Factory Settings.xps"));
        // Without -r this removes the link alone and leaves the target. The path must be free for
        // the next block, which writes a plain file there.
        ASSERT_EQ(RunProgram({"rm", folder}).status, 0);
    }
    {
        // A file where the folder should be: no factory presets, and -1018.
        WriteFile(SettingsFolder(), "not a folder");
        ManagerRig rig("Blocked");
        tl::FM::ZCStPath path;
        EXPECT_EQ(CPresetsManager::CreatePathToPluginSettingsFolder(rig.Pub(), path), tl::eFMIsNotAFolder);
        EXPECT_EQ(rig.Manager().GetNumFactoryPresets(), 0u);
        EXPECT_FALSE(rig.Manager().GetFactoryPresetsFile().IsValidPresetFile());
        // Init still answers 0 when there is no default preset to load, while asking for that
        // preset directly reports the missing file.
        EXPECT_EQ(rig.Manager().Init(rig.Pub()), 0);
        EXPECT_EQ(rig.Manager().LoadDefaultPreset(rig.Pub()), tl::eFMFileNotFound);
        ::unlink(SettingsFolder().c_str());
    }
}

TEST(PresetsManager, FactoryPresetsByIndexAndNameAndTheirErrors)
{
    {
        ManagerRig rig("Empty");
        CPresetsManager& m = rig.Manager();
        Preset::CPresetInfo out;
        // The name serves as a marker: it would be gone if the failed call below had written to
        // the output.
        out.SetPresetName("kept");
        EXPECT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 0), tl::eNoFactoryPresets);
        // An empty list leaves the output as it was.
        EXPECT_EQ(m.GetFactoryPreset(rig.Pub(), out, 3), tl::eNoFactoryPresets);
        EXPECT_STREQ(out.GetPresetName().c_str(), "kept");
        tl::ZCFixedString<127> name;
        // Asking for a name has its own answer: on an empty list index 0 gives
        // eFactoryPresetNotFound, not the eNoFactoryPresets of the two calls above.
        EXPECT_EQ(m.GetFactoryPresetName(0, name), tl::eFactoryPresetNotFound);
    }
    WriteFactory(PresetXML("A", 11, 12) + PresetXML("B", 21, 22), "Fac");
    ManagerRig rig("Fac");
    CPresetsManager& m = rig.Manager();
    ASSERT_EQ(m.GetNumFactoryPresets(), 2u);
    EXPECT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 2), tl::eFactoryPresetNumOutOfRange);
    Preset::CPresetInfo out;
    // Unlike the empty list, an index past the end of a filled list does write to the output: it
    // gets the first preset, A, along with the error. Callers therefore have to test the code and
    // not the output.
    EXPECT_EQ(m.GetFactoryPreset(rig.Pub(), out, 2), tl::eFactoryPresetNumOutOfRange);
    EXPECT_STREQ(out.GetPresetName().c_str(), "A");
    EXPECT_EQ(m.GetFactoryPreset(rig.Pub(), out, 1), 0);
    EXPECT_STREQ(out.GetPresetName().c_str(), "B");
    EXPECT_EQ(m.LoadFactoryPresetToPluginByName(rig.Pub(), "C", false), tl::eFactoryPresetNotFound);
    // The last argument chooses the list to search. B is a factory preset, so it is found with
    // false but not with true, which searches the dynamic presets.
    EXPECT_EQ(m.LoadFactoryPresetToPluginByName(rig.Pub(), "B", true), tl::eFactoryPresetNotFound);
    EXPECT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 1), 0);
    EXPECT_EQ(rig.RW(0), 21);
    EXPECT_EQ(rig.RW(1), 22);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "B");
    // A load also updates the stored preset of the active setup, so its index is now 1, the place
    // of B in the factory list.
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eCurrentSetup), 1u);
    EXPECT_EQ(m.LoadFactoryPresetToPluginByName(rig.Pub(), "A", false), 0);
    EXPECT_EQ(rig.RW(0), 11);

    // Another factory file: missing, of another format, or an XML preset file.
    EXPECT_EQ(m.ReadFactoryPresetFromFile(rig.Pub(), "/nonexistent/x.xps", true, false), tl::eFMFileNotFound);
    const std::string dir = MakeTempDir("factory");
    WriteFile(dir + "/other.yps", "VendorName: Tolva\n");
    // The file exists, but a format other than XML is answered like a missing file. Neither failed
    // read may disturb the two presets already loaded.
    EXPECT_EQ(m.ReadFactoryPresetFromFile(rig.Pub(), (dir + "/other.yps").c_str(), true, false), tl::eFMFileNotFound);
    EXPECT_EQ(m.GetNumFactoryPresets(), 2u);
    WriteFile(dir + "/more.xps", PresetFileText(PresetXML("C", 31, 32)));
    // With the flags false and true the presets join the dynamic list: the factory count stays 2,
    // and C is then found by a search with true.
    EXPECT_EQ(m.ReadFactoryPresetFromFile(rig.Pub(), (dir + "/more.xps").c_str(), false, true), 0);
    EXPECT_EQ(m.GetNumFactoryPresets(), 2u);
    EXPECT_EQ(m.LoadFactoryPresetToPluginByName(rig.Pub(), "C", true), 0);
    EXPECT_EQ(rig.RW(1), 32);
    // With the flags the other way round the file replaces the factory list, so the count falls
    // from 2 to 1 and the manager takes over the new path. The source stays read-only and in the
    // factory section.
    EXPECT_EQ(m.ReadFactoryPresetFromFile(rig.Pub(), (dir + "/more.xps").c_str(), true, false), 0);
    EXPECT_EQ(m.GetNumFactoryPresets(), 1u);
    const Preset::CPresetsFileInfo file = m.GetFactoryPresetsFile();
    EXPECT_EQ(std::string(file.c_str()), dir + "/more.xps");
    EXPECT_TRUE(file.IsReadOnlySource());
    EXPECT_EQ(file.GetSection(), Preset::eFactorySection);
    EXPECT_EQ(file.GetFormat(), Preset::eXPSFile);
    // The factory presets as XML.
    tl::XML::CXMLElement root("Root", "");
    EXPECT_EQ(m.WriteAllPresetsToXML(root), 0);
    // One child, for the single factory preset left after the replacement above.
    ASSERT_EQ(root.size(), 1u);
    EXPECT_STREQ(root[0]->GetNameText(), "Preset");
}

TEST(PresetsManager, AVetoedLoadAnswersNoActionAndChangesNothing)
{
    WriteFactory(PresetXML("A", 11, 12), "Veto");
    ManagerRig rig("Veto");
    CPresetsManager& m = rig.Manager();
    // The veto is set only after the manager exists, so reading the factory file is not affected
    // by it.
    rig.alg->veto = true;
    EXPECT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 0), tl::eUserCanceled);
    // Works on a copy of the factory preset and hands it straight to LoadPresetToPlugin, so the
    // veto is shown to hold for that entry point as well as for loading by index.
    Preset::CPresetInfo preset(*m.GetFactoryPresets()[0]);
    EXPECT_EQ(m.LoadPresetToPlugin(rig.Pub(), preset, true), tl::eUserCanceled);
    // 1 is the value the parameter starts with. The empty name below shows that the stored preset
    // was left alone too, so a refused load leaves no trace in either place.
    EXPECT_EQ(rig.RW(0), 1);
    EXPECT_TRUE(m.GetCurrentPreset().GetPresetName().empty());
    rig.alg->veto = false;
    // The same call now succeeds, which shows that the veto alone caused the refusal and that it
    // left nothing behind.
    EXPECT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 0), 0);
    EXPECT_EQ(rig.RW(0), 11);
}

TEST(PresetsManager, SetupsKeepTheirStoredPresets)
{
    ManagerRig rig("Setups");
    CPresetsManager& m = rig.Manager();
    Preset::CPresetInfo a;
    a.SetPresetName("A");
    a.SetPresetIndex(4);
    // The update goes to the active setup, which is A at this point. Setup B therefore still has
    // no stored preset and answers 0xFFFFFFFF, which is -1 read as unsigned.
    EXPECT_EQ(m.UpdatePluginSetup(&a), 0);
    EXPECT_EQ(m.UpdatePluginSetup(nullptr), tl::eMemNullPointer);
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eSetupA), 4u);
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eSetupB), 0xFFFFFFFFu);
    // Gives B the name and index of A, which is what the checks after the switch to B rely on:
    // they expect A and 4 where B had nothing before.
    m.CopySetup(tl::eSetupA, tl::eSetupB);
    m.CopySetup(tl::eSetupA, static_cast<tl::EPluginSetup>(5)); // ignored
    m.SetActiveSetup(tl::eSetupB);
    m.SetActiveSetup(static_cast<tl::EPluginSetup>(7)); // ignored
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "A");
    // eCurrentSetup stands for whichever setup is active. That is B here, because the switch to
    // the invalid setup 7 had no effect.
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eCurrentSetup), 4u);
    // A setup other than A, B or the current one gives a null pointer, so a caller with an
    // unchecked value has to test the result.
    EXPECT_EQ(m.GetSetupPresetInfo(static_cast<tl::EPluginSetup>(2)), nullptr);
    // The shell tells the manager of a switch.
    m.SetActiveSetup(tl::eSetupA);
    rig.alg->ToggleActiveSetup(tl::eSetupB);
    EXPECT_EQ(m.GetActiveSetup(), tl::eSetupB);
}

TEST(PresetsManager, DefaultPresetIsSavedOnceWholeAndLoadedAtInit)
{
    ManagerRig rig;
    CPresetsManager& m = rig.Manager();
    const std::string file = SettingsFolder() + "/Tst Default Preset.xps";
    EXPECT_EQ(m.LoadDefaultPreset(rig.Pub()), tl::eFMFileNotFound);
    EXPECT_EQ(rig.RW(0), 1);

    // The two setups get different values, so the saved file shows which of them supplied the
    // first record.
    rig.Set(41, 42, 0);
    rig.Set(43, 44, 1);
    rig.alg->SetSetupName("Bright", tl::eSetupA);
    // Clears the records kept so far, so that the counts below cover only the boxes of this test.
    P::ResetDialogs();
    EXPECT_EQ(m.SaveAsDefaultPreset(rig.Pub()), 0);
    EXPECT_TRUE(P::DialogRecords().empty()); // nothing to replace: no question
    const char* const check = "import sys,xml.etree.ElementTree as E\n"
                              "r=E.parse(sys.argv[1]).getroot()\n"
                              "p=r.findall('Preset')\n"
                              "d=p[0].findall('PresetData')\n"
                              "print(r.tag, len(r), p[0].get('Name'), len(d), d[0].get('SetupName'),"
                              " d[0].find('Parameters').text.split()[:2])\n";
    const std::string saved = PythonOut(check, {file});
    // Both setups are saved under one preset. The first record carries the values of setup A, 41
    // and 42, and its name Bright has given way to the name of the default preset.
    EXPECT_EQ(saved, "PresetXMLTree 1 My Default Preset 2 My Default Preset ['41', '42']\n");

    // Replacing asks first; Cancel (or closing the box) keeps the file.
    const std::string before = ReadFile(file);
    rig.Set(51, 52, 0);
    // The answer has to be queued before the call, because the call returns only after the box is
    // closed. Button 1012 leads to eUserCanceled, while 1013 further down lets the save go on.
    P::PushInputStep(P::PressDialogButton(1012));
    EXPECT_EQ(m.SaveAsDefaultPreset(rig.Pub()), tl::eUserCanceled);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(m.SaveAsDefaultPreset(rig.Pub()), tl::eUserCanceled); // no answer scripted
    const std::vector<P::DialogRecord> boxes = P::DialogRecords();
    // Two boxes for the two refused saves; the first save of all asked nothing.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Save My Default Preset");
    std::vector<std::string> texts;
    for (const auto& item : boxes[0].itemTexts)
        texts.push_back(item.second);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Preset already exists! Would you like to override?"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ok"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cancel"), texts.end());

    // A preset that cannot be written keeps the previous default preset whole.
    rig.alg->SetSetupName("bad\x01name", tl::eSetupB);
    P::PushInputStep(P::PressDialogButton(1013));
    EXPECT_NE(m.SaveAsDefaultPreset(rig.Pub()), 0);
    // The user agreed to replace the file, yet the old contents have to survive, so they must not
    // be given up before the new preset is written in full.
    EXPECT_EQ(ReadFile(file), before);
    rig.alg->SetSetupName("fine", tl::eSetupB);
    P::PushInputStep(P::PressDialogButton(1013));
    EXPECT_EQ(m.SaveAsDefaultPreset(rig.Pub()), 0);
    EXPECT_NE(ReadFile(file), before);

    // A new instance loads it at Init.
    ManagerRig other;
    // The second rig has the same default name, Tst, and so finds the file saved by the first. The
    // values 51 and 52 come from the last successful save, not from the 41 and 42 of the first.
    EXPECT_EQ(other.Manager().Init(other.Pub()), 0);
    EXPECT_EQ(other.RW(0), 51);
    EXPECT_EQ(other.RW(1), 52);
    EXPECT_STREQ(other.Manager().GetCurrentPreset().GetPresetName().c_str(), "My Default Preset");
}

TEST(PresetsManager, SteppingWalksFactoryThenDynamicPresetsAndWraps)
{
    // The separator between A and B takes a place in the list but is never a preset to load, so a
    // step from A has to pass over it to B.
    WriteFactory(PresetXML("A", 1, 0) + "<Separator/>\n" + PresetXML("B", 2, 0), "Step");
    const std::string source = MakeTempDir("dyn");
    WriteFile(source + "/d.xps", PresetFileText(PresetXML("C", 3, 0) + PresetXML("D", 4, 0)));
    ManagerRig rig("Step");
    Preset::ZCDynamicFactoryPreset dynamic;
    dynamic.m_Folder = tl::FM::ZCStPath(source.c_str());
    // The sources must be in place before Init, which reads the files of the folder into the
    // dynamic list.
    rig.alg->sources = {dynamic};
    CPresetsManager& m = rig.Manager();
    ASSERT_EQ(m.Init(rig.Pub()), 0);
    ASSERT_EQ(m.GetDynamicFactoryPresets().size(), 2u);

    // The walk starts with no preset chosen. Four steps forward give A, B, C and D, crossing from
    // the factory file to the dynamic folder after B. A fifth wraps to A, and a step back from
    // there wraps to D again.
    const struct {
        bool forward;
        const char* name;
        double value;
    } steps[] = {
        {true, "A", 1}, {true, "B", 2},  {true, "C", 3},  {true, "D", 4},
        {true, "A", 1}, {false, "D", 4}, {false, "C", 3}, {false, "B", 2},
    };
    for (const auto& s : steps) {
        // Emptied before each step so that the last query belongs to this step. The filter may be
        // asked more than once, but its last question has to be about the preset that is then
        // loaded.
        rig.alg->queries.clear();
        ASSERT_EQ(m.LoadPresetFromCurrentPresetSection(rig.Pub(), s.forward), 0) << s.name;
        EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), s.name);
        EXPECT_EQ(rig.RW(0), s.value) << s.name;
        ASSERT_FALSE(rig.alg->queries.empty());
        EXPECT_EQ(rig.alg->queries.back(), std::string("0 ") + s.name + " 1");
    }
    // The filter skips a preset, and a list it skips wholly loads nothing after one round.
    rig.alg->skip = {"C"};
    // The table above ended on B, so a step forward meets C, which is skipped, and lands on D.
    EXPECT_EQ(m.LoadPresetFromCurrentPresetSection(rig.Pub(), true), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "D");
    rig.alg->skipAll = true;
    rig.alg->queries.clear();
    // Finding nothing to load is no error: the answer is 0, and both the stored preset and the
    // parameter keep what D left there. Without the limit of one round the search would not end.
    EXPECT_EQ(m.LoadPresetFromCurrentPresetSection(rig.Pub(), true), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "D");
    EXPECT_EQ(rig.RW(0), 4);
    EXPECT_EQ(rig.alg->queries.size(), 4u); // each preset once; the shell answers for the separator

    // Back from no preset at all starts at the last.
    rig.alg->skipAll = false;
    ManagerRig fresh("Step");
    // The new rig has an algorithm of its own, so the sources have to be given again; otherwise
    // the last preset would be B and not D.
    fresh.alg->sources = {dynamic};
    ASSERT_EQ(fresh.Manager().Init(fresh.Pub()), 0);
    EXPECT_EQ(fresh.Manager().LoadPresetFromCurrentPresetSection(fresh.Pub(), false), 0);
    EXPECT_STREQ(fresh.Manager().GetCurrentPreset().GetPresetName().c_str(), "D");
}

TEST(PresetsManager, UserExternalFilesOpenByFormat)
{
    const std::string dir = MakeTempDir("ext");
    WriteFile(dir + "/mine.xps", PresetFileText(PresetXML("First", 61, 62) + PresetXML("Second", 63, 64)));
    // The elements are never closed, so the format is accepted by its ending and the failure comes
    // from reading the contents.
    WriteFile(dir + "/broken.xps", "<PresetXMLTree><Preset Name=\"x\">");
    WriteFile(dir + "/other.txt", "text");
    ManagerRig rig("Ext");
    CPresetsManager& m = rig.Manager();
    // A .yps file: made by the preset file writer, opened without a load (lists read no YAML).
    {
        Preset::CPresetInfo p;
        p.SetPresetName("Y");
        ASSERT_EQ(rig.Pub().SaveToPreset(&p, true, false, false), 0);
        // The list holds the address of a local object, so it must not be passed to
        // ClearPresetInfoPtrVec, which is meant for presets made with new.
        const Preset::PresetInfoPtrVec list{&p};
        ASSERT_EQ(
            Preset::CPresetAPI::WritePresetsDataToFile(rig.Pub(), list, tl::FM::ZCStPath((dir + "/y.yps").c_str())), 0);
    }
    // The order matters. The first three files load nothing, so the parameter has to keep its
    // starting value of 1 until mine.xps sets 61. That file comes last because the checks after
    // the loop need it open.
    const struct {
        const char* leaf;
        int result;
        bool opened;
        double loaded;
    } cases[] = {
        {"other.txt", tl::eInvalidFileFormatProblem, false, 1},
        {"broken.xps", -1, false, 1}, // the read error, whatever it is
        {"y.yps", 0, true, 1},
        {"mine.xps", 0, true, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        // Closes the file of the previous round, so that a valid file found after the call can
        // only be the one just opened. The first round closes when nothing is open.
        m.UserExternalPresetFile_Close();
        const int result = m.UserExternalPresetFile_Open(rig.Pub(), tl::FM::ZCStPath((dir + "/" + c.leaf).c_str()));
        // A result of -1 in the table is a marker and not an expected code: any negative answer
        // will do.
        if (c.result == -1)
            EXPECT_LT(result, 0);
        else
            EXPECT_EQ(result, c.result);
        const Preset::CPresetsFileInfo file = m.GetUserExternalPresetsFile();
        EXPECT_EQ(file.IsValidPresetFile(), c.opened);
        if (c.opened) {
            EXPECT_EQ(std::string(file.c_str()), dir + "/" + c.leaf);
            EXPECT_EQ(file.GetSection(), Preset::eUserFileSection);
        }
        EXPECT_EQ(rig.RW(0), c.loaded);
    }
    EXPECT_EQ(int(m.GetCurrentPreset().GetChosenMenuItemType()), 4);
    EXPECT_EQ(m.UserExternalPresetFile_LoadPresets(rig.Pub()), 0);
    EXPECT_EQ(m.GetUserExternalPresets().size(), 2u);
    EXPECT_EQ(m.LoadUserExternalPresetToPluginByName(rig.Pub(), "Second"), 0);
    EXPECT_EQ(rig.RW(1), 64);
    EXPECT_EQ(m.LoadUserExternalPresetToPluginByName(rig.Pub(), "Third"), tl::ePresetInfoNotFound);
    // The user menu presets are a separate list, so a name found in the external file is not found
    // there.
    EXPECT_EQ(m.LoadUserMenuPresetToPluginByName(rig.Pub(), "Second"), tl::ePresetInfoNotFound);
    // Stepping in a user file walks its own presets.
    EXPECT_EQ(m.LoadPresetFromCurrentPresetSection(rig.Pub(), true), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "First");
    EXPECT_EQ(m.UserExternalPresetFile_Close(), 0);
    EXPECT_FALSE(m.GetUserExternalPresetsFile().IsValidPresetFile());
    EXPECT_EQ(m.UserExternalPresetFile_LoadPresets(rig.Pub()), tl::eLoadPresetToPlugin_vec_empty);
    // Without the load flag the file opens and nothing loads.
    m.SetOpenUserExternalFileLoadsFirstPreset(false);
    // The 9 is a marker: loading the first preset would turn it into 61.
    rig.Set(9, 9);
    EXPECT_EQ(m.UserExternalPresetFile_Open(rig.Pub(), tl::FM::ZCStPath((dir + "/mine.xps").c_str())), 0);
    EXPECT_EQ(rig.RW(0), 9);
}

TEST(PresetsManager, HostChunksCarryBothSetupsAndLeaveTheStoredPresets)
{
    WriteFactory(PresetXML("A", 11, 12) + PresetXML("B", 21, 22), "Chunk");
    ManagerRig rig("Chunk");
    CPresetsManager& m = rig.Manager();
    // Stores B with index 1 as the current preset. The values and the name set next differ from
    // it, so the end of the test can tell the stored preset from the contents of the chunk.
    ASSERT_EQ(m.LoadFactoryPresetToPluginByIndex(rig.Pub(), 1), 0);
    rig.Set(71, 72, 0);
    rig.Set(73, 74, 1);
    rig.alg->SetSetupName("Setup Name A", tl::eSetupA);
    tl::Utils::ZCStMemObj chunk;
    ASSERT_EQ(rig.alg->GetChunk(tl::ZCFourCC("XPst"), chunk, false), 0);
    const std::string path = MakeTempDir("chunk") + "/chunk.xml";
    // The size is passed explicitly, so the text is written without relying on a closing null
    // character.
    WriteFile(path, std::string(chunk.GetPtr(), chunk.GetPtrSize()));
    EXPECT_EQ(PythonOut("import sys,xml.etree.ElementTree as E\n"
                        "r=E.parse(sys.argv[1]).getroot()\n"
                        "p=r.findall('Preset')\n"
                        "print(r.tag, len(p), p[0].get('Name'), p[0].find('PresetHeader/ReadOnly').text,"
                        " [d.get('Setup') for d in p[0].findall('PresetData')])\n",
                        {path}),
              "PresetChunkXMLTree 1 Setup Name A true ['SETUP_A', 'SETUP_B']\n");

    tl::Utils::ZCStMemObj current;
    // The chunk of the current setup differs from the host chunk above: one record instead of two,
    // an empty name instead of that of setup A, and not marked read-only.
    ASSERT_EQ(m.GetCurrentSetupPresetChunk(rig.Pub(), current, false), 0);
    WriteFile(path, std::string(current.GetPtr(), current.GetPtrSize()));
    EXPECT_EQ(PythonOut("import sys,xml.etree.ElementTree as E\n"
                        "p=E.parse(sys.argv[1]).getroot().findall('Preset')\n"
                        "print(len(p), repr(p[0].get('Name')), p[0].find('PresetHeader/ReadOnly').text,"
                        " len(p[0].findall('PresetData')))\n",
                        {path}),
              "1 '' false 1\n");

    // Zeroes both setups, so the values found after SetChunk can only have come from the chunk.
    rig.Set(0, 0, 0);
    rig.Set(0, 0, 1);
    const std::string storedName = m.GetCurrentPreset().GetPresetName().c_str();
    tl::Utils::ZCStMemObj back;
    back.Assign(chunk.GetPtr(), chunk.GetPtrSize());
    ASSERT_EQ(rig.alg->SetChunk(tl::ZCFourCC("XPst"), back), 0);
    EXPECT_EQ(rig.RW(0, 0), 71);
    EXPECT_EQ(rig.RW(1, 0), 72);
    EXPECT_EQ(rig.RW(0, 1), 73);
    EXPECT_EQ(rig.RW(1, 1), 74);
    // The chunk carries the name Setup Name A, yet the stored preset is still B with index 1: a
    // host chunk sets the parameters and leaves the stored presets alone.
    EXPECT_EQ(std::string(m.GetCurrentPreset().GetPresetName().c_str()), storedName);
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eCurrentSetup), 1u);
}

// A host saving its project on one thread while chunks load on another gets
// one of the loaded chunks, never a mix of them.
TEST(PresetsManager, ChunksAreGotAndSetWhole)
{
    // Saving pauses between the setups, where a chunk got without the lock is torn.
    class SlowSave : public ManagerAlgorithm {
    public:
        using ManagerAlgorithm::ManagerAlgorithm;
        // Pauses only for setup A, before B is saved. That widens the gap in which a load on the
        // other thread could change B and so leave A and B from different chunks.
        int32_t SaveRTMidiToPresetSelf(Preset::sPresetData&, tl::EPluginSetup setup) override
        {
            if (setup == tl::eSetupA)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            return 0;
        }
    };
    ManagerRig rig("Whole");
    // The replacement takes over the type, name and parameters of the rig's algorithm, and does so
    // before the first Manager() call, so the manager is made with the slow version in place.
    auto slow = std::make_unique<SlowSave>(rig.info, rig.container);
    slow->SetAlgType(rig.alg->GetAlgType());
    slow->SetAlgName("Whole");
    slow->m_Params = rig.alg->m_Params;
    rig.alg = std::move(slow);
    rig.Manager();
    // Sets all parameters of both setups to one value, so a whole chunk holds four equal numbers.
    // The check inside is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    auto chunkOf = [&](double value) {
        rig.Set(value, value, 0);
        rig.Set(value, value, 1);
        tl::Utils::ZCStMemObj chunk;
        EXPECT_EQ(rig.alg->GetChunk(tl::ZCFourCC("XPst"), chunk, false), 0);
        return std::string(chunk.GetPtr(), chunk.GetPtrSize());
    };
    // Both chunks are made before the loader starts, because making them changes the parameters
    // that the loader will overwrite.
    const std::string chunks[] = {chunkOf(11), chunkOf(77)};
    std::atomic<bool> stop{false};
    std::atomic<int> loads{0};
    std::thread loader([&] {
        for (int i = 0; !stop; ++i) {
            const std::string& chunk = chunks[i % 2];
            const tl::Utils::ZCStConstMemObj data(chunk.data(), uint32_t(chunk.size()));
            EXPECT_EQ(rig.alg->SetChunk(tl::ZCFourCC("XPst"), data), 0);
            ++loads;
        }
    });
    // Waits for the first complete load, so that the reading below does not run before the loader
    // has begun its work.
    while (loads == 0)
        std::this_thread::yield();
    int mixed = 0;
    for (int i = 0; i < 1500; ++i) {
        tl::Utils::ZCStMemObj got;
        ASSERT_EQ(rig.alg->GetChunk(tl::ZCFourCC("XPst"), got, false), 0);
        Preset::CPresetInfo preset;
        const tl::Utils::ZCStConstMemObj bytes(got.GetPtr(), got.GetPtrSize());
        ASSERT_EQ(Preset::CPresetAPI::SetPresetChunk(rig.Pub(), preset, bytes), 0);
        std::vector<double> values;
        for (const Preset::sPresetData* record : preset.GetPresetDataVec())
            values.insert(values.end(), record->m_RealWorldValues.begin(), record->m_RealWorldValues.end());
        // Two setups with two parameters each. The count is checked first because front() below
        // needs a vector that is not empty.
        ASSERT_EQ(values.size(), 4u);
        // A whole chunk reads 11 11 11 11 or 77 77 77 77, and counting the first value gives 4. A
        // torn one such as 11 11 77 77 gives 2 and is counted as mixed.
        if (std::count(values.begin(), values.end(), values.front()) != 4)
            ++mixed;
    }
    // The loader runs until this flag is set, so it has to come before the join, which would
    // otherwise wait for ever.
    stop = true;
    loader.join();
    EXPECT_EQ(mixed, 0) << "of 1500, with " << loads.load() << " loads";
}

TEST(PresetsManager, ChunksWithValuesThatAreNoNumbersChangeNothing)
{
    ManagerRig rig("Finite");
    rig.Manager();
    rig.Set(5, 6);
    // Besides the spelled forms, 1e999 and -1e999 look like ordinary numbers but lie beyond the
    // range of a double, about 1.8e308, so they have to be refused too.
    for (const char* value : {"nan", "inf", "-inf", "1e999", "-1e999", "NaN", "+Infinity"}) {
        // The first value, 40, is valid and only the second is bad. If values were applied while
        // being read, parameter 0 would change from 5 to 40 before the error came up.
        const std::string chunk = std::string("<PresetChunkXMLTree version=\"2\"><Preset Name=\"Bad\">"
                                              "<PresetData Setup=\"CURRENT\"><Parameters Type=\"RealWorld\">40 ") +
                                  value + "</Parameters></PresetData></Preset></PresetChunkXMLTree>";
        const tl::Utils::ZCStConstMemObj data(chunk.data(), uint32_t(chunk.size()));
        Preset::CPresetInfo read;
        // The same bytes go through both ways in, reading into a preset and setting the plug-in's
        // chunk, and each has to refuse them.
        EXPECT_NE(Preset::CPresetAPI::SetPresetChunk(rig.Pub(), read, data), 0) << value;
        EXPECT_NE(rig.alg->SetChunk(tl::ZCFourCC("XPst"), data), 0) << value;
        EXPECT_EQ(rig.RW(0), 5) << value;
        EXPECT_EQ(rig.RW(1), 6) << value;
    }
}

// Host threads prepare chunks while the UI thread replaces the stored presets.
TEST(PresetsManager, ChunksOnAHostThreadWhileTheStoredPresetsChange)
{
    ManagerRig rig("Race");
    CPresetsManager& m = rig.Manager();
    std::atomic<bool> stop{false};
    // The host thread only counts its failures, and the test checks the count after the join.
    std::atomic<int> failures{0};
    std::thread host([&] {
        // Ends after 200 chunks or as soon as the other thread has finished, whichever comes
        // first.
        for (int i = 0; i < 200 && !stop; ++i) {
            tl::Utils::ZCStMemObj memory;
            if (rig.alg->GetChunk(tl::ZCFourCC("XPst"), memory, false) != 0)
                ++failures;
        }
    });
    for (uint32_t i = 0; i < 2000; ++i) {
        Preset::CPresetInfo p;
        p.SetPresetName(i % 2 ? "odd" : "even");
        p.SetPresetIndex(i);
        // The preset is a local that ends with this round, so the manager must not hold on to the
        // pointer while the host thread prepares a chunk.
        m.UpdatePluginSetup(&p);
    }
    stop = true;
    host.join();
    EXPECT_EQ(failures.load(), 0);
    // The last round had i = 1999, so no later or lost update may have changed the stored index.
    EXPECT_EQ(m.GetStoredPresetIndex(tl::eCurrentSetup), 1999u);
}

TEST(PresetsManager, FactoryPresetsInThePluginsOwnFile)
{
    // A plug-in file that holds no presets resource: the factory file is that
    // file, nothing is created in the settings folder and there are no presets.
    const std::string plugin = MakeTempDir("plugin") + "/Own.so";
    WriteFile(plugin, "not a module");
    ManagerRig rig("Own");
    // Set before the first Manager() call, because the manager decides at construction where its
    // factory presets come from.
    rig.alg->SetPresetFileInResource(true);
    tl::FM::ZCStPath path;
    EXPECT_NE(CPresetsManager::CreatePathToFactoryPresetFile(rig.Pub(), path), 0); // no file path
    rig.alg->m_CD.pluginFilePath = tl::FM::ZCStPath(plugin.c_str());
    EXPECT_EQ(CPresetsManager::CreatePathToFactoryPresetFile(rig.Pub(), path), 0);
    EXPECT_EQ(std::string(path.c_str()), plugin);
    CPresetsManager& m = rig.Manager();
    EXPECT_EQ(std::string(m.GetFactoryPresetsFile().c_str()), plugin);
    // The path is kept although the file holds no presets, so a path alone does not show that
    // there is something to load; IsValidPresetFile has to be asked.
    EXPECT_FALSE(m.GetFactoryPresetsFile().IsValidPresetFile());
    EXPECT_EQ(m.GetNumFactoryPresets(), 0u);
    // In the usual arrangement the manager would have made an empty factory file here.
    EXPECT_FALSE(FM_Exists(FactoryFile("Own")));
}

TEST(PresetsManager, SanityCheckFindsTwoBlocksOfOneTagInOneRecord)
{
    // Builds a record with two blocks, tagged 7 and 7 for a duplicate or 7 and 8 otherwise. The
    // blocks need no data, since the tags are what differs between the cases.
    auto preset = [](bool duplicate, bool separator) {
        auto* p = new Preset::CPresetInfo();
        auto* r = new Preset::sPresetData();
        r->m_Setup = tl::eSetupA;
        r->m_PluginSpecific.push_back(
            new Preset::sPluginSpecific(nullptr, 0, "a", 7, Preset::eBufferString, Preset::eNoEndianityCorrection));
        r->m_PluginSpecific.push_back(new Preset::sPluginSpecific(
            nullptr, 0, "b", duplicate ? 7 : 8, Preset::eBufferString, Preset::eNoEndianityCorrection));
        p->SetPresetData(r);
        p->SetFlag(Preset::eSeparator, separator);
        return p;
    };
    const struct {
        bool duplicate, separator;
        // The repeated tag counts as one finding, and the same record in a preset flagged as a
        // separator counts as none.
        int32_t expected;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto& c : cases) {
        PresetList list;
        // The first preset has distinct tags in every case but shares tag 7 with the second. The
        // expected 0 of the first case therefore also shows that tags are compared within a record
        // and not across presets.
        list.list = {preset(false, false), preset(c.duplicate, c.separator)};
        EXPECT_EQ(CPresetsManager::PresetsSanityCheck(list.list), c.expected) << c.duplicate << c.separator;
    }
}
