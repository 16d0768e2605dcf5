// Developer dumps: golden texts of the states, coefficient, program and
// external listings, as the alert box of the view services receives them.
#include "ParamShellRig.h"
#include "platform/PlatformDialogs.h"
#include "views/Dialogs.h"
#include "views/ViewServices.h"

#include <sstream>

namespace tl = TOLVA_NAMESPACE;
using tl::ZTBufferChain;
using tolva_test::ParamShellRig;

namespace {

// Records every alert it is asked to show.
class RecordingAlerts : public tl::PluginViewManager::IViewServices {
public:
    struct Alert {
        std::string title, message;
    };
    std::vector<Alert> alerts;
    int answer = 0;

    // Remembers the services in place and takes over from them. The destructor puts them back,
    // which the last test here depends on when it asserts that none are set.
    RecordingAlerts() : m_Previous(tl::PluginViewManager::GetViewServices())
    {
        tl::PluginViewManager::SetViewServices(this);
    }
    ~RecordingAlerts() override { tl::PluginViewManager::SetViewServices(m_Previous); }

    tl::ZCBaseImage* CreateImage(tl::ZTResContainerType*&) override { return nullptr; }
    tl::ZCAnimation* CreateAnimation(tl::ZTResContainerType*&) override { return nullptr; }
    // The comma expression sets the caller's menu to null and then returns 0; nothing is freed.
    int DisposeMenu(tl::ZSMenu*& menu) override { return menu = nullptr, 0; }
    int AlertBox(const tl::PluginViewManager::ZCGetUserTextCreateOpts& options) override
    {
        // Copied into strings of its own, so a record stays valid after the caller's options are
        // gone.
        alerts.push_back({options.title.c_str(), options.message.c_str()});
        return answer;
    }

private:
    tl::PluginViewManager::IViewServices* m_Previous;
};

// Writes int32 words into a memory of the stand-in.
void Write(ParamShellRig& rig, int32_t kind, int32_t offset, const std::vector<int32_t>& words, int32_t external = 0)
{
    auto& alg = *rig.alg;
    ZTBufferChain* b =
        alg.NewBuffer(kind, alg.getToWRITE(), kind == 1 ? 1 : 0, offset, int32_t(words.size()), external);
    // A failed check returns from this helper only; the calling test goes on.
    ASSERT_NE(b, nullptr);
    // The buffer was requested in words, the copy is in bytes: eight words make 32 bytes.
    std::memcpy(b->data, words.data(), words.size() * 4);
    alg.SendAndFreeBuffers(b, 0, true);
}

struct DumpRig : ParamShellRig {
    DumpRig()
    {
        alg->DSPReqResRecord().InternalP = 4;
        alg->m_IsNative = false;
        alg->m_IsMorrow = false;
        // The listings show each word both as an integer and as the float with the same bits.
        // 1065353216 is 1.0 and -1098907648 is -0.25, while small integers such as 3 or 11 are
        // floats too tiny to show within ten decimals.
        Write(*this, 0, 0, {1065353216, 3, -1098907648, 0, 0, 0, 11, 12});
        Write(*this, 1, 0, {1056964608, 255});
        Write(*this, 2, 0, {int32_t(0xDEADBEEF), 16});
        // Drops what the setup caused, so a test's expected operations come from its dumps alone.
        host.ClearLog();
    }
    // Built after the base rig and destroyed before it, and already installed when the constructor
    // body runs.
    RecordingAlerts views;
};

} // namespace

TEST(DeveloperDumps, MemoryPagesAsGoldenTexts)
{
    DumpRig rig;
    struct Case {
        // A page starts at word page * size. Page 2 of size 3 starts at word 6 of 8 and shows two
        // lines; page 5 would start at 15, past the end, and shows only the headings.
        int32_t kind, page, size;
        const char* text;
    } cases[] = {
        {0, 0, 3,
         "======== States ========\n ===  index: int32_t = double  ====\n"
         "0: 1065353216 = 1.0000000000\n1: 3 = 0.0000000000\n2: -1098907648 = -0.2500000000\n"},
        // The last page stops at the memory's size.
        {0, 2, 3,
         "======== States ========\n ===  index: int32_t = double  ====\n6: 11 = 0.0000000000\n"
         "7: 12 = 0.0000000000\n"},
        {0, 5, 3, "======== States ========\n ===  index: int32_t = double  ====\n"},
        {1, 0, 2,
         "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n"
         "0: 1056964608 = 0.5000000000 = 0x3F000000\n1: 255 = 0.0000000000 = 0x000000FF\n"},
        {2, 0, 2, "======== Program ========\n ===  index: hex   ====\n0: 0xDEADBEEF\n1: 0x00000010\n"},
        {7, 0, 2, "Invalid DSP type to dump"},
        {-1, 0, 2, "Invalid DSP type to dump"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so exactly one alert is expected per dump and it is the first.
        rig.views.alerts.clear();
        // An invalid kind also returns 0: its message goes through the same alert, and the result
        // is the alert's answer.
        EXPECT_EQ(rig.alg->DumpDSPToScreen(c.kind, c.page, c.size), 0) << c.kind << " " << c.page;
        ASSERT_EQ(rig.views.alerts.size(), 1u);
        EXPECT_EQ(rig.views.alerts[0].message, c.text) << c.kind << " " << c.page;
        EXPECT_EQ(rig.views.alerts[0].title, "");
    }
    rig.views.answer = -2;
    EXPECT_EQ(rig.alg->DumpDSPToScreen(0, 0, 1), -2) << "the alert's answer";
}

TEST(DeveloperDumps, NativeInstancesShowTheImageAndNoProgram)
{
    DumpRig rig;
    auto& alg = *rig.alg;
    alg.m_IsNative = true;
    // Puts 7 at index 1 of the image, while the rig wrote 1056964608 at index 0 of the process
    // side's memory. The two sources differ in both words, so the text reveals which one was read.
    alg.ConvertIntToCoefs(7, 1);
    rig.host.ClearLog();
    alg.DumpDSPToScreen(1, 0, 2);
    alg.DumpDSPToScreen(2, 0, 2);
    ASSERT_EQ(rig.views.alerts.size(), 2u);
    EXPECT_EQ(rig.views.alerts[0].message, "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n"
                                           "0: 0 = 0.0000000000 = 0x00000000\n1: 7 = 0.0000000000 = 0x00000007\n");
    EXPECT_EQ(rig.views.alerts[1].message, "Invalid request to read program memory in native\n");
    EXPECT_TRUE(rig.host.Operations().empty()) << "nothing read from the process side";

    // A network-shell instance reads its coefficients back.
    alg.m_IsMorrow = true;
    alg.DumpDSPToScreen(1, 0, 1);
    EXPECT_EQ(rig.views.alerts.back().message, "======== Coefs ========\n ===  index: int32_t = double = hex   ====\n"
                                               "0: 1056964608 = 0.5000000000 = 0x3F000000\n");
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 1, 4}));
}

TEST(DeveloperDumps, TheTextIsCutTo2047Characters)
{
    DumpRig rig;
    rig.host.SetMemoryWords(rig.ref, 0, 200);
    rig.alg->DSPReqResRecord().InternalX = 200;
    rig.alg->DumpDSPToScreen(0, 0, 200);
    ASSERT_EQ(rig.views.alerts.size(), 1u);
    const std::string& text = rig.views.alerts[0].message;
    EXPECT_EQ(text.size(), 2047u);
    // The start of the text survives; the cut takes the end.
    EXPECT_EQ(text.rfind("======== States ========\n", 0), 0u);
}

TEST(DeveloperDumps, ExternalListingsCapAtTwentyNineLinesAndStepYByTwoWords)
{
    DumpRig rig;
    auto& alg = *rig.alg;
    std::vector<int32_t> x(32);
    for (int32_t i = 0; i < 32; ++i)
        x[size_t(i)] = 100 + i;
    // The stand-in has one X memory: the 'LMEM' block moves past the X block.
    alg.GetExternalBuffer(1)->Offset = 40;
    // Block 0 has 32 words from offset 4 and so ends at 35. Block 1, at 40 to 47, does not overlap
    // it, and neither write disturbs the other's words.
    Write(rig, 100, 4, x, 77);
    Write(rig, 100, 40, {1, 2, 3, 4, 5, 6, 7, 8}, 78);
    Write(rig, 500, 40, {200, 201, 202, 203, 204, 205, 206, 207}, 78);
    rig.host.ClearLog();

    EXPECT_EQ(alg.DumpAllDSPExternalsToScreen(0), 0);
    ASSERT_EQ(rig.views.alerts.size(), 1u);
    EXPECT_EQ(rig.views.alerts[0].title, "======== DSP Externals ========\n");
    std::string expected = "===== External #0 Count=32, Offset=4 - 35 *****\n"
                           "===== Dumping Externals 0..29  =====\n"
                           "===== XMEM =====\n"
                           "===== index: int: double: =====";
    // The upper bound in the heading is exclusive: 0..29 stands for rows 0 to 28, with the values
    // 100 to 128, just as 0..8 below stands for eight rows.
    for (int i = 0; i < 29; ++i)
        expected += std::to_string(i) + ": " + std::to_string(100 + i) + "  : 0.0000000000\n";
    EXPECT_EQ(rig.views.alerts[0].message, expected);
    // One dump of the 32-word block makes a single read, with the same three operations as a small
    // memory page.
    EXPECT_EQ(rig.host.Operations(), (std::vector<int32_t>{5, 1, 4}));

    // 'LMEM': X then Y; Y shows the second word of each pair and stops at the
    // words read.
    EXPECT_EQ(alg.DumpAllDSPExternalsToScreen(1), 0);
    // The X part gives one row per word. In the Y part row n shows word 2n + 1 of the eight: row 0
    // is 201 and row 3 is 207, so there are four rows.
    EXPECT_EQ(rig.views.alerts[1].message, "===== External #1 Count=8, Offset=40 - 47 *****\n"
                                           "===== Dumping Externals 0..8  =====\n"
                                           "===== XMEM =====\n"
                                           "===== index: int: double: ====="
                                           "0: 1  : 0.0000000000\n1: 2  : 0.0000000000\n2: 3  : 0.0000000000\n"
                                           "3: 4  : 0.0000000000\n4: 5  : 0.0000000000\n5: 6  : 0.0000000000\n"
                                           "6: 7  : 0.0000000000\n7: 8  : 0.0000000000\n"
                                           "===== YMEM =====\n"
                                           "===== index: int: double: ====="
                                           "0: 201  : 0.0000000000\n1: 203  : 0.0000000000\n"
                                           "2: 205  : 0.0000000000\n3: 207  : 0.0000000000\n");

    // A part of a block into a caller's stream; nothing shown.
    std::ostringstream part;
    // Five words are asked for from word 30, but only 30 and 31 exist, so the count drops to 2.
    // The offsets are 4 + 30 = 34 to 35, and the rows are numbered from 0 again.
    EXPECT_EQ(alg.DumpAnExternalToScreen(0, 30, 5, part), 0);
    EXPECT_EQ(part.str(), "===== External #0 Count=2, Offset=34 - 35 *****\n"
                          "===== Dumping Externals 0..2  =====\n"
                          "===== XMEM =====\n"
                          "===== index: int: double: ====="
                          "0: 130  : 0.0000000000\n1: 131  : 0.0000000000\n");
    EXPECT_EQ(rig.views.alerts.size(), 2u);

    // The rig has two external blocks, so 2 and -1 lie just outside on either side. Both calls
    // must fail before writing to the stream or raising an alert.
    for (int32_t index : {2, -1}) {
        std::ostringstream none;
        EXPECT_EQ(alg.DumpAllDSPExternalsToScreen(index), -18001);
        EXPECT_EQ(alg.DumpAnExternalToScreen(index, 0, 4, none), -18001);
        EXPECT_EQ(none.str(), "");
    }
    EXPECT_EQ(rig.views.alerts.size(), 2u);
}

TEST(DeveloperDumps, DumpDSPReadsWithoutShowing)
{
    DumpRig rig;
    auto& alg = *rig.alg;
    struct Case {
        bool native, morrow;
        // Each read logs 5, 1, 4, so the number of triples is the number of reads: three, one and
        // two. In the plain native case the single read is kind 0, since kinds 1 and 2 log nothing
        // there, as the native test above shows.
        std::vector<int32_t> ops; // kinds 0, 1, 2 in turn
    } cases[] = {
        {false, false, {5, 1, 4, 5, 1, 4, 5, 1, 4}},
        {true, false, {5, 1, 4}},
        {true, true, {5, 1, 4, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        alg.m_IsNative = c.native;
        alg.m_IsMorrow = c.morrow;
        rig.host.ClearLog();
        for (int32_t kind : {0, 1, 2})
            EXPECT_EQ(alg.DumpDSP(kind), 0);
        EXPECT_EQ(rig.host.Operations(), c.ops) << c.native << c.morrow;
    }
    // An unknown kind is an error here, unlike in the dump to the screen, which shows a message
    // and returns 0.
    EXPECT_EQ(alg.DumpDSP(3), -1);
    EXPECT_TRUE(rig.views.alerts.empty());
}

TEST(DeveloperDumps, WithoutViewServicesTheViewLayersAlertShowsTheText)
{
    // Uses the plain rig because DumpRig would install its recording services and hide the
    // fallback.
    ParamShellRig rig;
    ASSERT_EQ(tl::PluginViewManager::GetViewServices(), nullptr);
    EXPECT_EQ(rig.alg->DumpAllDSPExternalsToScreen(1), 0);
    const std::vector<tl::Platform::MessageBoxRequest> asked = tl::Platform::GetScriptedMessageBoxes().Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "======== DSP Externals ========\n");
    // Only the start is compared. The block was not moved in this test, so its range reads 0 to 7
    // and not 40 to 47.
    EXPECT_EQ(asked[0].text.rfind("===== External #1 Count=8, Offset=0 - 7 *****\n", 0), 0u);
}
