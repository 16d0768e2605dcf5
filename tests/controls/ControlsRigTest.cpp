#include "support/ControlsRig.h"

#include "gui/CNoGUI.h"
#include "views/ZCBaseImage.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

// The rig's GUI comes from the bundle's description over the algorithm's
// parameter list: the control is of the registered class, bound to the
// parameter, draws its selection picture (a PIL PNG of the bundle with its
// size and transparent pixels) and sends a drag's request through the host.
TEST(ControlsRig, GUIFromDescriptionDragsDrawsAndLeavesNoChain)
{
    ControlsRig rig(ControlXML("N", "NoGUI", "10 20 30 40", "",
                               "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/></Selection></ImageList>" +
                                   RegistrationsXML({{"Gain", {"MouseVertical"}}})),
                    ParameterXML("Other") + ParameterXML("Gain"),
                    {{100, 6, 4, {10, 20, 30, 255}, {0, 0, 2, 4}}});
    auto* control = rig.As<tl::CNoGUI>("N");
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->GetParamDataVec().size(), 1u);
    EXPECT_EQ(control->GetParamDataVec()[0].GetParamID(), rig.ParamID("Gain"));
    EXPECT_EQ(rig.ParamID("Gain"), 1u);

    tl::ZCBaseImage* image = control->GetSelectionBitmapVector().GetImagePtr(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageSize().x, 6);
    EXPECT_EQ(image->GetImageSize().y, 4);
    EXPECT_TRUE(image->IsPixelTransparent({1, 3}));
    EXPECT_FALSE(image->IsPixelTransparent({2, 0}));

    rig.SetState("Gain", 500);
    auto e = ControlsRig::MouseEvent(15, 30);
    EXPECT_EQ(rig.Down(*control, e), 0u);
    EXPECT_EQ(rig.Drag(*control, e, 0, -10), 1u);
    const auto updates = rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, rig.ParamID("Gain"));
    EXPECT_NE(updates[0].second, 500.0);
    EXPECT_EQ(rig.Up(*control, e), 0u);

    const nlohmann::json drawn = ControlsRig::Drawn(*control);
    const auto pngs = ControlsRig::Only(drawn, "ePNG");
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_EQ(pngs[0]["resid"], 100);
    ASSERT_EQ(ControlsRig::Only(drawn, "BFRM").size(), 1u);
    EXPECT_EQ(ControlsRig::Only(drawn, "BFRM")[0]["rect"], nlohmann::json::array({10, 20, 30, 40}));
}

// Remarks are on in the rig's writer; the SVG back end renders the stream
// and PIL reads its pixels.
TEST(ControlsRig, RemarksAndRenderedPixels)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    struct Box : tl::CDrawable {
        Box(tl::ZTResContainerType*& c) : CDrawable(c) { SetDrawableRect(tl::ZURect<short>(10, 10, 30, 50)); }
        int GetDrawInstructions(tl::tlGS::ZCGraphicStreamBinaryWriter& w) override
        {
            w.Remark("box");
            w.DrawSolidRect(tl::ZCRGBAColor{0, 0, 255, 255}, tl::ZURect<short>(0, 0, 20, 40));
            return 0;
        }
    };
    tl::ZTResContainerType* container = nullptr;
    Box box(container);
    ControlsRig::DrawInto(writer, box);
    const nlohmann::json drawn = ControlsRig::Decode(writer);
    EXPECT_EQ(ControlsRig::Only(drawn, "#REM"), std::vector<nlohmann::json>{"box"});
    const auto px = ControlsRig::RenderedPixels(writer, 400, 300, {{20, 20}, {60, 20}});
    EXPECT_EQ(px[0], (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(px[1][3], 0) << "outside the rectangle nothing is drawn";
}
