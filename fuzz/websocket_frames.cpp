// The WebSocket frame parser on arbitrary bytes: never uses more than it was
// given, and bytes handed over in two pieces give the same messages as in one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "remote/WebSocket.h"

using namespace tlTolvaV10_0_4_15;

namespace {

struct Record final : EasyWebsockets::FrameSink {
    std::vector<std::string> events;
    void OnMessage(const uint8_t* m, std::size_t n) override
    {
        events.push_back("m" + std::string(reinterpret_cast<const char*>(m), n));
    }
    void OnPing(const uint8_t* p, std::size_t n) override
    {
        events.push_back("p" + std::string(reinterpret_cast<const char*>(p), n));
    }
    void OnClose() override { events.push_back("c"); }
    void OnBadFrame(bool tooBig) override { events.push_back(tooBig ? "B" : "b"); }
};

// Feeds the bytes as a receive buffer would hold them: parse, drop what was
// used, append the next piece.
std::vector<std::string> Feed(const uint8_t* data, size_t size, size_t split)
{
    Record sink;
    std::vector<uint8_t> buffer(data, data + split), message;
    bool text = false;
    for (int piece = 0; piece < 2; ++piece) {
        const size_t used = EasyWebsockets::ParseFrames(buffer.data(), buffer.size(), message, text, sink);
        if (used > buffer.size())
            std::abort();
        buffer.erase(buffer.begin(), buffer.begin() + std::ptrdiff_t(used));
        if (piece == 0)
            buffer.insert(buffer.end(), data + split, data + size);
    }
    return sink.events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t split = data[0] % (size + 1);
    const auto whole = Feed(data + 1, size - 1, size - 1);
    const auto pieces = Feed(data + 1, size - 1, split > size - 1 ? size - 1 : split);
    // A too-big frame drops everything after it, so only compare runs that
    // met none.
    bool big = false;
    for (const auto& e : whole)
        big = big || e == "B";
    for (const auto& e : pieces)
        big = big || e == "B";
    if (!big && whole != pieces)
        std::abort();
    return 0;
}
