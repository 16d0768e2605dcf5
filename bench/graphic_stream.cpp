// The graphic stream's hot paths against their anchors in the same run:
// writing a GUI-like stream against copying its bytes, writing 100 000 float
// vertices against copying them, and executing a stream with a back end that
// draws nothing against a loop that only follows the length words.
#include "BenchRatio.h"
#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "tests/support/GraphicStreamNullEngine.h"

#include <cstring>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

constexpr int kFrames = 300;
constexpr unsigned kVertices = 100000;

void WriteGUIStream(gs::ZCGraphicStreamBinaryWriter& writer)
{
    tl::SGSStream head;
    head.rect = {0, 0, 800, 600};
    gs::ZCStGSStreamStructWriter stream(writer, head);
    for (int i = 0; i < kFrames; ++i) {
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(i, i, i + 20, i + 100), i);
        writer.Remark("control");
        writer.Font("Sans", 12, tl::ZCRGBAColor(0, 0, 0, 255), 0);
        writer.DrawTheText("Gain 0.0 dB", i);
        writer.DrawPNG(short(1000 + i % 8));
        writer.DrawSolidRect(tl::ZCRGBAColor(255, 0, 0, 255), tl::ZURect<short>(0, 0, 20, 100));
    }
}

const std::vector<char>& GUIStreamBytes()
{
    static const std::vector<char> bytes = [] {
        gs::ZCGraphicStreamBinaryWriter writer;
        writer.ActivateRemarks(true);
        WriteGUIStream(writer);
        tl::Utils::ZCStMemObj& b = writer.GetStreamMemObj();
        return std::vector<char>(b.GetPtr(), b.GetPtrEnd());
    }();
    return bytes;
}

void WriterGUIStream(benchmark::State& state)
{
    gs::ZCGraphicStreamBinaryWriter writer;
    writer.ActivateRemarks(true);
    for (auto _ : state) {
        writer.ClearStream();
        WriteGUIStream(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GUIStreamBytes().size()));
}

void MemcpyGUIStream(benchmark::State& state)
{
    const std::vector<char>& bytes = GUIStreamBytes();
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

const std::vector<tl::ZCPoint2D<float>>& Vertices()
{
    static const std::vector<tl::ZCPoint2D<float>> points = [] {
        std::vector<tl::ZCPoint2D<float>> v;
        for (unsigned i = 0; i < kVertices; ++i) {
            v.emplace_back(float(i), float(i % 97));
        }
        return v;
    }();
    return points;
}

void ArraysFloatVertices(benchmark::State& state)
{
    gs::ZCGSArrays arrays;
    arrays.AddPoints_2Df(Vertices());
    gs::ZCGraphicStreamBinaryWriter writer(0); // inline: the vertex bytes are copied
    for (auto _ : state) {
        writer.ClearStream();
        arrays.GetDrawInstructionsLineStrip(writer, tl::SGSScale(), tl::SGSSize());
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
}

void MemcpyFloatVertices(benchmark::State& state)
{
    const auto& points = Vertices();
    std::vector<char> target(points.size() * sizeof(points[0]));
    for (auto _ : state) {
        std::memcpy(target.data(), points.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void ExecStreamNullBackEnd(benchmark::State& state)
{
    std::vector<char> bytes = GUIStreamBytes();
    tolva_test::GraphicStreamNullEngine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.ExecStream(bytes.data(), bytes.size()));
    }
}

void FollowLengthWords(benchmark::State& state)
{
    const std::vector<char>& bytes = GUIStreamBytes();
    for (auto _ : state) {
        size_t at = 0;
        unsigned commands = 0;
        while (at + 8 <= bytes.size()) {
            int32_t length;
            std::memcpy(&length, bytes.data() + at + 4, 4);
            if (length < 8) {
                break;
            }
            at += size_t(length);
            ++commands;
        }
        benchmark::DoNotOptimize(commands);
    }
}

BENCHMARK(WriterGUIStream);
BENCHMARK(MemcpyGUIStream);
BENCHMARK(ArraysFloatVertices);
BENCHMARK(MemcpyFloatVertices);
BENCHMARK(ExecStreamNullBackEnd);
BENCHMARK(FollowLengthWords);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"WriterGUIStream", "MemcpyGUIStream"},
                                       {"ArraysFloatVertices", "MemcpyFloatVertices"},
                                       {"ExecStreamNullBackEnd", "FollowLengthWords"}});
}
