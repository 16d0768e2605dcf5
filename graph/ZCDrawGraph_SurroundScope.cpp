/*
 * Draws a closed, smoothed outline around the centre of the drawable rectangle, with the x values
 * of the first five data points as its distances in five directions. GetDrawInstructions scales
 * these levels to radii, walks round the circle in m_NumSteps steps with a spline through the
 * radii, and hands the truncated points to m_GSArrays. Colour, width and modes are set there
 * before the strip is written, since they go into its draw command.
 */
#include "graph/ZCDrawGraph_SurroundScope.h"

#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <cmath>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int kPairs = 8;
// The level of each pair and its angle; the table wraps once on both sides.
constexpr int kPairLevel[kPairs] = {4, 0, 1, 2, 3, 4, 0, 1};
// Radians, rising, counted from straight up. Entry 0 is level 4 less one turn (5.7596 - 6.2832 =
// -0.5236), so the spline finds a neighbour on both sides of a segment without wrapping its index.
constexpr double kPairAngle[kPairs] = {-0.5236, 0.0, 0.5236, 2.0944, 4.18879, 5.7596, 6.28319, 6.80678};

short Trunc(double v)
{
    // The negated tests also catch NaN, which fails the comparison and becomes -32768; converting
    // it, or a value out of range, to short would be undefined.
    if (!(v > -32768.0))
        return -32768;
    if (!(v < 32767.0))
        return 32767;
    return short(v);
}

} // namespace

ZCDrawGraph_SurroundScope::ZCDrawGraph_SurroundScope(ZTResContainerType*& container) : ZCDrawGraph_LineStrip(container)
{
}

ZCDrawGraph_SurroundScope::ZCDrawGraph_SurroundScope(const ZCDrawGraph_SurroundScope& other) = default;

ZCDrawGraph_SurroundScope::~ZCDrawGraph_SurroundScope() = default;

int ZCDrawGraph_SurroundScope::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const ZURect<short>& rect = m_DrawableRect;
        // A level of 1000 ends 10 units short of the top edge: a height of 220 gives r = 0.1 and a
        // radius of 100 out of 110.
        const double r = (double(rect.bottom) - double(rect.top) - 20.0) * 0.5 * 0.001;
        const double cx = (double(rect.left) + double(rect.right)) * 0.5;
        const double cy = (double(rect.top) + double(rect.bottom)) * 0.5;
        // With fewer than five data points the remaining levels stay 0.
        double levels[5] = {};
        for (std::size_t i = 0; i < 5 && i < m_Data.size(); ++i)
            levels[i] = double(m_Data[i].x);
        double radius[kPairs];
        for (int p = 0; p < kPairs; ++p)
            radius[p] = levels[kPairLevel[p]] * r;

        m_GSArrays.Start();
        m_GSArrays.SetAntialias(!m_NoAntialiasing);
        m_GSArrays.SetXorMode(m_XOR);
        m_GSArrays.SetStrokePattern(0xAAAA);
        m_GSArrays.SetDrawColor(m_Color);
        m_GSArrays.SetStrokeWidth(m_LineThickness);

        const ZCPoint2D<short> top{Trunc(cx), Trunc(cy - levels[0] * r)};
        m_Points.clear();
        m_Points.reserve(std::size_t(m_NumSteps < 2 ? 2 : m_NumSteps) + 1);
        m_Points.push_back(top);
        if (m_NumSteps >= 2) {
            const double step = 2.0 * M_PI / double(m_NumSteps);
            int k = 1;
            for (unsigned i = 1; i < m_NumSteps; ++i) {
                const double a = double(i) * step;
                double ox = 0.0, oy = 0.0;
                // Between two radii below 1 the outline rests on the centre instead of following
                // the spline.
                if (!(radius[k] < 1.0 && radius[k + 1] < 1.0)) {
                    // Catmull-Rom spline: h is r1 at t = 0 and r2 at t = 1, so the curve meets
                    // both radii, while r0 and r3 only bend it.
                    const double t = (a - kPairAngle[k]) / (kPairAngle[k + 1] - kPairAngle[k]);
                    const double r0 = radius[k - 1], r1 = radius[k], r2 = radius[k + 1], r3 = radius[k + 2];
                    const double h = 0.5 * ((2 * r0 - 5 * r1 + 4 * r2 - r3) * t * t +
                                            (3 * r1 - r0 - 3 * r2 + r3) * t * t * t + (r2 - r0) * t + 2 * r1);
                    ox = -std::sin(a) * h;
                    oy = std::cos(a) * h;
                }
                // y grows downwards and ox carries -sin, so the walk goes left from the top: level
                // 1 at 0.5236 lies 30 degrees to the left.
                m_Points.push_back(ZCPoint2D<short>{Trunc(ox + cx), Trunc(cy - oy)});
                // The window stops at the last four pairs.
                if (double(i + 1) * step > kPairAngle[k + 1] && k + 2 < kPairs - 1)
                    ++k;
            }
        }
        m_Points.push_back(top);
        m_GSArrays.AddPoints_2Ds(m_Points);
        return m_GSArrays.GetDrawInstructionsLineStrip(writer, SGSScale{1.0f, 1.0f, 1.0f}, SGSSize{0, 0});
    });
}

ZCGraphDataBase* ZCDrawGraph_SurroundScope::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_SurroundScope(*this); });
}

TOLVA_END_NAMESPACE
