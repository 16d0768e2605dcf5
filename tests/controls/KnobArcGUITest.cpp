#include "controls/CArc_X.h"
#include "controls/CRotationKnob.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

// A GUI read from its description holds a knob with a ring and an arc of the
// registered classes: the ring and the arc follow the host's states, a click
// on the knob jumps, a drag and a wheel on the arc move their parameter, and
// every answered chain goes through the host, none left alive.
TEST(KnobArcGUI, FromDescriptionThroughTheHost)
{
    ControlsRig rig(
        ControlXML("K", "RotationKnob", "10 10 60 60",
                   "<DrawFilledRing><Thickness>4</Thickness><StartDegree>30</StartDegree><EndDegree>330</EndDegree>"
                   "</DrawFilledRing>",
                   RegistrationsXML({{"Gain", {"MouseDown", "Graph"}}})) +
            ControlXML("A", "Arc", "100 10 80 80", "<ArcThickness>6</ArcThickness>",
                       RegistrationsXML({{"Pan", {"Graph", "MouseVertical", "ScrollY"}}})),
        ParameterXML("Gain") + ParameterXML("Pan"));
    auto* knob = rig.As<tl::CRotationKnob>("K");
    auto* arc = rig.As<tl::CArc_X>("A");
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(arc, nullptr);

    rig.SetState("Gain", 500);
    rig.SetState("Pan", 250);
    ASSERT_NE(knob->GetFilledRing(), nullptr);
    EXPECT_EQ(knob->GetFilledRing()->GetCurrentDegree(), 30 + 150);
    EXPECT_EQ(arc->GetDrawnSpan(), std::floor(350 * 0.25 + 0.5));

    // Straight left of the knob's centre (40, 40) is a quarter turn.
    auto left = ControlsRig::MouseEvent(15, 40);
    EXPECT_EQ(rig.Down(*knob, left), 1u);
    auto updates = rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0].second, 250, 1e-9);
    EXPECT_EQ(rig.Up(*knob, left), 0u);
    EXPECT_NEAR(rig.State("Gain"), 250, 1e-9);

    auto on = ControlsRig::MouseEvent(110, 50);
    EXPECT_EQ(rig.Drag(*arc, on, 0, 40), 1u);
    // The wheel moves "MouseVertical" and "ScrollY" by the vertical delta.
    EXPECT_EQ(rig.Wheel(*arc, on, 0, 10), 2u);
    updates = rig.TakeUpdates();
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_NEAR(updates.back().second, 250 + 40 + 10 + 10, 1e-9);
    EXPECT_EQ(updates.back().second, rig.State("Pan"));
    rig.SetState("Pan", rig.State("Pan"));
    EXPECT_EQ(arc->GetDrawnSpan(), std::floor(350 * rig.State("Pan") * 0.001 + 0.5));

    const auto strips = ControlsRig::Only(ControlsRig::Drawn(*arc), "dVIN");
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0]["method"], "strp");
    const auto ring = ControlsRig::Only(ControlsRig::Drawn(*knob), "dVIN");
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0]["method"], "trln");
}
