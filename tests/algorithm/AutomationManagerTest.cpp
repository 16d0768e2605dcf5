// The automation core: controls led by their first parameter tell the host of
// values and gestures through the execution callback.
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"
#include "support/AutomationControls.h"
#include "support/TestAlgorithm.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;

namespace {

// Each test builds its own shell. Gain sits at index 0 with parameters 2 and 3 and host reference
// 77; Meter sits at index 1, also led by parameter 2, but has only the second reference. The log
// is cleared last, so the operations a test expects are those of its own calls and not of the
// setup.
struct AutomationShell {
    AutomationShell() : bundle("bare"), alg(bundle.info, bundle.Container())
    {
        ref = host.NewInstance();
        alg.SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref);
        auto gain = tolva_test::MakeAutomationControl(&alg, "Gain", true, {2, 3});
        gain->SetAutomationRefCons(1, 77);
        // Without the first host reference a control tells the host nothing.
        auto meter = tolva_test::MakeAutomationControl(&alg, "Meter", false, {2});
        meter->SetAutomationRefCons(0, 55);
        meter->SetControlFlag("CanAttachToMIDI", true);
        alg.GetAutomationManager().AddControl(std::move(gain));
        alg.GetAutomationManager().AddControl(std::move(meter));
        // A null control must leave no entry behind: the queries below count two controls after
        // these three calls.
        alg.GetAutomationManager().AddControl(nullptr);
        alg.FinishCreate();
        host.ClearLog();
    }
    // Must stay declared before alg: members are built in declaration order, and alg's constructor
    // reads bundle.info and the container.
    tolva_test::AlgorithmBundleScope bundle;
    tolva_test::TestAlgorithm alg;
    ZCHostStandIn host;
    intptr_t ref = 0;
};

} // namespace

TEST(AutomationManager, ValuesReachTheHostOnlyForControlsWithAHostReference)
{
    AutomationShell s;
    // Both controls are led by parameter 2, yet one operation results, because only Gain carries
    // the first reference.
    s.alg.GetAutomationManager().NotifyParamValue(2, 250.0);
    s.alg.GetAutomationManager().NotifyParamValue(3, 1.0); // not a lead parameter
    // A fatal check, since the next line reads the first log entry and needs one to be there.
    ASSERT_EQ(s.host.Operations(), (std::vector<int32_t>{16}));
    EXPECT_EQ(s.host.Log()[0].detail, "a=77 value=250");
}

TEST(AutomationManager, TouchAndReleaseOncePerGesture)
{
    AutomationShell s;
    s.alg.Touch(2);
    s.alg.Touch(2);
    s.alg.Release(2);
    s.alg.Release(2);
    s.alg.Release(5);
    // The control with a host reference starts and ends one gesture.
    EXPECT_EQ(s.host.Operations(), (std::vector<int32_t>{17, 18}));
    EXPECT_EQ(s.host.Log()[0].detail, "a=77 b=0 out=0");
    EXPECT_FALSE(s.alg.GetAutomationControl(0)->GetTouched());
}

TEST(AutomationManager, QueriesByIndexNameAndLeadParameter)
{
    AutomationShell s;
    EXPECT_EQ(s.alg.GetNumAutomationControllers(), 2);
    uint32_t lead = 0;
    EXPECT_EQ(s.alg.ControlLeadParamID(1, lead), 0);
    EXPECT_EQ(lead, 2u);
    // With two controls, 2 is the first index past the end.
    EXPECT_EQ(s.alg.ControlLeadParamID(2, lead), tl::eOutOfRangeNumber);
    EXPECT_EQ(s.alg.ControlLeadParamID(-1, lead), tl::eOutOfRangeNumber);
    EXPECT_EQ(s.alg.GetNumRegisteredParamsForControl(0), 2);
    // The same bad index gives another error code here than in the lead parameter query.
    EXPECT_EQ(s.alg.GetNumRegisteredParamsForControl(2), tl::eControlOutOfRange);
    EXPECT_EQ(s.alg.GetAutomationControlIndexByName("Meter"), 1);
    EXPECT_EQ(s.alg.GetAutomationControlIndexByName("meter"), -1);
    EXPECT_EQ(s.alg.GetAutomationControlByName("Gain"), s.alg.GetAutomationControl(0));
    // Gain and Meter share lead parameter 2; the one added first is returned.
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(2), s.alg.GetAutomationControl(0));
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(3), nullptr);
    EXPECT_EQ(s.alg.GetAutomationControl(5), nullptr);
}

TEST(AutomationManager, FinishingTheAlgorithmFinishesEveryControl)
{
    // FinishCreate has already run in the shell, after Meter got its CanAttachToMIDI flag, so both
    // controls are seen in their finished state.
    AutomationShell s;
    // A control that may attach to MIDI is saved with its attachment.
    EXPECT_TRUE(s.alg.GetAutomationControl(1)->GetControlFlag(tl::eSaveMIDIAttachment));
    EXPECT_FALSE(s.alg.GetAutomationControl(0)->GetControlFlag(tl::eSaveMIDIAttachment));
}
