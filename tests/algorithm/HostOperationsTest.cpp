// Small host operations: sample rate, bypass, mute and delay, channel ports,
// the data folders beside the plug-in and the network shell's files.
#include "algorithm/TolvaMidiEvent.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "gui/ZCAutomationManager.h"
#include "platform/PlatformHostShell.h"
#include "support/AlgorithmFixtures.h"
#include "support/RecordingReporter.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace fs = boost::filesystem;
using tl::Platform::ZCHostStandIn;
using tolva_test::AlgorithmBundleScope;

namespace {

// Test double that overrides the Self hooks, so a test can see which of them a public host call
// reached and choose what the hook answers. Some hooks append a line to calls, others keep their
// arguments in music or preScan. The result fields must be set before the host call that is meant
// to return them.
class HostAlgorithm : public tolva_test::TestAlgorithm {
public:
    using cALGORITHM::ObtainProcessCodeResourceType;
    using TestAlgorithm::TestAlgorithm;
    // Hook calls in order, as hook name and arguments. Tests mostly compare the whole vector, so
    // an extra call fails as surely as a missing one. The mute, delay, music info and pre-scan
    // hooks leave no line here.
    std::vector<std::string> calls;
    int32_t sampleRateResult = 0;

    int32_t ChangeSampleRateSelf(int32_t rate) override
    {
        calls.push_back("ChangeSampleRateSelf " + std::to_string(rate));
        return sampleRateResult;
    }
    void SetBypassSelf(bool bypass) override { calls.push_back(std::string("SetBypassSelf ") + (bypass ? "1" : "0")); }
    // The argument is ignored, so SetMute gets a chain for either value. The delay hook below
    // gives one only for a positive value, which lets a test take the path without a chain.
    Chain* SetMuteSelf(bool) override { return OneBuffer(); }
    Chain* SetDelaySelf(int32_t value) override { return value > 0 ? OneBuffer() : nullptr; }
    void SetMusicInfoSelf(const tl::ZCMusicInfo& info) override { music = info; }
    int32_t SetTrackNameSelf(const char* first, const char* second) override
    {
        calls.push_back(std::string("SetTrackNameSelf ") + (first ? first : "-") + " " + (second ? second : "-"));
        return 0;
    }
    // Writes word 2 alone and returns a nonzero 4, so the caller can check that the result, the
    // written word and an untouched word all come through as expected.
    int32_t GetDelayInfoSelf(tl::ZCDelayInfo& info) override
    {
        info.m_Words[2] = 9;
        return 4;
    }
    void PreScanSelf(tl::ZPAPI_PROCESS_MEMORY::TolvaSoundBuf* sound, int32_t a, int32_t b, uint8_t* c, uint8_t* d,
                     tl::ZPAPI_PROCESS_MEMORY::ExternStruct* externals,
                     tl::ZPAPI_PROCESS_MEMORY::sNativeShellInfo* shell) override
    {
        // The seven arguments are flattened to void pointers so that one vector comparison checks
        // both their values and their order. The integers pass through intptr_t first, which
        // widens them to pointer size and keeps the sign of -4.
        preScan = {sound, reinterpret_cast<void*>(intptr_t(a)), reinterpret_cast<void*>(intptr_t(b)), c, d, externals,
                   shell};
    }
    std::vector<void*> preScan;
    tl::ZCMusicInfo music;
    int32_t midiResult = 0;
    bool midiPassOn = true;
    int32_t MidiProcessInputSelf(tl::tlMIDI::TolvaMidiEvent&, bool& passOn) override
    {
        // passOn carries a value in both directions, so the incoming one is logged before it is
        // overwritten with the test's choice.
        calls.push_back(std::string("MidiProcessInputSelf ") + (passOn ? "1" : "0"));
        passOn = midiPassOn;
        return midiResult;
    }

private:
    // Asks the host for a one-word chain with selector 5, the first operation seen in the mute and
    // delay tests. The request is zeroed before its fields are set, and a nonzero host result
    // becomes null, so a hook built on this then reports no chain.
    Chain* OneBuffer()
    {
        Chain request{};
        request.memoryKind = 1;
        request.reference = GetExecRefcon();
        request.wordCount = 1;
        Chain* buffer = nullptr;
        return CallExec(5, &request, nullptr, &buffer) == 0 ? buffer : nullptr;
    }
};

struct HostShell {
    explicit HostShell()
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 1, 16);
        alg = std::make_unique<HostAlgorithm>(bundle.info, bundle.Container());
        alg->SetRedisReporter(&reporter);
        EXPECT_EQ(0, alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref));
        // Creating and connecting the algorithm may already have called the host. Clearing the log
        // here makes Ops() start with the test's own calls.
        host.ClearLog();
    }
    ~HostShell()
    {
        // The algorithm is destroyed explicitly, before the report is taken, so that host calls
        // made by its destructor are still counted. Left to the member destructors, it would go
        // only after this loop.
        alg.reset();
        for (const std::string& line : host.FinalReport())
            ADD_FAILURE() << "host stand-in: " << line;
    }
    std::vector<int32_t> Ops() const { return host.Operations(); }
    // Declaration order matters: alg is built from the bundle and is given pointers to the host's
    // instance and the reporter. As the last member it is also destroyed before them.
    AlgorithmBundleScope bundle{"bare"};
    ZCHostStandIn host;
    intptr_t ref = 0;
    tolva_test::RecordingReporter reporter;
    std::unique_ptr<HostAlgorithm> alg;
};

TEST(HostOperations, ChangeSampleRate)
{
    HostShell shell;
    // The limit is inclusive: 96000 itself is accepted below, while 192000 is refused and leaves
    // 44100 in force.
    shell.alg->DSPReqResRecord().MaxSampleRate = 96000;
    // Cleared first, so the flag can be true at the end only because of a rate change made in this
    // test.
    shell.alg->ClearUpdateAlgRequired();
    EXPECT_EQ(0, shell.alg->ChangeSampleRate(44100)); // the current rate
    EXPECT_TRUE(shell.alg->calls.empty());
    EXPECT_FALSE(shell.alg->GetUpdateAlgRequired());
    EXPECT_EQ(-5026, shell.alg->ChangeSampleRate(192000));
    EXPECT_EQ(44100, shell.alg->GetSampleRate());
    shell.alg->sampleRateResult = 7;
    // The hook's 7 comes back to the caller, yet the new rate is kept and an update is requested.
    // A nonzero result therefore does not mean that the old rate still stands.
    EXPECT_EQ(7, shell.alg->ChangeSampleRate(96000));
    EXPECT_EQ(96000, shell.alg->GetSampleRate());
    EXPECT_TRUE(shell.alg->GetUpdateAlgRequired());
    EXPECT_EQ((std::vector<std::string>{"ChangeSampleRateSelf 96000"}), shell.alg->calls);
    // The refused 192000 must not appear in the reports, and neither must it reach the hook in the
    // list above.
    EXPECT_EQ((std::vector<std::string>{"44100", "44100", "96000"}), shell.reporter.Values("SampleRate"));
}

TEST(HostOperations, BypassMuteAndDelay)
{
    HostShell shell;
    EXPECT_EQ(nullptr, shell.alg->SetBypass(true)); // inactive: stored, no hook
    EXPECT_TRUE(shell.alg->GetBypass());
    EXPECT_FALSE(shell.alg->GetBypassChanged());
    EXPECT_EQ(nullptr, shell.alg->SetBypass(true)); // unchanged: nothing
    // With processing active, the next change reaches SetBypassSelf and marks bypass as changed.
    // The change made while inactive did neither.
    shell.alg->m_ProcessActive = true;
    EXPECT_EQ(nullptr, shell.alg->SetBypass(false));
    EXPECT_TRUE(shell.alg->GetBypassChanged());
    EXPECT_EQ((std::vector<std::string>{"SetBypassSelf 0"}), shell.alg->calls);
    // Three calls leave two reports, because setting true a second time is no change.
    EXPECT_EQ((std::vector<std::string>{"true", "false"}), shell.reporter.Values("isBypassed"));

    shell.host.ClearLog();
    EXPECT_EQ(0, shell.alg->SetMute(true));
    // The 5 is the request made by OneBuffer. The 0 and 4 follow only when the hook returned a
    // chain, as SetDelay(0) shows below by making no host call at all.
    EXPECT_EQ((std::vector<int32_t>{5, 0, 4}), shell.Ops());
    EXPECT_EQ((std::vector<std::string>{"true"}), shell.reporter.Values("isMute"));
    shell.host.ClearLog();
    EXPECT_EQ(0, shell.alg->SetDelay(0)); // no chain
    EXPECT_TRUE(shell.Ops().empty());
    EXPECT_EQ(0, shell.alg->SetDelay(3));
    EXPECT_EQ((std::vector<int32_t>{5, 0, 4}), shell.Ops());
}

// The lowest bit of the kind chooses the side: odd kinds address inputs, even kinds outputs.
// Indexes are checked against the number of ports on that side.
TEST(HostOperations, PortsAndTheirIndexes)
{
    HostShell shell;
    EXPECT_EQ(nullptr, shell.alg->RefreshInputPORTInfo(nullptr)); // no ports yet
    // The counts are set before InitData, and the ports are read only after it has run: here one
    // input and two outputs.
    shell.alg->SetNumInputs(1);
    shell.alg->SetNumOutputs(2);
    shell.alg->InitData();
    const tl::sIO_PORT* outputs = shell.alg->RefreshOutputPORTInfo(nullptr);
    ASSERT_NE(nullptr, outputs);
    EXPECT_EQ(0xFFFF, outputs[0].m_Value);
    EXPECT_EQ(0xFFFF, outputs[1].m_Value);

    // An input's status comes back with its lowest bit set, so 0x40 is read as 0x41. The output
    // below returns 0x20 exactly as it was stored.
    EXPECT_EQ(0, shell.alg->SetIOPortStatus(1, 0, 0x40));
    int32_t status = 0;
    EXPECT_EQ(0, shell.alg->GetIOPortStatus(1, 0, status));
    EXPECT_EQ(0x41, status);
    EXPECT_EQ(0, shell.alg->SetIOPortStatus(0, 1, 0x20));
    // Kind 2 reads what was stored under kind 0, since both have the lowest bit clear.
    EXPECT_EQ(0, shell.alg->GetIOPortStatus(2, 1, status));
    EXPECT_EQ(0x20, status);
    // Host indexes outside the ports used to read and write past the vectors.
    const struct {
        // With one input and two outputs, {1, 1} and {0, 2} are the first indexes past the end.
        // The others try negative indexes, and {3, 100000} is an odd kind far outside the inputs.
        int32_t kind, index;
    } outside[] = {{1, 1}, {1, -1}, {0, 2}, {0, -5}, {3, 100000}};
    for (const auto& c : outside) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.index));
        // A marker value, set again for each case: a failing read must leave the caller's variable
        // as it was.
        status = 12345;
        EXPECT_EQ(-18001, shell.alg->GetIOPortStatus(c.kind, c.index, status));
        EXPECT_EQ(12345, status);
        EXPECT_EQ(-18001, shell.alg->SetIOPortStatus(c.kind, c.index, 1));
        // The pointer getters refuse the same indexes, but answer null because they have no result
        // code.
        EXPECT_EQ(nullptr,
                  (c.kind & 1) ? shell.alg->GetPointerToInputs(c.index) : shell.alg->GetPointerToOutputs(c.index));
    }
}

// GetDataFolder looks for a folder named Data beside the plug-in file and then upwards. With the
// plug-in in a/b/c/d, the cases find it in d, c, b and a, which is the plug-in's own folder and
// three parents. The root is one parent further, so a Data folder there gives -1016, the same
// result as none.
TEST(HostOperations, DataFolderAboveThePlugin)
{
    // The plug-in file lies four levels below the root of the test tree.
    const std::string root = tolva_test::MakeTempDir("data");
    const std::string deep = root + "/a/b/c/d";
    fs::create_directories(deep);
    tolva_test::WriteFile(deep + "/Plugin.so", "x");
    struct Case {
        const char* where; // relative to root, null for none
        // Makes Data a symbolic link to root/real. The expected path is still that of the link, so
        // the result must not be resolved to its target.
        bool link;
        int32_t result;
        const char* expected;
    } cases[] = {
        {"a/b/c/d/Data", false, 0, "a/b/c/d/Data"},
        {"a/b/c/Data", false, 0, "a/b/c/Data"},
        {"a/Data", false, 0, "a/Data"},
        {"Data", false, -1016, nullptr},
        {"a/b/Data", true, 0, "a/b/Data"},
        {nullptr, false, -1016, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where ? c.where : "none");
        // The cases share one tree, so folders of the previous case have to go, or a nearer Data
        // could be found instead of the one being tested. Removing a missing path does nothing,
        // and removing a link leaves its target, which is why real is removed separately.
        fs::remove_all(root + "/real");
        for (const char* p : {"a/b/c/d/Data", "a/b/c/Data", "a/b/Data", "a/Data", "Data"})
            fs::remove_all(root + "/" + p);
        if (c.where != nullptr) {
            if (c.link) {
                fs::create_directories(root + "/real");
                fs::create_symlink(root + "/real", root + "/" + c.where);
            } else {
                fs::create_directories(root + "/" + c.where);
            }
        }
        AlgorithmBundleScope bundle("bare");
        // The path must be in info before the algorithm is constructed from it.
        bundle.info.pluginFilePath = tl::FM::ZCStPath((deep + "/Plugin.so").c_str());
        HostAlgorithm alg(bundle.info, bundle.Container());
        tl::FM::ZCStPath path;
        EXPECT_EQ(c.result, alg.GetDataFolder(path));
        if (c.expected != nullptr) {
            EXPECT_EQ(root + "/" + c.expected, path.c_str());
        }
    }
    fs::remove_all(root + "/a/b/c/d/Data");
    // Data is placed one level above the plug-in, so the lookups of a subfolder and a file below
    // also depend on the upward search.
    fs::create_directories(root + "/a/b/c/Data/Sub");
    tolva_test::WriteFile(root + "/a/b/c/Data/file.txt", "y");
    AlgorithmBundleScope bundle("bare");
    bundle.info.pluginFilePath = tl::FM::ZCStPath((deep + "/Plugin.so").c_str());
    HostAlgorithm alg(bundle.info, bundle.Container());
    tl::FM::ZCStPath path;
    EXPECT_EQ(0, alg.GetDataSubFolder("Sub", path));
    // The kind of entry counts as well as its name: a file is refused as a subfolder with -1016,
    // and a folder is refused as a file with -1002, the code also given for a missing name.
    EXPECT_EQ(-1016, alg.GetDataSubFolder("file.txt", path));
    EXPECT_EQ(0, alg.GetPathToFileInDataFolder("file.txt", path));
    EXPECT_EQ(root + "/a/b/c/Data/file.txt", path.c_str());
    EXPECT_EQ(-1002, alg.GetPathToFileInDataFolder("Sub", path));
    EXPECT_EQ(-1002, alg.GetPathToFileInDataFolder("missing", path));
}

// The kind, the system and the host's alternative flag together choose a file inside the bundle.
// The test checks its size, its bytes and the limits of the caller's buffer.
TEST(HostOperations, NetworkShellFiles)
{
    HostShell shell;
    const std::string bundle = shell.bundle.Path();
    // The script below does not create folders. Linux64 already belongs to the fixture's bundle,
    // while Linux32 has to be added.
    fs::create_directories(bundle + "/Contents/Linux32");
    // Random bytes by python, one file per name; python reads them back.
    const auto made = tolva_test::RunPython(
        "import os,sys\n"
        "for d,n,k in (('Linux64','XLMC',300),('Linux64','XLGN',70),('Linux64','KLMC',11),('Linux64','KLAV',5),"
        "('Linux32','XLAV',17)):\n"
        "    open(os.path.join(sys.argv[1],'Contents',d,n),'wb').write(os.urandom(k))\n",
        {bundle});
    // The lengths 300, 70, 11, 5 and 17 all differ, so choosing the wrong file already shows in
    // the size.
    ASSERT_EQ(0, made.status) << made.out;
    // Reads the expected bytes without using the code under test. Writing to sys.stdout.buffer
    // keeps python from treating random bytes as text.
    auto python = [&](const char* folder, const char* name) {
        const auto r = tolva_test::RunPython("import sys\nsys.stdout.buffer.write(open(sys.argv[1],'rb').read())\n",
                                             {bundle + "/Contents/" + folder + "/" + name});
        return r.out;
    };

    // System 4 reads from Linux64 and system 2 from Linux32; systems 1 and 3 are refused with
    // -18001. A result of -1 means that the chosen file is absent, as for kind 10 in Linux32,
    // which holds only XLAV. Kind 11 on system 4 finds no XLAV in Linux64 and so ends at XLMC, but
    // there is no such second try from kind 10.
    struct Case {
        int32_t kind, system;
        bool alternative;
        int32_t result;
        const char* folder;
        const char* name;
    } cases[] = {
        {10, 4, false, 0, "Linux64", "XLMC"},     {0, 4, false, 0, "Linux64", "XLGN"},
        {11, 4, false, 0, "Linux64", "XLMC"}, // AVX retried as multi-core
        {11, 2, false, 0, "Linux32", "XLAV"},     {10, 2, false, -1, nullptr, nullptr},
        {11, 4, true, 0, "Linux64", "KLAV"},      {10, 4, true, 0, "Linux64", "KLMC"},
        {0, 4, true, -1, nullptr, nullptr},       {10, 1, false, -18001, nullptr, nullptr},
        {10, 3, false, -18001, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.system) + (c.alternative ? " alt" : ""));
        // The alternative flag reaches the algorithm through the host's answers and not as an
        // argument, so it has to be set before the calls of each case.
        shell.host.SetNetworkShellAnswers(0, 4, c.alternative);
        // Starts at 99 so that the 0 expected after a failure must have been written by the call.
        size_t size = 99;
        // A null buffer with capacity 0 asks for the size alone.
        EXPECT_EQ(c.result, shell.alg->GetMorrowProcess(c.kind, c.system, nullptr, 0, &size));
        if (c.result != 0) {
            EXPECT_EQ(0u, size);
            EXPECT_EQ(0u, shell.alg->GetMorrowProcessSize(c.kind, c.system));
            continue;
        }
        const std::string expected = python(c.folder, c.name);
        EXPECT_EQ(expected.size(), size);
        EXPECT_EQ(expected.size(), shell.alg->GetMorrowProcessSize(c.kind, c.system));
        // Eight spare bytes are marked with z. The byte just after the file must keep its mark, so
        // copying ends at the file's length and not at the buffer's.
        std::vector<char> buffer(expected.size() + 8, 'z');
        EXPECT_EQ(0, shell.alg->RetrieveMorrowProcessCode(c.kind, c.system, buffer.data(), buffer.size()));
        EXPECT_EQ(expected, std::string(buffer.data(), expected.size()));
        EXPECT_EQ('z', buffer[expected.size()]);
        // A buffer too small for the file used to be overrun; now nothing is read.
        std::vector<char> small(expected.size() - 1, 'z');
        EXPECT_EQ(-4005, shell.alg->RetrieveMorrowProcessCode(c.kind, c.system, small.data(), small.size()));
        EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](char ch) { return ch == 'z'; }));
    }
    // The size pointer is required even for a file that exists: null gives -18001.
    EXPECT_EQ(-18001, shell.alg->GetMorrowProcess(10, 4, nullptr, 0, nullptr));
    EXPECT_FALSE(shell.reporter.Values("GetMorrowProcess").empty());
    // The lookup is static and needs neither files nor a host. System 2 yields a four-letter type,
    // while systems 1 and 3 yield longer names.
    EXPECT_STREQ("XLGN", HostAlgorithm::ObtainProcessCodeResourceType(3, 2, false).c_str());
    EXPECT_STREQ("AVXProcessor", HostAlgorithm::ObtainProcessCodeResourceType(11, 1, false).c_str());
    EXPECT_STREQ("GenericWinProcess", HostAlgorithm::ObtainProcessCodeResourceType(0, 3, true).c_str());
}

// The name is derived from the kind and system that the host answers. Kind 3 counts as generic,
// and systems 1 and 3 give the text Error even for kind 10, which has a name on system 2.
TEST(HostOperations, NetworkProcessorName)
{
    const struct {
        int32_t kind, system;
        const char* name;
    } cases[] = {{10, 2, "GenericMultiCore"}, {11, 4, "AVX"}, {3, 4, "Generic"}, {10, 1, "Error"}, {10, 3, "Error"}};
    for (const auto& c : cases) {
        HostShell shell;
        shell.host.SetNetworkShellAnswers(c.kind, c.system, false);
        EXPECT_STREQ(c.name, shell.alg->GetMorrowProcessorName().c_str());
        // One name costs exactly two host calls, 64 and then 65. The new shell for each case keeps
        // earlier calls out of this list.
        EXPECT_EQ((std::vector<int32_t>{64, 65}), shell.Ops());
    }
    // No host: the pointer stays null.
    AlgorithmBundleScope bundle("bare");
    HostAlgorithm alg(bundle.info, bundle.Container());
    EXPECT_STREQ("Error", alg.GetMorrowProcessorName().c_str());
}

TEST(HostOperations, MusicInfoTrackNameDelayAndActivity)
{
    HostShell shell;
    tl::ZCMusicInfo info;
    // A negative field is not taken over. Resolution and denominator read back as 1 and 4 after -1
    // was passed, while tempo 90 and numerator 3 are stored. The later tempo of -1 likewise leaves
    // 90 in place.
    info.m_Resolution = -1.0f;
    info.m_Tempo = 90.0;
    info.m_TimeSigDenominator = -1.0f;
    info.m_TimeSigNumerator = 3.0f;
    shell.alg->SetMusicInfo(info);
    EXPECT_EQ(1.0f, shell.alg->GetMusicInfo().m_Resolution);
    EXPECT_EQ(90.0, shell.alg->GetMusicInfo().m_Tempo);
    EXPECT_EQ(4.0f, shell.alg->GetMusicInfo().m_TimeSigDenominator);
    EXPECT_EQ(3.0f, shell.alg->GetMusicInfo().m_TimeSigNumerator);
    EXPECT_EQ(90.0, shell.alg->music.m_Tempo);
    info.m_Tempo = -1.0;
    shell.alg->SetMusicInfo(info);
    EXPECT_EQ(90.0, shell.alg->GetMusicInfo().m_Tempo);

    // 62 ASCII bytes and a two-byte character: the cut keeps the character out whole.
    const std::string name = std::string(62, 'n') + "\xC3\xA9" + "tail";
    // The stored name comes from the second argument. The character after the 62 letters needs two
    // bytes that do not both fit, so the name ends at 62 bytes and not in the middle of a UTF-8
    // sequence.
    EXPECT_EQ(0, shell.alg->SetTrackName("first", name.c_str()));
    EXPECT_EQ(std::string(62, 'n'), shell.alg->GetTrackName().c_str());
    // Only the stored copy is shortened; the hook receives the full name.
    EXPECT_EQ("SetTrackNameSelf first " + name, shell.alg->calls.back());
    EXPECT_EQ(0, shell.alg->SetTrackName(nullptr, "short"));
    EXPECT_STREQ("short", shell.alg->GetTrackName().c_str());

    tl::ZCDelayInfo delay;
    EXPECT_EQ(4, shell.alg->GetDelayInfo(delay));
    EXPECT_EQ(0, delay.m_Words[0]);
    EXPECT_EQ(9, delay.m_Words[2]);

    tl::sTolvaTimeCodeType code;
    code.m_Bytes[23] = 7;
    shell.alg->SetTimeCodeData(code);
    tl::sTolvaTimeCodeType back;
    shell.alg->GetTimeCodeData(back);
    EXPECT_EQ(7, back.m_Bytes[23]);

    shell.alg->SetProcessActive(true);
    EXPECT_TRUE(shell.alg->GetProcessActive());
    EXPECT_EQ((std::vector<std::string>{"true"}), shell.reporter.Values("isProcessActive"));
}

TEST(HostOperations, PreScanDataReachesTheHookWithItsArguments)
{
    HostShell shell;
    // The pointers made from these two bytes are only compared, so the array need not be large
    // enough for the structs. Addresses of neighbouring arguments differ, which makes a swap of
    // two neighbours visible.
    uint8_t bytes[2] = {};
    auto* sound = reinterpret_cast<tl::ZPAPI_PROCESS_MEMORY::TolvaSoundBuf*>(bytes + 1);
    auto* externals = reinterpret_cast<tl::ZPAPI_PROCESS_MEMORY::ExternStruct*>(bytes);
    auto* native = reinterpret_cast<tl::ZPAPI_PROCESS_MEMORY::sNativeShellInfo*>(bytes + 1);
    shell.alg->PreScanData(sound, 3, -4, bytes, bytes + 1, externals, native);
    EXPECT_EQ(shell.alg->preScan,
              (std::vector<void*>{sound, reinterpret_cast<void*>(intptr_t(3)), reinterpret_cast<void*>(intptr_t(-4)),
                                  bytes, bytes + 1, externals, native}));
    EXPECT_TRUE(shell.Ops().empty());
}

// Side-chain inputs are subtracted before the layout is judged: 3 inputs with 1 side chain and 2
// outputs count as 2 to 2, hence stereo, and 2 with 1 side chain and 1 output as mono. The layout
// 2 to 1 matches none of the three questions.
TEST(HostOperations, ChannelLayouts)
{
    const struct {
        int32_t inputs, sideChain, outputs;
        bool mono, stereo, monoToStereo;
    } cases[] = {
        {1, 0, 1, true, false, false}, {2, 0, 2, false, true, false}, {1, 0, 2, false, false, true},
        {3, 1, 2, false, true, false}, {2, 1, 1, true, false, false}, {2, 0, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputs) + "/" + std::to_string(c.sideChain) + "/" + std::to_string(c.outputs));
        HostShell shell;
        shell.alg->SetNumInputs(c.inputs);
        shell.alg->SetNumSideChainInputs(c.sideChain);
        shell.alg->SetNumOutputs(c.outputs);
        EXPECT_EQ(c.mono, shell.alg->IsMono());
        EXPECT_EQ(c.stereo, shell.alg->IsStereo());
        EXPECT_EQ(c.monoToStereo, shell.alg->IsMono2Stereo());
    }
}

TEST(HostOperations, ProcessorsAndTheProcessCodeManagerText)
{
    HostShell shell;
    ASSERT_EQ(0, shell.alg->InitProcessCode());
    EXPECT_EQ(0, shell.alg->SetCurrentProcessor(tl::SProcessorSpec(3, 0)));
    EXPECT_EQ(3, shell.alg->GetDSPReqResRecord().Processor.family);
    // A copy, not a reference, so the comparison after the refused processor can show that the
    // whole record, including family 3, was left alone.
    const tl::ProcessMemory::SDSPReqRes before = shell.alg->GetDSPReqResRecord();
    EXPECT_EQ(-1, shell.alg->SetCurrentProcessor(tl::SProcessorSpec(1, 0)));
    EXPECT_TRUE(before == shell.alg->GetDSPReqResRecord());

    tl::Utils::ZCStMemObj memory;
    EXPECT_EQ(0, shell.alg->GetProcessCodeManagerMemObj(memory));
    const std::string text(memory.GetPtr(), memory.GetPtrSize());
    // Parsing the text shows that it is well-formed without fixing its exact wording. root.iter()
    // includes the root itself, so a count above 1 means that at least one element lies inside it.
    const auto parsed =
        tolva_test::RunPython("import sys, xml.etree.ElementTree as ET\nroot = ET.fromstring(sys.stdin.buffer.read())\n"
                              "print(root.tag, len(list(root.iter())) > 1)\n",
                              {}, text);
    EXPECT_EQ(0, parsed.status) << text;
    EXPECT_EQ("ProcessCodeManager True\n", parsed.out) << text;

    // No version text in the fixture: the key still has its three parts.
    EXPECT_STREQ("|Bare|????", shell.alg->GetProcessCodeBinaryKey().c_str());
}

TEST(HostOperations, PluginResourceAndOneAdjustmentOfTheDescriptions)
{
    HostShell shell;
    tl::Utils::ZCStMemObj data;
    // The key's type names the folder and its number the file: AlgXML with 1001 is read from
    // AlgXML/1001.xml.
    ASSERT_EQ(0, shell.alg->GetPluginResource(tl::ZCResKey("AlgXML", 1001), data));
    EXPECT_EQ(tolva_test::ReadFile(shell.bundle.Path() + "/Contents/Resources/AlgXML/1001.xml"),
              std::string(data.GetPtr(), data.GetPtrSize()));
    EXPECT_NE(0, shell.alg->GetPluginResource(tl::ZCResKey("AlgXML", 4242), data));

    // Events logged while the shell was built are dropped. Of the two calls that follow, only the
    // first may run the hook.
    shell.alg->events.clear();
    shell.alg->AdjustProcessCodeDescriptions();
    shell.alg->AdjustProcessCodeDescriptions();
    EXPECT_EQ((std::vector<std::string>{"AdjustProcessCodeDescriptionsSelf"}), shell.alg->events);
}

} // namespace

TEST(HostOperations, MidiInputGoesToTheHookThenToTheAutomationManager)
{
    tl::tlMIDI::TolvaMidiEvent event;
    // The expected result is taken from an automation manager given the same event, so the test
    // does not depend on a fixed number.
    const int32_t manager = tl::ZCAutomationManager().MidiProcessControlChange(event);
    // The manager's result is returned only if the hook gave 0 and left passOn true. A nonzero
    // hook result such as 3 or -7 is returned whatever passOn says, and 0 with passOn false ends
    // the handling with 0.
    const struct {
        int32_t hook;
        bool passOn;
        int32_t result;
    } cases[] = {{0, true, manager}, {0, false, 0}, {3, true, 3}, {-7, false, -7}};
    for (const auto& c : cases) {
        HostShell shell;
        shell.alg->midiResult = c.hook;
        shell.alg->midiPassOn = c.passOn;
        EXPECT_EQ(c.result, shell.alg->MidiProcessInput(event));
        // The logged 1 shows that passOn is already true when the hook is entered, so a hook that
        // ignores it lets the event through.
        EXPECT_EQ(shell.alg->calls, (std::vector<std::string>{"MidiProcessInputSelf 1"}));
    }
}
