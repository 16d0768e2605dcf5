// The EQ response curve functions of the section record.
#include "dsp/Biquad.h"

#include "foundation/ZCPoint2D.h"
#include "params/ZCParam_Base.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Contributions and short points take the integer part; out-of-range and NaN
// values are held inside int first so the conversion stays defined, then
// wrap to 16 bits as the cache stores them.
int16_t TruncateTo16(double v)
{
    // Only NaN compares unequal to itself.
    if (!(v == v))
        return 0;
    v = std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    // The cast drops the fraction towards zero, so -2.7 gives -2, and 70000 wraps to 4464.
    return static_cast<int16_t>(static_cast<int>(v));
}

template <class T> T StoreY(double v)
{
    if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(v);
    else
        return TruncateTo16(v);
}

// log10 of the squared magnitude, floored, in curve units.
double Contribution(TTolvaComplex<double>& e1, TTolvaComplex<double>& e2, BIQUAD& s, double floor, double scale)
{
    // The floor keeps log10 away from zero: with 1e-5 the result never drops below -5 * scale for
    // a positive scale.
    return std::log10(std::max(BiquadSqMag(&e1, &e2, &s), floor)) * scale;
}

// The centre point is evaluated at the section's own angle, not the axis angle.
double CentreContribution(BIQUAD& s, double floor, double scale)
{
    // The negative sine gives the same rotation direction as the tables built by InitAxes. Using
    // the exact angle keeps the peak of a narrow section at its true height even when it falls
    // between two grid points.
    TTolvaComplex<double> e1{std::cos(s.angle), -std::sin(s.angle)};
    TTolvaComplex<double> e2{std::cos(2.0 * s.angle), -std::sin(2.0 * s.angle)};
    return Contribution(e1, e2, s, floor, scale);
}

int CentreIndex(const BIQUAD& s, int n)
{
    // The centre is in thousandths of the axis, and 0.5 rounds to the nearest index. With n = 201
    // and centre 500, raw is 100.5 and the index 100. Results beyond either end are held to the
    // first or last point.
    const double raw = s.centre * double(n - 1) * 0.001 + 0.5;
    if (raw < 1.0)
        return 0;
    if (raw > double(n - 1))
        return n - 1;
    return static_cast<int>(raw);
}

} // namespace
namespace {

template <class T, class Hz>
void InitAxes(unsigned N, tl::ZCPoint2D<T>* points, Hz frequencyOf, TTolvaComplex<double>* e1,
              TTolvaComplex<double>* e2, unsigned sampleRate, double offset)
{
    // Two points are the minimum, since the step below divides by N - 1.
    if (N < 2 || !points || !e1 || !e2)
        return;
    const double step = 1000.0 / double(N - 1);
    const double rs = static_cast<double>(sampleRate);
    // Each point starts at the same rounded offset, the flat base line onto which Compute_Eq_Curve
    // adds its sections.
    const T y = StoreY<T>(std::round(offset));
    double p = 0.0;
    for (unsigned i = 0; i < N; ++i, p += step) {
        // The position p runs from 0 to 1000 and is mapped to a frequency here, while x keeps p
        // itself. Capping the ratio below one half holds the angle under pi.
        const double w = kTwoPi * std::min(frequencyOf(p) / rs, 0.49999999);
        e1[i] = {std::cos(-w), std::sin(-w)};
        e2[i] = {std::cos(-2.0 * w), std::sin(-2.0 * w)};
        points[i].y = y;
        points[i].x = StoreY<T>(std::round(p));
    }
}

} // namespace

template <class T>
void ZUInit_ZPlain_Axes(unsigned N, tl::ZCPoint2D<T>* points, const tl::ZCParam_Base* param, TTolvaComplex<double>* e1,
                        TTolvaComplex<double>* e2, unsigned sampleRate, double offset)
{
    // Without a param each point gets frequency 0, so both tables hold 1 + 0i throughout.
    InitAxes(
        N, points, [param](double state) { return param ? param->StateToRealWorld(state) : 0.0; }, e1, e2, sampleRate,
        offset);
}

template <class T>
void ZUInit_ZPlain_Axes(unsigned N, tl::ZCPoint2D<T>* points, tl::ZTScaleFunc scale, tl::sSCALE_INFO* scaleInfo,
                        TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, unsigned sampleRate, double offset)
{
    InitAxes(
        N, points, [=](double state) { return scale ? scale(state, scaleInfo) : 0.0; }, e1, e2, sampleRate, offset);
}

// Updates the summed curve in place. Each y holds the base line plus the cached contributions of
// the sections, so a changed section can be swapped without evaluating the others. Each cache
// needs N entries that match what was added to points, which means zeros before a section is first
// added. Resetting the points with ZUInit_ZPlain_Axes therefore also calls for zeroed caches and
// cleared flags.
template <class T>
int Compute_Eq_Curve(unsigned N, unsigned numSections, BIQUAD* sections, tl::ZCPoint2D<T>* points,
                     TTolvaComplex<double>* e1, TTolvaComplex<double>* e2, double scale)
{
    if (!points || !sections || N == 0)
        return 0;
    const int n = static_cast<int>(N);
    for (unsigned s = 0; s < numSections; ++s) {
        BIQUAD& sec = sections[s];
        // The flag reads the other way round from its name: 0 asks for a recompute and any other
        // value means the section is up to date.
        if (sec.recomputeFlag != 0 || !sec.curveCache)
            continue;
        int16_t* cache = sec.curveCache;
        // Takes the old contribution out before the new one goes in: y = 12 with a cached 4 and a
        // new 6 ends at 14. Whole-number contributions let a float curve undo them without
        // rounding drift at ordinary magnitudes.
        for (int j = 0; j < n; ++j)
            points[j].y = static_cast<T>(points[j].y - cache[j]);

        const int m = CentreIndex(sec, n);
        const int16_t centreA = TruncateTo16(CentreContribution(sec, 1e-5, scale));
        cache[m] = centreA;
        points[m].y = static_cast<T>(points[m].y + centreA);

        // A narrow section stops costing work once its contribution truncates to 0.
        int16_t prev = centreA;
        // Walks outwards from the centre. For contributions 3, 1, 0 the 0 is stored, and the next
        // step clears the rest of this side. If the centre itself truncates to 0, both walks end
        // at once and the whole cache becomes zero.
        for (int j = m - 1; j >= 0; --j) {
            if (prev == 0) {
                // The remaining entries must be cleared, because the next recompute subtracts the
                // full cache, including points that were not evaluated this time.
                std::fill(cache, cache + j + 1, int16_t(0));
                break;
            }
            prev = TruncateTo16(Contribution(e1[j], e2[j], sec, 1e-5, scale));
            cache[j] = prev;
            points[j].y = static_cast<T>(points[j].y + prev);
        }
        prev = centreA;
        int k = m + 1;
        for (; k < n && prev != 0; ++k) {
            prev = TruncateTo16(Contribution(e1[k], e2[k], sec, 1e-5, scale));
            cache[k] = prev;
            points[k].y = static_cast<T>(points[k].y + prev);
        }
        // k is the first index not evaluated, and the range is empty when the walk reached the
        // end.
        std::fill(cache + k, cache + n, int16_t(0));
        sec.recomputeFlag = 1;
    }
    return 0;
}

// Draws one section alone: y is overwritten, not added to, and neither the base line nor the cache
// is used. Each point is evaluated with no early stop, and float points keep their fractions. It
// shares recomputeFlag with Compute_Eq_Curve, so whichever runs first on a section makes the other
// skip it until the flag is cleared.
template <class T>
void ComputeSingleBiquadCurve(int N, BIQUAD* section, tl::ZCPoint2D<T>* points, TTolvaComplex<double>* e1,
                              TTolvaComplex<double>* e2, double scale)
{
    if (!points || !section || section->recomputeFlag != 0 || N <= 0)
        return;
    BIQUAD& sec = *section;
    const int m = CentreIndex(sec, N);
    points[m].y = StoreY<T>(CentreContribution(sec, 1e-5, scale));
    for (int j = m - 1; j >= 0; --j)
        points[j].y = StoreY<T>(Contribution(e1[j], e2[j], sec, 1e-10, scale));
    for (int k = m + 1; k < N; ++k)
        points[k].y = StoreY<T>(Contribution(e1[k], e2[k], sec, 1e-10, scale));
    sec.recomputeFlag = 1;
}

// The template bodies live in this source file, so other units can link only to the short and
// float versions instantiated here.
template TOLVA_API void ZUInit_ZPlain_Axes<short>(unsigned, tl::ZCPoint2D<short>*, const tl::ZCParam_Base*,
                                                  TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned, double);
template TOLVA_API void ZUInit_ZPlain_Axes<float>(unsigned, tl::ZCPoint2D<float>*, const tl::ZCParam_Base*,
                                                  TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned, double);
template TOLVA_API void ZUInit_ZPlain_Axes<short>(unsigned, tl::ZCPoint2D<short>*, tl::ZTScaleFunc, tl::sSCALE_INFO*,
                                                  TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned, double);
template TOLVA_API void ZUInit_ZPlain_Axes<float>(unsigned, tl::ZCPoint2D<float>*, tl::ZTScaleFunc, tl::sSCALE_INFO*,
                                                  TTolvaComplex<double>*, TTolvaComplex<double>*, unsigned, double);
template TOLVA_API int Compute_Eq_Curve<short>(unsigned, unsigned, BIQUAD*, tl::ZCPoint2D<short>*,
                                               TTolvaComplex<double>*, TTolvaComplex<double>*, double);
template TOLVA_API int Compute_Eq_Curve<float>(unsigned, unsigned, BIQUAD*, tl::ZCPoint2D<float>*,
                                               TTolvaComplex<double>*, TTolvaComplex<double>*, double);
template TOLVA_API void ComputeSingleBiquadCurve<short>(int, BIQUAD*, tl::ZCPoint2D<short>*, TTolvaComplex<double>*,
                                                        TTolvaComplex<double>*, double);
template TOLVA_API void ComputeSingleBiquadCurve<float>(int, BIQUAD*, tl::ZCPoint2D<float>*, TTolvaComplex<double>*,
                                                        TTolvaComplex<double>*, double);
