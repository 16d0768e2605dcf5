// The public facade's forwards to setups, presets, the GUI's view and the
// view layer, with a recording presets manager and view services.
#include "algorithm/CPublicAlg.h"
#include "gui/CStandardGUI_X.h"
#include "presets/model/CPresetInfo.h"
#include "support/RecordingPresetsManager.h"
#include "support/TestAlgorithm.h"
#include "views/ViewServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::PresetsServicesScope;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

// Algorithm double whose hooks keep what the facade forwards: texts land in messages, saves are
// counted, and load answers come from loadCodes in order.
class FacadeAlgorithm : public tolva_test::TestAlgorithm {
public:
    FacadeAlgorithm() : TestAlgorithm(tl::TolvaComponentInfo(), g_noContainer) { m_Params.resize(2); }
    std::vector<std::string> messages;
    std::vector<int32_t> loadCodes; // answers of the preset hook, one per record
    int saveHooks = 0;

    // Answers 42 so that the test can tell the hook's own result came back through the facade and
    // was not replaced by a plain 0.
    int32_t DisplayMessageSelf(const char* text) override { return messages.push_back(text), 42; }
    int32_t LoadFromPresetSelf(tl::Preset::CPresetInfo*, tl::EPluginSetup) override
    {
        // A used-up or empty script means success, so a test lists codes just for the records that
        // should fail.
        if (loadCodes.empty())
            return 0;
        const int32_t code = loadCodes.front();
        loadCodes.erase(loadCodes.begin());
        return code;
    }
    int32_t SaveToPresetSelf(tl::Preset::CPresetInfo*, tl::EPluginSetup) override { return ++saveHooks, 0; }
};

// GUI double whose view starts as null; the test sets it later to tell "no GUI" from "GUI without
// a view".
struct ViewGui : tl::CStandardGUI_X {
    ViewGui() : CStandardGUI_X(g_noContainer) {}
    tl::ZSPluginView* view = nullptr;
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return view; }
};

// Answers a fixed native window for every view it is asked about.
class NativeViews : public tl::PluginViewManager::IViewServices {
public:
    // Kept in call order; an empty list proves the facade answered null without consulting the
    // view layer.
    std::vector<tl::ZSPluginView*> asked;
    void* native = nullptr;
    int answer = 0;
    // The object is registered for its own lifetime. The destructor resets the registration to
    // null, otherwise the view layer would keep a pointer to a dead local.
    NativeViews() { tl::PluginViewManager::SetViewServices(this); }
    ~NativeViews() override { tl::PluginViewManager::SetViewServices(nullptr); }
    tl::ZCBaseImage* CreateImage(tl::ZTResContainerType*&) override { return nullptr; }
    tl::ZCAnimation* CreateAnimation(tl::ZTResContainerType*&) override { return nullptr; }
    int DisposeMenu(tl::ZSMenu*& menu) override { return menu = nullptr, 0; }
    int GetNativeView(tl::ZSPluginView* view, void*& out) override
    {
        asked.push_back(view);
        // The output is written on success only; with a non-zero answer the caller's variable
        // keeps whatever it held before.
        if (answer == 0)
            out = native;
        return answer;
    }
};

// One record for the current setup is the least a preset needs to get past the "no records"
// result.
tl::Preset::CPresetInfo PresetWithRecord()
{
    tl::Preset::CPresetInfo preset;
    auto* record = new tl::Preset::sPresetData();
    record->m_Setup = tl::eCurrentSetup;
    preset.SetPresetData(record);
    return preset;
}

} // namespace

TEST(PublicAlgFacade, SetupNamesMessagesAndVersion)
{
    FacadeAlgorithm alg;
    const tl::CPublicAlg facade(&alg);
    facade.SetSetupName("Warm");
    EXPECT_STREQ(alg.GetSetupName(tl::eSetupA).c_str(), "Warm");
    // Comparing addresses shows that the facade returns the algorithm's own string for the active
    // setup, not a copy.
    EXPECT_EQ(&facade.GetSetupName(), &alg.GetSetupName(tl::eCurrentSetup));
    // From here the facade's calls without a setup argument address B, so "Bright" must leave A's
    // "Warm" alone.
    alg.ToggleActiveSetup(tl::eSetupB);
    facade.SetSetupName("Bright");
    EXPECT_STREQ(facade.GetSetupName().c_str(), "Bright");
    EXPECT_STREQ(alg.GetSetupName(tl::eSetupA).c_str(), "Warm");

    EXPECT_EQ(facade.DisplayMessage("hello"), 42);
    EXPECT_EQ(alg.messages, std::vector<std::string>{"hello"});

    tl::CPublicAlg copy = facade;
    // No plug-in file: no version text.
    EXPECT_STREQ(copy.GetVersNumString().c_str(), "");
}

TEST(PublicAlgFacade, LoadFromPresetUpdatesTheManagerOnlyAfterASuccessfulLoad)
{
    // The manager is updated when the load succeeds and the caller asked for it; each other row
    // removes one of those conditions.
    struct Case {
        const char* what;
        bool records, updateManager;
        std::vector<int32_t> codes;
        int32_t result;
        bool updated;
    } cases[] = {
        {"loaded, update asked", true, true, {}, 0, true},
        {"loaded, no update asked", true, false, {}, 0, false},
        {"failing load", true, true, {-77}, -77, false},
        {"no records", false, true, {}, tl::ePresetNoSetupData, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetsServicesScope services;
        FacadeAlgorithm alg;
        // Without a manager the rows expecting no update would pass for the wrong reason. Asking
        // for it here also gets its creation out of the way before the call list is cleared.
        ASSERT_NE(alg.GetPresetsManager(), nullptr);
        services.calls.clear();
        alg.loadCodes = c.codes;
        tl::Preset::CPresetInfo preset = c.records ? PresetWithRecord() : tl::Preset::CPresetInfo();
        const tl::CPublicAlg facade(&alg);
        EXPECT_EQ(facade.LoadFromPreset(&preset, c.updateManager, false), c.result);
        const bool updated =
            std::find(services.calls.begin(), services.calls.end(), "UpdatePluginSetup") != services.calls.end();
        EXPECT_EQ(updated, c.updated);
    }
}

TEST(PublicAlgFacade, SaveToPresetAndMidiMapPassTheirFlags)
{
    FacadeAlgorithm alg;
    const tl::CPublicAlg facade(&alg);
    tl::Preset::CPresetInfo preset;
    // Saving both setups gives two records and one hook call per record.
    EXPECT_EQ(facade.SaveToPreset(&preset, false, true, true), 0);
    EXPECT_EQ(preset.GetPresetDataVec().size(), 2u);
    EXPECT_EQ(alg.saveHooks, 2);
    // The preset still holds two records here. Ending with one shows that the MIDI map save
    // replaces them, and the unchanged count of 2 shows that it bypasses the save hook.
    EXPECT_EQ(facade.SaveToMidiMap(&preset, false, false, false), 0);
    ASSERT_EQ(preset.GetPresetDataVec().size(), 1u);
    EXPECT_EQ(preset.GetSetupPresetData(tl::eCurrentSetup)->m_Setup, tl::eCurrentSetup);
    EXPECT_EQ(alg.saveHooks, 2);
    EXPECT_NE(facade.SaveToPreset(nullptr, false, false, false), 0);
}

TEST(PublicAlgFacade, PluginViewAndItsNativeWindow)
{
    FacadeAlgorithm alg;
    const tl::CPublicAlg facade(&alg);
    NativeViews views;
    int window = 0;
    views.native = &window;
    EXPECT_EQ(facade.GetPluginView(), nullptr) << "no GUI";
    EXPECT_EQ(facade.GetNativePluginView(), nullptr);
    EXPECT_TRUE(views.asked.empty());

    ViewGui gui;
    alg.m_GUI = &gui;
    EXPECT_EQ(facade.GetNativePluginView(), nullptr) << "a GUI without a view";
    EXPECT_TRUE(views.asked.empty());

    // The pointer serves as an identity token: the doubles store, return and compare it but do not
    // dereference it.
    auto* view = reinterpret_cast<tl::ZSPluginView*>(&gui);
    gui.view = view;
    EXPECT_EQ(facade.GetPluginView(), view);
    EXPECT_EQ(facade.GetNativePluginView(), &window);
    views.answer = -1;
    EXPECT_EQ(facade.GetNativePluginView(), nullptr) << "the view layer knows no window";
    // Two entries, one for the successful query and one for the failed one; GetPluginView itself
    // asks the view layer nothing.
    EXPECT_EQ(views.asked, (std::vector<tl::ZSPluginView*>{view, view}));
    // gui is declared after alg and so is destroyed first; clearing the pointer keeps alg from
    // being torn down with a dead GUI.
    alg.m_GUI = nullptr;
}
