/*
 * Turns graph values on a 1000 by 1000 logical plane into line strip records for the graphic
 * stream, and reads and writes the settings behind them as XML. ZCDrawGraph_LineStrip draws its
 * points as given; TZCDrawGraph_LineStrip can add an outer line and, for float points, a smoothed
 * curve. Reading the XML fixes the step and sizes the point buffer, which drawing later fills
 * through SplinePoints, so the read has to come before a smoothed draw. Where no curve can be
 * made, the raw points are sent instead. In both classes the points go to the writer before the
 * draw records.
 */
#include "graph/ZCDrawGraph_LineStrip.h"

#include "foundation/ZUNoThrow.h"
#include "graph/GraphXML.h"
#include "graphicstream/GraphicStreamConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE

namespace {

// LineValue applies this as an upper bound only, so extrapolated values can still fall below zero.
constexpr float kCap = 999.99994f; // the largest float below 1000
// Gaps in x below this count as zero, so that slopes are not divided by almost nothing.
constexpr float kWidthEpsilon = 0.001f;
constexpr float kPeakLimit = 75.0f;
// Upper bound for m_NumPoints after a read, and through it for the size of m_InterpolatedPoints.
constexpr int kMaxInterpolationPoints = 2 * int(GraphXML::kMaxXMLElements) + 2;

using FPoint = ZCPoint2D<float>;

// Opaque black doubles as the marker for a color that was not set, so TZCDrawGraph_LineStrip
// cannot tell a deliberate opaque black from a missing one.
bool IsOpaqueBlack(const ZCRGBAColor& c)
{
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 255;
}

// The value at x of the line through a and b, capped; b.y when they are closer than the epsilon.
float LineValue(const FPoint& a, const FPoint& b, float x)
{
    // This also catches points whose x runs backwards, since the difference is then negative.
    if (b.x - a.x < kWidthEpsilon)
        return b.y;
    const float y = a.y + (b.y - a.y) / (b.x - a.x) * (x - a.x);
    return y > kCap ? kCap : y;
}

// P3 beyond P2, on the line through P1 and P2.
void ExtrapolateP3(FPoint* w)
{
    // Places P3 as far beyond P2 as P2 is beyond P1: x values of 10 and 25 give 40.
    w[3].x = 2.0f * w[2].x - w[1].x;
    w[3].y = LineValue(w[1], w[2], w[3].x);
}

// Works on the y values alone, so uneven spacing in x enters only through t. The result is P1.y at
// t = 0 and P2.y at t = 1, while P0 and P3 shape the slopes. For y values 0, 10, 10, 0 and t =
// 0.5, a, b and c are 0, -5 and 5, which gives 11.25.
float CatmullRom(const FPoint* w, float t)
{
    const double p0 = w[0].y, p1 = w[1].y, p2 = w[2].y, p3 = w[3].y;
    const float a = float(1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3);
    const float b = float(p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3);
    const float c = float(0.5 * p2 - 0.5 * p0);
    return a * t * t * t + b * t * t + c * t + w[1].y;
}

// Reads neither P0 nor P3, so for t from 0 to 1 the curve stays between P1.y and P2.y. At t = 0.5,
// u is 0.5 and the result is their mean.
float Cosine(const FPoint* w, float t)
{
    const float u = (1.0f - std::cos(float(M_PI) * t)) / 2.0f;
    return (1.0f - u) * w[1].y + u * w[2].y;
}

// The points written and to draw, or 0 when nothing was written.
int SplinePoints(const FPoint* in, FPoint* out, int inCount, int capacity, float step, float width, int type,
                 bool adapt)
{
    if (in == nullptr || out == nullptr || inCount < 3 || capacity < 2)
        return 0;
    // The comparisons are negated so that NaN fails them too.
    if (!std::isfinite(step) || !(step > 0.0f) || !(width > in[0].x))
        return 0;
    // The search below moves past points with negative x, so it needs at least one point at or
    // above zero to settle on.
    if (std::none_of(in, in + inCount, [](const FPoint& p) { return p.x >= 0.0f; }))
        return 0;
    // One point for each step plus one for the far end: a width of 1000 and a step of 10 give 101.
    // The sum stays a float until it has been compared with capacity, because a tiny step could
    // take it out of the range of int.
    const float limitF = float(std::ceil(double(width / step))) + 1.0f;
    if (!(limitF >= 1.0f))
        return 0;
    const int limit = limitF < float(capacity) ? int(limitF) : capacity;

    // i counts output points, j scans the input and k is the start of the segment that holds x.
    // None of them moves back, which relies on input sorted by x.
    const int last = inCount - 1;
    int i = 0, j = 0, k = 0;
    float x = 0.0f;
    while (i < limit) {
        // j stops at the last point, so in[j + 1] stays inside the input.
        while (j < last && (x > in[j].x || in[k].x < 0.0f)) {
            // k follows j only when the next point reaches x. With inputs at 0, 10 and 20, an x of
            // 15 moves k to 1 and j to 2.
            if (in[j + 1].x >= x)
                k = j;
            ++j;
        }
        // The window P0 to P3: the curve is evaluated between P1 and P2, and the outer two bend
        // it.
        FPoint w[4];
        // Start case: there is no usable point before P1, so P0 is placed at x = -1 on the line
        // through P1 and P2.
        if (k + 2 <= last && (k == 0 || i == 0 || in[k - 1].x < 0.0f)) {
            w[1] = in[k];
            w[2] = in[k + 1];
            w[3] = in[k + 2];
            w[0].x = -1.0f;
            w[0].y = LineValue(w[1], w[2], -1.0f);
        } else if (k > inCount - 3 || i == limit - 1 || in[k].x >= width) {
            // k >= 1 here: k == 0 always fits the start case with three points.
            w[0] = in[k - 1];
            w[1] = in[k];
            // End case: P2 and then P3 continue the line through P0 and P1, so P2 must be set
            // before ExtrapolateP3 reads it.
            w[2].x = 2.0f * w[1].x - w[0].x;
            w[2].y = LineValue(w[0], w[1], w[2].x);
            ExtrapolateP3(w);
        } else if (i == limit - 2 || in[k + 1].x >= width) {
            w[0] = in[k - 1];
            w[1] = in[k];
            w[2] = in[k + 1];
            ExtrapolateP3(w);
        } else {
            w[0] = in[k - 1];
            w[1] = in[k];
            w[2] = in[k + 1];
            w[3] = in[k + 2];
            // NonUniformXDistSpline_PAZ divides by the gap between P2 and P3, so two points this
            // close must not both stay in the window.
            if (w[3].x - w[2].x < kWidthEpsilon) {
                ExtrapolateP3(w);
            } else if (step > w[3].x - w[0].x && adapt) {
                // The input is denser than the step: copy it, then repeat the last point.
                while (k < inCount && in[k].x <= width && i < capacity)
                    out[i++] = in[k++];
                // Fills the buffer up to capacity, so after this branch the function returns
                // capacity - 1 whatever the input size.
                while (i < capacity && in[k - 1].x <= width)
                    out[i++] = in[k - 1];
                break;
            }
            // A steep rise followed by a steep fall would make the curve overshoot the peak, so
            // both outer points are pulled up to 75 below their neighbors. For y values 0, 200,
            // 210, 0 they become 125 and 135. Dips are left as they are.
            if (w[1].y - w[0].y > kPeakLimit && w[2].y - w[3].y > kPeakLimit) {
                w[0].y = w[1].y - kPeakLimit;
                w[3].y = w[2].y - kPeakLimit;
            }
        }
        out[i].x = x;
        float denominator = w[2].x - w[1].x;
        // P1 and P2 may share an x, and t must not be divided by zero.
        if (denominator == 0.0f)
            denominator = 1e-7f;
        const float t = (x - w[1].x) / denominator;
        switch (type) {
        case sInterpolation::eSpline1:
            out[i].y = NonUniformXDistSpline_PAZ(w, x);
            break;
        case sInterpolation::eSpline2:
            out[i].y = CatmullRom(w, t);
            break;
        case sInterpolation::eCosine:
            out[i].y = Cosine(w, t);
            break;
        default:
            break;
        }
        ++i;
        x += step;
    }
    // The last point written is not counted, so 101 points return 100. The result is at least 1,
    // which leaves 0 free to mean that nothing was written.
    return i - 1 > 1 ? i - 1 : 1;
}

// The vertical scale is negative, which turns the y axis over: a rectangle 200 wide and 100 high
// gives scales of 0.2 and -0.1. Stroke width and color are left for the caller to set before the
// record is written.
SGSDrawVertices StripVertices(const ZURect<short>& rect, bool noAntialiasing, bool xorMode, unsigned short pattern)
{
    SGSDrawVertices v;
    v.method = tlGS::kMethodLineStrip;
    v.stroke_pattern = pattern;
    v.flags = (noAntialiasing ? 1u << SGSDrawVertices::eNoAntialias : 0u) |
              (xorMode ? 1u << SGSDrawVertices::eDrawInXORMode : 0u);
    v.logical_size = SGSSize{1000, 1000};
    v.scale = SGSScale{float(rect.right - rect.left) * 0.001f, float(rect.bottom - rect.top) * -0.001f, 1.0f};
    return v;
}

// Takes the first digit as the highest bit, so "101" gives 5; beyond 16 digits the mask keeps the
// last 16. A missing or empty attribute, or any other character, gives the alternating pattern
// 0xAAAA rather than a partial value.
unsigned short ReadPatternBits(const XML::CXMLElement* element)
{
    std::string bits;
    if (!element->GetAttrib("Bits", bits) || bits.empty())
        return 0xAAAA;
    unsigned value = 0;
    for (char c : bits) {
        if (c != '0' && c != '1')
            return 0xAAAA;
        value = ((value << 1) | unsigned(c - '0')) & 0xFFFF;
    }
    return static_cast<unsigned short>(value);
}

void WriteColor(XML::CXMLElement* element, const char* name, const ZCRGBAColor& color)
{
    XML::WriteToXML_ZCRGBAColor(color, GraphXML::AppendChild(element, name));
}

// Cuts sizes off at INT_MAX, since a plain cast of a larger one could turn negative.
int ClampedCount(std::size_t n)
{
    return n > std::size_t(INT_MAX) ? INT_MAX : int(n);
}

} // namespace

// Reports failure as 1, so a caller cannot tell it from a single point. TZCDrawGraph_LineStrip
// calls SplinePoints directly, as it needs the 0 to fall back to the raw points.
int CalcPointsForSpline(const ZCPoint2D<float>* in, ZCPoint2D<float>* out, int inCount, int outCapacity, float step,
                        float width, int type, bool adapt)
{
    const int n = SplinePoints(in, out, inCount, outCapacity, step, width, type, adapt);
    return n == 0 ? 1 : n;
}

float NonUniformXDistSpline_PAZ(const ZCPoint2D<float>* w, float x)
{
    auto power = [](float v, int e) { return float(std::pow(double(v), e)); };
    const float h0 = w[1].x - w[0].x;
    const float h1 = w[2].x - w[1].x;
    const float h2 = w[3].x - w[2].x;
    const float s1 = (w[2].y - w[1].y) / h1;
    // a and b are the changes of slope at P1 and P2, and d is the negated determinant of the two
    // equations for m1 and m2. With positive gaps d is below zero: three gaps of 10 give 100 - 4 *
    // 20 * 20 = -1500.
    const float a = (w[0].y - w[1].y) / h0 + s1;
    const float b = (w[3].y - w[2].y) / h2 + (w[1].y - w[2].y) / h1;
    const float e = 6.0f * h1 * a - 12.0f * (h0 + h1) * b;
    const float d = power(h1, 2) - 4.0f * (h0 + h1) * (h1 + h2);
    const float m2 = e / d;
    const float m1 = 6.0f * b / h1 - 2.0f * (h1 + h2) * e / (d * h1);
    const float u = x - w[1].x;
    return (m2 - m1) / (6.0f * h1) * power(u, 3) + m1 / 2.0f * power(u, 2) + (s1 - h1 * (2.0f * m1 + m2) / 6.0f) * u +
           w[1].y;
}

// ---- ZCDrawGraph_LineStrip

ZCDrawGraph_LineStrip::ZCDrawGraph_LineStrip(ZTResContainerType*& container) : ZCGraphData(container) {}

ZCDrawGraph_LineStrip::ZCDrawGraph_LineStrip(const ZCDrawGraph_LineStrip& other) = default;

ZCDrawGraph_LineStrip::~ZCDrawGraph_LineStrip() = default;

// The three flags are set by the mere presence of their element and are not cleared here, so
// reading a second element without them leaves them on.
void ZCDrawGraph_LineStrip::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    GraphXML::ForEachChild(element, [&](const XML::CXMLElement* child) {
        if (GraphXML::Is(child, "LineColor"))
            XML::ReadFromXML_ZCRGBAColor(child, m_Color);
        else if (GraphXML::Is(child, "LineThickness"))
            XML::ReadFromXML_Float(child, m_LineThickness);
        else if (GraphXML::Is(child, "NoAntialiasing"))
            m_NoAntialiasing = true;
        else if (GraphXML::Is(child, "Pattern"))
            m_Pattern = true;
        else if (GraphXML::Is(child, "XOR"))
            m_XOR = true;
    });
    ZCGraphData::ReadFromXML(element);
}

// Flags become empty elements, which is what ReadFromXML looks for. The status of NoThrowCode is
// not checked, so the base class writes its part in either case.
XML::CXMLElement* ZCDrawGraph_LineStrip::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        WriteColor(element, "LineColor", m_Color);
        GraphXML::AppendFloat(element, "LineThickness", m_LineThickness);
        if (m_NoAntialiasing)
            GraphXML::AppendChild(element, "NoAntialiasing");
        if (m_Pattern)
            GraphXML::AppendChild(element, "Pattern");
        if (m_XOR)
            GraphXML::AppendChild(element, "XOR");
        return eNoErr;
    });
    return ZCGraphData::WriteToXML(element);
}

int ZCDrawGraph_LineStrip::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        // The points have to precede the record, because nothing set in v refers to them.
        writer.Data(GetData(), GetGraphSize(), tlGS::kPurposePoint2D);
        SGSDrawVertices v = StripVertices(m_DrawableRect, m_NoAntialiasing, m_XOR, m_Pattern ? 0xAAAA : 0xFFFF);
        v.stroke_width = m_LineThickness;
        v.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(m_Color);
        writer.DrawVertices(v);
        return eNoErr;
    });
}

// Copies through the copy constructor and hands out a raw pointer from new, so the caller takes
// over the object. The null is the fallback result, so callers must check for it.
ZCGraphDataBase* ZCDrawGraph_LineStrip::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new ZCDrawGraph_LineStrip(*this); });
}

// ---- sInterpolation

sInterpolation::sInterpolation()
{
    // Indexed by the enum, so the names must stay in the order of its values. A new type needs its
    // name here and a new upper bound in the loop.
    static const char* const kNames[] = {"Off", "Spline1", "Spline2", "Cosine"};
    for (int type = eOff; type <= eCosine; ++type) {
        m_NamesToTypes[kNames[type]] = type;
        m_TypesToNames[type] = kNames[type];
    }
}

// ---- TZCDrawGraph_LineStrip

template <class P>
TZCDrawGraph_LineStrip<P>::TZCDrawGraph_LineStrip(ZTResContainerType*& container) : ZCGraphData<P>(container)
{
}

template <class P> TZCDrawGraph_LineStrip<P>::TZCDrawGraph_LineStrip(const TZCDrawGraph_LineStrip& other) = default;

template <class P> TZCDrawGraph_LineStrip<P>::~TZCDrawGraph_LineStrip() = default;

// The order matters: the settings and the base class are read first, then the buffer is sized from
// the graph size, and the colors are settled last.
template <class P> void TZCDrawGraph_LineStrip<P>::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    ZCRGBAColor& color = this->m_Color;
    Detail::NoThrowCode([&] {
        // Starts from the marker for "not set", so a LineColor from an earlier read does not carry
        // over. The other colors and the flags keep their values when their element is absent.
        color = ZCRGBAColor(0, 0, 0, 255);
        for (const XML::CXMLElement* child : element->GetSubElements()) {
            if (child == nullptr)
                continue;
            if (GraphXML::Is(child, "LineColor"))
                XML::ReadFromXML_ZCRGBAColor(child, color);
            else if (GraphXML::Is(child, "FGLineColor"))
                XML::ReadFromXML_ZCRGBAColor(child, m_FGLineColor);
            else if (GraphXML::Is(child, "BGLineColor"))
                XML::ReadFromXML_ZCRGBAColor(child, m_BGLineColor);
            else if (GraphXML::Is(child, "OuterFGLineColor"))
                XML::ReadFromXML_ZCRGBAColor(child, m_OuterFGLineColor);
            else if (GraphXML::Is(child, "OuterBGLineColor"))
                XML::ReadFromXML_ZCRGBAColor(child, m_OuterBGLineColor);
            else if (GraphXML::Is(child, "LineThickness"))
                XML::ReadFromXML_Float(child, m_LineThickness);
            else if (GraphXML::Is(child, "OuterLineThickness"))
                XML::ReadFromXML_Float(child, m_OuterLineThickness);
            else if (GraphXML::Is(child, "NoAntialiasing"))
                m_NoAntialiasing = true;
            else if (GraphXML::Is(child, "XOR"))
                m_XOR = true;
            else if (GraphXML::Is(child, "Pattern")) {
                m_Pattern = true;
                m_PatternBits = ReadPatternBits(child);
            } else if (GraphXML::Is(child, "Interpolation")) {
                if constexpr (std::is_same_v<P, ZCPoint2D<float>>)
                    ReadFromXML_Interpolation(child, m_Interpolation);
            }
        }
        return eNoErr;
    });
    ZCGraphData<P>::ReadFromXML(element);

    // With AdaptToResolution the input size is added, because SplinePoints may switch to copying
    // raw points after it has already written some; otherwise the larger of the two is enough. For
    // 101 points and 50 inputs that gives 151 or 101.
    const long long n = this->GetGraphSize();
    long long capacity = m_Interpolation.m_NumPoints;
    capacity = m_Interpolation.m_AdaptToResolution ? capacity + n : std::max(capacity, n);
    // Bounded, so that reading again and again cannot grow it without end.
    m_Interpolation.m_NumPoints = int(std::min<long long>(capacity, kMaxInterpolationPoints));
    if (m_Interpolation.m_Type != sInterpolation::eOff) {
        const int status = Detail::NoThrowCode([&] {
            m_InterpolatedPoints.assign(std::size_t(std::max(m_Interpolation.m_NumPoints, 0)), ZCPoint2D<float>());
            return eNoErr;
        });
        // With an empty buffer GetDrawInstructions passes a capacity of 0, SplinePoints returns 0
        // and the raw points are drawn.
        if (status != eNoErr)
            std::vector<ZCPoint2D<float>>().swap(m_InterpolatedPoints);
    }
    // LineColor stands in for a missing FGLineColor. This must happen before the test below, which
    // clears m_Color: a red LineColor alone ends as a red m_FGLineColor and a black m_Color.
    if (IsOpaqueBlack(m_FGLineColor))
        m_FGLineColor = color;
    m_OuterLine = !IsOpaqueBlack(m_OuterFGLineColor) || !IsOpaqueBlack(m_OuterBGLineColor);
    if (!IsOpaqueBlack(m_FGLineColor) || !IsOpaqueBlack(m_BGLineColor))
        color = ZCRGBAColor(0, 0, 0, 255);
    else
        m_RuntimeLineColor = true;
}

template <class P>
void TZCDrawGraph_LineStrip<P>::ReadFromXML_Interpolation(const XML::CXMLElement* element,
                                                          sInterpolation& interpolation)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // An element with no Type, or with an unknown one, still turns smoothing on.
        interpolation.m_Type = sInterpolation::eSpline2;
        std::string text;
        if (element->GetAttrib("Type", text)) {
            auto found = interpolation.m_NamesToTypes.find(text);
            if (found != interpolation.m_NamesToTypes.end())
                interpolation.m_Type = found->second;
        }
        unsigned count = 0;
        // A count that is negative, too large or no number keeps the one before.
        if (element->GetAttrib("NumPoints", text) && GraphXML::ParseCount(text.data(), text.size(), count))
            interpolation.m_NumPoints = int(count);
        interpolation.m_AdaptToResolution = element->AttribExists("AdaptToResolution");
        // A count of 0 keeps the earlier step and avoids a division by zero. The count is then
        // worked out from the step, with one more for the far end: 100 gives a step of 10 and 101
        // points.
        if (interpolation.m_NumPoints != 0)
            interpolation.m_Step = 1000.0f / float(interpolation.m_NumPoints);
        interpolation.m_NumPoints = int(std::ceil(1000.0 / double(interpolation.m_Step)) + 1.0);
        return eNoErr;
    });
}

template <class P> XML::CXMLElement* TZCDrawGraph_LineStrip<P>::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        WriteColor(element, "LineColor", this->m_Color);
        const struct {
            const char* name;
            const ZCRGBAColor& color;
        } colors[] = {{"FGLineColor", m_FGLineColor},
                      {"BGLineColor", m_BGLineColor},
                      {"OuterFGLineColor", m_OuterFGLineColor},
                      {"OuterBGLineColor", m_OuterBGLineColor}};
        for (const auto& c : colors)
            if (!IsOpaqueBlack(c.color))
                WriteColor(element, c.name, c.color);
        GraphXML::AppendFloat(element, "LineThickness", m_LineThickness);
        if (m_OuterLine)
            GraphXML::AppendFloat(element, "OuterLineThickness", m_OuterLineThickness);
        if (m_NoAntialiasing)
            GraphXML::AppendChild(element, "NoAntialiasing");
        if (m_Pattern) {
            // Sixteen digits and the terminator, highest bit first as ReadPatternBits expects:
            // 0xAAAA becomes 1010101010101010.
            char bits[17];
            for (int b = 0; b < 16; ++b)
                bits[b] = (m_PatternBits >> (15 - b)) & 1 ? '1' : '0';
            bits[16] = '\0';
            GraphXML::AppendChild(element, "Pattern")->SetAttrib("Bits", bits);
        }
        if (m_XOR)
            GraphXML::AppendChild(element, "XOR");
        if constexpr (std::is_same_v<P, ZCPoint2D<float>>) {
            // The helper takes a non-const reference, which this const method cannot give to its
            // own member.
            sInterpolation copy = m_Interpolation;
            WriteToXML_Interpolation(element, copy);
        }
        return eNoErr;
    });
    return ZCGraphData<P>::WriteToXML(element);
}

template <class P>
void TZCDrawGraph_LineStrip<P>::WriteToXML_Interpolation(XML::CXMLElement* element, sInterpolation& interpolation) const
{
    if (element == nullptr || interpolation.m_Type == sInterpolation::eOff)
        return;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* child = GraphXML::AppendChild(element, "Interpolation");
        auto name = interpolation.m_TypesToNames.find(interpolation.m_Type);
        if (name != interpolation.m_TypesToNames.end())
            child->SetAttrib("Type", name->second);
        child->SetAttrib("NumPoints", interpolation.m_NumPoints);
        // ReadFromXML_Interpolation checks only that the attribute exists, so it must be left out
        // to mean false.
        if (interpolation.m_AdaptToResolution)
            child->SetAttrib("AdaptToResolution", "True");
        return eNoErr;
    });
}

template <class P> int TZCDrawGraph_LineStrip<P>::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return Detail::NoThrowCode([&] {
        const int count = ClampedCount(this->m_Data.size());
        if constexpr (std::is_same_v<P, ZCPoint2D<float>>) {
            int drawn = 0;
            if (m_Interpolation.m_Type != sInterpolation::eOff) {
                // Both limits are needed, as m_NumPoints can be above zero while the buffer is
                // empty.
                const int capacity = std::min(m_Interpolation.m_NumPoints, ClampedCount(m_InterpolatedPoints.size()));
                drawn =
                    SplinePoints(this->GetData(), m_InterpolatedPoints.data(), count, capacity, m_Interpolation.m_Step,
                                 1000.0f, m_Interpolation.m_Type, m_Interpolation.m_AdaptToResolution);
            }
            // Input that cannot be interpolated is drawn as it is.
            if (drawn > 0)
                writer.Data(m_InterpolatedPoints.data(), unsigned(drawn), tlGS::kPurposePoint2D);
            else
                writer.Data(this->GetData(), unsigned(count), tlGS::kPurposePoint2D);
        } else {
            writer.Data(this->GetData(), unsigned(count), tlGS::kPurposePoint2D);
        }
        SGSDrawVertices v =
            StripVertices(this->m_DrawableRect, m_NoAntialiasing, m_XOR, m_Pattern ? m_PatternBits : 0xFFFF);
        // The outer line goes out first so that the main line lands on top of it. Both records
        // share the points and v, with only width and color changed between them.
        if (m_OuterLine) {
            v.stroke_width = m_OuterLineThickness;
            v.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(m_OuterFGLineColor);
            writer.DrawVertices(v);
        }
        v.stroke_width = m_LineThickness;
        v.draw_color = tlGS::ZCRGBAColorToSGSRGBAColor(m_FGLineColor);
        writer.DrawVertices(v);
        return eNoErr;
    });
}

template <class P> ZCGraphDataBase* TZCDrawGraph_LineStrip<P>::Clone() const
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new TZCDrawGraph_LineStrip<P>(*this); });
}

// The label is a member, so color, text and position stay in it after the call. A null text is
// treated as an empty string, and the label's own status is the result.
template <class P>
int TZCDrawGraph_LineStrip<P>::GetTextDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* text,
                                                       ZCPoint2D<short> position, ZCRGBAColor color)
{
    PluginViewManager::ZCTextObject& label = this->m_Label;
    return Detail::NoThrowCode([&] {
        label.SetTextColor(color);
        label.SetText(text != nullptr ? text : "");
        label.SetCurrentDrawPosition(position);
        return label.GetDrawInstructions(writer);
    });
}

// The template bodies live in this source file, so a further point type needs its own line here
// before other sources can link against it.
template class TZCDrawGraph_LineStrip<ZCPoint2D<short>>;
template class TZCDrawGraph_LineStrip<ZCPoint2D<float>>;

TOLVA_END_NAMESPACE
