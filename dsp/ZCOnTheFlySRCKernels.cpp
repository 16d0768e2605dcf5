#include "dsp/ZCOnTheFlySRCKernels.h"

#include <cstdint>
#include <cstring>

#if TOLVA_SRC_HAS_AVX2
#include <immintrin.h>
#endif

// The shared templates below are only ever inlined into the entry point of
// their target (flatten), so no vector crosses a call of another ABI.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

TOLVA_BEGIN_NAMESPACE
namespace SRCKernels {

namespace {

// Adds one coefficient vector times the history of each channel to s.
template <class T, int G>
inline void AddVector(typename T::V (&s)[G], const float* row, const float* x, std::ptrdiff_t stride)
{
    const typename T::V k = T::Load(row);
    for (int g = 0; g < G; ++g)
        s[g] = T::Fma(k, T::Load(x + g * stride), s[g]);
}

// Each channel keeps four partial sums: vectors 4q..4q+3 of a row go to sums
// 0..3, the up to three whole vectors left to sums 0, 1 and 2, the partial
// last vector to sum 3; then (s0 + s1) + (s2 + s3) and its lanes. Channels go
// in pairs that share the coefficient loads. T gives the vector operations.
template <class T, int G>
inline void Group(const float* row, const float* x, std::ptrdiff_t stride, unsigned full, unsigned rest, float* out)
{
    using V = typename T::V;
    constexpr unsigned W = T::kWidth;
    V s0[G], s1[G], s2[G], s3[G];
    for (int g = 0; g < G; ++g)
        s0[g] = s1[g] = s2[g] = s3[g] = T::Zero();
    const float* const end = row + W * (full & ~3u);
    for (; row != end; row += 4 * W, x += 4 * W) {
        AddVector<T, G>(s0, row, x, stride);
        AddVector<T, G>(s1, row + W, x + W, stride);
        AddVector<T, G>(s2, row + 2 * W, x + 2 * W, stride);
        AddVector<T, G>(s3, row + 3 * W, x + 3 * W, stride);
    }
    const unsigned left = full & 3u;
    if (left > 0)
        AddVector<T, G>(s0, row, x, stride);
    if (left > 1)
        AddVector<T, G>(s1, row + W, x + W, stride);
    if (left > 2)
        AddVector<T, G>(s2, row + 2 * W, x + 2 * W, stride);
    if (rest > 0) {
        const V k = T::Load(row + W * left);
        for (int g = 0; g < G; ++g)
            s3[g] = T::Fma(k, T::LoadPart(x + g * stride + W * left, int(rest)), s3[g]);
    }
    for (int g = 0; g < G; ++g)
        out[g] = T::Sum(T::Add(T::Add(s0[g], s1[g]), T::Add(s2[g], s3[g])));
}

template <class T>
inline void Dot(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out)
{
    const unsigned full = unsigned(taps) / T::kWidth;
    const unsigned rest = unsigned(taps) % T::kWidth;
    int ch = 0;
    for (; ch + 2 <= channels; ch += 2)
        Group<T, 2>(row, x + ch * stride, stride, full, rest, out + ch);
    if (ch < channels)
        Group<T, 1>(row, x + ch * stride, stride, full, rest, out + ch);
}

template <class T> inline void Dot1(const float* row, const float* x, int taps, float* out)
{
    Group<T, 1>(row, x, 0, unsigned(taps) / T::kWidth, unsigned(taps) % T::kWidth, out);
}

struct Generic {
    using V = float __attribute__((vector_size(16)));
    static constexpr int kWidth = 4;
    static V Zero() { return V{}; }
    static V Load(const float* p)
    {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The first n values of p, zeros after them.
    static V LoadPart(const float* p, int n)
    {
        float t[kWidth] = {};
        std::memcpy(t, p, sizeof(float) * size_t(n));
        return Load(t);
    }
    static V Fma(V k, V x, V s) { return s + k * x; }
    static V Add(V a, V b) { return a + b; }
    static float Sum(V v) { return (v[0] + v[2]) + (v[1] + v[3]); }
};

#if TOLVA_SRC_HAS_AVX2

#define TOLVA_AVX2 __attribute__((target("avx2,fma")))
#define TOLVA_AVX512 __attribute__((target("avx512f,avx2,fma")))

// Lanes 8 - n .. 15 - n of this table enable the first n lanes.
const int32_t kMaskTable[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

struct AVX2 {
    using V = __m256;
    static constexpr int kWidth = 8;
    TOLVA_AVX2 static V Zero() { return _mm256_setzero_ps(); }
    TOLVA_AVX2 static V Load(const float* p) { return _mm256_loadu_ps(p); }
    TOLVA_AVX2 static V LoadPart(const float* p, int n)
    {
        return _mm256_maskload_ps(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kMaskTable + 8 - n)));
    }
    TOLVA_AVX2 static V Fma(V k, V x, V s) { return _mm256_fmadd_ps(k, x, s); }
    TOLVA_AVX2 static V Add(V a, V b) { return _mm256_add_ps(a, b); }
    TOLVA_AVX2 static float Sum(V v)
    {
        const __m128 h = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        const __m128 p = _mm_add_ps(h, _mm_movehl_ps(h, h));
        return _mm_cvtss_f32(_mm_add_ss(p, _mm_shuffle_ps(p, p, 1)));
    }
};

// The same on 16 lanes; the tail by a lane mask.
struct AVX512 {
    using V = __m512;
    static constexpr int kWidth = 16;
    TOLVA_AVX512 static V Zero() { return _mm512_setzero_ps(); }
    TOLVA_AVX512 static V Load(const float* p) { return _mm512_loadu_ps(p); }
    TOLVA_AVX512 static V LoadPart(const float* p, int n)
    {
        return _mm512_maskz_loadu_ps(static_cast<__mmask16>((1u << n) - 1u), p);
    }
    TOLVA_AVX512 static V Fma(V k, V x, V s) { return _mm512_fmadd_ps(k, x, s); }
    TOLVA_AVX512 static V Add(V a, V b) { return _mm512_add_ps(a, b); }
    TOLVA_AVX512 static float Sum(V v)
    {
        // GCC 12's cast and extract intrinsics warn of an undefined vector; shuffles do not.
        const __m256 low = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
        const __m256 high = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
        return AVX2::Sum(_mm256_add_ps(low, high));
    }
};

#endif

} // namespace

void DotGeneric(const float* row, const float* x, std::ptrdiff_t stride, int channels, int taps, float* out)
{
    Dot<Generic>(row, x, stride, channels, taps, out);
}

void Dot1Generic(const float* row, const float* x, std::ptrdiff_t, int, int taps, float* out)
{
    Dot1<Generic>(row, x, taps, out);
}

#if TOLVA_SRC_HAS_AVX2

// flatten: the shared templates are compiled for each function's target.
TOLVA_AVX2 __attribute__((flatten)) void DotAVX2(const float* row, const float* x, std::ptrdiff_t stride, int channels,
                                                 int taps, float* out)
{
    Dot<AVX2>(row, x, stride, channels, taps, out);
}

TOLVA_AVX2 __attribute__((flatten)) void Dot1AVX2(const float* row, const float* x, std::ptrdiff_t, int, int taps,
                                                  float* out)
{
    Dot1<AVX2>(row, x, taps, out);
}

TOLVA_AVX512 __attribute__((flatten)) void DotAVX512(const float* row, const float* x, std::ptrdiff_t stride,
                                                     int channels, int taps, float* out)
{
    Dot<AVX512>(row, x, stride, channels, taps, out);
}

TOLVA_AVX512 __attribute__((flatten)) void Dot1AVX512(const float* row, const float* x, std::ptrdiff_t, int, int taps,
                                                      float* out)
{
    Dot1<AVX512>(row, x, taps, out);
}

#endif

// The run-time library also checks that the system saves the vector state.
bool AVX2Usable()
{
#if TOLVA_SRC_HAS_AVX2
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

bool AVX512Usable()
{
#if TOLVA_SRC_HAS_AVX2
    return AVX2Usable() && __builtin_cpu_supports("avx512f");
#else
    return false;
#endif
}

ZTKernelDot Best(int channels)
{
#if TOLVA_SRC_HAS_AVX2
    if (AVX512Usable())
        return channels == 1 ? &Dot1AVX512 : &DotAVX512;
    if (AVX2Usable())
        return channels == 1 ? &Dot1AVX2 : &DotAVX2;
#endif
    return channels == 1 ? &Dot1Generic : &DotGeneric;
}

} // namespace SRCKernels
TOLVA_END_NAMESPACE
