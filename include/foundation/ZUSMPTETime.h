#pragma once
// SMPTE time code: frame counts to text and back at 24, 25, 29.97 and 30 frames per second,
// with and without drop frame, and sub-frames of one hundredth of a frame.
#include <cstdint>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class ZCFixedStringBase;

enum ETolvaFrameRate {
    eFrameRateUnknown = 0,
    eFrameRate24 = 1,
    eFrameRate25 = 2,
    eFrameRate2997 = 3,
    eFrameRate2997Drop = 4,
    eFrameRate30 = 5,
    eFrameRate30Drop = 6,
};

TOLVA_API float ZUFrameRateToFloat(int rate);
// Appends the time code; with sub-frames the input counts hundredths of a frame.
TOLVA_API void ZUFramesToSMPTEString(int frames, bool withSubFrames, ZCFixedStringBase& text, int rate);
// Frames, or sub-frames when asked; fields that are missing or no numbers count as 0.
TOLVA_API int ZUSMPTEStringToFrames(const char* text, bool withSubFrames, int rate);
// Between a continuous count at 30 frames per second and the drop-frame count.
TOLVA_API int ZUDropFrames(int frames);
TOLVA_API int ZUUnDropFrames(int frames);
TOLVA_API int ZUMilisecToSubFrames(double milliseconds, float frameRate);
TOLVA_API int ZUSamplesToSubFrames(double samples, float frameRate, double sampleRate);
TOLVA_API int64_t ZUSubFramesToSamples(int subFrames, float frameRate, double sampleRate);

TOLVA_END_NAMESPACE
