/*
 * Checks the image list, which owns its images and has a current index, and the animation, which
 * is an image that plays such a list over time. The list tests cover refused indexes, ownership
 * and XML, including animations nested in lists. The animation tests drive a manual clock and ask
 * for the current frame, which is worked out from the clock on each request. No resources are
 * loaded: images are told apart by their ids.
 */
#include "views/ZCAnimation.h"
#include "views/ZCBaseImageVector.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformWindows.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace TOLVA_NAMESPACE;

namespace {

// Stays null throughout, since the tests compare ids and never need picture data.
ZTResContainerType* gContainer = nullptr;

// The caller owns the result until a list accepts it.
ZCBaseImage* Image(short id)
{
    auto* image = new ZCBaseImage(gContainer);
    image->SetResID(id);
    return image;
}

ZCBaseImageVector List(std::initializer_list<short> ids)
{
    ZCBaseImageVector list(gContainer);
    for (short id : ids)
        list.AddImage(Image(id));
    return list;
}

XML::CXMLElement Parse(const std::string& text)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    EXPECT_EQ(0, builder.BuildFromSingleBuffer(text.data(), text.size()));
    return root;
}

std::string Text(const XML::CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, false, 0);
    return out;
}

} // namespace

TEST(ImageList, IndexesOutOfRangeAnswerMinus19AndChangeNothing)
{
    ZCBaseImageVector list = List({10, 11, 12});
    ASSERT_EQ(eNoErr, list.SetCurrentImage(2));
    EXPECT_EQ(eOutOfRangeNumber, list.SetCurrentImage(3));
    EXPECT_EQ(12, list.GetCurrentImageResID());
    ZCBaseImage* extra = Image(99);
    // Index 3 is one past the end of three entries. Inserting replaces an existing entry and does
    // not append, so this is refused.
    EXPECT_EQ(eOutOfRangeNumber, list.InsertImage(extra, 3));
    delete extra; // refused: still ours
    EXPECT_EQ(nullptr, list.GetImagePtr(3));
    EXPECT_FALSE(list.IsImageLoadable(3));
    EXPECT_EQ(3u, list.GetImagesVectorSize());

    // The current index was still 2, so stepping on wraps to 0.
    list.SetNextImage();
    unsigned index = 7;
    EXPECT_EQ(eNoErr, list.GetCurrentImageIndex(index));
    EXPECT_EQ(0u, index);

    ZCBaseImageVector empty(gContainer);
    empty.SetNextImage();
    empty.GetCurrentImageIndex(index);
    EXPECT_EQ(0u, index);
    EXPECT_EQ(-1, empty.GetCurrentImageResID());
    EXPECT_EQ(eOutOfRangeNumber, empty.SetCurrentImage(0));

    // A list can be created with null entries; they count towards the size, and a null current
    // entry answers -1 as its id.
    ZCBaseImageVector nulls(gContainer, 2);
    EXPECT_EQ(2u, nulls.GetImagesVectorSize());
    EXPECT_EQ(-1, nulls.GetCurrentImageResID());
    EXPECT_EQ(eNoErr, nulls.InsertImage(Image(5), 1));
    // Inserting at 1 also made that entry the current one.
    EXPECT_EQ(5, nulls.GetCurrentImageResID());
    nulls.PopBack();
    EXPECT_EQ(1u, nulls.GetImagesVectorSize());
    EXPECT_EQ(nullptr, nulls.GetCurrentImage());
}

TEST(ImageList, OwnershipSurvivesReinsertingReaddingAndSelfAssignment)
{
    ZCBaseImageVector list = List({1, 2});
    ZCBaseImage* first = list.GetImagePtr(0);
    EXPECT_EQ(eNoErr, list.InsertImage(first, 0)); // same entry: kept, not freed
    EXPECT_EQ(1, list.GetImagePtr(0)->GetResID());
    EXPECT_EQ(eNoErr, list.AddImage(first)); // already held: not added twice
    EXPECT_EQ(2u, list.GetImagesVectorSize());
    // Accepting this would put one pointer in two entries, and both would free it. The old entry 1
    // must stay as well.
    EXPECT_EQ(eOutOfRangeNumber, list.InsertImage(first, 1)); // would be owned twice
    EXPECT_EQ(2, list.GetImagePtr(1)->GetResID());
    ZCBaseImageVector& same = list;
    list = same;
    EXPECT_EQ(1, list.GetImagePtr(0)->GetResID());

    ZCBaseImageVector copy(list);
    // Copying duplicates the images, so each list frees its own. Ids and the current index carry
    // over.
    EXPECT_NE(copy.GetImagePtr(0), list.GetImagePtr(0));
    EXPECT_EQ(2, copy.GetImagePtr(1)->GetResID());
    list.SetCurrentImage(1);
    copy = list;
    EXPECT_EQ(2, copy.GetCurrentImageResID());
}

TEST(ImageList, XMLReadsAndWritesImagesAndAnimations)
{
    const XML::CXMLElement root =
        Parse("<List><Image ResID=\"3\"/><image ResID=\"4\"/><Animation><Time>900</Time><ImageList>"
              "<Image ResID=\"7\"/><Image ResID=\"8\"/></ImageList></Animation><Image ResID=\"5\"/></List>");
    ZCBaseImageVector list(gContainer);
    list.ReadFromXML(&root);
    // Element names are case-sensitive: the lower-case "image" with id 4 is skipped, which leaves
    // 3, the animation and 5.
    ASSERT_EQ(3u, list.GetImagesVectorSize());
    auto* animation = dynamic_cast<ZCAnimation*>(list.GetImagePtr(1));
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(900u, animation->GetDuration());
    EXPECT_EQ(7, animation->GetResID()); // answers for its current frame

    XML::CXMLElement out("List", "");
    list.WriteToXML(&out);
    const auto seen = tolva_test::RunPython("import sys, xml.etree.ElementTree as E\n"
                                            "r = E.fromstring(sys.stdin.read())\n"
                                            "print(' '.join(c.tag + ':' + c.get('ResID', c.findtext('Time'))"
                                            " for c in r))\n",
                                            {}, Text(out));
    // Python prints the id of an image and, where there is none, the time of the animation.
    EXPECT_EQ("Image:3 Animation:900 Image:5\n", seen.out);
    ZCBaseImageVector again(gContainer);
    const XML::CXMLElement written = Parse(Text(out));
    again.ReadFromXML(&written);
    ASSERT_EQ(3u, again.GetImagesVectorSize());
    auto* frames = dynamic_cast<ZCAnimation*>(again.GetImagePtr(1));
    ASSERT_NE(nullptr, frames);
    EXPECT_EQ(900u, frames->GetDuration());
    EXPECT_EQ(2u, frames->GetFrames().GetImagesVectorSize());

    XML::CXMLElement animationOut("Animation", "");
    animation->WriteToXML(&animationOut);
    const XML::CXMLElement back = Parse(Text(animationOut));
    ZCAnimation reread(gContainer);
    reread.ReadFromXML(&back);
    EXPECT_EQ(900u, reread.GetDuration());
    ASSERT_EQ(2u, reread.GetFrames().GetImagesVectorSize());
    EXPECT_EQ(8, reread.GetFrames().GetImagePtr(1)->GetResID());
    EXPECT_EQ(2u, animationOut.size()) << "the time and the frames' list";
}

TEST(ImageList, DeeplyNestedAnimationsAreRefused)
{
    std::string text = "<List>";
    for (int i = 0; i < 40; ++i)
        text += "<Animation><ImageList>";
    text += "<Image ResID=\"1\"/>";
    for (int i = 0; i < 40; ++i)
        text += "</ImageList></Animation>";
    text += "</List>";
    const XML::CXMLElement root = Parse(text);
    ZCBaseImageVector list(gContainer);
    list.ReadFromXML(&root);
    ZCBaseImage* at = list.GetImagePtr(0);
    int depth = 0;
    // Follows the first entry downwards. An empty list returns null for index 0, which ends the
    // loop.
    while (auto* animation = dynamic_cast<ZCAnimation*>(at)) {
        ++depth;
        at = animation->GetFrames().GetImagePtr(0);
    }
    // Sixteen levels are read; the one below them stays empty.
    EXPECT_EQ(17, depth);
    EXPECT_EQ(nullptr, at);
}

TEST(Animation, TimelineOfThreeFramesOver900Milliseconds)
{
    Platform::UseManualClock(0);
    ZCAnimation animation(gContainer);
    // Without frames an animation does not start; it answers -1 for its id, 0 for its width and
    // counts as transparent.
    EXPECT_EQ(-1, animation.StartAnimation());
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_EQ(-1, animation.UpdateTimer());
    EXPECT_EQ(-1, animation.GetResID());
    EXPECT_EQ(0, animation.GetWidth());
    EXPECT_TRUE(animation.IsPixelTransparent(ZCPoint2D<short>(0, 0)));

    for (short id : {20, 21, 22})
        animation.GetFrames().AddImage(Image(id));
    animation.SetDuration(900);
    ASSERT_EQ(eNoErr, animation.StartAnimation());
    const struct {
        uint64_t advance;
        // 900 ms over three frames gives 300 each, so the frame changes at 300 and 600. At exactly
        // 900 the index would be 3, which the list refuses, so 22 stays; at 1000 the time wraps to
        // 100 and gives 20, and at 1300 to 400, giving 21.
        short frame;
    } timeline[] = {{0, 20},   {299, 20}, {1, 21}, {299, 21}, {1, 22}, {299, 22}, {1, 22} /* 900: index 3 refused */,
                    {100, 20}, {300, 21}};
    uint64_t at = 0;
    for (const auto& step : timeline) {
        Platform::AdvanceManualClock(step.advance);
        at += step.advance;
        // The request itself brings the frame up to date; no timer call is made in the loop.
        ZCBaseImage* current = animation.GetCurrentImage();
        ASSERT_NE(nullptr, current) << at;
        EXPECT_EQ(step.frame, current->GetResID()) << at;
    }
    // Index 0 gives null although a first frame exists, and 4 gives a frame although the list has
    // three, so the argument is not a plain list position.
    EXPECT_EQ(nullptr, animation.GetImageByIndex(0));
    EXPECT_EQ(21, animation.GetImageByIndex(4)->GetResID());

    ZCAnimation copy(animation);
    EXPECT_EQ(3u, copy.GetFrames().GetImagesVectorSize());
    // A copy takes over the running state along with the frames, and stopping the original follows
    // after it.
    EXPECT_TRUE(copy.IsRunning());
    animation.StopAnimation();
    EXPECT_EQ(-1, animation.UpdateTimer());
    // The clock is shared by the whole process, so it is put back for the tests that follow.
    Platform::UseSystemClock();
}

TEST(Animation, FirstUpdateCountsTheWholeClockReading)
{
    Platform::UseManualClock(1000 + 350); // 1350 mod 900 = 450: frame 1
    ZCAnimation animation(gContainer);
    for (short id : {20, 21, 22})
        animation.GetFrames().AddImage(Image(id));
    animation.SetDuration(900);
    animation.StartAnimation();
    // Starting does not take the current time as zero. If it did, no time would have passed and
    // the answer would be 20.
    EXPECT_EQ(21, animation.GetCurrentImage()->GetResID());
    Platform::UseSystemClock();
}
