// The layout of repeats along one axis and the point-to-repeat look-up.
#include "foundation/ZTErrName.h"
#include "gui/GUIXMLReader.h"
#include "gui/ZCSubView.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
namespace GX = tl::GUIXML;

// Worked numbers: three 20-pixel repeats in 0..100 give left 20/0, right
// 20/40, centre 0/40, spread 40/0. Right and bottom start inside the free
// length wherever it begins, and never before it when the block is longer.
TEST(SubViewLayout, CalculateDiffTable)
{
    const struct {
        int alignment;
        uint16_t n, s, c, d, e;
        int result;
        double step;
        short start;
    } cases[] = {
        {GX::eAllignLeft, 3, 20, 0, 100, 0, 0, 20, 0},
        {GX::eAllignTop, 3, 20, 10, 100, 5, 0, 25, 10},
        {GX::eAllignRight, 3, 20, 0, 100, 0, 0, 20, 40},
        {GX::eAllignRight, 3, 20, 50, 150, 0, 0, 20, 90},
        {GX::eAllignBottom, 3, 20, 0, 100, 5, 0, 25, 30},
        {GX::eAllignRight, 3, 50, 10, 100, 0, 0, 50, 10},
        {GX::eAllignCenter, 3, 20, 0, 100, 0, 0, 0, 40},
        {GX::eAllignCenter, 1, 120, 5, 100, 0, 0, 0, 5},
        {GX::eAllignSpread, 3, 20, 0, 100, 0, 0, 40, 0},
        {GX::eAllignSpread, 1, 20, 30, 130, 0, 0, 40, 30},
        {GX::eAllignSpread, 6, 20, 0, 100, 0, 0, 0, 0},
        // Products wrap in 16 bits without overflowing on the way.
        {GX::eAllignRight, 65535, 55372, 0, 100, 9, 0, 55381, 0},
        // No alignment, no repeats, no room: the step and start stay.
        {-1, 3, 20, 0, 100, 0, 0, 7.5, -3},
        {GX::eAllignLeft, 0, 20, 0, 100, 0, -1, 7.5, -3},
        {GX::eAllignLeft, 3, 20, 100, 100, 0, -1, 7.5, -3},
        {GX::eAllignSpread, 3, 20, 120, 100, 0, -1, 7.5, -3},
    };
    for (const auto& c : cases) {
        double step = 7.5;
        short start = -3;
        EXPECT_EQ(tl::ZCSubView::CalculateDiff(c.alignment, c.n, c.s, c.c, c.d, c.e, step, start), c.result)
            << c.alignment << " " << c.n << " " << c.c;
        EXPECT_EQ(step, c.step) << c.alignment << " " << c.n << " " << c.c;
        EXPECT_EQ(start, c.start) << c.alignment << " " << c.n << " " << c.c;
    }
}

namespace {

// A sub-view of 0..100 x 0..50 laid out for n repeats of a 20 x 10 batch.
struct LaidOut {
    LaidOut(int horizontal, int vertical, int n)
    {
        record.rect = tl::ZURect<short>(0, 0, 50, 100);
        record.horizontalAlignment = horizontal;
        record.verticalAlignment = vertical;
        record.repeatCount = n;
        batch.width = 20;
        batch.height = 10;
        record.batch = &batch;
        built = std::make_unique<tl::ZCControlsBatch>(batch);
        built->UpdateGuiControlRect({});
        view = std::make_unique<tl::ZCSubView>(record);
        view->OnFixWindowPos(record, nullptr);
    }
    GX::ZSControlsBatch batch;
    GX::ZSSubView record;
    std::unique_ptr<tl::ZCControlsBatch> built;
    std::unique_ptr<tl::ZCSubView> view;
};

} // namespace

// Steps of 0 (centred) and -1 (no layout) put every point inside on repeat 0;
// points outside give all bits; a path beyond the children gives -19.
TEST(SubViewLayout, BatchIndexOfAPoint)
{
    const struct {
        int horizontal, vertical;
        short x, y;
        uint32_t column, row;
    } cases[] = {
        {GX::eAllignLeft, GX::eAllignTop, 45, 25, 2, 2},
        {GX::eAllignLeft, GX::eAllignTop, 0, 0, 0, 0},
        {GX::eAllignLeft, GX::eAllignTop, 100, 50, UINT32_MAX, UINT32_MAX},
        {GX::eAllignLeft, GX::eAllignTop, -1, 49, UINT32_MAX, 4},
        {GX::eAllignCenter, GX::eAllignCenter, 99, 49, 0, 0},
        {-1, -1, 99, 49, 0, 0},
        {GX::eAllignSpread, -1, 99, 10, 3, 0},
    };
    for (const auto& c : cases) {
        LaidOut l(c.horizontal, c.vertical, 4);
        uint32_t column = 7, row = 7;
        EXPECT_EQ(l.view->GetBatchIndex({}, 0, c.x, c.y, column, row), tl::eNoErr);
        EXPECT_EQ(column, c.column) << c.horizontal << " " << c.x;
        EXPECT_EQ(row, c.row) << c.vertical << " " << c.y;
    }
    LaidOut l(GX::eAllignLeft, GX::eAllignTop, 4);
    uint32_t column = 7, row = 7;
    EXPECT_EQ(l.view->GetBatchIndex({0}, 0, 5, 5, column, row), tl::eOutOfRangeNumber);
    EXPECT_EQ(column, UINT32_MAX);
    EXPECT_EQ(row, UINT32_MAX);
    EXPECT_EQ(l.view->GetBatchIndex({-1}, 0, 5, 5, column, row), tl::eOutOfRangeNumber);
}

TEST(SubViewLayout, BatchRectangleIsTheDeclaredSizeOrTheUnion)
{
    tl::ZCControlsBatch empty;
    EXPECT_EQ(empty.UpdateGuiControlRect({}), tl::eNoErr);
    EXPECT_EQ(empty.GetRect().bottom, 0);
    GX::ZSControlsBatch record;
    record.width = 40;
    record.height = 30;
    record.placeholder = true;
    tl::ZCControlsBatch placeholder(record);
    EXPECT_EQ(record.builtBatch, &placeholder);
    placeholder.UpdateGuiControlRect({});
    // A placeholder batch is never measured.
    EXPECT_EQ(placeholder.GetRect().right, 0);
    record.placeholder = false;
    tl::ZCControlsBatch matchedNothing(record);
    matchedNothing.UpdateGuiControlRect({});
    EXPECT_EQ(matchedNothing.GetRect().bottom, 30);
    EXPECT_EQ(matchedNothing.GetRect().right, 40);
    // Out-of-range look-ups answer the defaults.
    EXPECT_EQ(matchedNothing.GetTemplateControlPtr(0), nullptr);
    EXPECT_EQ(matchedNothing.GetControlHorMove(3), 0);
    EXPECT_FALSE(matchedNothing.IsControlPlaceholder(3));
}
