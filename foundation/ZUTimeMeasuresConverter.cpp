#include "foundation/ZUTimeMeasuresConverter.h"

#include <cmath>

#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

ZUTimeMeasuresConverter::ZUTimeMeasuresConverter(double sampleRate, const ZCMusicInfo& info, int noteLengthKind)
{
    SetAllTimeMeasures(info, sampleRate, noteLengthKind);
}

ZUTimeMeasuresConverter::ZUTimeMeasuresConverter(double sampleRate, double tempo, double resolution, double numerator,
                                                 double denominator, int noteLengthKind)
    : m_SampleRate(sampleRate), m_Tempo(tempo), m_Resolution(resolution), m_TimeSigNumerator(numerator),
      m_TimeSigDenominator(denominator), m_NoteLengthKind(noteLengthKind),
      m_NoteLengthMultiplier(MultiplierOf(noteLengthKind))
{
    Recompute();
}

ZUTimeMeasuresConverter& ZUTimeMeasuresConverter::operator=(const ZCMusicInfo& info)
{
    m_Resolution = info.m_Resolution;
    m_Tempo = info.m_Tempo;
    m_TimeSigDenominator = info.m_TimeSigDenominator;
    m_TimeSigNumerator = info.m_TimeSigNumerator;
    Recompute();
    m_NoteLengthMultiplier = MultiplierOf(m_NoteLengthKind);
    return *this;
}

void ZUTimeMeasuresConverter::SetAllTimeMeasures(const ZCMusicInfo& info, double sampleRate, int noteLengthKind)
{
    m_SampleRate = sampleRate;
    m_NoteLengthKind = noteLengthKind;
    *this = info;
}

void ZUTimeMeasuresConverter::SetSampleRate(double sampleRate)
{
    SetAndRecompute(m_SampleRate, sampleRate);
}

void ZUTimeMeasuresConverter::SetTempo(double tempo)
{
    SetAndRecompute(m_Tempo, tempo);
}

void ZUTimeMeasuresConverter::SetResolution(double resolution)
{
    SetAndRecompute(m_Resolution, resolution);
}

void ZUTimeMeasuresConverter::SetTimeSigNum(double numerator)
{
    SetAndRecompute(m_TimeSigNumerator, numerator);
}

void ZUTimeMeasuresConverter::SetTimeSigDen(double denominator)
{
    SetAndRecompute(m_TimeSigDenominator, denominator);
}

void ZUTimeMeasuresConverter::SetNoteLengthModifiers(int noteLengthKind)
{
    m_NoteLengthKind = noteLengthKind;
    m_NoteLengthMultiplier = MultiplierOf(noteLengthKind);
    Recompute();
}

void ZUTimeMeasuresConverter::SetAndRecompute(double& setting, double value)
{
    setting = value;
    Recompute();
}

double ZUTimeMeasuresConverter::MultiplierOf(int kind)
{
    switch (kind) {
    case eNoteLengthPlain:
        return 1.0;
    case eNoteLengthDotted:
        return 1.5;
    case eNoteLengthTriplet:
        return 0.666666666666;
    default:
        return 0.0;
    }
}

bool ZUTimeMeasuresConverter::IsValid() const
{
    return m_Tempo > 0 && m_TimeSigDenominator > 0 && m_Resolution > 0;
}

// Invalid settings keep the previous derived values.
void ZUTimeMeasuresConverter::Recompute()
{
    if (!IsValid())
        return;
    const double quarterScale = m_TimeSigDenominator * 0.25;
    m_TicksInOneBeat = 960.0 / quarterScale;
    m_SamplesInOneTick = 60.0 / (m_Tempo / m_Resolution * quarterScale) * m_SampleRate / m_TicksInOneBeat;
    m_SamplesInOneBeat = m_SamplesInOneTick * m_TicksInOneBeat;
    m_SamplesInOneBar = m_SamplesInOneBeat * m_TimeSigNumerator;
}

int ZUTimeMeasuresConverter::ConvertSamplesToMeasure(double samples, ZSMeasuresDetails& details, bool roundToBeat) const
{
    if (!IsValid())
        return eOutOfRangeNumber;
    const double barsExact = samples / m_SamplesInOneBar;
    double bars = std::trunc(barsExact);
    const double beatsExact = m_SamplesInOneBar * (barsExact - bars) / m_SamplesInOneBeat;
    double beats = std::trunc(beatsExact);
    double ticks = m_TicksInOneBeat * (beatsExact - beats);
    if (roundToBeat && ticks != 0) {
        if (ticks >= m_TicksInOneBeat / 2) {
            if (beats + 1 == m_TimeSigNumerator) {
                bars += 1;
                beats = 0;
            } else {
                beats += 1;
            }
        }
        ticks = 0;
    }
    details.m_Bars = bars;
    details.m_Beats = beats;
    details.m_Ticks = ticks;
    return eNoErr;
}

int ZUTimeMeasuresConverter::ConvertMeasuresDetailsToSamples(const ZSMeasuresDetails& details, double& samples) const
{
    if (!IsValid())
        return eOutOfRangeNumber;
    const double within = details.m_Ticks * m_SamplesInOneTick + details.m_Beats * m_SamplesInOneBeat;
    double multiplied = within * m_NoteLengthMultiplier;
    // The note-length multiplier never stretches a position past one bar.
    if (multiplied >= m_SamplesInOneBar)
        multiplied = within;
    samples = multiplied + details.m_Bars * m_SamplesInOneBar;
    return eNoErr;
}

int ZUTimeMeasuresConverter::ConvertSamplesToWSTimeHMSm(double samples, ZSTimeHMSm& clock) const
{
    if (!IsValid())
        return eOutOfRangeNumber;
    const double total = samples * 1000.0 / m_SampleRate;
    clock.m_Milliseconds = std::trunc(std::fmod(total, 1000.0));
    clock.m_Seconds = std::trunc(std::fmod(total / 1000.0, 60.0));
    clock.m_Minutes = std::trunc(std::fmod(total / 60000.0, 60.0));
    clock.m_Hours = std::trunc(total / 3600000.0);
    return eNoErr;
}

int ZUTimeMeasuresConverter::ConvertSTimeHMSmToSamples(const ZSTimeHMSm& clock, double& samples) const
{
    if (!IsValid())
        return eOutOfRangeNumber;
    samples = (clock.m_Hours * 3600.0 + clock.m_Minutes * 60.0 + clock.m_Milliseconds / 1000.0 + clock.m_Seconds) *
              m_SampleRate;
    return eNoErr;
}

int ZUTimeMeasuresConverter::ConvertFragmentTimeMeasuresWithDiffrentGridSeperetor(double& samples, double count,
                                                                                  double noteValue) const
{
    // A note value of 0 would divide by zero.
    if (!IsValid() || count == 0 || noteValue == 0)
        return eOutOfRangeNumber;
    const double length = m_SamplesInOneBar / (noteValue / m_TimeSigDenominator * m_TimeSigNumerator) * count;
    const double multiplied = length * m_NoteLengthMultiplier;
    samples = multiplied < m_SamplesInOneBar ? multiplied : length;
    return eNoErr;
}

TOLVA_END_NAMESPACE
