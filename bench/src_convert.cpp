// Streaming sample-rate conversion: ZCOnTheFlySRC against libsoxr (low and
// medium quality) and libsamplerate (SRC_SINC_MEDIUM_QUALITY) on the same
// signal, frames per second with each one's 1 kHz sine SNR beside it, and the
// heap allocations of the preallocated set-up.
#include "bench/BenchRatio.h"
#include "dsp/ZCOnTheFlySRC.h"

#include <samplerate.h>
#include <soxr.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

// Every heap allocation of the process goes through here.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
// Counts calls to the three replacements below, from whichever thread makes them. Relaxed order is
// enough because just the total is read, and the constant initial value makes it usable by
// allocations that happen during static initialisation.
static std::atomic<long> gAllocations{0};
// Takes the place of the C library's malloc and forwards to glibc's internal entry point, since
// calling malloc by name here would recurse without end. Memory from operator new and std::vector
// is counted too, because the default operator new gets its memory from malloc. No free is needed
// here: the blocks still come from glibc's own heap.
extern "C" void* malloc(size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
// A realloc counts as one allocation even when the block is resized in place.
extern "C" void* realloc(void* p, size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

namespace {

constexpr double kPi = 3.141592653589793;
// Length of the input block that one benchmark iteration converts. It has to stay a whole number
// of seconds so that the block holds whole sine periods and can be repeated without a jump.
constexpr int kBlockSeconds = 1;

struct Pair {
    int in, out;
};
const Pair kPairs[] = {{44100, 48000}, {48000, 44100}, {96000, 48000}};
const int kChannels[] = {1, 2, 8};

// Interleaved sines of amplitude 0.5: sample c of frame f is at f * channels + c, and channel c
// carries 1000 + 100 * c Hz, so the last of 8 channels has 1700 Hz. Channel 0 is the 1 kHz tone
// that SineSnr fits.
std::vector<float> Signal(int frames, int channels, int rate)
{
    std::vector<float> x(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            x[f * channels + c] = static_cast<float>(0.5 * std::sin(2 * kPi * (1000.0 + 100.0 * c) * f / rate));
    return x;
}

// Pushes every input frame, pulling outputs whenever nothing is pending.
size_t StreamOurs(tl::ZCOnTheFlySRC& src, const std::vector<float>& in, int channels, std::vector<float>& out,
                  int& pending)
{
    // Sizes are in frames, not floats, from here on; out.size() / channels likewise bounds what
    // may be written.
    const size_t frames = in.size() / channels;
    size_t produced = 0;
    const size_t capacity = out.size() / channels;
    for (size_t f = 0; f < frames; ++f) {
        if (channels == 1)
            src.ReadSample(in[f]);
        else
            src.ReadSample(&in[f * channels]);
        // OutSample updates pending to the number of further input frames the next output needs.
        // While it stays 0, the same input yields another output, as upsampling requires. If it
        // becomes 2, the decrement below leaves 1, the next frame is only read and brings it to 0,
        // and the frame after that pulls again.
        while (pending == 0 && produced < capacity) {
            src.OutSample(pending, &out[produced * channels]);
            ++produced;
        }
        // Accounts for the input frame just read. The caller owns pending, so the count carries
        // over when the next block continues the stream.
        --pending;
    }
    return produced;
}

// Owns one soxr resampler. The quality recipe is a template argument so that each quality is a
// type of its own, which BM_Anchor can be instantiated with.
template <unsigned long Quality> struct Soxr {
    Soxr(const Pair& p, int channels)
    {
        soxr_error_t err = nullptr;
        // Interleaved 32-bit float on both sides, the layout that Signal writes, so no conversion
        // is needed around the call.
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t q = soxr_quality_spec(Quality, 0);
        handle = soxr_create(p.in, p.out, channels, &err, &io, &q, nullptr);
    }
    ~Soxr() { soxr_delete(handle); }
    size_t Process(const std::vector<float>& in, int channels, std::vector<float>& out)
    {
        size_t done = 0, produced = 0;
        // soxr counts samples per channel, hence the divisions. The handle keeps the filter
        // history, so a further call continues the stream; as no null input is ever passed to
        // flush it, output still delayed inside the filter is not part of the returned count.
        soxr_process(handle, in.data(), in.size() / channels, &done, out.data(), out.size() / channels, &produced);
        return produced;
    }
    soxr_t handle = nullptr;
};

struct Libsamplerate {
    // The cast keeps the division from being an integer one: 48000 / 44100 would give 1 instead of
    // about 1.088. libsamplerate expects output rate over input rate.
    Libsamplerate(const Pair& p, int channels) : ratio(double(p.out) / p.in)
    {
        int err = 0;
        state = src_new(SRC_SINC_MEDIUM_QUALITY, channels, &err);
    }
    ~Libsamplerate() { src_delete(state); }
    size_t Process(const std::vector<float>& in, int channels, std::vector<float>& out)
    {
        // Value initialisation leaves end_of_input at 0, which tells libsamplerate that more input
        // follows, so state carries on from one block to the next.
        SRC_DATA d{};
        d.data_in = in.data();
        d.data_out = out.data();
        d.input_frames = static_cast<long>(in.size() / channels);
        d.output_frames = static_cast<long>(out.size() / channels);
        d.src_ratio = ratio;
        src_process(state, &d);
        return static_cast<size_t>(d.output_frames_gen);
    }
    SRC_STATE* state = nullptr;
    double ratio;
};

// Room for one block at the output rate plus 4096 spare frames, because a streaming converter need
// not return exactly the nominal count per call. For 48000 Hz stereo that is (48000 + 4096) * 2 =
// 104192 floats.
std::vector<float> OutputBuffer(const Pair& p, int channels)
{
    return std::vector<float>((static_cast<size_t>(p.out) * kBlockSeconds + 4096) * channels);
}

void BM_Ours(benchmark::State& state, Pair p, int channels)
{
    const std::vector<float> in = Signal(p.in * kBlockSeconds, channels, p.in);
    std::vector<float> out = OutputBuffer(p, channels);
    // Built outside the timed loop, so the filter set-up is not measured. Converter and pending
    // live across iterations, which makes the repeated block one continuous stream.
    tl::ZCOnTheFlySRC src(p.in, p.out, tl::eSRC_DefaultFilter, channels);
    int pending = 0;
    size_t frames = 0;
    for (auto _ : state) {
        frames += StreamOurs(src, in, channels, out, pending);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are output frames, in BM_Anchor as well, so the rates of a pair of benchmarks compare
    // directly.
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}

// Anchor needs a constructor from a Pair and a channel count, and a Process that returns the
// output frames it wrote. Its set-up is left out of the timing, as in BM_Ours.
template <class Anchor> void BM_Anchor(benchmark::State& state, Pair p, int channels)
{
    const std::vector<float> in = Signal(p.in * kBlockSeconds, channels, p.in);
    std::vector<float> out = OutputBuffer(p, channels);
    Anchor anchor(p, channels);
    size_t frames = 0;
    for (auto _ : state) {
        frames += anchor.Process(in, channels, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(frames));
}

// SNR of a converted 1 kHz sine: the best-fitting sine at the output rate is
// the signal, the rest is noise and distortion (delay and gain left out).
double SineSnr(const std::vector<float>& y, size_t count, int outRate)
{
    // Just the middle half is judged, which keeps the filter's start-up and the end of the block
    // out: with 48000 frames, 12000 up to 36000.
    const size_t begin = count / 4, end = count * 3 / 4;
    const double w = 2 * kPi * 1000.0 / outRate;
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (size_t n = begin; n < end; ++n) {
        const double s = std::sin(w * n), c = std::cos(w * n);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y[n] * s;
        yc += y[n] * c;
    }
    // Least squares for y = a * sin + b * cos, solved from the 2x2 normal equations by Cramer's
    // rule. The two terms together can form a sine of any amplitude and phase, which is why gain
    // and delay do not count as noise.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double signal = 0, noise = 0;
    for (size_t n = begin; n < end; ++n) {
        const double fit = a * std::sin(w * n) + b * std::cos(w * n);
        signal += fit * fit;
        noise += (y[n] - fit) * (y[n] - fit);
    }
    // Both sums run over the same samples, so their ratio is already the power ratio; 1e10 gives
    // 100 dB.
    return 10 * std::log10(signal / noise);
}

void PrintSnr()
{
    std::printf("\n1 kHz sine SNR (dB, mono, best-fit sine removed)\n");
    std::printf("  %-16s %10s %10s %10s %14s\n", "rates", "ours", "libsoxr LQ", "libsoxr MQ", "libsamplerate");
    for (const Pair& p : kPairs) {
        const std::vector<float> in = Signal(p.in, 1, p.in);
        std::vector<float> out = OutputBuffer(p, 1);
        tl::ZCOnTheFlySRC src(p.in, p.out, tl::eSRC_DefaultFilter, 1);
        int pending = 0;
        // SineSnr takes out by reference and reads it in its body, after StreamOurs has filled it,
        // whichever argument is evaluated first. The four converters share the buffer, so each SNR
        // must be taken before the next one writes.
        const double ours = SineSnr(out, StreamOurs(src, in, 1, out, pending), p.out);
        Soxr<SOXR_LQ> lq(p, 1);
        const double soxLow = SineSnr(out, lq.Process(in, 1, out), p.out);
        Soxr<SOXR_MQ> mq(p, 1);
        const double sox = SineSnr(out, mq.Process(in, 1, out), p.out);
        Libsamplerate lsr(p, 1);
        const double sr = SineSnr(out, lsr.Process(in, 1, out), p.out);
        std::printf("  %6d->%-8d %10.1f %10.1f %10.1f %14.1f\n", p.in, p.out, ours, soxLow, sox, sr);
    }
}

void PrintAllocations()
{
    const Pair p{44100, 48000};
    // Serves to ask for the table sizes; it must have the same rates and filter as the
    // InitPreallocated call below.
    tl::ZCOnTheFlySRC dims(p.in, p.out, tl::eSRC_DefaultFilter);
    std::vector<double> sinc(dims.GetSincTableSize()), window(dims.GetWindowSize());
    std::vector<float> kernel(dims.GetKernelTableSize());
    std::vector<float> ring(dims.GetRingSize());
    const std::vector<float> in = Signal(p.in, 2, p.in);
    std::vector<float> out = OutputBuffer(p, 2);
    tl::ZCOnTheFlySRC src;
    // Tables, signal and output buffer are all allocated before this reading, so the difference
    // holds just the converter's own work. The tables are also declared before src and therefore
    // outlive it.
    const long before = gAllocations.load();
    src.InitPreallocated(p.in, p.out, tl::eSRC_DefaultFilter, 2, sinc.data(), window.data(), ring.data(),
                         dims.GetRingSize(), kernel.data());
    int pending = 0;
    StreamOurs(src, in, 2, out, pending);
    // Building the filter a second time inside the counted stretch shows whether a rebuild
    // allocates too.
    src.InitFilter();
    const long preallocated = gAllocations.load() - before;
    tl::ZCOnTheFlySRC owned;
    // Taken after the default constructor, so the figure covers Init alone.
    const long before2 = gAllocations.load();
    owned.Init(p.in, p.out, tl::eSRC_DefaultFilter, 2);
    const long ownedInit = gAllocations.load() - before2;
    std::printf("\nheap allocations: InitPreallocated + 1 s of stereo streaming = %ld; Init (owned tables) = %ld\n",
                preallocated, ownedInit);
    std::printf("preallocated tables at %d->%d: sinc %d, window %d doubles; kernel %d, ring %d floats\n", p.in, p.out,
                dims.GetSincTableSize(), dims.GetWindowSize(), dims.GetKernelTableSize(), dims.GetRingSize());
}

// Gives for example "ours/44100to48000/ch2". The name is both the registration name and the key in
// the ratio list, so both must come from here.
std::string Name(const char* who, const Pair& p, int channels)
{
    return std::string(who) + "/" + std::to_string(p.in) + "to" + std::to_string(p.out) + "/ch" +
           std::to_string(channels);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Pair& p : kPairs) {
        for (int ch : kChannels) {
            const std::string ours = Name("ours", p, ch), low = Name("soxr_lq", p, ch), sox = Name("soxr_mq", p, ch),
                              lsr = Name("libsamplerate_medium", p, ch);
            benchmark::RegisterBenchmark(ours.c_str(), BM_Ours, p, ch)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(low.c_str(), BM_Anchor<Soxr<SOXR_LQ>>, p, ch)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(sox.c_str(), BM_Anchor<Soxr<SOXR_MQ>>, p, ch)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(lsr.c_str(), BM_Anchor<Libsamplerate>, p, ch)->Unit(benchmark::kMillisecond);
            // Ours comes first and the reference second. The 3 rate pairs and 3 channel counts
            // give 36 benchmarks and 27 ratios.
            pairs.emplace_back(ours, lsr);
            pairs.emplace_back(ours, low);
            pairs.emplace_back(ours, sox);
        }
    }
    const int rc = tolva_bench::RunWithRatios(argc, argv, pairs);
    PrintSnr();
    PrintAllocations();
    return rc;
}
