// A graph and its marker made by the library's GUI from a description over
// a bundle with PIL pictures: the marker joins the graph's home, follows its
// parameters, is hit only on opaque pixels, switches and drags through
// event records whose chains go through the host, and is drawn in the
// graph's clip.
#include "controls/CMarker_X.h"
#include "controls/ZCGraph.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The GUI's capture flag, read through a member pointer of a derived class.
struct CapturePeek : tl::CStandardGUI_X {
    static bool Captured(tl::CStandardGUI_X& gui) { return gui.*(&CapturePeek::m_CaptureMouseUpEvent); }
};

std::string Description()
{
    const std::string graph = ControlXML(
        "G", "Graph", "20 30 200 100", "<DrawArea left=\"40\" top=\"40\" width=\"160\" height=\"80\"/>",
        "<DependentsList><Dependent>M1</Dependent></DependentsList>" + RegistrationsXML({{"Curve", {"MouseDown"}}}));
    const std::string marker =
        ControlXML("M1", "Marker", "0 0 0 0", "<Image Type=\"Off\" ResID=\"301\"/><Image Type=\"On\" ResID=\"302\"/>",
                   "<Flags><MarkerSwitchOnDoubleClick/></Flags>"
                   "<ImageList><Image Type=\"AlphaSelection\" ResID=\"303\"/></ImageList>" +
                       RegistrationsXML({{"X", {"MouseHorizontal"}}, {"Y", {"MouseVertical"}}, {"Sw", {"OnOff"}}}));
    return graph + marker;
}

struct Scene {
    Scene()
        : rig(Description(),
              ParameterXML("X") + ParameterXML("Y") + ParameterXML("Sw") +
                  ParameterXML("Curve", 0, 100, 0.001, "linear",
                               "<DrawClass Type=\"DrawColorRect\"><FillColor red=\"9\" green=\"8\" blue=\"7\" "
                               "alpha=\"255\"/></DrawClass>"),
              {{301, 10, 6, {10, 200, 10, 255}},
               {302, 10, 6, {200, 10, 10, 255}},
               {303, 10, 6, {0, 0, 0, 255}, {0, 0, 5, 6}}})
    {
    }
    ControlsRig rig;
};

TEST(GraphInGUI, MarkerJoinsFollowsHitsSwitchesAndDrags)
{
    Scene s;
    auto* graph = s.rig.As<tl::ZCGraph>("G");
    auto* marker = s.rig.As<tl::CMarker_X>("M1");
    ASSERT_TRUE(graph != nullptr && marker != nullptr);
    EXPECT_EQ(graph->GetMarkers(), std::vector<tl::CMarker_X*>{marker});
    EXPECT_EQ(marker->GetFatherControl(), graph);
    EXPECT_EQ(marker->GetHome(), graph);
    EXPECT_EQ(marker->GetValueArea(), tl::ZURect<short>(40, 40, 120, 200));
    EXPECT_EQ(marker->GetMarkerSize(), tl::ZCPoint2D<short>(10, 6));

    s.rig.SetState("X", 250);
    s.rig.SetState("Y", 750);
    EXPECT_EQ(marker->GetCenter(), tl::ZCPoint2D<short>(80, 60)); // 0.16 * 250 + 40, -0.08 * 750 + 120
    EXPECT_EQ(marker->GetMarkerRect(), tl::ZURect<short>(57, 75, 63, 85));
    EXPECT_FALSE(marker->IsOn());
    // The left half of the mask is transparent.
    EXPECT_FALSE(marker->IsPointInside({77, 60}, nullptr));
    EXPECT_TRUE(marker->IsPointInside({81, 60}, nullptr));

    // A single click on an opaque pixel captures the mouse-up and focuses.
    auto down = ControlsRig::MouseEvent(81, 60);
    bool hide = false;
    s.rig.Down(*marker, down, &hide);
    EXPECT_TRUE(CapturePeek::Captured(*s.rig.gui));
    EXPECT_EQ(graph->GetMasterMarker(), 0);
    // The generic drag moves X (the graph's home keeps the marker where X
    // puts it); with a switch flag a drag also switches "Sw" on.
    EXPECT_EQ(s.rig.Drag(*marker, down, 10, 0), 2u);
    const auto updates = s.rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].first, s.rig.ParamID("X"));
    EXPECT_EQ(updates[1], std::make_pair(s.rig.ParamID("Sw"), 1.0));
    s.rig.Up(*marker, down);
    s.rig.alg->m_Params[s.rig.ParamID("Sw")].UpdateControllers();
    EXPECT_TRUE(marker->IsOn());

    // A double click on it flips "Sw" off through the host.
    auto twice = ControlsRig::MouseEvent(81, 60, {}, tl::PluginViewManager::eClickDouble);
    EXPECT_EQ(s.rig.Down(*marker, twice), 1u);
    const auto switched = s.rig.TakeUpdates();
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0], std::make_pair(s.rig.ParamID("Sw"), 0.0));
    s.rig.alg->m_Params[s.rig.ParamID("Sw")].UpdateControllers();
    EXPECT_FALSE(marker->IsOn());

    // Drawn: the item's metadata and frame in the clip, then the marker with its "Off" image.
    const nlohmann::json drawn = ControlsRig::Drawn(*graph);
    EXPECT_EQ(ControlsRig::Only(drawn, "META"),
              std::vector<nlohmann::json>{"ParamID: " + std::to_string(s.rig.ParamID("Curve"))});
    const auto remarks = ControlsRig::Only(drawn, "#REM");
    EXPECT_NE(std::find(remarks.begin(), remarks.end(), "Graph Marker  \"M1\" (Marker)"), remarks.end());
    const auto pngs = ControlsRig::Only(drawn, "ePNG");
    ASSERT_EQ(pngs.size(), 1u);
    EXPECT_EQ(pngs[0]["resid"], 301);
    const auto frames = ControlsRig::Only(drawn, "BFRM");
    ASSERT_EQ(frames.size(), 5u); // the rig's, the clip, the item, the marker's place, the marker
    // The clip is the draw area; the marker's place is the draw area it got from the home.
    EXPECT_EQ(frames[1]["rect"], nlohmann::json::array({20, 10, 160, 80}));
    EXPECT_EQ(frames[2]["rect"], nlohmann::json::array({0, 0, 160, 80}));
    EXPECT_EQ(frames[3]["rect"], nlohmann::json::array({0, 0, 160, 80}));
}

} // namespace
