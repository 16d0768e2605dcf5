// A stand-in browser-engine module: the seven exports log every call (to
// the file $TOLVA_CEF_LOG) and keep each browser's message callback, which
// a test fires through TolvaCefTest_Message.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using MessageCallback = int (*)(int id, const char* message, char* reply);

struct CreateRecord {
    const char* page;
    const char* cookie;
    int x;
    int y;
    int width;
    int height;
    int id;
    MessageCallback callback;
    bool native;
};
static_assert(offsetof(CreateRecord, id) == 32 && offsetof(CreateRecord, callback) == 40 &&
              offsetof(CreateRecord, native) == 48);

std::map<int, MessageCallback> g_callbacks;

void Log(const std::string& line)
{
    const char* path = std::getenv("TOLVA_CEF_LOG");
    if (path == nullptr)
        return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Initialize(const char* folder)
{
    Log(std::string("Initialize ") + (folder ? folder : "(null)"));
}

__attribute__((visibility("default"))) void Shutdown()
{
    Log("Shutdown");
}

__attribute__((visibility("default"))) void Create(const CreateRecord* r)
{
    g_callbacks[r->id] = r->callback;
    Log("Create " + std::string(r->page) + "|" + r->cookie + "|" + std::to_string(r->x) + "|" + std::to_string(r->y) +
        "|" + std::to_string(r->width) + "|" + std::to_string(r->height) + "|" + std::to_string(r->id) + "|" +
        (r->callback ? "callback" : "none") + "|" + (r->native ? "1" : "0"));
}

__attribute__((visibility("default"))) void Dispose(int id)
{
    g_callbacks.erase(id);
    Log("Dispose " + std::to_string(id));
}

__attribute__((visibility("default"))) void Show(int id, void* parent, int x, int y, int width, int height)
{
    Log("Show " + std::to_string(id) + "|" + (parent ? "parent" : "none") + "|" + std::to_string(x) + "|" +
        std::to_string(y) + "|" + std::to_string(width) + "|" + std::to_string(height));
}

__attribute__((visibility("default"))) void Hide(int id)
{
    Log("Hide " + std::to_string(id));
}

__attribute__((visibility("default"))) void ExecuteJavaScript(int id, const char* script)
{
    Log("ExecuteJavaScript " + std::to_string(id) + "|" + script);
}

// Fires the message callback the module was given for a browser (or for
// `asId` of another browser's callback when asId is not 0); answers the
// callback's result, the reply's length, and whether the bytes after the
// 512-byte buffer stayed untouched. -100 for an unknown browser.
__attribute__((visibility("default"))) int TolvaCefTest_Message(int id, int asId, const char* message, char* replyOut,
                                                                int* replyLength, int* intact)
{
    const auto found = g_callbacks.find(id);
    if (found == g_callbacks.end())
        return -100;
    char buffer[512 + 64];
    std::memset(buffer, 0x5A, sizeof buffer);
    const int result = found->second(asId != 0 ? asId : id, message, buffer);
    bool untouched = true;
    for (std::size_t i = 512; i < sizeof buffer; ++i)
        untouched = untouched && buffer[i] == 0x5A;
    const std::size_t n = strnlen(buffer, 512);
    if (replyOut != nullptr)
        std::memcpy(replyOut, buffer, n + (n < 512 ? 1 : 0));
    *replyLength = static_cast<int>(n);
    *intact = untouched ? 1 : 0;
    Log("Message " + std::to_string(id) + "|" + std::to_string(result) + "|" + std::to_string(n));
    return result;
}

} // extern "C"
