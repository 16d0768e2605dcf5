/*
 * Declares a converter that holds a sample rate and a musical context beside the lengths of a bar,
 * beat and tick in samples, and translates positions in both directions. The conversions are const
 * and hand their result back through a reference, leaving the return value for the status.
 * Positions are doubles throughout, because a tick is rarely a whole number of samples.
 */
#pragma once
// Conversion between sample positions and musical time (bars, beats, ticks) or clock time.
#include <cstdint>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

// The host's musical context; the algorithm keeps one.
struct ZCMusicInfo {
    // With 8-byte aligned doubles, four padding bytes follow this field and m_Tempo sits at offset
    // 8. Moving m_Tempo to the front would keep the size at 24 and pass the assertion below, yet
    // change the offsets.
    float m_Resolution = 1.0f;
    double m_Tempo = 120.0;
    float m_TimeSigDenominator = 4.0f;
    float m_TimeSigNumerator = 4.0f;
};
static_assert(sizeof(ZCMusicInfo) == 24, "fixed layout shared with the host");

enum eNoteLengths { eNoteLengthPlain = 0, eNoteLengthDotted = 1, eNoteLengthTriplet = 2 };

struct ZSMeasuresDetails {
    double m_Reserved = 0; // neither read nor written by the converter
    double m_Bars = 0;
    double m_Beats = 0;
    double m_Ticks = 0;
};

struct ZSTimeHMSm {
    double m_Reserved = 0; // neither read nor written by the converter
    double m_Hours = 0;
    double m_Minutes = 0;
    double m_Seconds = 0;
    double m_Milliseconds = 0;
};

// Every conversion answers 0, or -19 when tempo, denominator or resolution is not above 0.
class TOLVA_API ZUTimeMeasuresConverter {
public:
    ZUTimeMeasuresConverter() = default;
    ZUTimeMeasuresConverter(double sampleRate, const ZCMusicInfo& info, int noteLengthKind);
    // Five adjacent doubles, so a swapped pair still compiles; the numerator precedes the
    // denominator here, the reverse of ZCMusicInfo.
    ZUTimeMeasuresConverter(double sampleRate, double tempo, double resolution, double numerator, double denominator,
                            int noteLengthKind);
    ZUTimeMeasuresConverter(const ZUTimeMeasuresConverter&) = default;
    ZUTimeMeasuresConverter& operator=(const ZUTimeMeasuresConverter&) = default;
    virtual ~ZUTimeMeasuresConverter() = default;

    // info carries no sample rate or note length kind; SetAllTimeMeasures takes those two as
    // separate arguments.
    ZUTimeMeasuresConverter& operator=(const ZCMusicInfo& info);

    void SetAllTimeMeasures(const ZCMusicInfo& info, double sampleRate, int noteLengthKind);
    void SetSampleRate(double sampleRate);
    void SetTempo(double tempo);
    void SetResolution(double resolution);
    void SetTimeSigNum(double numerator);
    void SetTimeSigDen(double denominator);
    void SetNoteLengthModifiers(int noteLengthKind);

    // These getters return the stored lengths without a validity check or status.
    double GetNumOfSamplesInOneBeat() const { return m_SamplesInOneBeat; }
    double GetNumOfSamplesInOneTick() const { return m_SamplesInOneTick; }
    double GetNumOfTicksInOneBeat() const { return m_TicksInOneBeat; }

    int ConvertSamplesToMeasure(double samples, ZSMeasuresDetails& details, bool roundToBeat) const;
    int ConvertMeasuresDetailsToSamples(const ZSMeasuresDetails& details, double& samples) const;
    int ConvertSamplesToWSTimeHMSm(double samples, ZSTimeHMSm& clock) const;
    int ConvertSTimeHMSmToSamples(const ZSTimeHMSm& clock, double& samples) const;
    // count notes of the value 1/noteValue in this time signature.
    int ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(double& samples, double count, double noteValue) const;

private:
    bool IsValid() const;
    void Recompute();
    // Takes the member by reference, so it can serve any double setting; m_NoteLengthKind is an
    // int and cannot bind to it.
    void SetAndRecompute(double& setting, double value);
    static double MultiplierOf(int kind);

    double m_SampleRate = 44100.0;
    double m_Tempo = 120.0;
    double m_Resolution = 1.0;
    double m_TimeSigNumerator = 4.0;
    double m_TimeSigDenominator = 4.0;
    int m_NoteLengthKind = eNoteLengthPlain;
    double m_NoteLengthMultiplier = 1.0;
    // The default constructor computes nothing, so these four must agree with the defaults above:
    // 44100 * 60 / 120 = 22050 samples a beat, times 4 = 88200 a bar, and 22050 / 960 = 22.96875 a
    // tick.
    double m_TicksInOneBeat = 960.0;
    double m_SamplesInOneBar = 88200.0;
    double m_SamplesInOneBeat = 22050.0;
    double m_SamplesInOneTick = 22.96875;
};

TOLVA_END_NAMESPACE
