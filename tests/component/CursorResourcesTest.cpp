#include "files/ZCStRes.h"
#include "foundation/UtilsCursors.h"
#include "platform/PlatformDesktop.h"

#include "ComponentFixtures.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

TEST(CursorResources, FromModuleResourcesAndFiles)
{
    RM::ZCStResContainer module(FM::ZCStPath(TOLVA_PROCESS_FULL), 0);
    ASSERT_TRUE(module.IsValid()) << module.GetError();
    const ZCPoint2D<short> hot(3, 4);
    ZCCursorClass* arrow = Utils::NewCursor(module.GetResContainerRef(), 1, hot);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->animated);
    ZCCursorClass* spinner = Utils::NewAniCursor(module.GetResContainerRef(), 2);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->animated);
    EXPECT_EQ(Utils::NewCursor(module.GetResContainerRef(), 9, hot), nullptr);
    // The animated resource is no static cursor image.
    EXPECT_EQ(Utils::NewAniCursor(module.GetResContainerRef(), 1), nullptr);

    const std::string bundle =
        tolva_test::MakeBundle("Cursors", {{"Crsr/5.cur", std::string("\0\0\2\0\1\0 ", 8)},
                                           {"Crsr/6.cur", std::string("RIFF\x0c\0\0\0ACON", 12)}});
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
    ASSERT_TRUE(container.IsValid());
    ZCCursorClass* fromFile = Utils::NewCursorFromFile(container.GetResContainerRef(), 5, hot);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_FALSE(fromFile->animated);
    ZCCursorClass* aniFile = Utils::NewCursorFromFile(container.GetResContainerRef(), 6, hot);
    ASSERT_NE(aniFile, nullptr);
    EXPECT_TRUE(aniFile->animated);
    EXPECT_EQ(Utils::NewCursorFromFile(container.GetResContainerRef(), 7, hot), nullptr);

    EXPECT_EQ(Platform::LiveCursorCount(), 4);
    for (ZCCursorClass* c : {arrow, spinner, fromFile, aniFile})
        Utils::DisposeCursor(c);
    EXPECT_EQ(Platform::LiveCursorCount(), 0);
}
