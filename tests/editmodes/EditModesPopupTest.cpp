// The edit-modes popup: its items for skins, controls under the mouse and a
// reporter; the modifiers that open it; what each chosen action code does;
// the control lines and the parameter names taken from them.
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesRig.h"
#include "editmodes/ZCGUIEditorOrderMakers.h"
#include "foundation/ZCFixedString.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformHostShell.h"
#include "remote/ZCPluginRedisReporter.h"
#include "views/Dialogs.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
namespace PVM = tl::PluginViewManager;

namespace {

// Two skins that move "Alpha".
const std::string kSkins = "<Skins><Skin Name=\"Dark\" FatherName=\"\"><Control_List><cCONTROLLER Name=\"Alpha\">"
                           "<ControlRect left=\"50\" top=\"10\" width=\"30\" height=\"30\"/></cCONTROLLER>"
                           "</Control_List></Skin><Skin Name=\"Light\" FatherName=\"\"><Control_List>"
                           "<cCONTROLLER Name=\"Alpha\"><ControlRect left=\"60\" top=\"10\" width=\"30\" "
                           "height=\"30\"/></cCONTROLLER></Control_List></Skin></Skins>";

intptr_t CodeOf(const PVM::ZCMenuItemInfo& info)
{
    return info.IsUserDataSet() ? reinterpret_cast<intptr_t>(info.userData) : 0;
}

// Every item as "text #id [flags] =code", sub-items indented by two blanks;
// the lines of a control's XML as one "<n lines from #id>".
std::vector<std::string> Snapshot(tl::ZSMenu* menu, const std::string& indent = "")
{
    std::vector<std::string> out;
    int16_t count = 0;
    EXPECT_EQ(PVM::GetMenuItemCount(menu, count), 0);
    int lines = 0;
    int first = 0;
    for (int16_t i = 0; i < count; ++i) {
        PVM::ZCMenuItemInfo info;
        EXPECT_EQ(PVM::GetMenuItemByIndex(menu, i, info, true), 0);
        if (info.id >= 7000 && info.id < 8000 && CodeOf(info) == 0) {
            if (lines++ == 0)
                first = info.id;
            continue;
        }
        std::string line = indent + info.text.c_str() + " #" + std::to_string(info.id);
        if (info.flags & PVM::eMenuItemSeparator)
            line += " [sep]";
        if (info.flags & PVM::eMenuItemDisabled)
            line += " [off]";
        if (info.flags & PVM::eMenuItemChecked)
            line += " [x]";
        if (CodeOf(info) != 0)
            line += " =" + std::to_string(CodeOf(info));
        out.push_back(line);
        if (info.subMenu != nullptr) {
            const std::vector<std::string> sub = Snapshot(info.subMenu, indent + "  ");
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    if (lines > 0)
        out.push_back(indent + "<" + std::to_string(lines) + " lines from #" + std::to_string(first) + ">");
    return out;
}

// The popup's items for a click at (x, y).
std::vector<std::string> PopupSnapshot(EditModesRig& r, short x, short y)
{
    tl::ZSMenu* menu = nullptr;
    EXPECT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(), menu), 0);
    EditModesRig::Event e = r.PopupAt(x, y);
    EXPECT_EQ(r.modes->PopupMenu_PrepareEditModes(menu, e), 0);
    std::vector<std::string> out = Snapshot(menu);
    PVM::DisposeMenu(menu);
    return out;
}

// The texts of the sub-menu titled title.
std::vector<std::string> SubMenuTexts(EditModesRig& r, short x, short y, const std::string& title)
{
    tl::ZSMenu* menu = nullptr;
    EXPECT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(), menu), 0);
    EditModesRig::Event e = r.PopupAt(x, y);
    EXPECT_EQ(r.modes->PopupMenu_PrepareEditModes(menu, e), 0);
    std::vector<std::string> out;
    int16_t count = 0;
    PVM::GetMenuItemCount(menu, count);
    for (int16_t i = 0; i < count; ++i) {
        PVM::ZCMenuItemInfo info;
        tl::ZSMenu* sub = nullptr;
        if (PVM::GetSubMenuByIndex(menu, i, info, sub) != 0 || title != info.text.c_str())
            continue;
        int16_t n = 0;
        PVM::GetMenuItemCount(sub, n);
        for (int16_t j = 0; j < n; ++j) {
            PVM::ZCMenuItemInfo line;
            PVM::GetMenuItemByIndex(sub, j, line, true);
            out.push_back(std::to_string(line.id) + " " + line.text.c_str());
        }
    }
    PVM::DisposeMenu(menu);
    return out;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<std::string> RedisItems(const char* title, const std::string& name, bool enabled)
{
    const std::string off = enabled ? "" : " [off]";
    return {std::string(title) + " #1000",
            "  instance_name: " + name + " #8000" + off + " =28",
            "  report params #8000" + off + " =25",
            "  report automation controls #8000" + off + " =26",
            "  report GUI controls #8000" + off + " =27",
            "  write commands help #8000" + off + " =29"};
}

} // namespace

// Four cases of skins, controls under the mouse and a reporter. A reporter
// that could not connect still enables its items but names no instance.
TEST(EditModesPopup, ItemsForSkinsControlsAndReporter)
{
    const std::vector<std::string> head = {
        "Edit Modes: #1000 [off]",
        "Tab Maker #1000 =1",
        "Page Table Maker (begin selecting continuous controls) #1000 =3",
        "Dump XML #1000",
        "  GUI.xml #2000 =4",
        "  Params.xml #2000 =5",
        "  Presets.xml #2000 =6",
        "  DefaultPageTables.xml #2000 =7",
        "Tolva Toolbar #1000",
        "  Load... #5000 =14",
        "  Save... #5000 =15",
    };
    const std::vector<std::string> skins = {"Change Skin (Current: Default ) #1000", "  Dark #6000 =16",
                                            "  Default #6000 =16", "  Light #6000 =16"};
    const std::vector<std::string> tools = {"Activate GUI Editor #1000 =2", "Show Mouse Position #1000 =13",
                                            "Dump GS Files To Desktop #1000 =17"};
    const std::vector<std::string> html = {"Separator 2 #1000 [sep]",
                                           "No support for Html Plugin View in 32 bit #1000 [off]"};
    const std::vector<std::string> exit = {"Exit #1000"};

    {
        EditModesRig r;
        ASSERT_EQ(r.rig.gui->GetSkinsData().GetNumSkins(), 0u);
        EXPECT_EQ(PopupSnapshot(r, 300, 150),
                  Concat({head, tools, html, RedisItems("Redis disabled", "N/A", false), exit}));
        // Only Beta lies at (105, 15).
        const std::vector<std::string> one = PopupSnapshot(r, 105, 15);
        ASSERT_EQ(one.size(), head.size() + tools.size() + 3 + html.size() + 6 + 1);
        EXPECT_EQ(one[head.size() + tools.size()], "Separator 1 #1000 [sep]");
        EXPECT_EQ(one[head.size() + tools.size() + 1], "Beta #1000");
        EXPECT_EQ(one[head.size() + tools.size() + 2].find("  <"), 0u);
    }
    {
        EditModesRig r(kSkins);
        ASSERT_EQ(r.rig.gui->GetSkinsData().GetNumSkins(), 3u) << "the two and the default";
        EXPECT_EQ(PopupSnapshot(r, 300, 150),
                  Concat({head, skins, tools, html, RedisItems("Redis disabled", "N/A", false), exit}));

        // Beta and Gamma overlap; a hidden control's sub-menu is checked;
        // the overlay's item is checked while it is on.
        tl::ZCPluginRedisReporter reporter(r.rig.info, r.rig.alg.get());
        ASSERT_FALSE(reporter.IsValid());
        r.rig.alg->SetRedisReporter(&reporter);
        r.Control("Gamma")->Hide();
        r.modes->MouseInfo_ToggleOnOff();
        const std::vector<std::string> snapshot = PopupSnapshot(r, 130, 30);
        r.rig.alg->SetRedisReporter(nullptr);
        ASSERT_GE(snapshot.size(), 20u);
        std::vector<std::string> expected =
            Concat({head,
                    skins,
                    {"Activate GUI Editor #1000 =2", "Show Mouse Position #1000 [x] =13",
                     "Dump GS Files To Desktop #1000 =17", "Separator 1 #1000 [sep]"}});
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(snapshot[i], expected[i]);
        const size_t at = expected.size();
        EXPECT_EQ(snapshot[at], "Beta #1000");
        EXPECT_EQ(snapshot[at + 2], "Gamma #1000 [x]");
        // The lines run on from one control's sub-menu to the next.
        const std::string betaLines = snapshot[at + 1];
        const int n = std::stoi(betaLines.substr(3));
        EXPECT_EQ(betaLines, "  <" + std::to_string(n) + " lines from #7000>");
        EXPECT_EQ(snapshot[at + 3].substr(snapshot[at + 3].find(" lines from #")),
                  " lines from #" + std::to_string(7000 + n) + ">");
        EXPECT_EQ(std::vector<std::string>(snapshot.begin() + long(at + 4), snapshot.end()),
                  Concat({html, RedisItems("Redis", "N/A", true), exit}));
    }
}

// The lines of a control's sub-menu are its XML as written into
// "cController"; choosing the line of a registration copies the parameter's
// name, and only that.
TEST(EditModesPopup, ControlLinesAndTheParameterName)
{
    EditModesRig r;
    const std::vector<std::string> lines = SubMenuTexts(r, 105, 15, "Beta");
    ASSERT_GE(lines.size(), 3u);
    std::string document;
    std::string paramLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t blank = lines[i].find(' ');
        EXPECT_EQ(lines[i].substr(0, blank), std::to_string(7000 + i));
        const std::string text = lines[i].substr(blank + 1);
        document += text + "\n";
        if (text.find("Param Name") != std::string::npos && paramLine.empty())
            paramLine = text;
    }
    const std::string dir = MakeTempDir("lines");
    WriteFile(dir + "/beta.xml", document);
    const ProcessResult parsed = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, root.get('Name'), [p.get('Name') for p in root.iter('Param')])
)",
                                           {dir + "/beta.xml"});
    EXPECT_EQ(parsed.out, "cController Beta ['Beta']\n") << parsed.out;
    ASSERT_FALSE(paramLine.empty());

    ASSERT_TRUE(SetClipboard("before"));
    r.Popup(105, 15, r.Path({"Beta", paramLine}));
    EXPECT_EQ(ClipboardText(), "Beta");
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);

    // A line without a parameter leaves the clipboard alone.
    ASSERT_TRUE(SetClipboard("before"));
    r.Popup(105, 15, r.Path({"Beta", lines[0].substr(lines[0].find(' ') + 1)}));
    EXPECT_EQ(ClipboardText(), "before");
}

TEST(EditModesPopup, ParamNameExtraction)
{
    const std::string e2 = "\xC3\xA9"; // two bytes
    struct Case {
        std::string line;
        bool found;
        std::string name;
    } cases[] = {
        {"<Param Name=\"Gain\" UpdateGraphics=\"true\">", true, "Gain"},
        {"    <Param Name=\"Mix Level\">", true, "Mix Level"},
        // The first pair of quotes after the key, wherever they are.
        {"Param Name is \"Drive\" here \"x\"", true, "Drive"},
        {"<Param Name=\"Open to the end", true, "Open to the end"},
        {"<Param Name=", false, ""},
        {"<Param Other=\"Gain\">", false, ""},
        {"\"Gain\" before Param Name", false, ""},
        {"<Param Name=\"\"/>", true, ""},
        {"<Param Name=\"" + std::string(70, 'a') + "\"", true, std::string(63, 'a')},
        // 62 bytes, then a two-byte character that would end at byte 64.
        {"<Param Name=\"" + std::string(62, 'b') + e2 + "c\"", true, std::string(62, 'b')},
        {"<Param Name=\"" + std::string(61, 'b') + e2 + "c\"", true, std::string(61, 'b') + e2},
    };
    for (const Case& c : cases) {
        tl::ZCFixedString<255> out("stale");
        EXPECT_EQ(tl::CTolvaEditModes_X::ExtractParamName(c.line.c_str(), out), c.found) << c.line;
        EXPECT_EQ(std::string(out.c_str()), c.name) << c.line;
    }
    tl::ZCFixedString<7> small;
    EXPECT_TRUE(tl::CTolvaEditModes_X::ExtractParamName("Param Name=\"Frequency\"", small));
    EXPECT_STREQ(small.c_str(), "Frequen");
    EXPECT_FALSE(tl::CTolvaEditModes_X::ExtractParamName(nullptr, small));
    EXPECT_STREQ(small.c_str(), "");
}

// Shift and the secondary key open the popup unless Alt is held; an opened
// popup consumes the event even when nothing is chosen, and marks it modal.
TEST(EditModesPopup, ModifiersThatOpenThePopup)
{
    EditModesRig r;
    using M = tl::ZEModifier;
    struct Case {
        std::initializer_list<M> held;
        bool opens;
    } cases[] = {
        {{tl::eModifierShift, tl::eModifierWindowsKey}, true},
        {{tl::eModifierControl, tl::eModifierShift, tl::eModifierWindowsKey}, true},
        {{tl::eModifierShift, tl::eModifierWindowsKey, tl::eModifierAlt}, false},
        {{tl::eModifierShift}, false},
        {{tl::eModifierWindowsKey}, false},
        {{tl::eModifierWindowsKey, tl::eModifierAlt}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        r.tracker().Reset();
        r.tracker().Push(tl::Platform::MenuTrackScript::Cancel());
        EditModesRig::Event e = EditModesRig::At(300, 150, c.held);
        EXPECT_EQ(r.modes->DoMouseDown(e), c.opens);
        EXPECT_EQ(r.tracker().TrackCount(), c.opens ? 1u : 0u);
        EXPECT_EQ(e.GetModalWindowOnMouseDownFlag(), c.opens);
    }
    EXPECT_EQ(tl::Platform::LiveMenuCount(), 0) << "every popup is disposed";
}

namespace {

// Notes the algorithm calls the action codes make.
class RecordingAlgorithm : public ControlsAlgorithm {
public:
    using cALGORITHM::m_IsMorrow;
    using ControlsAlgorithm::ControlsAlgorithm;
    int32_t TextCommand(const char* text, tl::Utils::ZCStMemObj* reply) override
    {
        calls.push_back(std::string("TextCommand ") + text + (reply != nullptr ? " +reply" : ""));
        return 0;
    }
    void DumpAllExternals() override { calls.push_back("DumpAllExternals"); }
    int32_t DoIdle(int16_t level) override
    {
        calls.push_back("DoIdle " + std::to_string(level));
        return 0;
    }
    int32_t GetGraphDataAsGraphicStream(tl::tlGS::ZCGraphicStreamBinaryWriter&) override
    {
        calls.push_back("GetGraphDataAsGraphicStream");
        return 0;
    }
    std::vector<std::string> calls;
};

// Records the alerts of the screen dumps; menus go on to the services
// that were installed, or are destroyed as the view layer does.
class RecordingAlerts : public PVM::IViewServices {
public:
    RecordingAlerts() : m_Previous(PVM::GetViewServices()) { PVM::SetViewServices(this); }
    ~RecordingAlerts() override { PVM::SetViewServices(m_Previous); }
    RecordingAlerts(const RecordingAlerts&) = delete;
    RecordingAlerts& operator=(const RecordingAlerts&) = delete;

    tl::ZCBaseImage* CreateImage(tl::ZTResContainerType*& c) override
    {
        return m_Previous != nullptr ? m_Previous->CreateImage(c) : nullptr;
    }
    tl::ZCAnimation* CreateAnimation(tl::ZTResContainerType*& c) override
    {
        return m_Previous != nullptr ? m_Previous->CreateAnimation(c) : nullptr;
    }
    // As the view layer's own menus dispose of one.
    int DisposeMenu(tl::ZSMenu*& menu) override
    {
        if (m_Previous != nullptr)
            return m_Previous->DisposeMenu(menu);
        PVM::ClearMenu(menu);
        tl::Platform::DestroyMenuHandle(PVM::NativeMenu(menu));
        menu = nullptr;
        return 0;
    }
    int AlertBox(const PVM::ZCGetUserTextCreateOpts& options) override
    {
        messages.push_back(options.message.c_str());
        return 0;
    }
    std::vector<std::string> messages;

private:
    PVM::IViewServices* m_Previous;
};

// A one-item popup whose item carries the code, chosen at once.
void Choose(EditModesRig& r, tl::CTolvaEditModes_X& modes, intptr_t code, int16_t id, const char* text = "Choice")
{
    tl::ZSMenu* menu = nullptr;
    ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(), menu), 0);
    PVM::ZCMenuItemInfo info;
    info.text = text;
    info.id = id;
    info.SetUserData(reinterpret_cast<void*>(code));
    ASSERT_EQ(PVM::AddMenuItem(menu, info), 0);
    r.tracker().Push(r.Path({text}));
    EditModesRig::Event e = EditModesRig::At(300, 150);
    EXPECT_EQ(modes.PopupMenu_DoEditModes(menu, e), 0) << code;
    EXPECT_TRUE(e.GetModalWindowOnMouseDownFlag());
    PVM::DisposeMenu(menu);
}

} // namespace

// Each code reaches its operation of the algorithm: text commands without a
// reply, dumps of the three memories and the page of a screen dump taken
// from the item's id.
TEST(EditModesPopup, ActionCodesReachTheAlgorithm)
{
    EditModesRig r;
    RecordingAlerts alerts;
    RecordingAlgorithm alg(r.rig.info, r.rig.container->GetResContainerRefRef());
    const intptr_t ref = r.rig.host.NewInstance();
    for (int32_t kind : {0, 1, 2})
        r.rig.host.SetMemoryWords(ref, kind, 256);
    ASSERT_EQ(alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref), 0);
    alg.m_IsNative = false;
    alg.m_IsMorrow = false;
    alg.DSPReqResRecord().InternalX = 200;
    alg.DSPReqResRecord().InternalY = 200;
    alg.DSPReqResRecord().InternalP = 200;
    tl::CTolvaEditModes_X modes(r.rig.gui);
    modes.SetGUIAndAlgorithm(r.rig.gui, &alg);

    struct Case {
        intptr_t code;
        int16_t id;
        std::vector<std::string> calls;
        std::string alert; // the start of the one alert, or none
        bool readsMemory;
    } cases[] = {
        {25, 8000, {"TextCommand {command: report-params, sort-by: name}"}, "", false},
        {26, 8000, {"TextCommand {command: report-controls, which: auto, sort-by: name}"}, "", false},
        {27, 8000, {"TextCommand {command: report-controls, which: gui, sort-by: name}"}, "", false},
        {29, 8000, {"TextCommand {command: commands-help}"}, "", false},
        {10, 1000, {"DumpAllExternals"}, "", false},
        {8, 1000, {}, "", true},
        {9, 1000, {}, "", true},
        {11, 1000, {}, "", true},
        {19, 1000, {}, "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n0: ", true},
        {19, 1003, {}, "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n150: ", true},
        {20, 2002, {}, "======== States ========\n ===  index: int32_t = double  ====\n100: ", true},
        {22, 6001, {}, "======== Program ========\n ===  index: hex   ====\n50: ", true},
        {22, 999, {}, "======== Program ========\n ===  index: hex   ====\n0: ", true},
        {28, 8000, {}, "", false}, // no reporter: nothing
        {0, 1000, {}, "", false},
        {18, 1000, {}, "", false},
        {99, 1000, {}, "", false},
    };
    for (const Case& c : cases) {
        alg.calls.clear();
        alerts.messages.clear();
        r.rig.host.ClearLog();
        ASSERT_TRUE(SetClipboard("kept"));
        Choose(r, modes, c.code, c.id);
        EXPECT_EQ(alg.calls, c.calls) << c.code;
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.messages.empty()) << c.code;
        } else {
            ASSERT_EQ(alerts.messages.size(), 1u) << c.code;
            EXPECT_EQ(alerts.messages[0].substr(0, c.alert.size()), c.alert) << c.code << " " << c.id;
            const size_t lines = size_t(std::count(alerts.messages[0].begin(), alerts.messages[0].end(), '\n'));
            EXPECT_EQ(lines, 2u + 50u) << "50 lines of a page";
        }
        const std::vector<int32_t> ops = r.rig.host.Operations();
        EXPECT_EQ(std::find(ops.begin(), ops.end(), 1) != ops.end(), c.readsMemory) << c.code;
        EXPECT_EQ(ClipboardText(), "kept") << c.code;
        EXPECT_EQ(modes.GetActiveEditor(), nullptr) << c.code;
    }

    // The editors and the overlay.
    Choose(r, modes, 1, 1000);
    EXPECT_NE(dynamic_cast<tl::ZCGUIEditorTabMapMaker*>(modes.GetActiveEditor()), nullptr);
    Choose(r, modes, 3, 1000);
    EXPECT_NE(dynamic_cast<tl::ZCGUIEditorPageTableMaker*>(modes.GetActiveEditor()), nullptr);
    Choose(r, modes, 2, 1000);
    EXPECT_NE(dynamic_cast<tl::ZCGUIEditorGUIMaker*>(modes.GetActiveEditor()), nullptr);
    modes.SetActiveEditor(nullptr);
    Choose(r, modes, 13, 1000);
    EXPECT_TRUE(modes.IsMouseInfoOn());
    Choose(r, modes, 13, 1000);
    EXPECT_FALSE(modes.IsMouseInfoOn());
    EXPECT_TRUE(alg.calls.empty());
}

// The save dialogs of the four XML outputs with their default names; a
// cancel writes nothing.
TEST(EditModesPopup, OutputsAskForTheirFiles)
{
    EditModesRig r;
    struct Case {
        const char* item;
        std::string name;
    } cases[] = {
        {"GUI.xml", "Ctls OutputGUI.xml"},
        {"Params.xml", "Ctls OutputParam.xml"},
        {"Presets.xml", "Ctls OutputPresets.xml"},
        {"DefaultPageTables.xml", std::string(r.rig.alg->GetAlgType().Text().c_str()) + "_PageTables.xml"},
    };
    for (const Case& c : cases) {
        r.dialogs().Reset();
        r.dialogs().Cancel();
        r.Popup(300, 150, r.Path({"Dump XML", c.item}));
        const auto requests = r.dialogs().Requests();
        ASSERT_EQ(requests.size(), 1u) << c.item;
        EXPECT_EQ(requests[0].defaultName, c.name);
        EXPECT_EQ(requests[0].title, "Save XML Output File");
        EXPECT_EQ(requests[0].message, "Create new XML output file as:");
    }
}

// A skin change is framed by the host operations 73 and 72, also when the
// skin cannot be had.
TEST(EditModesPopup, SkinChangeTellsTheHostAroundIt)
{
    EditModesRig r(kSkins);
    r.rig.host.ClearLog();
    r.Popup(300, 150, r.Path({"Change Skin (Current: Default )", "Light"}));
    EXPECT_STREQ(r.rig.gui->GetSkinName(), "Light");
    EXPECT_EQ(r.Rect("Alpha").left, 60);
    std::vector<int32_t> ops = r.rig.host.Operations();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front(), 73);
    EXPECT_EQ(ops.back(), 72);
    for (const auto& entry : r.rig.host.Log()) {
        if (entry.operation == 72 || entry.operation == 73) {
            EXPECT_EQ(entry.reference, r.rig.ref);
        }
    }

    r.rig.host.ClearLog();
    Choose(r, *r.modes, 16, 6000, "Nope");
    EXPECT_STREQ(r.rig.gui->GetSkinName(), "Light");
    ops = r.rig.host.Operations();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front(), 73);
    EXPECT_EQ(ops.back(), 72);
}

TEST(EditModesPopup, ControlXMLBecomesMenuLines)
{
    const std::string e2 = "\xC3\xA9";
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"<a>\n    <b/>\n</a>\n", {"<a>", "    <b/>", "</a>"}},
        {"<a>\n</a>", {"<a>", "</a>"}},
        {"\t<b>\t</b>\n", {"    <b>    </b>"}},
        {"one\n\ntwo\n", {"one", "", "two"}},
        {"", {}},
        {"\n", {""}},
        {std::string(300, 'x'), {std::string(255, 'x')}},
        // The character that would end at byte 256 is left out whole.
        {std::string(254, 'x') + e2 + "y", {std::string(254, 'x')}},
        {std::string(253, 'x') + e2 + "y", {std::string(253, 'x') + e2}},
        // A tab expands before the cut.
        {"\t" + std::string(260, 'z'), {"    " + std::string(251, 'z')}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{"stale"};
        tl::CTolvaEditModes_X::ControlXMLMenuLines(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.text.substr(0, 40);
    }
}
