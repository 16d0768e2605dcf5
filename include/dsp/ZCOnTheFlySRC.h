#pragma once
// Streaming sample-rate converter: a Kaiser-windowed sinc evaluated at
// arbitrary fractional positions, for interleaved audio of 1 to 8 channels.

#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <cstddef>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// Filter-length selector: 1 = long filter when the output rate is at most
// 44100, 2 = short filter; any other value the default lengths.
enum E_SRC_Flags : int {
    eSRC_DefaultFilter = 0,
    eSRC_LongFilterToLowRates = 1,
    eSRC_ShortFilter = 2,
};

class TOLVA_API ZCOnTheFlySRC : public ZUValidatable {
public:
    // History budget per frame: the ring holds GetRingSize() / 8 frames of 8
    // channels, or more frames of fewer channels.
    static constexpr int kSlotsPerFrame = 8;
    static constexpr int kMaxChannels = 8;
    // Ring size (floats) the preallocated form assumes when the caller does not say.
    static constexpr int kDefaultRingSize = 4096;
    // Longest filter served: keeps the tables within a few tens of megabytes.
    static constexpr int kMaxHalfLength = 8192;
    // Largest phase-major kernel (floats) the converter builds for itself;
    // longer filters compute from the sinc table.
    static constexpr int kMaxOwnedKernelSize = 1 << 22;

    ZCOnTheFlySRC();
    // Computes the filter dimensions only: enough for the length queries.
    ZCOnTheFlySRC(int inputRate, int outputRate, E_SRC_Flags flags);
    ZCOnTheFlySRC(int inputRate, int outputRate, E_SRC_Flags flags, int channels);
    ZCOnTheFlySRC(const ZCOnTheFlySRC& other);
    ZCOnTheFlySRC& operator=(const ZCOnTheFlySRC& other);
    ~ZCOnTheFlySRC() override;

    // Both answer the state: 0 ready; -19 rates, channels or filter length out
    // of range; -4003 a null buffer; -4005 a ring shorter than GetRingSize();
    // -4009 the tables could not be allocated.
    int Init(int inputRate, int outputRate, E_SRC_Flags flags, int channels);
    // Uses the caller's tables: sinc of GetSincTableSize() doubles, window of
    // GetWindowSize() doubles, ring of ringSize floats, and, when given, the
    // kernel of GetKernelTableSize() floats, which makes the filter many times
    // faster (same filter, single precision). Allocates nothing.
    int InitPreallocated(int inputRate, int outputRate, E_SRC_Flags flags, int channels, double* sincTable,
                         double* windowTable, float* ring, int ringSize = kDefaultRingSize,
                         float* kernelTable = nullptr);
    void InitFilter();
    void Dispose();

    // Pushes one frame (mono sample or `channels` samples).
    void ReadSample(float sample)
    {
        if (!m_history)
            return;
        if (m_readPos + m_writeCount + 1 >= m_frameCapacity)
            MakeRoom();
        ++m_writeCount;
        m_history[m_readPos + m_writeCount] = sample;
    }
    void ReadSample(const float* frame)
    {
        if (!m_history)
            return;
        if (m_readPos + m_writeCount + 1 >= m_frameCapacity)
            MakeRoom();
        ++m_writeCount;
        float* slot = m_history + m_readPos + m_writeCount;
        for (int c = 0; c < m_channels; ++c)
            slot[c * m_frameCapacity] = frame[c];
    }
    // Writes one output frame; `pending` receives the number of input frames
    // to push before the next call.
    void OutSample(int& pending, float* out) { (this->*m_outRoutine)(pending, out); }

    int GetInputLatency() const { return m_inputLatency; }
    int GetOutputLatency() const;

    // One-shot mono conversion after Init; does not reset the filter state.
    void Convert(const float* in, float* out, int count, int* latency);
    int RateConvertLength(int n) const;
    int RateUnConvertLength(int n) const;
    static double CalcCutoffCorrection(int rate1, int rate2);

    // Dimensions of the filter the rates and flags ask for.
    int GetHalfLength() const { return m_halfLength; }
    int GetSincTableSize() const { return m_sincTableSize; }
    int GetWindowSize() const { return m_halfLength > 0 ? m_halfLength + 1 : 0; }
    // The windowed sinc times the gain for every phase, one row of the
    // 2 * half + 1 taps in frame order per phase, rows padded to 16 floats.
    int GetKernelTableSize() const { return m_kernelSize; }
    // Floats of history the filter span needs (a power of two, at least kDefaultRingSize).
    int GetRingSize() const { return m_ringSize; }
    int GetChannels() const { return m_channels; }
    E_SRC_Flags GetFlags() const { return m_flags; }

private:
    using OutRoutine = void (ZCOnTheFlySRC::*)(int&, float*);
    using KernelDot = void (*)(const float*, const float*, std::ptrdiff_t, int, int, float*);

    static int SetFilter(int inputRate, int outputRate, int& halfLength, E_SRC_Flags flags, E_SRC_Flags& stored);
    void ComputeDimensions();
    int CheckRequest(int inputRate, int outputRate, E_SRC_Flags flags, int channels);
    void Fail(int err);
    int Start(double* sinc, double* window, float* ring, int ringCapacity, float* kernel, bool owned);
    void ChooseRoutine();
    void CalcTable(double* table, int n) const;
    static void CalcWindow(double* window, int n);
    static int TableStep(int inputRate, int outputRate);
    double Gain() const;
    void CalcKernel();
    void Repoint(const ZCOnTheFlySRC& other);
    void MakeRoom();

    template <int C> void OutSampleFixed(int& pending, float* out);
    template <int C> void Filter(double* acc) const;
    void OutSample1(int& pending, float* out);
    void OutSample2(int& pending, float* out);
    void OutSample3(int& pending, float* out);
    void OutSample4(int& pending, float* out);
    void OutSampleN(int& pending, float* out);
    void OutSampleByKernel(int& pending, float* out);
    void OutSilence(int& pending, float* out);
    void Advance(int& pending);

    OutRoutine m_outRoutine = &ZCOnTheFlySRC::OutSilence;
    int m_inputRate = 0;
    int m_outputRate = 0;
    int m_channels = 0;
    int m_halfLength = 0;
    int m_inputLatency = 0;
    int m_taps = 0;
    int m_sincTableSize = 0;
    double m_cutoff = 0.0;
    double* m_sinc = nullptr;
    double* m_window = nullptr;
    std::vector<double> m_tableStorage;
    int m_kernelSize = 0;
    int m_kernelStride = 0;
    float* m_kernel = nullptr;
    std::vector<float> m_kernelStorage;
    KernelDot m_dot = nullptr;
    // Each channel's history lies in a block of m_frameCapacity frames,
    // oldest first; the frames still needed move to the front when the
    // newest reaches the end.
    float* m_history = nullptr;
    std::vector<float> m_ringStorage;
    int m_ringSize = 0;
    int m_ringCapacity = 0;
    int m_frameCapacity = 0;
    int m_tableStep = 0;
    double m_gain = 0.0;
    double m_increment = 0.0;
    int m_readPos = 0;
    int m_writeCount = 0;
    double m_fraction = 0.0;
    E_SRC_Flags m_flags = static_cast<E_SRC_Flags>(-1);
    bool m_ownsBuffers = false;
};

// Converts count mono samples with a temporary converter; preallocated when
// sincTable is not null. Answers the state after initialisation.
TOLVA_API int RateConvertFIR(const float* in, float* out, int count, int inputRate, int outputRate, E_SRC_Flags flags,
                             int* latency, double* sincTable, double* windowTable, float* ring);
TOLVA_API int SampleRateConvertLength(int n, int inputRate, int outputRate, E_SRC_Flags flags);

TOLVA_END_NAMESPACE
