#include "dsp/ZCOnTheFlySRC.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kKaiserSize = 5000;
constexpr int kMinRingFrames = ZCOnTheFlySRC::kDefaultRingSize / ZCOnTheFlySRC::kSlotsPerFrame;

double BesselI0(double x)
{
    const double q = 0.25 * x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 500; ++k) {
        term *= q / (double(k) * double(k));
        sum += term;
        if (term < sum * 1e-17)
            break;
    }
    return sum;
}

// Kaiser window, beta 20, from the outer edge (index 0) to just before the centre.
const float* KaiserTable()
{
    static const std::array<float, kKaiserSize> table = [] {
        std::array<float, kKaiserSize> t{};
        const double norm = 1.0 / BesselI0(20.0);
        for (int i = 0; i < kKaiserSize; ++i) {
            const double r = 1.0 - double(i) / kKaiserSize;
            t[i] = static_cast<float>(BesselI0(20.0 * std::sqrt(1.0 - r * r)) * norm);
        }
        return t;
    }();
    return table.data();
}

int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

} // namespace

ZCOnTheFlySRC::ZCOnTheFlySRC() : ZUValidatable(eSomeThingNotInitailzed) {}

ZCOnTheFlySRC::ZCOnTheFlySRC(int inputRate, int outputRate, E_SRC_Flags flags) : ZCOnTheFlySRC()
{
    m_inputRate = inputRate;
    m_outputRate = outputRate;
    if (inputRate > 0 && outputRate > 0) {
        SetFilter(inputRate, outputRate, m_halfLength, flags, m_flags);
        ComputeDimensions();
    }
}

ZCOnTheFlySRC::ZCOnTheFlySRC(int inputRate, int outputRate, E_SRC_Flags flags, int channels) : ZCOnTheFlySRC()
{
    Init(inputRate, outputRate, flags, channels);
}

ZCOnTheFlySRC::ZCOnTheFlySRC(const ZCOnTheFlySRC& other)
    : ZUValidatable(other), m_outRoutine(other.m_outRoutine), m_inputRate(other.m_inputRate),
      m_outputRate(other.m_outputRate), m_channels(other.m_channels), m_halfLength(other.m_halfLength),
      m_inputLatency(other.m_inputLatency), m_taps(other.m_taps), m_sincTableSize(other.m_sincTableSize),
      m_cutoff(other.m_cutoff), m_sinc(other.m_sinc), m_window(other.m_window), m_tableStorage(other.m_tableStorage),
      m_kernelSize(other.m_kernelSize), m_kernel(other.m_kernel), m_kernelStorage(other.m_kernelStorage),
      m_history(other.m_history), m_ringStorage(other.m_ringStorage), m_ringSize(other.m_ringSize),
      m_ringMask(other.m_ringMask), m_tableStep(other.m_tableStep), m_gain(other.m_gain),
      m_increment(other.m_increment), m_readPos(other.m_readPos), m_writeCount(other.m_writeCount),
      m_fraction(other.m_fraction), m_flags(other.m_flags), m_ownsBuffers(other.m_ownsBuffers)
{
    Repoint(other);
}

ZCOnTheFlySRC& ZCOnTheFlySRC::operator=(const ZCOnTheFlySRC& other)
{
    if (this == &other)
        return *this;
    SetError(other.GetError());
    m_outRoutine = other.m_outRoutine;
    m_inputRate = other.m_inputRate;
    m_outputRate = other.m_outputRate;
    m_channels = other.m_channels;
    m_halfLength = other.m_halfLength;
    m_inputLatency = other.m_inputLatency;
    m_taps = other.m_taps;
    m_sincTableSize = other.m_sincTableSize;
    m_cutoff = other.m_cutoff;
    m_sinc = other.m_sinc;
    m_window = other.m_window;
    m_tableStorage = other.m_tableStorage;
    m_kernelSize = other.m_kernelSize;
    m_kernel = other.m_kernel;
    m_kernelStorage = other.m_kernelStorage;
    m_history = other.m_history;
    m_ringStorage = other.m_ringStorage;
    m_ringSize = other.m_ringSize;
    m_ringMask = other.m_ringMask;
    m_tableStep = other.m_tableStep;
    m_gain = other.m_gain;
    m_increment = other.m_increment;
    m_readPos = other.m_readPos;
    m_writeCount = other.m_writeCount;
    m_fraction = other.m_fraction;
    m_flags = other.m_flags;
    m_ownsBuffers = other.m_ownsBuffers;
    Repoint(other);
    return *this;
}

ZCOnTheFlySRC::~ZCOnTheFlySRC()
{
    Dispose();
}

// A copy's tables and ring are its own when the source owned them; caller
// buffers are shared.
void ZCOnTheFlySRC::Repoint(const ZCOnTheFlySRC& other)
{
    if (!other.m_ownsBuffers || !other.m_sinc)
        return;
    m_sinc = m_tableStorage.data();
    m_window = m_sinc + m_sincTableSize;
    m_history = m_ringStorage.data();
    if (other.m_kernel)
        m_kernel = m_kernelStorage.data();
}

int ZCOnTheFlySRC::SetFilter(int inputRate, int outputRate, int& halfLength, E_SRC_Flags flags, E_SRC_Flags& stored)
{
    stored = flags;
    const int lo = std::min(inputRate, outputRate);
    const int hi = std::max(inputRate, outputRate);
    int base;
    if (outputRate <= 44100 && flags == 1)
        base = 201;
    else if (flags == 2)
        base = 33;
    else if (lo <= 48000)
        base = 101;
    else if (lo <= 90000)
        base = 47;
    else
        base = 33;
    const double taps = double(base) * double(hi) / double(lo) + 0.5;
    // Beyond the longest filter served, report one more so the request is refused.
    halfLength = taps > 2.0 * kMaxHalfLength + 2.0 ? kMaxHalfLength + 1 : static_cast<int>(taps) / 2;
    return 0;
}

void ZCOnTheFlySRC::ComputeDimensions()
{
    m_inputLatency = m_halfLength + 16;
    m_taps = 2 * m_halfLength + 1;
    m_sincTableSize = (m_halfLength + 1) * 1000;
    m_cutoff = CalcCutoffCorrection(m_inputRate, m_outputRate);
    m_kernelSize = TableStep(m_inputRate, m_outputRate) * m_taps;
    // The filter span plus the initial lead (2*half + 18 frames) and the newest
    // frame must not wrap onto each other.
    m_ringSize = kSlotsPerFrame * std::max(kMinRingFrames, NextPowerOfTwo(2 * m_halfLength + 19));
}

// Stores the request and computes its dimensions; refuses what cannot be served.
int ZCOnTheFlySRC::CheckRequest(int inputRate, int outputRate, E_SRC_Flags flags, int channels)
{
    m_flags = flags;
    if (inputRate <= 0 || outputRate <= 0 || channels < 1 || channels > kMaxChannels)
        return eOutOfRangeNumber;
    m_inputRate = inputRate;
    m_outputRate = outputRate;
    m_channels = channels;
    SetFilter(inputRate, outputRate, m_halfLength, flags, m_flags);
    ComputeDimensions();
    // Below 2 kHz the guard band swallows the whole passband (a cutoff of 0 or less).
    if (m_halfLength > kMaxHalfLength || m_cutoff <= 0.0)
        return eOutOfRangeNumber;
    return eNoErr;
}

double ZCOnTheFlySRC::CalcCutoffCorrection(int rate1, int rate2)
{
    const int r = std::min(rate1, rate2);
    double guard;
    if (r >= 90000)
        guard = 16000.0;
    else if (r >= 64000)
        guard = 10000.0;
    else if (r >= 48000)
        guard = 2000.0;
    else
        guard = 1000.0;
    const double half = r / 2.0;
    return (half - guard) / half;
}

void ZCOnTheFlySRC::CalcTable(double* table, int n) const
{
    table[0] = 1.0;
    const double a = m_cutoff * kPi / 1000.0;
    double x = 0.0;
    for (int i = 1; i < n; ++i) {
        x += a;
        table[i] = std::sin(x) / x;
    }
}

// Sinc table entries per input sample: 1000, fewer when the output rate is lower.
int ZCOnTheFlySRC::TableStep(int inputRate, int outputRate)
{
    const double ratio = double(outputRate) / double(inputRate);
    return ratio < 1.0 ? static_cast<int>(1000.0 / (1.0 / ratio) + 0.5) : 1000;
}

// The window times the sinc at every tap of every phase, as the filter would
// multiply them, so that one output reads one contiguous row: for phase c the
// pairs (older tap i, newer tap i) for i below half, then the centre tap.
void ZCOnTheFlySRC::CalcKernel()
{
    const int h = m_halfLength;
    const int step = TableStep(m_inputRate, m_outputRate);
    for (int c = 0; c < step; ++c) {
        double* k = m_kernel + static_cast<size_t>(c) * m_taps;
        for (int i = 0; i < h; ++i) {
            const int idx = (h - i) * step;
            k[2 * i] = m_window[i] * m_sinc[idx + c];
            k[2 * i + 1] = m_window[i] * m_sinc[idx - c];
        }
        k[2 * h] = m_window[h] * m_sinc[c];
    }
}

void ZCOnTheFlySRC::CalcWindow(double* window, int n)
{
    const float* k = KaiserTable();
    window[n - 1] = 1.0;
    for (int i = 0; i <= n - 2; ++i) {
        const int idx = std::min(kKaiserSize - 1, static_cast<int>(double(i) * kKaiserSize / double(n - 1) + 0.5));
        window[i] = k[idx];
    }
}

void ZCOnTheFlySRC::ChooseRoutine()
{
    if (m_kernel) {
        static constexpr OutRoutine kByKernel[kMaxChannels] = {
            &ZCOnTheFlySRC::OutSampleByKernel<1>, &ZCOnTheFlySRC::OutSampleByKernel<2>,
            &ZCOnTheFlySRC::OutSampleByKernel<3>, &ZCOnTheFlySRC::OutSampleByKernel<4>,
            &ZCOnTheFlySRC::OutSampleByKernel<5>, &ZCOnTheFlySRC::OutSampleByKernel<6>,
            &ZCOnTheFlySRC::OutSampleByKernel<7>, &ZCOnTheFlySRC::OutSampleByKernel<8>};
        m_outRoutine = kByKernel[m_channels - 1];
        return;
    }
    switch (m_channels) {
    case 1:
        m_outRoutine = &ZCOnTheFlySRC::OutSample1;
        break;
    case 2:
        m_outRoutine = &ZCOnTheFlySRC::OutSample2;
        break;
    case 3:
        m_outRoutine = &ZCOnTheFlySRC::OutSample3;
        break;
    case 4:
        m_outRoutine = &ZCOnTheFlySRC::OutSample4;
        break;
    default:
        m_outRoutine = &ZCOnTheFlySRC::OutSampleN;
        break;
    }
}

int ZCOnTheFlySRC::Init(int inputRate, int outputRate, E_SRC_Flags flags, int channels)
{
    if (IsValid() && inputRate == m_inputRate && outputRate == m_outputRate && flags == m_flags &&
        channels == m_channels) {
        InitFilter();
        return eNoErr;
    }
    Dispose();
    if (const int err = CheckRequest(inputRate, outputRate, flags, channels)) {
        Fail(err);
        return err;
    }
    const int err = Detail::NoThrowCode(
        [&] {
            m_tableStorage.resize(static_cast<size_t>(m_halfLength + 1) * 1001);
            m_ringStorage.assign(static_cast<size_t>(m_ringSize), 0.0f);
            if (m_kernelSize <= kMaxOwnedKernelSize)
                m_kernelStorage.resize(static_cast<size_t>(m_kernelSize));
            else
                m_kernelStorage = std::vector<double>();
            return eNoErr;
        },
        []() noexcept { return eMemOutOfMemory; });
    if (err != eNoErr) {
        Fail(err);
        return err;
    }
    return Start(m_tableStorage.data(), m_tableStorage.data() + m_sincTableSize, m_ringStorage.data(),
                 m_kernelStorage.empty() ? nullptr : m_kernelStorage.data(), true);
}

int ZCOnTheFlySRC::InitPreallocated(int inputRate, int outputRate, E_SRC_Flags flags, int channels, double* sincTable,
                                    double* windowTable, float* ring, int ringSize, double* kernelTable)
{
    if (!sincTable || !windowTable || !ring) {
        SetError(eMemNullPointer);
        return eMemNullPointer;
    }
    Dispose();
    if (const int err = CheckRequest(inputRate, outputRate, flags, channels)) {
        Fail(err);
        return err;
    }
    // GetRingSize() now states what the caller must provide.
    if (ringSize < m_ringSize) {
        Fail(eMemBuffTooShort);
        return eMemBuffTooShort;
    }
    return Start(sincTable, windowTable, ring, kernelTable, false);
}

// Fills the tables the converter computes from and makes it ready.
int ZCOnTheFlySRC::Start(double* sinc, double* window, float* ring, double* kernel, bool owned)
{
    m_sinc = sinc;
    m_window = window;
    m_history = ring;
    m_kernel = kernel;
    m_ringMask = m_ringSize - 1;
    m_ownsBuffers = owned;
    CalcWindow(m_window, m_halfLength + 1);
    CalcTable(m_sinc, m_sincTableSize);
    if (m_kernel)
        CalcKernel();
    ChooseRoutine();
    SetError(eNoErr);
    InitFilter();
    return eNoErr;
}

// A refused request keeps its dimensions (the sizes it would need) but no
// buffers and no channels, so nothing streams.
void ZCOnTheFlySRC::Fail(int err)
{
    SetError(err);
    m_channels = 0;
    m_outRoutine = &ZCOnTheFlySRC::OutSilence;
}

void ZCOnTheFlySRC::InitFilter()
{
    if (m_inputRate <= 0 || m_outputRate <= 0)
        return;
    const double ratio = double(m_outputRate) / double(m_inputRate);
    m_tableStep = TableStep(m_inputRate, m_outputRate);
    m_gain = ratio < 1.0 ? m_cutoff * ratio : m_cutoff;
    if (m_history)
        std::fill(m_history, m_history + m_ringSize, 0.0f);
    m_readPos = 0;
    m_writeCount = m_taps + 16;
    m_fraction = 0.0;
    m_increment = double(m_inputRate) / double(m_outputRate);
}

void ZCOnTheFlySRC::Dispose()
{
    SetError(eSomeThingNotInitailzed);
    m_outRoutine = &ZCOnTheFlySRC::OutSilence;
    m_inputRate = m_outputRate = m_channels = 0;
    m_halfLength = m_inputLatency = m_taps = m_sincTableSize = 0;
    m_cutoff = 0.0;
    m_sinc = m_window = nullptr;
    m_kernel = nullptr;
    m_kernelSize = 0;
    m_history = nullptr;
    m_ringSize = m_ringMask = 0;
    m_tableStep = 0;
    m_gain = m_increment = m_fraction = 0.0;
    m_readPos = m_writeCount = 0;
    m_flags = static_cast<E_SRC_Flags>(-1);
    m_ownsBuffers = false;
}

int ZCOnTheFlySRC::GetOutputLatency() const
{
    if (m_inputRate == m_outputRate)
        return m_halfLength + 16;
    if (m_inputRate <= 0)
        return 0;
    return static_cast<int>(std::ceil(double(m_outputRate) / double(m_inputRate) * 3.0 * (m_halfLength + 16)));
}

int ZCOnTheFlySRC::RateConvertLength(int n) const
{
    if (m_inputRate == m_outputRate)
        return n;
    if (m_inputRate <= 0)
        return 0;
    return static_cast<int>(std::ceil(double(m_outputRate) / double(m_inputRate) * (n + 2.0 * m_inputLatency)));
}

int ZCOnTheFlySRC::RateUnConvertLength(int n) const
{
    if (m_inputRate == m_outputRate)
        return n;
    if (m_outputRate <= 0)
        return 0;
    return static_cast<int>(std::ceil(double(m_inputRate) / double(m_outputRate) * n)) - 2 * m_inputLatency;
}

void ZCOnTheFlySRC::Advance(int& pending)
{
    const double t = m_increment + m_fraction;
    const double m = std::floor(t);
    m_fraction = t - m;
    const int frames = static_cast<int>(m);
    m_readPos = (m_readPos + kSlotsPerFrame * frames) & m_ringMask;
    m_writeCount -= frames;
    pending = frames;
}

// y = sum over the taps of window * sinc * x at the fractional position, in
// double, times the gain. Two partial sums per channel shorten the add chain.
template <int C, bool Wrap> void ZCOnTheFlySRC::Filter(double* acc) const
{
    const int h = m_halfLength;
    const int step = m_tableStep;
    const int c = static_cast<int>(step * m_fraction);
    const double* S = m_sinc;
    const double* W = m_window;
    const float* ring = m_history;
    const int base = m_readPos;
    const int mask = m_ringMask;
    const int channels = C > 0 ? C : m_channels;
    auto frame = [&](int k) -> const float* {
        if constexpr (Wrap)
            return ring + ((base + kSlotsPerFrame * k) & mask);
        else
            return ring + base + kSlotsPerFrame * k;
    };
    double a[kMaxChannels] = {};
    double b[kMaxChannels] = {};
    for (int i = 0; i < h; ++i) {
        const int idx = (h - i) * step;
        const double w = W[i];
        const double s1 = w * S[idx + c];
        const double s2 = w * S[idx - c];
        const float* xa = frame(i);
        const float* xb = frame(2 * h - i);
        for (int ch = 0; ch < channels; ++ch) {
            a[ch] += s1 * xa[ch];
            b[ch] += s2 * xb[ch];
        }
    }
    const double sc = W[h] * S[c];
    const float* xm = frame(h);
    for (int ch = 0; ch < channels; ++ch)
        acc[ch] = (a[ch] + b[ch] + sc * xm[ch]) * m_gain;
}

// The same sums from the phase-major kernel: one row read front to back.
// Mono keeps its two partial sums as the two lanes of one vector.
template <int C, bool Wrap> void ZCOnTheFlySRC::FilterByKernel(double* acc) const
{
    const int h = m_halfLength;
    const int c = static_cast<int>(m_tableStep * m_fraction);
    const double* k = m_kernel + static_cast<size_t>(c) * m_taps;
    const float* ring = m_history;
    const int base = m_readPos;
    const int mask = m_ringMask;
    auto frame = [&](int j) -> const float* {
        if constexpr (Wrap)
            return ring + ((base + kSlotsPerFrame * j) & mask);
        else
            return ring + base + kSlotsPerFrame * j;
    };
    using Pair = double __attribute__((vector_size(16)));
    static_assert(kSlotsPerFrame % 2 == 0 && C <= kSlotsPerFrame);
    if constexpr (C == 1) {
        Pair ab = {0.0, 0.0};
        for (int i = 0; i < h; ++i) {
            Pair s;
            std::memcpy(&s, k + 2 * i, sizeof(s));
            const Pair x = {double(frame(i)[0]), double(frame(2 * h - i)[0])};
            ab += s * x;
        }
        acc[0] = (ab[0] + ab[1] + k[2 * h] * frame(h)[0]) * m_gain;
    } else {
        // Channels in pairs, lane by lane the same sums; an odd last pair
        // reads the frame's unused slot, whose lane is dropped.
        constexpr int P = (C + 1) / 2;
        Pair a[P] = {};
        Pair b[P] = {};
        for (int i = 0; i < h; ++i) {
            const Pair s1 = {k[2 * i], k[2 * i]};
            const Pair s2 = {k[2 * i + 1], k[2 * i + 1]};
            const float* xa = frame(i);
            const float* xb = frame(2 * h - i);
            // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 4
            for (int p = 0; p < P; ++p) {
                const Pair va = {double(xa[2 * p]), double(xa[2 * p + 1])};
                const Pair vb = {double(xb[2 * p]), double(xb[2 * p + 1])};
                a[p] += s1 * va;
                b[p] += s2 * vb;
            }
        }
        const double sc = k[2 * h];
        const float* xm = frame(h);
        for (int ch = 0; ch < C; ++ch)
            acc[ch] = (a[ch / 2][ch % 2] + b[ch / 2][ch % 2] + sc * xm[ch]) * m_gain;
    }
}

template <int C> void ZCOnTheFlySRC::OutSampleByKernel(int& pending, float* out)
{
    double acc[C];
    if (m_readPos + kSlotsPerFrame * 2 * m_halfLength < m_ringSize)
        FilterByKernel<C, false>(acc);
    else
        FilterByKernel<C, true>(acc);
    for (int ch = 0; ch < C; ++ch)
        out[ch] = static_cast<float>(acc[ch]);
    Advance(pending);
}

template <int C> void ZCOnTheFlySRC::OutSampleFixed(int& pending, float* out)
{
    double acc[kMaxChannels];
    if (m_readPos + kSlotsPerFrame * 2 * m_halfLength < m_ringSize)
        Filter<C, false>(acc);
    else
        Filter<C, true>(acc);
    const int channels = C > 0 ? C : m_channels;
    for (int ch = 0; ch < channels; ++ch)
        out[ch] = static_cast<float>(acc[ch]);
    Advance(pending);
}

void ZCOnTheFlySRC::OutSample1(int& pending, float* out)
{
    OutSampleFixed<1>(pending, out);
}

void ZCOnTheFlySRC::OutSample2(int& pending, float* out)
{
    OutSampleFixed<2>(pending, out);
}

void ZCOnTheFlySRC::OutSample3(int& pending, float* out)
{
    OutSampleFixed<3>(pending, out);
}

void ZCOnTheFlySRC::OutSample4(int& pending, float* out)
{
    OutSampleFixed<4>(pending, out);
}

void ZCOnTheFlySRC::OutSampleN(int& pending, float* out)
{
    OutSampleFixed<0>(pending, out);
}

// Before initialisation there is no history: answer silence and ask for one frame.
void ZCOnTheFlySRC::OutSilence(int& pending, float* out)
{
    std::fill(out, out + m_channels, 0.0f);
    pending = 1;
}

void ZCOnTheFlySRC::Convert(const float* in, float* out, int count, int* latency)
{
    // The one-shot form is mono: a wider converter would write past `out`.
    if (!IsValid() || m_channels != 1 || !m_history)
        return;
    count = std::max(count, 0);
    const int limit = m_inputRate == m_outputRate ? count : RateConvertLength(count);
    int produced = 0;
    int pending = 0;
    auto push = [&](float x) {
        ReadSample(x);
        while (produced < limit && pending == 0) {
            OutSample(pending, out + produced);
            ++produced;
        }
        --pending;
    };
    for (int i = 0; i < count; ++i)
        push(in[i]);
    for (int i = 0; i < 2 * m_inputLatency; ++i)
        push(0.0f);
    if (latency)
        *latency = static_cast<int>(std::round((m_inputLatency + 2) * double(m_outputRate) / double(m_inputRate)));
}

int RateConvertFIR(const float* in, float* out, int count, int inputRate, int outputRate, E_SRC_Flags flags,
                   int* latency, double* sincTable, double* windowTable, float* ring)
{
    ZCOnTheFlySRC src;
    const int state = sincTable ? src.InitPreallocated(inputRate, outputRate, flags, 1, sincTable, windowTable, ring)
                                : src.Init(inputRate, outputRate, flags, 1);
    if (state == eNoErr)
        src.Convert(in, out, count, latency);
    src.Dispose();
    return state;
}

int SampleRateConvertLength(int n, int inputRate, int outputRate, E_SRC_Flags flags)
{
    return ZCOnTheFlySRC(inputRate, outputRate, flags).RateConvertLength(n);
}

TOLVA_END_NAMESPACE
