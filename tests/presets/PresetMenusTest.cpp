// The load and save menus of the presets manager: their models, shown over a
// headless view with the scripted menu tracker, and every command they run.
#include "ManagerRig.h"

#include "foundation/ZTErrName.h"
#include "gui/CStandardGUI_X.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetMenu.h"
#include "presets/CPresetsManager.h"
#include "support/TestEnvironment.h"
#include "views/ViewFixture.h"
#include "views/ZCPopupMenu.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace P = tl::Platform;
namespace PVM = tl::PluginViewManager;
using Preset::CPresetInfo;
using Preset::CPresetsManager;
using namespace tolva_test;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

// The plug-in of the menu tests: a preset filter the test sets, and a record
// of every preset load (name, whether parameters load, the blocks loaded).
class MenuAlgorithm : public ManagerAlgorithm {
public:
    using ManagerAlgorithm::ManagerAlgorithm;
    // -1 leaves the question to the manager rig's filter.
    std::function<int(int query, std::string& text, CPresetInfo* preset, int value)> filter;
    // Each text passed to DisplayMessageSelf, in order. The empty string that ends a menu's
    // progress message is kept as an entry of its own.
    std::vector<std::string> messages;
    // One entry per recorded load, as "name:params,b1,b3". A "-" stands in place of "params" when
    // the parameters do not load, so one block alone gives "Multi:-,b3".
    std::vector<std::string> loads;

    // Hands the filter a copy of the text, empty when text is null, and copies it back only with
    // an answer of 0 or more. A rewrite made by a filter that then answers -1 is dropped, and the
    // rig's filter sees the text as it came.
    Preset::EReplyFromPresetFilter QueryPresetFilterSelf(Preset::EQueryPresetFilter q, const char* text,
                                                         CPresetInfo* preset, int32_t value) override
    {
        if (filter) {
            std::string t = text ? text : "";
            const int answer = filter(int(q), t, preset, value);
            // 0 is a real answer (it drops a block), so the test must be for negative values and
            // not for zero.
            if (answer >= 0) {
                if (text != nullptr && t != text)
                    std::strcpy(const_cast<char*>(text), t.c_str()); // the filter's rewrite, within 63 bytes
                return static_cast<Preset::EReplyFromPresetFilter>(answer);
            }
        }
        return ManagerAlgorithm::QueryPresetFilterSelf(q, text, preset, value);
    }
    int32_t DisplayMessageSelf(const char* text) override
    {
        messages.push_back(text);
        return 0;
    }
    // Records what the preset asks to have loaded and puts nothing into the parameters here. Calls
    // for eSetupB leave no entry, so a load that visits both setups does not appear twice.
    int32_t LoadFromPresetSelf(CPresetInfo* preset, tl::EPluginSetup setup) override
    {
        if (setup != tl::eSetupB) {
            std::string entry = std::string(preset->GetPresetName().c_str()) + ":";
            const Preset::sPresetData* record = preset->GetSetupPresetData(setup);
            // A preset without a record for this setup is still logged, as "name:-", so the list
            // of loads shows that the call came.
            entry += record != nullptr && record->LoadParams() ? "params" : "-";
            if (record != nullptr)
                for (const Preset::sPluginSpecific* b : record->m_PluginSpecific)
                    if (b->LoadData())
                        entry += "," + std::string(b->GetTagName().c_str());
            loads.push_back(entry);
        }
        return 0;
    }
};

// The GUI stub the plug-in points at. It supplies the view for the menus to open over and ignores
// redraw and modification notices. SetUp fills in view.
struct ViewGui : tl::CStandardGUI_X {
    ViewGui() : CStandardGUI_X(g_noContainer) {}
    tl::ZSPluginView* view = nullptr;
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return view; }
};

// One line per item: indent, title, [command] and the flags in hex.
void Dump(const PVM::ZCPopupMenuItemData& item, int depth, std::string& out)
{
    // The root itself is not printed, only its children. Each level adds two spaces, and a
    // separator becomes "---" with its command and flags left out.
    for (const PVM::ZCPopupMenuItemData* child : item.GetSubMenuItemVec()) {
        out += std::string(size_t(depth) * 2, ' ');
        if (child->GetMenuItemType() == PVM::ePopupMenuItemSeparator) {
            out += "---\n";
            continue;
        }
        // Holds just the two numbers and their punctuation. The title is appended apart from it,
        // so a long title cannot be cut by the buffer.
        char tail[64];
        std::snprintf(tail, sizeof tail, " [%d] %x\n", child->userCommand, child->flags);
        out += child->title.c_str();
        out += tail;
        // Runs for plain items too; with no children the loop adds nothing.
        Dump(*child, depth + 1, out);
    }
}

std::string Dump(const PVM::ZCPopupMenuItemData& root)
{
    std::string out;
    Dump(root, 0, out);
    return out;
}

// The names of a list, to show it never changes.
std::string Names(const Preset::PresetInfoPtrVec& list)
{
    // Each preset becomes "name#index ", so a removed, renamed, reordered or renumbered entry
    // changes the string.
    std::string out;
    for (const CPresetInfo* p : list)
        out += std::string(p->GetPresetName().c_str()) + "#" + std::to_string(p->GetPresetIndex()) + " ";
    return out;
}

// The fixture gives each test a two-parameter plug-in, a view and empty settings files. Tests
// write their preset files and set sources or filters first, then call Init where they need the
// lists, and then compare models as text or run commands through scripted choices.
class PresetMenus : public ViewFixture {
protected:
    // The base must be set up first, since MakeView depends on the fixture. The plug-in's names
    // come before any file is written: "Tst" appears in the settings file names and the type codes
    // are used again when presets are read back.
    void SetUp() override
    {
        ViewFixture::SetUp();
        info.componentSubType = tl::ZCFourCC("Sub1");
        info.vendorName = "Tolva";
        info.shortName = "Tst";
        alg = std::make_unique<MenuAlgorithm>(info, container);
        alg->SetAlgType(tl::ZCFourCC("WxYz"));
        alg->SetAlgName("Tst");
        // Two parameters from 0 to 100, both at 1 in both setups. The real value and the state are
        // set together so that they agree from the start.
        alg->m_Params.resize(2);
        for (auto& p : alg->m_Params) {
            p.SetScaleLin(0, 100, 1);
            for (int s : {0, 1}) {
                p.m_dRealWorld[s] = 1;
                p.m_dState[s] = p.RealWorldToState(1);
            }
        }
        // The view must be in gui before the plug-in gets its pointer to gui, as the menus reach
        // the view through GetPluginView.
        gui.view = MakeView();
        alg->m_GUI = &gui;
        // The folder must exist before WriteAll or WriteFile can put a file in it.
        ASSERT_EQ(RunProgram({"mkdir", "-p", SettingsFolder()}).status, 0);
        // The settings folder is the process's: no file of another test stays.
        for (const std::string& f : {Factory(), UserMenu(), Clipboard(), SettingsFolder() + "/Tst Default Preset.xps"})
            std::remove(f.c_str());
        // A folder for the test's own banks, apart from the settings folder that the manager reads
        // by fixed names.
        dir = MakeTempDir("menus");
    }
    // Undoes SetUp from the top down: the plug-in lets go of gui and is destroyed while the view
    // and the platform are still up, and the base goes last.
    void TearDown() override
    {
        alg->m_GUI = nullptr;
        alg.reset();
        // Key state outlives the fixture. Two tests press Control and leave it down, and without
        // this line the next test's load menu would open in its Control form.
        P::SetKeyState(P::kVirtualKeyControl, false);
        RunProgram({"rm", "-rf", SettingsFolder()});
        ViewFixture::TearDown();
    }
    tl::CPublicAlg Pub() const { return tl::CPublicAlg(alg.get()); }
    CPresetsManager& Manager() { return *alg->GetPresetsManager(); }
    // Changes the first setup only, state and real value together. Set(42.5, 7.25) gives parameter
    // 0 the value 42.5 and parameter 1 the value 7.25; the second setup stays at 1.
    void Set(double a, double b)
    {
        for (int i = 0; i < 2; ++i) {
            auto& p = alg->m_Params[size_t(i)];
            p.m_dRealWorld[0] = i == 0 ? a : b;
            p.m_dState[0] = p.RealWorldToState(p.m_dRealWorld[0]);
        }
    }
    // Reads the first setup, the one that Set and Made write.
    double RW(size_t i) const { return alg->m_Params[i].m_dRealWorld[0]; }
    // The three paths must match the names the manager uses. The first two carry the plug-in's
    // short name; the clipboard's name does not.
    std::string Factory() const { return SettingsFolder() + "/Tst Factory Settings.xps"; }
    std::string UserMenu() const { return SettingsFolder() + "/Tst Settings.xps"; }
    std::string Clipboard() const { return SettingsFolder() + "/Preset-Clipboard.yps"; }

    // The load menu's model as the manager builds it.
    std::string LoadModel(bool control, bool touch)
    {
        // Control is passed in here, so the key state plays no part. Choose goes through
        // LoadPresetMenu, where the pressed key decides.
        Preset::CPresetMenu menu(Pub(), Manager().GetCurrentPreset(), control);
        PVM::ZCPopupMenuItemData root;
        EXPECT_EQ(Manager().LoadMenu_PrepareMenu(menu, root, touch), 0);
        return Dump(root);
    }
    // Builds the save menu without showing it or running a command. The items depend on the
    // current preset and the open external file at the time of the call.
    std::string SaveModel(bool touch = false)
    {
        PVM::ZCPopupMenuItemData root;
        EXPECT_EQ(Manager().SaveMenu_PrepareMenu(root, touch), 0);
        return Dump(root);
    }
    // The text dialog answers once: the text it opened with is kept.
    void AnswerName(const std::string& answer, int button = 1016)
    {
        // Runs once the dialog is up, so it has to be queued before the call that opens it. It
        // notes the offered text first and then types the answer; an empty answer types the
        // offered text back.
        P::PushInputStep(P::InputStep::Call([this, answer] {
            P::WindowHandle field = P::GetDialogItem(P::ActiveDialog(), 1018);
            offered.push_back(P::GetControlText(field));
            P::SetControlText(field, answer.empty() ? offered.back() : answer);
        }));
        // Ends the dialog. 1016 accepts the name; the test that passes 1017 gets eUserCanceled. A
        // dialog that comes up twice needs two AnswerName calls.
        P::PushInputStep(P::PressDialogButton(button));
    }
    // Shows a menu, picks the item at the end of the path and returns the result of the command it
    // ran. The path has one step per menu level, so {"Drums"}, {"Kick"}, {"Kick A"} goes through
    // three menus.
    int Choose(std::vector<P::MenuPathStep> path, bool save = false)
    {
        // The script must be waiting before the menu opens, because the menu call returns only
        // after the choice is made and its command has run.
        P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Path(std::move(path)));
        return save ? Manager().SavePresetMenu(Pub(), tl::ZCPoint2D<short>(4, 5), false)
                    : Manager().LoadPresetMenu(Pub(), tl::ZCPoint2D<short>(4, 5), false);
    }

    tl::TolvaComponentInfo info;
    // Stays null in these tests; the plug-in is built with it as it is.
    tl::ZTResContainerType* container = nullptr;
    // Released in TearDown and not by the fixture's destructor, so that it goes before the view
    // does.
    std::unique_ptr<MenuAlgorithm> alg;
    ViewGui gui;
    std::string dir;
    // The texts that name dialogs opened with, oldest first. It keeps growing through a test, so a
    // test clears it before it counts a new round.
    std::vector<std::string> offered;
};

// A preset of the library's writing with a current-setup record and blocks.
CPresetInfo* Made(MenuAlgorithm& alg, const std::string& path, const char* name, double a,
                  const std::vector<const char*>& blocks = {}, const char* group = "")
{
    // Saves the plug-in's present state as a preset, after setting the parameters to a and a + 1;
    // "Kick A" with a = 2 holds 2 and 3. The plug-in keeps these values afterwards. The caller
    // gets a bare pointer, which the tests pass on to a PresetList through WriteAll.
    auto* p = new CPresetInfo(FileInfo(path, Preset::eXPSFile));
    p->SetPresetName(name);
    p->SetGroupType(group);
    for (int i = 0; i < 2; ++i) {
        alg.m_Params[size_t(i)].m_dRealWorld[0] = a + i;
        alg.m_Params[size_t(i)].m_dState[0] = alg.m_Params[size_t(i)].RealWorldToState(a + i);
    }
    EXPECT_EQ(tl::CPublicAlg(&alg).SaveToPreset(p, false, false, false), 0);
    // Ids start at 1 while block indexes start at 0. After the first block is added id is 2, so id
    // - 2 finds index 0.
    int32_t id = 1;
    for (const char* b : blocks) {
        EXPECT_EQ(
            p->AddPluginSpecifcData(b, uint32_t(std::strlen(b)), b, id++, Preset::eCharacterData, tl::eCurrentSetup),
            0);
        // The block's name doubles as its menu text; a filter may replace that text when the menu
        // is built.
        p->FindPluginSpecific_Index(int32_t(id - 2), tl::eCurrentSetup)->SetMenuItemString(b);
    }
    return p;
}

// Writes the presets in the order given, which is the order the menu and the index follow. The
// ASSERT leaves this helper only, so after a failure the test goes on and fails at its next check.
void WriteAll(MenuAlgorithm& alg, const std::string& path, std::vector<CPresetInfo*> presets)
{
    // Takes over the pointers that Made and Entry return.
    PresetList list;
    list.list = std::move(presets);
    ASSERT_EQ(
        Preset::CPresetAPI::WritePresetsDataToFile(tl::CPublicAlg(&alg), list.list, tl::FM::ZCStPath(path.c_str())), 0);
}

// A list entry with no parameter record, for titles and separators. The flag decides how the menu
// shows it, and the name "Separator" never reaches the dump.
CPresetInfo* Entry(const std::string& path, const char* name, Preset::EPresetInfoFlags flag)
{
    auto* p = new CPresetInfo(FileInfo(path, Preset::eXPSFile));
    p->SetPresetName(name);
    p->SetFlag(flag, true);
    return p;
}

} // namespace

// All files and sources are in place before Init. The whole model is then compared as text, first
// plain and then with Control and touch, and in the end the same menu is shown and used.
TEST_F(PresetMenus, LoadMenuOfEverySectionWithAndWithoutControl)
{
    // Factory presets: one plain, two in Drums/Kick, a read-only one, a title and a separator.
    WriteAll(*alg, Factory(),
             {Made(*alg, Factory(), "Init", 1), Entry(Factory(), "Kits", Preset::eDummyTitle),
              Made(*alg, Factory(), "Kick A", 2, {}, "Drums/Kick"),
              Made(*alg, Factory(), "Kick B", 3, {}, "Drums/Kick"), Entry(Factory(), "Separator", Preset::eSeparator),
              Made(*alg, Factory(), "Pad", 4)});
    // Make "Pad" read-only in the file.
    ASSERT_EQ(RunPython("import sys\np=sys.argv[1]\ns=open(p).read()\n"
                        "i=s.index('Name=\"Pad\"'); j=s.index('<ReadOnly>false',i)\n"
                        "open(p,'w').write(s[:j]+'<ReadOnly>true'+s[j+len('<ReadOnly>false'):])\n",
                        {Factory()})
                  .status,
              0);
    // Two dynamic sources: folders as sub-menus, and one shown as its own sub-menu after a separator and a title.
    const std::string one = dir + "/one", two = dir + "/two";
    ASSERT_EQ(RunProgram({"mkdir", "-p", one + "/Bass", two}).status, 0);
    WriteAll(*alg, one + "/Bass/Deep.xps", {Made(*alg, one + "/Bass/Deep.xps", "Sub", 5)});
    WriteAll(*alg, one + "/Leads.xps", {Made(*alg, one + "/Leads.xps", "Saw", 6)});
    WriteAll(*alg, two + "/Keys.xps", {Made(*alg, two + "/Keys.xps", "Rhodes", 7)});
    Preset::ZCDynamicFactoryPreset s1, s2;
    // Sub-folders become sub-menus: Bass/Deep.xps gives "Bass" with "Sub" in it, while "Saw" from
    // Leads.xps, at the top of the folder, stands in the menu itself.
    s1.m_Name = "One";
    s1.m_Folder = tl::FM::ZCStPath(one.c_str());
    s1.m_Recurse = s1.m_SubFoldersAsSubMenus = true;
    // The second source starts as a copy, so it keeps recursion and sub-folder menus. One sub-menu
    // per file then puts the extra level "Keys" between "Two" and "Rhodes".
    s2 = s1;
    s2.m_Name = "Two";
    s2.m_Folder = tl::FM::ZCStPath(two.c_str());
    s2.m_Title = "More:";
    s2.m_AsSubMenu = s2.m_SeparatorBefore = s2.m_OneSubMenuPerFile = true;
    alg->sources = {s1, s2};
    // A user external file and the user menu file.
    const std::string external = dir + "/My Bank.xps";
    WriteAll(*alg, external, {Made(*alg, external, "U1", 8)});
    WriteAll(*alg, UserMenu(), {Made(*alg, UserMenu(), "Mine", 9)});

    CPresetsManager& m = Manager();
    ASSERT_EQ(m.Init(Pub()), 0);
    // Opening the external file must not load U1, so that the current preset is the one loaded by
    // name below.
    m.SetOpenUserExternalFileLoadsFirstPreset(false);
    ASSERT_EQ(m.UserExternalPresetFile_Open(Pub(), tl::FM::ZCStPath(external.c_str())), 0);
    // Makes "Kick B" current, which gives the model below a checked item two levels deep.
    ASSERT_EQ(m.LoadFactoryPresetToPluginByName(Pub(), "Kick B", false), 0);
    // Taken after Init and before any menu is built, to compare once both models have been made.
    const std::string factoryBefore = Names(m.GetFactoryPresets());
    const std::string dynamicBefore = Names(m.GetDynamicFactoryPresets());

    // The steps above may have shown messages; only those of the next LoadModel are to be counted.
    alg->messages.clear();
    // In the flags, 8 marks the current preset and the sub-menus that lead to it, and 2 marks an
    // item with children: "Kick B" has 8, and "Kick" and "Drums" have a, which is 2 + 8. Titles
    // carry 4, as does "Paste Preset" while the clipboard is empty. The touch bit of the second
    // model is 80, so its "Kick B" has 8c: 80 + 8 + 4.
    EXPECT_EQ(LoadModel(false, false), "Open Preset File... [2] 0\n"
                                       "---\n"
                                       "Paste Preset [7] 4\n"
                                       "---\n"
                                       "My Bank: [0] 4\n"
                                       "U1 [0] 0\n"
                                       "---\n"
                                       "Factory Presets: [0] 4\n"
                                       "Init [0] 0\n"
                                       "Kits [0] 44\n"
                                       "Drums [0] a\n"
                                       "  Kick [0] a\n"
                                       "    Kick A [0] 0\n"
                                       "    Kick B [0] 8\n"
                                       "---\n"
                                       "Pad [0] 0\n"
                                       "Bass [0] 2\n"
                                       "  Sub [0] 0\n"
                                       "Saw [0] 0\n"
                                       "---\n"
                                       "More: [0] 4\n"
                                       "Two [0] 2\n"
                                       "  Keys [0] 2\n"
                                       "    Rhodes [0] 0\n"
                                       "---\n"
                                       "User Presets: [0] 4\n"
                                       "Mine [0] 0\n");
    // The progress text is shown once for the whole menu, and the empty text takes it away again.
    EXPECT_EQ(alg->messages, (std::vector<std::string>{"Populating Menu...", ""}));

    // With Control: delete items, read-only presets disabled, "Close" the file; the touch bit everywhere.
    EXPECT_EQ(LoadModel(true, true), "Close My Bank [3] 80\n"
                                     "---\n"
                                     "Paste Preset [7] 84\n"
                                     "---\n"
                                     "My Bank: [0] 84\n"
                                     "delete U1 [1] 80\n"
                                     "---\n"
                                     "Factory Presets: [0] 84\n"
                                     "Init [0] 84\n"
                                     "Kits [0] c4\n"
                                     "Drums [0] 8a\n"
                                     "  Kick [0] 8a\n"
                                     "    Kick A [0] 84\n"
                                     "    Kick B [0] 8c\n"
                                     "---\n"
                                     "Pad [0] 84\n"
                                     "Bass [0] 82\n"
                                     "  Sub [0] 84\n"
                                     "Saw [0] 84\n"
                                     "---\n"
                                     "More: [0] 84\n"
                                     "Two [0] 82\n"
                                     "  Keys [0] 82\n"
                                     "    Rhodes [0] 84\n"
                                     "---\n"
                                     "User Presets: [0] 84\n"
                                     "delete Mine [1] 80\n");
    // Two builds, one of them with Control, have to leave both lists with the same names, order
    // and indexes.
    EXPECT_EQ(Names(m.GetFactoryPresets()), factoryBefore);
    EXPECT_EQ(Names(m.GetDynamicFactoryPresets()), dynamicBefore);

    // Shown headless: the top menu holds the top items; a choice in the sub-menus loads that preset.
    P::GetScriptedMenuTracker().Reset();
    EXPECT_EQ(Choose({{"Drums"}, {"Kick"}, {"Kick A"}}), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "Kick A");
    // "Kick A" was made with 2, so this shows that the parameters were loaded and not just the
    // name changed.
    EXPECT_EQ(RW(0), 2);
    EXPECT_EQ(m.GetCurrentPreset().GetChosenMenuItemType(), Preset::eMenuItemParametersOnly);
    const std::vector<P::OpenedMenu> opened = P::GetScriptedMenuTracker().Opened();
    // One menu per step of the path: the top menu, Drums and Kick. That makes opened[2] the Kick
    // menu.
    ASSERT_EQ(opened.size(), 3u);
    ASSERT_GE(opened[0].items.size(), 6u);
    EXPECT_EQ(opened[0].items[0].text, "Open Preset File...");
    EXPECT_EQ(opened[0].items[2].text, "Paste Preset");
    EXPECT_EQ(opened[2].items[0].text, "Kick A");
    // The upper 16 bits of a command hold its number. The first top item has 3500 there, and a
    // sub-menu item must not share it, or a choice could be taken for the wrong item.
    EXPECT_NE(opened[2].items[0].command >> 16, 3500u) << "sub-menu items take numbers after 3650";
    EXPECT_EQ(opened[0].items[0].command >> 16, 3500u);
    EXPECT_TRUE(m.GetUserExternalPresets().empty()) << "the lists read for the menu are freed";

    // Nothing chosen: -2, nothing loaded; the filter heard of the choice before it ran.
    const size_t loads = alg->loads.size();
    P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Cancel());
    EXPECT_EQ(m.LoadPresetMenu(Pub(), tl::ZCPoint2D<short>(0, 0), false), tl::eUserCanceled);
    EXPECT_EQ(alg->loads.size(), loads);
    // Looks through the whole record, so it proves that the question was asked with -1, not that
    // it was the last one.
    EXPECT_NE(std::find(alg->queries.begin(), alg->queries.end(), "4  -1"), alg->queries.end());

    // Control held when the menu opens: Close is offered and closes the file.
    P::SetKeyState(P::kVirtualKeyControl, true);
    // Here the pressed key, not an argument, turns "Open Preset File..." into the Close item.
    EXPECT_EQ(Choose({{"Close My Bank"}}), 0);
    EXPECT_FALSE(m.GetUserExternalPresetsFile().IsValidPresetFile());
    // The first 29 characters are the Open item, its line end and the separator. With Control and
    // no file to close, Open is back but carries 4.
    EXPECT_EQ(LoadModel(true, false).substr(0, 29), "Open Preset File... [2] 4\n---");
}

// Follows blocks from the filter's answers to the menu items and on to what each item loads, then
// swaps the filter and builds the menu again from the same lists.
TEST_F(PresetMenus, BlockChoicesFullPresetOrOneBlockAndTheFilter)
{
    WriteAll(*alg, Factory(),
             {Made(*alg, Factory(), "Multi", 10, {"b1", "b2", "b3"}), Made(*alg, Factory(), "Gone", 11),
              Made(*alg, Factory(), "Plain", 12, {"p1"})});
    // b1 and b3 get items, b2 is dropped; Plain's only block loads with the parameters; Gone is left out.
    alg->filter = [](int q, std::string& text, CPresetInfo* preset, int value) -> int {
        // Query 5 asks about a whole preset, and the answer 4 leaves it out of the menu.
        if (q == 5 && text == "Gone")
            return 4;
        // Query 0 asks about one block by name. 0 drops the block, 1 gives it an item of its own
        // and 2 loads it together with the parameters.
        if (q == 0 && std::string(preset->GetPresetName().c_str()) == "Multi")
            return text == "b2" ? 0 : (text == "b3" ? (text = "Third", 1) : 1) + 0 * value;
        // Reached for the blocks of the other presets, here p1 of "Plain".
        if (q == 0)
            return 2;
        return -1;
    };
    CPresetsManager& m = Manager();
    ASSERT_EQ(m.Init(Pub()), 0);
    const std::string before = Names(m.GetFactoryPresets());
    // Block items come in reverse order, so b3, renamed "Third", stands above b1. "Plain" has
    // nothing to choose from and stays a simple item without dots.
    const std::string model = LoadModel(false, false);
    EXPECT_EQ(model.substr(model.find("Factory")), "Factory Presets: [0] 4\n"
                                                   "Multi... [0] 2\n"
                                                   "  Full Preset [4] 0\n"
                                                   "  Parameters Only [5] 0\n"
                                                   "  Third [6] 0\n"
                                                   "  b1 [6] 0\n"
                                                   "Plain [0] 0\n");
    EXPECT_EQ(Names(m.GetFactoryPresets()), before);
    // The menu dropped b2, but the preset in the list must still have all three blocks for a later
    // menu with another filter.
    EXPECT_EQ(m.GetFactoryPresets()[0]->GetNumPluginSpecificData(tl::eSetupA), 3u) << "the list's preset is untouched";

    // Entries from Init or the menu builds would upset the exact comparison below.
    alg->loads.clear();
    EXPECT_EQ(Choose({{"Multi..."}, {"Full Preset"}}), 0);
    EXPECT_EQ(Choose({{"Multi..."}, {"Third"}}), 0);
    EXPECT_EQ(Choose({{"Multi..."}, {"Parameters Only"}}), 0);
    EXPECT_EQ(Choose({{"Plain"}}), 0);
    // "Full Preset" loads the parameters with b1 and b3 but not the dropped b2. "Third" loads one
    // block without parameters, logged by its tag b3 and not its menu text. "Plain" brings p1
    // along although the menu never showed that block.
    EXPECT_EQ(alg->loads,
              (std::vector<std::string>{"Multi:params,b1,b3", "Multi:-,b3", "Multi:params", "Plain:params,p1"}));
    // The last choice was "Plain": its type is parameters only, even though p1 was loaded with
    // them.
    EXPECT_EQ(m.GetCurrentPreset().GetChosenMenuItemType(), Preset::eMenuItemParametersOnly);

    // The current block is checked, and the preset's item.
    ASSERT_EQ(Choose({{"Multi..."}, {"Third"}}), 0);
    // "Third" was chosen just before, so its item has 28, which includes the check bit 8, and
    // "Multi..." has a, the sub-menu bit plus the check.
    const std::string checked = LoadModel(false, false);
    EXPECT_EQ(checked.substr(checked.find("Multi"), checked.find("Plain") - checked.find("Multi")),
              "Multi... [0] a\n"
              "  Full Preset [4] 0\n"
              "  Parameters Only [5] 0\n"
              "  Third [6] 28\n"
              "  b1 [6] 0\n");
    // A filter that leaves out one choice and renames the other.
    alg->filter = [](int q, std::string& text, CPresetInfo*, int) -> int {
        // Now every block gets an item, so b2 returns and "Plain" becomes a sub-menu with p1 in
        // it.
        if (q == 0)
            return 1;
        // Query 1 is about the "Parameters Only" item; the answer 7 leaves it out.
        if (q == 1)
            return 7;
        // Query 2 is about the "Full Preset" item. The comma stores the new title and then answers
        // 1, so the item is kept under that title.
        if (q == 2)
            return text = "Everything", 1;
        return -1;
    };
    const std::string again = LoadModel(false, false);
    // "Gone" is back, since this filter leaves query 5 to the rig. "Multi..." is still marked as
    // current, while the b3 item, chosen earlier as "Third", no longer is.
    EXPECT_EQ(again.substr(again.find("Multi")), "Multi... [0] a\n"
                                                 "  Everything [4] 0\n"
                                                 "  b3 [6] 0\n"
                                                 "  b2 [6] 0\n"
                                                 "  b1 [6] 0\n"
                                                 "Gone [0] 0\n"
                                                 "Plain... [0] 2\n"
                                                 "  Everything [4] 0\n"
                                                 "  p1 [6] 0\n");
}

// Leaving a preset out of the menu must not take it out of the lists that Next walks through.
TEST_F(PresetMenus, AFilteredDynamicPresetStaysInTheListsAndNextReachesIt)
{
    const std::string src = dir + "/src";
    ASSERT_EQ(RunProgram({"mkdir", "-p", src}).status, 0);
    WriteAll(*alg, src + "/Bank.xps",
             {Made(*alg, src + "/Bank.xps", "A", 1), Made(*alg, src + "/Bank.xps", "Hidden", 2),
              Made(*alg, src + "/Bank.xps", "C", 3)});
    Preset::ZCDynamicFactoryPreset s;
    s.m_Name = "Src";
    s.m_Folder = tl::FM::ZCStPath(src.c_str());
    alg->sources = {s};
    // Answers 4 for the one preset "Hidden" and leaves all other questions to the rig's filter.
    alg->filter = [](int q, std::string& text, CPresetInfo*, int) { return q == 5 && text == "Hidden" ? 4 : -1; };
    CPresetsManager& m = Manager();
    ASSERT_EQ(m.Init(Pub()), 0);
    const std::string before = Names(m.GetDynamicFactoryPresets());
    // The second round would catch a first build that changed the lists it read.
    for (int round = 0; round < 2; ++round) {
        const std::string model = LoadModel(false, false);
        EXPECT_EQ(model.find("Hidden"), std::string::npos);
        // "C" comes after "Hidden" in the bank, so finding it shows that the menu goes on past the
        // preset left out.
        EXPECT_NE(model.find("C [0]"), std::string::npos);
    }
    EXPECT_EQ(Names(m.GetDynamicFactoryPresets()), before);
    // The just-in-time groups are a second view of the same bank and must also keep A, Hidden and
    // C.
    EXPECT_EQ(m.GetDynamicFactoryPresetsJustInTime().GetPresetGroupDescVec()[0].GetSubGroups()[0].GetPresets().size(),
              3u);
    // Next from A reaches the filtered preset, by index and by name.
    ASSERT_EQ(Choose({{"A"}}), 0);
    // The true argument steps forward. Starting from "A", which the menu choice made current, the
    // next preset is "Hidden".
    ASSERT_EQ(m.LoadPresetFromCurrentPresetSection(Pub(), true), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "Hidden");
    // "Hidden" was made with 2, so its values were really loaded.
    EXPECT_EQ(RW(0), 2);
    ASSERT_EQ(m.LoadPresetFromCurrentPresetSection(Pub(), true), 0);
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "C");
}

// Items 9 and 10 change with the section of the current preset, the open file, the file's
// permissions and its format. Each step below changes one or two of these and compares the full
// menu.
TEST_F(PresetMenus, SaveMenuBySectionAndFile)
{
    CPresetsManager& m = Manager();
    const std::string external = dir + "/Ext.xps";
    WriteAll(*alg, external, {Made(*alg, external, "E1", 1)});
    // Makes a preset named "Cur" current in the given section and file without loading anything.
    // It is in none of the files; the menu goes by the section and path it is given.
    auto current = [&](Preset::EPresetSection section, const std::string& path) {
        CPresetInfo p(FileInfo(path, Preset::eXPSFile));
        p.SetPresetName("Cur");
        p.SetSection(section);
        m.UpdatePluginSetup(&p);
    };
    // The parts of the menu that stay the same without touch, so that each check spells out just
    // the lines that vary.
    const std::string head = "Save To New File... [8] 0\n---\nCopy Preset [13] 0\n---\n";
    const std::string tail = "Put Into Preset Menu As... [11] 0\n";
    EXPECT_EQ(SaveModel(), head + "No Selected Preset [9] 4\nNo Open File [10] 4\n" + tail);
    current(Preset::eFactorySection, Factory());
    // A factory preset cannot be saved over, so its item is there but carries 4.
    EXPECT_EQ(SaveModel(), head + "Save Factory Preset - \"Cur\" [9] 4\nNo Open File [10] 4\n" + tail);
    current(Preset::eUserMenuSection, UserMenu());
    EXPECT_EQ(SaveModel(true), "Save To New File... [8] 80\n---\nCopy Preset [13] 80\n---\n"
                               "Save User Preset - \"Cur\" [9] 80\nNo Open File [10] 84\n"
                               "Put Into Preset Menu As... [11] 80\n");
    // For a preset from the host the item with command 9 is missing altogether, not merely
    // disabled.
    current(Preset::eHostChunkSection, external);
    EXPECT_EQ(SaveModel(), head + "No Open File [10] 4\n" + tail);

    // Sets the open file directly. No dialog runs and no preset is loaded, so the current preset
    // is still the one set through the lambda.
    m.SetUserExternalPresetsFile(Pub(), FileInfo(external, Preset::eXPSFile));
    current(Preset::eUserFileSection, external);
    EXPECT_EQ(SaveModel(), head + "Save Ext.xps - \"Cur\" [9] 0\nSave To Ext.xps As... [10] 0\n" + tail);
    // The preset belongs to another file than the open one: saving over it is disabled, but saving
    // into the open file under a new name is not.
    current(Preset::eUserFileSection, dir + "/Other.xps");
    EXPECT_EQ(SaveModel(), head + "Save Ext.xps - \"Cur\" [9] 4\nSave To Ext.xps As... [10] 0\n" + tail);
    // Without write permission both items for the open file carry 4.
    ASSERT_EQ(::chmod(external.c_str(), 0444), 0);
    current(Preset::eUserFileSection, external);
    EXPECT_EQ(SaveModel(), head + "Save Ext.xps - \"Cur\" [9] 4\nSave To Ext.xps As... [10] 4\n" + tail);
    // Write permission must be back before the conversion further down, which rewrites this file.
    ASSERT_EQ(::chmod(external.c_str(), 0644), 0);
    // The same file on disk, now described as the older format. Item 10 offers the conversion and
    // saving over the preset is disabled.
    m.SetUserExternalPresetsFile(Pub(), FileInfo(external, Preset::ePresetsFormat2));
    EXPECT_EQ(SaveModel(), head + "Save Ext.xps - \"Cur\" [9] 4\nConvert \"Ext.xps\" to .xps format [10] 0\n" + tail);

    // A conversion answers its own result.
    ASSERT_EQ(::chmod(external.c_str(), 0444), 0);
    // With the open file in the older format this call converts instead of asking for a name,
    // which is why no dialog answer is queued. The locked file is reported, and the same call
    // succeeds once the mode is restored.
    EXPECT_EQ(m.SaveMenu_SaveToFileAs(Pub()), tl::ePresetLockedProblem);
    ASSERT_EQ(::chmod(external.c_str(), 0644), 0);
    EXPECT_EQ(m.SaveMenu_SaveToFileAs(Pub()), 0);
    EXPECT_EQ(m.GetUserExternalPresetsFile().GetFormat(), Preset::eXPSFile);

    // Nothing chosen in the save menu.
    P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Cancel());
    EXPECT_EQ(m.SavePresetMenu(Pub(), tl::ZCPoint2D<short>(1, 1), false), tl::eUserCanceled);
    // A null item means that there is nothing to run, and the answer is 0, not eUserCanceled.
    EXPECT_EQ(m.SaveMenu_ExecuteSelectedPopupMenuItem(Pub(), nullptr), 0);
}

// Copy writes a file and Paste reads it, so the test checks the file with outside parsers and then
// damages it in two ways.
TEST_F(PresetMenus, CopyAndPasteThroughTheClipboardFile)
{
    CPresetsManager& m = Manager();
    EXPECT_EQ(m.LoadMenu_PastePreset(Pub()), tl::eUserCanceled) << "no clipboard preset";
    EXPECT_NE(LoadModel(false, false).find("Paste Preset [7] 4"), std::string::npos);
    // Values that differ from each other and from the starting 1, so that swapped or untouched
    // parameters show up.
    Set(42.5, 7.25);
    EXPECT_EQ(Choose({{"Copy Preset"}}, true), 0);
    // Read by Python's own parsers: the file is YAML, and its ChunkData is a string of XML with
    // one Preset in it. The type printed is the one SetUp gave the plug-in.
    const ProcessResult yaml = RunPython(
        "import sys,yaml,xml.etree.ElementTree as E\n"
        "d=yaml.safe_load(open(sys.argv[1]))\n"
        "r=E.fromstring(d['ChunkData']); ps=r.findall('Preset')\n"
        "print(d['VendorName'], d['GenericType'], len(ps), ps[0].find('PresetData/Parameters').text.split())\n",
        {Clipboard()});
    EXPECT_EQ(yaml.out, "Tolva WxYz 1 ['42.5', '7.25']\n") << yaml.status;

    // Moves both parameters away from the copied values; otherwise a paste that did nothing would
    // pass.
    Set(1, 1);
    EXPECT_NE(LoadModel(false, false).find("Paste Preset [7] 0"), std::string::npos);
    EXPECT_EQ(Choose({{"Paste Preset"}}), 0);
    EXPECT_EQ(RW(0), 42.5);
    EXPECT_EQ(RW(1), 7.25);

    // The load's result comes back: a veto, and a clipboard file that does not read.
    alg->veto = true;
    // The clipboard still holds a good preset here, so the result comes from the veto alone.
    EXPECT_EQ(m.LoadMenu_PastePreset(Pub()), tl::eUserCanceled);
    alg->veto = false;
    // The open bracket is never closed, so the YAML itself does not parse and the result is a file
    // problem.
    WriteFile(Clipboard(), "VendorName: Tolva\nChunkData: [not, xml\n");
    EXPECT_EQ(m.LoadMenu_PastePreset(Pub()), tl::ePresetFileProblem);
    // This file parses but has no preset in it, which gives the same result as having no clipboard
    // file.
    WriteFile(Clipboard(), "VendorName: Tolva\nChunkData: \"<PresetXMLTree version='2'/>\"\n");
    EXPECT_EQ(m.LoadMenu_PastePreset(Pub()), tl::eUserCanceled) << "no preset in it";
}

// Goes through the menu from opening the file to deleting from it, and compares the file's bytes
// after the refused question.
TEST_F(PresetMenus, DeleteAsksFirstAndCancelKeepsEveryByte)
{
    const std::string external = dir + "/Del.xps";
    WriteAll(*alg, external, {Made(*alg, external, "Keep", 1), Made(*alg, external, "Drop", 2)});
    CPresetsManager& m = Manager();
    m.SetOpenUserExternalFileLoadsFirstPreset(false);
    // Opened from the menu; a cancelled file dialog opens nothing.
    P::ScriptedFileDialogs& files = P::GetScriptedFileDialogs();
    files.Reset();
    files.Cancel();
    EXPECT_EQ(Choose({{"Open Preset File..."}}), tl::eUserCanceled);
    EXPECT_FALSE(m.GetUserExternalPresetsFile().IsValidPresetFile());
    // Queued only after the cancelled attempt, so each menu call uses up one answer.
    files.Choose(external);
    ASSERT_EQ(Choose({{"Open Preset File..."}}), 0);
    EXPECT_STREQ(m.GetUserExternalPresetsFile().GetLeaf().c_str(), "Del.xps");
    // Read after opening and before any deletion, so any write made in spite of Cancel would show.
    const std::string bytes = ReadFile(external);
    // Pressed only now: with Control held, the Open item above would have been disabled, and the
    // delete items appear only with it.
    P::SetKeyState(P::kVirtualKeyControl, true);
    P::ScriptedMessageBoxes& boxes = P::GetScriptedMessageBoxes();
    boxes.Push(P::kDialogCancel);
    EXPECT_EQ(Choose({{"delete Drop"}}), tl::eUserCanceled);
    EXPECT_EQ(ReadFile(external), bytes);
    boxes.Push(P::kDialogOk);
    EXPECT_EQ(Choose({{"delete Drop"}}), 0);
    // Both questions are on record; index 1 is the one that was answered with OK.
    const std::vector<P::MessageBoxRequest> asked = boxes.Requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].caption, "Delete Preset");
    EXPECT_EQ(asked[1].text, "Are you sure you want to delete \"Drop\"?");
    EXPECT_EQ(asked[1].buttons, P::kMessageBoxOkCancel);
    EXPECT_TRUE(OutsideToolsAccept(external));
    EXPECT_EQ(RunPython("import sys,xml.etree.ElementTree as E\n"
                        "print([c.get('Name') for c in E.parse(sys.argv[1]).getroot()])\n",
                        {external})
                  .out,
              "['Keep']\n");
    // Locks an object in memory, not the file. The call returns 0, and the number of questions
    // stays at 2.
    CPresetInfo keep(FileInfo(external, Preset::eXPSFile));
    keep.SetPresetName("Keep");
    keep.SetFlag(Preset::eLocked, true);
    EXPECT_EQ(m.LoadMenu_DeletePreset(Pub(), &keep), 0) << "locked: nothing asked";
    EXPECT_EQ(boxes.Requests().size(), 2u);
}

// One story in order: each save leaves the current preset and open file that the next step starts
// from, so the steps cannot be moved around.
TEST_F(PresetMenus, SavesToNewFileFileAsUserMenuAndActiveSetup)
{
    CPresetsManager& m = Manager();
    P::ScriptedFileDialogs& files = P::GetScriptedFileDialogs();
    files.Reset();
    const std::string fresh = dir + "/Fresh.xps";
    // To a new file: "Untitled Preset" offered without a current preset.
    files.Cancel();
    // The file dialog comes before the name dialog, so cancelling it needs no name answer.
    EXPECT_EQ(Choose({{"Save To New File..."}}, true), tl::eUserCanceled);
    files.Choose(fresh);
    AnswerName("");
    Set(3, 4);
    EXPECT_EQ(Choose({{"Save To New File..."}}, true), 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"Untitled Preset"}));
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "Untitled Preset");
    EXPECT_STREQ(m.GetUserExternalPresetsFile().GetLeaf().c_str(), "Fresh.xps");
    EXPECT_STREQ(alg->GetSetupName(tl::eCurrentSetup).c_str(), "Untitled Preset");
    EXPECT_STREQ(m.GetPresetFileTemplate().GetLeaf().c_str(), "Tst setups.xps") << "the template is reset";

    // Save into the current file: the file's preset takes the new values.
    Set(5, 6);
    // The item's title is made from the open file and the current preset. Saving over a preset
    // asks for no name, so nothing is queued.
    EXPECT_EQ(Choose({{"Save Fresh.xps - \"Untitled Preset\""}}, true), 0);
    PresetList read;
    // Reads the file afresh from disk with the type codes from SetUp, so the check does not rest
    // on the manager's own lists.
    ASSERT_EQ(Preset::CPresetAPI::GetPresetList(Pub(), FileInfo(fresh, Preset::eXPSFile), read.list,
                                                tl::ZCFourCC("WxYz"), tl::ZCFourCC("Sub1"), -1, true),
              0);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].GetSetupPresetData(tl::eCurrentSetup)->m_RealWorldValues[0], 5);

    // Save as: an answer that exists is offered again made unique.
    offered.clear();
    // The taken name is refused and the dialog opens a second time. Both times it offers "Untitled
    // Preset 1", the first free name, and the second answer accepts it.
    AnswerName("Untitled Preset");
    AnswerName("");
    EXPECT_EQ(Choose({{"Save To Fresh.xps As..."}}, true), 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"Untitled Preset 1", "Untitled Preset 1"}));
    EXPECT_STREQ(m.GetCurrentPreset().GetPresetName().c_str(), "Untitled Preset 1");
    offered.clear();
    // 1017 in place of the default button leaves the dialog without saving.
    AnswerName("", 1017);
    EXPECT_EQ(Choose({{"Save To Fresh.xps As..."}}, true), tl::eUserCanceled);

    // Into the user menu: the index is the count before.
    offered.clear();
    AnswerName("Menu One");
    EXPECT_EQ(Choose({{"Put Into Preset Menu As..."}}, true), 0);
    // The user menu file was empty, so the first preset gets index 0; with one in it, the next
    // gets 1.
    EXPECT_EQ(m.GetCurrentPreset().GetPresetIndex(), 0u);
    EXPECT_EQ(m.GetCurrentPreset().GetSection(), Preset::eUserMenuSection);
    AnswerName("Menu Two");
    EXPECT_EQ(m.SaveMenu_SaveAsUserMenuPreset(Pub()), 0);
    EXPECT_EQ(m.GetCurrentPreset().GetPresetIndex(), 1u);
    EXPECT_EQ(RunPython("import sys,xml.etree.ElementTree as E\n"
                        "print([c.get('Name') for c in E.parse(sys.argv[1]).getroot()])\n",
                        {UserMenu()})
                  .out,
              "['Menu One', 'Menu Two']\n");

    // The active setup: a locked file and no current file give -7860; no values writes nothing.
    ASSERT_EQ(::chmod(UserMenu().c_str(), 0444), 0);
    EXPECT_EQ(m.SaveMenu_SaveActiveSetup(Pub()), tl::ePresetFileProblem);
    ASSERT_EQ(::chmod(UserMenu().c_str(), 0644), 0);
    const std::string menuBytes = ReadFile(UserMenu());
    // With no parameters there are no values to save. The call still answers 0, and the file must
    // keep its bytes.
    alg->m_Params.clear();
    EXPECT_EQ(m.SaveMenu_SaveActiveSetup(Pub()), 0);
    EXPECT_EQ(ReadFile(UserMenu()), menuBytes);
}

// A plain TEST, since CreateNextUniqueName is static and needs neither a plug-in nor a view.
// Lengths count bytes, with 127 as the limit.
TEST(PresetNames, NextUniqueNameCountsUpAsTextAndAlwaysFits)
{
    // Already at the limit, so " 1" fits only once two letters are cut: 125 + 2 = 127.
    const std::string n127(127, 'n');
    // 126 characters but 127 bytes. Making room for two bytes removes the last character whole,
    // never half of it.
    const std::string e126 = std::string(125, 'e') + "\xC3\xA9"; // ends in a two-byte character
    // Thirty digits are more than a 64-bit integer holds, so the number has to be counted up as
    // text. The carry makes it one digit longer.
    const std::string d30(30, '9');
    struct Case {
        std::string name;
        std::vector<std::string> taken;
        std::string next;
    };
    // "Mix 007" keeps its leading zeros and "Take9" grows to "Take10". The name ending in "x" has
    // 128 bytes and is first cut to 127, which is taken; 125 letters with " 1" are taken too, so "
    // 2" is the answer. Adding one to 127 nines would need 128 digits, and the result is "1".
    const std::vector<Case> cases = {
        {"", {}, "Untitled Preset"},
        {"", {"Untitled Preset"}, "Untitled Preset 1"},
        {"", {"Untitled Preset", "Untitled Preset 1"}, "Untitled Preset 2"},
        {"Take9", {"Take9"}, "Take10"},
        {"Take2", {"Take2"}, "Take3"},
        {"Mix 007", {"Mix 007"}, "Mix 008"},
        {"Free", {"Other"}, "Free"},
        {"Lead " + d30, {"Lead " + d30}, "Lead 1" + std::string(30, '0')},
        {n127, {n127}, std::string(125, 'n') + " 1"},
        {e126 + "x", {e126, std::string(125, 'e') + " 1"}, std::string(125, 'e') + " 2"},
        {std::string(127, '9'), {std::string(127, '9')}, "1"},
        {"T" + std::string(200, '\x9e'), {}, "T" + std::string(126, '\x9e')}, // no UTF-8: cut as bytes
    };
    for (const Case& c : cases) {
        PresetList list;
        for (const std::string& t : c.taken) {
            list.list.push_back(new CPresetInfo);
            list.list.back()->SetPresetName(t.c_str());
        }
        // The output holds 127 bytes while the input may have up to 255, so the 201-byte case goes
        // in whole and is cut by the function.
        tl::ZCFixedString<127> out;
        EXPECT_EQ(CPresetsManager::CreateNextUniqueName(tl::ZCFixedString<255>(c.name.c_str()), list.list, out), 0);
        EXPECT_EQ(std::string(out.c_str()), c.next) << c.name;
        // Asks the manager's own test as well, so a shortened name that ran into a taken one would
        // fail here.
        EXPECT_TRUE(CPresetsManager::IsPresetNameUnique(out, list.list));
    }
}
