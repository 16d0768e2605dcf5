/*
 * Keeps a set of pixels as horizontal bands, each with the sorted, disjoint spans that its rows
 * share, and offers set operations, polygon filling and hit tests on it. CombineSpans works out
 * the spans of one row, and AppendBand stacks the results from top to bottom. Edges are half-open:
 * left and top belong to the region, right and bottom do not. Because equal neighbours are merged
 * on the way, equal pixel sets get equal bands, and operator== can compare them directly.
 */
#include "platform/PlatformRegion.h"

#include <algorithm>
#include <cmath>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

namespace {

using Span = Region::Span;

// The spans of one row where op(in a, in b) holds; a and b sorted and disjoint.
template <typename Op> std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, Op op)
{
    // The span ends of both inputs cut the row into intervals, and within one interval neither
    // input changes, so testing its left end decides it whole. Subtracting {4,6} from {0,10} gives
    // the edges 0, 4, 6, 10 and the result {0,4}, {6,10}.
    std::vector<int> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a)
        edges.insert(edges.end(), {s.left, s.right});
    for (const Span& s : b)
        edges.insert(edges.end(), {s.left, s.right});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Span> out;
    size_t ia = 0, ib = 0;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int x0 = edges[e], x1 = edges[e + 1];
        while (ia < a.size() && a[ia].right <= x0)
            ++ia;
        while (ib < b.size() && b[ib].right <= x0)
            ++ib;
        const bool inA = ia < a.size() && a[ia].left <= x0;
        const bool inB = ib < b.size() && b[ib].left <= x0;
        if (!op(inA, inB))
            continue;
        // Touching results grow into one span, which keeps the output in its single shortest form.
        if (!out.empty() && out.back().right == x0)
            out.back().right = x1;
        else
            out.push_back({x0, x1});
    }
    return out;
}

// The spans of the band that covers the row y, or none.
const std::vector<Span>* SpansAt(const std::vector<Region::Band>& bands, size_t& cursor, int y)
{
    // The cursor only moves forward, so a caller must ask for rows in ascending order with the
    // same cursor.
    while (cursor < bands.size() && bands[cursor].bottom <= y)
        ++cursor;
    if (cursor < bands.size() && bands[cursor].top <= y)
        return &bands[cursor].spans;
    return nullptr;
}

// Pixels whose centres x + 0.5 lie in [a, b).
Span CentreSpan(double a, double b)
{
    // For [0.5, 2.5) this gives {0, 2}, the pixels 0 and 1; the centre 2.5 is already outside.
    return {int(std::ceil(a - 0.5)), int(std::ceil(b - 0.5))};
}

} // namespace

// Bands must arrive from top to bottom. Empty ones are dropped, so a stored band has at least one
// span, and a band that continues the last one with the same spans extends it instead.
void Region::AppendBand(int top, int bottom, std::vector<Span>&& spans)
{
    if (spans.empty() || top >= bottom)
        return;
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back({top, bottom, std::move(spans)});
}

Region Region::Rectangle(int left, int top, int right, int bottom)
{
    Region r;
    if (left < right && top < bottom)
        r.AppendBand(top, bottom, {{left, right}});
    return r;
}

Region Region::Polygon(const Vertex* v, size_t count)
{
    Region r;
    if (v == nullptr || count < 2)
        return r;
    int minY = v[0].y, maxY = v[0].y;
    for (size_t i = 1; i < count; ++i) {
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    std::vector<double> crossings;
    for (int y = minY; y < maxY; ++y) {
        // Vertices have whole y coordinates, so the centre line of a row does not pass through
        // one, and horizontal edges drop out before the division below.
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < count; ++i) {
            const Vertex& p = v[i];
            const Vertex& q = v[(i + 1) % count]; // closed: the last edge returns to the first point
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y))
                crossings.push_back(p.x + (yc - p.y) * double(q.x - p.x) / double(q.y - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        std::vector<Span> row;
        // Crossings pair up by the even-odd rule. For the triangle (0,0), (4,0), (0,4) row 0
        // crosses at 0 and 3.5, which gives {0,3}.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const Span s = CentreSpan(crossings[i], crossings[i + 1]);
            if (s.left < s.right)
                row = CombineSpans(row, {s}, [](bool a, bool b) { return a || b; });
        }
        r.AppendBand(y, y + 1, std::move(row));
    }
    return r;
}

// Cuts the height at the band edges of both regions, so a strip has one span list per input. An
// operation other than Union removes other from this region.
Region Region::Combined(const Region& other, Combine op) const
{
    std::vector<int> rows;
    for (const Region* region : {this, &other})
        for (const Band& b : region->m_bands)
            rows.insert(rows.end(), {b.top, b.bottom});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    static const std::vector<Span> kNone;
    Region out;
    size_t ca = 0, cb = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::vector<Span>* a = SpansAt(m_bands, ca, rows[i]);
        const std::vector<Span>* b = SpansAt(other.m_bands, cb, rows[i]);
        std::vector<Span> spans =
            op == Combine::Union ? CombineSpans(a ? *a : kNone, b ? *b : kNone, [](bool x, bool y) { return x || y; })
                                 : CombineSpans(a ? *a : kNone, b ? *b : kNone, [](bool x, bool y) { return x && !y; });
        out.AppendBand(rows[i], rows[i + 1], std::move(spans));
    }
    return out;
}

bool Region::operator==(const Region& other) const
{
    if (m_bands.size() != other.m_bands.size())
        return false;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        const Band &a = m_bands[i], &b = other.m_bands[i];
        if (a.top != b.top || a.bottom != b.bottom || a.spans != b.spans)
            return false;
    }
    return true;
}

void Region::GetBounds(int& left, int& top, int& right, int& bottom) const
{
    left = top = right = bottom = 0;
    if (m_bands.empty())
        return;
    // Bands hold at least one span and run in order, so the first and last carry the vertical
    // extremes; only left and right need the loop.
    top = m_bands.front().top;
    bottom = m_bands.back().bottom;
    left = m_bands.front().spans.front().left;
    right = m_bands.front().spans.back().right;
    for (const Band& b : m_bands) {
        left = std::min(left, b.spans.front().left);
        right = std::max(right, b.spans.back().right);
    }
}

bool Region::IntersectsRectangle(int left, int top, int right, int bottom) const
{
    if (left >= right || top >= bottom)
        return false;
    for (const Band& b : m_bands) {
        if (b.bottom <= top || b.top >= bottom)
            continue;
        for (const Span& s : b.spans)
            if (s.left < right && left < s.right)
                return true;
    }
    return false;
}

void Region::Offset(int dx, int dy)
{
    for (Band& b : m_bands) {
        b.top += dy;
        b.bottom += dy;
        for (Span& s : b.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

// Edges are rounded, not widths, so neighbours stay joined. At 0.25 the span {0,1} rounds to {0,0}
// and vanishes, while {1,2} becomes {0,1}. The union puts bands in order again when a negative
// scale turns them upside down.
Region Region::Scaled(double sx, double sy) const
{
    auto edge = [](int v, double scale) { return int(std::floor(v * scale + 0.5)); };
    Region out;
    for (const Band& b : m_bands)
        for (const Span& s : b.spans) {
            // A negative scale mirrors: order the edges again.
            const int x0 = edge(s.left, sx), x1 = edge(s.right, sx), y0 = edge(b.top, sy), y1 = edge(b.bottom, sy);
            out = out.Combined(Rectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)),
                               Combine::Union);
        }
    return out;
}

bool Region::Contains(int x, int y) const
{
    return IntersectsRectangle(x, y, x + 1, y + 1);
}

} // namespace Platform
TOLVA_END_NAMESPACE
