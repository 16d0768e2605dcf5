// The preset browser: requests written by python's json, replies read back
// by it; refused paths, the load road with its undo step, the cloud chunk's
// temporary file, the cloud file on the desktop and the service's answers.
#include "ParamShellRig.h"
#include "algorithm/CPublicAlg.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "gui/ZCServiceClientCalls.h"
#include "platform/PlatformFileDialogs.h"
#include "presets/CPresetAPI.h"
#include "presets/UndoAPI.h"
#include "remote/ZCFendorClient.h"
#include "support/RecordingPresetsManager.h"
#include "support/RecordingStandardGUI.h"
#include "views/WebView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Keeps scripts apart from the other calls, so that a test can compare the order of hiding and
// pinning without the replies in between.
class RecordingWebView : public tl::tlWebView::ZCWebView {
public:
    int Show(tl::ZSPluginView*) override { return 0; }
    int Hide() override { return calls.push_back("Hide"), 0; }
    int ExecuteJavaScript(const std::string& code) override { return scripts.push_back(code), 0; }
    bool GetPinMode() override { return pinned; }
    int SetPinMode(bool pin) override
    {
        pinned = pin;
        return calls.push_back(pin ? "Pin 1" : "Pin 0"), 0;
    }
    void CalculateOpenPosition(const tl::ZURect<short>&, const tl::ZCPoint2D<short>&, tl::ZCPoint2D<short>&) override {}
    bool IsInFocus() override { return false; }
    std::vector<std::string> calls;
    std::vector<std::string> scripts;
    bool pinned = false;
};

// The manager's browser operations, recorded with scripted codes.
class BrowserManager : public RecordingPresetsManager {
public:
    using RecordingPresetsManager::RecordingPresetsManager;
    // Each operation answers a code of its own, from 3 to 8, so a reply with the wrong code shows
    // which operation was mixed up.
    int SaveMenu_CopyPreset(const CPublicAlg&) override { return calls.push_back("Copy"), 3; }
    int LoadMenu_PastePreset(const CPublicAlg&) override { return calls.push_back("Paste"), 4; }
    int SaveAsDefaultPreset(const CPublicAlg&) override { return calls.push_back("Default"), 5; }
    int RemovePresetFromFile(const CPublicAlg&, const tl::ZCFixedString<127>& name, tl::FM::ZCStPath file) override
    {
        return calls.push_back(std::string("Remove ") + name.c_str() + " " + file.c_str()), 6;
    }
    int RenamePresetInFile(const CPublicAlg&, const tl::ZCFixedString<127>& name, tl::FM::ZCStPath file) override
    {
        return calls.push_back(std::string("Rename ") + name.c_str() + " " + file.c_str()), 7;
    }
    int SavePresetFromHTML(const CPublicAlg&, const nlohmann::json& request) override
    {
        return calls.push_back("SaveFromHTML " + request.at("presetName").get<std::string>()), 8;
    }
    int LoadPresetToPlugin(const CPublicAlg&, CPresetInfo& preset, bool) override
    {
        calls.push_back(std::string("Load ") + preset.GetPresetName().c_str() + " from " + preset.c_str());
        // Read during the load, because the temporary file of a cloud preset is gone by the time
        // the test can look.
        loadedFileText = ReadFile(preset.c_str());
        return loadResult;
    }
    // What the next load answers. A test sets it to -1 to get the reply for a failed load.
    int loadResult = 0;
    std::string loadedFileText;
};

struct BrowserServices {
    // The service tables take plain function pointers, which cannot carry captured state, so the
    // lambdas find their object here. That allows one BrowserServices at a time.
    static BrowserServices*& Current()
    {
        static BrowserServices* current = nullptr;
        return current;
    }
    BrowserServices()
    {
        Current() = this;
        tl::Preset::ZSPresetsManagerServices s;
        s.Create = [](const tl::CPublicAlg&) -> tl::Preset::CPresetsManager* {
            // The test keeps the pointer to script the manager's results, and the manager writes
            // its calls straight into this object's list. It must therefore not outlive this
            // object.
            return Current()->manager = new BrowserManager(Current()->calls);
        };
        tl::Preset::SetPresetsManagerServices(&s);
        tl::Fendor::ZSServiceClientCalls c;
        c.IsValid = [](tl::Fendor::ZCFendorClient* client) { return client != nullptr; };
        c.Send = [](tl::Fendor::ZCFendorClient*, const char* text) { Current()->sent.emplace_back(text); };
        c.Recv = [](tl::Fendor::ZCFendorClient*, std::string& text) {
            // The answer depends on the last text sent: one with "evil" in it gets a script
            // instead of JSON. There must have been a Send before, since back() needs an entry.
            text = Current()->sent.back().find("evil") != std::string::npos ? "alert(document.cookie)"
                                                                            : "{\"found\": [\"Warm Pad\"]}";
        };
        tl::Fendor::SetServiceClientCalls(&c);
    }
    ~BrowserServices()
    {
        tl::Preset::SetPresetsManagerServices(nullptr);
        tl::Fendor::SetServiceClientCalls(nullptr);
        // Cleared last, after both tables are taken out, because their functions use the pointer
        // without a check.
        Current() = nullptr;
    }
    std::vector<std::string> calls;
    std::vector<std::string> sent;
    BrowserManager* manager = nullptr;
};

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    // A folder that cannot be opened gives an empty set, the same as an empty folder.
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

struct BrowserRig : ParamShellRig {
    BrowserRig() : fixtures(MakeTempDir("browser"))
    {
        // Runs after the members are built, so the scripted services are already in place when the
        // algorithm finishes its creation.
        EXPECT_EQ(alg->FinishCreate(), 0);
        gui = std::make_unique<RecordingStandardGUI>(container->GetResContainerRefRef());
        gui->webView = &view;
        alg->m_GUI = gui.get();
        // The IsValid function above accepts any client that is not null, so this plain object is
        // enough to have requests sent.
        alg->SetServiceClient(tl::ZTOwnedHandle<tl::Fendor::ZCFendorClient>(
            new tl::Fendor::ZCFendorClient, [](tl::Fendor::ZCFendorClient* c) { delete c; }));
        // A preset file the algorithm wrote, holding "P1".
        tl::Preset::CPresetInfo preset;
        // The algorithm fills the preset first and the name is given afterwards. Requests then ask
        // for "P1" in the written file.
        EXPECT_EQ(alg->SaveToPreset(&preset, true, true, false, false), 0);
        preset.SetPresetName("P1");
        tl::Preset::PresetInfoPtrVec list{&preset};
        good = fixtures + "/good.xps";
        EXPECT_EQ(tl::Preset::CPresetAPI::WritePresetsDataToFile(tl::CPublicAlg(alg.get()), list,
                                                                 tl::FM::ZCStPath(good.c_str())),
                  0);
        // One file that is no preset, and next to it a link with a preset's extension that leads
        // out of the folder.
        WriteFile(fixtures + "/notes.txt", "not a preset\n");
        EXPECT_EQ(symlink("/etc/hostname", (fixtures + "/out.xps").c_str()), 0);
    }
    ~BrowserRig()
    {
        // The GUI is a member of this class and would be destroyed before the base class gets to
        // the algorithm. Clearing the pointer and destroying the algorithm here keeps it from
        // using either the GUI or the services afterwards.
        alg->m_GUI = nullptr;
        // The manager logs into the services: the algorithm goes first.
        alg.reset();
    }
    // Runs one request through the web view's callback: its result and the
    // JSON the page got ("-" when nothing).
    std::pair<int, std::string> Send(const std::string& request)
    {
        // Leaves only the scripts of this request, which the check for exactly one below relies
        // on.
        view.scripts.clear();
        std::string unused;
        // The callback gets the algorithm as an integer. Its output string is ignored because the
        // page is answered through a script.
        const int rc =
            tl::cALGORITHM::browser_local_search_entry(reinterpret_cast<intptr_t>(alg.get()), request, unused);
        if (view.scripts.empty())
            return {rc, "-"};
        EXPECT_EQ(view.scripts.size(), 1u);
        const std::string& script = view.scripts.front();
        const std::string prefix = std::string(tl::cALGORITHM::kBrowserReplyFunction) + "(";
        EXPECT_EQ(script.rfind(prefix, 0), 0u) << script;
        EXPECT_EQ(script.substr(script.size() - 2), ");") << script;
        // Cuts away the function name with its bracket and the closing ");". With the prefix "f(",
        // the script "f({});" has 6 characters, and 6 - 2 - 2 = 2 of them remain: "{}".
        return {rc, script.substr(prefix.size(), script.size() - prefix.size() - 2)};
    }

    // Comes first among the members, so it is destroyed after the web view and the GUI.
    BrowserServices services;
    std::string fixtures;
    std::string good;
    RecordingWebView view;
    std::unique_ptr<RecordingStandardGUI> gui;
};

std::string Folder(tl::ZEFoldersDomain domain, tl::ZESystemFolders kind)
{
    return tl::FM::ZCStPath(domain, kind).GetNativePathString().c_str();
}

} // namespace

TEST(PresetBrowser, PythonsRequestsGetTheirRepliesAndRefusedPathsChangeNothing)
{
    BrowserRig rig;
    const std::string script = std::string(TOLVA_TEST_SUPPORT_DIR) + "/browser_requests.py";
    // The script writes one JSON request per line for the files in this folder. The same script
    // later judges the replies, so both ends of the exchange are python's.
    const ProcessResult requests = RunProgram({TOLVA_TEST_PYTHON, script, "requests", rig.fixtures});
    ASSERT_EQ(requests.status, 0) << requests.out;
    std::istringstream lines(requests.out);
    std::string line, results;
    while (std::getline(lines, line)) {
        const auto [rc, reply] = rig.Send(line);
        // One line per request with its code, a tab and the reply, in the order of the requests. A
        // request that got no script shows "-".
        results += std::to_string(rc) + "\t" + reply + "\n";
    }
    const ProcessResult check = RunProgram({TOLVA_TEST_PYTHON, script, "check", rig.fixtures}, results);
    // The collected results are printed on failure, since the script's verdict alone does not show
    // the replies.
    EXPECT_EQ(check.out, "ok\n") << results;
    // Only the accepted paths reached the manager, resolved; the pin went to the web view.
    EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"Copy", "Paste", "Default", "Remove P1 " + rig.good,
                                                            "Rename P2 " + rig.good, "SaveFromHTML X"}));
    const auto& guiCalls = rig.gui->calls;
    EXPECT_EQ(std::count(guiCalls.begin(), guiCalls.end(), "ReadWSAddressFromFendorConfigFile"), 1);
    EXPECT_EQ(std::count(guiCalls.begin(), guiCalls.end(), "PostLoadMenu"), 1);
    EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"Pin 1", "Hide", "Hide", "Hide"}))
        << "every load hides the browser instead of answering";
    // Three texts must have been sent before the second can be read. Its spaces after the colons
    // would be lost if the request were parsed and written again by dump().
    ASSERT_EQ(rig.services.sent.size(), 3u);
    EXPECT_EQ(rig.services.sent[1], "{\"action\": \"searchPresets\", \"q\": \"warm\"}") << "sent as received";
}

TEST(PresetBrowser, ALoadedPresetHidesTheBrowserRecordsAnUndoStepAndClearsTheMarks)
{
    BrowserRig rig;
    // Created by the test and only lent to the GUI, so the test also has to dispose of it.
    tl::Undo::ZTUndoManagerType undo = nullptr;
    ASSERT_EQ(tl::Undo::API::CreateDefaultUndoManager(undo), 0);
    rig.gui->undoManager = undo;
    const std::string request =
        nlohmann::json({{"action", "loadSelectedPreset"}, {"file", rig.good}, {"preset", "P1"}}).dump();
    const auto [rc, reply] = rig.Send(request);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(reply, "-") << "the browser is hidden instead of answered";
    EXPECT_EQ(rig.view.calls, (std::vector<std::string>{"Hide"}));
    EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"Load P1 from " + rig.good}));
    tl::ZCFixedString<255> last;
    tl::Undo::API::GetLastUndoCommandName(undo, last);
    // Only the fixed part of the command's name is looked for; what follows it is left open.
    EXPECT_NE(std::string(last.c_str()).find("Load Preset: "), std::string::npos) << last.c_str();
    EXPECT_TRUE(tl::Undo::API::IsPresetCommand(undo));
    EXPECT_EQ(rig.gui->calls.back(), "GetHTMLViewRef 0");
    EXPECT_NE(std::find(rig.gui->calls.begin(), rig.gui->calls.end(), "PresetModifiedReset -1"), rig.gui->calls.end());

    // The status texts, through the handler itself.
    std::string text, action;
    // Send gave no text because the browser was hidden. Calling the handler directly gives the
    // status it composed, and the action it read from the request.
    EXPECT_EQ(rig.alg->browser_base_search_entry_impl(request, text, action), 0);
    EXPECT_EQ(action, "loadSelectedPreset");
    EXPECT_EQ(nlohmann::json::parse(text)["status"], "preset P1 was loaded successfully.");
    // The manager exists by now, because the loads above went through it; before that the pointer
    // would be null.
    rig.services.manager->loadResult = -1;
    text.clear();
    rig.alg->browser_base_search_entry_impl(request, text, action);
    EXPECT_EQ(nlohmann::json::parse(text)["status"],
              "preset P1 was not loaded, since the plugin is not compatible or an error had occurred.");
    // A name the file does not hold is never handed to the manager.
    const size_t loads = rig.services.calls.size();
    text.clear();
    // The file is good but holds no such preset. The reply is the same as for a failed load, so
    // the unchanged number of calls is what tells the two apart.
    rig.alg->browser_base_search_entry_impl(
        nlohmann::json({{"action", "loadSelectedPreset"}, {"file", rig.good}, {"preset", "Nope"}}).dump(), text,
        action);
    EXPECT_EQ(rig.services.calls.size(), loads);
    EXPECT_EQ(nlohmann::json::parse(text)["status"],
              "preset Nope was not loaded, since the plugin is not compatible or an error had occurred.");
    // Taken away from the GUI before it is disposed of, so that no pointer to a dead manager is
    // left there.
    rig.gui->undoManager = nullptr;
    tl::Undo::API::DisposeUndoManager(undo);
}

TEST(PresetBrowser, ACloudChunkGoesThroughAFreshPrivateFileThatIsRemovedAndNoLinkIsFollowed)
{
    BrowserRig rig;
    const std::string shared = Folder(tl::eLocalDomain, tl::eTolvaSharedUserDataFolder);
    // The folder may not exist yet in the test's environment, and the link below needs it.
    ASSERT_EQ(RunProgram({"/bin/mkdir", "-p", shared}).status, 0);
    // A link planted at the old fixed name, and a victim it points to.
    const std::string victim = rig.fixtures + "/victim.txt";
    // Writing to the fixed name would follow the link and overwrite this text, so its content
    // tells whether that happened.
    WriteFile(victim, "keep me\n");
    ASSERT_EQ(symlink(victim.c_str(), (shared + "/tempScavoPreset.xps").c_str()), 0);
    // Taken after the link was planted. Equal sets at the end then mean both that nothing was left
    // behind and that the link was not removed.
    const std::set<std::string> before = FolderEntries(shared);
    // The text of a real preset file stands for what the cloud sends, so "P1" can be found in it
    // once it is written out.
    const std::string chunk = ReadFile(rig.good);
    std::string text, action;
    EXPECT_EQ(rig.alg->browser_base_search_entry_impl(
                  nlohmann::json(
                      {{"action", "loadSelectedPreset"}, {"file", "Cloud"}, {"presetChunk", chunk}, {"preset", "P1"}})
                      .dump(),
                  text, action),
              0);
    EXPECT_EQ(nlohmann::json::parse(text)["status"], "preset P1 was loaded successfully.");
    ASSERT_EQ(rig.services.calls.size(), 1u);
    const std::string& call = rig.services.calls.front();
    // The name goes on with a dash and something more after the fixed part, so it cannot be the
    // planted link.
    EXPECT_EQ(call.find("Load P1 from " + shared + "/tempScavoPreset-"), 0u) << call;
    EXPECT_EQ(call.substr(call.size() - 4), ".xps");
    // The manager read the file while loading, which shows that the whole chunk had been written
    // by then.
    EXPECT_EQ(rig.services.manager->loadedFileText, chunk);
    EXPECT_EQ(FolderEntries(shared), before) << "the temporary file is gone, the planted link untouched";
    EXPECT_EQ(ReadFile(victim), "keep me\n");
}

TEST(PresetBrowser, TheCloudFileIsAYAMLPresetOnTheDesktopThatNeverReplacesAFile)
{
    BrowserRig rig;
    const std::string desktop = Folder(tl::eUserDomain, tl::eDesktopFolder);
    const std::string request =
        nlohmann::json({{"action", "savePresetFromCloudToFile"}, {"preset", "Name: P\n"}}).dump();
    std::string text, action;
    // Succeeds only while the desktop has no "Test.yps", for the reason shown by the second
    // request below.
    EXPECT_EQ(rig.alg->browser_base_search_entry_impl(request, text, action), 0);
    EXPECT_EQ(ReadFile(desktop + "/Test.yps"), "Name: P\n");
    EXPECT_EQ(FolderEntries(desktop).count("Test.xps"), 0u);
    // Different text in the same place: if the repeated request replaced the file, the content
    // would change back to "Name: P".
    WriteFile(desktop + "/Test.yps", "mine\n");
    text.clear();
    EXPECT_EQ(rig.alg->browser_base_search_entry_impl(request, text, action), tl::eFMFileAllreadyExists);
    EXPECT_EQ(ReadFile(desktop + "/Test.yps"), "mine\n");
    // The cloud save road: the setup takes the name, the chunk goes into the reply.
    text.clear();
    // This road writes no file that the test could look for, so its effects are checked in the
    // setup's name and in the reply.
    rig.alg->browser_base_search_entry_impl(
        nlohmann::json({{"action", "savePreset"}, {"saveLocation", "cloud"}, {"presetName", "Cloudy"}}).dump(), text,
        action);
    EXPECT_EQ(std::string(rig.alg->GetSetupName(tl::eCurrentSetup).c_str()), "Cloudy");
    EXPECT_TRUE(nlohmann::json::parse(text)["results"]["presetChunk"].is_string()) << text;
}

TEST(PresetBrowser, NamesCutInsideACharacterStillGiveValidJSON)
{
    BrowserRig rig;
    // 126 ASCII bytes and a two-byte character: the 127-byte name leaves the
    // character out rather than end in half of it.
    const std::string name = std::string(126, 'a') + "\xC3\xA9";
    // Half of a two-byte character would be invalid UTF-8. Python reads the reply as a second
    // judge next to the library that wrote it.
    std::string text, action;
    rig.alg->browser_base_search_entry_impl(
        nlohmann::json({{"action", "loadSelectedPreset"}, {"file", rig.good}, {"preset", name}}).dump(), text, action);
    const ProcessResult r =
        RunPython("import json, sys\nprint(json.loads(sys.stdin.read())['status'][:134])\n", {}, text);
    ASSERT_EQ(r.status, 0) << text;
    // "preset " has 7 characters, the cut name 126, and the space after it makes 134, the length
    // of the slice. The newline comes from print.
    EXPECT_EQ(r.out, "preset " + std::string(126, 'a') + " \n");
}

TEST(PresetBrowser, TheBrowseWindowAsksTheTreeDialogForAFolder)
{
    BrowserRig rig;
    const std::string folder = rig.fixtures;
    // The scripted dialogs are shared by the whole process, so answers and requests from earlier
    // use are dropped first.
    tl::Platform::GetScriptedFileDialogs().Reset();
    // The answer has to be queued before the request, because the dialog is asked while Send runs.
    tl::Platform::GetScriptedFileDialogs().Choose(folder);
    const auto [rc, reply] = rig.Send("{\"action\": \"openBrowseWindow\"}");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(nlohmann::json::parse(reply)["results"], folder);
    const auto requests = tl::Platform::GetScriptedFileDialogs().Requests();
    // Exactly one dialog may have been opened, and the two checks below read its entry.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tl::Platform::EFileDialogKind::eFolderTree);
    EXPECT_EQ(requests[0].flags, 0x26u);
}
