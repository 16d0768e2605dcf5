#include "foundation/ZUSMPTETime.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/ZCFixedString.h"

TOLVA_BEGIN_NAMESPACE

namespace {

// Saturates instead of overflowing: texts and counts from outside may hold any number.
int ToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int ToInt(int64_t value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : int(value));
}

bool IsDropRate(int rate)
{
    return rate == eFrameRate2997Drop || rate == eFrameRate30Drop;
}

void AppendNumber(ZCFixedStringBase& text, int value, int width)
{
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%0*.*f", width, 0, double(value));
    if (n > 0)
        text.append(buffer, ZCFixedStringBase::size_type(n));
}

// A decimal field without locale: optional sign, digits, optional fraction; anything else ends it.
// Read in place from [field, end), so that a time code never needs memory.
double ReadField(const char* field, const char* end)
{
    const char* i = field;
    while (i < end && (*i == ' ' || *i == '\t'))
        ++i;
    double sign = 1;
    if (i < end && (*i == '-' || *i == '+'))
        sign = *i++ == '-' ? -1 : 1;
    double value = 0;
    while (i < end && *i >= '0' && *i <= '9')
        value = value * 10 + (*i++ - '0');
    return sign * value;
}

bool IsFieldEnd(char c)
{
    return c == ':' || c == ';' || c == '.';
}

} // namespace

float ZUFrameRateToFloat(int rate)
{
    switch (rate) {
    case eFrameRate24:
        return 24.0f;
    case eFrameRate25:
        return 25.0f;
    case eFrameRate2997:
    case eFrameRate2997Drop:
        return float(30000.0 / 1001.0);
    case eFrameRate30:
    case eFrameRate30Drop:
        return 30.0f;
    default:
        return 0.0f;
    }
}

int ZUDropFrames(int frames)
{
    const int r = frames % 18000;
    return ToInt(int64_t(frames) - 18 * int64_t(frames / 18000) - 2 * int64_t(r / 1800));
}

int ZUUnDropFrames(int frames)
{
    const int r = frames % 17982;
    int extra = 0;
    if (r >= 1800) {
        // 1800 to 3597 adds 2, then 2 more for every further 1798 frames, at most 18.
        extra = 2 * ((r - 1800) / 1798 + 1);
        if (extra > 18)
            extra = 18;
    }
    return ToInt(int64_t(frames) + 18 * int64_t(frames / 17982) + extra);
}

void ZUFramesToSMPTEString(int input, bool withSubFrames, ZCFixedStringBase& text, int rate)
{
    int subFrames = 0;
    int frames = input;
    if (withSubFrames) {
        subFrames = input % 100;
        frames = input / 100;
    }
    const int fps = rate == eFrameRate24 ? 24 : (rate == eFrameRate25 ? 25 : 30);
    if (IsDropRate(rate))
        frames = ZUUnDropFrames(frames);

    int hours = frames / (fps * 3600);
    if (hours > 23)
        hours -= 24;
    AppendNumber(text, hours, 0);
    text.append(":");
    AppendNumber(text, (frames / (fps * 60)) % 60, 2);
    text.append(":");
    AppendNumber(text, (frames / fps) % 60, 2);
    if (IsDropRate(rate))
        text.append(";");
    else if (rate >= 0 && rate <= 6)
        text.append(":");
    AppendNumber(text, frames % fps, 2);
    if (withSubFrames) {
        text.append(".");
        AppendNumber(text, subFrames, 2);
    }
}

int ZUSMPTEStringToFrames(const char* text, bool withSubFrames, int rate)
{
    double multipliers[5] = {108000, 1800, 30, 1, 0.01};
    if (rate == eFrameRate24) {
        const double m[5] = {86400, 1440, 24, 1, 0.01};
        std::memcpy(multipliers, m, sizeof m);
    } else if (rate == eFrameRate25) {
        const double m[5] = {90000, 1500, 25, 1, 0.01};
        std::memcpy(multipliers, m, sizeof m);
    }

    // Fields from the left, split at ":", ";" and "."; a text of two fields is hours and minutes.
    double fields[5] = {0, 0, 0, 0, 0};
    const char* start = text != nullptr ? text : "";
    const char* const last = start + std::strlen(start);
    for (int f = 0; f < 5; ++f) {
        const char* end = start;
        while (end < last && !IsFieldEnd(*end))
            ++end;
        fields[f] = ReadField(start, end);
        if (end == last)
            break;
        start = end + 1;
    }

    double total = 0;
    for (int f = 0; f < 5; ++f)
        total += fields[f] * multipliers[f];
    total = std::floor(total * 100 + 0.5) / 100;

    double value = total;
    if (IsDropRate(rate)) {
        // The whole frames go through the drop-frame count; the sub-frame part rides along.
        const double whole = std::floor(total);
        value = ZUDropFrames(ToInt(whole)) + (total - whole);
    }
    return withSubFrames ? ToInt(std::floor(value * 100 + 0.5)) : ToInt(value);
}

int ZUMilisecToSubFrames(double milliseconds, float frameRate)
{
    return ToInt(milliseconds * 0.1 * frameRate);
}

int ZUSamplesToSubFrames(double samples, float frameRate, double sampleRate)
{
    return ToInt(std::round(samples * 100.0 * frameRate / sampleRate));
}

int64_t ZUSubFramesToSamples(int subFrames, float frameRate, double sampleRate)
{
    if (subFrames < 0 || frameRate == 0)
        return 0;
    const double samples = std::round(subFrames * sampleRate / (double(frameRate) * 100.0));
    if (!(samples < 9.2e18 && samples > -9.2e18))
        return samples > 0 ? INT64_MAX : 0;
    return int64_t(samples);
}

TOLVA_END_NAMESPACE
