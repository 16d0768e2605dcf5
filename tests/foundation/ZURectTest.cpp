/*
 * Exercises the point, size and rectangle templates, mostly with 16-bit coordinates. Points are
 * covered first, because the rectangle tests pass them in and get them back as corners, centres
 * and offsets. The moving test carries one rectangle through a chain of changes, so each expected
 * value there depends on the steps before it.
 */
#include "foundation/ZURect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tl = TOLVA_NAMESPACE;
using Point = tl::ZCPoint2D<short>;
using Rect = tl::ZURect<short>;

TEST(ZCPoint2D, ArithmeticAndDistance)
{
    Point p(3, -4);
    EXPECT_EQ(p + Point(1, 1), Point(4, -3));
    EXPECT_EQ(p - Point(5, 5), Point(-2, -9));
    EXPECT_EQ(-p, Point(-3, 4));
    p += Point(10, 10);
    EXPECT_EQ(p, Point(13, 6));
    p -= Point(3, 6);
    EXPECT_EQ(p, Point(10, 0));
    p.Offset(Point(1, 2));
    EXPECT_EQ(p, Point(11, 2));
    EXPECT_TRUE(p != Point(11, 3));
    // The distance is taken per axis and is not negative: |2-7| = 5 and |9-1| = 8. The unsigned
    // case below must give the same, where a plain 2-7 would wrap.
    EXPECT_EQ(Point(2, 9).GetDistanceFrom(Point(7, 1)), Point(5, 8));
    EXPECT_EQ(tl::ZCPoint2D<unsigned short>(2, 9).GetDistanceFrom({7, 1}), (tl::ZCPoint2D<unsigned short>(5, 8)));
    p.GetX() = 1;
    EXPECT_EQ(p.GetX(), 1);
    EXPECT_EQ(Point(32767, 0) + Point(1, 0), Point(-32768, 0)); // 16-bit wrap
    EXPECT_EQ(Point(3, -4) * short(3), Point(9, -12));
    EXPECT_EQ(Point(20000, 1) * short(2), Point(-25536, 2)); // wraps too
    // The flag reverses the sign of the vertical part only: 10-7 = 3 becomes -3, while 10-13 = -3
    // stays.
    EXPECT_EQ(Point(10, 10).GetDifference(Point(13, 7), false), Point(-3, 3));
    EXPECT_EQ(Point(10, 10).GetDifference(Point(13, 7), true), Point(-3, -3));

    const double nan = std::nan("");
    // Equality follows the floating-point rules, so a NaN coordinate makes a point unequal even to
    // an identical one.
    EXPECT_FALSE(tl::ZCPoint2D<double>(nan, 0) == tl::ZCPoint2D<double>(nan, 0));
    EXPECT_TRUE(tl::ZCPoint2D<double>(0.5, 1) == tl::ZCPoint2D<double>(0.5, 1));

    tl::ZCSize2D<int> size(3, 4);
    size.Width() = 7;
    EXPECT_EQ(size.Width(), 7);
    EXPECT_EQ(size.Height(), 4);
    const tl::ZCPoint3D<float> p3(1, 2, 3);
    EXPECT_EQ(p3.z, 3.0f);
    EXPECT_EQ(tl::ZCPoint2D<int>().x, 0);
}

TEST(ZURect, HalfOpenGeometry)
{
    // Bottom and right lie outside the rectangle. Width is 60-20 = 40, and (59, 29) is the last
    // point inside.
    const Rect r(10, 20, 30, 60); // top, left, bottom, right
    EXPECT_EQ(r.Width(), 40);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_FALSE(r.PointInRect(r.TopRight()));
    EXPECT_TRUE(r.PointInRect(r.TopLeft()));
    EXPECT_FALSE(r.PointInRect(r.BottomLeft()));
    EXPECT_TRUE(r.PointInRect(Point(59, 29)));
    EXPECT_EQ(r.BottomRight(), Point(60, 30));
    EXPECT_EQ(r.Center(), Point(40, 20));
    EXPECT_EQ(Rect(0, 0, 3, 3).Center(), Point(1, 1)); // truncated
    EXPECT_EQ(tl::ZURect<double>(0, 0, 3, 3).Center().x, 1.5);

    // Two corners may come in any order: the smaller y and x become top and left.
    EXPECT_EQ(Rect(Point(10, 20), Point(5, 30)), Rect(20, 5, 30, 10));
    Rect s;
    EXPECT_TRUE(s.IsReset());
    EXPECT_TRUE(s.IsEmpty());
    // The width comes before the height: bottom is 1+20 = 21 and right is 2+10 = 12.
    s.SetTopLeftWidthHeight(1, 2, 10, 20);
    EXPECT_EQ(s, Rect(1, 2, 21, 12));
    // Reset means that the four edges are zero; this one has no width, so it is empty but not
    // reset.
    EXPECT_FALSE(Rect(0, 5, 10, 5).IsReset());
    EXPECT_TRUE(Rect(0, 5, 10, 5).IsEmpty());
}

TEST(ZURect, IntersectionAndUnion)
{
    struct Case {
        Rect a, b;
        bool intersects;
        Rect intersection;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}}, // shares an edge only
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {}},
    };
    for (const Case& c : cases) {
        // Starts as a non-zero rectangle, so the cases that miss prove that the output is reset
        // rather than left alone.
        Rect out(1, 1, 1, 1);
        EXPECT_EQ(c.a.IsIntersecting(c.b), c.intersects);
        EXPECT_EQ(c.a.GetIntersection(c.b, out), c.intersects);
        EXPECT_EQ(out, c.intersection);
    }
    Rect u;
    Rect(0, 0, 10, 10).Union(Rect(20, -5, 20, -5), u); // an empty one takes part
    EXPECT_EQ(u, Rect(0, -5, 20, 10));
}

TEST(ZURect, MovingAndScaling)
{
    Rect r(10, 20, 30, 60);
    // Arguments go x first, while the constructor takes top first: x moves left from 20 to 25, y
    // moves top from 10 to 5.
    r.Offset(5, -5);
    EXPECT_EQ(r, Rect(5, 25, 25, 65));
    r -= Point(5, -5);
    EXPECT_EQ(r, Rect(10, 20, 30, 60));
    r.Offset(Point(1, 1));
    EXPECT_EQ(r, Rect(11, 21, 31, 61));
    // Moving keeps the size, here 40 wide and 20 high, and places the top left corner at x 0, y
    // 100.
    r.MoveTo(0, 100);
    EXPECT_EQ(r, Rect(100, 0, 120, 40));
    r.MoveTo(Point(-1, -2));
    EXPECT_EQ(r, Rect(-2, -1, 18, 39));
    r.MoveToOrigin();
    EXPECT_EQ(r, Rect(0, 0, 20, 40));
    // Each side moves outwards by the full amount, 2 horizontally and 3 vertically, so the size
    // grows by 4 and 6.
    r.Expand(2, 3);
    EXPECT_EQ(r, Rect(-3, -2, 23, 42));
    // The edges are scaled, not the size about a centre: top -3*1.5 = -4.5 becomes -4 and bottom
    // 23*1.5 = 34.5 becomes 34.
    r.Scale(0.5, 1.5);
    EXPECT_EQ(r, Rect(-4, -1, 34, 21)); // truncated towards zero
    EXPECT_EQ(Rect(-3, 3, 5, 7) * 0.5, Rect(-1, 1, 2, 3));
    tl::ZURect<double> d;
    d.Set(tl::ZCPoint2D<double>(1, 2), tl::ZCPoint2D<double>(0, 5));
    EXPECT_EQ(d.Width(), 1.0);
    d.Reset();
    EXPECT_EQ(d.Height(), 0.0);
}
