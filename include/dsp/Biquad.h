#pragma once
// Second-order sections and the EQ response curves drawn from them.
//
// The section record and the curve functions are plain C-style globals so that
// plug-in DSP code can share them with its process code. None of them
// allocates, locks or reports an error.

#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "params/ScaleFunctions.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE
class ZCParam_Base;
TOLVA_END_NAMESPACE

template <class T> struct TTolvaComplex {
    T real;
    T imag;
};

// H(z) = 2^shift * (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
struct BIQUAD {
    double b0;
    double b1;
    double b2;
    double a1;
    double a2;
    // This section's last contribution to every curve point; owned by the caller.
    int16_t* curveCache;
    // 0: coefficients changed, the curve contribution must be recomputed.
    int16_t recomputeFlag;
    // Gain exponent; the curve code takes it modulo 32.
    int16_t shift;
    // Characteristic frequency in radians per sample, stored by the designs.
    double angle;
    // Position of the section on the curve's 0..1000 axis.
    int32_t centre;
};

static_assert(offsetof(BIQUAD, b0) == 0 && offsetof(BIQUAD, a2) == 32);
static_assert(offsetof(BIQUAD, curveCache) == 40 && offsetof(BIQUAD, recomputeFlag) == 48);
static_assert(offsetof(BIQUAD, shift) == 50 && offsetof(BIQUAD, angle) == 56 && offsetof(BIQUAD, centre) == 64);
static_assert(sizeof(BIQUAD) == 72);
static_assert(sizeof(TTolvaComplex<double>) == 16);

// Fills the x positions (0..1000), the y offset and the per-point unit vectors
// e1 = e^-jw, e2 = e^-2jw of an N-point axis whose frequencies (Hz) come from
// the parameter's forward scale (state -> real world; the algorithm's
// parameter record passes as its value model). N must be at least 2.
template <class T>
TOLVA_API void ZUInit_ZPlain_Axes(unsigned N, TOLVA_NAMESPACE::ZCPoint2D<T>* points,
                                  const TOLVA_NAMESPACE::ZCParam_Base* param, TTolvaComplex<double>* e1,
                                  TTolvaComplex<double>* e2, unsigned sampleRate, double offset);
// The same from a forward scale function and its description; no function gives 0 Hz.
template <class T>
TOLVA_API void ZUInit_ZPlain_Axes(unsigned N, TOLVA_NAMESPACE::ZCPoint2D<T>* points, TOLVA_NAMESPACE::ZTScaleFunc scale,
                                  TOLVA_NAMESPACE::sSCALE_INFO* scaleInfo, TTolvaComplex<double>* e1,
                                  TTolvaComplex<double>* e2, unsigned sampleRate, double offset);

// Adds every changed section's contribution to the curve, reusing the cached
// contributions of the others. Always returns 0.
template <class T>
TOLVA_API int Compute_Eq_Curve(unsigned N, unsigned numSections, BIQUAD* sections,
                               TOLVA_NAMESPACE::ZCPoint2D<T>* points, TTolvaComplex<double>* e1,
                               TTolvaComplex<double>* e2, double scale);

// Writes one section's curve on its own (no cache, no summing).
template <class T>
TOLVA_API void ComputeSingleBiquadCurve(int N, BIQUAD* section, TOLVA_NAMESPACE::ZCPoint2D<T>* points,
                                        TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, double scale);

// |H|^2 at the point e1 = e^-jw, e2 = e^-2jw, shift included.
TOLVA_API double BiquadSqMag(TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, BIQUAD* section);
// Phase lag arg(D) - arg(N) at the point, shift ignored.
TOLVA_API double BiquadPhase(TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, BIQUAD* section);
// Scales the numerator into -2..2 by halvings; the count goes to shift and is returned.
TOLVA_API int Normalise_EqSec(BIQUAD* section);
// Sum of the shifts of the first n sections, at most cap.
TOLVA_API int TotalShifts(int numSections, int cap, BIQUAD* sections);
// 2*pi*min(f/fs, 0.49999999).
TOLVA_API double Translate_Frequency(double frequency, int sampleRate);

extern template TOLVA_API void ZUInit_ZPlain_Axes<short>(unsigned, TOLVA_NAMESPACE::ZCPoint2D<short>*,
                                                         const TOLVA_NAMESPACE::ZCParam_Base*, TTolvaComplex<double>*,
                                                         TTolvaComplex<double>*, unsigned, double);
extern template TOLVA_API void ZUInit_ZPlain_Axes<float>(unsigned, TOLVA_NAMESPACE::ZCPoint2D<float>*,
                                                         const TOLVA_NAMESPACE::ZCParam_Base*, TTolvaComplex<double>*,
                                                         TTolvaComplex<double>*, unsigned, double);
extern template TOLVA_API void ZUInit_ZPlain_Axes<short>(unsigned, TOLVA_NAMESPACE::ZCPoint2D<short>*,
                                                         TOLVA_NAMESPACE::ZTScaleFunc, TOLVA_NAMESPACE::sSCALE_INFO*,
                                                         TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned,
                                                         double);
extern template TOLVA_API void ZUInit_ZPlain_Axes<float>(unsigned, TOLVA_NAMESPACE::ZCPoint2D<float>*,
                                                         TOLVA_NAMESPACE::ZTScaleFunc, TOLVA_NAMESPACE::sSCALE_INFO*,
                                                         TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned,
                                                         double);
extern template TOLVA_API int Compute_Eq_Curve<short>(unsigned, unsigned, BIQUAD*, TOLVA_NAMESPACE::ZCPoint2D<short>*,
                                                      TTolvaComplex<double>*, TTolvaComplex<double>*, double);
extern template TOLVA_API int Compute_Eq_Curve<float>(unsigned, unsigned, BIQUAD*, TOLVA_NAMESPACE::ZCPoint2D<float>*,
                                                      TTolvaComplex<double>*, TTolvaComplex<double>*, double);
extern template TOLVA_API void ComputeSingleBiquadCurve<short>(int, BIQUAD*, TOLVA_NAMESPACE::ZCPoint2D<short>*,
                                                               TTolvaComplex<double>*, TTolvaComplex<double>*, double);
extern template TOLVA_API void ComputeSingleBiquadCurve<float>(int, BIQUAD*, TOLVA_NAMESPACE::ZCPoint2D<float>*,
                                                               TTolvaComplex<double>*, TTolvaComplex<double>*, double);
