/*
 * Checks arithmetic on pixel regions: building them from rectangles and polygons, union,
 * difference, scaling, moving and comparison. A region without pixels still has a handle, while
 * one that could not be made has none, and several tests turn on that difference. Right and bottom
 * edges are exclusive throughout, so rectangles that share an edge don't overlap. The polygon fill
 * is compared pixel by pixel with a separate Python routine, and the last test repeats the
 * operations while allocations fail to see which state they leave.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "foundation/ZCRegion.h"
#include "platform/PlatformRegion.h"
#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;
using Rect = ZCRegion::Rect;
using Point = ZCRegion::Point;

namespace {
// {top, left, bottom, right}
Rect R(short left, short top, short right, short bottom)
{
    // Callers give x before y, but Rect takes y first, so the order is turned here: R(0, 4, 10,
    // 20) becomes Rect(4, 0, 20, 10).
    return Rect(top, left, bottom, right);
}
} // namespace

TEST(ZCRegion, RectanglesAssignmentAndEquality)
{
    ZCRegion a(R(0, 0, 10, 10));
    a = R(5, 5, 20, 30);
    EXPECT_TRUE(a == ZCRegion(R(5, 5, 20, 30)));
    EXPECT_TRUE(a == ZCRegion(short(5), short(5), short(20), short(30))); // left, top, right, bottom
    EXPECT_TRUE(a == R(5, 5, 20, 30));
    EXPECT_TRUE(a != R(5, 5, 20, 31));

    ZCRegion empty;
    EXPECT_NE(empty.GetHandle(), nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    Rect bounds = R(1, 2, 3, 4);
    empty.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsReset());

    // Two halves side by side, or stacked, cover the same pixels as the whole.
    ZCRegion halves(R(0, 0, 5, 10));
    halves += R(5, 0, 10, 10);
    EXPECT_TRUE(halves == R(0, 0, 10, 10));
    ZCRegion stacked(R(0, 0, 10, 4));
    stacked += ZCRegion(R(0, 4, 10, 10));
    EXPECT_TRUE(stacked == halves);
}

TEST(ZCRegion, UnionDifferenceBoundsAndIntersection)
{
    ZCRegion r(R(0, 0, 10, 10));
    r += R(5, 5, 20, 15);
    Rect bounds;
    r.GetBounds(bounds);
    EXPECT_EQ(bounds, R(0, 0, 20, 15));
    EXPECT_TRUE(r.IsIntersecting(R(15, 2, 16, 6))); // touches the second rectangle's top row at y = 5
    // This one ends at y = 5, where the second rectangle begins, so they share no row; at x = 15
    // it is already clear of the first.
    EXPECT_FALSE(r.IsIntersecting(R(15, 0, 25, 5)));
    EXPECT_FALSE(r.IsIntersecting(R(10, 0, 10, 100))); // empty rectangle

    // Union is order independent.
    ZCRegion other(R(5, 5, 20, 15));
    other += ZCRegion(R(0, 0, 10, 10));
    EXPECT_TRUE(other == r);

    ZCRegion ring(R(0, 0, 30, 30));
    ring -= R(10, 10, 20, 20);
    EXPECT_FALSE(ring.IsIntersecting(R(10, 10, 20, 20)));
    EXPECT_TRUE(ring.IsIntersecting(R(9, 10, 20, 20)));
    ring.GetBounds(bounds);
    EXPECT_EQ(bounds, R(0, 0, 30, 30));
    ring -= ZCRegion(R(0, 0, 30, 30));
    EXPECT_TRUE(ring.IsEmpty());
    ring.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsReset());

    ring = R(0, 0, 4, 4);
    ring.OffsetBy(Point(10, -2));
    EXPECT_TRUE(ring == R(10, -2, 14, 2));
    ring.Clear();
    EXPECT_TRUE(ring.IsEmpty());
    // Clear leaves an empty region that still has its handle, unlike the regions in the next test.
    EXPECT_NE(ring.GetHandle(), nullptr);
}

TEST(ZCRegion, RegionsWithoutHandle)
{
    const Point one[1] = {Point(3, 3)};
    // One point, or a null array, makes a region without a handle. It reads as empty, ignores a
    // union and equals nothing, itself included, so test GetHandle and not == to find this state.
    ZCRegion none(one, 1);
    EXPECT_EQ(none.GetHandle(), nullptr);
    EXPECT_EQ(ZCRegion(nullptr, 5).GetHandle(), nullptr);
    EXPECT_TRUE(none.IsEmpty());
    none += R(0, 0, 5, 5);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none == none);
    EXPECT_FALSE(none == R(0, 0, 0, 0));
    EXPECT_FALSE(none.IsIntersecting(R(0, 0, 100, 100)));

    ZCRegion copy(none);
    EXPECT_EQ(copy.GetHandle(), nullptr);
    ZCRegion target(R(0, 0, 3, 3));
    target = none; // releases its region, takes none
    EXPECT_EQ(target.GetHandle(), nullptr);

    ZCRegion source(R(0, 0, 3, 3));
    ZCRegion assigned;
    assigned = source;
    source += R(3, 0, 6, 3);
    EXPECT_TRUE(assigned == R(0, 0, 3, 3)); // independent copies
    EXPECT_TRUE(ZCRegion(source) == R(0, 0, 6, 3));
}

TEST(ZCRegion, ScaleAboutTheOrigin)
{
    ZCRegion r(R(0, 0, 10, 20));
    r += R(0, 20, 5, 40); // an L shape, bounds 10 x 40
    // The arguments are changes to the size of the bounds, not factors: (10 + 10) / 10 = 2 across
    // and (40 - 20) / 40 = 0.5 down. The foot of the L, x 0 to 5 and y 20 to 40, lands on x 0 to
    // 10 and y 10 to 20.
    r.Scale(10, -20);     // x2 horizontally, x0.5 vertically
    ZCRegion expected(R(0, 0, 20, 10));
    expected += R(0, 10, 10, 20);
    EXPECT_TRUE(r == expected);

    ZCRegion offset(R(10, 10, 20, 20));
    offset.Scale(10, 0); // bounds width 10: factor 2, about the origin, not the corner
    EXPECT_TRUE(offset == R(20, 10, 40, 20));

    ZCRegion empty;
    // Empty bounds give no width to divide by, so scaling must leave the region empty.
    empty.Scale(5, 5);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ZCRegion, PolygonsFollowTheEvenOddRuleOnPixelCentres)
{
    // Two points enclose no area; a rectangle fills exactly its pixels; a self-crossing star.
    const Point line[2] = {Point(0, 0), Point(10, 10)};
    ZCRegion lineRegion(line, 2);
    ASSERT_NE(lineRegion.GetHandle(), nullptr);
    EXPECT_TRUE(lineRegion.IsEmpty());

    const Point square[4] = {Point(2, 3), Point(12, 3), Point(12, 9), Point(2, 9)};
    EXPECT_TRUE(ZCRegion(square, 4) == R(2, 3, 12, 9));

    const Point star[5] = {Point(20, 0), Point(32, 38), Point(0, 14), Point(40, 14), Point(8, 38)};
    ZCRegion starRegion(star, 5);
    ASSERT_NE(starRegion.GetHandle(), nullptr);
    EXPECT_FALSE(starRegion.GetHandle()->Contains(20, 20)); // the centre is crossed twice: outside

    // An independent even-odd test in python over every pixel centre of the bounding box.
    std::ostringstream args;
    for (const Point& p : star)
        args << p.x << "," << p.y << ";";
    // Each edge covers its rows half-open, so a corner shared by two edges isn't counted twice,
    // and a horizontal edge matches no row, which keeps y2-y1 from being zero in the division.
    // Rows and columns run from -2 to 41, past the star's 0 to 40 by 0 to 38, so pixels filled
    // outside it are caught too.
    auto py = tolva_test::RunPython("import sys\n"
                                    "pts=[tuple(map(int,p.split(','))) for p in sys.argv[1].split(';') if p]\n"
                                    "def inside(x,y):\n"
                                    "    c=False\n"
                                    "    for i in range(len(pts)):\n"
                                    "        (x1,y1),(x2,y2)=pts[i],pts[(i+1)%len(pts)]\n"
                                    "        if (y1<=y<y2) or (y2<=y<y1):\n"
                                    "            if x < x1+(y-y1)*(x2-x1)/(y2-y1): c=not c\n"
                                    "    return c\n"
                                    "for y in range(-2,42):\n"
                                    "    print(''.join('#' if inside(x+0.5,y+0.5) else '.' for x in range(-2,42)))\n",
                                    {args.str()});
    ASSERT_EQ(py.status, 0) << py.out;
    std::string ours;
    for (int y = -2; y < 42; ++y) {
        for (int x = -2; x < 42; ++x)
            ours += starRegion.GetHandle()->Contains(x, y) ? '#' : '.';
        ours += '\n';
    }
    EXPECT_EQ(ours, py.out);
    Rect bounds;
    starRegion.GetBounds(bounds);
    // At y = 2.5 the tip reaches 2.5 * 12 / 38 = 0.79 to either side of x = 20 and covers the
    // centres 19.5 and 20.5; at y = 1.5 it reaches 0.47 and covers none.
    EXPECT_EQ(bounds.top, 2); // the tip is narrower than a pixel in its first two rows
    EXPECT_EQ(bounds.bottom, 38);
}

// A region step that finds no memory throws nothing: a new, copied or
// combined region is left without a handle, a scaled one as it was.
TEST(ZCRegion, RefusedAllocationsLeaveNoHandleOrTheOldRegion)
{
    const Point star[5] = {Point(20, 0), Point(32, 38), Point(0, 14), Point(40, 14), Point(8, 38)};
    const ZCRegion starRegion(star, 5);
    ZCRegion lShape(R(0, 0, 10, 20));
    lShape += R(0, 20, 5, 40);
    ZCRegion joined(lShape);
    joined += R(20, 20, 30, 30);
    ZCRegion scaled(lShape);
    scaled.Scale(10, -20);
    // The results must differ from their starting shapes, or the judgement below couldn't tell a
    // finished operation from a refused one.
    ASSERT_FALSE(starRegion.IsEmpty());
    ASSERT_FALSE(joined == lShape);
    ASSERT_FALSE(scaled == lShape);

    // Made under `allowed` allocations, then judged with memory again:
    // complete, or the state a refusal leaves (eMemNewFailed), or wrong.
    auto judge = [](const std::optional<ZCRegion>& r, const ZCRegion& complete, const ZCRegion* refused) {
        // With refused null, the state after a refusal is a region without a handle, which equals
        // nothing and so gives eMemNewFailed. With refused given, it is the unchanged old shape. A
        // result that is neither this nor complete gives eGenericErr.
        if (refused == nullptr ? r->GetHandle() == nullptr : *r == *refused)
            return *r == complete ? eNoErr : eMemNewFailed;
        return *r == complete ? eNoErr : eGenericErr;
    };
    using tolva_test::FailAllocations;
    const tolva_test::AllocationCase cases[] = {
        {"polygon",
         [&](long n) {
             std::optional<ZCRegion> r;
             {
                 // In these cases the inner block ends the failures before the result is judged,
                 // since comparing regions can need memory itself.
                 FailAllocations fail(n);
                 r.emplace(star, 5);
             }
             return judge(r, starRegion, nullptr);
         }},
        {"copy",
         [&](long n) {
             std::optional<ZCRegion> r;
             {
                 FailAllocations fail(n);
                 r.emplace(lShape);
             }
             return judge(r, lShape, nullptr);
         }},
        {"assignment",
         [&](long n) {
             // It starts with another shape: if a refused assignment kept the old 3 x 3 square,
             // judge would report eGenericErr.
             std::optional<ZCRegion> r(std::in_place, R(0, 0, 3, 3));
             {
                 FailAllocations fail(n);
                 *r = lShape;
             }
             return judge(r, lShape, nullptr);
         }},
        {"rectangle",
         [&](long n) {
             std::optional<ZCRegion> r;
             {
                 FailAllocations fail(n);
                 r.emplace(R(0, 0, 10, 20));
             }
             return judge(r, ZCRegion(R(0, 0, 10, 20)), nullptr);
         }},
        {"rectangle by sides",
         [&](long n) {
             std::optional<ZCRegion> r;
             {
                 FailAllocations fail(n);
                 r.emplace(short(0), short(0), short(10), short(20));
             }
             return judge(r, ZCRegion(R(0, 0, 10, 20)), nullptr);
         }},
        {"rectangle assignment",
         [&](long n) {
             std::optional<ZCRegion> r(std::in_place, lShape);
             {
                 FailAllocations fail(n);
                 *r = R(0, 0, 3, 3);
             }
             return judge(r, ZCRegion(R(0, 0, 3, 3)), nullptr);
         }},
        {"rectangle equality",
         [&](long n) {
             const ZCRegion r(R(0, 0, 3, 3));
             bool equal = false;
             {
                 FailAllocations fail(n);
                 // There is no region to judge here. The shapes are equal, so false stands for a
                 // refusal.
                 equal = r == R(0, 0, 3, 3);
             }
             return equal ? eNoErr : eMemNewFailed;
         }},
        {"union",
         [&](long n) {
             std::optional<ZCRegion> r(std::in_place, lShape);
             // Built before the failures start, so the union alone meets them; the next case hands
             // over a bare rectangle instead.
             const ZCRegion square(R(20, 20, 30, 30));
             {
                 FailAllocations fail(n);
                 *r += square;
             }
             return judge(r, joined, nullptr);
         }},
        {"union with a rectangle",
         [&](long n) {
             std::optional<ZCRegion> r(std::in_place, lShape);
             {
                 FailAllocations fail(n);
                 *r += R(20, 20, 30, 30);
             }
             return judge(r, joined, nullptr);
         }},
        {"difference with a rectangle",
         [&](long n) {
             std::optional<ZCRegion> r(std::in_place, joined);
             {
                 FailAllocations fail(n);
                 *r -= R(20, 20, 30, 30);
             }
             return judge(r, lShape, nullptr);
         }},
        {"scale",
         [&](long n) {
             std::optional<ZCRegion> r(std::in_place, lShape);
             {
                 FailAllocations fail(n);
                 r->Scale(10, -20);
             }
             // Scale keeps the old region when it is refused, so the expected state is lShape and
             // not a lost handle.
             return judge(r, scaled, &lShape);
         }},
    };
    for (const tolva_test::AllocationCase& c : cases)
        tolva_test::SweepAllocationFailures(c);
}
