#pragma once
// The converter's inner product: one phase row of the windowed-sinc kernel
// against the history of every channel, in single precision with several
// independent partial sums per channel. Every variant sums one channel the
// same way whatever the channel count, so channels never depend on each other.
#include "foundation/TolvaNamespace.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE
namespace SRCKernels {

// out[ch] = sum over j < taps of row[j] * x[ch * stride + j], ch < channels.
// row holds taps coefficients followed by zeros up to the next multiple of 16;
// x is read only within the taps.
using ZTKernelDot = void (*)(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps,
                             float* out);

// Each variant comes twice: for any channel count, and for one channel
// (stride and channels unused).
// Vector code the compiler builds for any target.
void DotGeneric(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
void Dot1Generic(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
// Clang refuses these vectors in the shared templates, which carry no target
// of their own: its builds take the generic vectors.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#define TOLVA_SRC_HAS_AVX2 1
// AVX2 with fused multiply-adds, and the same on 16 lanes with AVX-512;
// only where AVX2Usable() or AVX512Usable() says so.
void DotAVX2(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
void Dot1AVX2(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
void DotAVX512(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
void Dot1AVX512(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out);
#endif
bool AVX2Usable();
bool AVX512Usable();

// The fastest variant this processor runs for the channel count.
ZTKernelDot Best(int channels);

} // namespace SRCKernels
TOLVA_END_NAMESPACE
