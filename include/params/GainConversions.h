#pragma once
// Decibel, gain-stage and time-constant conversions for plug-in DSP code.
// Stateless; they report no errors.

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

// -144 below 6.31e-8, else 20*log10(gain).
TOLVA_API double GainTodb(double gain);
// 10^(dB/20).
TOLVA_API double dbToGain(double dB);
// 10^(dB/20) when dB is above offLevel, else 0.
TOLVA_API double dbToGainWithOff(double dB, double offLevel);
// dB in, mantissa out: value * 2^stages is the gain, stages >= 1.
// A non-finite input (or gain) leaves both untouched.
TOLVA_API void dbToGainStage(double* value, short* stages);
// Linear gain in, mantissa out, in single precision; stops at exactly -1.0.
// A non-finite input leaves both untouched.
TOLVA_API void gainToGainStage(float* value, int* stages);
// One-pole smoothing coefficient e^(-1/n) for n = ms * rate / 1000 samples; 0 when n <= 0.
TOLVA_API double msToDspCoef(double ms, double sampleRate);
// ms * rate / 1000 rounded half away from zero.
TOLVA_API int msToSamples(double ms, double sampleRate);

TOLVA_END_NAMESPACE
