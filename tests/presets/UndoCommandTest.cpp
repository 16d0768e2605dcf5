// Parameter and preset snapshots over a test algorithm on the host
// stand-in: what they store, what executing them writes back and sends, and
// how they compare, name and coalesce.
#include "presets/UndoCommand.h"
#include "presets/UndoAPI.h"

#include "algorithm/CPublicAlg.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformHostShell.h"
#include "support/AllocationSweep.h"
#include "support/RecordingPresetsManager.h"
#include "support/TestAlgorithm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Undo = tl::Undo;
namespace API = tl::Undo::API;
using tl::Platform::ZCHostStandIn;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

// Flag bits passed to SetFlags. They act on different snapshots: kDisplayOnly drops a parameter
// from the parameter snapshot, while a kDontRecordUndo parameter stays in the preset snapshot and
// is marked there by a value flag of 1.
constexpr uint32_t kDisplayOnly = 0x4;
constexpr uint32_t kDontRecordUndo = 0x10000;

// Every parameter update and every coefficient update answers one buffer.
class UndoAlgorithm : public tolva_test::TestAlgorithm {
public:
    UndoAlgorithm() : TestAlgorithm(tl::TolvaComponentInfo(), g_noContainer)
    {
        // The downcast holds because the hook is installed on the very object being constructed,
        // so it is handed an UndoAlgorithm. Coefficients get a buffer at word 0.
        updateAlgChain = [](TestAlgorithm& a) { return static_cast<UndoAlgorithm&>(a).OneBuffer(0); };
    }
    // Parameter indexes in the order they were updated. Nothing empties it between steps, so a
    // test clears it before the call it wants to observe.
    std::vector<uint32_t> updated;
    // Notes the index first, then answers a one-word buffer whose word offset is the index itself:
    // parameter 2 gets word 2. Indexes therefore have to fit the 64 words that Rig sets up.
    Chain* UpdateParamSelf(uint32_t index) override
    {
        updated.push_back(index);
        return OneBuffer(int32_t(index));
    }
    // Asks the host for a buffer through the exec callback, so the callback must be installed
    // before the first update. The braces zero the request fields that are not set here. A nonzero
    // answer becomes a null chain.
    Chain* OneBuffer(int32_t offset)
    {
        Chain request{};
        request.memoryKind = 1;
        request.reference = GetExecRefcon();
        request.wordOffset = offset;
        request.wordCount = 1;
        Chain* buffer = nullptr;
        return CallExec(5, &request, nullptr, &buffer) == 0 ? buffer : nullptr;
    }
    // The plug-in reads its element of the record it is saving into.
    int32_t SaveToPresetSelf(tl::XML::CXMLElement& element, tl::EPluginSetup) override
    {
        // A name of 63 characters still saves; one of 64 makes the save fail with -1.
        return element.GetName().size() > 63 ? -1 : 0;
    }
    // Counts entries in the inherited event log. The count runs from the last time events was
    // cleared, or from construction.
    int CoefficientUpdates() const { return int(std::count(events.begin(), events.end(), "UpdateAlgSelf")); }

    using cALGORITHM::m_ActiveSetup;
};

// Linear parameters 0..100, all at state 100 in both setups.
struct Rig {
    explicit Rig(size_t count)
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 1, 64);
        EXPECT_EQ(alg.SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref), 0);
        // The parameters are filled in by hand, so state and real-world value must agree: on this
        // 0..100 scale a state is ten times the real value, hence 100 with 10. Later a state of
        // 500 reads back as 50.
        alg.m_Params.resize(count);
        for (auto& p : alg.m_Params) {
            p.SetScaleLin(0, 100, 1);
            for (int s : {0, 1}) {
                p.m_dState[s] = 100;
                p.m_dRealWorld[s] = 10;
            }
        }
        alg.SetSetupName("Bright", tl::eSetupA);
        alg.SetSetupName("Dark", tl::eSetupB);
        // Drops whatever the setup logged, so a test's counts start at its own first action.
        host.ClearLog();
    }
    // Runs while both the algorithm and the host still exist. Each line of the host's report
    // becomes a failure, so a test can fail here even when its own expectations held.
    ~Rig()
    {
        for (const std::string& line : host.FinalReport())
            ADD_FAILURE() << "host stand-in: " << line;
    }
    // Sets a state as a control would, sending what results.
    void Set(uint32_t index, double state)
    {
        // The update only returns the buffers it produced; they still have to be handed over for
        // sending and freeing, which is what keeps the host's books balanced at the end of the
        // test.
        tl::ZTBufferChain* chain = alg.UpdateParamState(index, state);
        alg.SendAndFreeBuffers(chain, tl::eExecSendBuffers, true);
    }
    double State(uint32_t index) const { return alg.GetParamState(index); }
    // The buffer operations of the log.
    std::vector<int32_t> BufferOps() const
    {
        std::vector<int32_t> out;
        for (int32_t op : host.Operations())
            if (op == 0 || op == 3 || op == 4)
                out.push_back(op);
        return out;
    }
    int Count(int32_t operation) const
    {
        const std::vector<int32_t> ops = host.Operations();
        return int(std::count(ops.begin(), ops.end(), operation));
    }

    // Declared before the algorithm, so it is destroyed after it and the callback target outlives
    // its user.
    ZCHostStandIn host;
    intptr_t ref = 0;
    UndoAlgorithm alg;
};

tl::ZCFixedString<255> LastName(Undo::ZTUndoManagerType m)
{
    tl::ZCFixedString<255> name;
    API::GetLastUndoCommandName(m, name);
    return name;
}

} // namespace

TEST(UndoParametersCommand, DisplayOnlyParametersAreSkippedAndTheOthersRestoredToTheirOwnIndex)
{
    Rig rig(3);
    rig.alg.m_Params[1].SetFlags(kDisplayOnly);
    // The two states are stored densely as {250, 730}. The second one sits at position 1 but
    // belongs to parameter 2, which is why the snapshot needs the parallel index list {0, 2};
    // writing back by position would hit parameter 1.
    rig.Set(0, 250);
    rig.Set(2, 730);
    Undo::ZCUndoCommandParameters snapshot(&rig.alg, Undo::eUndoMouseUp);
    EXPECT_TRUE(snapshot.IsValid());
    EXPECT_EQ(snapshot.getName(), "Setup change");
    EXPECT_EQ(snapshot.getID(), 2u);
    EXPECT_EQ(snapshot.GetStates(), (std::vector<double>{250, 730}));
    EXPECT_EQ(snapshot.GetParamIndexes(), (std::vector<uint32_t>{0, 2}));

    rig.Set(0, 600);
    rig.Set(1, 420);
    rig.Set(2, 10);
    // The three Set calls above sent buffers and recorded updates themselves, so both logs are
    // emptied before executing.
    rig.host.ClearLog();
    rig.alg.updated.clear();
    EXPECT_EQ(snapshot.Execute(), 0);
    EXPECT_EQ(rig.State(0), 250);
    EXPECT_EQ(rig.State(1), 420) << "the display-only parameter is not written";
    EXPECT_EQ(rig.State(2), 730);
    EXPECT_EQ(rig.alg.updated, (std::vector<uint32_t>{0, 2}));
    // Both chains joined, then sent and freed once; the controls follow (a burst of notices).
    EXPECT_EQ(rig.BufferOps(), (std::vector<int32_t>{3, 3, 0, 4}));
    EXPECT_EQ(rig.Count(78), 2);

    // Nothing changed: nothing is sent, the controls still follow.
    rig.host.ClearLog();
    EXPECT_EQ(snapshot.Execute(), 0);
    EXPECT_TRUE(rig.BufferOps().empty());
    // The same count as after the execute that did change states, so these notices do not depend
    // on a value having moved.
    EXPECT_EQ(rig.Count(78), 2);
}

TEST(UndoParametersCommand, ComparesStatesWithTheirIndexes)
{
    Rig a(3), b(3);
    // Each rig hides a different parameter. Both snapshots hold the states {100, 900}, but one for
    // indexes {0, 2} and the other for {0, 1}, so only the indexes can tell them apart.
    a.alg.m_Params[1].SetFlags(kDisplayOnly);
    b.alg.m_Params[2].SetFlags(kDisplayOnly);
    a.Set(2, 900);
    b.Set(1, 900);
    const Undo::ZCUndoCommandParameters first(&a.alg, 1), again(&a.alg, 1), other(&b.alg, 1);
    EXPECT_EQ(first.GetStates(), other.GetStates());
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == other) << "the same states of other parameters";
    // Equality is exact: 101 against the stored 100 is already a difference.
    a.Set(0, 101);
    EXPECT_FALSE(first == Undo::ZCUndoCommandParameters(&a.alg, 1));

    // Same type needs both the same class and the same id. One candidate differs only in id (3
    // against 1), the other has id 1 but is a preset snapshot.
    const Undo::ZCUndoCommandParameters otherID(&a.alg, 3);
    const Undo::ZCUndoCommandPreset preset(tl::CPublicAlg(&a.alg), 1, nullptr);
    EXPECT_TRUE(first.IsSameType(&again));
    EXPECT_FALSE(first.IsSameType(&otherID));
    EXPECT_FALSE(first.IsSameType(&preset));
    EXPECT_FALSE(first.IsSameType(nullptr));
    EXPECT_FALSE(first == static_cast<const Undo::Command&>(preset));

    // Copies keep the states; a move leaves the source empty.
    Undo::ZCUndoCommandParameters copy(first);
    EXPECT_TRUE(copy == first);
    Undo::ZCUndoCommandParameters moved(std::move(copy));
    EXPECT_TRUE(moved == first);
    EXPECT_TRUE(copy.GetStates().empty());
    EXPECT_TRUE(copy.GetParamIndexes().empty());
    // Built for another algorithm and with id 9, so the checks show that assignment replaces the
    // id along with the states and indexes.
    Undo::ZCUndoCommandParameters assigned(&b.alg, 9);
    assigned = first;
    EXPECT_TRUE(assigned == first);
    EXPECT_EQ(assigned.getID(), 1u);

    // Without an algorithm there is nothing to snapshot.
    Undo::ZCUndoCommandParameters none(nullptr, 1);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Execute(), tl::eMemNullPointer);
}

TEST(UndoPresetCommand, SnapshotOfTheCurrentSetup)
{
    for (tl::EPluginSetup active : {tl::eSetupA, tl::eSetupB}) {
        SCOPED_TRACE(active);
        Rig rig(3);
        rig.alg.m_ActiveSetup = active;
        rig.alg.m_Params[1].SetFlags(kDontRecordUndo);
        rig.Set(0, 500);
        // A null preset means the snapshot is taken from the algorithm's current settings.
        Undo::ZCUndoCommandPreset command(tl::CPublicAlg(&rig.alg), Undo::eUndoPresetLoadOrSave, nullptr);
        EXPECT_TRUE(command.IsValid());
        EXPECT_EQ(command.getName(), "Setup change");
        const tl::Preset::CPresetInfo* snapshot = command.GetSnapshot();
        ASSERT_NE(snapshot, nullptr);
        EXPECT_TRUE(snapshot->GetFlag(tl::Preset::eUndoPreset));
        EXPECT_EQ(snapshot->GetPresetName(), active == tl::eSetupA ? "Bright" : "Dark");
        EXPECT_EQ(snapshot->GetActiveSetup(), active == tl::eSetupA ? "SETUP_A" : "SETUP_B");
        // One record only: the active setup is stored, although the algorithm has two.
        ASSERT_EQ(snapshot->GetPresetDataVec().size(), 1u);
        const tl::Preset::sPresetData& record = *snapshot->GetPresetDataVec().front();
        EXPECT_EQ(record.m_Setup, active);
        EXPECT_TRUE(record.LoadParams());
        EXPECT_EQ(record.m_RealWorldValues[0], 50);
        EXPECT_EQ(record.m_ValueFlags, (std::vector<int32_t>{0, 1, 0})) << "not recorded for undo";
    }
}

TEST(UndoPresetCommand, SnapshotOfAGivenPreset)
{
    Rig rig(2);
    tl::Preset::CPresetInfo preset;
    preset.SetPresetName("Warm Pad");
    // The pointer is kept after the hand-over so the test can check that the snapshot holds a
    // different record and that this one still says setup B.
    auto* record = new tl::Preset::sPresetData;
    record->m_Setup = tl::eSetupB;
    record->m_DataType = 1;
    record->m_NumParameters = 2;
    record->m_RealWorldValues = {70, 80};
    preset.SetPresetData(record);
    // The record is for setup B while A is active, so the snapshot has to retarget its copy to A
    // for the load to land in the active setup.
    rig.alg.m_ActiveSetup = tl::eSetupA;

    Undo::ZCUndoCommandPreset command(tl::CPublicAlg(&rig.alg), Undo::eUndoPresetLoadOrSave, &preset);
    const tl::Preset::CPresetInfo* snapshot = command.GetSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot->GetPresetDataVec().front(), record) << "a deep copy";
    EXPECT_EQ(snapshot->GetPresetName(), "Warm Pad");
    EXPECT_TRUE(snapshot->GetFlag(tl::Preset::eUndoPreset));
    EXPECT_FALSE(preset.GetFlag(tl::Preset::eUndoPreset)) << "the given preset stays";
    EXPECT_EQ(snapshot->GetPresetDataVec().front()->m_Setup, tl::eSetupA);
    EXPECT_TRUE(snapshot->GetPresetDataVec().front()->LoadParams());
    EXPECT_EQ(record->m_Setup, tl::eSetupB);
    EXPECT_EQ(snapshot->GetActiveSetup(), "SETUP_A");

    // Executing loads it into the active setup and sends the coefficients once.
    rig.host.ClearLog();
    EXPECT_EQ(command.Execute(), 0);
    EXPECT_EQ(rig.alg.GetParamRealWorld(0), 70);
    EXPECT_EQ(rig.alg.GetParamRealWorld(1), 80);
    // The events were not cleared beforehand, so a count of one also shows that building the
    // command updated no coefficients.
    EXPECT_EQ(rig.alg.CoefficientUpdates(), 1);

    // A preset without setup data fails to load: no coefficients.
    tl::Preset::CPresetInfo empty;
    Undo::ZCUndoCommandPreset failing(tl::CPublicAlg(&rig.alg), Undo::eUndoPresetLoadOrSave, &empty);
    rig.alg.events.clear();
    EXPECT_EQ(failing.Execute(), tl::ePresetNoSetupData);
    EXPECT_EQ(rig.alg.CoefficientUpdates(), 0);
    EXPECT_EQ(failing.GetSnapshot()->GetActiveSetup(), "");

    // Without an algorithm there is no snapshot.
    Undo::ZCUndoCommandPreset none(tl::CPublicAlg(nullptr), 5, &preset);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetSnapshot(), nullptr);
    EXPECT_EQ(none.Execute(), tl::eMemNullPointer);
    EXPECT_FALSE(none == command);
}

TEST(UndoPresetCommand, NamesComparisonAndType)
{
    Rig rig(2);
    const tl::CPublicAlg alg(&rig.alg);
    Undo::ZCUndoCommandPreset command(alg, 2, nullptr);
    EXPECT_EQ(command.SetEvents({"Threshold", "Gain"}), 0);
    // The name follows the order of the event set, not the order given, and each event is followed
    // by a space, including the last.
    EXPECT_EQ(command.getName(), "Gain Threshold ");
    EXPECT_EQ(command.getEvents().size(), 2u);
    EXPECT_EQ(command.SetEvents({}), 0);
    EXPECT_EQ(command.getName(), "");
    Undo::ZTUndoEventSet many;
    // Each event adds 20 letters and a space, so 26 of them would need 546 characters. The name
    // stops at its capacity of 255: twelve whole events take 252, leaving room for three letters
    // of the thirteenth.
    for (char c = 'a'; c <= 'z'; ++c)
        many.insert(tl::ZCFixedString<63>(std::string(20, c).c_str()));
    command.SetEvents(many);
    EXPECT_EQ(command.getName().size(), 255u);
    EXPECT_EQ(std::string(command.getName().c_str()).substr(0, 21), std::string(20, 'a') + " ");

    // The parameter snapshot keeps its name.
    Undo::ZCUndoCommandParameters params(&rig.alg, 2);
    params.SetEvents({"Gain"});
    EXPECT_EQ(params.getName(), "Setup change");

    // Equal when the real-world values are, whatever the states say.
    Undo::ZCUndoCommandPreset same(alg, 2, nullptr), sameOtherID(alg, 3, nullptr);
    // Equality looks at the stored values and ignores the id, 2 against 7; the id matters only to
    // IsSameType.
    EXPECT_TRUE(same == Undo::ZCUndoCommandPreset(alg, 7, nullptr));
    EXPECT_TRUE(same == sameOtherID);
    EXPECT_FALSE(same == static_cast<const Undo::Command&>(params));
    // Written directly, so the real-world value stays 10 and the snapshots remain equal. Set below
    // goes through the update, which moves it to 30.
    rig.alg.m_Params[0].m_dState[0] = 999; // a state alone
    EXPECT_TRUE(same == Undo::ZCUndoCommandPreset(alg, 2, nullptr));
    rig.Set(0, 300);
    EXPECT_FALSE(same == Undo::ZCUndoCommandPreset(alg, 2, nullptr));

    // Same type: a preset snapshot of the same id and exactly the same name.
    EXPECT_TRUE(same.IsSameType(&same));
    EXPECT_FALSE(same.IsSameType(&sameOtherID));
    // This one shares the id 2 and the name "Setup change", so the class alone makes the
    // difference.
    EXPECT_FALSE(same.IsSameType(&params));
    EXPECT_FALSE(same.IsSameType(nullptr));
    Undo::ZCUndoCommandPreset renamed(alg, 2, nullptr);
    // Differs only in case, which is enough to make the types differ.
    renamed.SetEvents({"gain"});
    same.SetEvents({"Gain"});
    EXPECT_FALSE(same.IsSameType(&renamed));
    // Setting events replaces the earlier ones: had "gain" remained, the names would still not
    // match.
    renamed.SetEvents({"Gain"});
    EXPECT_TRUE(same.IsSameType(&renamed));
}

TEST(UndoPresetCommand, GesturesAreUndoneAndRedoneThroughTheManager)
{
    // Counts load announcements. It is never removed from the broadcaster, so it is declared
    // before the rig and outlives the algorithm that calls it.
    struct Heard : tl::ZCAlgorithmListener {
        int loaded = 0;
        void PresetLoaded(const tl::Preset::CPresetInfo&) override { ++loaded; }
    } heard;
    tolva_test::PresetsServicesScope services;
    Rig rig(3);
    rig.alg.Broadcaster().AddListener(&heard);
    const tl::CPublicAlg alg(&rig.alg);
    Undo::ZTUndoManagerType m = nullptr;
    ASSERT_EQ(API::CreateDefaultUndoManager(m), 0);
    API::SetUndoLevel(m, 10);
    // Pending events name the next inserted command and are used up by it: "Initial Settings" does
    // not reappear in the later name.
    API::AddUndoEvent(m, "Initial Settings");
    API::InsertCommand(m, new Undo::ZCUndoCommandPreset(alg, Undo::eUndoInitialSettings, nullptr),
                       Undo::eInsertUnlessSame);
    EXPECT_TRUE(API::IsPresetCommand(m));

    // A gesture that changes nothing is no step.
    API::AddUndoEvent(m, "Gain");
    API::InsertCommand(m, new Undo::ZCUndoCommandPreset(alg, Undo::eUndoMouseUp, nullptr), Undo::eInsertUnlessSame);
    // Zero although the initial command was inserted: it is the baseline to return to, not a step
    // that can be undone.
    EXPECT_EQ(API::GetUndoStackSize(m), 0u);
    EXPECT_EQ(LastName(m), "Initial Settings ");

    rig.Set(0, 400);
    rig.Set(2, 900);
    API::AddUndoEvent(m, "Gain");
    API::AddUndoEvent(m, "Threshold");
    // Parameter 0 now reads 40 and parameter 2 reads 90 against the baseline's 10, so the command
    // differs and is kept.
    API::InsertCommand(m, new Undo::ZCUndoCommandPreset(alg, Undo::eUndoMouseUp, nullptr), Undo::eInsertUnlessSame);
    EXPECT_EQ(LastName(m), "Gain Threshold ");
    EXPECT_FALSE(API::IsPresetCommand(m));
    EXPECT_TRUE(API::IsDirty(m));

    rig.host.ClearLog();
    rig.alg.events.clear();
    // Undo executes the baseline snapshot. It stores real-world values, so the state of 100 is
    // worked out again from 10. Two parameters change, yet the coefficients are computed and sent
    // once.
    EXPECT_EQ(API::ExecuteUndo(m), 0);
    EXPECT_EQ(rig.alg.GetParamRealWorld(0), 10);
    EXPECT_EQ(rig.alg.GetParamRealWorld(2), 10);
    EXPECT_EQ(rig.State(0), 100);
    EXPECT_EQ(rig.alg.CoefficientUpdates(), 1);
    EXPECT_EQ(rig.Count(0), 1) << "the coefficients are sent once";
    EXPECT_EQ(rig.Count(4), 1);
    // The answer follows the command now current: true for the initial settings, false for the
    // mouse-up gesture, true again after the undo.
    EXPECT_TRUE(API::IsPresetCommand(m));
    EXPECT_FALSE(API::IsDirty(m));
    // The presets manager keeps the loaded state and the listeners hear of it.
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "UpdatePluginSetup"), 1);
    // Neither this counter nor the services' call list was reset, so one means that creating and
    // inserting the commands announced nothing.
    EXPECT_EQ(heard.loaded, 1);

    rig.host.ClearLog();
    rig.alg.events.clear();
    EXPECT_EQ(API::ExecuteRedo(m), 0);
    EXPECT_EQ(rig.alg.GetParamRealWorld(0), 40);
    EXPECT_EQ(rig.alg.GetParamRealWorld(2), 90);
    EXPECT_EQ(rig.alg.CoefficientUpdates(), 1);
    EXPECT_EQ(rig.Count(0), 1);
    EXPECT_EQ(API::DisposeUndoManager(m), 0);
}

TEST(UndoPresetCommand, RunningOutOfMemoryAnswersACode)
{
    Rig rig(50);
    tl::Preset::CPresetInfo preset;
    preset.SetPresetName("Warm Pad");
    for (tl::EPluginSetup setup : {tl::eSetupA, tl::eSetupB}) {
        auto* record = new tl::Preset::sPresetData;
        record->m_Setup = setup;
        record->m_DataType = 1;
        record->m_NumParameters = 50;
        record->m_RealWorldValues.assign(50, 20);
        preset.SetPresetData(record);
    }
    // The casts give both list elements the same pointer type; a braced list mixing a plain
    // pointer with nullptr would not compile in a range loop.
    for (const tl::Preset::CPresetInfo* given :
         {static_cast<const tl::Preset::CPresetInfo*>(&preset), static_cast<const tl::Preset::CPresetInfo*>(nullptr)}) {
        tolva_test::SweepAllocationFailures({given != nullptr ? "given preset" : "current setup", [&](long allowed) {
                                                 // Declared before the command, so the limit covers
                                                 // the command's construction and also its
                                                 // destruction. The error code is read before either
                                                 // goes away.
                                                 tolva_test::FailAllocations fail(allowed);
                                                 Undo::ZCUndoCommandPreset command(tl::CPublicAlg(&rig.alg), 5, given);
                                                 // A command that calls itself valid must hold a
                                                 // snapshot, even when allocations were limited.
                                                 if (command.IsValid()) {
                                                     EXPECT_NE(command.GetSnapshot(), nullptr);
                                                 }
                                                 return command.GetError();
                                             }});
    }
}
