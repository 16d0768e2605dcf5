/*
 * Checks the biquad evaluation and curve functions against scipy, closed formulas and each other.
 * Curve owns an axis, with a point and two unit phasors for each position, and Bank owns ten
 * designed sections with a contribution cache each; tests build both with the same point count and
 * hand the bank's sections to Curve::Compute. The state is spread over the points' y values, the
 * caches and recomputeFlag, where 0 asks for a recompute and 1 means up to date. For a redesign to
 * reach the curve, a test has to clear that flag by hand.
 */
#include "dsp/Biquad.h"

#include "DspTestSupport.h"
#include "dsp/FilterDesign.h"
#include "params/ZCParam_Base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// A log axis 20 Hz .. 20 kHz, as a parameter's forward scale would give it.
double LogAxisHz(double state, tl::sSCALE_INFO*)
{
    // State 0 gives 20 Hz, 500 gives 20 * sqrt(1000), about 632 Hz, and 1000 gives 20 kHz.
    return 20.0 * std::pow(1000.0, state / 1000.0);
}

template <class T> struct Curve {
    explicit Curve(unsigned n, unsigned rate = 48000, double offset = 0.0) : points(n), e1(n), e2(n)
    {
        // Fills x with states spread from 0 to 1000, y with the rounded offset, and e1 and e2 with
        // e^(-jw) and e^(-2jw) for the frequency of each point.
        ZUInit_ZPlain_Axes<T>(n, points.data(), &LogAxisHz, nullptr, e1.data(), e2.data(), rate, offset);
    }
    int Compute(std::vector<BIQUAD>& sections, double scale)
    {
        // The y values carry over between calls: nothing here puts them back to the offset, so a
        // second call updates the existing curve instead of starting a new one.
        return Compute_Eq_Curve<T>(static_cast<unsigned>(points.size()), static_cast<unsigned>(sections.size()),
                                   sections.data(), points.data(), e1.data(), e2.data(), scale);
    }
    std::vector<T> Ys() const
    {
        std::vector<T> y;
        for (const auto& p : points)
            y.push_back(p.y);
        return y;
    }
    std::vector<tl::ZCPoint2D<T>> points;
    std::vector<TTolvaComplex<double>> e1, e2;
};

// Ten sections placed exactly on axis points, each with its own cache.
struct Bank {
    Bank(unsigned n, int fs) : caches(10, std::vector<int16_t>(n, 0)), sections(10)
    {
        for (int i = 0; i < 10; ++i) {
            // The index runs from 10 to n - 10; with n = 300 it takes 10, 41, 72 and so on up to
            // 290. n must be at least 20, because n - 20 is unsigned and would wrap.
            const int index = 10 + i * static_cast<int>(n - 20) / 9;
            const double f = LogAxisHz(index * 1000.0 / (n - 1), nullptr);
            BIQUAD& s = sections[i];
            if (i == 0)
                Shelv(0, 0, f, 4.0, &s, fs);
            else if (i == 9)
                Shelv(0, 1, f, -5.0, &s, fs);
            else
                ComputeMitraBiquad(i % 2, f, 0.7 + 0.4 * i, (i % 3 == 0 ? -1.0 : 1.0) * (3.0 + i), &s, fs);
            // centre holds a whole state while f above keeps the exact point: index 290 of 300
            // gives 969.9 + 0.25, truncated to 970.
            s.centre = static_cast<int32_t>(index * 1000.0 / (n - 1) + 0.25);
            s.curveCache = caches[i].data();
            s.recomputeFlag = 0;
        }
    }
    // The sections hold raw pointers into these inner vectors, so they must not be resized, and a
    // section copied to another bank needs its curveCache redirected.
    std::vector<std::vector<int16_t>> caches;
    std::vector<BIQUAD> sections;
};

} // namespace

TEST(Biquad, ResponseMatchesScipyFreqz)
{
    const std::vector<BIQUAD> sections = {Section(0.5, -0.2, 0.1, -0.9, 0.4), Section(1.2, 0.3, -0.7, 0.5, 0.6, 1),
                                          Section(0.2, 0.4, 0.2, -1.1, 0.45, 3)};
    // The script repeats this list, and the results are matched by position, so both must keep the
    // same values in the same order.
    const std::vector<double> w = {0.0, 0.01, 0.3, 1.0, 2.2, 3.0, kPi};
    std::ostringstream req;
    req.precision(17);
    // The shift multiplies only the numerator, so b is scaled by 2^shift while a1 and a2 go out
    // unchanged. Seventeen digits bring a double through text without loss.
    for (const BIQUAD& s : sections)
        req << s.b0 * std::ldexp(1.0, s.shift) << ' ' << s.b1 * std::ldexp(1.0, s.shift) << ' '
            << s.b2 * std::ldexp(1.0, s.shift) << ' ' << s.a1 << ' ' << s.a2 << '\n';
    const char* script = R"(
import sys, numpy as np
from scipy import signal
w = np.array([0.0, 0.01, 0.3, 1.0, 2.2, 3.0, np.pi])
for line in sys.stdin:
    c = [float(x) for x in line.split()]
    if not c: continue
    _, h = signal.freqz(c[:3], [1.0, c[3], c[4]], worN=w)
    print(' '.join('%r %r' % (float(v.real), float(v.imag)) for v in h))
)";
    const std::vector<double> ref = PythonNumbers(script, req.str());
    // Three sections at seven frequencies, real and imaginary part each, make 42 numbers. The loop
    // below indexes ref unchecked, so a short answer has to stop the test here.
    ASSERT_EQ(ref.size(), sections.size() * w.size() * 2);
    size_t k = 0;
    // Taken by value so that &s points to a non-const BIQUAD although the vector is const.
    for (BIQUAD s : sections) {
        for (double wi : w) {
            const std::complex<double> h(ref[k], ref[k + 1]);
            k += 2;
            // These are z^-1 and z^-2 on the unit circle, the form in which the evaluation
            // functions take a frequency.
            TTolvaComplex<double> e1{std::cos(wi), -std::sin(wi)}, e2{std::cos(2 * wi), -std::sin(2 * wi)};
            EXPECT_NEAR(BiquadSqMag(&e1, &e2, &s), std::norm(h), 1e-10 * std::norm(h) + 1e-14);
            // The phase is the lag: H = |H| e^(-j phase).
            const double lag = BiquadPhase(&e1, &e2, &s);
            // Happens for the third section at w = pi, where the numerator is 0.2 - 0.4 + 0.2 = 0.
            if (std::abs(h) < 1e-9)
                continue; // a zero: no phase to compare
            // Comparing cosine and sine instead of the angle itself makes a difference of a full
            // turn harmless.
            EXPECT_NEAR(std::cos(lag), h.real() / std::abs(h), 1e-9);
            EXPECT_NEAR(-std::sin(lag), h.imag() / std::abs(h), 1e-9);
        }
    }
}

TEST(Biquad, SmallHelpers)
{
    // 30000 / 44100 is 0.68 of the rate, so the fraction is held just below one half; 1000 Hz at
    // 48000 passes through unchanged.
    EXPECT_DOUBLE_EQ(Translate_Frequency(30000, 44100), 6.283185307179586 * 0.49999999);
    EXPECT_DOUBLE_EQ(Translate_Frequency(1000, 48000), 6.283185307179586 / 48.0);

    struct Norm {
        double b0, b1, b2;
        int halvings;
        double nb0;
    };
    for (const Norm& c :
         {Norm{4, 0, 0, 1, 2}, Norm{2, 0, 0, 0, 2}, Norm{-5, 3, 0.5, 2, -1.25}, Norm{0.1, 9, 1, 3, 0.0125}}) {
        // The b coefficients are halved together until the largest magnitude is at most 2: 9 goes
        // to 4.5, 2.25 and 1.125, three halvings, which take b0 from 0.1 to 0.0125. Exactly 2 is
        // left alone. The starting shift of 9 shows that the count replaces the old shift and is
        // not added to it.
        BIQUAD s = Section(c.b0, c.b1, c.b2, 0.3, 0.2, 9);
        EXPECT_EQ(Normalise_EqSec(&s), c.halvings) << c.b0;
        EXPECT_EQ(s.shift, c.halvings);
        EXPECT_DOUBLE_EQ(s.b0, c.nb0);
        EXPECT_DOUBLE_EQ(s.b1 * std::ldexp(1.0, s.shift), c.b1);
        EXPECT_EQ(s.a1, 0.3);
    }

    BIQUAD three[3] = {Section(1, 0, 0, 0, 0, 1), Section(1, 0, 0, 0, 0, 2), Section(1, 0, 0, 0, 0, 3)};
    // The second argument is a ceiling on the sum: 1 + 2 + 3 is 6 under a limit of 10, but 4 under
    // a limit of 4.
    EXPECT_EQ(TotalShifts(3, 10, three), 6);
    EXPECT_EQ(TotalShifts(3, 4, three), 4);
    EXPECT_EQ(TotalShifts(2, 10, three), 3);

    BIQUAD plain = Section(0.3, 0.1, 0.2, -0.5, 0.25), doubled = plain;
    doubled.shift = 1;
    TTolvaComplex<double> e1{std::cos(0.4), -std::sin(0.4)}, e2{std::cos(0.8), -std::sin(0.8)};
    // One shift doubles the amplitude, hence four times the squared magnitude, and leaves the
    // phase alone.
    EXPECT_DOUBLE_EQ(BiquadSqMag(&e1, &e2, &doubled), 4.0 * BiquadSqMag(&e1, &e2, &plain));
    EXPECT_DOUBLE_EQ(BiquadPhase(&e1, &e2, &doubled), BiquadPhase(&e1, &e2, &plain));
    doubled.shift = 33; // taken modulo 32
    EXPECT_DOUBLE_EQ(BiquadSqMag(&e1, &e2, &doubled), 4.0 * BiquadSqMag(&e1, &e2, &plain));
}

TEST(Biquad, AxisFromTheForwardScale)
{
    Curve<short> c(11, 22050, -2.5);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(c.points[i].x, static_cast<short>(i * 100));
        EXPECT_EQ(c.points[i].y, -3); // half away from zero
        const double f = LogAxisHz(i * 100.0, nullptr);
        // Only the last point meets the limit: 20 kHz is 0.907 of the rate, while the point before
        // it, near 10 kHz, is at 0.455.
        const double w = 2 * kPi * std::min(f / 22050.0, 0.49999999);
        EXPECT_NEAR(c.e1[i].real, std::cos(w), 1e-12);
        EXPECT_NEAR(c.e1[i].imag, -std::sin(w), 1e-12);
        EXPECT_NEAR(c.e2[i].real, std::cos(2 * w), 1e-12);
        EXPECT_NEAR(c.e2[i].imag, -std::sin(2 * w), 1e-12);
    }
    Curve<float> f(4, 48000, 7.5);
    // x is rounded to a whole state for float points too: 333.33 becomes 333 and 666.67 becomes
    // 667.
    EXPECT_EQ(f.points[1].x, 333.0f);
    EXPECT_EQ(f.points[2].x, 667.0f);
    EXPECT_EQ(f.points[3].y, 8.0f);
}

TEST(Biquad, AxisFromAParameterScale)
{
    tl::ZCParam_Base param;
    param.SetScaleLog(20.0, 20000.0, 0.0);
    constexpr unsigned N = 9;
    std::vector<tl::ZCPoint2D<short>> points(N);
    std::vector<TTolvaComplex<double>> e1(N), e2(N);
    // This overload takes the frequencies from the parameter's own scale. Nine points put the
    // states exactly 125 apart, so no x is rounded, and the offset 0.4 rounds to 0.
    ZUInit_ZPlain_Axes<short>(N, points.data(), &param, e1.data(), e2.data(), 48000, 0.4);
    for (unsigned i = 0; i < N; ++i) {
        const double f = param.StateToRealWorld(i * 125.0);
        EXPECT_NEAR(e1[i].real, std::cos(2 * kPi * std::min(f / 48000.0, 0.49999999)), 1e-12) << i;
        EXPECT_EQ(points[i].x, static_cast<short>(i * 125));
        EXPECT_EQ(points[i].y, 0);
    }
    EXPECT_NEAR(param.StateToRealWorld(0.0), 20.0, 1e-9);
    EXPECT_NEAR(param.StateToRealWorld(1000.0), 20000.0, 1e-6);
}

TEST(Biquad, EqCurveMatchesSosfreqzWithinTruncation)
{
    constexpr unsigned N = 300;
    constexpr int fs = 48000;
    // A contribution is scale * log10(|H|^2), and 10 * log10(|H|^2) is the value in dB.
    constexpr double scale = 100.0; // 10 units per dB
    Bank bank(N, fs);
    Curve<short> curve(N, fs, 50.0);
    EXPECT_EQ(curve.Compute(bank.sections, scale), 0);

    std::ostringstream req;
    req.precision(17);
    for (unsigned i = 0; i < N; ++i)
        req << LogAxisHz(i * 1000.0 / (N - 1), nullptr) << ' ';
    req << '\n';
    // b is sent without the factor 2^shift, so the comparison presumes sections with a shift of 0.
    for (const BIQUAD& s : bank.sections)
        req << s.b0 << ' ' << s.b1 << ' ' << s.b2 << ' ' << s.a1 << ' ' << s.a2 << '\n';
    const char* script = R"(
import sys, numpy as np
from scipy import signal
lines = [l.split() for l in sys.stdin if l.strip()]
f = np.array([float(x) for x in lines[0]])
sos = np.array([[float(c[0]), float(c[1]), float(c[2]), 1.0, float(c[3]), float(c[4])] for c in lines[1:]])
_, h = signal.sosfreqz(sos, worN=f, fs=48000)
print(' '.join(repr(float(v)) for v in 10 * np.log10(np.abs(h) ** 2)))
)";
    const std::vector<double> dB = PythonNumbers(script, req.str());
    ASSERT_EQ(dB.size(), N);
    // Truncation moves a contribution by less than one unit, so ten of them stay within 10; the
    // other 0.5 is slack.
    for (unsigned i = 0; i < N; ++i) {
        // Each of the ten contributions is truncated to whole units.
        EXPECT_NEAR(curve.points[i].y, 50.0 + dB[i] * 10.0, 10.5) << i;
    }
    for (const BIQUAD& s : bank.sections)
        EXPECT_EQ(s.recomputeFlag, 1);
}

TEST(Biquad, IncrementalCurveEqualsFullRecompute)
{
    constexpr unsigned N = 200;
    constexpr int fs = 44100;
    Bank bank(N, fs);
    Curve<short> curve(N, fs, 10.0);
    curve.Compute(bank.sections, 100.0);
    const std::vector<short> baselineAll = curve.Ys();

    // Skipped: a section whose flag is 1, and one without a cache.
    BIQUAD& third = bank.sections[3];
    // The redesign leaves the flag at 1 from the previous call, so the new coefficients do not
    // show in the curve yet.
    ComputeMitraBiquad(0, 2000, 2.0, 12.0, &third, fs);
    curve.Compute(bank.sections, 100.0);
    EXPECT_EQ(curve.Ys(), baselineAll);
    // Without a cache the old contribution could not be taken out again, so the section is passed
    // over and its flag stays 0, still pending.
    third.curveCache = nullptr;
    third.recomputeFlag = 0;
    curve.Compute(bank.sections, 100.0);
    EXPECT_EQ(curve.Ys(), baselineAll);
    EXPECT_EQ(third.recomputeFlag, 0);

    // Change one section incrementally; a fresh curve over the same sections agrees.
    third.curveCache = bank.caches[3].data();
    // With its cache back, the pending section is worked: its cached contribution leaves the sum
    // and the new one enters, while the other nine are not touched.
    curve.Compute(bank.sections, 100.0);
    const std::vector<short> incremental = curve.Ys();
    EXPECT_NE(incremental, baselineAll);
    Bank fresh(N, fs);
    fresh.sections[3] = third;
    // The assignment above also copied the pointer to the first bank's cache; left so, the fresh
    // curve would subtract contributions it never held.
    fresh.sections[3].curveCache = fresh.caches[3].data();
    fresh.sections[3].recomputeFlag = 0;
    Curve<short> full(N, fs, 10.0);
    full.Compute(fresh.sections, 100.0);
    EXPECT_EQ(full.Ys(), incremental);

    // Gain back to 0 dB: a flat section, its whole cache 0, the curve as without it.
    ComputeMitraBiquad(0, 2000, 2.0, 0.0, &third, fs);
    third.recomputeFlag = 0;
    curve.Compute(bank.sections, 100.0);
    EXPECT_TRUE(std::all_of(bank.caches[3].begin(), bank.caches[3].end(), [](int16_t v) { return v == 0; }));
    Bank without(N, fs);
    // Erasing shifts the later sections down, but their pointers stay good because the caches
    // themselves do not move.
    without.sections.erase(without.sections.begin() + 3);
    Curve<short> ref(N, fs, 10.0);
    ref.Compute(without.sections, 100.0);
    EXPECT_EQ(curve.Ys(), ref.Ys());

    // Float points hold the same sums.
    Bank bankF(N, fs);
    Curve<float> curveF(N, fs, 10.0);
    curveF.Compute(bankF.sections, 100.0);
    for (unsigned i = 0; i < N; ++i)
        EXPECT_EQ(curveF.points[i].y, float(baselineAll[i])) << i;
}

TEST(Biquad, CurveEndsAndNarrowSections)
{
    constexpr unsigned N = 100;
    std::vector<int16_t> cache(N, 99);
    // Value initialisation leaves recomputeFlag at 0, so the first Compute works the section.
    std::vector<BIQUAD> one(1);
    BIQUAD& s = one[0];
    s.curveCache = cache.data();

    // A narrow bell at the top end: only points near it are worked, the rest zeroed.
    ComputeMitraBiquad(0, 20000, 8.0, 6.0, &s, 48000);
    // State 1000 maps to the last index, N - 1, where the walk over the neighbouring points
    // starts.
    s.centre = 1000;
    Curve<short> top(N, 48000);
    top.Compute(one, 100.0);
    EXPECT_GT(cache[N - 1], 0);
    EXPECT_EQ(cache[0], 0);
    // The stale cache (99 everywhere) was removed before the new contribution.
    EXPECT_EQ(top.points[N - 1].y, cache[N - 1] - 99);
    EXPECT_EQ(top.points[0].y, -99);

    // Centre 0: index 0, the downward walk writes only cache[0].
    std::fill(cache.begin(), cache.end(), 0);
    ComputeMitraBiquad(0, 20, 8.0, -6.0, &s, 48000);
    s.centre = 0;
    // The call for the top end set the flag to 1; without this reset the second curve would stay
    // untouched.
    s.recomputeFlag = 0;
    Curve<short> bottom(N, 48000);
    bottom.Compute(one, 100.0);
    EXPECT_LT(cache[0], 0);
    EXPECT_EQ(cache[N - 1], 0);
}

TEST(Biquad, SingleSectionCurveUsesItsFloors)
{
    constexpr unsigned N = 64;
    BIQUAD notch{};
    ComputeMitraBandPS(false, 1000, 1.0, &notch, 48000);
    // The curve function reads the angle for the centre point and the state in centre to find its
    // index, so both are set here.
    notch.angle = Translate_Frequency(1000, 48000);
    notch.centre = 500;
    Curve<short> c(N, 48000, 0.0);
    Curve<float> f(N, 48000, 0.0);
    // Copied before the first call, since that call sets the flag and a later copy would be
    // skipped.
    BIQUAD second = notch;
    ComputeSingleBiquadCurve<short>(N, &notch, c.points.data(), c.e1.data(), c.e2.data(), 10.0);
    ComputeSingleBiquadCurve<float>(N, &second, f.points.data(), f.e1.data(), f.e2.data(), 10.0);
    EXPECT_EQ(notch.recomputeFlag, 1);
    const int m = 32;              // 500 * 63 / 1000 + 0.5
    // The centre point is evaluated at notch.angle, 1000 Hz, and not at its own axis frequency of
    // about 668 Hz. The notch is zero there, so the floor decides: 10 * log10(1e-5) = -50.
    EXPECT_EQ(c.points[m].y, -50); // the centre floor is 1e-5
    for (unsigned i = 0; i < N; ++i) {
        // Away from the centre the floor is 1e-10, which bounds the curve at -100.
        const double expect = std::log10(std::max(BiquadSqMag(&c.e1[i], &c.e2[i], &notch), 1e-10)) * 10.0;
        if (int(i) == m)
            continue;
        // Short points drop the fraction towards zero, float points keep it.
        EXPECT_EQ(c.points[i].y, static_cast<short>(static_cast<int>(expect))) << i;
        EXPECT_FLOAT_EQ(f.points[i].y, static_cast<float>(expect)) << i;
        EXPECT_GE(expect, -100.0);
    }
    // With the flag set nothing is written.
    c.points[3].y = 1234;
    ComputeSingleBiquadCurve<short>(N, &notch, c.points.data(), c.e1.data(), c.e2.data(), 10.0);
    EXPECT_EQ(c.points[3].y, 1234);
}
