// Bytes become a callback reply (0 to 100 000 bytes, "%s" and "%n" among
// them) and a call of random argument kinds and counts, sent through the
// native view's script object and through the engine module's trampoline.
// Replies stay literal; the module's buffer never gets more than 511 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/ZCStPath.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformWebViews.h"
#include "views/WebView.h"

using namespace tlTolvaV10_0_4_15;
namespace P = Platform;

namespace {

// The reply text and return code that Callback hands out. Each run must set both before it calls
// into a view, because they keep the last run's values.
std::string g_reply;
int g_answer = 0;

int Callback(intptr_t, const std::string&, std::string& reply)
{
    reply = g_reply;
    return g_answer;
}

// Built once and kept for the whole process. The engine pointer stays null without
// TOLVA_FUZZ_ENGINE_MODULE or when no temporary folder can be made, so users must test it.
struct Views {
    tlWebView::ZSWebView* native = nullptr;
    tlWebView::ZSWebView* engine = nullptr;
    P::HeadlessBrowser* browser = nullptr;
    Views()
    {
        tlWebView::InitInfo info;
        info.page = "file:///bundle/browser/index.html";
        info.width = 100;
        info.height = 100;
        info.callback = &Callback;
        tlWebView::CreateWebView(info, native);
        // Read right after the native view is created, while the newest live browser is that
        // view's own.
        browser = P::GetHeadlessBrowsers().Live().back();
#ifdef TOLVA_FUZZ_ENGINE_MODULE
        char pattern[] = "/tmp/tolva-fuzz-web-XXXXXX";
        if (const char* root = mkdtemp(pattern)) {
            // The folder root must be set and the module copied into Modules/CEF before the second
            // CreateWebView call asks for a view that is not native.
            P::SetMachineFolderRoot(root);
            FM::ZCStPath folder(eLocalDomain, eTolvaAppDataFolder);
            folder.Append("Modules");
            folder.Append("CEF");
            const std::string path = folder.GetNativePathString().c_str();
            std::error_code ignored;
            std::filesystem::create_directories(path, ignored);
            std::filesystem::copy_file(TOLVA_FUZZ_ENGINE_MODULE, path + "/TolvaCef.so", ignored);
            info.native = false;
            tlWebView::CreateWebView(info, engine);
        }
#endif
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Views views;
    if (size < 4)
        return 0;
    // Seventeen bits give up to 131071, and the remainder brings that into 0 to 100000: 131071
    // becomes 31070. The answer below uses the top four bits of data[2], so the two don't overlap.
    const size_t replySize = (size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2] & 1) << 16) % 100001;
    g_answer = data[2] >> 4;
    const unsigned count = data[3] % 5;
    size_t at = 4;
    std::vector<P::ScriptValue> arguments;
    // Stops early when the input runs out, so there may be fewer arguments than count.
    for (unsigned i = 0; i < count && at < size; ++i) {
        P::ScriptValue v;
        v.kind = static_cast<P::ScriptValue::Kind>(data[at++] % 5);
        if (v.kind == P::ScriptValue::eText) {
            const size_t n = at < size ? data[at++] % 32 : 0;
            // The length byte is capped by what is left: a length of 20 with 6 bytes remaining
            // takes 6.
            v.text.assign(reinterpret_cast<const char*>(data + at), std::min(n, size - at));
            at += v.text.size();
        }
        arguments.push_back(v);
    }
    const std::string pattern = at < size ? std::string(reinterpret_cast<const char*>(data + at), size - at) : "%s%n";
    g_reply.clear();
    while (g_reply.size() < replySize)
        g_reply += pattern.empty() ? std::string("%n") : pattern;
    // Cuts off the overshoot of the last repeat: a size of 10 with a 4-byte pattern grows to 12
    // first.
    g_reply.resize(replySize);

    P::ScriptValue out;
    P::HResult hr = 0;
    const uint16_t flags = (data[3] & 0x80) ? P::kDispatchPropertyGet : P::kDispatchMethod;
    views.browser->PageInvoke("BrowserToPVM", flags, arguments, out, hr);
    if (flags == P::kDispatchMethod) {
        // The callback's reply is expected only when the first argument is text; otherwise the
        // page must get a failure with empty text. Property reads are not compared.
        const bool called = !arguments.empty() && arguments[0].kind == P::ScriptValue::eText;
        const std::string expected = called && g_answer == 0 ? tlWebView::SuccessReplyText(g_reply)
                                     : called                ? tlWebView::FailureReplyText(g_reply)
                                                             : tlWebView::FailureReplyText("");
        if (out.text != expected)
            abort();
    }

    if (views.engine != nullptr) {
        // The last 32 bytes are a guard area whose 0x5A filling must survive the call.
        char buffer[512 + 32];
        std::memset(buffer, 0x5A, sizeof buffer);
        const std::string message = arguments.empty() ? std::string() : arguments[0].text;
        tlWebView::Internal::EngineMessage(1, message.c_str(), buffer);
        // A result of 512 means no terminator was found. The comparison accepts a shortened reply,
        // but an expanded "%s" would differ from the literal bytes.
        const size_t n = strnlen(buffer, 512);
        if (n > 511 || std::memcmp(buffer, g_reply.data(), n) != 0)
            abort();
        for (size_t i = 512; i < sizeof buffer; ++i)
            if (buffer[i] != 0x5A)
                abort();
    }
    return 0;
}
