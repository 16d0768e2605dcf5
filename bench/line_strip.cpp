// The float line strip's drawing with Spline2 interpolation against a plain
// Catmull-Rom loop over the same points into a ready buffer followed by the
// same data and vertices commands; the strip without interpolation against
// a memcpy of its points.
#include "BenchRatio.h"

#include "graph/ZCDrawGraph_LineStrip.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using FPoint = tl::ZCPoint2D<float>;
using Strip = tl::TZCDrawGraph_LineStrip<FPoint>;

namespace {

constexpr int kPoints = 1000;

std::vector<FPoint> Input()
{
    std::vector<FPoint> in;
    for (int i = 0; i < kPoints; ++i) {
        // 1000 points span 0 to 1000 inclusive in 999 gaps, so they lie about 1.001 apart and
        // seldom coincide with the whole-number samples of the curve.
        const float x = float(i) * 1000.0f / float(kPoints - 1);
        in.emplace_back(x, 500.0f + 400.0f * std::sin(x * 0.01f));
    }
    return in;
}

// The presence of the Interpolation element is the only difference between the two strips; points
// and rectangle are the same.
std::unique_ptr<Strip> MakeStrip(bool interpolate)
{
    tl::ZTResContainerType* container = nullptr;
    auto strip = std::make_unique<Strip>(container);
    tl::XML::CXMLElement root("DrawClass", "");
    if (interpolate)
        root.push_back(new tl::XML::CXMLElement("Interpolation", ""));
    strip->ReadFromXML(&root);
    strip->SetDrawableRect(tl::ZURect<short>(0, 0, 100, 200));
    const std::vector<FPoint> in = Input();
    // The graph has to hold kPoints before the memcpy below writes that many points straight into
    // its buffer.
    strip->ResizeGraph(kPoints);
    std::memcpy(strip->GetGraphData(), in.data(), sizeof(FPoint) * kPoints);
    return strip;
}

void StripSpline2(benchmark::State& state)
{
    auto strip = MakeStrip(true);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer;
    for (auto _ : state) {
        // Without this the stream would grow with every iteration and the timing would include
        // ever more memory.
        writer.ClearStream();
        benchmark::DoNotOptimize(strip->GetDrawInstructions(writer));
    }
}

// The same curve: x = 0 .. 999 at step 1, windows of four input points.
void HandCatmullRom(benchmark::State& state)
{
    const std::vector<FPoint> in = Input();
    std::vector<FPoint> out(kPoints + 1);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer;
    for (auto _ : state) {
        writer.ClearStream();
        // Kept across samples: x only rises, so the search moves forward and passes over the input
        // once per curve.
        int k = 0;
        for (int i = 0; i < kPoints; ++i) {
            const float x = float(i);
            // Stops at the first segment whose end reaches x. The bound keeps k at 998 or less, so
            // in[k + 1] exists; x = 999 falls in that last segment, from about 998.999 to 1000.
            while (k < kPoints - 2 && in[k + 1].x < x)
                ++k;
            // At the ends the missing neighbour is replaced by the end point itself: k = 0 uses
            // in[0] twice, k = 998 uses in[999] twice.
            const FPoint& p0 = in[k > 0 ? k - 1 : 0];
            const FPoint& p1 = in[k];
            const FPoint& p2 = in[k + 1];
            const FPoint& p3 = in[k + 2 < kPoints ? k + 2 : kPoints - 1];
            // Position within the segment, 0 to 1. The input's x values strictly increase, so the
            // divisor is not zero. For x = 1, k is 0 and t is about 0.999.
            const float t = (x - p1.x) / (p2.x - p1.x);
            // Coefficients of the cubic in t. At t = 0 it gives p1.y, and at t = 1 the terms sum
            // to p2.y, so the curve passes through the input points.
            const float a = 1.5f * p1.y - 0.5f * p0.y - 1.5f * p2.y + 0.5f * p3.y;
            const float b = p0.y - 2.5f * p1.y + 2.0f * p2.y - 0.5f * p3.y;
            const float c = 0.5f * p2.y - 0.5f * p0.y;
            out[i] = FPoint(x, a * t * t * t + b * t * t + c * t + p1.y);
        }
        writer.Data(out.data(), kPoints, tl::tlGS::kPurposePoint2D);
        tl::SGSDrawVertices v;
        v.method = tl::tlGS::kMethodLineStrip;
        v.logical_size = tl::SGSSize{1000, 1000};
        // Maps 1000 logical units onto the strip's rectangle: 200 / 1000 = 0.2 and 100 / 1000 =
        // 0.1, negative so that y points up.
        v.scale = tl::SGSScale{0.2f, -0.1f, 1.0f};
        v.draw_color = tl::tlGS::ZCRGBAColorToSGSRGBAColor(tl::ZCRGBAColor(0, 0, 0, 255));
        writer.DrawVertices(v);
        benchmark::DoNotOptimize(out.data());
    }
}

void StripOff(benchmark::State& state)
{
    auto strip = MakeStrip(false);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0); // inline: the points are copied into the stream
    for (auto _ : state) {
        writer.ClearStream();
        benchmark::DoNotOptimize(strip->GetDrawInstructions(writer));
    }
}

void MemcpyPoints(benchmark::State& state)
{
    const std::vector<FPoint> in = Input();
    std::vector<FPoint> copy(kPoints);
    for (auto _ : state) {
        std::memcpy(copy.data(), in.data(), sizeof(FPoint) * kPoints);
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so the repeated identical copies are
        // not removed.
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(StripSpline2);
BENCHMARK(HandCatmullRom);
BENCHMARK(StripOff);
BENCHMARK(MemcpyPoints);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"StripSpline2", "HandCatmullRom"}, {"StripOff", "MemcpyPoints"}});
}
