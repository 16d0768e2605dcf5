// The life cycle of a test plug-in driven through the host stand-in: the
// callback hand-over, the set-up steps in order, reports, locks, disposal.
#include "algorithm/ProcessMemoryConverters.h"
#include "component/ComponentTypeSets.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformHostShell.h"
#include "remote/ZCPluginTextCommandHandler.h"
#include "support/AlgorithmFixtures.h"
#include "support/RecordingReporter.h"
#include "support/TestAlgorithm.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;
using tl::ZPAPI_PROCESS_MEMORY::BUFFER_HEADER;
using tolva_test::AlgorithmBundleScope;
using tolva_test::RecordingReporter;
using tolva_test::TestAlgorithm;

namespace {

std::vector<int32_t> Ops(const ZCHostStandIn& host)
{
    return host.Operations();
}

// One buffer of two state words made through the callback.
BUFFER_HEADER* StatesBuffer(TestAlgorithm& alg)
{
    // The reference is the one given to SetExecCallBack, so that call has to come before this
    // helper is used.
    BUFFER_HEADER request{};
    request.memoryKind = 0;
    request.memoryOperation = alg.getToWRITE();
    request.reference = alg.GetExecRefcon();
    request.wordCount = 2;
    BUFFER_HEADER* buffer = nullptr;
    // A failed request gives null whatever the slot holds, so the chain hooks built on this helper
    // pass on "no chain" when the host refuses.
    return alg.CallExec(5, &request, nullptr, &buffer) == 0 ? buffer : nullptr;
}

// Everything one algorithm needs around it. Tests declare the algorithm after the Shell, so it is
// destroyed first and the buffers it frees on the way out are counted before the destructor reads
// the final report.
struct Shell {
    explicit Shell(const char* kind = "bare") : bundle(kind)
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 0, 16);
        host.SetMemoryWords(ref, 1, 16);
    }
    // Whatever a test did, no buffer may be left or freed twice.
    ~Shell()
    {
        for (const std::string& line : host.FinalReport())
            ADD_FAILURE() << "host stand-in: " << line;
    }
    std::unique_ptr<TestAlgorithm> Make()
    {
        // The algorithm is built from the bundle's info as it stands now, so a test that changes
        // the component type or the process function name does it before calling Make.
        auto alg = std::make_unique<TestAlgorithm>(bundle.info, bundle.Container());
        // The algorithm gets a plain pointer to the Shell's reporter, one more reason why it must
        // not outlive the Shell.
        alg->SetRedisReporter(&reporter);
        return alg;
    }
    AlgorithmBundleScope bundle;
    ZCHostStandIn host;
    intptr_t ref = 0;
    RecordingReporter reporter;
};

// This function and the next serve only as recognisable addresses; the tests compare the pointers
// and never call through them.
int32_t HostFrac(double, void*)
{
    return 4;
}
int32_t HostWordToFrac(const void*, double*)
{
    return 4;
}

} // namespace

TEST(ShellHandshake, AsksInOrderAndKeepsTheDefaultsAHostLeaves)
{
    Shell shell;
    auto alg = shell.Make();
    EXPECT_EQ(alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref), 0);
    // The order is part of the contract with the host: all ten questions are asked, even though
    // this host leaves every slot as it was.
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{11, 12, 7, 8, 20, 9, 10, 21, 13, 14}));
    // The plug-in's own hook comes after the questions, so it can already rely on the word size
    // and the converters.
    EXPECT_EQ(alg->events.back(), "SetExecCallBackSelf");
    // The slots are preset before the host is asked.
    EXPECT_EQ(shell.host.Log()[0].detail, "in=0 left");
    EXPECT_EQ(shell.host.Log()[1].detail, "in=4 left");
    EXPECT_EQ(alg->GetDSPWordSize(), 4) << "a host that leaves 12 gives 4";
    EXPECT_EQ(alg->GetLocatedCodeType().Value(), 0u);
    // Fraction and fixed-point slots share the same default function in both directions, while
    // integer and double fraction have their own. That gives eight slots but only six different
    // functions.
    EXPECT_EQ(alg->GetFracConverter(), &tl::ProcessMemory::DefaultConvertFracToWord);
    EXPECT_EQ(alg->GetFixConverter(), &tl::ProcessMemory::DefaultConvertFracToWord);
    EXPECT_EQ(alg->GetIntConverter(), &tl::ProcessMemory::DefaultConvertIntToWord);
    EXPECT_EQ(alg->GetDFracConverter(), &tl::ProcessMemory::DefaultConvertDFracToWord);
    EXPECT_EQ(alg->GetFracInverse(), &tl::ProcessMemory::DefaultConvertWordToFrac);
    EXPECT_EQ(alg->GetFixInverse(), &tl::ProcessMemory::DefaultConvertWordToFrac);
    EXPECT_EQ(alg->GetIntInverse(), &tl::ProcessMemory::DefaultConvertWordToInt);
    EXPECT_EQ(alg->GetDFracInverse(), &tl::ProcessMemory::DefaultConvertWordToDFrac);
    EXPECT_EQ(alg->GetExecCallBack(), &ZCHostStandIn::ExecCallBack);
    EXPECT_EQ(alg->GetExecRefcon(), shell.ref);
}

TEST(ShellHandshake, FixedPointSlotsFallBackToTheFractionSlotsOnlyWhenTheHostFails)
{
    struct Case {
        ZCHostStandIn::EConverterAnswer fix;
        bool fallsBack;
    };
    // Failing and leaving the slot are different answers. With eFail the fixed-point slots take
    // over HostFrac and HostWordToFrac; with eLeaveSlot they keep the library defaults, although
    // the host did install its own fraction converters.
    for (const Case c : {Case{ZCHostStandIn::eFail, true}, Case{ZCHostStandIn::eLeaveSlot, false}}) {
        Shell shell;
        shell.host.SetLocatedCodeType(0x20202020);
        shell.host.SetWordSize(3);
        // Operations 7 and 9 fill the fraction converter and its inverse, 13 and 14 the
        // fixed-point pair. Only the second pair varies between the two cases.
        shell.host.SetConverterAnswer(7, ZCHostStandIn::eInstall, reinterpret_cast<void*>(&HostFrac));
        shell.host.SetConverterAnswer(9, ZCHostStandIn::eInstall, reinterpret_cast<void*>(&HostWordToFrac));
        shell.host.SetConverterAnswer(13, c.fix);
        shell.host.SetConverterAnswer(14, c.fix);
        auto alg = shell.Make();
        alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
        EXPECT_EQ(alg->GetLocatedCodeType().Value(), 0x20202020u);
        EXPECT_EQ(alg->GetDSPWordSize(), 3);
        EXPECT_EQ(alg->GetFracConverter(), &HostFrac);
        EXPECT_EQ(alg->GetFracInverse(), &HostWordToFrac);
        if (c.fallsBack) {
            EXPECT_EQ(alg->GetFixConverter(), &HostFrac);
            EXPECT_EQ(alg->GetFixInverse(), &HostWordToFrac);
        } else {
            EXPECT_EQ(alg->GetFixConverter(), &tl::ProcessMemory::DefaultConvertFracToWord);
            EXPECT_EQ(alg->GetFixInverse(), &tl::ProcessMemory::DefaultConvertWordToFrac);
        }
    }
}

TEST(ShellLifeCycle, RunsThroughTheStandInInOrderAndLeavesNothing)
{
    Shell shell;
    {
        auto alg = shell.Make();
        // Without these hooks there would be no buffers to follow. Each makes one buffer through
        // the callback, so sending and freeing can be seen in the host's log.
        alg->initAlgChain = [](TestAlgorithm& a) { return StatesBuffer(a); };
        alg->updateAlgChain = [](TestAlgorithm& a) { return StatesBuffer(a); };
        // Must come first, because the chain hooks reach the host through the callback and
        // reference stored here.
        ASSERT_EQ(alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref), 0);
        alg->FinishCreate();
        EXPECT_TRUE(alg->IsFinishCreateDone());
        EXPECT_EQ(alg->InitProcessCode(), 0);
        EXPECT_EQ(alg->InitInstanceData(), 0);
        EXPECT_TRUE(alg->IsInstanceDataReady());
        EXPECT_EQ(alg->InitData(), 0);
        // Drops the handshake and set-up entries so that the next comparison sees InitAlg alone.
        shell.host.ClearLog();
        // Null because nothing is left for the caller: the chain was made (5), handed over (1) and
        // freed (4) inside the call.
        EXPECT_EQ(alg->InitAlg(true), nullptr);
        EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{5, 1, 4}));
        // InitAlg does not settle the pending update; the flag stays up until UpdateAlg has run.
        EXPECT_TRUE(alg->GetUpdateAlgRequired());
        // Unlike InitAlg, UpdateAlg returns its chain, and the caller has to pass it on and free
        // it, as the two CallExec lines do. Without the second one the final report would not be
        // empty.
        BUFFER_HEADER* chain = alg->UpdateAlg();
        ASSERT_NE(chain, nullptr);
        EXPECT_FALSE(alg->GetUpdateAlgRequired());
        EXPECT_FALSE(alg->GetBypassChanged());
        alg->CallExec(0, chain, nullptr, nullptr);
        alg->CallExec(4, chain, nullptr, nullptr);
        EXPECT_GE(alg->number_of_loaded_resources(), 1u) << "the description";
        alg->Dispose();
        EXPECT_EQ(alg->number_of_loaded_resources(), 0u);

        // Compared while the algorithm still exists, since the list is its member. There is no
        // "InitProcessCodeSelf" because this bundle lacks the process function bit, and reporting
        // stops before DisposeSelf runs.
        EXPECT_EQ(alg->events,
                  (std::vector<std::string>{"SetExecCallBackSelf", "FinishCreateSelf", "InitExportItemMapSelf",
                                            "StartRedisReporting", "AdjustProcessCodeDescriptionsSelf",
                                            "InitInstanceDataSelf", "InitDataSelf", "InitAlgSelf", "UpdateAlgSelf",
                                            "StopRedisReporting", "DisposeSelf"}));
    }
    EXPECT_EQ(shell.reporter.Values("alg state"),
              (std::vector<std::string>{"created", "InitData", "InitAlg", "UpdateAlg"}));
    EXPECT_EQ(shell.reporter.Values("active_setup"), (std::vector<std::string>{"0"}));
    // Read after the inner block has destroyed the algorithm, so anything it failed to free would
    // be listed.
    EXPECT_TRUE(shell.host.FinalReport().empty());
}

TEST(ShellLifeCycle, InitAlgWithoutSendFreesWithoutHandingOver)
{
    Shell shell;
    auto alg = shell.Make();
    alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
    alg->initAlgChain = [](TestAlgorithm& a) { return StatesBuffer(a); };
    shell.host.ClearLog();
    // With false the hand-over (1) is missing from the log, but the chain is still made and freed.
    EXPECT_EQ(alg->InitAlg(false), nullptr);
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{5, 4}));
    // A failing buffer request leaves nothing to send or free.
    shell.host.ClearLog();
    // The hook now returns null, so InitAlg skips both the hand-over and the free; only the failed
    // request (5) is logged.
    shell.host.FailNthNewBuffer(1);
    EXPECT_EQ(alg->InitAlg(true), nullptr);
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{5}));
    // The state is reported on both runs, even though the second had no chain.
    EXPECT_EQ(shell.reporter.Values("alg state"), (std::vector<std::string>{"InitAlg", "InitAlg"}));
    EXPECT_TRUE(shell.host.FinalReport().empty());
}

TEST(ShellLifeCycle, FinishCreateGoesOnAfterAFailedBuildAndAnswersItsCode)
{
    // The fixture has no parameter description: the build fails.
    Shell shell;
    auto alg = shell.Make();
    // A second, different failure code, so that the result shows which of the two wins. The hook
    // still runs after the failed build, as the event list proves.
    alg->finishCreateResult = 7;
    const int32_t result = alg->FinishCreate();
    EXPECT_NE(result, 0);
    EXPECT_NE(result, 7) << "the build's code comes first";
    EXPECT_TRUE(alg->IsFinishCreateDone());
    EXPECT_EQ(alg->events,
              (std::vector<std::string>{"FinishCreateSelf", "InitExportItemMapSelf", "StartRedisReporting"}));
    EXPECT_EQ(alg->GetLinkGroups(), nullptr) << "no linked parameter, no link groups";
    EXPECT_TRUE(alg->Broadcaster().NumListeners() == 1u);
    EXPECT_TRUE(alg->GetAutomationManager().IsFinished());
}

TEST(ShellLifeCycle, ReportsGoOnlyToAValidReporter)
{
    Shell shell;
    // The reporter is attached but not valid, so the four steps below, which otherwise report,
    // must leave no details at all.
    shell.reporter.SetValid(false);
    auto alg = shell.Make();
    alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
    alg->FinishCreate();
    alg->InitData();
    alg->InitAlg(true);
    alg->UpdateAlg();
    EXPECT_TRUE(shell.reporter.Details().empty());
    // With no reporter set, UpdateAlg simply has to get through.
    alg->SetRedisReporter(nullptr);
    alg->UpdateAlg();
}

TEST(ShellLifeCycle, ProcessCodeSelfOnlyWithTheProcessFunctionBit)
{
    {
        Shell shell("bare");
        auto alg = shell.Make();
        EXPECT_EQ(alg->InitProcessCode(), 0);
        // The repeated call also succeeds, but the descriptions are adjusted only once, as the
        // count of 1 below shows.
        EXPECT_EQ(alg->InitProcessCode(), 0);
        EXPECT_EQ(std::count(alg->events.begin(), alg->events.end(), "InitProcessCodeSelf"), 0);
        EXPECT_EQ(std::count(alg->events.begin(), alg->events.end(), "AdjustProcessCodeDescriptionsSelf"), 1)
            << "once per instance";
        EXPECT_TRUE(alg->IsNative());
        EXPECT_EQ(alg->GetCodeResID(), 1000);
    }
    {
        // Native with the bit: the module beside the plug-in is missing, so
        // the hook is skipped and the failure answered.
        Shell shell("thread");
        auto alg = shell.Make();
        EXPECT_NE(alg->InitProcessCode(), 0);
        EXPECT_EQ(std::count(alg->events.begin(), alg->events.end(), "InitProcessCodeSelf"), 0);
        EXPECT_EQ(alg->GetNativeProcessFunc(), nullptr);
    }
    for (const char* module : {TOLVA_PROCESS_FULL, TOLVA_PROCESS_NOALLOC}) {
        // Native with the vector-library bit too: a module without the
        // vector-library entries is no valid module.
        const bool vecLib = std::string(module) == TOLVA_PROCESS_FULL;
        Shell shell("thread");
        shell.bundle.info.compProcCodeDesc.SetProcessFuncName("TestProcess");
        const std::string folder = shell.bundle.Path() + "/Contents/Linux64/";
        // The same module is put under all three names, so the test does not depend on which one
        // the shell chooses to load.
        for (const char* name : {"AVXProcessor", "GenericWinProcess", "GenericMultiCoreProcessor"})
            boost::filesystem::copy_file(module, folder + name + ".so");
        shell.host.SetLocatedCodeType(0x20202020);
        auto alg = shell.Make();
        alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
        // The bit has to be set before InitProcessCode, which judges the module by it.
        alg->m_OptionWord |= tl::cALGORITHM::eUsesVecLibSetup;
        const int32_t result = alg->InitProcessCode();
        EXPECT_EQ(result == 0, vecLib) << module << " " << result;
        EXPECT_EQ(std::count(alg->events.begin(), alg->events.end(), "InitProcessCodeSelf"), vecLib ? 1 : 0);
        // A refused module still leaves an object behind that answers false to IsValid, whereas a
        // missing module leaves a null pointer. Callers therefore need both checks.
        ASSERT_NE(alg->GetNativeProcessFunc(), nullptr);
        EXPECT_EQ(alg->GetNativeProcessFunc()->IsValid(), vecLib);
        alg->Dispose();
    }
    {
        // Not native with the bit: no module to load, the hook runs.
        Shell shell("thread");
        // Changed before Make, because the algorithm decides from the component type whether it is
        // native.
        shell.bundle.info.componentType = tl::ZCFourCC("comp");
        auto alg = shell.Make();
        EXPECT_FALSE(alg->IsNative());
        EXPECT_EQ(alg->InitProcessCode(), 0);
        EXPECT_EQ(std::count(alg->events.begin(), alg->events.end(), "InitProcessCodeSelf"), 1);
        EXPECT_EQ(alg->GetNativeProcessFunc(), nullptr);
    }
}

TEST(ShellLocks, ProcessLockOnlyForThreadSafeProcessingAndTryLockNeverWaits)
{
    for (const char* kind : {"bare", "thread"}) {
        Shell shell(kind);
        auto alg = shell.Make();
        // The process lock does not exist after construction; FinishCreate sets it up, and only
        // for the "thread" bundle.
        EXPECT_FALSE(alg->GetProcessSemaphoreIDPtr()->is_init());
        alg->FinishCreate();
        EXPECT_EQ(alg->GetProcessSemaphoreIDPtr()->is_init(), std::string(kind) == "thread") << kind;
    }
    Shell shell;
    auto alg = shell.Make();
    // The algorithm lock exists from construction and is recursive.
    alg->LockAlg();
    // The same thread gets the lock a second time. One unlock then brings the depth from 2 to 1,
    // so the lock is still held when the other thread tries.
    EXPECT_TRUE(alg->TryLockAlg());
    alg->UnLockAlg();
    // Starts as true, so only an attempt that really failed can make it false.
    std::atomic<bool> got{true};
    // The attempt needs a thread of its own, since on this one the recursive lock would be granted
    // again. A TryLockAlg that waited would hang the join, because the lock is released only
    // afterwards.
    std::thread other([&] {
        got = alg->TryLockAlg();
        if (got)
            alg->UnLockAlg();
    });
    other.join();
    EXPECT_FALSE(got.load());
    // The depth reaches 0 here, so the next thread must get the lock.
    alg->UnLockAlg();
    std::thread free([&] {
        got = alg->TryLockAlg();
        if (got)
            alg->UnLockAlg();
    });
    free.join();
    EXPECT_TRUE(got.load());
}

namespace {

// Reports the alg lock's state as seen from another thread.
class LockProbeReporter : public RecordingReporter {
public:
    // Null switches the probe off; a test sets it for just the stretch it wants to observe.
    TestAlgorithm* alg = nullptr;
    std::vector<bool> free;
    void report_runtime_detail(const char* field, const char* text) override
    {
        if (alg != nullptr) {
            bool got = false;
            // Probing on the reporting thread would prove nothing: it would get the recursive lock
            // even while holding it. The extra thread succeeds only when the lock is really free.
            std::thread probe([&] {
                got = alg->TryLockAlg();
                if (got)
                    alg->UnLockAlg();
            });
            probe.join();
            free.push_back(got);
        }
        RecordingReporter::report_runtime_detail(field, text);
    }
};

struct RecordingGUI : tl::CStandardGUI_X {
    explicit RecordingGUI(tl::ZTResContainerType*& container) : CStandardGUI_X(container) {}
    int redraws = 0;
    void SetNeedToRedrawGUI() override { ++redraws; }
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
};

// The creator is a plain function with no way to pass state back, so the last GUI is noted here.
// The pointer does not own it; whoever calls CreateGUI does.
RecordingGUI* gLastGUI = nullptr;
tl::CStandardGUI_X* MakeRecordingGUI(tl::ZTResContainerType*& container)
{
    gLastGUI = new RecordingGUI(container);
    return gLastGUI;
}

struct CreatorScope {
    // The old creator is read in the initialiser list, before the body replaces it, so nested
    // scopes unwind to the right one.
    explicit CreatorScope(tl::ZTStandardGUICreator creator) : old(tl::GetStandardGUICreator())
    {
        tl::SetStandardGUICreator(creator);
    }
    ~CreatorScope() { tl::SetStandardGUICreator(old); }
    tl::ZTStandardGUICreator old;
};

} // namespace

TEST(ShellLifeCycle, UpdateAlgReportsAfterReleasingTheLockAndAsksTheSideChainAgain)
{
    Shell shell;
    // Declared before the algorithm so that it outlives it; it takes the place of the Shell's own
    // reporter.
    LockProbeReporter reporter;
    auto alg = shell.Make();
    alg->SetRedisReporter(&reporter);
    alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
    // Set only after the handshake, so the single entry expected below belongs to UpdateAlg.
    reporter.alg = alg.get();
    shell.host.ClearLog();
    alg->UpdateAlg();
    EXPECT_EQ(reporter.free, (std::vector<bool>{true}));
    EXPECT_EQ(Ops(shell.host), std::vector<int32_t>{}) << "side chain unknown: no notice";
    // Once the state is known, each UpdateAlg tells the host again: operation 74 with "a=1"
    // appears although nothing changed after the log was cleared.
    alg->ChangeSideChainActive(1);
    shell.host.ClearLog();
    alg->UpdateAlg();
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{74}));
    EXPECT_NE(shell.host.Log().back().detail.find("a=1 "), std::string::npos);
    // Ends the probing before the algorithm is destroyed, so no report made on the way out can
    // touch its lock.
    reporter.alg = nullptr;
}

TEST(ShellGUI, CreateGUIUsesTheRegisteredCreatorAndKeepsNothing)
{
    Shell shell;
    auto alg = shell.Make();
    {
        CreatorScope none(nullptr);
        EXPECT_EQ(alg->CreateGUI(shell.bundle.Container()), nullptr);
        EXPECT_TRUE(shell.reporter.Values("gui state").empty()) << "no GUI, no report";
    }

    CreatorScope scope(&MakeRecordingGUI);
    // CreateGUI hands ownership to the caller, hence the unique_ptr; the algorithm keeps no
    // pointer of its own.
    std::unique_ptr<tl::CStandardGUI_X> gui(alg->CreateGUI(shell.bundle.Container()));
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui.get(), gLastGUI);
    EXPECT_EQ(gui->ResourceContainer(), &shell.bundle.Container());
    EXPECT_EQ(alg->GetGUI(), nullptr) << "the plug-in attaches its GUI itself";
    EXPECT_EQ(shell.reporter.Values("gui state"), (std::vector<std::string>{"created"}));

    // Attached by hand, as a plug-in would do it, so that UpdateAlg has a GUI to mark for
    // redrawing.
    alg->m_GUI = gui.get();
    alg->UpdateAlg();
    EXPECT_EQ(gLastGUI->redraws, 1);
    // The GUI is declared after the algorithm and so is destroyed first; without this line the
    // algorithm would be left with a dangling pointer.
    alg->m_GUI = nullptr;
}

TEST(ShellConstruction, EditModeAndZeroSeedOnlyWithTheirDiagnosticsFolders)
{
    {
        Shell shell;
        EXPECT_FALSE(shell.Make()->IsEditModeEnabled());
    }
    tl::FM::ZCStPath preferences(tl::eUserDomain, tl::eTolvaPreferencesFolder);
    const std::string folder =
        std::string(preferences.GetNativePathString().c_str()) + "/Diagnostics/EnableTolvaEditMode";
    // The folder's existence is what counts, and it has to be there before the algorithm is made.
    // It lies in the user's preferences, so it is removed again to keep later tests unaffected.
    boost::filesystem::create_directories(folder);
    {
        Shell shell;
        EXPECT_TRUE(shell.Make()->IsEditModeEnabled());
    }
    boost::filesystem::remove_all(folder);
    const std::string zero = std::string(preferences.GetNativePathString().c_str()) + "/Diagnostics/zero_seed";
    boost::filesystem::create_directories(zero);
    {
        Shell shell;
        auto alg = shell.Make();
        // With the folder present, both forms of the call give 0.
        EXPECT_EQ(alg->get_rnd_seed(true), 0);
        EXPECT_EQ(alg->get_rnd_seed(false), 0);
    }
    boost::filesystem::remove_all(zero);
}

TEST(ShellConstruction, DefaultsAfterConstruction)
{
    Shell shell;
    auto alg = shell.Make();
    EXPECT_EQ(alg->GetSampleRate(), 44100);
    EXPECT_EQ(alg->GetActiveSetup(), tl::eSetupA);
    EXPECT_EQ(alg->GetPassiveSetup(), tl::eSetupB);
    // The relative name resolves to the active setup, which is A at first.
    EXPECT_EQ(alg->GetAbsoluteSetup(tl::eCurrentSetup), tl::eSetupA);
    EXPECT_EQ(alg->GetSetupsNum(), 2);
    // Zero until the handshake; SetExecCallBack then presets 4 and lets the host change it.
    EXPECT_EQ(alg->GetDSPWordSize(), 0);
    EXPECT_EQ(alg->getToWRITE(), 0);
    EXPECT_EQ(alg->getToREAD(), 1);
    EXPECT_EQ(alg->getToREADWRITE(), 2);
    EXPECT_EQ(alg->getToINIT(), 4);
    EXPECT_STREQ(alg->GetPreScanString().c_str(), "Pre-scan");
    EXPECT_TRUE(alg->HasStemSupport());
    EXPECT_TRUE(alg->GetUpdateAlgRequired());
    EXPECT_FALSE(alg->DoPartialUpdateAfterBypass());
    // The cast is needed because the listener is a base of the algorithm, and its address may
    // differ from that of the whole object.
    EXPECT_EQ(alg->GetMeterManager().GetListener(), static_cast<tl::ZCMeterManager::Listener*>(alg.get()));
    EXPECT_EQ(alg->CallProcessSideAlloc(), tl::eNotImplemented);
    // The library's handler answers; an algorithm made with no maker registered has none.
    EXPECT_EQ(alg->TextCommand("x", nullptr), 0);
    {
        const tl::ZSTextCommandHandlerMaker library = tl::GetTextCommandHandlerMaker();
        // Cleared before Make, because the handler is attached during construction. The maker is
        // process-wide, so it is set again right after the check.
        tl::SetTextCommandHandlerMaker(nullptr);
        Shell bare;
        EXPECT_EQ(bare.Make()->TextCommand("x", nullptr), tl::eNotImplemented) << "no handler attached";
        tl::SetTextCommandHandlerMaker(&library);
    }
    EXPECT_EQ(alg->GetMusicInfo().m_Tempo, 120.0);
}

TEST(ShellLifeCycle, ResetAudioBuffersSendsAndFreesTheInitialChain)
{
    Shell shell;
    auto alg = shell.Make();
    alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
    alg->initAlgChain = [](TestAlgorithm& a) { return StatesBuffer(a); };
    shell.host.ClearLog();
    EXPECT_EQ(alg->ResetAudioBuffers(), nullptr);
    // The same make, hand over and free as InitAlg(true), but with no "alg state" report.
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{5, 1, 4}));
    EXPECT_TRUE(shell.reporter.Values("alg state").empty());
    EXPECT_TRUE(shell.host.FinalReport().empty());
}

TEST(ShellLifeCycle, DestructionFreesAPendingMeterChainOnce)
{
    Shell shell;
    {
        auto alg = shell.Make();
        alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
        BUFFER_HEADER* first = StatesBuffer(*alg);
        BUFFER_HEADER* last = StatesBuffer(*alg);
        BUFFER_HEADER* joined = nullptr;
        // Operation 3 links the two buffers into one chain, whose head comes back in joined.
        alg->CallExec(3, first, last, &joined);
        // A buffer beyond the last one belongs to someone else.
        BUFFER_HEADER* foreign = StatesBuffer(*alg);
        // The link is set by hand so that the chain runs on past its recorded end. Freeing by
        // following next alone would take this buffer too.
        last->next = foreign;
        alg->m_PendingMeterChain = joined;
        alg->m_PendingMeterChainLast = last;
        alg.reset();
        // Three buffers were made and destruction freed the two up to m_PendingMeterChainLast, so
        // one is left.
        EXPECT_EQ(shell.host.LiveBuffers(), 1u);
        // The algorithm is gone, so the remaining buffer is freed by calling the host's callback
        // directly.
        ZCHostStandIn::ExecCallBack(4, shell.ref, foreign, nullptr, nullptr);
    }
    EXPECT_TRUE(shell.host.FinalReport().empty());
}

TEST(ShellConstruction, ComponentTypeGroupsDecideNativeNetworkAndProcessorText)
{
    struct Case {
        const char* type;
        bool native;
        bool morrow;
        const char* processorText;
    };
    // The two answers are independent: "TLtx" is on the network without being native. A type
    // outside the groups, like "comp", gets false twice and an empty text.
    const Case cases[] = {
        {"TNat", true, true, "Lattix"},
        {"TLtx", false, true, "Lattix"},
        {"TDsp", false, false, "56k-DSP"},
        {"comp", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Shell shell;
        shell.bundle.info.componentType = tl::ZCFourCC(c.type);
        auto alg = shell.Make();
        EXPECT_EQ(alg->IsNative(), c.native);
        EXPECT_EQ(alg->IsMorrow(), c.morrow);
        // The static functions must agree with the instance, since they give the answer without an
        // algorithm.
        EXPECT_EQ(tl::cALGORITHM::DecideIsNativeFromComponentType(tl::ZCFourCC(c.type)), c.native);
        EXPECT_EQ(tl::cALGORITHM::DecideIsMorrowFromComponentType(tl::ZCFourCC(c.type)), c.morrow);
        EXPECT_STREQ(alg->GetProcessorTypeString().c_str(), c.processorText);
    }
    size_t count = 0, native = 0, network = 0;
    const tl::ComponentTypes::ZSComponentTypeEntry* table = tl::ComponentTypes::Table(count);
    for (size_t i = 0; i < count; ++i) {
        // The comparison adds 1 for an entry in the group and 0 otherwise; an entry may count in
        // both sums.
        native += (table[i].groups & tl::ComponentTypes::eNativeProcessing) != 0;
        network += (table[i].groups & tl::ComponentTypes::eNetworkShell) != 0;
    }
    // These totals pin the table, so adding a type to either group, or taking one out, means
    // changing them as well.
    EXPECT_EQ(native, 9u);
    EXPECT_EQ(network, 6u);
}

TEST(ShellConstruction, LibraryHandleIsTheLibraryModule)
{
    tl::ZTNativeDLLRefType* handle = nullptr;
    ASSERT_EQ(tl::cALGORITHM::GetTolvaLibHandle(handle), 0);
    ASSERT_NE(handle, nullptr);
    tl::FM::ZCStPath path;
    ASSERT_EQ(tl::Utils::GetPathToOpenDLL(handle, path), 0);
    // Turning the handle back into a path shows that it belongs to the library and not to the test
    // program that loaded it.
    EXPECT_NE(std::string(path.c_str()).find("libTolvaLib.so"), std::string::npos);
}

namespace {

struct SideChainListener : TOLVA_NAMESPACE::ZCAlgorithmListener {
    std::vector<bool> told;
    void ActiveSideChainChanged(bool active) override { told.push_back(active); }
};

} // namespace

TEST(ShellLifeCycle, SideChainStatesTellTheListenersOnlyForOnAndOff)
{
    Shell shell;
    auto alg = shell.Make();
    alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, shell.ref);
    SideChainListener listener;
    alg->Broadcaster().insert(&listener);
    shell.host.ClearLog();
    // Traced: 1 tells true, 0 tells false, -2 goes to the host only, -1 goes nowhere, and 5 counts
    // as on and tells true. So five calls give three notices to the listener and four to the host.
    for (int8_t state : {int8_t(1), int8_t(0), int8_t(-2), int8_t(-1), int8_t(5)})
        EXPECT_EQ(alg->ChangeSideChainActive(state), 0);
    EXPECT_EQ(listener.told, (std::vector<bool>{true, false, true}));
    // Every state but -1 reaches the host.
    EXPECT_EQ(Ops(shell.host), (std::vector<int32_t>{74, 74, 74, 74}));
    // The broadcaster holds a pointer to a local that is destroyed before the algorithm, so it has
    // to be taken out first.
    alg->Broadcaster().remove(&listener);
}
