/*
 * Checks the scale functions against values worked out by hand, then their unrounded formulas
 * against Python's math module. Small builders make a description from a minimum and maximum or
 * from breakpoint lists; a test passes its address along with a state to a forward function, or
 * with a real-world value to an inverse. States nominally run from 0 to 1000, which is why the
 * builders scale by 0.001. For the Python comparison, numbers travel as hexadecimal text in both
 * directions so that no digit is lost, and differences are counted in steps between neighbouring
 * doubles.
 */
#include "params/ScaleFunctions.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// b is the slope per state, so -24..24 gives 0.048. A resolution of 0 leaves the results
// unrounded, which the Python comparison relies on.
tl::sSCALE_INFO Linear(double minimum, double maximum, double resolution)
{
    tl::sSCALE_INFO i;
    i.a = minimum;
    i.b = (maximum - minimum) * 0.001;
    i.SetResolution(resolution);
    return i;
}

// b is the factor per state, so b to the power 1000 is maximum / minimum. The minimum must not be
// 0 here; descriptions with a zero minimum are filled by hand in the tests.
tl::sSCALE_INFO Log(double minimum, double maximum, double resolution)
{
    tl::sSCALE_INFO i;
    i.a = minimum;
    i.b = std::pow(maximum / minimum, 0.001);
    i.SetResolution(resolution);
    return i;
}

// Leaves a and b at 0 and the resolution at its default of 1; a test that needs finer steps calls
// SetResolution afterwards.
tl::sSCALE_INFO Lists(std::vector<double> states, std::vector<double> realWorld)
{
    tl::sSCALE_INFO i;
    i.m_dvState = std::move(states);
    i.m_dvRealWorld = std::move(realWorld);
    return i;
}

std::string Hex(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return std::string(buf, r.ptr);
}

// Python's float.hex writes "-0x1.8p+3" for -12, but from_chars does not take the "0x". Sign and
// prefix are therefore removed first and the sign is put back at the end.
double FromHex(const std::string& t)
{
    double v = 0;
    const char* b = t.c_str();
    bool neg = (*b == '-');
    if (neg)
        ++b;
    if (std::strncmp(b, "0x", 2) == 0)
        b += 2;
    std::from_chars(b, t.c_str() + t.size(), v, std::chars_format::hex);
    return neg ? -v : v;
}

// Counts the representable doubles between x and y. Positive doubles read as integers are already
// in order, so neighbours differ by 1.
uint64_t UlpDistance(double x, double y)
{
    if (x == y)
        return 0;
    int64_t a, b;
    std::memcpy(&a, &x, 8);
    std::memcpy(&b, &y, 8);
    // Negative doubles have the sign bit set and run the wrong way as integers. The subtraction
    // mirrors them below 0: -0.0 becomes 0, and the smallest negative subnormal, INT64_MIN + 1 as
    // an integer, becomes -1. Both signs then lie on one line.
    if (a < 0)
        a = std::numeric_limits<int64_t>::min() - a;
    if (b < 0)
        b = std::numeric_limits<int64_t>::min() - b;
    return a > b ? uint64_t(a - b) : uint64_t(b - a);
}

} // namespace

TEST(ScaleInfo, DefaultsAndReset)
{
    tl::sSCALE_INFO i;
    EXPECT_EQ(i.a, 0.0);
    EXPECT_EQ(i.b, 0.0);
    EXPECT_EQ(i.c, 0.0);
    EXPECT_EQ(i.Quantize, 1.0);
    EXPECT_EQ(i.OverQuantize, 1.0);
    i.a = 3;
    i.SetResolution(0.25);
    // OverQuantize is the inverse of the resolution, 1 / 0.25 = 4.
    EXPECT_EQ(i.OverQuantize, 4.0);
    i.m_dvState = {1, 2};
    tl::sSCALE_INFO copy = i;
    EXPECT_EQ(copy.m_dvState.size(), 2u);
    i.Reset();
    EXPECT_EQ(i.a, 0.0);
    EXPECT_EQ(i.Quantize, 1.0);
    EXPECT_TRUE(i.m_dvState.empty());
    i.SetResolution(0.0);
    EXPECT_EQ(i.OverQuantize, 0.0) << "no infinite inverse";
}

TEST(ScaleFunctions, LinearCases)
{
    // The raw value is rounded to the nearest multiple of the resolution. State 253 of -24..24 is
    // -24 + 253 * 0.048 = -11.856, which becomes -11.9. State 450 of 0..10 is 4.5 and goes up to
    // 5.
    struct Case {
        double minimum, maximum, resolution, state, expected;
    } cases[] = {
        {-24, 24, 0.1, 500, 0.0}, {-24, 24, 0.1, 1000, 24.0}, {-24, 24, 0.1, 0, -24.0},
        {0, 10, 1.0, 550, 6.0},   {0, 10, 1.0, 540, 5.0},     {0, 10, 1.0, 450, 5.0},
        {0, 10, 0.5, 530, 5.5},   {-24, 24, 0.1, 253, -11.9}, {-24, 24, 0.1, 251, -12.0},
    };
    for (const auto& c : cases) {
        auto i = Linear(c.minimum, c.maximum, c.resolution);
        EXPECT_NEAR(tl::LinearScale(c.state, &i), c.expected, 1e-9)
            << c.minimum << ".." << c.maximum << " @" << c.state;
    }
    auto i = Linear(-24, 24, 0.1);
    // (12 + 24) / 0.048 = 750, and in the same way 36 gives 1250, beyond the last state.
    EXPECT_DOUBLE_EQ(tl::InverseLinearScale(12, &i), 750.0);
    EXPECT_DOUBLE_EQ(tl::InverseLinearScale(36, &i), 1250.0) << "no clamping";
    auto flat = Linear(5, 5, 1);
    EXPECT_EQ(tl::InverseLinearScale(5, &flat), 0.0) << "zero slope";

    // Above 1: whole multiples of the resolution.
    auto coarse = Linear(0, 100, 5);
    for (double s : {0.0, 13.0, 27.0, 512.0, 999.0})
        EXPECT_EQ(std::fmod(tl::ExtendedResLinearScale(s, &coarse), 5.0), 0.0) << s;
    // State 27 is 2.7, more than half of 5, and goes up; state 23 is 2.3 and goes down to 0.
    EXPECT_EQ(tl::ExtendedResLinearScale(27, &coarse), 5.0);
    EXPECT_EQ(tl::ExtendedResLinearScale(23, &coarse), 0.0);
}

TEST(ScaleFunctions, LogCases)
{
    auto i = Log(20, 20000, 1.0);
    EXPECT_DOUBLE_EQ(i.b, std::pow(1000.0, 0.001));
    EXPECT_EQ(tl::LogScale(0, &i), 20.0);
    // An exact comparison works because rounding to whole numbers removes the small error that the
    // 1000th power of b brings in.
    EXPECT_EQ(tl::LogScale(1000, &i), 20000.0);
    EXPECT_EQ(tl::LogScale(500, &i), 632.0); // 632.455 rounded
    EXPECT_NEAR(tl::InverseLogScale(632.4555320336759, &i), 500.0, 1e-9);
    // There is no logarithm for 0 or a negative value, so both answer state 0.
    EXPECT_EQ(tl::InverseLogScale(0, &i), 0.0);
    EXPECT_EQ(tl::InverseLogScale(-5, &i), 0.0);
    auto fine = Log(20, 20000, 0.01);
    EXPECT_NEAR(tl::LogScale(500, &fine), 632.46, 1e-9);
    auto coarse = Log(20, 20000, 10);
    // The same 632.455 as above, now to the nearest 10.
    EXPECT_EQ(tl::ExtendedResLogScale(500, &coarse), 630.0);
    // A log minimum of 0 or below, or a factor of 1, answers 0.
    tl::sSCALE_INFO zeroMin;
    zeroMin.a = 0;
    zeroMin.b = 1.01;
    EXPECT_EQ(tl::InverseLogScale(10, &zeroMin), 0.0);
    tl::sSCALE_INFO unit;
    unit.a = 10;
    unit.b = 1.0;
    EXPECT_EQ(tl::InverseLogScale(10, &unit), 0.0);
}

TEST(ScaleFunctions, StdFreqAnchors)
{
    tl::sSCALE_INFO i;
    // The corner points of the curve. The default resolution of 1 rounds away the error of the
    // power function, so the forward direction can be compared exactly.
    struct Case {
        double state, hz;
    } cases[] = {{0, 20}, {250, 200}, {750, 5000}, {1000, 20000}};
    for (const auto& c : cases) {
        EXPECT_EQ(tl::FrqScale(c.state, &i), c.hz) << c.state;
        EXPECT_NEAR(tl::InverseFrqScale(c.hz, &i), c.state, 1e-9) << c.hz;
    }
    EXPECT_GT(tl::InverseFrqScale(100000, &i), 1000.0) << "no upper clamp";
    EXPECT_EQ(tl::InverseFrqScale(0, &i), 0.0);
    EXPECT_EQ(tl::InverseFrqScale(1, &i), 0.0) << "below the scale clamps at 0";
}

TEST(ScaleFunctions, ToggleFamily)
{
    tl::sSCALE_INFO t;
    t.a = 3;
    // The state is cut to a whole number and then taken modulo the 3 positions. The sign survives:
    // -4 gives -1, and -0.5 is cut to 0.
    struct Case {
        double state, expected;
    } toggles[] = {{0, 0}, {1, 1}, {2.9, 2}, {4, 1}, {-4, -1}, {-0.5, 0}};
    for (const auto& c : toggles)
        EXPECT_EQ(tl::ToggleScale(c.state, &t), c.expected) << c.state;
    // The inverse hands a finite value back as it is, without wrapping or rounding.
    EXPECT_EQ(tl::InverseToggleScale(7.25, &t), 7.25);
    tl::sSCALE_INFO none;
    EXPECT_EQ(tl::ToggleScale(5, &none), 0.0) << "zero positions";

    auto ranges = Lists({}, {10, 20, 40});
    // 1.7 is cut to index 1. Negative states wrap differently from ToggleScale: -1 becomes
    // 4294967295, which is divisible by 3 and so gives index 0.
    EXPECT_EQ(tl::ToggleRangesScale(1.7, &ranges), 20.0);
    EXPECT_EQ(tl::ToggleRangesScale(4, &ranges), 20.0) << "wraps";
    EXPECT_EQ(tl::ToggleRangesScale(-1, &ranges), 10.0) << "0xFFFFFFFF mod 3";
    // The answer is the index of the nearest entry, and a tie goes to the higher one: 15 lies
    // midway between 10 and 20 and gives 1. Values outside the list take the end entry.
    struct Near {
        double x, expected;
    } nearest[] = {{5, 0}, {10, 0}, {14.9, 0}, {15, 1}, {29.9, 1}, {30, 2}, {40, 2}, {99, 2}};
    for (const auto& c : nearest)
        EXPECT_EQ(tl::InverseToggleRangesScale(c.x, &ranges), c.expected) << c.x;
    tl::sSCALE_INFO empty;
    EXPECT_EQ(tl::ToggleRangesScale(1, &empty), 0.0);
    EXPECT_EQ(tl::InverseToggleRangesScale(1, &empty), 0.0);

    // The map wants an exact match in both directions. State 4 and value 25 are not listed and
    // answer 0, with no search for a neighbour.
    auto map = Lists({0, 5, 9}, {10, 20, 30});
    EXPECT_EQ(tl::ToggleMapScale(5, &map), 20.0);
    EXPECT_EQ(tl::ToggleMapScale(4, &map), 0.0);
    EXPECT_EQ(tl::InverseToggleMapScale(30, &map), 9.0);
    EXPECT_EQ(tl::InverseToggleMapScale(25, &map), 0.0);
    auto unequal = Lists({0, 5, 9}, {10});
    EXPECT_EQ(tl::ToggleMapScale(5, &unequal), 0.0) << "no read past the shorter list";
}

TEST(ScaleFunctions, LinearRanges)
{
    auto up = Lists({0, 500, 1000}, {0, 10, 100});
    up.SetResolution(0.1);
    // Each segment is interpolated by itself: 750 is halfway from 500 to 1000, so 10 + 0.5 * 90 =
    // 55. States outside the list take the end values.
    struct Case {
        double state, expected;
    } forward[] = {{-10, 0}, {0, 0}, {250, 5}, {500, 10}, {750, 55}, {1000, 100}, {2000, 100}};
    for (const auto& c : forward)
        EXPECT_NEAR(tl::LinearRangesScale(c.state, &up), c.expected, 1e-9) << c.state;
    struct Back {
        double x, expected;
    } backward[] = {{-1, 0}, {0, 0}, {5, 250}, {10, 500}, {55, 750}, {100, 1000}, {101, 1000}};
    for (const auto& c : backward)
        EXPECT_NEAR(tl::InverseLinearRangesScale(c.x, &up), c.expected, 1e-9) << c.x;
    // Unlike the other functions tested with NaN here, this inverse answers the top state, which
    // is why it is absent from the test of non-finite inputs below.
    EXPECT_EQ(tl::InverseLinearRangesScale(kNaN, &up), 1000.0);
    // The rounding applies to the state: 5.001 gives 250.05 and then 250, while 5.03 gives 251.5
    // and then 252.
    EXPECT_EQ(tl::InverseLinearRangesScaleWithRounding(5.001, &up), 250.0);
    EXPECT_EQ(tl::InverseLinearRangesScaleWithRounding(5.03, &up), 252.0);

    // Descending real-world list: below the smaller end 0, above the larger 1000.
    auto down = Lists({0, 500, 1000}, {100, 10, 0});
    // The two outer answers do not depend on the direction of the list, so there is a jump at the
    // end: 100 gives state 0, but 101 gives 1000.
    struct Back backDown[] = {{-1, 0}, {101, 1000}, {100, 0}, {55, 250}, {10, 500}, {5, 750}, {0, 1000}};
    for (const auto& c : backDown)
        EXPECT_NEAR(tl::InverseLinearRangesScale(c.x, &down), c.expected, 1e-9) << c.x;

    std::vector<tl::sSCALE_INFO> bad{Lists({}, {}), Lists({0, 1000}, {1, 2, 3})};
    for (auto& b : bad) {
        EXPECT_EQ(tl::LinearRangesScale(500, &b), 0.0);
        EXPECT_EQ(tl::InverseLinearRangesScale(2, &b), 0.0);
    }
}

TEST(ScaleFunctions, NonFiniteInputsAndNullDescriptionsAnswerZero)
{
    auto lin = Linear(0, 10, 1);
    auto log = Log(20, 20000, 1);
    tl::sSCALE_INFO toggle;
    toggle.a = 3;
    auto ranges = Lists({0, 1000}, {0, 1});
    // Runs parallel to infos below: entry k of one belongs to entry k of the other, so both must
    // be changed together.
    const tl::ZTScaleFunc forward[] = {
        tl::LinearScale, tl::ExtendedResLinearScale, tl::LogScale,          tl::ExtendedResLogScale,
        tl::ToggleScale, tl::ToggleRangesScale,      tl::LinearRangesScale, tl::FrqScale};
    tl::sSCALE_INFO* infos[] = {&lin, &lin, &log, &log, &toggle, &ranges, &ranges, &lin};
    for (size_t k = 0; k < std::size(forward); ++k) {
        for (double v : {kNaN, kInf, -kInf})
            EXPECT_EQ(forward[k](v, infos[k]), 0.0) << k << " " << v;
        EXPECT_EQ(forward[k](500, nullptr), 0.0) << k;
    }
    // InverseToggleScale passes finite values through, but must still turn non-finite ones into 0.
    for (auto f : {tl::InverseLinearScale, tl::InverseLogScale, tl::InverseFrqScale, tl::InverseToggleScale})
        for (double v : {kNaN, kInf, -kInf})
            EXPECT_EQ(f(v, &log), 0.0) << v;
    // A log set-up with a zero minimum: finite answers everywhere.
    tl::sSCALE_INFO zero;
    zero.a = 0.0;
    // An infinite factor is what the division by a zero minimum leads to. 0 times infinity would
    // be NaN.
    zero.b = kInf;
    EXPECT_EQ(tl::LogScale(500, &zero), 0.0);
    // A resolution of 0 rounds nothing rather than producing NaN.
    auto raw = Linear(0, 1, 0.0);
    EXPECT_DOUBLE_EQ(tl::LinearScale(123, &raw), 0.123);
}

// The forward formulas (unrounded) and the inverses against python's math.
TEST(ScaleFunctions, CrossCheckAgainstPythonMath)
{
    std::ostringstream in;
    std::vector<double> states, values;
    // The small offsets keep the states from all being multiples of 0.5. States reach 1000.005 and
    // values about 22740, with values starting at 0.5 so that every logarithm exists.
    for (int k = 0; k <= 2000; ++k) {
        states.push_back(k * 0.5 + (k % 7) * 1e-3);
        values.push_back(0.5 + k * 11.37 + (k % 13) * 0.001);
    }
    for (size_t k = 0; k < states.size(); ++k)
        in << Hex(states[k]) << ' ' << Hex(values[k]) << '\n';
    // b_lin and b_log are built by the same operations as in Linear and Log, so that both sides
    // start from the same constants. The six results per line must stay in the order of the array
    // ours below.
    const char* script = R"(
import sys, math
a_lin, b_lin = -24.0, 48.0 * 0.001
a_log = 20.0
b_log = math.pow(20000.0 / 20.0, 0.001)
def frq(s):
    u = (s * 0.001 - 0.25) * 2
    e = (max(u, 1.0) - 1.0) * 0.4306765580733929 * 2 + min(max(u, 0.0), 1.0) + min(u, 0.0) * 0.715338279036696 * 2.0
    return math.pow(25.0, e) * 200.0
def ifrq(x):
    if x <= 0: return 0.0
    b = math.log(x * 0.005) / math.log(25.0)
    s = (((max(b, 1.0) - 1.0) * 1.1609640474436815 + min(b, 0.0) * 0.6989700043360193 + min(max(b, 0.0), 1.0)) * 0.5 + 0.25) * 1000.0
    return max(s, 0.0)
# Read all input before writing: the caller writes it in one blocking piece.
for line in sys.stdin.read().splitlines():
    s, x = (float.fromhex(t) for t in line.split())
    out = [b_lin * s + a_lin, (x - a_lin) / b_lin, a_log * math.pow(b_log, s), math.log(x / a_log) / math.log(b_log), frq(s), ifrq(x)]
    print(' '.join(v.hex() for v in out))
)";
    auto r = tolva_test::RunPython(script, {}, in.str());
    ASSERT_EQ(r.status, 0) << r.out;
    auto lin = Linear(-24, 24, 0.0); // resolution 0: the raw formula
    auto log = Log(20, 20000, 0.0);
    tl::sSCALE_INFO frq;
    // The default resolution of 1 would round to whole numbers, while the script does not round.
    frq.SetResolution(0.0);
    std::istringstream lines(r.out);
    std::string t[6];
    size_t k = 0;
    uint64_t worst = 0;
    while (lines >> t[0] >> t[1] >> t[2] >> t[3] >> t[4] >> t[5]) {
        // Surplus output must not index past the input vectors; too little is caught by the count
        // after the loop.
        ASSERT_LT(k, states.size());
        const double s = states[k], x = values[k];
        const double ours[6] = {tl::LinearScale(s, &lin), tl::InverseLinearScale(x, &lin),
                                tl::LogScale(s, &log),    tl::InverseLogScale(x, &log),
                                tl::FrqScale(s, &frq),    tl::InverseFrqScale(x, &frq)};
        for (int j = 0; j < 6; ++j) {
            const double ref = FromHex(t[j]);
            // pow and log may differ in the last digits between maths libraries, so 4 steps are
            // allowed. Near 1000 one step is about 1.1e-13.
            const uint64_t d = UlpDistance(ours[j], ref);
            worst = std::max(worst, d);
            EXPECT_LE(d, 4u) << "column " << j << " s=" << s << " x=" << x << " ours=" << ours[j] << " ref=" << ref;
        }
        ++k;
    }
    EXPECT_EQ(k, states.size());
    // Puts the largest distance into the test report, so a drift can be seen before it passes the
    // limit.
    RecordProperty("worst_ulp", std::to_string(worst));
}
