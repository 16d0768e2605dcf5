/*
 * Evaluates second-order filter sections at points given as complex one-sample and two-sample
 * delay terms. The leading denominator coefficient is taken as 1. Normalise_EqSec scales the
 * numerator down and records the halvings in the section, and BiquadSqMag multiplies them back in.
 */
#include "dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Numerator and denominator at the point, without the shift.
struct Parts {
    double nr, ni, dr, di;
};

Parts Evaluate(const TTolvaComplex<double>& e1, const TTolvaComplex<double>& e2, const BIQUAD& s)
{
    return {s.b0 + s.b1 * e1.real + s.b2 * e2.real, s.b1 * e1.imag + s.b2 * e2.imag,
            1.0 + s.a1 * e1.real + s.a2 * e2.real, s.a1 * e1.imag + s.a2 * e2.imag};
}

} // namespace

double BiquadSqMag(TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, BIQUAD* section)
{
    const Parts p = Evaluate(*e1, *e2, *section);
    // (2^shift)^2, the shift taken modulo 32.
    const double gain2 = std::ldexp(1.0, 2 * (section->shift & 31));
    return gain2 * (p.nr * p.nr + p.ni * p.ni) / (p.dr * p.dr + p.di * p.di);
}

double BiquadPhase(TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, BIQUAD* section)
{
    const Parts p = Evaluate(*e1, *e2, *section);
    // This is the negated phase of the response, not wrapped, so it can span -2 pi to 2 pi. The
    // shift is a positive factor and cannot alter it.
    return std::atan2(p.di, p.dr) - std::atan2(p.ni, p.nr);
}

// b0 = 5 with smaller b1 and b2 takes two halvings to 1.25, so shift is 2 and gain2 becomes 16.
// Run it once per fresh set of coefficients: a second run finds nothing above 2 and resets shift
// to 0.
int Normalise_EqSec(BIQUAD* section)
{
    const double m = std::max({std::fabs(section->b0), std::fabs(section->b1), std::fabs(section->b2)});
    double f = 1.0;
    int halvings = 0;
    // An infinite coefficient ends the loop too: f reaches 0 and inf * 0 is NaN.
    while (m * f > 2.0) {
        f *= 0.5;
        ++halvings;
    }
    section->shift = static_cast<int16_t>(halvings);
    section->b0 *= f;
    section->b1 *= f;
    section->b2 *= f;
    return halvings;
}

int TotalShifts(int numSections, int cap, BIQUAD* sections)
{
    long long sum = 0;
    for (int i = 0; i < numSections; ++i)
        sum += sections[i].shift;
    return static_cast<int>(std::min<long long>(sum, cap));
}

double Translate_Frequency(double frequency, int sampleRate)
{
    // The cap keeps the angle below pi. 12000 at a rate of 48000 gives 0.25, so about 1.5708.
    return kTwoPi * std::min(frequency / double(sampleRate), 0.49999999);
}
