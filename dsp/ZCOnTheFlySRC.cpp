/*
 * Converts the sample rate of streamed audio with a windowed-sinc filter. A request is checked and
 * turned into dimensions, then Init supplies its own buffers or InitPreallocated the caller's;
 * both meet in Start, which fills the tables, picks an output routine and resets the stream. From
 * then on frames are fed into a per-channel history, and each output reports through pending how
 * many new frames it needs before the next. Outputs come from a precomputed float kernel if there
 * is one, otherwise from the double tables. Convert runs this loop over a whole mono buffer.
 */
#include "dsp/ZCOnTheFlySRC.h"

#include "dsp/ZCOnTheFlySRCKernels.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kKaiserSize = 5000;
constexpr int kMinRingFrames = ZCOnTheFlySRC::kDefaultRingSize / ZCOnTheFlySRC::kSlotsPerFrame;
// Kernel rows start on a cache line and hold whole vectors.
constexpr int kRowAlign = 16;

double BesselI0(double x)
{
    // Power series in q = x * x / 4. Each term comes from the last by q / k^2, so no factorial is
    // formed, and the loop ends once a term is too small to change the sum.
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
    // Built on first use, and C++ guarantees a single initialisation even when several threads
    // arrive together. That first call pays for 5000 Bessel series.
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

// Computes dimensions only, for callers that want lengths: no buffers are set and the
// not-initialised error stays in place.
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

ZCOnTheFlySRC::ZCOnTheFlySRC(const ZCOnTheFlySRC& other) : ZUValidatable(other)
{
    *this = other;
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
    m_kernelStride = other.m_kernelStride;
    m_kernel = other.m_kernel;
    m_kernelStorage = other.m_kernelStorage;
    m_dot = other.m_dot;
    m_history = other.m_history;
    m_ringStorage = other.m_ringStorage;
    m_ringSize = other.m_ringSize;
    m_ringCapacity = other.m_ringCapacity;
    m_frameCapacity = other.m_frameCapacity;
    m_tableStep = other.m_tableStep;
    m_gain = other.m_gain;
    m_increment = other.m_increment;
    m_readPos = other.m_readPos;
    m_writeCount = other.m_writeCount;
    m_fraction = other.m_fraction;
    m_flags = other.m_flags;
    m_ownsBuffers = other.m_ownsBuffers;
    // Must come after the vectors are copied: the pointers taken over above still aim at the
    // source's storage.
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
    // Mirrors the layout made by Init, the sinc table first and the window directly after it. The
    // kernel keeps the source's offset, because the vector copy left its rows at that distance
    // from the start.
    m_sinc = m_tableStorage.data();
    m_window = m_sinc + m_sincTableSize;
    m_history = m_ringStorage.data();
    if (other.m_kernel)
        m_kernel = m_kernelStorage.data() + (other.m_kernel - other.m_kernelStorage.data());
}

// Picks a base length by flag and rate, then widens it by hi / lo. For 44100 to 48000 with a flag
// other than 1 or 2, 101 * 48000 / 44100 + 0.5 = 110.4 truncates to 110, a half-length of 55.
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
    // These sizes build on the half-length, so SetFilter must run first. A half-length of 55 gives
    // 111 taps, 56000 sinc entries and kernel rows padded to 112 floats.
    m_inputLatency = m_halfLength + 16;
    m_taps = 2 * m_halfLength + 1;
    m_sincTableSize = (m_halfLength + 1) * 1000;
    m_cutoff = CalcCutoffCorrection(m_inputRate, m_outputRate);
    m_kernelStride = (m_taps + kRowAlign - 1) / kRowAlign * kRowAlign;
    m_kernelSize = TableStep(m_inputRate, m_outputRate) * m_kernelStride;
    // The filter span plus the initial lead (2*half + 18 frames) and the newest
    // frame must not wrap onto each other.
    m_ringSize = kSlotsPerFrame * std::max(kMinRingFrames, NextPowerOfTwo(2 * m_halfLength + 19));
}

// Stores the request and computes its dimensions; refuses what cannot be served.
int ZCOnTheFlySRC::CheckRequest(int inputRate, int outputRate, E_SRC_Flags flags, int channels)
{
    m_flags = flags;
    // Tested before anything below divides by the rates.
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
    // Cutoff as a fraction of half the lower rate: 44100 gives (22050 - 1000) / 22050 = 0.9546.
    return (half - guard) / half;
}

void ZCOnTheFlySRC::CalcTable(double* table, int n) const
{
    // The limit of sin(x) / x at 0, set by hand because the formula would divide by zero.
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
    // A smaller step walks the same table more slowly, which stretches the sinc and lowers its
    // cutoff to suit the output rate: 96000 to 48000 gives 500.
    return ratio < 1.0 ? static_cast<int>(1000.0 / (1.0 / ratio) + 0.5) : 1000;
}

double ZCOnTheFlySRC::Gain() const
{
    const double ratio = double(m_outputRate) / double(m_inputRate);
    // A stretched sinc has more taps adding up, so the gain shrinks by the same ratio to hold the
    // level.
    return ratio < 1.0 ? m_cutoff * ratio : m_cutoff;
}

// The coefficient of every tap of every phase, window times sinc times gain,
// so that one output is one row against the history: frame j of the span has
// coefficient j, the older half first, then the centre, then the newer half.
void ZCOnTheFlySRC::CalcKernel()
{
    const int h = m_halfLength;
    const int step = TableStep(m_inputRate, m_outputRate);
    const double gain = Gain();
    // c is the fractional position in units of 1 / step of a frame. It moves the older half c
    // entries away from the centre and the newer half c entries towards it. In the inner loop idx
    // is at least step and c at most step - 1, so idx - c stays above 0.
    for (int c = 0; c < step; ++c) {
        float* k = m_kernel + static_cast<size_t>(c) * m_kernelStride;
        for (int i = 0; i < h; ++i) {
            const int idx = (h - i) * step;
            k[i] = static_cast<float>(m_window[i] * m_sinc[idx + c] * gain);
            k[2 * h - i] = static_cast<float>(m_window[i] * m_sinc[idx - c] * gain);
        }
        k[h] = static_cast<float>(m_window[h] * m_sinc[c] * gain);
        // Zero padding means a routine that reads the full row adds nothing from it.
        std::fill(k + m_taps, k + m_kernelStride, 0.0f);
    }
}

void ZCOnTheFlySRC::CalcWindow(double* window, int n)
{
    const float* k = KaiserTable();
    // Written directly because the Kaiser table stops short of the centre. With n = 1 the loop
    // does not run, so n - 1 is never a zero divisor.
    window[n - 1] = 1.0;
    for (int i = 0; i <= n - 2; ++i) {
        const int idx = std::min(kKaiserSize - 1, static_cast<int>(double(i) * kKaiserSize / double(n - 1) + 0.5));
        window[i] = k[idx];
    }
}

void ZCOnTheFlySRC::ChooseRoutine()
{
    // Chosen once at start, so an output call need not test for a kernel or the channel count. A
    // kernel takes precedence over the double-precision routines.
    if (m_kernel) {
        m_dot = SRCKernels::Best(m_channels);
        m_outRoutine = &ZCOnTheFlySRC::OutSampleByKernel;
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
    // An unchanged request keeps its tables and buffers and only restarts the stream with a
    // cleared history.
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
            // Holds (half + 1) * 1000 sinc entries followed by half + 1 window values.
            m_tableStorage.resize(static_cast<size_t>(m_halfLength + 1) * 1001);
            m_ringStorage.assign(static_cast<size_t>(m_ringSize), 0.0f);
            // Room to start the rows on a cache line.
            if (m_kernelSize <= kMaxOwnedKernelSize)
                m_kernelStorage.resize(static_cast<size_t>(m_kernelSize) + kRowAlign);
            else
                m_kernelStorage = std::vector<float>();
            return eNoErr;
        },
        []() noexcept { return eMemOutOfMemory; });
    if (err != eNoErr) {
        Fail(err);
        return err;
    }
    float* kernel = nullptr;
    // Empty storage means the kernel was too large to own; kernel stays null and the table
    // routines are used.
    if (!m_kernelStorage.empty()) {
        const auto address = reinterpret_cast<uintptr_t>(m_kernelStorage.data());
        const uintptr_t line = kRowAlign * sizeof(float);
        // Floats to skip to the next 64-byte boundary: an address 16 bytes past one needs 48
        // bytes, or 12 floats. The outer remainder makes an aligned address skip none.
        kernel = m_kernelStorage.data() + ((line - address % line) % line) / sizeof(float);
    }
    return Start(m_tableStorage.data(), m_tableStorage.data() + m_sincTableSize, m_ringStorage.data(), m_ringSize,
                 kernel, true);
}

// The buffers stay the caller's and must outlive their use here. kernelTable may be null, which
// selects the double-precision tables; otherwise it needs room for m_kernelSize floats.
int ZCOnTheFlySRC::InitPreallocated(int inputRate, int outputRate, E_SRC_Flags flags, int channels, double* sincTable,
                                    double* windowTable, float* ring, int ringSize, float* kernelTable)
{
    // Checked before Dispose, so a null pointer leaves the earlier setup in place and changes only
    // the error state.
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
    return Start(sincTable, windowTable, ring, ringSize, kernelTable, false);
}

// Fills the tables the converter computes from and makes it ready.
int ZCOnTheFlySRC::Start(double* sinc, double* window, float* ring, int ringCapacity, float* kernel, bool owned)
{
    m_sinc = sinc;
    m_window = window;
    m_history = ring;
    m_kernel = kernel;
    m_ringCapacity = ringCapacity;
    // A caller's ring may be larger than required; all of it is used, split into one equal block
    // for each channel.
    m_frameCapacity = ringCapacity / m_channels;
    m_ownsBuffers = owned;
    // The order matters: CalcKernel multiplies window and sinc values, ChooseRoutine looks at
    // m_kernel, and InitFilter clears the ring through the pointer and capacity set above.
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
    m_tableStep = TableStep(m_inputRate, m_outputRate);
    m_gain = Gain();
    if (m_history)
        std::fill(m_history, m_history + m_ringCapacity, 0.0f);
    m_readPos = 0;
    // The lead puts the write end past the filter span, so the first outputs are computed from the
    // cleared history.
    m_writeCount = m_taps + 16;
    m_fraction = 0.0;
    m_increment = double(m_inputRate) / double(m_outputRate);
}

void ZCOnTheFlySRC::Dispose()
{
    // Drops the pointers but not the storage vectors, so a later Init can reuse their memory.
    // OutSilence replaces the routine so that an output call does not follow a cleared pointer.
    SetError(eSomeThingNotInitailzed);
    m_outRoutine = &ZCOnTheFlySRC::OutSilence;
    m_inputRate = m_outputRate = m_channels = 0;
    m_halfLength = m_inputLatency = m_taps = m_sincTableSize = 0;
    m_cutoff = 0.0;
    m_sinc = m_window = nullptr;
    m_kernel = nullptr;
    m_kernelSize = m_kernelStride = 0;
    m_dot = nullptr;
    m_history = nullptr;
    m_ringSize = m_ringCapacity = m_frameCapacity = 0;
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
    // Counts the 2 * m_inputLatency zeros that Convert appends as well as the input. With a
    // half-length of 55, 1000 frames from 44100 to 48000 give ceil(1.0884 * 1142) = 1243.
    return static_cast<int>(std::ceil(double(m_outputRate) / double(m_inputRate) * (n + 2.0 * m_inputLatency)));
}

int ZCOnTheFlySRC::RateUnConvertLength(int n) const
{
    if (m_inputRate == m_outputRate)
        return n;
    if (m_outputRate <= 0)
        return 0;
    // The rounding up can overshoot the original length: the 1243 from above gives 1143 - 142 =
    // 1001. A small n gives a negative result.
    return static_cast<int>(std::ceil(double(m_inputRate) / double(m_outputRate) * n)) - 2 * m_inputLatency;
}

void ZCOnTheFlySRC::Advance(int& pending)
{
    // With an increment of 0.91875 and a fraction of 0.5, t = 1.41875: one frame forward and
    // 0.41875 left over. When no whole frame is passed, pending is 0 and the next output uses the
    // same frames.
    const double t = m_increment + m_fraction;
    // t is not negative: truncation is the floor.
    const int frames = static_cast<int>(t);
    m_fraction = t - frames;
    m_readPos += frames;
    // Lowered by what the read position gained, so the write end stays in place.
    m_writeCount -= frames;
    pending = frames;
}

// Moves each channel's frames from the read position on to the front of its
// block: the filter span and every frame written after it. A caller that
// pushed more than the block holds loses the oldest frames.
void ZCOnTheFlySRC::MakeRoom()
{
    const int span = 2 * m_halfLength + 1;
    int keep = std::max(m_writeCount + 1, span);
    // Capping keep at one less than the block leaves a free slot for the next frame. Moving the
    // read position on by drop discards the oldest frames.
    if (keep > m_frameCapacity - 1) {
        const int drop = keep - (m_frameCapacity - 1);
        m_readPos += drop;
        m_writeCount -= drop;
        keep = m_frameCapacity - 1;
    }
    // The read position may already lie past the block; nothing is moved then, and the kept range
    // is zeroed.
    const int present = std::clamp(m_frameCapacity - m_readPos, 0, keep);
    for (int ch = 0; ch < m_channels; ++ch) {
        float* block = m_history + static_cast<size_t>(ch) * m_frameCapacity;
        if (present > 0)
            std::memmove(block, block + m_readPos, sizeof(float) * size_t(present));
        std::fill(block + present, block + keep, 0.0f);
    }
    m_readPos = 0;
}

// y = sum over the taps of window * sinc * x at the fractional position, in
// double, times the gain. Two partial sums per channel shorten the add chain.
template <int C> void ZCOnTheFlySRC::Filter(double* acc) const
{
    const int h = m_halfLength;
    const int step = m_tableStep;
    // The cap holds c to the last phase, step - 1; idx - c below relies on this to stay positive.
    const int c = std::min(static_cast<int>(step * m_fraction), step - 1);
    const double* S = m_sinc;
    const double* W = m_window;
    const float* x = m_history + m_readPos;
    const size_t stride = size_t(m_frameCapacity);
    // C fixes the channel count at compile time for one to four channels; C = 0 reads it at run
    // time.
    const int channels = C > 0 ? C : m_channels;
    double a[kMaxChannels] = {};
    double b[kMaxChannels] = {};
    for (int i = 0; i < h; ++i) {
        const int idx = (h - i) * step;
        const double w = W[i];
        const double s1 = w * S[idx + c];
        const double s2 = w * S[idx - c];
        for (int ch = 0; ch < channels; ++ch) {
            // ch * stride selects a channel's block; i walks forward from the oldest frame of the
            // span while 2 * h - i walks back from the newest.
            a[ch] += s1 * x[ch * stride + i];
            b[ch] += s2 * x[ch * stride + 2 * h - i];
        }
    }
    const double sc = W[h] * S[c];
    for (int ch = 0; ch < channels; ++ch)
        acc[ch] = (a[ch] + b[ch] + sc * x[ch * stride + h]) * m_gain;
}

// The same filter from the phase-major kernel, in single precision.
void ZCOnTheFlySRC::OutSampleByKernel(int& pending, float* out)
{
    // The span's newest frame is at m_readPos + 2 * m_halfLength. Once that would leave the
    // channel's block, the history has to move to the front before it is read.
    if (m_readPos + 2 * m_halfLength >= m_frameCapacity)
        MakeRoom();
    const int c = std::min(static_cast<int>(m_tableStep * m_fraction), m_tableStep - 1);
    m_dot(m_kernel + static_cast<size_t>(c) * m_kernelStride, m_history + m_readPos, m_frameCapacity, m_channels,
          m_taps, out);
    Advance(pending);
}

template <int C> void ZCOnTheFlySRC::OutSampleFixed(int& pending, float* out)
{
    if (m_readPos + 2 * m_halfLength >= m_frameCapacity)
        MakeRoom();
    double acc[kMaxChannels];
    Filter<C>(acc);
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
    // The most samples written, so out must have room for this many.
    const int limit = m_inputRate == m_outputRate ? count : RateConvertLength(count);
    int produced = 0;
    int pending = 0;
    auto push = [&](float x) {
        ReadSample(x);
        // Outputs are made while no input is owed. At 96000 to 48000 an output sets pending to 2,
        // the decrement leaves 1, and the next frame brings it to 0 without an output: one output
        // for two inputs. At the reverse ratio each frame yields two.
        while (produced < limit && pending == 0) {
            OutSample(pending, out + produced);
            ++produced;
        }
        --pending;
    };
    for (int i = 0; i < count; ++i)
        push(in[i]);
    // Zeros push the last input frames through the filter delay; the limit still bounds the
    // output.
    for (int i = 0; i < 2 * m_inputLatency; ++i)
        push(0.0f);
    if (latency)
        *latency = static_cast<int>(std::round((m_inputLatency + 2) * double(m_outputRate) / double(m_inputRate)));
}

int RateConvertFIR(const float* in, float* out, int count, int inputRate, int outputRate, E_SRC_Flags flags,
                   int* latency, double* sincTable, double* windowTable, float* ring)
{
    ZCOnTheFlySRC src;
    // A null sincTable selects the converter's own memory. Otherwise all three buffers are needed,
    // and InitPreallocated refuses a null among them.
    const int state = sincTable ? src.InitPreallocated(inputRate, outputRate, flags, 1, sincTable, windowTable, ring)
                                : src.Init(inputRate, outputRate, flags, 1);
    // After a failed setup out and latency are left untouched and the caller gets the error code.
    if (state == eNoErr)
        src.Convert(in, out, count, latency);
    src.Dispose();
    return state;
}

int SampleRateConvertLength(int n, int inputRate, int outputRate, E_SRC_Flags flags)
{
    // The temporary computes dimensions only, so a length query builds no tables.
    return ZCOnTheFlySRC(inputRate, outputRate, flags).RateConvertLength(n);
}

TOLVA_END_NAMESPACE
