// Setups, preset loading and saving, and host chunks in the shell, with a
// recording presets manager.
#include "algorithm/cALGORITHM.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "gui/CStandardGUI_X.h"
#include "presets/model/CPresetInfo.h"
#include "support/RecordingPresetsManager.h"
#include "support/TestAlgorithm.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::PresetsServicesScope;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

// Algorithm double with scripted hook results. The tests use it to see which hooks the shell runs
// per record and which of several error codes it finally returns.
class PresetAlgorithm : public tolva_test::TestAlgorithm {
public:
    PresetAlgorithm() : TestAlgorithm(tl::TolvaComponentInfo(), g_noContainer) {}
    // Each hook consumes its own list from the front, one code per call, so {0, -9} means the
    // first record succeeds and the second fails.
    std::vector<int32_t> xmlHook, infoHook, rtMidi, saveXml, saveInfo; // scripted codes per call
    int validateAnswer = -1;
    std::vector<std::string> saved;
    int hookCalls = 0;

    // Removes and returns the first code; an exhausted list yields 0, which the shell treats as
    // success.
    static int32_t Take(std::vector<int32_t>& codes)
    {
        if (codes.empty())
            return 0;
        const int32_t c = codes.front();
        codes.erase(codes.begin());
        return c;
    }
    int32_t LoadFromPresetSelf(tl::XML::CXMLElement&, tl::EPluginSetup) override { return Take(xmlHook); }
    int32_t LoadFromPresetSelf(tl::Preset::CPresetInfo*, tl::EPluginSetup) override { return Take(infoHook); }
    int32_t ValidateRealWorldSelf(uint32_t, double& v) override
    {
        v = 12345; // ignored by the shell
        return validateAnswer;
    }
    int32_t SaveRTMidiToPresetSelf(tl::Preset::sPresetData&, tl::EPluginSetup) override { return Take(rtMidi); }
    int32_t SaveToPresetSelf(tl::XML::CXMLElement&, tl::EPluginSetup) override
    {
        char text[32];
        // The decimal sign printed here follows the calling thread's locale, so the stored text
        // reveals which locale was in force while the shell ran the hook.
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        saved.push_back(text);
        return Take(saveXml);
    }
    int32_t SaveToPresetSelf(tl::Preset::CPresetInfo*, tl::EPluginSetup) override { return Take(saveInfo); }

    using cALGORITHM::m_ActiveSetup;
    using cALGORITHM::m_Coefs;
};

// Counts redraw requests and keeps the setup numbers of modification notices, as plain ints for
// easy comparison.
struct Gui : tl::CStandardGUI_X {
    Gui() : CStandardGUI_X(g_noContainer) {}
    int redraws = 0;
    std::vector<int> modified;
    void SetNeedToRedrawGUI() override { ++redraws; }
    void PresetModified(tl::EPluginSetup s) override { modified.push_back(s); }
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
};

// Writes the different notices as text into one list, so a single comparison checks their content
// and their order relative to each other.
struct Heard : tl::ZCAlgorithmListener {
    std::vector<std::string> notes;
    void PresetLoaded(const tl::Preset::CPresetInfo& p) override
    {
        notes.push_back(std::string("loaded ") + p.GetPresetName().c_str());
    }
    void PresetModified(tl::EPluginSetup s) override { notes.push_back("modified " + std::to_string(s)); }
    void ActiveSetupChanged(tl::EPluginSetup s) override { notes.push_back("active " + std::to_string(s)); }
    void SetupTitleChangedWithString(tl::EPluginSetup s, const tl::ZCFixedStringBase& t) override
    {
        notes.push_back("title " + std::to_string(s) + " " + t.c_str());
    }
};

// Four linear parameters 0..100 with reset real-world 50 and reset state 500.
struct Rig {
    // Declared first and therefore destroyed last, after gui; that is why the destructor below
    // detaches the GUI beforehand.
    PresetAlgorithm alg;
    Gui gui;
    Heard heard;
    explicit Rig(size_t count = 4)
    {
        alg.m_Params.resize(count);
        for (auto& p : alg.m_Params) {
            p.SetScaleLin(0, 100, 1);
            // Reset value 50 and starting value 10 differ on purpose: after a load, 10 means
            // untouched, 50 means reset, and another value came from the preset.
            p.m_dResetRealWorld = 50;
            // The range 0 to 100 maps linearly to states 0 to 1000, so real-world 50 gives state
            // 500 and 10 gives 100.
            p.m_dResetState = p.RealWorldToState(50);
            for (int s : {0, 1}) {
                p.m_dRealWorld[s] = 10;
                p.m_dState[s] = p.RealWorldToState(10);
            }
        }
        alg.m_GUI = &gui;
        alg.Broadcaster().AddListener(&heard);
    }
    ~Rig() { alg.m_GUI = nullptr; }
    // Shorthand for parameter i in setup s, where 0 is setup A and 1 is setup B; ST does the same
    // for states.
    double RW(uint32_t i, int s = 0) const { return alg.m_Params[i].m_dRealWorld[s]; }
    double ST(uint32_t i, int s = 0) const { return alg.m_Params[i].m_dState[s]; }
};

// Builds a heap record for SetPresetData; the tests never delete it after handing it over. The
// count n is independent of the value vectors, so cases can make the two disagree.
tl::Preset::sPresetData* Record(tl::EPluginSetup setup, int32_t kind, uint32_t n)
{
    auto* r = new tl::Preset::sPresetData();
    r->m_Setup = setup;
    r->m_DataType = kind;
    r->m_NumParameters = n;
    // Set by hand because these records do not come from the shell's own save.
    r->m_LoadParams = true;
    return r;
}

} // namespace

// Loads one record per row into setup A and checks real-world values, states, update marks and the
// untouched setup B.
TEST(SetupsPresets, LoadTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Selects the source: 1 reads real-world values, 0 reads states, and 2 with a count of
        // zero resets the parameters. Other combinations leave them alone.
        int32_t kind;
        // Limits how many stored values are used: with n of 1 and four values, parameter 0 loads 1
        // and the other three reset to 50.
        uint32_t n;
        std::vector<double> values;
        // States outside 0 to 1000 leave the parameter as it was: 200 loads as real-world 20,
        // while 1500 and -1 both keep 10.
        std::vector<int32_t> states;
        // One mark per parameter: 0 loads, 1 keeps the present value, 2 resets. With {0, 1, 2, 0}
        // and values 1 to 4 the result is 1, 10, 50, 4.
        std::vector<int32_t> marks;
        // Flags go on parameter 1 alone, so its neighbours show that the rest of the record still
        // loads.
        uint32_t flags1; // flag word of parameter 1
        std::vector<double> wantRW;
    } cases[] = {
        {"real-world values", 1, 4, {1, 2, 3, 4}, {}, {}, 0, {1, 2, 3, 4}},
        {"marks 1 and 2", 1, 4, {1, 2, 3, 4}, {}, {0, 1, 2, 0}, 0, {1, 10, 50, 4}},
        {"missing marks load", 1, 4, {1, 2, 3, 4}, {}, {1}, 0, {10, 2, 3, 4}},
        {"short values: the rest resets", 1, 4, {1, 2}, {}, {}, 0, {1, 2, 50, 50}},
        {"count below values", 1, 1, {1, 2, 3, 4}, {}, {}, 0, {1, 50, 50, 50}},
        {"display-only skipped", 1, 4, {1, 2, 3, 4}, {}, {}, 0x4, {1, 10, 3, 4}},
        {"DontReadFromPreset skipped", 1, 4, {1, 2, 3, 4}, {}, {}, 0x40, {1, 10, 3, 4}},
        {"load filter skipped", 1, 4, {1, 2, 3, 4}, {}, {}, 0x8000, {1, 10, 3, 4}},
        {"out of range limited", 1, 4, {1, 250, 3, -7}, {}, {}, 0, {1, 100, 3, 0}},
        {"AvoidValidation keeps", 1, 4, {1, 250, 3, 4}, {}, {}, 0x400, {1, 250, 3, 4}},
        {"NaN leaves the parameter", 1, 4, {1, nan, 3, 4}, {}, {}, 0x400, {1, 10, 3, 4}},
        {"states", 0, 4, {}, {100, 200, 1500, -1}, {}, 0, {10, 20, 10, 10}},
        {"short states", 0, 4, {}, {100}, {}, 0, {10, 50, 50, 50}},
        {"kind 2 without values resets", 2, 0, {}, {}, {}, 0, {50, 50, 50, 50}},
        {"kind 2 with values loads nothing", 2, 4, {1, 2, 3, 4}, {}, {}, 0, {10, 10, 10, 10}},
        {"kind 3 loads nothing", 3, 4, {1, 2, 3, 4}, {}, {}, 0, {10, 10, 10, 10}},
        {"kind 1 without values loads nothing", 1, 0, {}, {}, {}, 0, {10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.alg.m_Params[1].SetFlags(c.flags1);
        tl::Preset::CPresetInfo preset;
        auto* r = Record(tl::eCurrentSetup, c.kind, c.n);
        r->m_RealWorldValues = c.values;
        r->m_States = c.states;
        r->m_ValueFlags = c.marks;
        preset.SetPresetData(r);
        // Success is expected for every row, including those whose kind or count makes the record
        // load nothing.
        EXPECT_EQ(rig.alg.LoadFromPreset(&preset, false), 0);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(rig.RW(i), c.wantRW[i]) << "parameter " << i;
            // Both representations must stay in step whichever of them the record supplied, and
            // also for parameters that were skipped.
            EXPECT_EQ(rig.ST(i), rig.alg.m_Params[i].RealWorldToState(rig.RW(i))) << "parameter " << i;
            // With 0x400 set, a value such as 250 is kept outside the 0 to 100 range, so its state
            // need not lie within 0 to 1000 either.
            if ((c.flags1 & 0x400) == 0) {
                EXPECT_GE(rig.ST(i), 0);
                EXPECT_LE(rig.ST(i), 1000);
            }
            // A non-zero count loads with kinds 0 and 1; a zero count does something with kind 2
            // only.
            const bool loads = c.n != 0 ? c.kind < 2 : c.kind == 2;
            // The update mark covers every parameter once the record is processed, even one that a
            // flag or mark made the load skip.
            EXPECT_EQ(rig.alg.m_Params[i].m_ToUpdate, loads ? 3 : 0);
            EXPECT_EQ(rig.RW(i, 1), 10) << "the other setup stays";
        }
    }
}

TEST(SetupsPresets, LoadResultsNoticesAndSetups)
{
    {
        // No records: -5011, still notified and redrawn.
        Rig rig;
        tl::Preset::CPresetInfo preset;
        preset.SetPresetName("Empty");
        // The missing records turn up in the return code, but listeners and the GUI are still
        // told, so callers cannot take a "loaded" notice as proof of success.
        EXPECT_EQ(rig.alg.LoadFromPreset(&preset, true), tl::ePresetNoSetupData);
        EXPECT_EQ(rig.heard.notes, (std::vector<std::string>{"loaded Empty"}));
        EXPECT_EQ(rig.gui.redraws, 1);
    }
    {
        // The first non-zero code of all records and steps; a record of setup 2 is skipped.
        Rig rig;
        // Three valid records will reach this hook. The skipped record sits before the one
        // answering -77, so its eOutOfRangeNumber comes first and wins.
        rig.alg.infoHook = {0, -77, -88};
        tl::Preset::CPresetInfo preset;
        auto* a = Record(tl::eSetupA, 1, 4);
        a->m_RealWorldValues = {1, 1, 1, 1};
        auto* bad = Record(static_cast<tl::EPluginSetup>(2), 1, 4);
        bad->m_RealWorldValues = {2, 2, 2, 2};
        auto* b = Record(tl::eSetupB, 1, 4);
        b->m_RealWorldValues = {3, 3, 3, 3};
        // A second record for setup B is applied after the first and overwrites it, hence 4 rather
        // than 3 below.
        auto* c = Record(tl::eSetupB, 1, 4);
        c->m_RealWorldValues = {4, 4, 4, 4};
        preset.SetPresetData(a);
        preset.SetPresetData(bad);
        preset.SetPresetData(b);
        preset.SetPresetData(c);
        preset.SetActiveSetup("SETUP_B");
        preset.SetVST24SideChainActive(1);
        EXPECT_EQ(rig.alg.LoadFromPreset(&preset, false), tl::eOutOfRangeNumber);
        EXPECT_EQ(rig.RW(0, 0), 1);
        EXPECT_EQ(rig.RW(0, 1), 4);
        EXPECT_EQ(rig.alg.GetActiveSetup(), tl::eSetupB);
        EXPECT_EQ(rig.alg.m_SideChainState, 1);
    }
    {
        Rig rig;
        // Records that load no parameters still run the hooks: the first answers -77, and the
        // second one's 0 must not cover it up.
        rig.alg.xmlHook = {-77};
        tl::Preset::CPresetInfo preset;
        preset.SetPresetData(Record(tl::eCurrentSetup, 3, 0));
        preset.SetPresetData(Record(tl::eCurrentSetup, 3, 0));
        // "CURRENT" keeps the active setup, and a side-chain value of 5 leaves the state at 0,
        // whereas the 1 in the block above was taken over.
        preset.SetActiveSetup("CURRENT");
        preset.SetVST24SideChainActive(5);
        rig.alg.m_SideChainState = 0;
        EXPECT_EQ(rig.alg.LoadFromPreset(&preset, false), -77);
        EXPECT_EQ(rig.alg.GetActiveSetup(), tl::eSetupA);
        EXPECT_EQ(rig.alg.m_SideChainState, 0);
    }
}

TEST(SetupsPresets, HostOnlyParametersLoadOnlyFromTheHost)
{
    for (bool fromHost : {false, true}) {
        Rig rig;
        // A parameter with this flag takes its value 3 when the preset is marked as a host chunk
        // and otherwise keeps 10.
        rig.alg.m_Params[2].SetFlags(0x20000);
        tl::Preset::CPresetInfo preset;
        if (fromHost)
            preset.SetSection(tl::Preset::eHostChunkSection);
        auto* r = Record(tl::eCurrentSetup, 1, 4);
        r->m_RealWorldValues = {1, 2, 3, 4};
        // Explicit zero marks ask for every parameter to load, which shows that the flag outranks
        // the mark.
        r->m_ValueFlags = {0, 0, 0, 0};
        preset.SetPresetData(r);
        rig.alg.LoadFromPreset(&preset, false);
        EXPECT_EQ(rig.RW(2), fromHost ? 3 : 10);
    }
}

TEST(SetupsPresets, StatesFromBuffers)
{
    Rig rig;
    // Holds one entry more than the count passed below, so the 900 lies outside what the call is
    // told to use.
    const int32_t states[] = {100, 200, 300, -1, 900};
    EXPECT_EQ(rig.alg.LoadStatesFromBuffer(states, 4, tl::eSetupB), 0);
    EXPECT_EQ(rig.ST(0, 1), 100);
    EXPECT_EQ(rig.ST(3, 1), rig.alg.m_Params[3].RealWorldToState(10)); // -1 leaves it
    EXPECT_DOUBLE_EQ(rig.RW(1, 1), 20);
    EXPECT_EQ(rig.ST(0, 0), rig.alg.m_Params[0].RealWorldToState(10));
    // Two states for four parameters: 1500 is out of range and leaves parameter 0 at state 100,
    // 200 loads, and parameters 2 and 3 fall back to their reset state.
    const int32_t high[] = {1500, 200};
    rig.alg.LoadStatesFromBuffer(high, 2, tl::eSetupA);
    EXPECT_EQ(rig.ST(0), rig.alg.m_Params[0].RealWorldToState(10)); // above 1000 left
    EXPECT_EQ(rig.ST(2), rig.alg.m_Params[2].m_dResetState);        // beyond the count: reset
    struct {
        // "curS" follows the active setup, which is B here; "setA" and "setB" name theirs
        // directly, and an unknown code ends up in A even though B is active.
        const char* code;
        int setup;
    } codes[] = {{"curS", 1}, {"setA", 0}, {"setB", 1}, {"what", 0}};
    for (const auto& c : codes) {
        Rig r2;
        r2.alg.m_ActiveSetup = tl::eSetupB;
        const int32_t one[] = {700, 700, 700, 700};
        r2.alg.LoadSetupFromBuffer(one, tl::ZCFourCC(c.code), 4);
        EXPECT_EQ(r2.ST(0, c.setup), 700) << c.code;
        // The same index in the other setup must not receive the 700.
        EXPECT_NE(r2.ST(0, 1 - c.setup), 700) << c.code;
    }
}

TEST(SetupsPresets, SaveWritesOneOrTwoRecordsAndTheFirstCode)
{
    Rig rig;
    // Flag 0x20 yields mark 1 in both saves below, while flag 0x10000 on parameter 2 yields it
    // just for the undo preset.
    rig.alg.m_Params[1].SetFlags(0x20);
    rig.alg.m_Params[2].SetFlags(0x10000);
    rig.alg.SetSetupName("First", tl::eSetupA);
    {
        tl::Preset::CPresetInfo preset;
        // The real-time MIDI hook is the sole failing step, so its -3 becomes the result although
        // the record is still written.
        rig.alg.rtMidi = {-3};
        EXPECT_EQ(rig.alg.SaveToPreset(&preset, false, false, false, false), -3);
        ASSERT_EQ(preset.GetPresetDataVec().size(), 1u);
        const auto* r = preset.GetPresetDataVec()[0];
        // A save of one setup is labelled as the current setup, so it can later be loaded into
        // whichever setup is active.
        EXPECT_EQ(r->m_Setup, tl::eCurrentSetup);
        EXPECT_EQ(r->m_DataType, 1);
        EXPECT_EQ(r->m_NumParameters, 4u);
        EXPECT_EQ(r->m_ValueFlags, (std::vector<int32_t>{0, 1, 0, 0}));
        EXPECT_TRUE(r->m_SetupName.empty());
    }
    {
        tl::Preset::CPresetInfo preset;
        preset.SetFlag(tl::Preset::eUndoPreset, true); // flag word bit 0x20
        rig.alg.m_ActiveSetup = tl::eSetupB;
        // Both hooks fail on the second record. The result -8 shows that the XML hook's code is
        // met before the -9 of the preset-info hook.
        rig.alg.saveInfo = {0, -9};
        rig.alg.saveXml = {0, -8};
        EXPECT_EQ(rig.alg.SaveToPreset(&preset, true, true, true, true), -8);
        ASSERT_EQ(preset.GetPresetDataVec().size(), 2u);
        // With two records the setups are named explicitly, A first, even though B is the active
        // one.
        EXPECT_EQ(preset.GetPresetDataVec()[0]->m_Setup, tl::eSetupA);
        EXPECT_EQ(preset.GetPresetDataVec()[1]->m_Setup, tl::eSetupB);
        EXPECT_STREQ(preset.GetPresetDataVec()[0]->m_SetupName.c_str(), "First");
        EXPECT_EQ(preset.GetPresetDataVec()[0]->m_ValueFlags, (std::vector<int32_t>{0, 1, 1, 0}));
        EXPECT_STREQ(preset.GetActiveSetup().c_str(), "SETUP_B");
    }
}

TEST(SetupsPresets, SaveFormatsNumbersInCFormOnItsThreadOnly)
{
    // The suite also runs under a decimal-comma locale; another thread keeps its own.
    Rig rig;
    tl::Preset::CPresetInfo preset;
    std::string other;
    // Creates a locale object without switching any thread to it; the null check covers systems
    // where that locale is missing.
    locale_t comma = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // uselocale affects the calling thread alone, so this thread prints a comma while the save on
    // the main thread has to print a point.
    std::thread t([&] {
        locale_t old = uselocale(comma);
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        other = text;
        // Switches back before the thread ends, since freelocale must not release a locale that is
        // still in use.
        uselocale(old);
    });
    rig.alg.SaveToPreset(&preset, false, true, true, false);
    // Joining has to come before freelocale and before other is read; earlier, both would race
    // with the thread.
    t.join();
    freelocale(comma);
    // Two entries because both setups are saved, each running the hook once.
    EXPECT_EQ(rig.alg.saved, (std::vector<std::string>{"0.5", "0.5"}));
    EXPECT_EQ(other, "0,5");
}

TEST(SetupsPresets, ToggleChangeAndCopySetups)
{
    PresetsServicesScope services;
    Rig rig;
    ASSERT_NE(rig.alg.GetPresetsManager(), nullptr);
    // Names only B's preset, so the notices show whose preset was announced: "loaded Bee" for B
    // and an empty name for A.
    services.manager->setupPresets[1].SetPresetName("Bee");
    // Passing the current setup means "go to the other one": from A to B, then back to A.
    EXPECT_EQ(rig.alg.ToggleActiveSetup(tl::eCurrentSetup), tl::eSetupB);
    EXPECT_EQ(rig.alg.ToggleActiveSetup(tl::eCurrentSetup), tl::eSetupA);
    // The setup change is announced before its preset, so a listener already knows the active
    // setup when "loaded" arrives.
    EXPECT_EQ(rig.heard.notes, (std::vector<std::string>{"active 1", "loaded Bee", "active 0", "loaded "}));
    rig.heard.notes.clear();
    services.calls.clear();
    // Asking for the current setup, the already active one or an unknown number is refused without
    // any notice or manager call.
    EXPECT_FALSE(rig.alg.ChangeActiveSetup(tl::eCurrentSetup));
    EXPECT_FALSE(rig.alg.ChangeActiveSetup(tl::eSetupA));
    EXPECT_FALSE(rig.alg.ChangeActiveSetup(static_cast<tl::EPluginSetup>(3)));
    EXPECT_TRUE(rig.heard.notes.empty());
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(rig.alg.ChangeActiveSetup(tl::eSetupB));
    EXPECT_EQ(rig.gui.modified, (std::vector<int>{1}));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"SetActiveSetup 1"}));

    rig.heard.notes.clear();
    services.calls.clear();
    // Makes B differ from A directly, so the copy below has something visible to carry over.
    rig.alg.m_Params[0].m_dRealWorld[1] = 77;
    rig.alg.m_Coefs[1] = {1, 2, 3};
    rig.alg.SetSetupName("Bee setup", tl::eCurrentSetup);
    // Copies the active setup B onto A: values, coefficients and name, and the manager is asked to
    // do the same.
    rig.alg.CopySetup();
    EXPECT_EQ(rig.RW(0, 0), 77);
    EXPECT_EQ(rig.alg.m_Coefs[0], (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_STREQ(rig.alg.GetSetupName(tl::eSetupA).c_str(), "Bee setup");
    EXPECT_EQ(services.calls, (std::vector<std::string>{"CopySetup 1 0"}));
    // The title notice comes from SetSetupName. The copy reports setup A as modified but sends no
    // title notice, although A's name changes too.
    EXPECT_EQ(rig.heard.notes, (std::vector<std::string>{"title 1 Bee setup", "modified 0"}));

    // Setups other than A, B and the current one change nothing.
    rig.alg.SetSetupName("x", static_cast<tl::EPluginSetup>(2));
    EXPECT_TRUE(rig.alg.GetSetupName(static_cast<tl::EPluginSetup>(2)).empty());
    // A number that names no setup gets the text for the current setup rather than null.
    EXPECT_STREQ(tl::cALGORITHM::SetupToSetupString(static_cast<tl::EPluginSetup>(7)), "CURRENT_SETUP");
    EXPECT_EQ(tl::cALGORITHM::SetupStringToSetup("CURRENT"), tl::eCurrentSetup);
    EXPECT_EQ(tl::cALGORITHM::SetupStringToSetup("SETUP_B"), tl::eSetupB);
}

TEST(SetupsPresets, ChunksWithAndWithoutAManager)
{
    const tl::ZCFourCC xpst("XPst"), curs("curS"), pref("pref"), other("abcd");
    tl::Utils::ZCStMemObj none;
    {
        tolva_test::NoPresetsServicesScope unregistered;
        Rig rig; // nothing registered
        tl::Utils::ZCStMemObj m;
        // Starts at a non-zero value to prove that a failing GetChunkSize still writes 0 to the
        // size.
        uint32_t size = 9;
        EXPECT_EQ(rig.alg.GetPresetsManager(), nullptr);
        // Without a manager the preset chunk cannot be served, but "curS" and "pref" still
        // succeed; an unknown code fails like the preset chunk.
        EXPECT_EQ(rig.alg.GetChunk(xpst, m, false), -1);
        EXPECT_EQ(rig.alg.GetChunk(curs, m, false), 0);
        EXPECT_EQ(rig.alg.GetChunk(pref, m, false), 0);
        EXPECT_EQ(rig.alg.GetChunk(other, m, false), -1);
        EXPECT_EQ(rig.alg.SetChunk(xpst, none), -1);
        EXPECT_EQ(rig.alg.SetChunk(pref, none), 0);
        EXPECT_EQ(rig.alg.SetChunk(other, none), -1);
        EXPECT_EQ(rig.alg.GetChunkSize(xpst, false, size), -1);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(rig.alg.UpdatePresetManager(nullptr), -1);
    }
    {
        PresetsServicesScope services;
        // Services are registered but yield no manager, which has to give the same -1 as having
        // none registered.
        services.createNothing = true;
        Rig rig;
        tl::Utils::ZCStMemObj m;
        EXPECT_EQ(rig.alg.GetChunk(xpst, m, false), -1);
    }
    PresetsServicesScope services;
    Rig rig;
    tl::ZCFourCC code("none");
    EXPECT_EQ(rig.alg.GetNumChunks(), 1);
    EXPECT_EQ(rig.alg.GetIndexedChunkID(0, code), 0);
    EXPECT_EQ(code, xpst);
    // Index 0 is the one valid chunk index; 1 and -1 probe both edges.
    EXPECT_EQ(rig.alg.GetIndexedChunkID(1, code), tl::eIllegalChunkIndex);
    EXPECT_EQ(rig.alg.GetIndexedChunkID(-1, code), tl::eIllegalChunkIndex);
    {
        tl::Utils::ZCStMemObj m;
        // The manager prepares no bytes yet, and the shell reports that as an empty chunk instead
        // of success.
        EXPECT_EQ(rig.alg.GetChunk(xpst, m, false), tl::ePresetChunkEmpty);
        services.prepareBytes = "chunk!";
        // A non-zero result together with bytes: the shell passes on both the 3 and the data.
        services.prepareResult = 3;
        tl::Utils::ZCStMemObj m2;
        EXPECT_EQ(rig.alg.GetChunk(xpst, m2, true), 3);
        EXPECT_EQ(std::string(m2.GetPtr(), m2.GetPtrSize()), "chunk!");
    }
    // Sizes follow the chunk asked for.
    uint32_t size = 0;
    // The size query returns the same 3 as GetChunk, and 6 is the length of "chunk!".
    EXPECT_EQ(rig.alg.GetChunkSize(xpst, false, size), 3);
    EXPECT_EQ(size, 6u);
    // With a manager present "curS" reports its own result and size, so the values of the preset
    // chunk must not carry over.
    EXPECT_EQ(rig.alg.GetChunkSize(curs, false, size), 7);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(rig.alg.GetChunkSize(pref, false, size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(rig.alg.GetChunkSize(other, false, size), -1);
    EXPECT_EQ(size, 0u);
    // The manager is made once.
    int creates = 0;
    // Counts over the whole run of chunk calls above, which shows that later requests reuse the
    // first manager.
    for (const auto& c : services.calls)
        creates += c == "Create";
    EXPECT_EQ(creates, 1);

    // A chunk handed over by the host reaches the parameters through the manager.
    tl::Preset::CPresetInfo preset;
    preset.SetPresetName("Host");
    auto* r = Record(tl::eCurrentSetup, 1, 4);
    r->m_RealWorldValues = {5, 6, 7, 8};
    preset.SetPresetData(r);
    // The recording manager hands out this preset when bytes arrive, so the text "bytes" needs no
    // real chunk format.
    services.chunkPreset = &preset;
    tl::Utils::ZCStMemObj data;
    data.Append("bytes", 5);
    EXPECT_EQ(rig.alg.SetChunk(xpst, data), 0);
    EXPECT_EQ(services.setBytes, "bytes");
    EXPECT_EQ(rig.RW(3), 8);
    EXPECT_EQ(rig.heard.notes.back(), "loaded Host");
    // The answer 4 requires both this filter number and the exact text: "Separators" or filter 5
    // gives 0.
    const auto q = static_cast<tl::Preset::EQueryPresetFilter>(6);
    EXPECT_EQ(int(rig.alg.QueryPresetFilter(q, "Separator", nullptr, 0)), 4);
    EXPECT_EQ(int(rig.alg.QueryPresetFilter(q, "Separators", nullptr, 0)), 0);
    EXPECT_EQ(int(rig.alg.QueryPresetFilter(static_cast<tl::Preset::EQueryPresetFilter>(5), "Separator", nullptr, 0)),
              0);
}

TEST(SetupsPresets, TheManagerIsMadeOnceWhicheverThreadAsksFirst)
{
    PresetsServicesScope services;
    Rig rig;
    // Sized before the threads start, so each one writes its own slot and the vector never
    // reallocates under them; no lock is needed.
    std::vector<tl::Preset::CPresetsManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable changes while the threads run.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = rig.alg.GetPresetsManager(); });
    // The slots and the call list may be read only after all threads have finished.
    for (auto& t : threads)
        t.join();
    for (auto* m : seen)
        EXPECT_EQ(m, seen[0]);
    int creates = 0;
    for (const auto& c : services.calls)
        creates += c == "Create";
    // Equal pointers alone would not reveal a second manager that was created and then dropped, so
    // the creations are counted as well.
    EXPECT_EQ(creates, 1);
}

TEST(SetupsPresets, InitInstanceDataSetsUpTheManagerOnceAndIgnoresItsAnswer)
{
    // A set-up failure reported by the manager must change neither the result nor the calls that
    // follow it.
    for (int32_t answer : {0, tl::ePresetFileProblem}) {
        PresetsServicesScope services;
        services.initResult = answer;
        Rig rig;
        EXPECT_EQ(rig.alg.InitInstanceData(), 0) << answer;
        // The order matters: the manager is created, then set up, and last told to copy setup A to
        // B.
        EXPECT_EQ(services.calls, (std::vector<std::string>{"Create", "Init", "CopySetup 0 1"})) << answer;
        ASSERT_NE(services.manager, nullptr);
        EXPECT_EQ(services.manager->initAlgorithm, &rig.alg);
    }
    // Without a presets manager the set-up goes on.
    Rig rig;
    // The scope ended with the loop, so this instance has no services and must still become ready.
    EXPECT_EQ(rig.alg.InitInstanceData(), 0);
    EXPECT_TRUE(rig.alg.IsInstanceDataReady());
}

TEST(SetupsPresets, APresetTheShellSavedLoadsStraightBack)
{
    // Covers both record forms: one labelled as the current setup, and a pair naming A and B.
    for (bool bothSetups : {false, true}) {
        Rig rig;
        // Gives states 200, 300, 400 and 500, which are real-world 20, 30, 40 and 50.
        for (uint32_t i = 0; i < 4; ++i)
            rig.alg.m_Params[i].SetStateAndUpdate(100.0 * (i + 2), tl::eSetupA);
        tl::Preset::CPresetInfo preset;
        ASSERT_EQ(rig.alg.SaveToPreset(&preset, false, bothSetups, false, false), 0);
        // A saved record has to carry the load switch itself; the Record helper, which sets it by
        // hand, is not involved here.
        for (const tl::Preset::sPresetData* record : preset.GetPresetDataVec())
            EXPECT_TRUE(record->m_LoadParams) << bothSetups;
        // Wipes setup A to 0, a value that none of the saved parameters has, so a load that did
        // nothing would show.
        for (auto& p : rig.alg.m_Params)
            p.SetStateAndUpdate(0, tl::eSetupA);
        EXPECT_EQ(rig.alg.LoadFromPreset(&preset, false), 0);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(rig.RW(i), 20.0 + 10 * i) << bothSetups << " " << i;
    }
}
