/*
 * Does rectangle arithmetic on four public edges for the coordinate type the template is given.
 * Edges are stored as passed, except that two corner points are sorted first, so a rectangle can
 * be inverted; IsEmpty reports that state and nothing here corrects it. The moves all end in
 * Offset, while intersection and union write their result to a separate out argument through Set.
 * Results are cast back to T, so with short they have to fit in 16 bits.
 */
#pragma once
// A half-open rectangle {top, left, bottom, right}: it covers the points with
// left <= x < right and top <= y < bottom. Short is the GUI's type.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

TOLVA_BEGIN_NAMESPACE

template <class T> struct ZURect {
    typedef ZCPoint2D<T> Point;

    T top;
    T left;
    T bottom;
    T right;

    constexpr ZURect() : top(0), left(0), bottom(0), right(0) {}
    constexpr ZURect(T top, T left, T bottom, T right) : top(top), left(left), bottom(bottom), right(right) {}
    ZURect(const Point& a, const Point& b) { Set(a, b); }

    void Reset() { top = left = bottom = right = 0; }
    void Set(T t, T l, T b, T r)
    {
        top = t;
        left = l;
        bottom = b;
        right = r;
    }
    // The smaller coordinates give top and left, the larger bottom and right.
    void Set(const Point& a, const Point& b)
    {
        top = a.y < b.y ? a.y : b.y;
        left = a.x < b.x ? a.x : b.x;
        bottom = a.y < b.y ? b.y : a.y;
        right = a.x < b.x ? b.x : a.x;
    }
    // Width comes before height, so the third argument sets right and the fourth bottom, unlike
    // the bottom, right order of Set: (10, 20, 40, 5) gives bottom 15 and right 60.
    void SetTopLeftWidthHeight(T t, T l, T width, T height)
    {
        top = t;
        left = l;
        bottom = T(t + height);
        right = T(l + width);
    }

    T Width() const { return T(right - left); }
    T Height() const { return T(bottom - top); }
    Point TopLeft() const { return Point(left, top); }
    Point TopRight() const { return Point(right, top); }
    Point BottomLeft() const { return Point(left, bottom); }
    Point BottomRight() const { return Point(right, bottom); }
    // With an integer T the half is cut towards zero: 1 and 4 give 2, -4 and -1 give -2.
    Point Center() const { return Point(T((left + right) / 2), T((top + bottom) / 2)); }

    bool IsEmpty() const { return left >= right || top >= bottom; }
    // Tests for the all-zero state, not for emptiness: {5, 5, 5, 5} is empty but not reset.
    bool IsReset() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    bool PointInRect(const Point& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
    bool IsIntersecting(const ZURect& o) const
    {
        return left < o.right && top < o.bottom && o.left < right && o.top < bottom;
    }
    // Rectangles that only share an edge do not intersect; out is then all 0.
    bool GetIntersection(const ZURect& o, ZURect& out) const
    {
        // Zeroed before the edges are read, so out must be neither this rectangle nor o.
        out.Reset();
        if (!IsIntersecting(o))
            return false;
        out.Set(top > o.top ? top : o.top, left > o.left ? left : o.left, bottom < o.bottom ? bottom : o.bottom,
                right < o.right ? right : o.right);
        return true;
    }
    // An empty rectangle takes part like any other.
    void Union(const ZURect& o, ZURect& out) const
    {
        // Set takes its edges by value, so out may be one of the two inputs.
        out.Set(top < o.top ? top : o.top, left < o.left ? left : o.left, bottom > o.bottom ? bottom : o.bottom,
                right > o.right ? right : o.right);
    }

    void Offset(T dx, T dy)
    {
        left = T(left + dx);
        right = T(right + dx);
        top = T(top + dy);
        bottom = T(bottom + dy);
    }
    void Offset(const Point& p) { Offset(p.x, p.y); }
    ZURect& operator-=(const Point& p)
    {
        Offset(T(-p.x), T(-p.y));
        return *this;
    }
    // Shifts by the distance to the new corner, which keeps the size: {10, 20, 30, 60} moved to
    // (0, 0) becomes {0, 0, 20, 40}.
    void MoveTo(T x, T y) { Offset(T(x - left), T(y - top)); }
    void MoveTo(const Point& p) { MoveTo(p.x, p.y); }
    void MoveToOrigin() { MoveTo(T(0), T(0)); }
    void Expand(T dx, T dy)
    {
        // Both sides move, so the width changes by 2 * dx; negative amounts shrink and can leave
        // the rectangle empty.
        left = T(left - dx);
        right = T(right + dx);
        top = T(top - dy);
        bottom = T(bottom + dy);
    }
    // Products are truncated towards zero.
    void Scale(double sx, double sy)
    {
        // Each edge is truncated on its own, so the width may not scale exactly: left 1 and right
        // 4 at 0.5 give 0 and 2.
        left = T(left * sx);
        right = T(right * sx);
        top = T(top * sy);
        bottom = T(bottom * sy);
    }
    ZURect operator*(double factor) const
    {
        return ZURect(T(top * factor), T(left * factor), T(bottom * factor), T(right * factor));
    }

    bool operator==(const ZURect& o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    bool operator!=(const ZURect& o) const { return !(*this == o); }
};

static_assert(sizeof(ZURect<short>) == 8, "four shorts: top, left, bottom, right");

TOLVA_END_NAMESPACE
