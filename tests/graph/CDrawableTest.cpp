/*
 * Checks the state that a drawable carries, which is a hidden flag, a rectangle and a link to a
 * resource container, and how copying treats it. The base class draws nothing of its own, which
 * the last test shows by measuring the output buffer.
 */
#include "graph/CDrawable.h"

#include "foundation/ZCStMemObj.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;

namespace tolva_test {
namespace {

using tl::CDrawable;
using tl::ZURect;

TEST(CDrawable, StartsVisibleWithAnEmptyRectAndTheFlagIsNotCounted)
{
    // The drawable refers to this pointer variable itself, as the checks against &container in the
    // next test show, so the variable has to outlive it.
    tl::ZTResContainerType* container = nullptr;
    CDrawable drawable(container);
    EXPECT_TRUE(drawable.ToDraw());
    EXPECT_FALSE(drawable.IsHidden());
    EXPECT_TRUE(drawable.IsDrawable());
    EXPECT_EQ(drawable.GetDrawableRect(), ZURect<short>());

    // Hidden twice on purpose: a single Show() must be enough to undo both calls.
    drawable.Hide();
    drawable.Hide();
    EXPECT_FALSE(drawable.ToDraw());
    drawable.Show();
    EXPECT_TRUE(drawable.ToDraw());

    // Top below bottom is stored as given.
    drawable.SetDrawableRect(ZURect<short>(40, 10, 5, 30));
    EXPECT_EQ(drawable.GetDrawableRect(), ZURect<short>(40, 10, 5, 30));
}

TEST(CDrawable, ACopySharesTheContainerAndKeepsFlagAndRect)
{
    tl::ZTResContainerType* container = nullptr;
    CDrawable prototype(container);
    prototype.Hide();
    prototype.SetDrawableRect(ZURect<short>(1, 2, 3, 4));

    CDrawable copy(prototype);
    EXPECT_TRUE(copy.IsHidden());
    EXPECT_EQ(copy.GetDrawableRect(), ZURect<short>(1, 2, 3, 4));
    EXPECT_EQ(copy.ResourceContainer(), &container);
    EXPECT_EQ(copy.number_of_loaded_resources(), 0u);

    tl::ZTResContainerType* other = nullptr;
    CDrawable assigned(other);
    // Assignment also replaces the container link: the object was built on other and ends up
    // referring to container.
    assigned = prototype;
    EXPECT_TRUE(assigned.IsHidden());
    EXPECT_EQ(assigned.ResourceContainer(), &container);
    EXPECT_EQ(assigned.GetDrawableRect(), ZURect<short>(1, 2, 3, 4));
}

TEST(CDrawable, DrawsNothing)
{
    tl::ZTResContainerType* container = nullptr;
    CDrawable drawable(container);
    tl::Utils::ZCStMemObj buffer;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(buffer, 64);
    // Measured after the writer exists, so only bytes added by the draw call could make a
    // difference.
    const auto before = buffer.GetPtrSize();
    EXPECT_EQ(drawable.GetDrawInstructions(writer), 0);
    EXPECT_EQ(buffer.GetPtrSize(), before);
}

} // namespace
} // namespace tolva_test
