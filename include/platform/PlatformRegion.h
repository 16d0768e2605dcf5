#pragma once
// The stand-in for native pixel regions: horizontal bands, each a sorted list of half-open
// x-spans, kept in one canonical form so that equal pixel sets compare equal.
#include <cstddef>
#include <vector>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

class TOLVA_API Region {
public:
    struct Span {
        int left, right; // left <= x < right
        bool operator==(const Span& o) const { return left == o.left && right == o.right; }
    };
    struct Band {
        int top, bottom; // top <= y < bottom
        std::vector<Span> spans;
    };
    struct Vertex {
        int x, y;
    };
    enum class Combine { Union, Difference };

    Region() = default;
    // An empty rectangle gives an empty region.
    static Region Rectangle(int left, int top, int right, int bottom);
    // Closed polygon filled by the even-odd rule: a pixel belongs when its centre lies inside.
    static Region Polygon(const Vertex* vertices, size_t count);

    Region Combined(const Region& other, Combine op) const;
    bool operator==(const Region& other) const;
    bool IsEmpty() const { return m_bands.empty(); }
    // All 0 for an empty region.
    void GetBounds(int& left, int& top, int& right, int& bottom) const;
    bool IntersectsRectangle(int left, int top, int right, int bottom) const;
    void Offset(int dx, int dy);
    // Every rectangle of the region scaled about the origin, edges rounded to the nearest pixel.
    Region Scaled(double sx, double sy) const;
    bool Contains(int x, int y) const;

    const std::vector<Band>& Bands() const { return m_bands; }

private:
    void AppendBand(int top, int bottom, std::vector<Span>&& spans);
    std::vector<Band> m_bands; // sorted by top, disjoint, none empty, no two equal neighbours
};

} // namespace Platform
TOLVA_END_NAMESPACE
