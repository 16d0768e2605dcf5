// The broadcaster and its listeners: order, duplicates, copies, the shell
// listener's notices to the host, and parameter changes reaching them.
#include "ParamShellRig.h"
#include "algorithm/CPublicAlg.h"
#include "presets/model/CPresetInfo.h"

namespace tl = TOLVA_NAMESPACE;
using tolva_test::CountingListener;
using tolva_test::ParamShellRig;

namespace {

// Writes each notice with the listener's name into a log shared by several listeners, which makes
// the order between them visible. The log is held by reference and has to outlive the listener.
struct OrderListener : tl::ZCAlgorithmListener {
    OrderListener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void PresetModified(tl::EPluginSetup) override { log.push_back(name + " modified"); }
    void ActiveSetupChanged(tl::EPluginSetup) override { log.push_back(name + " setup"); }
    void ActiveSideChainChanged(bool on) override { log.push_back(name + (on ? " side on" : " side off")); }
    void PresetLoaded(const tl::Preset::CPresetInfo&) override { log.push_back(name + " loaded"); }
    std::vector<std::string>& log;
    std::string name;
};

} // namespace

// The list is a, b, a, so each of the four notices gives three lines, twelve in all. The null
// pointer inserted last must neither be called nor add a line.
TEST(AlgorithmListeners, NoticesWalkTheListInInsertionOrderAndDuplicatesAreToldTwice)
{
    std::vector<std::string> log;
    OrderListener a(log, "a"), b(log, "b");
    tl::ZCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&a);
    broadcaster.insert(&b);
    broadcaster.insert(&a);
    broadcaster.insert(nullptr);
    broadcaster.PresetModified(tl::eSetupA);
    broadcaster.ActiveSetupChanged(tl::eSetupB);
    broadcaster.ActiveSideChainChanged(true);
    broadcaster.PresetLoaded(tl::Preset::CPresetInfo());
    EXPECT_EQ(log,
              (std::vector<std::string>{"a modified", "b modified", "a modified", "a setup", "b setup", "a setup",
                                        "a side on", "b side on", "a side on", "a loaded", "b loaded", "a loaded"}));
    log.clear();
    broadcaster.remove(&a);
    // Of the entries a, b, a only b is left. The count of 1 also shows that the null pointer was
    // not kept as an entry.
    EXPECT_EQ(broadcaster.NumListeners(), 1u) << "every entry of a is removed";
    broadcaster.PresetModified(tl::eSetupA);
    EXPECT_EQ(log, (std::vector<std::string>{"b modified"}));
}

// Listeners have two title notices, one with the text and one without. The broadcaster must call
// only the one with the text, or a listener that handles both would react twice to one change.
TEST(AlgorithmListeners, SetupTitleReachesTheTwoArgumentNoticeOnly)
{
    CountingListener listener;
    tl::ZCAlgorithmBroadcaster broadcaster;
    broadcaster.insert(&listener);
    broadcaster.SetupTitleChanged(tl::eSetupB, tl::ZCFixedString<63>("Bright"));
    EXPECT_EQ(listener.setupTitleWithString, 1);
    EXPECT_EQ(listener.setupTitle, 0);
    EXPECT_EQ(listener.lastTitle, "Bright");
}

// The copy starts with the same listeners but has its own list. The first listener hears both
// broadcasters and counts 2; the second was added to the copy alone and counts 1.
TEST(AlgorithmListeners, CopiesCopyTheList)
{
    CountingListener first, second;
    tl::ZCAlgorithmBroadcaster one;
    one.insert(&first);
    tl::ZCAlgorithmBroadcaster copy(one);
    copy.insert(&second);
    one.PresetModified(tl::eSetupA);
    copy.PresetModified(tl::eSetupA);
    EXPECT_EQ(first.presetModified, 2);
    EXPECT_EQ(second.presetModified, 1);
    one = copy;
    // Self-assignment must keep both entries. An assignment that cleared its own list before
    // copying would end with 0.
    one = one;
    EXPECT_EQ(one.NumListeners(), 2u);
}

// Checks what the host is told for each notice. The preset index goes out only for
// ePresetsFormat2, as a=7; the other two formats send a=-1 although the index is still 7.
TEST(AlgorithmListeners, ShellListenerSendsShellNotices)
{
    ParamShellRig rig;
    tl::ZCShellAlgorithmListener shell;
    shell.SetAlgorithm(rig.alg.get());
    tl::Preset::CPresetInfo preset;
    preset.SetPresetIndex(7);
    struct {
        tl::Preset::EPresetsFormat format;
        const char* detail;
    } loads[] = {
        {tl::Preset::ePresetsFormat2, "a=7 b=0 out=0"},
        {tl::Preset::ePresetsFormat1, "a=-1 b=0 out=0"},
        {tl::Preset::eUnknownPresetsFormat, "a=-1 b=0 out=0"},
    };
    for (const auto& load : loads) {
        // Cleared for every format, so that the comparison with a one-element list also proves
        // that a load sends exactly one notice.
        rig.host.ClearLog();
        preset.SetFormat(load.format);
        shell.PresetLoaded(preset);
        EXPECT_EQ(rig.Details(36), std::vector<std::string>{load.detail});
    }
    rig.host.ClearLog();
    shell.PresetModified(tl::eSetupB);
    shell.ActiveSetupChanged(tl::eSetupB);
    shell.ActiveSideChainChanged(true);
    shell.SetupTitleChangedWithString(tl::eSetupA, tl::ZCFixedString<7>("x"));
    // Four notices were given but two lines are expected: the modified preset gives b=1 and the
    // changed setup b=2, while the side chain and the setup title send nothing of this kind.
    EXPECT_EQ(rig.Details(36), (std::vector<std::string>{"a=-1 b=1 out=0", "a=-1 b=2 out=0"}));
    tl::ZCShellAlgorithmListener unbound;
    // There is no assertion here; the call only has to return although SetAlgorithm was not
    // called.
    unbound.PresetModified(tl::eSetupA); // no algorithm: nothing to tell
}

// No listener is added by the test itself, so the notice has to come through what the algorithm
// sets up on its own. The log is cleared after FinishCreate, which keeps notices sent during
// creation out of the count.
TEST(AlgorithmListeners, AParameterChangeReachesTheHostThroughTheShellListener)
{
    ParamShellRig rig;
    rig.alg->FinishCreate();
    rig.host.ClearLog();
    rig.alg->UpdateParamState(0, 600.0);
    EXPECT_EQ(rig.Details(36), std::vector<std::string>{"a=-1 b=1 out=0"});
}

// The facade holds no state of its own that the test could see: its answers must match the
// algorithm's, down to the address of the GetCD object. A copied facade refers to the same
// algorithm instead of cloning it.
TEST(PublicAlgFacade, ForwardsToItsAlgorithm)
{
    ParamShellRig rig;
    rig.alg->PrepareParameterVec();
    tl::CPublicAlg facade(rig.alg.get());
    tl::CPublicAlg copy = facade;
    EXPECT_EQ(copy.Algorithm(), rig.alg.get());
    EXPECT_EQ(facade.GetNumParams(), 5u);
    EXPECT_STREQ(facade.GetAlgName().c_str(), "Params");
    EXPECT_EQ(facade.GetAlgSubType(), tl::ZCFourCC("Full"));
    EXPECT_EQ(facade.GetActiveSetup(), tl::eSetupA);
    EXPECT_EQ(&facade.GetPlugInCD(), &rig.alg->GetCD());
    EXPECT_EQ(facade.GetPresetResourceNumber(), 1000);
    EXPECT_EQ(facade.ResourceContainer(), rig.container->GetResContainerRef());
    // Cleared right before the call, so the list compared below holds only what UpdateAlg caused,
    // in that order.
    rig.host.ClearLog();
    facade.UpdateAlg();
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 0, 4})) << "the coefficients are built and sent";
}
