// A page's call through the script bridge (name look-up, Invoke with a text,
// the reply text) against calling the callback directly; the engine
// module's trampoline against a direct call that copies the same reply into
// the module's buffer. The callback answers 1 KB.
#include "bench/BenchRatio.h"
#include "files/ZCStPath.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformWebViews.h"
#include "views/WebView.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace tl = TOLVA_NAMESPACE;
namespace P = TOLVA_NAMESPACE::Platform;
namespace WV = TOLVA_NAMESPACE::tlWebView;

// Measures two ways into the same Callback, each against a direct call. PageCall makes its own
// view and invokes the dispatch method through the headless browser behind it. Trampoline needs
// the engine module, which main copies into a temporary folder before it creates a non-native
// view, all ahead of the benchmarks. main tears down in reverse: view, engine, folder.
const std::string kAnswer(1024, 'r');

// Returns 0 for success and 1 for an empty message; the reply is filled in both cases.
int Callback(intptr_t, const std::string& message, std::string& reply)
{
    reply = kAnswer;
    return message.empty() ? 1 : 0;
}

void PageCall(benchmark::State& state)
{
    WV::InitInfo info;
    info.page = "file:///bundle/browser/index.html";
    info.width = 300;
    info.height = 200;
    info.callback = &Callback;
    WV::ZSWebView* view = nullptr;
    WV::CreateWebView(info, view);
    // The last live browser is taken to be the one CreateWebView has just made, so nothing may
    // open another in between.
    P::HeadlessBrowser* browser = P::GetHeadlessBrowsers().Live().back();
    const std::vector<P::ScriptValue> arguments{P::ScriptValue::Text("{\"request\":\"list\"}")};
    P::ScriptValue out;
    P::HResult hr = 0;
    for (auto _ : state) {
        browser->PageInvoke("BrowserToPVM", P::kDispatchMethod, arguments, out, hr);
        benchmark::DoNotOptimize(out.text.data());
    }
    WV::DestroyWebView(view);
}

void DirectCall(benchmark::State& state)
{
    const std::string message = "{\"request\":\"list\"}";
    std::string reply;
    std::string text;
    for (auto _ : state) {
        // What the page gets: the callback's reply inside the success text.
        reply.clear();
        const int result = Callback(0, message, reply);
        // With the 1024-byte answer the success text is 38 + 1024 + 2 = 1064 bytes long.
        text = (result == 0 ? "Call success to m_js_callback_refcon( " : "Call fail m_js_callback_refcon( ") + reply +
               " )";
        benchmark::DoNotOptimize(text.data());
    }
}

int g_engineId = 0;

void Trampoline(benchmark::State& state)
{
    char buffer[512];
    for (auto _ : state) {
        benchmark::DoNotOptimize(WV::Internal::EngineMessage(g_engineId, "{\"request\":\"list\"}", buffer));
        benchmark::ClobberMemory();
    }
    // Without the module the timed calls say nothing about the trampoline, so the result is marked
    // as an error.
    if (!WV::Internal::EngineLoaded())
        state.SkipWithError("the engine module is not loaded");
}

void DirectEngineCall(benchmark::State& state)
{
    char buffer[512];
    const std::string message = "{\"request\":\"list\"}";
    for (auto _ : state) {
        std::string reply;
        benchmark::DoNotOptimize(Callback(0, message, reply));
        // The 1024-byte reply is cut to 511 bytes, so the terminator lands on buffer[511], the
        // last element.
        const std::size_t n = reply.size() < 511 ? reply.size() : 511;
        std::memcpy(buffer, reply.data(), n);
        buffer[n] = '\0';
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(PageCall);
BENCHMARK(DirectCall);
BENCHMARK(Trampoline);
BENCHMARK(DirectEngineCall);

int main(int argc, char** argv)
{
    // The stand-in engine module in a machine folder of our own.
    char pattern[] = "/tmp/tolva-bench-web-XXXXXX";
    // mkdtemp writes the name into pattern and returns that same array, or null on failure; a null
    // root skips both the set-up and the removal.
    const char* root = mkdtemp(pattern);
    WV::ZSWebView* engineView = nullptr;
#ifdef TOLVA_BENCH_ENGINE_MODULE
    if (root != nullptr) {
        // Set before the path is built, so that the application data folder resolves below root.
        P::SetMachineFolderRoot(root);
        tl::FM::ZCStPath folder(tl::eLocalDomain, tl::eTolvaAppDataFolder);
        folder.Append("Modules");
        folder.Append("CEF");
        const std::string path = folder.GetNativePathString().c_str();
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        // A failed copy is not reported here; it shows when Trampoline finds the engine not
        // loaded.
        std::filesystem::copy_file(TOLVA_BENCH_ENGINE_MODULE, path + "/TolvaCef.so", ignored);
        WV::InitInfo info;
        info.native = false;
        info.callback = &Callback;
        WV::CreateWebView(info, engineView);
        // Ids count from 1 in a fresh process.
        g_engineId = 1;
    }
#endif
    const int status =
        tolva_bench::RunWithRatios(argc, argv, {{"PageCall", "DirectCall"}, {"Trampoline", "DirectEngineCall"}});
    WV::DestroyWebView(engineView);
    WV::Internal::ShutdownEngine();
    if (root != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return status;
}
