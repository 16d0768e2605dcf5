#pragma once
// Design of second-order sections from frequency (Hz), gain (dB) and Q.
//
// Stateless C-style globals beside the section record. Every frequency is
// clamped to 0.49999999 of the sample rate; a design with a gain of exactly
// 0 dB gives the identity section. None of them reports an error.

#include "dsp/Biquad.h"

// Bilinear and frequency transformation of a section designed at fs/4.
TOLVA_API void BiquadBilinear(BIQUAD prototype, BIQUAD* out, double f, int fs);
// The same for a prototype designed at `reference` (a fraction of the sample rate).
TOLVA_API void BiquadBilinearPreWarp(BIQUAD prototype, BIQUAD* out, double f, int fs, double reference);
// Second-order Butterworth low-pass (highPass 0) or high-pass; shift 0.
TOLVA_API void O2Butterworth(int highPass, double f, BIQUAD* out, int fs);

// n/2 second-order sections, then one first-order section when n is odd.
// The order is held to 1..20.
TOLVA_API void ButterworthOrd(bool highPass, int order, double f, double damping, double fs, BIQUAD* out);
TOLVA_API void CalcWarpedBandpassParams(double fc, double fs, double Q, double* w0, double* Qw);
// The two roots of s^2 - p (w0/Q) s + w0^2 = 0.
TOLVA_API void findResonatorRoots(TTolvaComplex<double> pole, double w0, double Q, TTolvaComplex<double>* out);
// `count` band-pass sections from a Butterworth low-pass prototype of order `count`.
TOLVA_API void Calc_Bandpass_ButterworthBiquads(double fc, double fs, int count, double Q, BIQUAD* out);
TOLVA_API void Get_S_Domain_Filter_With_DC_Cutoff_And_Infinty_Gains(double w0, double Q, double dcGain,
                                                                    double cutoffGain, double infinityGain,
                                                                    double* numerator, double* denominator);

// Peaking section; `mixed` keeps the bandwidth behaviour of a 20 dB design.
TOLVA_API void ComputeMitraBiquad(int mixed, double f, double Q, double gain, BIQUAD* out, int fs);
// Band-pass (true) or band-stop section.
TOLVA_API void ComputeMitraBandPS(bool bandPass, double f, double Q, BIQUAD* out, int fs);
TOLVA_API void LXBell(double f, double gain, double Q, BIQUAD* out, int fs);
// Copy of s whose numerator keeps its value at DC and its magnitude at (e1, e2)
// and takes x times its value at half the sample rate.
TOLVA_API BIQUAD ModifyBQNom(const BIQUAD& s, double x, TTolvaComplex<double>& e1, TTolvaComplex<double>& e2);
// Peaking section at fs whose top of band matches the design at referenceRate.
TOLVA_API void MitraBellWithRefSR(int mixed, double f, double Q, double gain, BIQUAD* out, double fs,
                                  double referenceRate);

// First-order shelves.
TOLVA_API void Shelv(int mixed, int high, double f, double gain, BIQUAD* out, int fs);
TOLVA_API void ShelvCf(int low, double f, double gain, BIQUAD* out, int fs);
// Second-order shelf with resonance Q.
TOLVA_API void ResShelv(int low, double f, double gain, double Q, BIQUAD* out, int fs);

// All-pass and phase sections.
TOLVA_API double O1_Allp_90deg(double w);
TOLVA_API double Ord1_Ph(double w);
TOLVA_API double Ord1Ph2(double w, double w2);
TOLVA_API void Ord1_AP(double f, BIQUAD* out, int fs);
TOLVA_API void Ord2_AP(double f, double Q, BIQUAD* out, int fs);
TOLVA_API void Ord2APPh(double f, double fe, double c, BIQUAD* out, int fs);
// Third-order low-pass (highPass 0) or high-pass as two sections.
TOLVA_API void Ord3_CutFilter(int highPass, double f, double Q, BIQUAD* first, BIQUAD* second, int fs);

// Product of two first-order sections.
TOLVA_API void DoubleOrd1(BIQUAD p, BIQUAD q, BIQUAD* out);
// Pulls real poles of 1 + a1 z^-1 + a2 z^-2 inside `radius`, mirroring those beyond `limit`.
TOLVA_API void FixBiquadStability(double* a1, double* a2, double radius, double limit);
