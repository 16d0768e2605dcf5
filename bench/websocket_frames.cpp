// WebSocket frames: building one masked 64 KiB frame against copying its
// bytes, and parsing 10 000 small frames out of one buffer against a loop
// that only walks their headers.
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "remote/WebSocket.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// Two pairs work on data built once: Payload() for framing one large message and SmallFrames() for
// taking many short ones apart. The large pair writes into a buffer that has its full size before
// the loop, so allocating it stays out of the timing. In the small pair ParseFrames hands messages
// to LastMessage, while the header walk only adds up lengths over the same bytes.
constexpr std::size_t kFrameBytes = 64 * 1024;
constexpr int kSmallFrames = 10000;
// Must stay below 126, so that the length fits directly in the second header byte;
// WalkHeaders10kFrames reads no longer form.
constexpr std::size_t kSmallPayload = 20;

const std::vector<uint8_t>& Payload()
{
    static std::vector<uint8_t> bytes(kFrameBytes, 0x5A);
    return bytes;
}

// Server frames as they arrive: final, unmasked, 20 bytes each.
const std::vector<uint8_t>& SmallFrames()
{
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b;
        for (int i = 0; i < kSmallFrames; ++i) {
            // 0x81 is the final-frame bit with the text opcode, and the next byte has its mask bit
            // clear. A frame takes 2 + 20 bytes, the whole buffer 220 000.
            b.push_back(0x81);
            b.push_back(uint8_t(kSmallPayload));
            b.insert(b.end(), kSmallPayload, uint8_t('a' + i % 26));
        }
        return b;
    }();
    return bytes;
}

void QueueFrameMasked64K(benchmark::State& state)
{
    std::vector<uint8_t> out;
    // 14 is the longest header: 2 bytes, 8 of extended length and 4 of mask key. 65536 is one more
    // than a 16-bit length can hold, so this frame needs them all.
    out.reserve(kFrameBytes + 14);
    for (auto _ : state) {
        out.clear();
        EasyWebsockets::AppendFrame(out, 2, Payload().data(), kFrameBytes, true);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

void MemcpyFrame64K(benchmark::State& state)
{
    std::vector<uint8_t> out(kFrameBytes + 14);
    for (auto _ : state) {
        std::memcpy(out.data() + 14, Payload().data(), kFrameBytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

// Keeps a copy of the latest message; the other notices are empty, as the input holds complete
// text frames alone.
struct LastMessage final : EasyWebsockets::FrameSink {
    std::string last;
    void OnMessage(const uint8_t* m, std::size_t n) override { last.assign(reinterpret_cast<const char*>(m), n); }
    void OnPing(const uint8_t*, std::size_t) override {}
    void OnClose() override {}
    void OnBadFrame(bool) override {}
};

void TakeMessage10kFrames(benchmark::State& state)
{
    LastMessage sink;
    sink.last.reserve(64);
    std::vector<uint8_t> message;
    bool text = false;
    for (auto _ : state) {
        const std::size_t used =
            EasyWebsockets::ParseFrames(SmallFrames().data(), SmallFrames().size(), message, text, sink);
        benchmark::DoNotOptimize(used);
        benchmark::DoNotOptimize(sink.last.data());
    }
}

void WalkHeaders10kFrames(benchmark::State& state)
{
    for (auto _ : state) {
        const uint8_t* p = SmallFrames().data();
        const std::size_t n = SmallFrames().size();
        std::size_t at = 0, frames = 0;
        // at never passes n, so the unsigned subtraction cannot wrap: the check below stops at a
        // frame whose payload is cut off. A full walk ends with 10 000 frames and at = 220 000.
        while (n - at >= 2) {
            const std::size_t length = p[at + 1] & 0x7F;
            if (n - at - 2 < length)
                break;
            at += 2 + length;
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
        benchmark::DoNotOptimize(at);
    }
}

} // namespace

BENCHMARK(QueueFrameMasked64K)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyFrame64K)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakeMessage10kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkHeaders10kFrames)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv, {{"QueueFrameMasked64K", "MemcpyFrame64K"}, {"TakeMessage10kFrames", "WalkHeaders10kFrames"}});
}
