/*
 * Gives the DSP tests an independent way to evaluate sections and a bridge to python3 for
 * reference values. Tests build or design a BIQUAD, take its gain from Response or Magnitude at an
 * angle in radians per sample, and compare it with numbers from PythonNumbers.
 */
#pragma once
// Helpers of the DSP suite: section responses and numbers from python3.

#include "dsp/Biquad.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

namespace tolva_test {

constexpr double kPi = 3.141592653589793;

inline std::complex<double> Response(const BIQUAD& s, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    // The shift scales the numerator only and is taken modulo 32.
    return std::ldexp(1.0, s.shift & 31) * (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
}

inline double Magnitude(const BIQUAD* s, int count, double w)
{
    double m = 1.0;
    for (int i = 0; i < count; ++i)
        m *= std::abs(Response(s[i], w));
    return m;
}

inline double Angle(double f, double fs)
{
    // Unlike Translate_Frequency, this does not limit f to below half the rate.
    return 2.0 * kPi * f / fs;
}

inline BIQUAD Section(double b0, double b1, double b2, double a1, double a2, short shift = 0)
{
    BIQUAD s{};
    s.b0 = b0;
    s.b1 = b1;
    s.b2 = b2;
    s.a1 = a1;
    s.a2 = a2;
    s.shift = shift;
    return s;
}

inline std::string Join(const std::vector<double>& v)
{
    std::ostringstream out;
    out.precision(17);
    for (double x : v)
        out << x << ' ';
    return out.str();
}

// Runs a python3 script (numpy and scipy available) and reads back the
// whitespace-separated numbers it prints.
inline std::vector<double> PythonNumbers(const std::string& script, const std::string& input = std::string())
{
    const tolva_test::ProcessResult r = tolva_test::RunPython(script, {}, input);
    // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
    // failure. Reading stops at the first token that is not a number; callers should check the
    // size before indexing.
    EXPECT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    std::vector<double> v;
    double x;
    while (in >> x)
        v.push_back(x);
    return v;
}

} // namespace tolva_test
