// The line series' drawing of 10 000 segments against the same segments fed
// straight into a vertex array and written as straight lines; the surround
// scope at 360 steps against a plain loop computing its points into an array
// written once, and against a sin/cos loop without the spline as a floor.
#include "BenchRatio.h"

#include "graph/ZCDrawGraph_Series.h"
#include "graph/ZCDrawGraph_SurroundScope.h"
#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <cmath>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr unsigned kSegments = 10000;
constexpr unsigned kSteps = 360;
// Top, left, bottom, right: 220 high and 300 wide, which puts the centre at (150, 110), the cx and
// cy of the loops below.
const tl::ZURect<short> kRect(0, 0, 220, 300);

// Segment 1234 runs from (234, 100) to (235, 900) with a red value of 210: x starts again after
// 1000 segments and the colour byte after 256.
tl::sLineDescription Segment(unsigned i)
{
    const short x = short(i % 1000);
    return tl::sLineDescription{{x, 100}, {short(x + 1), 900}, tl::ZCRGBAColor(uint8_t(i), 0, 0, 255)};
}

void LineSeries(benchmark::State& state)
{
    tl::ZTResContainerType* container = nullptr;
    tl::ZCDrawGraph_LineSeries series(container);
    series.SetDrawableRect(tl::ZURect<short>(0, 0, 100, 200));
    // The series is filled before the loop, so only the drawing is timed.
    for (unsigned i = 0; i < kSegments; ++i)
        series.SetLine(i, Segment(i));
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        benchmark::DoNotOptimize(series.GetDrawInstructions(writer));
    }
}

void ArraysStraightLines(benchmark::State& state)
{
    std::vector<tl::sLineDescription> lines;
    for (unsigned i = 0; i < kSegments; ++i)
        lines.push_back(Segment(i));
    tl::tlGS::ZCGSArrays arrays;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        arrays.Start();
        arrays.SetStrokeWidth(2.0f);
        // Two points for each segment, both with its colour, which gives 20000 points per round.
        // Filling the arrays is part of the timed work here.
        for (const tl::sLineDescription& line : lines) {
            arrays.AddPoint_2Ds(line.start).AddColor_4ub(line.color, 1);
            arrays.AddPoint_2Ds(line.end).AddColor_4ub(line.color, 1);
        }
        // The scale matches the rectangle of LineSeries: 200 wide over 1000 units is 0.2, 100 high
        // over 1000 is 0.1, and the minus sign turns the y axis over.
        benchmark::DoNotOptimize(
            arrays.GetDrawInstructionsStraightLines(writer, tl::SGSScale{0.2f, -0.1f, 1.0f}, tl::SGSSize{1000, 1000}));
    }
}

void SurroundScope(benchmark::State& state)
{
    tl::ZTResContainerType* container = nullptr;
    tl::ZCDrawGraph_SurroundScope scope(container);
    scope.SetDrawableRect(kRect);
    scope.SetNumSteps(kSteps);
    scope.ResizeGraph(5);
    // Five levels of 500, 600, 700, 800 and 900, the same values that the two loops below work
    // with.
    for (unsigned i = 0; i < 5; ++i)
        scope.GetData()[i] = tl::ZCPoint2D<short>(short(500 + 100 * i), 0);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        benchmark::DoNotOptimize(scope.GetDrawInstructions(writer));
    }
}

// The same points: a radius per angle from sin/cos, no window or spline.
void PlainPolarLoop(benchmark::State& state)
{
    // Half of the 220 height less 20, divided by a full level of 1000, is 0.1 per unit: level 500
    // lies at radius 50 and level 900 at 90.
    const double r = (220 - 20) * 0.5 * 0.001;
    const double cx = 150.0, cy = 110.0;
    std::vector<tl::ZCPoint2D<short>> points(kSteps + 1);
    tl::tlGS::ZCGSArrays arrays;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        const double step = 2.0 * M_PI / kSteps;
        for (unsigned i = 0; i < kSteps; ++i) {
            const double a = double(i) * step;
            const double h = (500.0 + 100.0 * double(i % 5)) * r;
            // Subtracting both terms puts angle 0 straight above the centre and lets growing
            // angles turn to the left. Step 0 with radius 50 gives (150, 60). The cast to short
            // cuts off the fraction.
            points[i] = tl::ZCPoint2D<short>(short(cx - std::sin(a) * h), short(cy - std::cos(a) * h));
        }
        // The array has one place more than there are steps; repeating the first point there
        // closes the outline.
        points[kSteps] = points[0];
        arrays.Start();
        arrays.SetStrokePattern(0xAAAA);
        arrays.AddPoints_2Ds(points);
        benchmark::DoNotOptimize(
            arrays.GetDrawInstructionsLineStrip(writer, tl::SGSScale{1.0f, 1.0f, 1.0f}, tl::SGSSize{0, 0}));
    }
}

// The scope's own points: the same window of level pairs and Catmull-Rom
// radius, in a plain loop into a ready array written once.
void PolarSplineLoop(benchmark::State& state)
{
    // In degrees these are -30, 0, 30, 120, 240, 330, 360 and 390. The first entry is 330 less a
    // full turn and the last two are 0 and 30 plus one, with kLevel repeated to match, so that
    // each segment has a neighbour on both sides.
    static const double kAngle[8] = {-0.5236, 0.0, 0.5236, 2.0944, 4.18879, 5.7596, 6.28319, 6.80678};
    static const int kLevel[8] = {4, 0, 1, 2, 3, 4, 0, 1};
    const double r = (220 - 20) * 0.5 * 0.001;
    const double cx = 150.0, cy = 110.0;
    double radius[8];
    for (int p = 0; p < 8; ++p)
        radius[p] = (500.0 + 100.0 * kLevel[p]) * r;
    std::vector<tl::ZCPoint2D<short>> points(kSteps + 1);
    tl::tlGS::ZCGSArrays arrays;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        const double step = 2.0 * M_PI / kSteps;
        points[0] = tl::ZCPoint2D<short>(short(cx), short(cy - 500.0 * r));
        // Segment k runs from kAngle[k] to kAngle[k + 1]; the first one starts at angle 0.
        int k = 1;
        for (unsigned i = 1; i < kSteps; ++i) {
            const double a = double(i) * step;
            const double t = (a - kAngle[k]) / (kAngle[k + 1] - kAngle[k]);
            const double r0 = radius[k - 1], r1 = radius[k], r2 = radius[k + 1], r3 = radius[k + 2];
            // The curve passes through r1 at t = 0 and r2 at t = 1, while r0 and r3 shape the
            // slopes. At step 15, halfway through the first segment, the radii 90, 50, 60 and 70
            // give about 51.9.
            const double h = 0.5 * ((2 * r0 - 5 * r1 + 4 * r2 - r3) * t * t + (3 * r1 - r0 - 3 * r2 + r3) * t * t * t +
                                    (r2 - r0) * t + 2 * r1);
            points[i] = tl::ZCPoint2D<short>(short(cx - std::sin(a) * h), short(cy - std::cos(a) * h));
            // Looks ahead to the angle of the next step. Step 30, at 0.523599, is still just below
            // 0.5236, so k moves to 2 only for step 31. The limit of 5 keeps k + 2 within the
            // eight entries.
            if (double(i + 1) * step > kAngle[k + 1] && k < 5)
                ++k;
        }
        points[kSteps] = points[0];
        arrays.Start();
        arrays.SetStrokePattern(0xAAAA);
        arrays.AddPoints_2Ds(points);
        benchmark::DoNotOptimize(
            arrays.GetDrawInstructionsLineStrip(writer, tl::SGSScale{1.0f, 1.0f, 1.0f}, tl::SGSSize{0, 0}));
    }
}

} // namespace

BENCHMARK(LineSeries);
BENCHMARK(ArraysStraightLines);
BENCHMARK(SurroundScope);
BENCHMARK(PlainPolarLoop);
BENCHMARK(PolarSplineLoop);

int main(int argc, char** argv)
{
    // The scope appears twice: against a loop that does the same spline, and against one that
    // leaves the spline out.
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"LineSeries", "ArraysStraightLines"},
                                       {"SurroundScope", "PolarSplineLoop"},
                                       {"SurroundScope", "PlainPolarLoop"}});
}
