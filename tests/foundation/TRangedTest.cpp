/*
 * Checks an integer that stays between a minimum and a maximum through construction, arithmetic,
 * assignment and range changes. ExpectRanged compares both limits with the value, so an unwanted
 * range change shows up too.
 */
#include "foundation/TRanged.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using Ranged = tl::TRanged<int>;

namespace {
void ExpectRanged(const Ranged& r, int min, int max, int value)
{
    EXPECT_EQ(r.RangeMin(), min);
    EXPECT_EQ(r.RangeMax(), max);
    EXPECT_EQ(r.Value(), value);
}
} // namespace

TEST(TRanged, ConstructionClampsOrClears)
{
    ExpectRanged(Ranged(), 0, 0, 0);
    // The arguments are minimum, maximum and value; a minimum above the maximum clears all three.
    ExpectRanged(Ranged(10, 0, 5), 0, 0, 0);
    ExpectRanged(Ranged(0, 10, 15), 0, 10, 10);
    ExpectRanged(Ranged(0, 10, -3), 0, 10, 0);
    Ranged copy;
    copy = Ranged(0, 10, 3);
    ExpectRanged(copy, 0, 10, 3);
}

TEST(TRanged, EveryChangeStaysInRange)
{
    Ranged r(0, 10, 9);
    ++r;
    ++r;
    EXPECT_EQ(r.Value(), 10);
    const Ranged before = r++;
    EXPECT_EQ(before.Value(), 10);
    // 10 - 25 = -15 is raised to the minimum.
    r -= 25;
    EXPECT_EQ(int(r), 0);
    const Ranged old = r--;
    EXPECT_EQ(old.Value(), 0);
    EXPECT_EQ(r.Value(), 0);
    r += 4;
    EXPECT_EQ(r.Value(), 4);
    --r;
    EXPECT_EQ(r.Value(), 3);
    r = 99;
    EXPECT_EQ(r.Value(), 10);
    r.SetValue(-1);
    EXPECT_EQ(r.Value(), 0);
    EXPECT_TRUE(r.InRange(10));
    EXPECT_FALSE(r.InRange(11));
}

TEST(TRanged, RangeOperations)
{
    Ranged r(0, 10, 8);
    r.WidenRange(Ranged(-5, 20, 0));
    ExpectRanged(r, -5, 20, 8);

    Ranged n(0, 10, 2);
    // The overlap is 5 to 10, so 2 moves up to 5.
    n.NarrowRange(Ranged(5, 20, 5));
    ExpectRanged(n, 5, 10, 5);

    Ranged apart(0, 10, 2);
    apart.NarrowRange(Ranged(20, 30, 25));
    // Without an overlap nothing changes.
    ExpectRanged(apart, 0, 10, 2);

    Ranged inside(0, 10, 9);
    inside.NarrowRange(Ranged(-5, 3, 0)); // the other's maximum lies inside
    ExpectRanged(inside, 0, 3, 3);

    Ranged s(0, 10, 9);
    // Takes over only the limits: 9 drops to 4, not to the other's 0.
    s.SetRange(Ranged(0, 4, 0));
    ExpectRanged(s, 0, 4, 4);
}
