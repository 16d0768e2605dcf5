// The automation core: controls led by their first parameter tell the host of
// values and gestures through the execution callback.
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"
#include "support/AutomationControls.h"
#include "support/TestAlgorithm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;

namespace {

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
        alg.GetAutomationManager().AddControl(nullptr);
        alg.FinishCreate();
        host.ClearLog();
    }
    tolva_test::AlgorithmBundleScope bundle;
    tolva_test::TestAlgorithm alg;
    ZCHostStandIn host;
    intptr_t ref = 0;
};

} // namespace

TEST(AutomationManager, ValuesReachTheHostOnlyForControlsWithAHostReference)
{
    AutomationShell s;
    s.alg.GetAutomationManager().NotifyParamValue(2, 250.0);
    s.alg.GetAutomationManager().NotifyParamValue(3, 1.0); // not a lead parameter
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
    EXPECT_EQ(s.alg.ControlLeadParamID(2, lead), tl::eOutOfRangeNumber);
    EXPECT_EQ(s.alg.ControlLeadParamID(-1, lead), tl::eOutOfRangeNumber);
    EXPECT_EQ(s.alg.GetNumRegisteredParamsForControl(0), 2);
    EXPECT_EQ(s.alg.GetNumRegisteredParamsForControl(2), tl::eControlOutOfRange);
    EXPECT_EQ(s.alg.GetAutomationControlIndexByName("Meter"), 1);
    EXPECT_EQ(s.alg.GetAutomationControlIndexByName("meter"), -1);
    EXPECT_EQ(s.alg.GetAutomationControlByName("Gain"), s.alg.GetAutomationControl(0));
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(2), s.alg.GetAutomationControl(0));
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(3), nullptr);
    EXPECT_EQ(s.alg.GetAutomationControl(5), nullptr);
}

TEST(AutomationManager, FinishingTheAlgorithmFinishesEveryControl)
{
    AutomationShell s;
    // A control that may attach to MIDI is saved with its attachment.
    EXPECT_TRUE(s.alg.GetAutomationControl(1)->GetControlFlag(tl::eSaveMIDIAttachment));
    EXPECT_FALSE(s.alg.GetAutomationControl(0)->GetControlFlag(tl::eSaveMIDIAttachment));
}

namespace {

// Controls named by their second host reference, so that the log tells which
// control the host heard and in which order.
struct GestureShell {
    GestureShell() : bundle("bare"), alg(bundle.info, bundle.Container())
    {
        ref = host.NewInstance();
        alg.SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref);
    }
    tl::ZCAutomationControl* Add(int32_t name, std::initializer_list<uint32_t> ids)
    {
        auto control = tolva_test::MakeAutomationControl(&alg, "C", true, ids);
        control->SetAutomationRefCons(1, name);
        tl::ZCAutomationControl* raw = control.get();
        alg.GetAutomationManager().AddControl(std::move(control));
        return raw;
    }
    // The second host reference of every gesture and value the host heard.
    std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        for (const auto& e : host.Log())
            if (e.operation >= 16 && e.operation <= 18)
                heard.push_back(std::to_string(e.operation) + ":" + e.detail.substr(0, e.detail.find(' ')));
        host.ClearLog();
        return heard;
    }
    tolva_test::AlgorithmBundleScope bundle;
    tolva_test::TestAlgorithm alg;
    ZCHostStandIn host;
    intptr_t ref = 0;
};

} // namespace

TEST(AutomationManager, GesturesReachEveryControlOfTheLeadParameterInListOrder)
{
    GestureShell s;
    s.Add(11, {2});
    s.Add(12, {3, 2}); // registered to 2, led by 3
    s.Add(13, {2, 3});
    s.Add(14, {4});
    s.Add(15, {2});
    s.host.ClearLog();
    s.alg.Touch(2);
    s.alg.GetAutomationManager().NotifyParamValue(2, 10.0);
    s.alg.Release(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"17:a=11", "17:a=13", "17:a=15", "16:a=11", "16:a=13", "16:a=15",
                                                   "18:a=11", "18:a=13", "18:a=15"}));
    s.alg.Touch(3);
    s.alg.Release(4);
    s.alg.Touch(7);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"17:a=12"}));
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(2), s.alg.GetAutomationControl(0));
    EXPECT_EQ(s.alg.GetAutomationControlByLeadParamID(4), s.alg.GetAutomationControl(3));
}

TEST(AutomationManager, GesturesFollowChangesOfTheListAndOfRegistrations)
{
    GestureShell s;
    tl::ZCAutomationManager& m = s.alg.GetAutomationManager();
    tl::ZCAutomationControl* a = s.Add(21, {2});
    tl::ZCAutomationControl* b = s.Add(22, {5});
    s.Add(23, {2});
    s.host.ClearLog();

    // A listed control registered anew, moved to another parameter, or
    // stripped of its registrations.
    b->ChgRegister(&s.alg, 5, 2, false);
    s.alg.Touch(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"17:a=21", "17:a=22", "17:a=23"}));
    a->UnRegisterAll();
    s.alg.Release(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"18:a=22", "18:a=23"}));
    // Still touched from the first gesture, now led by 5.
    tl::ZCParamRegistrationData five(&s.alg, 5, false, tl::ZCRegisterInfo());
    a->Register(five);
    s.alg.Release(5);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"18:a=21"}));

    // Removed, replaced, padded and appended controls.
    EXPECT_EQ(m.DeleteAutomationControl(b), 0);
    auto replacement = tolva_test::MakeAutomationControl(&s.alg, "R", true, {2});
    replacement->SetAutomationRefCons(1, 24);
    EXPECT_EQ(m.AddNewAutomationControlForIndex(replacement.release(), 0), 0);
    auto late = tolva_test::MakeAutomationControl(&s.alg, "L", true, {2});
    late->SetAutomationRefCons(1, 25);
    EXPECT_EQ(m.AddNewAutomationControlForIndex(late.release(), 4), 0);
    s.alg.Touch(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"17:a=24", "17:a=23", "17:a=25"}));

    // A copy of the manager walks its own controls.
    tl::ZCAutomationManager copy(m);
    copy.GetAutomationControl(1)->UnRegisterAll();
    copy.Release(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"18:a=24", "18:a=25"}));
    m.Release(2);
    EXPECT_EQ(s.Heard(), (std::vector<std::string>{"18:a=24", "18:a=23", "18:a=25"}));
}
