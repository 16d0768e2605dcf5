/*
 * Checks spline interpolation of point lists against reference values computed outside the program
 * and against its limits. Two tests let a Python script print the expected numbers, parse them
 * with Numbers and walk them by position, so the script and the C++ loops must agree on the
 * layout. The others feed CalcPointsForSpline hand-made inputs and look at its answer and at the
 * points it wrote. Where stray writes matter, the output starts out filled with (-7, -7), so a
 * changed entry shows.
 */
#include "GraphTestSupport.h"

#include "graph/ZCDrawGraph_LineStrip.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace tolva_test {
namespace {

using FPoint = tl::ZCPoint2D<float>;

// Splits on any white space, line breaks included, so the rows of the printout are lost and
// callers index by position. Reading ends without an error at the first token that is not a
// number, which is why callers check the count first.
std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    double v;
    while (in >> v)
        out.push_back(v);
    return out;
}

// The script rounds its inputs to float32 before SciPy sees them, so the casts to float below lose
// nothing and both sides start from the same numbers. Steps of at least 1 keep x increasing, as
// CubicSpline requires, and the fixed seed repeats the same windows on each run.
TEST(Spline, NaturalSplineMatchesScipyOnTheMiddleSegment)
{
    // Random four-point windows, the spline value at five places of the
    // middle segment: the windows and scipy's values, one window a line.
    const auto ref = RunPython(R"(
import numpy as np
from scipy.interpolate import CubicSpline
rng = np.random.default_rng(7)
for _ in range(40):
    x = np.cumsum(rng.uniform(1.0, 200.0, 4)) - rng.uniform(0.0, 100.0)
    y = rng.uniform(-300.0, 900.0, 4)
    x, y = x.astype(np.float32).astype(float), y.astype(np.float32).astype(float)
    at = x[1] + (x[2] - x[1]) * np.array([0.0, 0.2, 0.5, 0.8, 1.0])
    at = at.astype(np.float32).astype(float)
    s = CubicSpline(x, y, bc_type='natural')
    print(*x, *y, *at, *s(at))
)");
    ASSERT_EQ(ref.status, 0) << ref.out;
    const std::vector<double> v = Numbers(ref.out);
    // A failed or cut-off printout has to stop the test here, because the loop below indexes v
    // without further checks.
    ASSERT_EQ(v.size(), 40u * 18u);
    for (std::size_t w = 0; w < 40; ++w) {
        // A row holds 4 x, 4 y, 5 places and 5 spline values, at offsets 0, 4, 8 and 13. Window 2,
        // for example, starts at v[36] and its first expected value is v[49].
        const double* r = &v[w * 18];
        FPoint window[4];
        for (int p = 0; p < 4; ++p)
            window[p] = FPoint(float(r[p]), float(r[4 + p]));
        // Relative to the window's values: the float sum cancels near zero.
        double scale = 1.0;
        for (int p = 0; p < 4; ++p)
            scale = std::max(scale, std::fabs(r[4 + p]));
        for (int a = 0; a < 5; ++a) {
            const double expected = r[13 + a];
            const float got = tl::NonUniformXDistSpline_PAZ(window, float(r[8 + a]));
            // With a largest y of 900 the tolerance is 0.09. The starting scale of 1.0 keeps it
            // from falling below 1e-4 when the values are tiny.
            EXPECT_NEAR(got, expected, 1e-4 * std::max(scale, std::fabs(expected))) << "window " << w << " at " << a;
        }
    }
}

TEST(Spline, CatmullRomAndCosineFollowTheFormulasInFloat)
{
    // Six inputs 100 apart; for x in (100, 200] the window is in[0..3]. The
    // second row is a peak: 0, 100, 100, 0 becomes 25, 100, 100, 25.
    const std::vector<std::vector<float>> windows = {
        {10, 200, 300, 250}, {0, 100, 100, 0}, {500, 480, 120, 130}, {-50, 0, 999, 1000}, {30, 30, 30, 30}};
    std::ostringstream cases;
    // Type is the outer loop and window the inner one. The comparison below repeats this order,
    // since a single running index ties each expected value to its case.
    for (int type : {2, 3})
        for (const auto& w : windows)
            cases << type << ' ' << w[0] << ' ' << w[1] << ' ' << w[2] << ' ' << w[3] << '\n';
    // The script pulls in the outer points only when both sides drop by more than 75. The first
    // window rises by 190 but falls by only 50 from 300 to 250, so it stays as it is.
    const auto ref = RunPython(R"(
import sys, numpy as np
f = np.float32
for line in sys.stdin.read().split('\n'):
    if not line: continue
    t, *y = line.split()
    y = [f(v) for v in y]
    if y[1] - y[0] > f(75) and y[2] - y[3] > f(75):
        y[0], y[3] = y[1] - f(75), y[2] - f(75)
    out = []
    for i in range(11, 21):
        x = f(i) * f(10)
        tt = (x - f(100)) / (f(200) - f(100))
        if t == '2':
            p0, p1, p2, p3 = [float(v) for v in y]
            a = f(1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3)
            b = f(p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3)
            c = f(0.5 * p2 - 0.5 * p0)
            out.append(a * tt * tt * tt + b * tt * tt + c * tt + y[1])
        else:
            u = (f(1) - np.cos(f(np.pi) * tt)) / f(2)
            out.append((f(1) - u) * y[1] + u * y[2])
    print(*[repr(float(v)) for v in out])
)",
                               {}, cases.str());
    ASSERT_EQ(ref.status, 0) << ref.out;
    const std::vector<double> expected = Numbers(ref.out);
    ASSERT_EQ(expected.size(), 2 * windows.size() * 10);
    std::size_t at = 0;
    for (int type : {2, 3}) {
        for (const auto& w : windows) {
            // The two extra points at 400 and 500 bring the list to six and lie outside the window
            // that is compared.
            std::vector<FPoint> in = {{0, w[0]}, {100, w[1]}, {200, w[2]}, {300, w[3]}, {400, 0}, {500, 0}};
            std::vector<FPoint> out(101);
            // Width 1000 over step 10 gives the answer 100, one less than the capacity of 101, so
            // here the width ends the curve and not the buffer.
            EXPECT_EQ(tl::CalcPointsForSpline(in.data(), out.data(), 6, 101, 10.0f, 1000.0f, type, false), 100);
            // Steps 11 to 20 are x = 110 to 200, or t = 0.1 to 1.0 within the segment. At the last
            // one both formulas reduce to the window's third point.
            for (int i = 11; i <= 20; ++i, ++at) {
                EXPECT_EQ(out[i].x, float(i * 10));
                EXPECT_NEAR(out[i].y, expected[at], 1e-3) << "type " << type << " window " << w[0] << " i " << i;
            }
        }
    }
}

TEST(Spline, TheCurveMayOvershootItsPoints)
{
    // At x = 15 the window is 0, 990, 999, 999 and t = 0.5. The type 2 formula of the test above
    // gives 60.75 - 244.125 + 249.75 + 990 = 1056.375, well over the highest input.
    std::vector<FPoint> in = {{0, 0}, {10, 990}, {20, 999}, {30, 999}};
    std::vector<FPoint> out(41);
    const int n = tl::CalcPointsForSpline(in.data(), out.data(), 4, 41, 1.0f, 40.0f, 2, false);
    EXPECT_EQ(n, 40);
    float highest = 0;
    for (int i = 0; i < n; ++i)
        highest = std::max(highest, out[i].y);
    EXPECT_GT(highest, 999.0f); // the Catmull-Rom curve overshoots its points
}

// Inputs the interpolation cannot use: it answers 1 and writes nothing;
// every input lives in a vector of its exact size.
TEST(Spline, UnusableInputAnswersOneWithoutWriting)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<FPoint> in;
        int capacity;
        float step;
        float width;
    };
    // Valid points for the cases in which only the step, the capacity or the width is bad, so the
    // answer can't be blamed on the list.
    const std::vector<FPoint> three = {{0, 1}, {500, 2}, {1000, 3}};
    const Case cases[] = {
        {"no points", {}, 10, 1.0f, 1000.0f},
        {"one point", {{0, 5}}, 10, 1.0f, 1000.0f},
        {"two points", {{0, 5}, {900, 6}}, 10, 100.0f, 1000.0f},
        {"all x negative", {{-30, 1}, {-20, 2}, {-10, 3}}, 10, 1.0f, 1000.0f},
        {"zero step", three, 10, 0.0f, 1000.0f},
        {"negative step", three, 10, -1.0f, 1000.0f},
        {"NaN step", three, 10, nan, 1000.0f},
        {"infinite step", three, 10, inf, 1000.0f},
        {"capacity 1", three, 1, 1.0f, 1000.0f},
        {"capacity 0", three, 0, 1.0f, 1000.0f},
        {"negative capacity", three, -5, 1.0f, 1000.0f},
        {"width at the first point", {{1000, 1}, {1100, 2}, {1200, 3}}, 10, 1.0f, 1000.0f},
        {"NaN width", three, 10, 1.0f, nan},
        {"NaN first x", {{nan, 1}, {500, 2}, {1000, 3}}, 10, 1.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FPoint> out(12, FPoint(-7, -7));
        const int capacity = std::min(c.capacity, 12);
        // The answer is 1 even for a capacity of 0 or below, so a caller can't read it as the
        // number of points written.
        EXPECT_EQ(tl::CalcPointsForSpline(c.in.empty() ? nullptr : c.in.data(), out.data(), int(c.in.size()), capacity,
                                          c.step, c.width, 2, true),
                  1);
        for (const FPoint& p : out)
            ASSERT_TRUE(p.x == -7 && p.y == -7);
    }
}

// Inputs it can use but that led the scan or the windows past the list:
// nothing is read outside the input (the sanitizer build checks reads),
// nothing written beyond the capacity, and the answer is within it.
TEST(Spline, AwkwardInputStaysWithinTheListAndTheCapacity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<FPoint> in;
        float step;
        float width;
        bool adapt;
    };
    const Case cases[] = {
        {"negatives then one point", {{-5, 1}, {-3, 2}, {2, 3}}, 1.0f, 10.0f, false},
        {"two negatives before two", {{-2, 1}, {-1, 2}, {5, 3}, {10, 4}}, 1.0f, 20.0f, false},
        {"input ends before the width", {{0, 1}, {1, 2}, {2, 3}}, 0.5f, 100.0f, false},
        {"unsorted", {{50, 1}, {10, 2}, {30, 3}, {0, 4}, {90, 5}}, 3.0f, 100.0f, true},
        {"NaN in the middle", {{0, 1}, {nan, nan}, {20, 3}, {30, 4}}, 1.0f, 40.0f, false},
        {"infinite x", {{0, 1}, {inf, 2}, {-inf, 3}, {30, 4}}, 1.0f, 40.0f, true},
        {"infinite width", {{0, 1}, {10, 2}, {20, 3}}, 1.0f, inf, false},
        {"dense input copied", {{0, 1}, {0.1f, 2}, {0.2f, 3}, {0.3f, 4}, {0.4f, 5}}, 10.0f, 1000.0f, true},
        {"equal x everywhere", {{5, 1}, {5, 2}, {5, 3}, {5, 4}}, 1.0f, 10.0f, true},
    };
    for (const Case& c : cases) {
        // These capacities are small enough that the buffer often fills before the width is
        // reached, as with width 10 and step 1, which would need more than 8 entries.
        for (int capacity : {2, 3, 8}) {
            for (int type : {0, 1, 2, 3, 9}) {
                SCOPED_TRACE(std::string(c.what) + " capacity " + std::to_string(capacity) + " type " +
                             std::to_string(type));
                // Four marked entries follow the capacity handed to the function. With capacity 2,
                // entries 2 to 5 must still hold -7 afterwards.
                std::vector<FPoint> out(capacity + 4, FPoint(-7, -7));
                const int n = tl::CalcPointsForSpline(c.in.data(), out.data(), int(c.in.size()), capacity, c.step,
                                                      c.width, type, c.adapt);
                // Only the bounds are asserted, not the curve, because the same check has to hold
                // for each type and for inputs with NaN or infinite x.
                EXPECT_GE(n, 1);
                EXPECT_LE(n, capacity);
                for (int i = capacity; i < capacity + 4; ++i)
                    ASSERT_TRUE(out[i].x == -7 && out[i].y == -7);
            }
        }
    }
}

TEST(Spline, DenseInputIsCopiedWithTheLastPointRepeated)
{
    // At x = 10 the window 2, 8, 10.5, 11 is narrower than the step: with
    // adapt set the points from in[1] on are copied and the last one fills
    // the capacity.
    std::vector<FPoint> in = {{2, 1}, {8, 2}, {10.5f, 3}, {11, 4}, {11.5f, 5}, {50, 6}, {60, 7}};
    std::vector<FPoint> out(12);
    // The window spans 11 - 2 = 9, less than the step of 10. The answer is capacity - 1 = 11
    // although all twelve entries are filled, as the checks below show.
    EXPECT_EQ(tl::CalcPointsForSpline(in.data(), out.data(), 7, 12, 10.0f, 100.0f, 2, true), 11);
    // The output starts at x = 0 and not at in[0], whose x is 2, so the copy loses the first input
    // point.
    EXPECT_EQ(out[0].x, 0.0f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(out[i].x == in[i].x && out[i].y == in[i].y) << i;
    for (int i = 7; i < 12; ++i)
        EXPECT_TRUE(out[i].x == 60.0f && out[i].y == 7.0f) << i;
    // Without adapt the same input is interpolated at every step.
    EXPECT_EQ(tl::CalcPointsForSpline(in.data(), out.data(), 7, 12, 10.0f, 100.0f, 2, false), 10);
    EXPECT_EQ(out[1].x, 10.0f);
}

} // namespace
} // namespace tolva_test
