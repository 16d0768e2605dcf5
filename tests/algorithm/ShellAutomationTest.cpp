// The shell reaches its automation only through the operations its registered
// maker's object offers; without a maker it answers as for an unknown control.
#include "ParamShellRig.h"
#include "support/RecordingShellAutomation.h"

#include "algorithm/TolvaMidiEvent.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::ParamShellRig;
using tolva_test::RecordingShellAutomation;

// Each call on the shell is matched against the recorder's text log, so both the routing and the
// order are checked. The queries come after that comparison and are judged by their return values
// instead.
TEST(ShellAutomation, ChangesGesturesAndQueriesGoThroughTheRegisteredOperations)
{
    // The scope has to be open before the rig is built. The recorder is already there right after
    // construction, so a maker registered later would come too late for this algorithm.
    RecordingShellAutomation::MakerScope maker;
    ParamShellRig rig;
    // Fetched before FinishCreate, which shows that the automation object is made along with the
    // algorithm. The assertion ends the test on null because the log is read through this pointer
    // below.
    RecordingShellAutomation* automation = RecordingShellAutomation::Last();
    ASSERT_NE(automation, nullptr);

    rig.alg->FinishCreate();
    // The returned chain is the caller's to free. The value 400.0 shows up in the log as
    // "NotifyParamValue 0 400".
    tl::ZTBufferChain* chain = rig.alg->UpdateParamRequestState(0, 400.0);
    rig.alg->FreeBuffers(chain);
    rig.alg->Touch(1);
    rig.alg->Release(1);
    rig.alg->SetControllerValue(1, 0.5);
    tl::tlMIDI::TolvaMidiEvent event;
    rig.alg->MidiProcessInput(event);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // One call to the shell gives two log entries, "WriteGraphData 0" and "WriteGraphData 1", one
    // for each of the two controls counted below.
    rig.alg->GetGraphDataAsGraphicStream(writer);
    EXPECT_EQ(automation->calls,
              (std::vector<std::string>{"Init", "FinishCreate", "NotifyParamValue 0 400", "Touch 1", "Release 1",
                                        "SetControllerValue 1 0.5", "MidiProcessControlChange", "WriteGraphData 0",
                                        "WriteGraphData 1"}));

    EXPECT_EQ(rig.alg->GetNumAutomationControllers(), 2);
    EXPECT_EQ(rig.alg->GetAutomationControlIndexByName("Band"), 1);
    EXPECT_EQ(rig.alg->GetAutomationRefCon2(1), 21);
    // Starts at a value that is not the answer, so reading 4 afterwards proves the call wrote it.
    uint32_t lead = 99;
    EXPECT_EQ(rig.alg->ControlLeadParamID(1, lead), tl::eNoErr);
    EXPECT_EQ(lead, 4u);
    // With two controls the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(rig.alg->ControlLeadParamID(2, lead), tl::eOutOfRangeNumber);
    EXPECT_EQ(rig.alg->GetNumRegisteredParamsForControl(0), 1);
    // An unknown control gives a different code here than in ControlLeadParamID, so callers cannot
    // test both methods against one constant.
    EXPECT_EQ(rig.alg->GetNumRegisteredParamsForControl(5), tl::eControlOutOfRange);
}

TEST(ShellAutomation, WithoutAMakerTheShellAnswersAsForAnUnknownControl)
{
    // The maker is process-wide state shared with the other tests, so it is kept here and put back
    // at the end.
    const tl::ZTShellAutomationMaker saved = tl::GetShellAutomationMaker();
    tl::SetShellAutomationMaker(nullptr);
    {
        // The inner block destroys the rig before the saved maker returns, so the algorithm spends
        // its whole life without one.
        ParamShellRig rig;
        EXPECT_EQ(rig.alg->FinishCreate(), tl::eNoErr);
        tl::ZTBufferChain* chain = rig.alg->UpdateParamRequestState(0, 400.0);
        rig.alg->FreeBuffers(chain);
        rig.alg->Touch(0);
        rig.alg->Release(0);
        // The parameter itself still takes the value: 400.0 is stored although there is no
        // automation to notify.
        EXPECT_EQ(rig.alg->GetParamState(0), 400.0);

        // The output arguments start with recognisable values so that the checks at the end can
        // tell an untouched argument from a written one.
        uint32_t lead = 7;
        double state = 0.0;
        char name[4] = "abc";
        tl::ZCFixedString<16> text;
        int32_t led = 0;
        tl::tlMIDI::TolvaMidiEvent event;
        std::vector<uint32_t> controls;
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        tl::ControllerAutomationInfoVer9 info{};
        info.m_Version = 9;
        // Each answer carries a label, so a mismatch names the query in the failure text. Pointers
        // are reduced to a null test, giving 0 or 1, so that everything fits one integer type.
        const std::vector<std::pair<const char*, int64_t>> answers = {
            {"count", rig.alg->GetNumAutomationControllers()},
            {"index by name", rig.alg->GetAutomationControlIndexByName("Band")},
            {"control", rig.alg->GetAutomationControl(0) != nullptr},
            {"by lead", rig.alg->GetAutomationControlByLeadParamID(0) != nullptr},
            {"by name", rig.alg->GetAutomationControlByName("Band") != nullptr},
            {"lead", rig.alg->ControlLeadParamID(0, lead)},
            {"registered", rig.alg->GetNumRegisteredParamsForControl(0)},
            {"state", rig.alg->ControlStateFromRealWorldValue(0, 1.0, state)},
            {"text", rig.alg->SetAutomatableControlStr("1", 0)},
            {"name", rig.alg->GetControlNameOfLength(0, 3, name)},
            {"ref con", rig.alg->GetAutomationRefCon1(0)},
            {"set value", rig.alg->SetControllerValue(0, 0.5)},
            {"info", rig.alg->GetControlAutomationInfo(&info)},
            {"null info", rig.alg->GetControlAutomationInfo(nullptr)},
            {"translate", rig.alg->TranslateController(0, 0.5, text)},
            {"ref cons", rig.alg->SetAutomationRefCons(0, 1, 2)},
            {"led", rig.alg->ControlLedStateFromMap(0, 1, led)},
            {"midi", rig.alg->MidiProcessInput(event)},
            {"midi controls", rig.alg->GetMIDIEventControls(event, controls)},
            {"graph data", rig.alg->GetGraphDataAsGraphicStream(writer)},
        };
        // There is no single "unknown" answer: counts give 0, the index lookup gives -1, and other
        // calls give one of several codes or even eNoErr. A null info gets its own code, so the
        // pointer is tested before the absence of automation is answered.
        const std::vector<std::pair<const char*, int64_t>> expected = {
            {"count", 0},
            {"index by name", -1},
            {"control", 0},
            {"by lead", 0},
            {"by name", 0},
            {"lead", tl::eOutOfRangeNumber},
            {"registered", tl::eControlOutOfRange},
            {"state", tl::eOutOfRangeNumber},
            {"text", -1},
            {"name", tl::eNoErr},
            {"ref con", 0},
            {"set value", -5016},
            {"info", -5016},
            {"null info", tl::eMemNullPointer},
            {"translate", -5016},
            {"ref cons", -5016},
            {"led", tl::eOutOfRangeNumber},
            {"midi", tl::eNoErr},
            {"midi controls", tl::eNoErr},
            {"graph data", tl::eNoErr},
        };
        EXPECT_EQ(answers, expected);
        // The lead stays 7, the name stays "abc" and the list stays empty, so even the calls that
        // answer eNoErr leave their outputs alone.
        EXPECT_EQ(lead, 7u);
        EXPECT_STREQ(name, "abc");
        EXPECT_TRUE(controls.empty());
    }
    tl::SetShellAutomationMaker(saved);
}

TEST(ShellAutomation, AMakerThatThrowsLeavesTheShellWithoutAutomation)
{
    const tl::ZTShellAutomationMaker saved = tl::GetShellAutomationMaker();
    // The exception has to be stopped inside the algorithm's construction. If it got out, building
    // the rig would fail and the checks below would not be reached.
    tl::SetShellAutomationMaker([](tl::cALGORITHM&) -> tl::ZIShellAutomation* { throw std::bad_alloc(); });
    {
        ParamShellRig rig;
        // A maker that failed counts the same as no maker: set-up succeeds and the number of
        // controls is 0.
        EXPECT_EQ(rig.alg->FinishCreate(), tl::eNoErr);
        EXPECT_EQ(rig.alg->GetNumAutomationControllers(), 0);
    }
    tl::SetShellAutomationMaker(saved);
}
