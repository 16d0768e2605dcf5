// Link groups of a built instance: the change roads run one linking pass,
// the roads that restore stored values do not, and the shell's link-group
// pass-throughs.
#include "ParamShellRig.h"
#include "presets/UndoCommand.h"
#include "presets/model/CPresetInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::ParamShellRig;

namespace {

// "Link" (on) switches the "Reverse" group of "Left" (400) and "Right" (600).
enum : uint32_t { kLink, kLeft, kRight, kSolo };

struct LinkedShell {
    LinkedShell()
    {
        rig.alg->onUpdateParam = [this](tolva_test::ParamAlgorithm&, uint32_t index) {
            updated.push_back(index);
            return nullptr;
        };
        rig.alg->FinishCreate();
        EXPECT_NE(rig.alg->GetLinkGroups(), nullptr);
        EXPECT_EQ(State(kLeft), 400);
        EXPECT_EQ(State(kRight), 600);
        updated.clear();
    }
    double State(uint32_t index) const { return rig.alg->GetParamState(index); }
    ParamShellRig rig{"linked"};
    std::vector<uint32_t> updated;
};

// A preset of one record for the current setup with the four real-world values.
tl::Preset::CPresetInfo Stored(double left, double right)
{
    tl::Preset::CPresetInfo preset;
    auto* record = new tl::Preset::sPresetData;
    record->m_Setup = tl::eCurrentSetup;
    record->m_DataType = 1;
    record->m_LoadParams = true;
    record->m_RealWorldValues = {1, left, right, 100};
    record->m_ValueFlags = {0, 0, 0, 0};
    record->m_NumParameters = 4;
    preset.SetPresetData(record);
    return preset;
}

} // namespace

TEST(LinkedParamChanges, EveryChangeRoadMovesTheGroupOnce)
{
    struct Road {
        const char* what;
        tl::ZTBufferChain* (*change)(tl::cALGORITHM&);
        double left, right;
    } roads[] = {
        {"state", [](tl::cALGORITHM& a) { return a.UpdateParamState(kLeft, 450); }, 450, 550},
        {"requested state", [](tl::cALGORITHM& a) { return a.UpdateParamRequestState(kLeft, 350); }, 350, 650},
        {"real-world value", [](tl::cALGORITHM& a) { return a.UpdateParamRealWorld(kRight, 700); }, 300, 700},
        {"requested real-world value", [](tl::cALGORITHM& a) { return a.UpdateParamRequestRealWorld(kLeft, 420); }, 420,
         580},
        {"typed text",
         [](tl::cALGORITHM& a) {
             tl::ETranslateTextRetType result;
             return a.UpdateParamFromText(kLeft, "480", result);
         },
         480, 520},
        {"reset to 0",
         [](tl::cALGORITHM& a) {
             a.GetParam(kLeft).m_dResetState = 0;
             double state = -1;
             return a.SetParamResetState(kLeft, state);
         },
         0, 1000},
    };
    for (const Road& road : roads) {
        LinkedShell shell;
        tl::ZTBufferChain* chain = road.change(*shell.rig.alg);
        shell.rig.alg->FreeBuffers(chain);
        EXPECT_EQ(shell.State(kLeft), road.left) << road.what;
        EXPECT_EQ(shell.State(kRight), road.right) << road.what;
        EXPECT_EQ(shell.rig.alg->GetParamRealWorld(kRight), road.right) << road.what;
        // The moved member's processing follows, once.
        std::vector<uint32_t> sorted = shell.updated;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<uint32_t>{kLeft, kRight})) << road.what;
    }

    // Relative moves add up from the values of the last pass.
    LinkedShell shell;
    shell.rig.alg->UpdateParamState(kLeft, 450);
    shell.rig.alg->UpdateParamState(kLeft, 470);
    EXPECT_EQ(shell.State(kRight), 530);
    // Link off: the group stays; an unlinked parameter moves alone.
    shell.rig.alg->UpdateParamState(kLink, 0);
    shell.rig.alg->UpdateParamState(kLeft, 100);
    EXPECT_EQ(shell.State(kRight), 530);
    shell.rig.alg->UpdateParamState(kSolo, 900);
    EXPECT_EQ(shell.State(kRight), 530);
    EXPECT_EQ(shell.State(kLeft), 100);
}

TEST(LinkedParamChanges, RestoredValuesAreNotRelinked)
{
    struct Road {
        const char* what;
        void (*restore)(tl::cALGORITHM&, tl::Undo::ZCUndoCommandParameters&);
    } roads[] = {
        {"preset load",
         [](tl::cALGORITHM& a, tl::Undo::ZCUndoCommandParameters&) {
             tl::Preset::CPresetInfo preset = Stored(400, 600);
             EXPECT_EQ(a.LoadFromPreset(&preset, true), 0);
             a.UpdateDSPCoefs(true); // the caller's processing update
         }},
        {"undo", [](tl::cALGORITHM&, tl::Undo::ZCUndoCommandParameters& undo) { EXPECT_EQ(undo.Execute(), 0); }},
        {"setup switch",
         [](tl::cALGORITHM& a, tl::Undo::ZCUndoCommandParameters&) {
             a.ToggleActiveSetup(tl::eSetupB);
             a.UpdateDSPCoefs(true);
         }},
    };
    for (const Road& road : roads) {
        LinkedShell shell;
        tl::cALGORITHM& alg = *shell.rig.alg;
        alg.CopySetup(); // setup B keeps 400 and 600
        tl::Undo::ZCUndoCommandParameters undo(&alg, 0);
        alg.UpdateParamState(kLeft, 450);
        ASSERT_EQ(shell.State(kRight), 550) << road.what;
        road.restore(alg, undo);
        EXPECT_EQ(shell.State(kLeft), 400) << road.what;
        EXPECT_EQ(shell.State(kRight), 600) << road.what;
        // The next change moves the group from the restored values.
        alg.UpdateParamState(kLeft, 420);
        EXPECT_EQ(shell.State(kRight), 580) << road.what;
    }
}

TEST(LinkedParamChanges, PassThroughsReachTheGroups)
{
    LinkedShell shell;
    tl::cALGORITHM& alg = *shell.rig.alg;
    bool linked = false;
    EXPECT_EQ(alg.GetParamLinkGroups(kLeft, linked), std::vector<int>{1});
    EXPECT_TRUE(linked);
    EXPECT_EQ(alg.GetParamLinkGroups(kRight), std::vector<int>{1});
    EXPECT_TRUE(alg.GetParamLinkGroups(kSolo, linked).empty());
    EXPECT_FALSE(linked);
    EXPECT_TRUE(alg.GetParamLinkGroups(99, linked).empty());
    EXPECT_TRUE(alg.IsLinkGroupEnabled(kLeft, 1));
    EXPECT_FALSE(alg.IsLinkGroupEnabled(kLeft, 2));

    // A value set on the record: a pass of its own, or new last values.
    alg.GetParam(kLeft).SetStateAndUpdate(450, tl::eSetupA);
    alg.LinkParams(kLeft, true);
    EXPECT_EQ(shell.State(kRight), 550);
    alg.GetParam(kLeft).SetStateAndUpdate(500, tl::eSetupA);
    alg.UpdateLinkGroupsLastValues(kLeft, tl::eCurrentSetup);
    alg.UpdateParamState(kLeft, 520);
    EXPECT_EQ(shell.State(kRight), 530);

    // Parameters without controls link absolutely whatever the link says.
    alg.AdjustLinkGroupsToCurrentGuiControls();
    alg.UpdateParamState(kLink, 0);
    alg.UpdateParamState(kLeft, 300);
    EXPECT_EQ(shell.State(kRight), 300);
    alg.UpdateParamState(kLink, 1000);
    alg.GetParam(kRight).SetStateAndUpdate(900, tl::eSetupA);
    alg.EqualizeAllAbsoluteControls(kLink);
    EXPECT_EQ(shell.State(kRight), 300) << "the first member's value";
}
