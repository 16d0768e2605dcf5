/*
 * Computes biquad coefficients from frequency, gain, Q and order, scaled so that the first
 * denominator term is 1. Two techniques carry much of the work: a fixed prototype is moved along
 * the frequency axis by an all-pass substitution, or the input is blended with an all-pass so that
 * the gain follows its phase. The matched bell adds a search: it measures a design made at a
 * reference rate, then adjusts Q at the real rate until the two agree. Nothing is remembered
 * between calls.
 */
#include "dsp/FilterDesign.h"

#include "params/GainConversions.h"

#include <algorithm>
#include <cmath>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMaxFraction = 0.49999999;

double Omega(double f, double fs)
{
    // A request at or above half the rate is pulled down, so the angle stays under pi: f = 30000
    // at fs = 48000 gives 0.625, and 0.49999999 is used.
    return 2.0 * kPi * std::min(f / fs, kMaxFraction);
}

// Coefficient of the first-order all-pass with a 90 degree shift at w.
double K90(double w)
{
    const double c = std::cos(w);
    if (c == 0.0)
        return 0.0;
    const double s = std::sin(w);
    // The two roots of c*k*k + 2*k + c = 0 multiply to 1, and the pole at -k is stable only when
    // |k| < 1. At w = pi / 3 this one is (0.866 - 1) / 0.5 = -0.268; past pi, where the sine is
    // negative, the other is taken.
    double k = (s - 1.0) / c;
    if (std::fabs(k) > 1.0)
        k = (-1.0 - s) / c;
    return k;
}

void SetIdentity(BIQUAD* out)
{
    out->b0 = 1.0;
    out->b1 = out->b2 = out->a1 = out->a2 = 0.0;
}

// Substitutes X = (z^-1 + h) / (1 + h z^-1) into a prototype in X.
void Substitute(const BIQUAD& p, double h, BIQUAD* out)
{
    const double h2 = h * h;
    // New constant term of the denominator after multiplying through by (1 + h z^-1)^2; dividing
    // by it keeps the leading term at 1. With h = 0 the prototype comes back unchanged. For |h| <
    // 1 the responses at 0 and at half the sample rate survive, because X is 1 and -1 there.
    const double m = 1.0 / (1.0 + p.a1 * h + p.a2 * h2);
    const double b0 = (p.b0 + p.b1 * h + p.b2 * h2) * m;
    const double b1 = (2.0 * p.b0 * h + (1.0 + h2) * p.b1 + 2.0 * p.b2 * h) * m;
    const double b2 = (p.b0 * h2 + p.b1 * h + p.b2) * m;
    const double a1 = ((1.0 + h2) * p.a1 + 2.0 * h + 2.0 * p.a2 * h) * m;
    const double a2 = (p.a1 * h + h2 + p.a2) * m;
    // Stored only after all five are computed, so p and out may be the same object.
    out->b0 = b0;
    out->b1 = b1;
    out->b2 = b2;
    out->a1 = a1;
    out->a2 = a2;
}

// Turns a design of linear gain 10 (numerator n, denominator d with d[0] = 1)
// into one of gain G with the same bandwidth behaviour.
void MixFrom20dB(const double n[3], const double d[3], double G, BIQUAD* out)
{
    // G = 10 gives q = 1 and returns n / d, G = 1 gives q = 0.5 and a flat response, G = 0.1 gives
    // q = 0 and d / n. Replacing G by 1 / G swaps q and t, so a cut is the exact inverse of the
    // matching boost.
    const double q = (10.0 * G - 1.0) / ((10.0 - 1.0) * (G + 1.0));
    const double t = 1.0 - q;
    double nn[3], dd[3];
    for (int i = 0; i < 3; ++i) {
        nn[i] = q * n[i] + t * d[i];
        dd[i] = t * n[i] + q * d[i];
    }
    const double inv = 1.0 / dd[0];
    out->b0 = nn[0] * inv;
    out->b1 = nn[1] * inv;
    out->b2 = nn[2] * inv;
    out->a1 = dd[1] * inv;
    out->a2 = dd[2] * inv;
}

double SqMagAtAngle(const BIQUAD& s, double w)
{
    TTolvaComplex<double> e1{std::cos(w), -std::sin(w)};
    TTolvaComplex<double> e2{std::cos(2.0 * w), -std::sin(2.0 * w)};
    BIQUAD copy = s;
    return BiquadSqMag(&e1, &e2, &copy);
}

// Gain in dB at w, from the squared magnitude.
double DbAtAngle(const BIQUAD& s, double w)
{
    return tl::GainTodb(SqMagAtAngle(s, w)) * 0.5;
}

struct Cx {
    double r, i;
};
inline Cx operator+(Cx a, Cx b)
{
    return {a.r + b.r, a.i + b.i};
}
inline Cx operator-(Cx a, Cx b)
{
    return {a.r - b.r, a.i - b.i};
}
inline Cx operator*(Cx a, Cx b)
{
    return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r};
}
inline Cx operator*(double s, Cx a)
{
    return {s * a.r, s * a.i};
}
inline Cx Conj(Cx a)
{
    return {a.r, -a.i};
}
inline double Norm(Cx a)
{
    return a.r * a.r + a.i * a.i;
}

// Square root by magnitude and half angle.
Cx Sqrt(Cx a)
{
    const double mag = std::sqrt(std::sqrt(Norm(a)));
    const double half = 0.5 * std::atan2(a.i, a.r);
    return {mag * std::cos(half), mag * std::sin(half)};
}

// One band-pass section from a conjugate pole pair with sum S and product P.
void BandpassSection(double g, double T, double L, double S, double P, BIQUAD* out)
{
    // Bilinear transform of g s / (s^2 - S s + P) with s = T (1 - z^-1) / (1 + z^-1) and L = T *
    // T. The caller has already folded one factor T into g.
    const double v = -S * T;
    const double q = 1.0 / (L + P + v);
    out->a2 = (L + P - v) * q;
    out->a1 = 2.0 * (P - L) * q;
    out->b0 = g * q;
    out->b1 = 0.0;
    out->b2 = -g * q;
}

// A bracket whose next probe weights each end by the other end's error.
struct WeightedBracket {
    double low, high, lowError, highError;

    void Take(double x, double error, bool isHigh)
    {
        (isHigh ? high : low) = x;
        (isHigh ? highError : lowError) = std::fabs(error);
    }
    // The probe lands nearer the end with the smaller error: ends 0 and 1 with errors 1 and 0.25
    // give 1 / 1.25 = 0.8. The searches stop once an error is within tolerance, which keeps the
    // divisor from reaching zero.
    double Mean() const { return (highError * low + lowError * high) / (highError + lowError); }
};

// Reflects a pole beyond limit to its reciprocal, which changes the magnitude response only by a
// constant factor, and pulls one between radius and limit in to radius. With radius 0.99 and limit
// 1, 1.25 becomes 0.8 and 0.995 becomes 0.99. Poles within radius come back unchanged, so the
// caller can detect a move by comparison.
double MovePole(double p, double radius, double limit)
{
    if (p > limit)
        return 1.0 / p;
    if (p > radius && p < limit)
        return radius;
    if (p < -limit)
        return 1.0 / p;
    if (p > -limit && p < -radius)
        return -radius;
    return p;
}

} // namespace

// Expects a prototype designed around a quarter of the sample rate, since K90 maps w onto pi / 2.
void BiquadBilinear(BIQUAD prototype, BIQUAD* out, double f, int fs)
{
    const double w = Omega(f, fs);
    out->angle = w;
    Substitute(prototype, K90(w), out);
}

// Here the prototype may be designed around another point: reference is that point as a fraction
// of the sample rate, not in Hz. A reference of 0.25 gives the same h as K90.
void BiquadBilinearPreWarp(BIQUAD prototype, BIQUAD* out, double f, int fs, double reference)
{
    const double w = Omega(f, fs);
    out->angle = w;
    const double wr = 2.0 * kPi * std::min(reference, kMaxFraction);
    const double den = 1.0 - std::cos(wr + w);
    const double h = den == 0.0 ? 0.0 : (std::cos(wr) - std::cos(w)) / den;
    Substitute(prototype, h, out);
}

void O2Butterworth(int highPass, double f, BIQUAD* out, int fs)
{
    // The prototype is 3 dB down at pi / 2: there the numerator has magnitude 2 * 0.2929 = 0.5858
    // and the denominator 1 - 0.1716 = 0.8284, a ratio of 0.7071.
    BIQUAD p{};
    if (highPass) {
        p.b0 = 0.292893218813453;
        p.b1 = -0.585786437626906;
        p.b2 = 0.292893218813453;
    } else {
        p.b0 = 0.292893218813452;
        p.b1 = 0.585786437626904;
        p.b2 = 0.292893218813452;
    }
    p.a1 = 0.0;
    p.a2 = 0.17157287525381;
    BiquadBilinear(p, out, f, fs);
    out->shift = 0;
}

// Writes (n + 1) / 2 sections to be run in series, so out needs room for ten at order 20. Order 5
// puts pole pairs in out[0] and out[1] and the single real pole in out[2].
void ButterworthOrd(bool highPass, int order, double f, double damping, double fs, BIQUAD* out)
{
    // The prototype has room for 20th order at most.
    const int n = std::clamp(order, 1, 20);
    const double K = 1.0 / std::tan(kPi * std::min(f / fs, kMaxFraction));
    const double K2 = K * K;
    // Damping 1 gives r = 1 and the plain Butterworth; a larger value lowers D1 and makes the pole
    // pairs more resonant. The real pole of an odd order is not affected.
    const double r = std::pow(damping, 2.0 / n);
    const double N2 = highPass ? 1.0 : 0.0;
    const double N0 = highPass ? 0.0 : 1.0;
    for (int k = 1; k <= n / 2; ++k) {
        const double theta = (2.0 * k + n - 1) * kPi / (2.0 * n);
        const double D1 = -2.0 * std::cos(theta) / r;
        const double m = K2;
        const double o = D1 * K;
        const double q = 1.0 / (1.0 + m + o);
        BIQUAD& s = out[k - 1];
        s.a2 = (1.0 + m - o) * q;
        s.a1 = 2.0 * (1.0 - m) * q;
        s.b0 = (N0 + N2 * K2) * q;
        s.b1 = 2.0 * (N0 - N2 * K2) * q;
        s.b2 = (N0 + N2 * K2) * q;
    }
    if (n % 2) {
        const double N1 = highPass ? 1.0 : 0.0;
        const double q = 1.0 / (1.0 + K);
        BIQUAD& s = out[n / 2];
        s.a1 = (1.0 - K) * q;
        s.b1 = (N0 - N1 * K) * q;
        s.b0 = (N0 + N1 * K) * q;
        s.b2 = 0.0;
        s.a2 = 0.0;
    }
}

void CalcWarpedBandpassParams(double fc, double fs, double Q, double* w0, double* Qw)
{
    const double w = 2.0 * fs * std::tan(kPi * std::min(fc / fs, kMaxFraction));
    const double fl = fc * (std::sqrt(1.0 / (Q * Q) + 4.0) - 1.0 / Q) / 2.0;
    // Only the lower edge is warped. The upper one is taken as w * w / wl, so the analog band
    // stays geometrically centred on w and Qw fits its warped width.
    const double wl = 2.0 * fs * std::tan(kPi * std::min(fl / fs, kMaxFraction));
    *w0 = w;
    *Qw = w / std::fabs(w * w / wl - wl);
}

void findResonatorRoots(TTolvaComplex<double> pole, double w0, double Q, TTolvaComplex<double>* out)
{
    const Cx p{pole.real, pole.imag};
    // Low-pass to band-pass: a prototype pole p becomes the two roots of s^2 - (w0 / Q) p s + w0^2
    // = 0.
    const Cx B = (-w0 / Q) * p;
    const Cx root = Sqrt(B * B - Cx{4.0 * w0 * w0, 0.0});
    const Cx r0 = 0.5 * (Cx{-B.r, -B.i} - root);
    const Cx r1 = 0.5 * (Cx{-B.r, -B.i} + root);
    out[0] = {r0.r, r0.i};
    out[1] = {r1.r, r1.i};
}

// Writes count sections, one for each prototype pole: count 3 gives one from the real pole and two
// from the complex pair.
void Calc_Bandpass_ButterworthBiquads(double fc, double fs, int count, double Q, BIQUAD* out)
{
    if (count <= 0)
        return;
    double w0 = 0.0, Qw = 0.0;
    CalcWarpedBandpassParams(fc, fs, Q, &w0, &Qw);
    const double T = 2.0 * fs;
    const double g = (w0 / Qw) * T;
    const double L = T * T;
    int written = 0;
    const int odd = count % 2;
    if (odd) {
        TTolvaComplex<double> roots[2];
        findResonatorRoots({-1.0, 0.0}, w0, Qw, roots);
        const Cx a{roots[0].real, roots[0].imag};
        const Cx b{roots[1].real, roots[1].imag};
        BandpassSection(g, T, L, (a + b).r, (a * b).r, &out[written++]);
    }
    for (int r = 0; odd + 2 * r < count; ++r) {
        const double theta = (2.0 * r + count + 1) * kPi / (2.0 * count);
        const TTolvaComplex<double> p{-std::fabs(std::cos(theta)), std::sin(theta)};
        TTolvaComplex<double> roots[2];
        findResonatorRoots(p, w0, Qw, roots);
        // The two roots of a complex pole are not conjugates of each other; the mirrored pole,
        // which is not computed, supplies those. So each root is paired with its own conjugate,
        // with sum 2 Re and product |root|^2.
        for (const auto& root : roots)
            BandpassSection(g, T, L, 2.0 * root.real, root.real * root.real + root.imag * root.imag, &out[written++]);
    }
}

void Get_S_Domain_Filter_With_DC_Cutoff_And_Infinty_Gains(double w0, double Q, double dcGain, double cutoffGain,
                                                          double infinityGain, double* numerator, double* denominator)
{
    // Coefficients run from s^2 down to the constant. At s = j w0 the outer denominator terms
    // cancel; if dcGain equals infinityGain the outer numerator terms do too, leaving cutoffGain.
    numerator[0] = infinityGain / (w0 * w0);
    numerator[1] = cutoffGain / (w0 * Q);
    numerator[2] = dcGain;
    denominator[0] = 1.0 / (w0 * w0);
    denominator[1] = 1.0 / (w0 * Q);
    denominator[2] = 1.0;
}

void ComputeMitraBiquad(int mixed, double f, double Q, double gain, BIQUAD* out, int fs)
{
    const double w = Omega(f, fs);
    out->angle = w;
    if (gain == 0.0) {
        SetIdentity(out);
        return;
    }
    // The cap keeps the tangent's argument short of pi / 2 at small Q, so k stays above -1 and the
    // poles inside the unit circle.
    const double t = std::tan(std::min(w / Q * 0.5, 1.5));
    const double k = (1.0 - t) / (1.0 + t);
    const double c = -(1.0 + k) * std::cos(w);
    const double g = mixed ? 10.0 : tl::dbToGain(gain);
    // Half of (1 + g) times the input plus (1 - g) times an all-pass. The all-pass is 1 at angles
    // 0 and pi, giving gain 1, and -1 at w, giving g.
    const double n[3] = {(1.0 + g) / 2.0 + (1.0 - g) / 2.0 * k, c, (1.0 + g) / 2.0 * k + (1.0 - g) / 2.0};
    const double d[3] = {1.0, c, k};
    if (mixed) {
        MixFrom20dB(n, d, tl::dbToGain(gain), out);
        return;
    }
    out->b0 = n[0];
    out->b1 = n[1];
    out->b2 = n[2];
    out->a1 = c;
    out->a2 = k;
}

void ComputeMitraBandPS(bool bandPass, double f, double Q, BIQUAD* out, int fs)
{
    const double w = Omega(f, fs);
    const double t = std::tan(std::min(w / Q * 0.5, 1.5676547341413052));
    const double k = (1.0 - t) / (1.0 + t);
    const double c = -(1.0 + k) * std::cos(w);
    // The sign applied to the all-pass A: (1 - A) / 2 passes the band around w, (1 + A) / 2
    // removes it.
    const double e = bandPass ? -1.0 : 1.0;
    out->b0 = (e * k + 1.0) / 2.0;
    out->b1 = (e + 1.0) * c / 2.0;
    out->b2 = (e + k) / 2.0;
    out->a1 = c;
    out->a2 = k;
}

void LXBell(double f, double gain, double Q, BIQUAD* out, int fs)
{
    // A zero gain must leave here, because e would be 1 and e * e - 1 below a zero divisor.
    if (gain == 0.0) {
        SetIdentity(out);
        return;
    }
    const double e = tl::dbToGain(gain);
    const double edge = f / ((std::sqrt(1.0 / (Q * Q) + 4.0) + 1.0 / Q) / 2.0);
    // The third argument reduces to (e - 1) / (e + 1), the cosine of the all-pass phase at which
    // the blend has gain sqrt(e). For e = 4 it is 0.6 and the squared gain is (1 + 16 - 15 * 0.6)
    // / 2 = 4, so the edge sits at half the bell's decibels.
    Ord2APPh(f, edge, (1.0 - e) * (1.0 - e) / (e * e - 1.0), out, fs);
    const double b0 = (out->b0 * (1.0 - e) + (1.0 + e)) / 2.0;
    const double b1 = (out->a1 * (1.0 + e) + out->b1 * (1.0 - e)) / 2.0;
    const double b2 = (out->a2 * (1.0 + e) + out->b2 * (1.0 - e)) / 2.0;
    out->b0 = b0;
    out->b1 = b1;
    out->b2 = b2;
}

// Rewrites only the numerator: the response at 0 is kept, the one at half the sample rate is
// multiplied by x, and b0 is solved to hold the magnitude at the angle of e1 and e2. Poles, angle
// and shift carry over from s.
BIQUAD ModifyBQNom(const BIQUAD& s, double x, TTolvaComplex<double>& e1, TTolvaComplex<double>& e2)
{
    BIQUAD r = s;
    const Cx u{e1.real, e1.imag};
    const Cx v{e2.real, e2.imag};
    const double target = Norm(Cx{s.b0, 0.0} + s.b1 * u + s.b2 * v);
    const double P = s.b0 + s.b1 + s.b2;
    const double M = x * (s.b0 - s.b1 + s.b2);
    // The sums b0 + b1 + b2 = P and b0 - b1 + b2 = M fix b1 and b0 + b2, leaving b0 as the one
    // unknown.
    const double b1 = (P - M) / 2.0;
    const double sum02 = (P + M) / 2.0;
    // |alpha*b0 + beta|^2 = target with b2 = sum02 - b0.
    const Cx alpha = Cx{1.0, 0.0} - v;
    const Cx beta = b1 * u + sum02 * v;
    const double A = Norm(alpha);
    const double B = 2.0 * (alpha * Conj(beta)).r;
    const double C = Norm(beta) - target;
    double b0 = s.b0;
    if (A != 0.0) {
        // An unreachable magnitude takes the closest one.
        const double disc = std::max(0.0, B * B - 4.0 * A * C);
        b0 = (-B + std::sqrt(disc)) / (2.0 * A);
    } else if (B != 0.0) {
        b0 = -C / B;
    }
    r.b0 = b0;
    r.b1 = b1;
    r.b2 = sum02 - b0;
    return r;
}

void MitraBellWithRefSR(int mixed, double f, double Q, double gain, BIQUAD* out, double fs, double referenceRate)
{
    if (gain == 0.0) {
        SetIdentity(out);
        out->shift = 0;
        return;
    }
    const int refRate = static_cast<int>(referenceRate);
    const int rate = static_cast<int>(fs);
    BIQUAD ref{};
    ComputeMitraBiquad(mixed, f, Q, gain, &ref, refRate);
    // At the reference rate, fs / 2 lies at angle pi * fs / refRate; m is the gain the finished
    // bell must have at its upper end.
    const double m = std::sqrt(SqMagAtAngle(ref, kPi * fs / refRate));
    if (f > fs / 2.0) {
        gain = tl::GainTodb(m);
        f = fs / 2.0;
    }
    const double g = 2.0 * kPi * std::min(f / refRate, kMaxFraction);

    // Lower mid-gain edge of the reference design, by weighted bisection.
    double A = g / ((std::sqrt(4.0 * Q * Q + 1.0) + 1.0) / (2.0 * Q));
    WeightedBracket edgeSearch{0.0, g, 0.5, 0.5};
    double E = 0.0;
    for (int round = 0; round < 20; ++round) {
        E = DbAtAngle(ref, A);
        // Dividing by gain / 2 makes the sign work for cuts too: P is positive when A is too near
        // the centre. At gain -12, E = -8 gives 0.333 and A becomes the high end.
        const double P = E / (gain / 2.0) - 1.0;
        edgeSearch.Take(A, P, P > 0.0);
        if (std::fabs(P) <= 0.05)
            break;
        A = edgeSearch.Mean();
    }
    const double D = A;

    const double c = 2.0 * kPi * std::min(f / rate, kMaxFraction);
    const double edge = c * D / g;
    TTolvaComplex<double> e1{std::cos(c), -std::sin(c)};
    TTolvaComplex<double> e2{std::cos(2.0 * c), -std::sin(2.0 * c)};

    // Widen or narrow the target design until its edge gain matches.
    double h = 1.0;
    WeightedBracket qSearch{0.25, 4.0, 1.0, 1.0};
    BIQUAD t{};
    for (int round = 0; round < 20; ++round) {
        ComputeMitraBiquad(mixed, f, h * Q, gain, &t, rate);
        t.shift = 0;
        // A bell has gain 1 at half the sample rate, so scaling that value by m gives the
        // reference gain there while the centre gain is held.
        t = ModifyBQNom(t, m, e1, e2);
        // Compared with the measured E rather than gain / 2, so the tolerance left by the first
        // search does not carry into this one.
        const double err = DbAtAngle(t, edge) / E - 1.0;
        // Too much gain at the edge: the bell is too wide, Q must grow.
        qSearch.Take(h, err, err <= 0.0);
        if (std::fabs(err) <= 0.01)
            break;
        h = qSearch.Mean();
    }
    out->b0 = t.b0;
    out->b1 = t.b1;
    out->b2 = t.b2;
    out->a1 = t.a1;
    out->a2 = t.a2;
    out->shift = 0;
    out->angle = t.angle;
}

void Shelv(int mixed, int high, double f, double gain, BIQUAD* out, int fs)
{
    const double w = Omega(f, fs);
    out->angle = w;
    if (gain == 0.0) {
        SetIdentity(out);
        return;
    }
    const double k = K90(w);
    const double g = mixed ? 10.0 : tl::dbToGain(gain);
    // The shelf is v + u A, where the all-pass A goes from 1 at angle 0 to -1 at pi. A low shelf
    // thus has v + u = g at the bottom and v - u = 1 at the top; negating u swaps the ends.
    double u = (g - 1.0) / 2.0;
    if (high)
        u = -u;
    const double v = (g + 1.0) / 2.0;
    const double n[3] = {u * k + v, v * k + u, 0.0};
    const double d[3] = {1.0, k, 0.0};
    if (mixed) {
        MixFrom20dB(n, d, tl::dbToGain(gain), out);
        out->b2 = 0.0;
        out->a2 = 0.0;
        return;
    }
    out->b0 = n[0];
    out->b1 = n[1];
    out->b2 = 0.0;
    out->a1 = k;
    out->a2 = 0.0;
}

void ShelvCf(int low, double f, double gain, BIQUAD* out, int fs)
{
    if (gain == 0.0) {
        SetIdentity(out);
        return;
    }
    const double G = tl::dbToGain(gain);
    // Cosine of the all-pass phase wanted at f, with r as its sine. It puts half the shelf's
    // decibels at f: G = 4 gives e = 0.6, r = 0.8 and a gain of 2 there.
    double e = (G - 1.0) / (G + 1.0);
    const double r = std::sqrt(1.0 - e * e);
    double u = (1.0 - G) / 2.0;
    if (low) {
        e = -e;
        u = -u;
    }
    const double w = Omega(f, fs);
    out->angle = w;
    const double k = (e - std::cos(w)) / (r * std::sin(w) + 1.0 - e * std::cos(w));
    out->b0 = k * u + (G + 1.0) / 2.0;
    out->b1 = k * (G + 1.0) / 2.0 + u;
    out->a1 = k;
    out->b2 = 0.0;
    out->a2 = 0.0;
}

void ResShelv(int low, double f, double gain, double Q, BIQUAD* out, int fs)
{
    if (gain == 0.0) {
        SetIdentity(out);
        return;
    }
    // A is the square root of the linear gain. A low shelf is a high shelf of the opposite gain,
    // scaled by the full gain: at gain 40, A = 0.1 and factor = 100, so the bottom has 100 and the
    // top 100 * 0.01 = 1.
    const double A = low ? std::pow(10.0, -gain / 40.0) : std::pow(10.0, gain / 40.0);
    const double factor = low ? tl::dbToGain(gain) : 1.0;
    const double w = Omega(f, fs);
    out->angle = w;
    const double K = std::tan(w / 2.0);
    const double K2 = K * K;
    const double s = std::sqrt(A);
    const double d = 1.0 / (K / (s * Q) + K2 + 1.0 / A);
    out->a1 = 2.0 * d * (K2 - 1.0 / A);
    out->a2 = d * (K2 - K / (s * Q) + 1.0 / A);
    const double dd = d * factor;
    out->b0 = dd * (s * K / Q + K2 + A);
    out->b1 = 2.0 * dd * (K2 - A);
    out->b2 = dd * (K2 - s * K / Q + A);
}

double O1_Allp_90deg(double w)
{
    return K90(w);
}

double Ord1_Ph(double w)
{
    const double c = std::cos(w);
    return c == 0.0 ? 0.0 : (std::sin(w) - 1.0) / c;
}

// Coefficient whose substitution moves angle w to w2; with w2 = pi / 2 it equals Ord1_Ph(w).
double Ord1Ph2(double w, double w2)
{
    const double den = 1.0 - std::cos(w + w2);
    return den == 0.0 ? 0.0 : (std::cos(w2) - std::cos(w)) / den;
}

void Ord1_AP(double f, BIQUAD* out, int fs)
{
    const double w = Omega(f, fs);
    out->angle = w;
    const double k = Ord1_Ph(w);
    out->b0 = k;
    out->a1 = k;
    out->b1 = 1.0;
    out->b2 = 0.0;
    out->a2 = 0.0;
}

void Ord2_AP(double f, double Q, BIQUAD* out, int fs)
{
    // Q sets the width through g in the prototype (g + X^2) / (1 + g X^2): Q = 1 gives c = 0.5 and
    // g = 1/3. h then moves its centre from pi / 2 to f.
    const double c = std::tan(std::atan(0.5) / Q);
    const double g = (1.0 - c) / (1.0 + c);
    const double h = K90(Omega(f, fs));
    const double d = 1.0 / (h * h * g + 1.0);
    out->b0 = out->a2 = (h * h + g) * d;
    out->b1 = out->a1 = 2.0 * h * (g + 1.0) * d;
    out->b2 = 1.0;
}

// Second-order all-pass with a phase of -180 degrees at f and -acos(c) at fe. The middle
// coefficient (1 + k) l secures the first, which leaves k to be solved for the second.
void Ord2APPh(double f, double fe, double c, BIQUAD* out, int fs)
{
    const double w = Omega(f, fs);
    out->angle = w;
    const double theta = Omega(fe, fs);
    const Cx u{std::cos(theta), -std::sin(theta)};
    const double l = -std::cos(w);
    const Cx cp{c, -std::sqrt(std::max(0.0, 1.0 - c * c))};
    const Cx lu = l * u;
    const Cx one{1.0, 0.0};
    const Cx X = one + lu - cp * (lu + u * u);
    const Cx Y = cp * (one + lu) - lu - u * u;
    const double k = (Y * Conj(X)).r / Norm(X);
    out->b0 = out->a2 = k;
    out->b1 = out->a1 = (1.0 + k) * l;
    out->b2 = 1.0;
}

// Half of a second-order all-pass plus or minus a first-order one, factored into two sections for
// use in series. The common factor 1 + s z^-1 goes to first; its zero lies at half the sample rate
// for a low-pass (s = 1) and at 0 for a high-pass (s = -1).
void Ord3_CutFilter(int highPass, double f, double Q, BIQUAD* first, BIQUAD* second, int fs)
{
    const double w = Omega(f, fs);
    const double c = std::tan(std::atan(0.5) / Q);
    const double d = Ord1_Ph(w);
    const double e = (1.0 - c) / (1.0 + c);
    const double n = 1.0 / (d * d * e + 1.0);
    const double k = (d * d + e) * n;
    const double a = 2.0 * d * (e + 1.0) * n;
    const double s = highPass ? -1.0 : 1.0;
    first->b0 = 1.0;
    first->b1 = s;
    first->b2 = 0.0;
    first->a1 = d;
    first->a2 = 0.0;
    second->a1 = a;
    second->a2 = k;
    second->b0 = second->b2 = s / 2.0 * (s * k + d);
    second->b1 = ((d * k + a) * s + (d * a + 1.0) - (s * k + d) * s) * s / 2.0;
}

// Multiplies two first-order sections; b2 and a2 of the inputs are ignored.
void DoubleOrd1(BIQUAD p, BIQUAD q, BIQUAD* out)
{
    out->b0 = p.b0 * q.b0;
    out->b1 = p.b1 * q.b0 + q.b1 * p.b0;
    out->b2 = p.b1 * q.b1;
    out->a1 = p.a1 + q.a1;
    out->a2 = p.a1 * q.a1;
}

void FixBiquadStability(double* a1, double* a2, double radius, double limit)
{
    const double disc = *a1 * *a1 - 4.0 * *a2;
    // A conjugate pair is left untouched, whatever its radius.
    if (disc < 0.0)
        return;
    const double root = std::sqrt(disc);
    double p1 = (-*a1 - root) / 2.0;
    double p2 = (root - *a1) / 2.0;
    const double n1 = MovePole(p1, radius, limit);
    if (n1 != p1) {
        p1 = n1;
        *a1 = -p1 - p2;
        *a2 = p1 * p2;
    }
    // p1 may have moved already, so rebuilding the coefficients here must use the new p1 or the
    // first move would be lost.
    const double n2 = MovePole(p2, radius, limit);
    if (n2 != p2) {
        p2 = n2;
        *a1 = -p1 - p2;
        *a2 = p1 * p2;
    }
}
