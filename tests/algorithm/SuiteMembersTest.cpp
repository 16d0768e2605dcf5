// Suite members: the skin switch with the link and channel mode, and the
// track-name field between host, GUI and text entry.
#include "algorithm/SuiteChildrenBaseAlg.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::Platform::ZCHostStandIn;

namespace {

// Keeps each flag call as text, such as "Name=1" or "Name=0", so a test can check both the order
// and the number of calls.
class RecordingControl : public tl::ZCGUIControl {
public:
    void SetControlFlag(const char* name, bool on) override { flags.push_back(std::string(name) + (on ? "=1" : "=0")); }
    std::vector<std::string> flags;
};

// A GUI without a window. It records skin switches, knows a single control by name, and lets a
// test choose its state bits.
class RecordingGUI : public tl::CStandardGUI_X {
public:
    using CStandardGUI_X::CStandardGUI_X;
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
    tl::ZCGUIControl* GetControlPtrByName(const char* name) override
    {
        // Building a std::string makes this compare the characters; two const char pointers would
        // be compared by address.
        return name == std::string("Track Name") && hasControl ? &control : nullptr;
    }
    int UpdateSkin(const char* name) override
    {
        // Besides logging the switch, the new name becomes the answer of GetSkinName(), so a
        // second request for the same skin can be recognised.
        skins.push_back(name);
        skin = name;
        return 0;
    }
    const char* GetSkinName() const override { return skin.c_str(); }
    tl::ZURect<short> GetDrawableRect() const override { return tl::ZURect<short>(1, 2, 300, 400); }
    uint32_t GetGUIStateBits() const override { return state; }
    std::string skin = "Default";
    std::vector<std::string> skins;
    RecordingControl control;
    bool hasControl = true;
    // With 0 the GUI counts as valid; the tests set 0x10 to make hasValidGUI() answer false.
    uint32_t state = 0;
};

// These ids are used directly as indexes into the strip's four parameters, so they must stay below
// the size set in its constructor.
enum : uint32_t { kSkin = 0, kLink = 1, kMode = 2, kTrack = 3 };

// The smallest concrete suite member: it answers the parameter ids, stubs out the processing hooks
// and opens the parameters to the tests. A trackParam of -1 means that there is no track-name
// parameter.
class Strip : public tl::SuiteChildrenBaseAlg {
public:
    Strip(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container, int32_t trackParam = kTrack)
        : SuiteChildrenBaseAlg(info, container), m_track(trackParam)
    {
        m_Params.resize(4);
    }
    uint32_t GetSkinParamID() override { return kSkin; }
    uint32_t GetLinkParamID() override { return kLink; }
    uint32_t GetChannelModeParamID() override { return kMode; }
    int32_t GetTrackNameParamID() override { return m_track; }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }

    // Writes the active setup's value directly and does not touch m_ToUpdate, so a mark seen later
    // was left by the code under test.
    void Set(uint32_t id, double value) { m_Params[id].m_dRealWorld[GetActiveSetup()] = value; }
    double Get(uint32_t id) { return m_Params[id].m_dRealWorld[GetActiveSetup()]; }
    std::string Text(uint32_t id)
    {
        // Holds up to 127 characters, well over the 63 the track-name test allows, so this buffer
        // cannot be what shortens the name.
        tl::ZCFixedString<127> text;
        m_Params[id].GetValueString(text);
        return text.c_str();
    }
    int Mark(uint32_t id) { return m_Params[id].m_ToUpdate; }
    void Attach(tl::CStandardGUI_X* gui) { m_GUI = gui; }

private:
    int32_t m_track;
};

// A strip connected to a host and a recording GUI. The bundle comes first among the members
// because the strip and the GUI are both built from its container and must be gone before it.
struct SuiteShell {
    SuiteShell()
    {
        ref = host.NewInstance();
        strip = std::make_unique<Strip>(bundle.info, bundle.Container());
        EXPECT_EQ(0, strip->SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref));
        gui = std::make_unique<RecordingGUI>(bundle.Container());
        strip->Attach(gui.get());
        // Drops whatever the setup calls logged, so Count() starts from zero in each test.
        host.ClearLog();
    }
    // The GUI is declared after the strip and is therefore destroyed before it. Detaching first
    // keeps the strip from holding a dangling pointer.
    ~SuiteShell() { strip->Attach(nullptr); }
    size_t Count(int32_t op) const
    {
        const auto ops = host.Operations();
        return size_t(std::count(ops.begin(), ops.end(), op));
    }
    tolva_test::AlgorithmBundleScope bundle{"bare"};
    ZCHostStandIn host;
    intptr_t ref = 0;
    std::unique_ptr<Strip> strip;
    std::unique_ptr<RecordingGUI> gui;
};

TEST(SuiteMembers, SkinSwitchSetsTheLinkFromUserLinkAndChannelMode)
{
    // A user link of 1 gives 1.0 and one of 2 gives 0.0. With 0 the channel mode decides: mode 0
    // is linked, modes 1 and 2 are not.
    const struct {
        int32_t userLink;
        int mode;
        double link;
    } cases[] = {{0, 1, 0.0}, {0, 0, 1.0}, {0, 2, 0.0}, {1, 1, 1.0}, {2, 0, 0.0}, {1, 0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("user link " + std::to_string(c.userLink) + " mode " + std::to_string(c.mode));
        SuiteShell shell;
        shell.strip->SetUserLink(c.userLink);
        shell.strip->Set(kMode, c.mode);
        // Starts from 0.5, which is neither possible result, so the check below proves that the
        // switch wrote the link.
        shell.strip->Set(kLink, 0.5);
        shell.strip->Set(kSkin, 1);
        EXPECT_EQ(0, shell.strip->UpdateDisplaySelf(kSkin));
        EXPECT_EQ((std::vector<std::string>{"Expand"}), shell.gui->skins);
        EXPECT_EQ(c.link, shell.strip->Get(kLink));
        // The link was changed behind the user's back and is marked for display; the skin
        // parameter that caused it is not marked.
        EXPECT_EQ(3, shell.strip->Mark(kLink));
        EXPECT_EQ(0, shell.strip->Mark(kSkin));
        EXPECT_EQ(1u, shell.Count(52));

        // The same skin again: no switch, no rectangle.
        shell.strip->UpdateSkin();
        EXPECT_EQ(1u, shell.gui->skins.size());
        EXPECT_EQ(1u, shell.Count(52));
        // Back to the default skin: linked.
        shell.strip->Set(kSkin, 0);
        shell.strip->UpdateSkin();
        EXPECT_EQ("Default", shell.gui->skins.back());
        // Holds for every row, including those where the first switch left the link at 0.0.
        EXPECT_EQ(1.0, shell.strip->Get(kLink));
    }
}

TEST(SuiteMembers, SkinIndexOutsideTheNamesOrAnInvalidGUILeavesTheSkin)
{
    for (double skin : {3.0, -1.0, 100.0}) {
        SuiteShell shell;
        shell.strip->Set(kSkin, skin);
        shell.strip->UpdateSkin();
        EXPECT_TRUE(shell.gui->skins.empty());
        EXPECT_EQ(0u, shell.Count(52));
    }
    SuiteShell shell;
    // The skin index set next is a good one, so only the GUI state can be what prevents the
    // switch.
    shell.gui->state = 0x10;
    shell.strip->Set(kSkin, 1);
    shell.strip->UpdateSkin();
    EXPECT_FALSE(shell.strip->hasValidGUI());
    EXPECT_TRUE(shell.gui->skins.empty());
}

TEST(SuiteMembers, TrackNameFromHostAndFromTextEntry)
{
    SuiteShell shell;
    // Longer than the 63 characters a track name may keep, so the host's text has to be cut.
    const std::string longName(80, 'x');
    shell.strip->SetTrackName("a", longName.c_str());
    EXPECT_TRUE(shell.strip->IsTrackNameSet());
    EXPECT_EQ((std::vector<std::string>{"ReciveTextEntery=0"}), shell.gui->control.flags);
    EXPECT_LE(shell.strip->Text(kTrack).size(), 63u);
    EXPECT_EQ(3, shell.strip->Mark(kTrack));
    shell.strip->SetTrackName("a", "Bass");
    EXPECT_EQ("Bass", shell.strip->Text(kTrack));
    EXPECT_EQ(1u, shell.gui->control.flags.size()); // only the first time

    // Text entry: the same text answers 0 and sends nothing; the state flips anyway.
    double state = -1;
    EXPECT_EQ(tl::eTranslateTextRejected, shell.strip->TranslateTextToState_Self(kTrack, "Bass", state));
    EXPECT_EQ(1.0, state);
    EXPECT_EQ(0u, shell.Count(87));
    // With the parameter at 1.0 the flip yields 0.0, the reverse of the call above, and a new text
    // is accepted and reported to the host.
    shell.strip->Set(kTrack, 1.0);
    EXPECT_EQ(tl::eTranslateTextAccepted, shell.strip->TranslateTextToState_Self(kTrack, "Drums", state));
    EXPECT_EQ(0.0, state);
    EXPECT_EQ("Drums", shell.strip->Text(kTrack));
    // Asserted rather than expected: the search below would otherwise return end(), which must not
    // be dereferenced.
    ASSERT_EQ(1u, shell.Count(87));
    const auto log = shell.host.Log();
    const auto entry = std::find_if(log.begin(), log.end(), [](const auto& e) { return e.operation == 87; });
    EXPECT_NE(std::string::npos, entry->detail.find("a=101")) << entry->detail;

    shell.strip->UpdateTrackNameControlsReciveTextEnterFlage();
    EXPECT_EQ("ReciveTextEntery=0", shell.gui->control.flags.back());
}

TEST(SuiteMembers, NoTrackNameParameterAndDisplayedModes)
{
    tolva_test::AlgorithmBundleScope bundle("bare");
    // With -1 as the track-name id there is nowhere to write the text. The name still counts as
    // set, and parameter 3 stays empty.
    Strip strip(bundle.info, bundle.Container(), -1);
    strip.SetTrackName("a", "Name");
    EXPECT_EQ("", strip.Text(kTrack));
    EXPECT_TRUE(strip.IsTrackNameSet());

    // The fraction is dropped before the choice, so 0.9 acts as 0 and 1.7 as 1. Values outside 0
    // to 2 fall back to "Stereo".
    const struct {
        double value;
        const char* text;
    } modes[] = {{0.9, "Stereo"}, {1.0, "Duo"}, {1.7, "Duo"}, {2.0, "MS"}, {3.0, "Stereo"}, {-1.0, "Stereo"}};
    for (const auto& m : modes) {
        tl::ZCFixedString<31> text;
        tl::SuiteChildrenBaseAlg::DisplayMSMode(0, m.value, text);
        EXPECT_STREQ(m.text, text.c_str()) << m.value;
    }
}

} // namespace

namespace {

// Records the titles the broadcaster tells.
struct TitleListener : tl::ZCAlgorithmListener {
    std::vector<std::string> titles;
    void SetupTitleChangedWithString(tl::EPluginSetup, const tl::ZCFixedStringBase& title) override
    {
        titles.emplace_back(title.c_str());
    }
};

} // namespace

TEST(SuiteMembers, EveryUpdateSkinTellsTheActiveSetupsTitle)
{
    SuiteShell shell;
    TitleListener listener;
    shell.strip->Broadcaster().insert(&listener);
    shell.strip->SetSetupName("Lead", shell.strip->GetActiveSetup());
    listener.titles.clear(); // naming the setup tells it too
    shell.strip->Set(kSkin, 1);
    shell.strip->UpdateSkin(); // a switch
    shell.strip->UpdateSkin(); // the same skin: no switch
    shell.strip->Set(kSkin, 7);
    shell.strip->UpdateSkin(); // outside the names
    shell.gui->state = 0x10;
    shell.strip->UpdateSkin(); // no valid GUI
    // Four updates give four titles, though only the first of them switched the skin.
    EXPECT_EQ((std::vector<std::string>{"Lead", "Lead", "Lead", "Lead"}), listener.titles);
    EXPECT_EQ(1u, shell.gui->skins.size());
    // The listener is declared after the shell and so is destroyed first. It has to leave the
    // broadcaster while it still exists.
    shell.strip->Broadcaster().remove(&listener);
}
