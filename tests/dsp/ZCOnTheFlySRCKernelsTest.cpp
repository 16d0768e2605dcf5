/*
 * Checks the dot-product kernels behind the converter, in their form for several channels and
 * their form for one. Variants() lists the kernels this processor can run, so one test drives each
 * with the same noise and compares it with a double sum and with its single-channel twin. The
 * other test checks that K::Best picks the widest usable kernel of the right form.
 */
#include "dsp/ZCOnTheFlySRCKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace K = tl::SRCKernels;

namespace {

struct Variant {
    const char* name;
    K::ZTKernelDot any;
    K::ZTKernelDot mono;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> v{{"generic", &K::DotGeneric, &K::Dot1Generic}};
#if TOLVA_SRC_HAS_AVX2
    if (K::AVX2Usable())
        v.push_back({"avx2", &K::DotAVX2, &K::Dot1AVX2});
    if (K::AVX512Usable())
        v.push_back({"avx512", &K::DotAVX512, &K::Dot1AVX512});
#endif
    return v;
}

float Noise(uint32_t& seed)
{
    // The top 24 bits, moved to a signed range, fit a float exactly, so values lie in [-1, 1):
    // seed 99 gives (4604266 - 8388608) / 8388608, about -0.451.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(int32_t(seed >> 8) - (1 << 23)) / float(1 << 23);
}

} // namespace

// Every variant against a double sum, for lengths around the vector widths
// and the converter's; history past the taps holds NaN, which must not be read.
TEST(SRCKernels, EveryVariantSumsTheTapsOfEveryChannel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t seed = 99;
    for (int taps : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 111, 219, 875}) {
        // Coefficients are padded with zeros to a multiple of 16, so 17 taps take 32 and 16 stay
        // 16. A kernel may read the row past its taps but not the history, since zero times NaN is
        // still NaN.
        const int padded = (taps + 15) / 16 * 16;
        std::vector<float> row(padded, 0.0f);
        for (int j = 0; j < taps; ++j)
            row[j] = Noise(seed) * 0.1f;
        for (int channels : {1, 2, 3, 8}) {
            const int stride = taps + 5;
            std::vector<float> x(size_t(stride) * channels, nan);
            std::vector<double> want(channels, 0.0), scale(channels, 0.0);
            for (int ch = 0; ch < channels; ++ch)
                for (int j = 0; j < taps; ++j) {
                    const float v = Noise(seed);
                    x[size_t(ch) * stride + j] = v;
                    want[ch] += double(row[j]) * v;
                    scale[ch] += std::fabs(double(row[j]) * v);
                }
            for (const Variant& variant : Variants()) {
                std::vector<float> got(channels, -1.0f);
                variant.any(row.data(), x.data(), stride, channels, taps, got.data());
                for (int ch = 0; ch < channels; ++ch) {
                    ASSERT_TRUE(std::isfinite(got[ch])) << variant.name << " read past the taps: " << taps;
                    // The bound grows with the sum of absolute products, since cancellation can
                    // leave a small result carrying the rounding of large terms.
                    EXPECT_NEAR(got[ch], want[ch], 1e-6 * scale[ch] + 1e-30)
                        << variant.name << ", " << taps << " taps, channel " << ch << " of " << channels;
                    // A channel sums alone: the mono form gives it bit for bit.
                    float alone = -1.0f;
                    variant.mono(row.data(), x.data() + size_t(ch) * stride, 0, 1, taps, &alone);
                    EXPECT_EQ(alone, got[ch]) << variant.name << ", " << taps << " taps, channel " << ch;
                }
            }
        }
    }
}

TEST(SRCKernels, BestFollowsTheProcessorAndTheChannels)
{
    const bool avx2 = K::AVX2Usable();
#if TOLVA_SRC_HAS_AVX2
    const bool avx512 = K::AVX512Usable();
    EXPECT_TRUE(avx2 || !avx512);
    EXPECT_EQ(K::Best(1), avx512 ? &K::Dot1AVX512 : avx2 ? &K::Dot1AVX2 : &K::Dot1Generic);
    EXPECT_EQ(K::Best(5), avx512 ? &K::DotAVX512 : avx2 ? &K::DotAVX2 : &K::DotGeneric);
#else
    EXPECT_FALSE(avx2);
    EXPECT_FALSE(K::AVX512Usable());
    EXPECT_EQ(K::Best(1), &K::Dot1Generic);
    EXPECT_EQ(K::Best(5), &K::DotGeneric);
#endif
}
