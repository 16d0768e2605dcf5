/*
 * Checks the filter design functions by the response of the sections they write, mostly not by
 * their coefficients. Each test designs into local BIQUADs, evaluates them with Magnitude or
 * Response, and compares the result with scipy, with gains known at DC, centre and Nyquist, or
 * with a second design that must agree. The scipy comparisons send one request line per filter and
 * walk the flat answer with a running index, so requests, designs and frequencies have to be
 * visited in the same order on both sides.
 */
#include "dsp/FilterDesign.h"

#include "DspTestSupport.h"
#include "params/GainConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The script below carries the same count as a literal 48; the two must be changed together.
constexpr int kPoints = 48;

std::vector<double> Frequencies(double fs)
{
    std::vector<double> f;
    // The same grid as linspace in the script, both ends included: from 5 Hz to 99.5 % of half the
    // rate, which keeps clear of Nyquist itself.
    for (int i = 0; i < kPoints; ++i)
        f.push_back(5.0 + (fs / 2.0 * 0.995 - 5.0) * i / (kPoints - 1));
    return f;
}

// scipy's butter evaluated by sosfreqz; one request per line:
// "low|high|bandpass order f1 [f2] fs".
const char* kButterScript = R"(
import sys, numpy as np
from scipy import signal
for line in sys.stdin:
    p = line.split()
    if not p: continue
    kind, order = p[0], int(p[1])
    fs = float(p[-1])
    edges = [float(x) for x in p[2:-1]]
    sos = signal.butter(order, edges if len(edges) > 1 else edges[0], btype=kind, fs=fs, output='sos')
    f = np.linspace(5.0, fs / 2 * 0.995, )"
                            "48"
                            R"()
    w, h = signal.sosfreqz(sos, worN=f, fs=fs)
    print(' '.join(repr(float(x)) for x in np.abs(h)))
)";

} // namespace

TEST(FilterDesign, ButterworthMatchesScipy)
{
    struct Case {
        bool high;
        int order;
        double f;
        double fs;
    };
    const Case cases[] = {{false, 1, 1000, 44100}, {true, 1, 300, 48000},  {false, 2, 11025, 44100},
                          {true, 3, 2500, 48000},  {false, 4, 500, 96000}, {true, 5, 8000, 44100},
                          {false, 8, 3000, 48000}, {true, 12, 150, 44100}, {false, 20, 5000, 44100}};
    // The default six digits are enough here because the orders, frequencies and rates in the
    // table have no more than five.
    std::ostringstream req;
    for (const Case& c : cases)
        req << (c.high ? "high " : "low ") << c.order << ' ' << c.f << ' ' << c.fs << '\n';
    const std::vector<double> ref = PythonNumbers(kButterScript, req.str());
    ASSERT_EQ(ref.size(), std::size(cases) * kPoints);

    size_t k = 0;
    for (const Case& c : cases) {
        BIQUAD out[11] = {};
        ::ButterworthOrd(c.high, c.order, c.f, 1.0, c.fs, out);
        // Two orders fit in a section and an odd one takes a section of its own: order 5 gives
        // three, with the first-order tail at index 5 / 2 = 2.
        const int sections = (c.order + 1) / 2;
        for (double f : Frequencies(c.fs)) {
            const double ours = Magnitude(out, sections, Angle(f, c.fs));
            const double theirs = ref[k++];
            // The relative part covers the passband; the absolute part takes over deep in the
            // stopband, where the reference is close to zero.
            EXPECT_NEAR(ours, theirs, 1e-9 + 1e-7 * theirs) << c.order << (c.high ? " high " : " low ") << f;
        }
        // A first-order tail exactly when the order is odd.
        if (c.order % 2) {
            EXPECT_EQ(out[c.order / 2].b2, 0.0);
        }
    }
}

TEST(FilterDesign, ButterworthOrderIsHeldToItsPrototypeSlots)
{
    BIQUAD out[12];
    // The sevens are markers: a slot that still holds 7 after the call was not written.
    for (BIQUAD& s : out)
        s = Section(7, 7, 7, 7, 7);
    ::ButterworthOrd(false, 25, 1000.0, 1.0, 44100.0, out);
    // Order 25 is held to 20, so index 9 is the last slot written. A caller's array must have room
    // for (order + 1) / 2 sections, ten at most.
    EXPECT_NE(out[9].b0, 7.0);
    EXPECT_EQ(out[10].b0, 7.0); // order 20: ten sections, nothing beyond
    BIQUAD one[2] = {Section(7, 7, 7, 7, 7), Section(7, 7, 7, 7, 7)};
    ::ButterworthOrd(false, 1, 1000.0, 1.0, 44100.0, one);
    EXPECT_EQ(one[0].a2, 0.0);
    EXPECT_EQ(one[1].b0, 7.0);
    ::ButterworthOrd(false, 0, 1000.0, 1.0, 44100.0, one);
    // Order 0 is accepted too and leaves a section with unit gain at DC.
    EXPECT_NEAR(Magnitude(one, 1, 0.0), 1.0, 1e-12);
}

TEST(FilterDesign, SecondOrderButterworthAndItsPrototype)
{
    BIQUAD s{};
    ::ButterworthOrd(false, 2, 11025.0, 1.0, 44100.0, &s);
    // 11025 Hz is a quarter of the rate, where tan(w / 2) = 1. The Butterworth low-pass then has
    // b0 = 1 / (2 + sqrt(2)) = 0.2929, b1 twice that, a1 = 0 and a2 = (2 - sqrt(2)) / (2 +
    // sqrt(2)) = 0.1716.
    EXPECT_NEAR(s.b0, 0.2929, 5e-5);
    EXPECT_NEAR(s.b1, 0.5858, 5e-5);
    EXPECT_NEAR(s.b2, 0.2929, 5e-5);
    EXPECT_NEAR(s.a1, 0.0, 5e-5);
    EXPECT_NEAR(s.a2, 0.1716, 5e-5);

    BIQUAD o{};
    // A leftover shift would multiply the numerator by 8, so the design has to reset it, as
    // checked below.
    o.shift = 3;
    ::O2Butterworth(0, 11025.0, &o, 44100);
    EXPECT_NEAR(o.b0, 0.292893218813452, 1e-12);
    EXPECT_NEAR(o.b1, 0.585786437626904, 1e-12);
    EXPECT_NEAR(o.a1, 0.0, 1e-12);
    EXPECT_NEAR(o.a2, 0.17157287525381, 1e-12);
    EXPECT_EQ(o.shift, 0);
    EXPECT_NEAR(o.angle, kPi / 2.0, 1e-15);

    // Moved elsewhere it is still scipy's second-order Butterworth.
    std::ostringstream req;
    req << "low 2 3000 48000\nhigh 2 200 44100\n";
    const std::vector<double> ref = PythonNumbers(kButterScript, req.str());
    ASSERT_EQ(ref.size(), 2u * kPoints);
    BIQUAD lp{}, hp{};
    ::O2Butterworth(0, 3000.0, &lp, 48000);
    ::O2Butterworth(1, 200.0, &hp, 44100);
    // The index is not reset between the two loops: the first 48 values belong to the low-pass,
    // the next 48 to the high-pass.
    size_t k = 0;
    for (double f : Frequencies(48000))
        EXPECT_NEAR(Magnitude(&lp, 1, Angle(f, 48000)), ref[k++], 1e-9);
    for (double f : Frequencies(44100))
        EXPECT_NEAR(Magnitude(&hp, 1, Angle(f, 44100)), ref[k++], 1e-9);
}

TEST(FilterDesign, ButterworthBandpassMatchesScipyAtItsWarpedEdges)
{
    struct Case {
        double fc, fs, Q;
        int count;
    };
    const Case cases[] = {{1000, 44100, 2.0, 2}, {5000, 48000, 0.7, 3}, {300, 44100, 5.0, 4}, {12000, 48000, 1.5, 1}};
    std::ostringstream req;
    for (const Case& c : cases) {
        double w0 = 0, Qw = 0;
        ::CalcWarpedBandpassParams(c.fc, c.fs, c.Q, &w0, &Qw);
        // The analogue band edges are geometric about w0 with bandwidth w0/Qw.
        const double bw = w0 / Qw;
        // Solves wl * (wl + bw) = w0 * w0 for the positive root. With w0 = 2 and bw = 3 it gives
        // wl = (-3 + 5) / 2 = 1 and wh = 4, whose product is 4 again.
        const double wl = (-bw + std::sqrt(bw * bw + 4 * w0 * w0)) / 2;
        const double wh = wl + bw;
        // Undoes the bilinear warping w = 2 * fs * tan(pi * f / fs). scipy warps the edges it is
        // given, so it arrives back at wl and wh.
        const double fl = c.fs / kPi * std::atan(wl / (2 * c.fs));
        const double fh = c.fs / kPi * std::atan(wh / (2 * c.fs));
        // These edges are computed values, and the default six digits would shift them beyond the
        // tolerance of the comparison.
        req.precision(17);
        req << "bandpass " << c.count << ' ' << fl << ' ' << fh << ' ' << c.fs << '\n';
    }
    const std::vector<double> ref = PythonNumbers(kButterScript, req.str());
    ASSERT_EQ(ref.size(), std::size(cases) * kPoints);
    size_t k = 0;
    for (const Case& c : cases) {
        // A band-pass doubles the order of its prototype, so a scipy order of count corresponds to
        // count second-order sections.
        BIQUAD out[8] = {};
        ::Calc_Bandpass_ButterworthBiquads(c.fc, c.fs, c.count, c.Q, out);
        for (double f : Frequencies(c.fs)) {
            const double theirs = ref[k++];
            EXPECT_NEAR(Magnitude(out, c.count, Angle(f, c.fs)), theirs, 1e-8 + 1e-6 * theirs) << c.fc << ' ' << f;
        }
    }
}

TEST(FilterDesign, ResonatorRootsSolveTheirQuadratic)
{
    TTolvaComplex<double> r[2];
    const double w0 = 6000.0, Q = 1.3;
    // A pole of unit modulus, as in a third-order Butterworth prototype. The band-pass step turns
    // each such pole into two roots.
    const TTolvaComplex<double> p{-0.5, 0.8660254037844386};
    ::findResonatorRoots(p, w0, Q, r);
    for (const auto& root : r) {
        const std::complex<double> s(root.real, root.imag), pc(p.real, p.imag);
        // Each root is put back into s^2 - p * (w0 / Q) * s + w0^2. The terms are of the size of
        // w0^2, so the tolerance scales with it.
        const std::complex<double> v = s * s - pc * (w0 / Q) * s + w0 * w0;
        EXPECT_LT(std::abs(v), 1e-6 * w0 * w0);
    }
    // The root with the smaller real part comes first; the margin lets rounding pass when the two
    // are almost equal.
    EXPECT_LE(r[0].real, r[1].real + 1e-9);

    double num[3], den[3];
    ::Get_S_Domain_Filter_With_DC_Cutoff_And_Infinty_Gains(2.0, 0.5, 1.0, 3.0, 4.0, num, den);
    // Dividing num by den slot by slot gives 4, 3 and 1, the last three arguments in reverse
    // order, and den[0] is 1 / 2^2 from the first.
    EXPECT_DOUBLE_EQ(num[0], 1.0);
    EXPECT_DOUBLE_EQ(num[1], 3.0);
    EXPECT_DOUBLE_EQ(num[2], 1.0);
    EXPECT_DOUBLE_EQ(den[0], 0.25);
    EXPECT_DOUBLE_EQ(den[1], 1.0);
    EXPECT_DOUBLE_EQ(den[2], 1.0);
}

TEST(FilterDesign, DesignGainsAtDcNyquistAndCentre)
{
    // Being constexpr, fs can be used in the lambdas below without a capture.
    constexpr int fs = 48000;
    const double G6 = tl::dbToGain(6.0), Gm9 = tl::dbToGain(-9.0);
    struct Case {
        const char* name;
        std::function<void(BIQUAD*)> design;
        double f; // centre frequency, or 0 for none
        double dc, centre, nyquist;
    };
    // Marks a centre gain that is not checked. Those rows also have f = 0, and either one is
    // enough to skip the check.
    const double nan = std::nan("");
    // Bells reach their full gain at the centre and 1 at both ends, while the two ShelvCf rows
    // have the square root of the gain there, half of it in dB: 3 dB for a shelf of 6 dB.
    const Case cases[] = {
        {"Mitra bell +6", [](BIQUAD* s) { ComputeMitraBiquad(0, 2000, 1.0, 6.0, s, fs); }, 2000, 1, G6, 1},
        {"Mitra bell -9 mixed", [](BIQUAD* s) { ComputeMitraBiquad(1, 5000, 3.0, -9.0, s, fs); }, 5000, 1, Gm9, 1},
        {"LX bell +6", [](BIQUAD* s) { LXBell(1000, 6.0, 2.0, s, fs); }, 1000, 1, G6, 1},
        {"band-pass", [](BIQUAD* s) { ComputeMitraBandPS(true, 3000, 2.0, s, fs); }, 3000, 0, 1, 0},
        {"band-stop", [](BIQUAD* s) { ComputeMitraBandPS(false, 3000, 2.0, s, fs); }, 3000, 1, 0, 1},
        {"low shelf", [](BIQUAD* s) { Shelv(0, 0, 500, 6.0, s, fs); }, 0, G6, nan, 1},
        {"high shelf mixed", [](BIQUAD* s) { Shelv(1, 1, 500, -9.0, s, fs); }, 0, 1, nan, Gm9},
        {"shelf cf high", [](BIQUAD* s) { ShelvCf(0, 800, 6.0, s, fs); }, 800, 1, std::sqrt(G6), G6},
        {"shelf cf low", [](BIQUAD* s) { ShelvCf(1, 800, -9.0, s, fs); }, 800, Gm9, std::sqrt(Gm9), 1},
        {"res shelf high", [](BIQUAD* s) { ResShelv(0, 2000, 6.0, 0.707, s, fs); }, 0, 1, nan, G6},
        {"res shelf low", [](BIQUAD* s) { ResShelv(1, 2000, -9.0, 0.707, s, fs); }, 0, Gm9, nan, 1},
        {"Butterworth low", [](BIQUAD* s) { O2Butterworth(0, 1000, s, fs); }, 1000, 1, std::sqrt(0.5), 0},
        {"Butterworth high", [](BIQUAD* s) { O2Butterworth(1, 1000, s, fs); }, 1000, 0, std::sqrt(0.5), 1},
    };
    for (const Case& c : cases) {
        BIQUAD s{};
        c.design(&s);
        // Angle 0 is DC and kPi is Nyquist, the two ends a digital section can reach.
        EXPECT_NEAR(Magnitude(&s, 1, 0.0), c.dc, 1e-9) << c.name;
        EXPECT_NEAR(Magnitude(&s, 1, kPi), c.nyquist, 1e-6) << c.name;
        if (c.f > 0 && !std::isnan(c.centre)) {
            EXPECT_NEAR(Magnitude(&s, 1, Angle(c.f, fs)), c.centre, 1e-6) << c.name;
        }
    }
}

TEST(FilterDesign, ThirdOrderCutFiltersPassAndStop)
{
    for (int high : {0, 1}) {
        BIQUAD first{}, second{};
        ::Ord3_CutFilter(high, 2000.0, 0.5, &first, &second, 48000);
        // The filter is split over two sections, so only their product has the cut response.
        BIQUAD both[2] = {first, second};
        const double dc = Magnitude(both, 2, 0.0);
        const double ny = Magnitude(both, 2, kPi);
        // A high cut index of 1 passes at Nyquist and stops at DC, and 0 the other way round. The
        // pass gain itself is only required to be positive; flatness is judged by a ratio.
        const double pass = high ? ny : dc;
        const double stop = high ? dc : ny;
        EXPECT_GT(pass, 0.0) << high;
        EXPECT_NEAR(stop, 0.0, 1e-9) << high;
        // Flat passband: the pass gain is the same well inside the band.
        const double inside = Magnitude(both, 2, high ? Angle(20000, 48000) : Angle(20, 48000));
        EXPECT_NEAR(inside / pass, 1.0, 5e-3) << high;
    }
}

TEST(FilterDesign, AllPassSectionsHaveUnitMagnitude)
{
    constexpr int fs = 44100;
    BIQUAD a{}, b{}, c{};
    ::Ord1_AP(3000, &a, fs);
    ::Ord2_AP(5000, 0.8, &b, fs);
    ::Ord2APPh(2000, 1500, 0.3, &c, fs);
    for (double f : Frequencies(fs)) {
        EXPECT_NEAR(Magnitude(&a, 1, Angle(f, fs)), 1.0, 1e-12);
        EXPECT_NEAR(Magnitude(&b, 1, Angle(f, fs)), 1.0, 1e-12);
        EXPECT_NEAR(Magnitude(&c, 1, Angle(f, fs)), 1.0, 1e-12);
    }
    // The first-order all-pass from O1_Allp_90deg shifts by 90 degrees at w.
    const double w = Angle(3000, fs);
    const double k = ::O1_Allp_90deg(w);
    const std::complex<double> z1 = std::polar(1.0, -w);
    // The first-order all-pass with coefficient k. The absolute value below accepts a shift of 90
    // degrees in either direction.
    const std::complex<double> h = (k + z1) / (1.0 + k * z1);
    EXPECT_NEAR(std::abs(std::arg(h)), kPi / 2, 1e-12);
    // Ord2APPh meets its unit number at the edge frequency.
    const std::complex<double> at = Response(c, Angle(1500, fs));
    // An all-pass response lies on the unit circle, so a real part of 0.3 fixes the imaginary part
    // at sqrt(1 - 0.09) = 0.954 up to its sign; the negative one is expected, a lag.
    EXPECT_NEAR(at.real(), 0.3, 1e-9);
    EXPECT_NEAR(at.imag(), -std::sqrt(1 - 0.09), 1e-9);
    EXPECT_EQ(::Ord1_Ph(0.0), -1.0);
    EXPECT_NEAR(::Ord1Ph2(0.3, 0.3), (std::cos(0.3) - std::cos(0.3)) / (1 - std::cos(0.6)), 1e-15);
    // The formula of the line above would be 0 / 0 here, so the function must give 0 for this
    // input itself.
    EXPECT_EQ(::Ord1Ph2(0.0, 0.0), 0.0);
}

TEST(FilterDesign, ZeroGainGivesIdentityAndHighFrequenciesAreClamped)
{
    const std::function<void(BIQUAD*)> zeroGain[] = {
        [](BIQUAD* s) { ComputeMitraBiquad(0, 1000, 1, 0.0, s, 44100); },
        [](BIQUAD* s) { ComputeMitraBiquad(1, 1000, 1, 0.0, s, 44100); },
        [](BIQUAD* s) { LXBell(1000, 0.0, 1, s, 44100); },
        [](BIQUAD* s) { Shelv(1, 0, 1000, 0.0, s, 44100); },
        [](BIQUAD* s) { ShelvCf(1, 1000, 0.0, s, 44100); },
        [](BIQUAD* s) { ResShelv(0, 1000, 0.0, 1, s, 44100); },
        [](BIQUAD* s) { MitraBellWithRefSR(0, 1000, 1, 0.0, s, 44100, 192000); },
    };
    for (const auto& design : zeroGain) {
        // Starting from threes shows that a zero gain writes all five coefficients and does not
        // simply return early.
        BIQUAD s = Section(3, 3, 3, 3, 3, 4);
        design(&s);
        EXPECT_EQ(s.b0, 1.0);
        EXPECT_EQ(s.b1, 0.0);
        EXPECT_EQ(s.b2, 0.0);
        EXPECT_EQ(s.a1, 0.0);
        EXPECT_EQ(s.a2, 0.0);
    }
    // Repeated with the shift in view: the starting value 4 would make the identity a gain of 16.
    BIQUAD s = Section(3, 3, 3, 3, 3, 4);
    ::MitraBellWithRefSR(0, 1000, 1, 0.0, &s, 44100, 192000);
    EXPECT_EQ(s.shift, 0);

    const double top = 2 * kPi * 0.49999999;
    // Exactly half the rate and well above it: both must end at the same angle just below pi.
    for (double f : {22050.0, 30000.0}) {
        BIQUAD b{};
        ::ComputeMitraBiquad(0, f, 1.0, 6.0, &b, 44100);
        EXPECT_DOUBLE_EQ(b.angle, top);
        EXPECT_TRUE(std::isfinite(b.b0) && std::isfinite(b.a1) && std::isfinite(b.a2));
        ::Shelv(0, 1, f, 6.0, &b, 44100);
        EXPECT_DOUBLE_EQ(b.angle, top);
        // Order 3 uses both slots, a second-order section and then the first-order tail.
        BIQUAD third[2] = {};
        ::ButterworthOrd(false, 3, f, 1.0, 44100.0, third);
        EXPECT_TRUE(std::isfinite(third[0].b0) && std::isfinite(third[1].a1));
    }
}

TEST(FilterDesign, BandwidthBoundOfBandPassAndStop)
{
    BIQUAD wide{}, wider{};
    // w/Q/2 beyond the bound: both designs use the bound, so they are equal.
    ::ComputeMitraBandPS(true, 10000, 0.3, &wide, 44100);
    ::ComputeMitraBandPS(true, 10000, 0.1, &wider, 44100);
    EXPECT_EQ(wide.a2, wider.a2);
    EXPECT_EQ(wide.b0, wider.b0);
    // The bound lies just below pi / 2, where the tangent would diverge. t is about 318 and a2
    // about -0.994.
    const double t = std::tan(1.5676547341413052);
    EXPECT_NEAR(wide.a2, (1 - t) / (1 + t), 1e-15);
}

TEST(FilterDesign, NumeratorRefitKeepsDcAndMagnitudeAndScalesNyquist)
{
    BIQUAD s{};
    ::ComputeMitraBiquad(0, 3000, 1.2, 9.0, &s, 48000);
    const double w = Angle(3000, 48000);
    TTolvaComplex<double> e1{std::cos(w), -std::sin(w)}, e2{std::cos(2 * w), -std::sin(2 * w)};
    const BIQUAD r = ::ModifyBQNom(s, 1.5, e1, e2);
    // The sum of the b coefficients is the numerator at z = 1 and the alternating sum is the
    // numerator at z = -1. With the magnitude at w these are three conditions for three
    // coefficients, and the denominator stays as it was, so the gains follow the numerator
    // directly.
    EXPECT_NEAR(r.b0 + r.b1 + r.b2, s.b0 + s.b1 + s.b2, 1e-12);
    EXPECT_NEAR(r.b0 - r.b1 + r.b2, 1.5 * (s.b0 - s.b1 + s.b2), 1e-12);
    EXPECT_NEAR(std::abs(Response(r, w)), std::abs(Response(s, w)), 1e-9);
    EXPECT_EQ(r.a1, s.a1);
    EXPECT_EQ(r.angle, s.angle);
}

TEST(FilterDesign, BellWithReferenceRateMatchesTheReferenceAtTheTop)
{
    struct Case {
        double f, Q, gain, fs, ref;
    };
    const Case cases[] = {
        {10000, 1.0, 9.0, 44100, 192000}, {16000, 2.0, -6.0, 48000, 192000}, {1000, 0.7, 6.0, 44100, 96000}};
    for (const Case& c : cases) {
        BIQUAD out{}, ref{};
        // A marker: the design must leave the caller's centre alone while it rewrites the
        // coefficients.
        out.centre = 321;
        ::MitraBellWithRefSR(0, c.f, c.Q, c.gain, &out, c.fs, c.ref);
        ::ComputeMitraBiquad(0, c.f, c.Q, c.gain, &ref, static_cast<int>(c.ref));
        EXPECT_EQ(out.centre, 321);
        EXPECT_EQ(out.shift, 0);
        // Same peak, and at half the sample rate the reference design's gain.
        EXPECT_NEAR(tl::GainTodb(Magnitude(&out, 1, Angle(c.f, c.fs))), c.gain, 0.05) << c.f;
        // Both sides are taken at the same frequency in Hz, fs / 2. For 44100 against 192000 that
        // is 22050 Hz, an angle of 0.23 * pi at the reference rate.
        EXPECT_NEAR(Magnitude(&out, 1, kPi), Magnitude(&ref, 1, kPi * c.fs / c.ref), 1e-6) << c.f;
    }
}

TEST(FilterDesign, ProductsAndPoleRepair)
{
    BIQUAD p{}, q{}, pq{};
    ::Ord1_AP(1000, &p, 44100);
    ::ShelvCf(0, 3000, 6.0, &q, 44100);
    ::DoubleOrd1(p, q, &pq);
    // Multiplying two first-order sections gives one biquad, so its magnitude must equal the
    // product of the two at every angle.
    BIQUAD both[2] = {p, q};
    for (double w : {0.1, 0.7, 2.0})
        EXPECT_NEAR(Magnitude(&pq, 1, w), Magnitude(both, 2, w), 1e-12);

    struct Case {
        double a1, a2, radius, limit;
        double p1, p2; // expected poles after repair, or NaN when unchanged
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {-1.0, 0.5, 0.99, 1.01, nan, nan},  // complex pair
        {-0.5, 0.06, 0.99, 1.01, nan, nan}, // 0.2 and 0.3
        {-3.0, 2.0, 0.99, 1.01, 0.99, 0.5}, // 1 and 2: 1 to the radius, 2 mirrored
        {2.5, 1.0, 0.99, 1.01, -0.5, -0.5}, // -2 mirrored, -0.5 kept
        {-1.995, 0.995, 0.99, 1.01, 0.99, 0.99},
    };
    for (const Case& c : cases) {
        double a1 = c.a1, a2 = c.a2;
        ::FixBiquadStability(&a1, &a2, c.radius, c.limit);
        if (std::isnan(c.p1)) {
            // Poles already inside the radius must come back bit for bit, so the comparison is
            // exact: the pair is not rebuilt from its roots.
            EXPECT_EQ(a1, c.a1);
            EXPECT_EQ(a2, c.a2);
        } else {
            EXPECT_NEAR(a1, -(c.p1 + c.p2), 1e-12) << c.a1;
            EXPECT_NEAR(a2, c.p1 * c.p2, 1e-12) << c.a1;
        }
    }
}

TEST(FilterDesign, BilinearPreWarpFromAReferenceFraction)
{
    // A prototype designed at a quarter of the rate, moved by both forms.
    BIQUAD proto = Section(0.292893218813452, 0.585786437626904, 0.292893218813452, 0.0, 0.17157287525381);
    // BiquadBilinear takes the quarter-rate reference for granted, while BiquadBilinearPreWarp is
    // told it as the fraction 0.25; with that value the two must agree.
    BIQUAD a{}, b{};
    ::BiquadBilinear(proto, &a, 5000, 44100);
    ::BiquadBilinearPreWarp(proto, &b, 5000, 44100, 0.25);
    for (double w : {0.05, 0.5, 1.5, 3.0})
        EXPECT_NEAR(Magnitude(&a, 1, w), Magnitude(&b, 1, w), 1e-9);
    EXPECT_DOUBLE_EQ(b.angle, Angle(5000, 44100));
    // Half-power point lands on the new frequency.
    EXPECT_NEAR(Magnitude(&a, 1, Angle(5000, 44100)), std::sqrt(0.5), 1e-9);
}
