// Link groups: laws, correction, cycles, groups switched by their controlling
// parameter, and an independent python model of the relative and reverse laws.
#include "algorithm/ZCLinkGroups.h"
#include "params/sCONTROL_PARAM.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::RunProgram;

namespace {

// Keeps the indexes in the order in which they were reported, so tests can check that a parameter
// is reported once and that the moved one is not reported.
struct Recorder : tl::ZCLinkGroups::Listener {
    std::vector<uint32_t> heard;
    int32_t OnLinkedParamValueModified(uint32_t index) override { return heard.push_back(index), 0; }
};

// Parameter 0 controls the groups (toggle, real-world 1 = linked); the others
// are linear 0..1000 with state = real-world value, or toggles of `toggle` states.
struct LinkRig {
    std::vector<tl::sCONTROL_PARAM> params;
    tl::EPluginSetup setup = tl::eSetupA;
    std::unique_ptr<tl::ZCLinkGroups> groups;
    Recorder recorder;

    explicit LinkRig(size_t count) : params(count)
    {
        // The controlling parameter starts at real-world value 1, the default enabling value in
        // Control, so groups are linked unless a test switches them off.
        params[0].SetScaleToggle(2);
        params[0].m_dRealWorld[0] = 1;
        params[0].m_dState[0] = 1;
        for (size_t i = 1; i < count; ++i)
            params[i].SetScaleLin(0, 1000, 1);
    }
    void Member(unsigned p, std::vector<int> g) { params[p].SetLinkGroups(g); }
    void Control(int group, const char* law, double enabled = 1.0)
    {
        // The list is read, extended and written back, so repeated calls let parameter 0 control
        // several groups, each with its own law.
        auto list = params[0].GetControlledLinkGroups();
        tl::ControlledLinkGroup c;
        c.m_GroupNumbers = {group};
        c.m_LinkEnabledValue = enabled;
        c.m_LinkFunction = law;
        list.push_back(c);
        params[0].SetControlledLinkGroups(list);
    }
    // Call this after members, laws and starting states are in place. Later moves are measured
    // from the values the groups know at this point.
    void Build()
    {
        groups = std::make_unique<tl::ZCLinkGroups>(params, setup);
        groups->FinishCreate(&recorder);
        groups->SetNotifyOnLinkedParams(true);
    }
    void Set(unsigned p, double state) { params[p].SetStateAndUpdate(state, setup); }
    // LinkParams must come after the new state is set, because it works from the difference to the
    // last known value. Set alone changes a parameter without moving the others.
    void Move(unsigned p, double state)
    {
        Set(p, state);
        groups->LinkParams(p, true);
    }
    double S(unsigned p) const { return params[p].m_dState[setup]; }
};

} // namespace

TEST(LinkGroups, RelativeAndReverseMoveByTheSmallestPossibleChange)
{
    // In the first case a goes from 400 to 600, a change of 200, but b at 900 can rise only 100.
    // Both then move by 100, so a is pulled back to 500 and b ends at 1000. Reverse applies the
    // same limit downwards: b at 100 reaches 0 and a again stops at 500.
    struct Case {
        const char* law;
        double a, b, moveA, wantA, wantB;
    } cases[] = {
        {"Relative", 400, 900, 600, 500, 1000},                                        // b can only go 100 up
        {"Relative", 400, 300, 200, 200, 100},  {"Reverse", 400, 100, 600, 500, 0},    // b can only go 100 down
        {"Reverse", 400, 500, 300, 300, 600},   {"Relative", 400, 900, 400, 400, 900}, // no move, nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.law) + " " + std::to_string(c.a) + "/" + std::to_string(c.b));
        LinkRig rig(3);
        rig.Member(1, {1});
        rig.Member(2, {1});
        rig.Control(1, c.law);
        rig.Set(1, c.a);
        rig.Set(2, c.b);
        rig.Build();
        rig.Move(1, c.moveA);
        EXPECT_EQ(rig.S(1), c.wantA);
        EXPECT_EQ(rig.S(2), c.wantB);
        EXPECT_EQ(rig.params[2].m_dRealWorld[0], c.wantB);
        EXPECT_EQ(rig.params[2].m_ToUpdate, 3);
    }
}

TEST(LinkGroups, AbsoluteCopiesTheValueAndSwitchesCorrectionOff)
{
    LinkRig rig(4);
    for (unsigned p : {1u, 2u, 3u})
        rig.Member(p, {7});
    rig.Control(7, "Absolute");
    // Starting at 900 tells the laws apart: a relative move of 250 would be cut to 100 and pull
    // parameter 1 back to 100. Here the value itself is copied.
    rig.Set(2, 900);
    rig.Build();
    rig.Move(1, 250);
    EXPECT_EQ(rig.S(1), 250);
    EXPECT_EQ(rig.S(2), 250);
    EXPECT_EQ(rig.S(3), 250);
    // Linked parameters are reported, the moved one is not.
    EXPECT_EQ(rig.recorder.heard, (std::vector<uint32_t>{2, 3}));
}

TEST(LinkGroups, GroupsLinkOnlyWhenSwitchedOnOrAlwaysActive)
{
    LinkRig rig(3);
    rig.Member(1, {1});
    rig.Member(2, {1});
    rig.Control(1, "Relative");
    rig.Build();
    // Changed after Build on purpose: the controlling value is read at the time of a move, not
    // only at creation.
    rig.params[0].m_dRealWorld[0] = 0; // link button off
    rig.Move(1, 100);
    EXPECT_EQ(rig.S(2), 0);
    EXPECT_FALSE(rig.groups->IsParamInLinkedMode(1));
    rig.params[0].m_dRealWorld[0] = 1;
    EXPECT_TRUE(rig.groups->IsParamInLinkedMode(1));
    // A second switch besides the controlling parameter. The group links only while both are on.
    rig.groups->SetGroupState(1, false);
    rig.Move(1, 200);
    EXPECT_EQ(rig.S(2), 0);
    rig.groups->SetGroupState(1, true);
    rig.Move(1, 300);
    // Parameter 2 gets 100 and not 300, because only the step from 200 to 300 counts. Moves made
    // while the group was off still update the last known value.
    EXPECT_EQ(rig.S(2), 100);
    EXPECT_FALSE(rig.groups->IsLinkGroupEnabled(1, 99));
}

TEST(LinkGroups, UnknownLawIsNoLawAndCyclesStop)
{
    {
        LinkRig rig(3);
        rig.Member(1, {1});
        rig.Member(2, {1});
        rig.Control(1, "Sideways");
        rig.Build();
        // The group keeps its entry, since at() would throw without one, but it has no law and so
        // moves nothing.
        EXPECT_EQ(rig.groups->GetLinkGroupInfo().at(1).m_Law, nullptr);
        rig.Move(1, 300);
        EXPECT_EQ(rig.S(2), 0);
    }
    {
        // 1 and 2 share two groups and 2, 3 a third: each moves once per pass.
        LinkRig rig(4);
        rig.Member(1, {1, 2});
        rig.Member(2, {1, 2, 3});
        rig.Member(3, {3});
        rig.Control(1, "Relative");
        rig.Control(2, "Relative");
        rig.Control(3, "Relative");
        rig.Build();
        rig.Move(1, 50);
        // Parameters 1 and 2 share two groups, yet 2 moves by 50 and not by 100. Parameter 3 is
        // not in a group with 1 and is reached through 2.
        EXPECT_EQ(rig.S(2), 50);
        EXPECT_EQ(rig.S(3), 50);
        EXPECT_EQ(rig.recorder.heard, (std::vector<uint32_t>{2, 3}));
    }
}

TEST(LinkGroups, ToggleTargetsClampToTheirLastState)
{
    LinkRig rig(3);
    // Five states run from 0 to 4, so from state 3 there is one step left and the change of 500 is
    // cut to 1.
    rig.params[2].SetScaleToggle(5);
    rig.Member(1, {1});
    rig.Member(2, {1});
    rig.Control(1, "Relative");
    rig.Set(2, 3);
    rig.Build();
    rig.Move(1, 500);
    // The toggle can only move one state: both move by one.
    EXPECT_EQ(rig.S(2), 4);
    EXPECT_EQ(rig.S(1), 1);
}

TEST(LinkGroups, ResetMarkResetsTheMembers)
{
    LinkRig rig(3);
    rig.Member(1, {1});
    rig.Member(2, {1});
    rig.Control(1, "Relative");
    rig.params[2].m_dResetState = 123;
    rig.Set(2, 700);
    rig.Build();
    // The mark on the moved parameter turns the move into a reset for its group: member 2 takes
    // its reset state 123, where a relative move from 700 would give 710. Its own mark must be
    // clear afterwards.
    rig.params[1].SetNeedToReset(true);
    rig.Move(1, 10);
    EXPECT_EQ(rig.S(2), 123);
    EXPECT_FALSE(rig.params[2].IsNeedToReset());
    EXPECT_EQ(rig.S(1), 10); // no correction after a reset
}

TEST(LinkGroups, LastValuesPerSetupAndUnknownSetups)
{
    LinkRig rig(3);
    rig.Member(1, {1});
    rig.Member(2, {1});
    rig.Control(1, "Relative");
    rig.Set(1, 400);
    rig.Build();
    double rw = -1, st = -1;
    rig.groups->GetLastValues(1, rw, st, tl::eSetupB);
    // The state of 400 was recorded for setup A alone, so B still gives 0 until the values are
    // copied.
    EXPECT_EQ(st, 0);
    rig.groups->CopyLastValuesToOtherSetup(tl::eSetupA, tl::eSetupB);
    rig.groups->GetLastValues(1, rw, st, tl::eSetupB);
    EXPECT_EQ(st, 400);
    rig.groups->UpdateLastValues(1, static_cast<tl::EPluginSetup>(5)); // does nothing
    // With an unknown setup, st keeps the 400 it had before the call.
    rig.groups->GetLastValues(1, rw, st, static_cast<tl::EPluginSetup>(5));
    EXPECT_EQ(st, 400);
}

TEST(LinkGroups, AgreesWithAnIndependentModelOnRandomMoves)
{
    // The seed is fixed and the numbers are reduced with %, not with a library distribution, so
    // each run tests the same scenarios.
    std::mt19937 rnd(20261231);
    for (int scenario = 0; scenario < 20; ++scenario) {
        SCOPED_TRACE(scenario);
        const unsigned count = 2 + rnd() % 7;
        LinkRig rig(count + 1);
        nlohmann::json sc;
        // The same membership is stored twice: own lists the groups of each parameter for the rig,
        // members lists the parameters of each group for the model.
        std::vector<std::vector<int>> own(count + 1);
        const int ngroups = 1 + rnd() % 3;
        for (int g = 1; g <= ngroups; ++g) {
            const char* law = rnd() % 2 ? "Relative" : "Reverse";
            rig.Control(g, law);
            std::vector<unsigned> members;
            for (unsigned p = 1; p <= count; ++p)
                if (rnd() % 2)
                    members.push_back(p), own[p].push_back(g);
            sc["groups"][std::to_string(g)] = {{"members", members}, {"law", law}};
        }
        for (unsigned p = 1; p <= count; ++p) {
            if (rnd() % 4 == 0)
                rig.params[p].SetScaleToggle(5);
            rig.Member(p, own[p]);
            const double top = rig.params[p].GetScaleType().compare("toggle") == 0 ? 4 : 1000;
            rig.Set(p, double(rnd() % (int(top) + 1)));
        }
        rig.Build();
        // Position 0 stands for the controlling parameter, so positions equal parameter numbers.
        // The tops let the model apply the same limits: 4 for a toggle of five states, 1000
        // otherwise.
        std::vector<double> states{0}, tops{0};
        for (unsigned p = 1; p <= count; ++p) {
            states.push_back(rig.S(p));
            tops.push_back(rig.params[p].GetScaleType().compare("toggle") == 0 ? 4 : 1000);
        }
        sc["states"] = states;
        sc["tops"] = tops;
        std::vector<std::vector<double>> ours;
        for (int move = 0; move < 15; ++move) {
            unsigned p = 1 + rnd() % count;
            const double top = tops[p];
            const double to = double(rnd() % (int(top) + 1));
            sc["moves"].push_back({p, to});
            rig.Move(p, to);
            std::vector<double> now{0};
            for (unsigned q = 1; q <= count; ++q)
                now.push_back(rig.S(q));
            // The states are kept after every move and not just at the end, so a mismatch names
            // the first move that differs.
            ours.push_back(now);
        }
        const auto r =
            RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/link_model.py"}, sc.dump());
        ASSERT_EQ(r.status, 0) << r.out;
        const auto model = nlohmann::json::parse(r.out).get<std::vector<std::vector<double>>>();
        ASSERT_EQ(model.size(), ours.size());
        for (size_t m = 0; m < ours.size(); ++m) {
            // The controlling parameter is not modelled.
            std::vector<double> expected = model[m];
            expected[0] = 0;
            // Exact comparison of doubles is possible because starting states, targets and limits
            // are whole numbers, and so are the sums and differences of them.
            ASSERT_EQ(ours[m], expected) << "after move " << m << " of " << sc.dump();
        }
    }
}
