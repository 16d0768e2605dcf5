// The edit modes reached the way a host reaches them: native mouse messages
// injected into the plug-in view, the view's handler passing each record to
// the GUI, and the GUI handing it to its edit modes first.
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/EditModesRig.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using Rect = tl::ZURect<short>;
namespace P = tl::Platform;

TEST(EditModesInView, DragsAndPopupsThroughTheGUI)
{
    EnableEditMode();
    EditModesRig r;
    ASSERT_TRUE(r.rig.alg->IsEditModeEnabled());
    r.modes->SetGUIEditorMode_Move();

    r.Inject(P::kMsgLeftButtonDown, 130, 30);
    EXPECT_EQ(r.Maker()->GetPickedControl(), r.Control("Gamma"));
    r.Inject(P::kMsgMouseMove, 170, 90);
    r.Inject(P::kMsgMouseMove, 200, 150);
    r.Inject(P::kMsgLeftButtonUp, 200, 150);
    EXPECT_EQ(r.Rect("Gamma"), Rect(140, 190, 180, 250));
    EXPECT_EQ(r.Rect("Beta"), Rect(10, 100, 50, 160));
    ASSERT_NE(r.Maker(), nullptr);

    // Shift, secondary and Alt: no popup; without Alt the popup opens.
    r.Inject(P::kMsgLeftButtonDown, 300, 200, {P::kVirtualKeyShift, 91, P::kVirtualKeyAlt});
    r.Inject(P::kMsgLeftButtonUp, 300, 200);
    EXPECT_EQ(r.tracker().TrackCount(), 0u);
    r.tracker().Push(r.Path({"Exit"}));
    r.Inject(P::kMsgLeftButtonDown, 300, 200, {P::kVirtualKeyShift, 91});
    ASSERT_EQ(r.tracker().TrackCount(), 1u);
    EXPECT_EQ(r.Items(r.tracker().Opened().at(0)),
              (std::vector<std::string>{"New Control (Not Implemented)", "-", "Exit"}));
    // The popup was modal, so the view reported the release at once: the
    // finished maker is freed at that mouse-up.
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
    r.Inject(P::kMsgLeftButtonUp, 300, 200);
    EXPECT_EQ(r.modes->GetActiveEditor(), nullptr);
}
