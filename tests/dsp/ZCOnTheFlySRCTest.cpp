/*
 * Tests the sample-rate converter from its table sizes to its output, through both ways of running
 * it: Convert on a whole buffer, and ReadSample with OutSample frame by frame. ConvertMono and
 * Stream wrap these two, and the tests compare what comes out with known signals, with numpy
 * models run through PythonNumbers, or with a converter set up another way. Several tests set the
 * double sinc table against the single-precision kernel table. Converters built from rates and
 * flags alone report the sizes and lengths that buffers must have before a real initialisation.
 */
#include "dsp/ZCOnTheFlySRC.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::E_SRC_Flags;
using tl::ZCOnTheFlySRC;

namespace {

E_SRC_Flags Flags(int f)
{
    return static_cast<E_SRC_Flags>(f);
}

std::vector<float> Sine(int n, double freq, int rate, double amplitude = 0.5)
{
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2 * tolva_test::kPi * freq * i / rate));
    return x;
}

std::vector<float> ConvertMono(int in, int out, int flags, const std::vector<float>& x, int* latency = nullptr)
{
    ZCOnTheFlySRC src;
    EXPECT_EQ(src.Init(in, out, Flags(flags), 1), 0);
    // The length depends on the rates, so the buffer is made after Init. The test signals give
    // nothing near -99, so a slot still holding it was not written.
    std::vector<float> y(src.RateConvertLength(static_cast<int>(x.size())), -99.0f);
    src.Convert(x.data(), y.data(), static_cast<int>(x.size()), latency);
    return y;
}

// Drives the streaming interface the way the one-shot form does: push one
// frame, pull while nothing is pending.
std::vector<float> Stream(ZCOnTheFlySRC& src, const std::vector<float>& frames, int channels)
{
    std::vector<float> y;
    std::vector<float> out(channels);
    // Counts the input frames still owed before the next output. At 96000 to 48000 an output sets
    // it to 2; the current push takes it to 1, the next to 0, and the one after that pulls again.
    // At 44100 to 48000 a step is 0.91875 frames, so the first output leaves it at 0 and a second
    // follows from the same frame.
    int pending = 0;
    // No zeros follow the last frame, so unlike Convert this leaves the tail inside the filter.
    for (size_t f = 0; f < frames.size() / channels; ++f) {
        if (channels == 1)
            src.ReadSample(frames[f]);
        else
            src.ReadSample(&frames[f * channels]);
        while (pending == 0) {
            src.OutSample(pending, out.data());
            y.insert(y.end(), out.begin(), out.end());
        }
        --pending;
    }
    return y;
}

// Largest difference of two outputs of one length; 1 when the lengths differ.
double MaxDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 1.0;
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(double(a[i]) - double(b[i])));
    return d;
}

// Single-precision kernel and double sinc-table filter agree this closely on
// signals within full scale.
constexpr double kFullScaleTolerance = 1e-6;

} // namespace

TEST(ZCOnTheFlySRC, FilterDimensionsFollowRatesAndFlags)
{
    struct Case {
        int in, out, flags;
        int half;
        double cutoff;
    };
    // The half length comes from a base tap count scaled by the larger rate over the smaller:
    // 44100 to 48000 takes 101 * 48000 / 44100 = 109.9, rounded to 110 and halved to 55. 48000 to
    // 44100 with flag 1 starts from 201 instead and gets 219, so 109.
    const Case cases[] = {
        {44100, 48000, 1, 55, (22050.0 - 1000) / 22050},   {48000, 44100, 1, 109, (22050.0 - 1000) / 22050},
        {96000, 192000, 0, 33, (48000.0 - 16000) / 48000}, {48000, 96000, 0, 101, (24000.0 - 2000) / 24000},
        {64000, 96000, 0, 35, (32000.0 - 10000) / 32000},  {44100, 48000, 2, 18, (22050.0 - 1000) / 22050},
        {8000, 96000, 2, 198, (4000.0 - 1000) / 4000},     {8000, 96000, 0, 606, (4000.0 - 1000) / 4000},
        {192000, 44100, 1, 437, (22050.0 - 1000) / 22050}, {44100, 44100, 0, 50, (22050.0 - 1000) / 22050},
    };
    for (const Case& c : cases) {
        ZCOnTheFlySRC dims(c.in, c.out, Flags(c.flags));
        EXPECT_EQ(dims.GetHalfLength(), c.half) << c.in << "->" << c.out;
        EXPECT_EQ(dims.GetInputLatency(), c.half + 16);
        EXPECT_EQ(dims.GetSincTableSize(), (c.half + 1) * 1000);
        EXPECT_DOUBLE_EQ(ZCOnTheFlySRC::CalcCutoffCorrection(c.in, c.out), c.cutoff);
        EXPECT_EQ(dims.GetError(), tl::eSomeThingNotInitailzed);
        const int lat = c.half + 16;
        if (c.in == c.out) {
            EXPECT_EQ(dims.RateConvertLength(1234), 1234);
            EXPECT_EQ(dims.RateUnConvertLength(1234), 1234);
            EXPECT_EQ(dims.GetOutputLatency(), lat);
        } else {
            const double r = double(c.out) / c.in;
            // For 44100 to 48000 the latency is 71 input frames, so 1000 frames become ceil(1.0884
            // * 1142) = 1243, and in reverse 1000 give ceil(918.75) - 142 = 777.
            EXPECT_EQ(dims.RateConvertLength(1000), static_cast<int>(std::ceil(r * (1000 + 2 * lat))));
            EXPECT_EQ(dims.RateUnConvertLength(1000), static_cast<int>(std::ceil(1000 / r)) - 2 * lat);
            EXPECT_EQ(dims.GetOutputLatency(), static_cast<int>(std::ceil(r * 3 * lat)));
        }
        EXPECT_EQ(tl::SampleRateConvertLength(777, c.in, c.out, Flags(c.flags)), dims.RateConvertLength(777));
    }
    // Worked by hand: 55 + 16 = 71, three times that is 213, and 213 * 48000 / 44100 = 231.8,
    // rounded up.
    EXPECT_EQ(ZCOnTheFlySRC(44100, 48000, Flags(1)).GetOutputLatency(), 232);
}

TEST(ZCOnTheFlySRC, ImpulseLandsAtTheLatencyIndex)
{
    struct Case {
        int in, out, flags;
    };
    const Case cases[] = {{44100, 48000, 1}, {48000, 44100, 1},  {96000, 48000, 0}, {44100, 44100, 0},
                          {8000, 96000, 0},  {192000, 44100, 1}, {48000, 96000, 2}};
    for (const Case& c : cases) {
        std::vector<float> x(3000, 0.0f);
        x[0] = 1.0f;
        int latency = -1;
        const std::vector<float> y = ConvertMono(c.in, c.out, c.flags, x, &latency);
        ASSERT_EQ(static_cast<int>(y.size()), tl::SampleRateConvertLength(3000, c.in, c.out, Flags(c.flags)));
        EXPECT_TRUE(std::none_of(y.begin(), y.end(), [](float v) { return v == -99.0f; })) << "every slot written";
        const auto peak =
            std::max_element(y.begin(), y.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        // The first input sample sits half + 18 input frames behind the first output.
        ZCOnTheFlySRC dims(c.in, c.out, Flags(c.flags));
        // At 44100 to 48000 this is (55 + 18) * 48000 / 44100 = 79.46, so the peak must be at
        // index 79. At 96000 to 48000 it is 119 / 2 = 59.5, midway between two outputs, which is
        // why the bound allows a full half sample and a margin for rounding.
        const double delay = (dims.GetHalfLength() + 18) * double(c.out) / c.in;
        EXPECT_LE(std::fabs(double(peak - y.begin()) - delay), 0.5 + 1e-9) << c.in << "->" << c.out;
        EXPECT_EQ(latency, static_cast<int>(std::round(delay)));
    }
}

TEST(ZCOnTheFlySRC, EqualRatesKeepTheLengthAndConstantsKeepTheirLevel)
{
    const std::vector<float> x(5000, 0.25f);
    const std::vector<float> same = ConvertMono(48000, 48000, 0, x);
    EXPECT_EQ(same.size(), x.size());
    for (auto [in, out] : {std::pair{44100, 48000}, {48000, 44100}, {96000, 48000}, {48000, 48000}}) {
        const std::vector<float> y = ConvertMono(in, out, 1, x);
        // Far from both ends the output is the constant times the DC gain.
        const size_t mid = y.size() / 2;
        // The sum of the taps shifts slightly with the output phase, hence a bound of 0.2 percent
        // rather than one near rounding error.
        EXPECT_NEAR(y[mid] / 0.25f, 1.0, 2e-3) << in << "->" << out;
    }
}

// The converter's sine against the ideal sine at its exact output times, and
// scipy's resample_poly against its own ideal, in dB.
TEST(ZCOnTheFlySRC, SineSnrAgainstResamplePoly)
{
    // The script reads both rates, the half length, n and the converter's output, and rebuilds the
    // input itself. Output k belongs to input time k * fin / fout - (half + 18), the delay the
    // impulse test checks. Times within 300 frames of either end are dropped, where the start and
    // stop of the sine disturb the result.
    const char* script = R"(
import sys, math, numpy as np
from scipy import signal
vals = sys.stdin.read().split()
fin, fout, half, n = int(vals[0]), int(vals[1]), int(vals[2]), int(vals[3])
ours = np.array([float(v) for v in vals[4:]])
x = (0.5 * np.sin(2 * np.pi * 1000.0 * np.arange(n) / fin)).astype(np.float32).astype(np.float64)
def snr(y, shift):
    k = np.arange(len(y))
    t = k * fin / fout - shift
    keep = (t > 300) & (t < n - 300)
    ideal = 0.5 * np.sin(2 * np.pi * 1000.0 * t[keep] / fin)
    err = y[keep] - ideal
    return 10 * math.log10(np.sum(ideal ** 2) / np.sum(err ** 2))
g = math.gcd(fin, fout)
rp = signal.resample_poly(x, fout // g, fin // g)
print(snr(ours, half + 18), snr(rp, 0))
)";
    struct Case {
        int in, out, flags;
        double minSnr;
    };
    // The window stays on the taps while the sinc follows the fraction, so the
    // kernel's gain moves a little with the phase: that, not history or table
    // faults, bounds these figures (2:1 has no fractional phase at all).
    const Case cases[] = {{44100, 48000, 1, 54},
                          {48000, 44100, 1, 61},
                          {96000, 48000, 0, 90},
                          {8000, 96000, 0, 65},
                          {192000, 44100, 1, 54}};
    for (const Case& c : cases) {
        const int n = 16000;
        const std::vector<float> x = Sine(n, 1000.0, c.in);
        const std::vector<float> y = ConvertMono(c.in, c.out, c.flags, x);
        ZCOnTheFlySRC dims(c.in, c.out, Flags(c.flags));
        std::ostringstream req;
        // Nine significant digits carry a float through text without loss.
        req.precision(9);
        req << c.in << ' ' << c.out << ' ' << dims.GetHalfLength() << ' ' << n << '\n';
        for (float v : y)
            req << v << ' ';
        const std::vector<double> snr = tolva_test::PythonNumbers(script, req.str());
        ASSERT_EQ(snr.size(), 2u);
        EXPECT_GT(snr[0], c.minSnr) << c.in << "->" << c.out << " resample_poly " << snr[1];
        RecordProperty(("snr_" + std::to_string(c.in) + "_" + std::to_string(c.out)).c_str(),
                       std::to_string(snr[0]) + " vs " + std::to_string(snr[1]));
    }
}

// A streamed second of a 1 kHz sine at the default filter: the best-fitting
// 1 kHz sine at the output rate is the signal, the rest noise and distortion
// (gain and delay left out), over the middle half of the output.
TEST(ZCOnTheFlySRC, StreamedSineKeepsItsSnr)
{
    // A sine and a cosine column together fit any amplitude and phase, so the script needs neither
    // the delay nor the half length. What the fit leaves over counts as noise.
    const char* script = R"(
import sys, math, numpy as np
vals = sys.stdin.read().split()
fout = int(vals[0])
y = np.array([float(v) for v in vals[1:]])
n = np.arange(len(y) // 4, len(y) * 3 // 4)
w = 2 * np.pi * 1000.0 / fout
basis = np.stack([np.sin(w * n), np.cos(w * n)], axis=1)
fit = basis @ np.linalg.lstsq(basis, y[n], rcond=None)[0]
print(10 * math.log10(np.sum(fit ** 2) / np.sum((y[n] - fit) ** 2)))
)";
    for (auto [in, out] : {std::pair{44100, 48000}, {48000, 44100}}) {
        ZCOnTheFlySRC src(in, out, Flags(0), 1);
        const std::vector<float> y = Stream(src, Sine(in, 1000.0, in), 1);
        std::ostringstream req;
        req.precision(9);
        req << out << '\n';
        for (float v : y)
            req << v << ' ';
        const std::vector<double> snr = tolva_test::PythonNumbers(script, req.str());
        ASSERT_EQ(snr.size(), 1u);
        // 60.4 dB at the one decimal the bench prints: the filter's own figure.
        EXPECT_GE(snr[0], 60.35) << in << "->" << out;
        RecordProperty(("streamed_snr_" + std::to_string(in) + "_" + std::to_string(out)).c_str(),
                       std::to_string(snr[0]));
    }
}

// The converter against a model of its filter written in numpy from the
// formulas alone (linear history, no ring, angles not accumulated): noise
// through every tap, so any fault of kernel, window index, table step,
// fraction, gain or ring wrap shows as a difference far above rounding.
TEST(ZCOnTheFlySRC, OutputEqualsAnIndependentModelOfTheFilter)
{
    // When the rate falls, the table step shrinks with the ratio, to 919 for 48000 to 44100, and
    // the gain takes the same factor. The fraction picks the phase through c: taps before the
    // centre read the sinc at older + c, their mirror images after it at older - c. The first
    // input lands at index 2 * h + 18 of a zeroed history, h + 18 past the centre tap, which is
    // the converter's delay. The 2 * lat zeros after the input drain the filter.
    const char* script = R"(
import sys, math, numpy as np
vals = sys.stdin.read().split()
pos = 0
def take(k):
    global pos
    v = vals[pos:pos + k]; pos += k
    return v
i0 = lambda v: np.i0(v)
K = (i0(20.0 * np.sqrt(1.0 - (1.0 - np.arange(5000) / 5000.0) ** 2)) / i0(20.0)).astype(np.float32).astype(np.float64)
while pos < len(vals):
    fin, fout, flags, n, m = (int(v) for v in take(5))
    x = np.array([float(v) for v in take(n)])
    ours = np.array([float(v) for v in take(m)])
    lo, hi = min(fin, fout), max(fin, fout)
    base = 201 if fout <= 44100 and flags == 1 else 33 if flags == 2 else 101 if lo <= 48000 else 47 if lo <= 90000 else 33
    h = int(base * hi / lo + 0.5) // 2
    guard = 16000 if lo >= 90000 else 10000 if lo >= 64000 else 2000 if lo >= 48000 else 1000
    cut = (lo / 2 - guard) / (lo / 2)
    k = np.arange(1, (h + 1) * 1000)
    S = np.concatenate(([1.0], np.sin(k * cut * math.pi / 1000) / (k * cut * math.pi / 1000)))
    W = np.array([K[int(i * 5000 / h + 0.5)] for i in range(h)] + [1.0])
    ratio = fout / fin
    step = int(1000 * ratio + 0.5) if ratio < 1 else 1000
    gain = cut * ratio if ratio < 1 else cut
    lat = h + 16
    limit = n if fin == fout else math.ceil(ratio * (n + 2 * lat))
    hist = np.zeros(n + 2 * lat + 2 * h + 64)
    older = (h - np.arange(h)) * step
    y = []
    rp, wc, frac, pending = 0, 2 * h + 17, 0.0, 0
    for v in list(x) + [0.0] * (2 * lat):
        wc += 1
        hist[rp + wc] = v
        while len(y) < limit and pending == 0:
            c = int(step * frac)
            f = hist[rp:rp + 2 * h + 1]
            acc = np.dot(W[:h], S[older + c] * f[:h] + S[older - c] * f[2 * h:h:-1]) + W[h] * S[c] * f[h]
            y.append(np.float32(acc * gain))
            t = fin / fout + frac
            frac = t - math.floor(t)
            rp += math.floor(t); wc -= math.floor(t); pending = math.floor(t)
        pending -= 1
    y = np.array(y, dtype=np.float64)
    print(len(y) - m, np.max(np.abs(y - ours)) if len(y) == m else 1.0, np.max(np.abs(y)))
)";
    struct Case {
        int in, out, flags, frames;
    };
    // Up and down by fractions, 2:1, a long filter on an enlarged ring, a steep
    // decimation; the first runs long enough for the mono history (4096
    // frames) to move to the front twice.
    const Case cases[] = {{44100, 48000, 1, 9000},
                          {48000, 44100, 1, 3000},
                          {96000, 48000, 0, 3000},
                          {8000, 96000, 0, 1400},
                          {192000, 44100, 1, 4000}};
    std::ostringstream req;
    req.precision(9);
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        std::vector<float> x(c.frames);
        for (float& v : x) {
            seed = seed * 1664525u + 1013904223u;
            // Dividing by 2^24 keeps the noise in [-0.5, 0.5), well within the full scale for
            // which the tolerance is stated.
            v = static_cast<float>(int32_t(seed >> 8) - (1 << 23)) / float(1 << 24);
        }
        const std::vector<float> y = ConvertMono(c.in, c.out, c.flags, x);
        // Five header numbers, then the input, then the converter's output: the order in which the
        // script's take() reads them.
        req << c.in << ' ' << c.out << ' ' << c.flags << ' ' << x.size() << ' ' << y.size() << '\n';
        for (float v : x)
            req << v << ' ';
        for (float v : y)
            req << v << ' ';
        req << '\n';
    }
    const std::vector<double> r = tolva_test::PythonNumbers(script, req.str());
    // For each case the script prints the length difference, the largest error and the model's
    // peak. When the lengths differ it prints 1.0 as the error, so both checks fail.
    ASSERT_EQ(r.size(), 3 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(r[3 * i], 0.0) << c.in << "->" << c.out << ": output length";
        EXPECT_LT(r[3 * i + 1], kFullScaleTolerance) << c.in << "->" << c.out << " flags " << c.flags;
        EXPECT_GT(r[3 * i + 2], 0.1) << "the model produced a signal";
    }
}

TEST(ZCOnTheFlySRC, ChannelVariantsEqualTheMonoLoop)
{
    const int frames = 1500;
    for (int channels = 1; channels <= 8; ++channels) {
        std::vector<std::vector<float>> mono(channels);
        std::vector<float> interleaved(frames * channels);
        for (int ch = 0; ch < channels; ++ch) {
            // Channel 0 carries 300 Hz at 0.1 and channel 7 carries 5200 Hz at 0.8, so a swapped
            // or leaking channel would not match its mono reference.
            mono[ch] = Sine(frames, 300.0 + 700.0 * ch, 44100, 0.1 + 0.1 * ch);
            for (int f = 0; f < frames; ++f)
                interleaved[f * channels + ch] = mono[ch][f];
        }
        ZCOnTheFlySRC multi(44100, 48000, Flags(1), channels);
        ASSERT_TRUE(multi.IsValid());
        const std::vector<float> y = Stream(multi, interleaved, channels);
        for (int ch = 0; ch < channels; ++ch) {
            ZCOnTheFlySRC one(44100, 48000, Flags(1), 1);
            const std::vector<float> ref = Stream(one, mono[ch], 1);
            ASSERT_EQ(y.size(), ref.size() * channels);
            // Equality is exact because a channel's sum must not depend on how many others run
            // beside it, which the kernel tests also require.
            for (size_t f = 0; f < ref.size(); ++f)
                ASSERT_EQ(y[f * channels + ch], ref[f]) << channels << " channels, channel " << ch << " frame " << f;
        }
    }
}

// The single-precision phase-major kernel against the double sinc table it is
// made from, for every channel count, up and down, across history moves; the
// owned tables take the kernel road and give the preallocated kernel's output.
TEST(ZCOnTheFlySRC, KernelTableAgreesWithTheSincTable)
{
    struct Case {
        int in, out, flags;
    };
    const Case cases[] = {{44100, 48000, 0}, {48000, 44100, 1}, {96000, 48000, 0}, {8000, 96000, 2}, {44100, 44100, 0}};
    for (const Case& c : cases) {
        for (int channels : {1, 2, 3, 5, 8}) {
            std::vector<float> x(2500 * channels);
            // The index counts samples, not frames, and the factor 1 + i % channels gives each
            // channel its own frequency. The peak of 0.9 stays within full scale, where the
            // tolerance applies.
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = static_cast<float>(0.9 * std::sin(0.013 * double(i) * (1 + i % channels)));
            ZCOnTheFlySRC dims(c.in, c.out, Flags(c.flags));
            std::vector<double> sinc(dims.GetSincTableSize()), window(dims.GetWindowSize());
            std::vector<float> kernel(dims.GetKernelTableSize());
            // Each converter writes its own history, so the rings must be separate, while both can
            // use one sinc and one window table because rates and flags are the same. dims was
            // given no channel count, so its ring size must do for 8 channels as well as for 1.
            std::vector<float> ringA(dims.GetRingSize()), ringB(dims.GetRingSize());
            ZCOnTheFlySRC bySinc, byKernel;
            ASSERT_EQ(bySinc.InitPreallocated(c.in, c.out, Flags(c.flags), channels, sinc.data(), window.data(),
                                              ringA.data(), dims.GetRingSize()),
                      0);
            ASSERT_EQ(byKernel.InitPreallocated(c.in, c.out, Flags(c.flags), channels, sinc.data(), window.data(),
                                                ringB.data(), dims.GetRingSize(), kernel.data()),
                      0);
            ZCOnTheFlySRC owned(c.in, c.out, Flags(c.flags), channels);
            const std::vector<float> a = Stream(bySinc, x, channels);
            const std::vector<float> b = Stream(byKernel, x, channels);
            const std::vector<float> o = Stream(owned, x, channels);
            EXPECT_LT(MaxDifference(a, b), kFullScaleTolerance) << c.in << "->" << c.out << ", " << channels << " ch";
            EXPECT_GT(*std::max_element(b.begin(), b.end()), 0.5f) << "a signal came through";
            ASSERT_EQ(b.size(), o.size());
            // The owned tables follow the same rules, so even the bytes must match. The sinc path
            // gets a tolerance because it works in double.
            EXPECT_EQ(std::memcmp(b.data(), o.data(), b.size() * sizeof(float)), 0)
                << c.in << "->" << c.out << ", " << channels << " channels (owned tables)";
        }
    }
}

TEST(ZCOnTheFlySRC, PreallocatedTablesGiveTheSameOutput)
{
    const std::vector<float> x = Sine(4000, 1234.0, 48000);
    ZCOnTheFlySRC dims(48000, 44100, Flags(1));
    std::vector<double> sinc(dims.GetSincTableSize()), window(dims.GetWindowSize());
    std::vector<float> ring(ZCOnTheFlySRC::kDefaultRingSize);
    std::vector<float> a(dims.RateConvertLength(4000)), b(a.size());
    int la = 0, lb = 0;
    // With all three table pointers null the function makes its own tables; with all three set it
    // uses the caller's. A null ring beside two set tables is refused, as the next test shows.
    ASSERT_EQ(tl::RateConvertFIR(x.data(), a.data(), 4000, 48000, 44100, Flags(1), &la, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tl::RateConvertFIR(x.data(), b.data(), 4000, 48000, 44100, Flags(1), &lb, sinc.data(), window.data(),
                                 ring.data()),
              0);
    // Owned tables filter from the kernel, the caller's three from the sinc table.
    EXPECT_LT(MaxDifference(a, b), kFullScaleTolerance);
    EXPECT_EQ(la, lb);
    // The last window entry is the centre tap, whose weight is 1, and the first sinc entry is the
    // sinc at zero. Both arrays started as zeros, so these values show that the caller's memory
    // was filled.
    EXPECT_EQ(window.back(), 1.0);
    EXPECT_EQ(sinc[0], 1.0);
}

TEST(ZCOnTheFlySRC, NullBuffersAndUnservableRequestsAreRefused)
{
    // Both arrays are larger than these filters need: 44100 to 48000 takes 56000 sinc and 56
    // window entries. The refusals below therefore come from the null pointers alone.
    std::vector<double> sinc(200000), window(300);
    std::vector<float> ring(ZCOnTheFlySRC::kDefaultRingSize);
    ZCOnTheFlySRC ready(44100, 48000, Flags(0), 2);
    ASSERT_TRUE(ready.IsValid());
    EXPECT_EQ(ready.InitPreallocated(48000, 44100, Flags(0), 1, sinc.data(), nullptr, ring.data()),
              tl::eMemNullPointer);
    EXPECT_EQ(ready.GetError(), tl::eMemNullPointer);
    EXPECT_EQ(ready.GetChannels(), 2); // otherwise unchanged
    EXPECT_EQ(ready.GetHalfLength(), 55);

    std::vector<float> out(100, 7.0f);
    const std::vector<float> in(50, 1.0f);
    EXPECT_EQ(tl::RateConvertFIR(in.data(), out.data(), 50, 44100, 48000, Flags(0), nullptr, sinc.data(), window.data(),
                                 nullptr),
              tl::eMemNullPointer);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 7.0f; }));

    struct Bad {
        int in, out, channels;
    };
    // Channel counts run from 1 to 8, so 0 and 9 fall outside. At 2000 Hz the guard band uses up
    // the whole half rate, (1000 - 1000) / 1000 = 0, and at 1 Hz the cutoff would be negative.
    for (const Bad& b : {Bad{0, 48000, 1}, Bad{44100, -1, 1}, Bad{44100, 48000, 0}, Bad{44100, 48000, 9},
                         Bad{1, 192000, 1}, Bad{2000, 8000, 1}}) {
        ZCOnTheFlySRC src;
        EXPECT_EQ(src.Init(b.in, b.out, Flags(0), b.channels), tl::eOutOfRangeNumber) << b.in << ' ' << b.channels;
        EXPECT_FALSE(src.IsValid());
        int pending = 0;
        float frame[8] = {};
        src.ReadSample(frame);
        src.OutSample(pending, frame);
        // A converter that is not ready must still set pending; left at 0, a loop like the one in
        // Stream would pull for ever.
        EXPECT_EQ(pending, 1);
    }
}

// Long filters need more history than the default ring: the preallocated
// form refuses them and states the size it needs.
TEST(ZCOnTheFlySRC, RingIsSizedFromTheFilterSpan)
{
    struct Case {
        int in, out, flags, ring;
    };
    // The half lengths are 55, 437, 606 and 606. Going from 96000 down to 8000 needs as much
    // history as the way up, because the tap count follows the larger rate over the smaller.
    const Case cases[] = {
        {44100, 48000, 1, 4096}, {192000, 44100, 1, 8192}, {8000, 96000, 0, 16384}, {96000, 8000, 0, 16384}};
    for (const Case& c : cases) {
        ZCOnTheFlySRC dims(c.in, c.out, Flags(c.flags));
        EXPECT_EQ(dims.GetRingSize(), c.ring) << c.in << "->" << c.out;
        std::vector<double> sinc(dims.GetSincTableSize()), window(dims.GetWindowSize());
        std::vector<float> ring(c.ring);
        ZCOnTheFlySRC src;
        // Without a size argument the ring counts as 4096 floats, so the last three cases are
        // refused. The converter still reports the size it needs, and the same object then accepts
        // the larger ring.
        const int shortRing =
            src.InitPreallocated(c.in, c.out, Flags(c.flags), 1, sinc.data(), window.data(), ring.data());
        EXPECT_EQ(shortRing, c.ring > 4096 ? tl::eMemBuffTooShort : 0);
        EXPECT_EQ(src.GetRingSize(), c.ring);
        EXPECT_EQ(src.InitPreallocated(c.in, c.out, Flags(c.flags), 1, sinc.data(), window.data(), ring.data(), c.ring),
                  0);

        // The served long filter computes from intact history: as owned tables do.
        const std::vector<float> x = Sine(6000, 500.0, c.in);
        std::vector<float> a(src.RateConvertLength(6000));
        src.Convert(x.data(), a.data(), 6000, nullptr);
        EXPECT_LT(MaxDifference(a, ConvertMono(c.in, c.out, c.flags, x)), kFullScaleTolerance);
    }
}

// A caller that pushes far more than it pulls, or pulls without pushing,
// loses history but never leaves it; InitFilter makes a fresh start.
TEST(ZCOnTheFlySRC, PushingOrPullingPastTheHistoryStaysInsideIt)
{
    for (int channels : {1, 8}) {
        const std::vector<float> frames(20000 * channels, 0.25f);
        ZCOnTheFlySRC src(44100, 48000, Flags(0), channels);
        // The mono history holds 4096 frames, so 20000 pushes run through it almost five times
        // with nothing taken out.
        for (int f = 0; f < 20000; ++f)
            src.ReadSample(&frames[size_t(f) * channels]);
        std::vector<float> out(channels);
        int pending = 0;
        // pending is passed but not obeyed: these outputs call for about 20000 * 0.91875 = 18375
        // input frames, and none is pushed.
        for (int n = 0; n < 20000; ++n) {
            src.OutSample(pending, out.data());
            ASSERT_TRUE(std::isfinite(out[0])) << channels << " channels, output " << n;
        }
        // The exact comparison below needs the read position and the fraction reset as well as the
        // samples, since a leftover fraction would change the phase of the outputs.
        src.InitFilter();
        ZCOnTheFlySRC fresh(44100, 48000, Flags(0), channels);
        EXPECT_EQ(Stream(src, frames, channels), Stream(fresh, frames, channels)) << channels << " channels";
    }
}

TEST(ZCOnTheFlySRC, CopiesContinueIndependentlyAndConvertKeepsState)
{
    const std::vector<float> x = Sine(3000, 2000.0, 44100);
    ZCOnTheFlySRC src(44100, 48000, Flags(1), 1);
    const std::vector<float> head(x.begin(), x.begin() + 1000), tail(x.begin() + 1000, x.end());
    // These 1000 frames leave the converter in mid-stream, so a copy that missed part of its
    // history, position or fraction would differ on the tail.
    Stream(src, head, 1);
    ZCOnTheFlySRC copy(src);
    ZCOnTheFlySRC assigned;
    assigned = src;
    // The source runs first on purpose: if a copy shared its history, this run would have altered
    // it before the copies get their turn.
    const std::vector<float> a = Stream(src, tail, 1);
    EXPECT_EQ(Stream(copy, tail, 1), a);
    EXPECT_EQ(Stream(assigned, tail, 1), a);

    ZCOnTheFlySRC one(44100, 48000, Flags(1), 1);
    std::vector<float> first(one.RateConvertLength(3000)), second(first.size()), third(first.size());
    one.Convert(x.data(), first.data(), 3000, nullptr);
    one.Convert(x.data(), second.data(), 3000, nullptr);
    // The second run starts from the state the first left behind, so the same input gives other
    // numbers.
    EXPECT_NE(first, second);
    EXPECT_EQ(one.Init(44100, 48000, Flags(1), 1), 0); // same parameters: clears the history only
    one.Convert(x.data(), third.data(), 3000, nullptr);
    EXPECT_EQ(first, third);

    // After Dispose the object reports the same error as one that was never initialised, and
    // Convert writes nothing.
    one.Dispose();
    EXPECT_EQ(one.GetError(), tl::eSomeThingNotInitailzed);
    EXPECT_EQ(one.GetFlags(), Flags(-1));
    std::vector<float> untouched(10, 3.0f);
    one.Convert(x.data(), untouched.data(), 5, nullptr);
    EXPECT_EQ(untouched, std::vector<float>(10, 3.0f));
}

// With half length 5000 the window holds the Kaiser table itself (entry i at
// tap i); compare it with numpy's I0.
TEST(ZCOnTheFlySRC, KaiserWindowAgainstNumpyI0)
{
    // 101 * 396040 / 4000 = 10000.01, rounded to 10000 and halved to 5000, so window entry i takes
    // Kaiser entry int(i * 5000 / 5000 + 0.5) = i.
    ZCOnTheFlySRC dims(4000, 396040, Flags(0));
    ASSERT_EQ(dims.GetHalfLength(), 5000);
    std::vector<double> sinc(dims.GetSincTableSize()), window(dims.GetWindowSize());
    std::vector<float> ring(dims.GetRingSize());
    ZCOnTheFlySRC src;
    ASSERT_EQ(
        src.InitPreallocated(4000, 396040, Flags(0), 1, sinc.data(), window.data(), ring.data(), dims.GetRingSize()),
        0);
    const char* script = R"(
import numpy as np
i = np.arange(5000)
k = (np.i0(20.0 * np.sqrt(1.0 - (1.0 - i / 5000.0) ** 2)) / np.i0(20.0)).astype(np.float32)
print(' '.join(repr(float(v)) for v in k))
)";
    const std::vector<double> k = tolva_test::PythonNumbers(script);
    ASSERT_EQ(k.size(), 5000u);
    // The bound is relative because the entries run from 2.3e-8 up to almost 1; a fixed one would
    // hide errors at the small end.
    for (int i = 0; i < 5000; ++i)
        ASSERT_NEAR(window[i], k[i], 2e-7 * k[i]) << i;
    EXPECT_EQ(window[5000], 1.0);
    EXPECT_NEAR(window[0], 2.2958e-8, 1e-12);
    EXPECT_NEAR(window[2500], 0.073789, 1e-6);
    EXPECT_NEAR(window[4000], 0.67453, 1e-5);
    EXPECT_NEAR(window[4999], 0.99999958, 1e-7);
    // The window holds one side and the centre, so it rises to its last entry; the filter reads it
    // mirrored for the other side.
    EXPECT_TRUE(std::is_sorted(window.begin(), window.end()));
    // The sinc table: entry i is the band-limited sinc at i/1000 zero crossings.
    const double a = ZCOnTheFlySRC::CalcCutoffCorrection(4000, 396040) * tolva_test::kPi / 1000.0;
    for (int i : {1, 999, 1000, 123456})
        EXPECT_NEAR(sinc[i], std::sin(i * a) / (i * a), 1e-9) << i;
}
