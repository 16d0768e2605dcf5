// The browser-engine web view against the stand-in module loaded from the
// machine folder: the exports' calls, the trampoline, the module's folder.
#include "ViewFixture.h"

#include "files/ZCStPath.h"
#include "support/TestEnvironment.h"
#include "views/WebView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tolva_test {
namespace {

namespace WV = TOLVA_NAMESPACE::tlWebView;
namespace fs = std::filesystem;

using MessageFn = int (*)(int, int, const char*, char*, int*, int*);

// The address of this record travels as the view's reference and comes back to Callback. It must
// therefore still exist whenever a message is fired at that view.
struct Calls {
    std::vector<std::pair<intptr_t, std::string>> calls;
    std::string reply = "ok";
    int answer = 0;
};

// Turns the reference back into the Calls record, notes the message there and hands out the reply
// and answer the test stored beforehand. A test changes either between two messages by writing to
// the record.
int Callback(intptr_t reference, const std::string& message, std::string& reply)
{
    auto* calls = reinterpret_cast<Calls*>(reference);
    calls->calls.emplace_back(reference, message);
    reply = calls->reply;
    return calls->answer;
}

// Builds the path with the library's own path class, so the tests place the module where the
// engine code looks when there is none beside the plugins.
std::string MachineEngineFolder()
{
    TOLVA_NAMESPACE::FM::ZCStPath path(TOLVA_NAMESPACE::eLocalDomain, TOLVA_NAMESPACE::eTolvaAppDataFolder);
    path.Append("Modules");
    path.Append("CEF");
    return path.GetNativePathString().c_str();
}

// A newline at the end of the text adds no empty last line, and empty text gives no lines, so the
// log can be checked by its number of lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class EngineWebViewTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The loaded engine outlives its views, so one left over from earlier has to go before its
        // file is replaced; the next view then loads the fresh copy.
        WV::Internal::ShutdownEngine();
        folder = MachineEngineFolder();
        fs::create_directories(folder);
        fs::copy_file(TOLVA_TEST_ENGINE_MODULE, folder + "/TolvaCef.so", fs::copy_options::overwrite_existing);
        logPath = MakeTempDir("cef") + "/log.txt";
        // Set before a view is made, because making the first one loads the module and already
        // produces log lines.
        setenv("TOLVA_CEF_LOG", logPath.c_str(), 1);
    }
    void TearDown() override
    {
        // Views go first, while the module they call is still loaded, and its folder is removed
        // after the shutdown. The list must hold live views only: a test that destroys one itself
        // has to take it out, or it would be destroyed twice.
        for (WV::ZSWebView* w : webViews)
            WV::DestroyWebView(w);
        WV::Internal::ShutdownEngine();
        unsetenv("TOLVA_CEF_LOG");
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that is already gone cannot
        // break the teardown.
        fs::remove_all(folder, ignored);
        ViewFixture::TearDown();
    }
    WV::ZSWebView* Make(Calls& calls, const char* page = "file:///b/index.html")
    {
        // The fixed cookie and rectangle come back in the module's log as "c=1|10|20|300|400",
        // which the tests compare literally. The view is put into webViews for TearDown, and a
        // null result is reported and returned.
        WV::InitInfo info;
        info.page = page;
        info.cookie = "c=1";
        info.x = 10;
        info.y = 20;
        info.width = 300;
        info.height = 400;
        info.reference = reinterpret_cast<intptr_t>(&calls);
        info.callback = &Callback;
        info.native = false;
        WV::ZSWebView* w = nullptr;
        EXPECT_EQ(0, WV::CreateWebView(info, w));
        if (w != nullptr)
            webViews.push_back(w);
        return w;
    }
    std::vector<std::string> Log() const { return Lines(ReadFile(logPath)); }
    // The ids the module was given, in creation order (ids never repeat in
    // a process).
    std::vector<int> CreatedIds() const
    {
        // Reads the ids back from the log, since the tests have no other way to learn them.
        std::vector<int> ids;
        for (const std::string& line : Log())
            if (line.rfind("Create ", 0) == 0) {
                const std::size_t end = line.rfind("|callback");
                // The id stands just before "|callback", or before "|none" for a view without one.
                // In "Create p|c=1|10|20|300|400|7|callback|0" end is the bar after 7; searching
                // back from end - 1 skips that bar and finds the one before 7. stoi then reads
                // "7|callback|0" and stops at the bar, giving 7.
                const std::size_t start = line.rfind('|', (end == std::string::npos ? line.rfind("|none") : end) - 1);
                ids.push_back(std::stoi(line.substr(start + 1)));
            }
        return ids;
    }
    static std::string Id(int id) { return std::to_string(id); }
    // Fires browser id's callback as asId (0: its own).
    int Fire(int id, const std::string& message, std::string& reply, int asId = 0, int* intact = nullptr)
    {
        // RTLD_NOLOAD yields a handle only if the module is already in the process, so firing
        // cannot load it by accident. The handle counts as a reference and is given back by
        // dlclose below.
        void* module = dlopen((folder + "/TolvaCef.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(nullptr, module);
        if (module == nullptr)
            return -1000;
        auto fire = reinterpret_cast<MessageFn>(dlsym(module, "TolvaCefTest_Message"));
        // A reply takes at most 511 bytes and a terminator, 512 in all, so this buffer has a byte
        // to spare.
        char out[513] = {};
        int length = 0;
        int untouched = 0;
        const int result = fire(id, asId, message.c_str(), out, &length, &untouched);
        dlclose(module);
        // Uses the reported length instead of looking for a terminator, so the reply's size is
        // exactly what the module counted.
        reply.assign(out, static_cast<std::size_t>(length));
        if (intact != nullptr)
            *intact = untouched;
        return result;
    }

    std::string folder;
    std::string logPath;
    std::vector<WV::ZSWebView*> webViews;
};

TEST_F(EngineWebViewTest, TwoViewsLoadAndInitialiseOnceAndKeepTheirOwnEntries)
{
    Calls calls;
    ASSERT_NE(nullptr, Make(calls));
    ASSERT_NE(nullptr, Make(calls, "file:///b/second.html"));
    EXPECT_TRUE(WV::Internal::EngineLoaded());
    EXPECT_EQ(2u, WV::Internal::EngineCallbackEntries());
    const auto log = Log();
    // One Initialize and two Create lines: the second view uses the module that the first one
    // loaded and initialised.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("Initialize " + folder, log[0]);
    const auto ids = CreatedIds();
    ASSERT_EQ(2u, ids.size());
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ("Create file:///b/index.html|c=1|10|20|300|400|" + Id(ids[0]) + "|callback|0", log[1]);
    EXPECT_EQ("Create file:///b/second.html|c=1|10|20|300|400|" + Id(ids[1]) + "|callback|0", log[2]);
    // One reference, two ids: each view's messages reach the callback.
    std::string reply;
    EXPECT_EQ(0, Fire(ids[0], "first", reply));
    EXPECT_EQ(0, Fire(ids[1], "second", reply));
    ASSERT_EQ(2u, calls.calls.size());
    EXPECT_EQ(reinterpret_cast<intptr_t>(&calls), calls.calls[0].first);
    EXPECT_EQ("first", calls.calls[0].second);
    EXPECT_EQ("second", calls.calls[1].second);
    EXPECT_EQ("ok", reply);
}

TEST_F(EngineWebViewTest, OperationsPassTheStoredRectangleAndAnswerAsTheBackEndDoes)
{
    Calls calls;
    tl::ZSPluginView* v = MakeView();
    WV::ZSWebView* w = Make(calls);
    auto* view = static_cast<WV::ZCWebView*>(w);
    EXPECT_EQ(0, WV::ShowWebView(w, v));
    EXPECT_EQ(0, WV::HideWebView(w));
    EXPECT_EQ(0, WV::ExecuteJavaScript(w, "go()"));
    // The member answers -25 where the free function answered 0 for the same operation. It is not
    // a sign that the script was dropped: both scripts appear in the log below.
    EXPECT_EQ(-25, view->ExecuteJavaScript("again()"));
    EXPECT_EQ(-25, view->SetPinMode(true));
    EXPECT_EQ(0, WV::SetPinMode(w, true));
    // Setting the pin mode reports success through the free function, yet the mode still reads as
    // false.
    EXPECT_FALSE(WV::GetPinMode(w));
    // The two focus questions differ as well: the member says true, the free function false.
    EXPECT_TRUE(view->IsInFocus());
    EXPECT_FALSE(WV::IsHTMLWindowInFocus(w));
    // Filled with values the calculation would have to overwrite; x still being 3 afterwards shows
    // that it was left alone.
    TOLVA_NAMESPACE::ZCPoint2D<short> out(3, 4);
    view->CalculateOpenPosition(TOLVA_NAMESPACE::ZURect<short>(0, 0, 10, 10), TOLVA_NAMESPACE::ZCPoint2D<short>(1, 1),
                                out);
    EXPECT_EQ(3, out.x);
    EXPECT_EQ(0, WV::DestroyWebView(w));
    // The view is already destroyed, so TearDown must not find it in the list.
    webViews.clear();
    const auto log = Log();
    // Initialize, Create, Show, Hide, two scripts and Dispose. The pin, focus and position calls
    // reach no export and so leave no line.
    ASSERT_EQ(7u, log.size());
    const std::string id = Id(CreatedIds().at(0));
    EXPECT_EQ("Show " + id + "|parent|10|20|300|400", log[2]);
    EXPECT_EQ("Hide " + id, log[3]);
    EXPECT_EQ("ExecuteJavaScript " + id + "|go()", log[4]);
    EXPECT_EQ("ExecuteJavaScript " + id + "|again()", log[5]);
    EXPECT_EQ("Dispose " + id, log[6]);
    EXPECT_EQ(0u, WV::Internal::EngineCallbackEntries());
    EXPECT_TRUE(WV::Internal::EngineLoaded()); // the module stays
}

TEST_F(EngineWebViewTest, RepliesAreCutAt511BytesOnACharacterBoundary)
{
    Calls calls;
    ASSERT_NE(nullptr, Make(calls));
    // Both multi-byte cases are 512 bytes long, one too many. Cutting at 511 would leave half of
    // the two-byte character, so the reply ends at 510; the three-byte one starts at 509 and is
    // dropped whole. "%s%n" must come back as its four characters, which shows that a reply is not
    // used as a format string.
    const struct {
        std::string reply;
        std::size_t expected;
    } cases[] = {
        {std::string(600, 'a'), 511},
        {std::string(511, 'b'), 511},
        {std::string(510, 'c') + "\xC3\xA9", 510},     // a two-byte character at 510..511
        {std::string(509, 'd') + "\xE2\x82\xAC", 509}, // three bytes at 509..511
        {std::string(100000, '%'), 511},
        {"%s%n", 4},
    };
    for (const auto& c : cases) {
        calls.reply = c.reply;
        std::string reply;
        int intact = 0;
        EXPECT_EQ(0, Fire(CreatedIds().at(0), "m", reply, 0, &intact));
        EXPECT_EQ(1, intact);
        EXPECT_EQ(c.expected, reply.size());
        // What remains has to be an unchanged prefix of the full reply.
        EXPECT_EQ(c.reply.substr(0, c.expected), reply);
    }
}

TEST_F(EngineWebViewTest, UnknownOrGoneIdsAnswerMinusOneAndEnterNothing)
{
    Calls calls;
    // Differs from the -1 for unknown ids, so the result tells whether the callback ran.
    calls.answer = 5;
    WV::ZSWebView* first = Make(calls);
    ASSERT_NE(nullptr, Make(calls));
    const auto ids = CreatedIds();
    std::string reply = "x";
    EXPECT_EQ(5, Fire(ids.at(0), "m", reply));
    // No browser was given this id. The answer is -1 with an emptied reply, and the entry count
    // below must stay at 2, because looking up an unknown id may not add an entry.
    EXPECT_EQ(-1, Fire(ids.at(0), "m", reply, ids.at(1) + 1000));
    EXPECT_EQ("", reply);
    EXPECT_EQ(2u, WV::Internal::EngineCallbackEntries());
    WV::DestroyWebView(first);
    webViews.erase(webViews.begin());
    EXPECT_EQ(1u, WV::Internal::EngineCallbackEntries());
    EXPECT_EQ(-1, Fire(ids.at(1), "m", reply, ids.at(0))); // the gone view's id
    EXPECT_EQ(1u, WV::Internal::EngineCallbackEntries());
    // Filled beforehand to show that an unknown id ends the reply at its first byte. The null
    // message, and the null buffer in the next call, must do no harm on this path.
    char buffer[512] = "untouched";
    EXPECT_EQ(-1, WV::Internal::EngineMessage(ids.at(1) + 1000, nullptr, buffer));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ(-1, WV::Internal::EngineMessage(ids.at(1) + 1000, "m", nullptr));
    EXPECT_EQ(1u, calls.calls.size()); // only the first fire reached a callback
}

TEST_F(EngineWebViewTest, AViewWithoutCallbackIsAnsweredMinusOne)
{
    WV::InitInfo info;
    // The callback is left unset, yet the browser is created and has an id; just its messages go
    // unanswered.
    info.native = false;
    WV::ZSWebView* w = nullptr;
    WV::CreateWebView(info, w);
    webViews.push_back(w);
    std::string reply;
    EXPECT_EQ(-1, Fire(CreatedIds().at(0), "m", reply));
}

TEST_F(EngineWebViewTest, ShutdownRunsOnceWhenInitialised)
{
    Calls calls;
    ASSERT_NE(nullptr, Make(calls));
    WV::DestroyWebView(webViews[0]);
    webViews.clear();
    WV::Internal::ShutdownEngine();
    // The second call finds nothing loaded and must not reach the module again, so the log holds a
    // single Shutdown line.
    WV::Internal::ShutdownEngine();
    EXPECT_FALSE(WV::Internal::EngineLoaded());
    const auto log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("Shutdown", log.back());
    EXPECT_EQ(1, std::count(log.begin(), log.end(), std::string("Shutdown")));
}

TEST_F(EngineWebViewTest, ShutdownRunsInTheLibrarysOwnEndWhenAProcessExits)
{
    // The child leaves its view alive; the library's end at exit shuts the
    // module down while both are still loaded.
    EXPECT_EXIT(
        {
            Calls calls;
            Make(calls);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The view was made in the child process, so nothing of it shows in this process's memory. The
    // log file is what carries the child's calls over.
    const auto log = Log();
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("Initialize " + folder, log[0]);
    EXPECT_EQ(0u, log[1].rfind("Create ", 0));
    EXPECT_EQ("Shutdown", log[2]);
}

TEST_F(EngineWebViewTest, MissingModuleOrExportMakesNoBrowser)
{
    // The first round leaves no module file at all; the second puts another library in its place,
    // one that does not serve as the engine.
    for (const char* replacement : {"", TOLVA_TEST_RSRC_MODULE}) {
        // Unloads whatever is there, so that each round tries to load again from the folder as it
        // now stands.
        WV::Internal::ShutdownEngine();
        fs::remove(folder + "/TolvaCef.so");
        // The file was just removed, so the copy needs no permission to overwrite.
        if (*replacement != '\0')
            fs::copy_file(replacement, folder + "/TolvaCef.so");
        Calls calls;
        WV::ZSWebView* w = Make(calls);
        // Creation still succeeds and gives a view without a browser. Its operations answer 0 and
        // do nothing, so callers need no special case for a missing engine.
        ASSERT_NE(nullptr, w);
        EXPECT_FALSE(WV::Internal::EngineLoaded());
        EXPECT_EQ(0u, WV::Internal::EngineCallbackEntries());
        EXPECT_EQ(0, WV::ShowWebView(w, nullptr));
        EXPECT_EQ(0, WV::HideWebView(w));
        EXPECT_EQ(0, WV::ExecuteJavaScript(w, "x"));
        WV::DestroyWebView(w);
        webViews.clear();
    }
    // No export ran in either round, not even Initialize.
    EXPECT_TRUE(ReadFile(logPath).empty());
}

TEST_F(EngineWebViewTest, FolderBesideThePluginsOrTheMachineFolder)
{
    const std::string root = MakeTempDir("plug");
    fs::create_directories(root + "/Tools/CEF");
    fs::create_directories(root + "/Plugins/Other");
    const std::string library = root + "/Plugins/Other/libTolvaLib.so";
    // The folder Tools/CEF already exists here, so it is the module file in it that decides, not
    // the directory.
    EXPECT_EQ(folder, WV::Internal::EngineFolderFor(library)); // no module there yet
    // One byte is enough, because choosing the folder looks for the file and does not load it.
    WriteFile(root + "/Tools/CEF/TolvaCef.so", "x");
    EXPECT_EQ(root + "/Tools/CEF", WV::Internal::EngineFolderFor(library));
    // The module beside the plugins exists by now, but this library does not lie below Plugins, so
    // the machine folder is chosen. An empty library path falls back the same way.
    EXPECT_EQ(folder, WV::Internal::EngineFolderFor(root + "/lib/libTolvaLib.so"));
    EXPECT_EQ(folder, WV::Internal::EngineFolderFor(""));
}

} // namespace
} // namespace tolva_test
