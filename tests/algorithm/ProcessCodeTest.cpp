// The algorithm's process code: DSP code relocated into program memory, the
// choice of the native process module, and the network shell's files.
#include "algorithm/LocateInfo.h"
#include "component/ZCNativeProcessFunc.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformServices.h"
#include "platform/PlatformSystem.h"
#include "support/AlgorithmFixtures.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace tl = TOLVA_NAMESPACE;
namespace fs = boost::filesystem;
using tl::Platform::ZCHostStandIn;
using tolva_test::AlgorithmBundleScope;

namespace {

class CodeAlgorithm : public tolva_test::TestAlgorithm {
public:
    using cALGORITHM::ExtractCodeNumFromDSP;
    using cALGORITHM::ObtainProcessCodeResourceType;
    using TestAlgorithm::TestAlgorithm;
};

// Words packed by python's struct, little-endian.
std::string Pack(const std::vector<long long>& words)
{
    std::string list;
    for (long long w : words)
        list += (list.empty() ? "" : ",") + std::to_string(w);
    const auto r = tolva_test::RunPython("import struct,sys\nw=[" + list +
                                         "]\nsys.stdout.buffer.write(struct.pack('<%dI' % len(w), *w))\n");
    EXPECT_EQ(0, r.status);
    return r.out;
}

std::vector<long long> UnpackWords(const std::vector<uint8_t>& memory, int first, int count)
{
    const std::string path = tolva_test::MakeTempDir("mem") + "/program.bin";
    tolva_test::WriteFile(path, std::string(memory.begin(), memory.end()));
    const auto r =
        tolva_test::RunPython("import struct,sys\nd=open(sys.argv[1],'rb').read()\n"
                              "print(' '.join(str(x) for x in struct.unpack_from('<%dI' % int(sys.argv[3]), d, "
                              "4*int(sys.argv[2]))))\n",
                              {path, std::to_string(first), std::to_string(count)});
    EXPECT_EQ(0, r.status) << r.out;
    std::vector<long long> words;
    std::istringstream in(r.out);
    for (long long w; in >> w;)
        words.push_back(w);
    return words;
}

struct CodeShell {
    CodeShell()
    {
        ref = host.NewInstance();
        host.SetMemoryWords(ref, 2, 256);
        alg = std::make_unique<CodeAlgorithm>(bundle.info, bundle.Container());
        EXPECT_EQ(0, alg->SetExecCallBack(&ZCHostStandIn::ExecCallBack, ref));
        alg->m_IsNative = false;
        alg->DSPReqResRecord().ResID = 1000;
        alg->DSPReqResRecord().IdleResID = 1001;
        alg->SetNumInputs(2);
        alg->SetNumOutputs(4);
        alg->InitData();
        host.ClearLog();
    }
    ~CodeShell()
    {
        alg.reset();
        for (const std::string& line : host.FinalReport())
            ADD_FAILURE() << "host stand-in: " << line;
    }
    std::string Resources() const { return bundle.Path() + "/Contents/Resources"; }
    void WriteCode(int id, const std::string& bytes)
    {
        fs::create_directories(Resources() + "/ZS56");
        tolva_test::WriteFile(Resources() + "/ZS56/" + std::to_string(id), bytes);
    }
    int32_t Locate(uint32_t codeType = 0x5A533536)
    {
        tl::LocateInfo info{};
        info.codeType = codeType;
        info.codeOffset = 100;
        info.statesOffset = 7;
        info.coefsOffset = 8;
        info.idleCodeOffset = 200;
        int32_t inputs[] = {0, 60};
        int32_t outputs[] = {0, 0, 0, 40};
        return alg->Locate(&info, inputs, outputs);
    }
    size_t Count(int32_t op) const
    {
        const auto ops = host.Operations();
        return size_t(std::count(ops.begin(), ops.end(), op));
    }
    AlgorithmBundleScope bundle{"bare"};
    ZCHostStandIn host;
    intptr_t ref = 0;
    std::unique_ptr<CodeAlgorithm> alg;
};

TEST(ProcessCode, LocateRelocatesPortsAndAddresses)
{
    CodeShell shell;
    // Outputs [0], inputs [1], relocations [2]; code [3, 1, 5].
    shell.WriteCode(1000, Pack({1, 0, 1, 1, 1, 2, 3, 3, 1, 5}));
    EXPECT_EQ(0, shell.Locate());
    EXPECT_EQ(100, shell.alg->GetCodeOfs());
    EXPECT_EQ(7, shell.alg->GetStatesOfs());
    EXPECT_EQ(8, shell.alg->GetCoefsOfs());
    EXPECT_EQ(200, shell.alg->GetIdleCodeOfs());
    EXPECT_EQ(0x11, shell.alg->GetInputPorts()[1].m_Status);
    EXPECT_EQ(0x10, shell.alg->GetOutputPorts()[3].m_Status);
    EXPECT_EQ((std::vector<long long>{40, 60, 105}), UnpackWords(shell.host.Memory(shell.ref, 2), 100, 3));
    EXPECT_EQ(1u, shell.Count(5)); // no idle code: one buffer only

    // The ports moved: only the port words are rewritten, in one chain.
    int32_t outputs[] = {0, 0, 0, 77};
    int32_t inputs[] = {0, 66};
    shell.alg->RefreshOutputPORTInfo(outputs);
    shell.alg->RefreshInputPORTInfo(inputs);
    shell.host.ClearLog();
    EXPECT_EQ(0, shell.alg->ReallocateDSPIOs());
    EXPECT_EQ((std::vector<long long>{77, 66, 105}), UnpackWords(shell.host.Memory(shell.ref, 2), 100, 3));
    EXPECT_EQ(2u, shell.Count(5));
    EXPECT_EQ(1u, shell.Count(1));
}

TEST(ProcessCode, IdleCodeIsRelocatedAtItsOffset)
{
    CodeShell shell;
    shell.WriteCode(1000, Pack({0, 0, 0, 1, 9}));
    shell.WriteCode(1001, Pack({0, 0, 1, 0, 2, 4, 6}));
    EXPECT_EQ(0, shell.Locate());
    EXPECT_EQ((std::vector<long long>{9}), UnpackWords(shell.host.Memory(shell.ref, 2), 100, 1));
    EXPECT_EQ((std::vector<long long>{204, 6}), UnpackWords(shell.host.Memory(shell.ref, 2), 200, 2));
    shell.alg->FixCodeSizes();
    EXPECT_EQ(1, shell.alg->GetCodeNum());
    EXPECT_EQ(2, shell.alg->GetIdleCodeNum());
}

// Lists that do not fit the resource, or name words or ports that do not
// exist, used to write outside the code and the port vectors.
TEST(ProcessCode, MalformedCodeSendsNothing)
{
    const struct {
        const char* label;
        std::vector<long long> words;
        int32_t sizeResult;
    } cases[] = {
        {"count beyond the resource", {5, 0, 1}, -4005},
        {"code size beyond the resource", {0, 0, 0, 9, 1, 2}, -4005},
        {"no code size", {0, 0, 0}, -4005},
        {"empty", {}, -4005},
        {"huge count", {0xFFFFFFFFll, 0}, -4005},
        {"output index outside the code", {1, 3, 0, 0, 3, 3, 1, 5}, -19},
        {"relocation index outside the code", {0, 0, 1, 0x7FFFFFFF, 1, 5}, -19},
        {"output port number outside the ports", {1, 0, 0, 0, 1, 4}, 0},
        {"input port number outside the ports", {0, 1, 0, 0, 1, 2}, 0},
        {"negative port number", {1, 0, 0, 0, 1, 0xFFFFFFFFll}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CodeShell shell;
        shell.WriteCode(1000, c.words.empty() ? std::string() : Pack(c.words));
        EXPECT_EQ(0, shell.Locate());
        EXPECT_EQ(0u, shell.Count(5));
        EXPECT_EQ(0, shell.alg->ReallocateDSPIOs());
        EXPECT_EQ(0u, shell.Count(5));
        int32_t size = -1;
        EXPECT_EQ(c.sizeResult, shell.alg->ExtractCodeNumFromDSP("ZS56", 1000, size));
    }
}

TEST(ProcessCode, NativeCodeHasNoCodeSizesAndNonNativeHasNoModule)
{
    CodeShell shell;
    shell.WriteCode(1000, Pack({0, 0, 0, 3, 1, 2, 3}));
    shell.alg->m_IsNative = true;
    shell.alg->FixCodeSizes();
    EXPECT_EQ(0, shell.alg->GetCodeNum());

    shell.Locate(); // 'ZS56': not native
    tl::ZCFixedString<1023> path;
    tl::ZCFixedString<63> description;
    EXPECT_EQ(-5002, shell.alg->GetNativeProcessDLLPath(path, description));
    EXPECT_STREQ("x86 (Generic)", path.c_str());
    EXPECT_STREQ("????", description.c_str());
    tl::ZCFixedString<31> type;
    EXPECT_EQ(-5002, shell.alg->GetNativeProcessResourceType(type, nullptr));
    EXPECT_STREQ("????", type.c_str());
}

class FakeCPUID : public tl::Platform::ICPUIDSource {
public:
    // kind 11: AVX, 10: SSE3 multi-core, 0: generic.
    explicit FakeCPUID(int kind)
    {
        const char* vendor = "GenuineIntel";
        tl::Platform::CPUIDRegisters l0{};
        l0.eax = 0xD;
        std::memcpy(&l0.ebx, vendor, 4);
        std::memcpy(&l0.edx, vendor + 4, 4);
        std::memcpy(&l0.ecx, vendor + 8, 4);
        leaves[0] = l0;
        const uint32_t sse = (1u << 25) | (1u << 26);
        const uint32_t family6 = (2u << 16) | (6u << 8) | (10u << 4) | 7u, family5 = (5u << 8) | (2u << 4) | 1u;
        const uint32_t ecx = kind == 11 ? (1u | (1u << 28) | (1u << 27)) : 1u;
        leaves[1] = tl::Platform::CPUIDRegisters{kind == 0 ? family5 : family6, 0, ecx, sse};
        leaves[0x80000000u] = tl::Platform::CPUIDRegisters{0x80000008u, 0, 0, 0};
        leaves[0x80000001u] = tl::Platform::CPUIDRegisters{0, 0, 0, (1u << 31) | (1u << 30) | (1u << 22)};
    }
    tl::Platform::CPUIDRegisters Leaf(uint32_t leaf) override
    {
        auto it = leaves.find(leaf);
        return it == leaves.end() ? tl::Platform::CPUIDRegisters{} : it->second;
    }
    uint64_t ExtendedControlRegister0() override { return 0x7; }
    std::map<uint32_t, tl::Platform::CPUIDRegisters> leaves;
};

TEST(ProcessCode, NativeModuleChoiceMatrix)
{
    enum : int { AVX = 1, GEN = 2, MC = 4 };
    const struct {
        int kind;
        int files;
        bool forced;
        const char* type; // null: nothing found
        const char* description;
    } cases[] = {
        {11, AVX | GEN | MC, false, "AVXProcessor", "AVX Core Architecture"},
        {11, GEN | MC, false, "GenericWinProcess", "x86 (Generic)"},
        {11, MC, false, "GenericMultiCoreProcessor", "Generic Core Architecture"},
        {11, GEN, false, "GenericWinProcess", "x86 (Generic)"},
        {11, AVX | GEN | MC, true, "GenericMultiCoreProcessor", "Generic Core Architecture"},
        {0, AVX | GEN | MC, false, "GenericWinProcess", "x86 (Generic)"},
        {0, AVX | MC, false, "GenericMultiCoreProcessor", "Generic Core Architecture"},
        {10, AVX | GEN | MC, false, "GenericMultiCoreProcessor", "Generic Core Architecture"},
        {10, AVX | GEN, false, nullptr, nullptr},
        {0, AVX, false, nullptr, nullptr},
        {11, 0, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " files " + std::to_string(c.files) + (c.forced ? " forced" : ""));
        FakeCPUID cpu(c.kind);
        tl::Platform::SetCPUIDSource(&cpu);
        CodeShell shell;
        const std::string folder = shell.bundle.Path() + "/Contents/Linux64/";
        const char* names[] = {"AVXProcessor", "GenericWinProcess", "GenericMultiCoreProcessor"};
        for (int i = 0; i < 3; ++i)
            if (c.files & (1 << i))
                fs::copy_file(TOLVA_PROCESS_FULL, folder + names[i] + ".so");
        const tl::FM::ZCStPath preferences(tl::eUserDomain, tl::eTolvaPreferencesFolder);
        const std::string forced = std::string(preferences.c_str()) + "/Diagnostics/generic_multicore_processor";
        if (c.forced)
            fs::create_directories(forced);

        shell.Locate(0x20202020);
        tl::ZCFixedString<1023> path;
        tl::ZCFixedString<63> description;
        const int32_t result = shell.alg->GetNativeProcessDLLPath(path, description);
        tl::ZCFixedString<31> type;
        char text[64] = "unset";
        shell.alg->GetNativeProcessResourceType(type, text);
        if (c.type == nullptr) {
            EXPECT_EQ(-1002, result);
            EXPECT_STREQ("x86 (Generic)", path.c_str());
            EXPECT_STREQ("????", description.c_str());
            EXPECT_STREQ("????", type.c_str());
        } else {
            EXPECT_EQ(0, result);
            EXPECT_EQ(folder + c.type + ".so", path.c_str());
            EXPECT_STREQ(c.description, description.c_str());
            EXPECT_STREQ(c.type, type.c_str());
            EXPECT_STREQ(c.description, text);
            EXPECT_STREQ(c.description, shell.alg->GetNativeProcessResourceType().c_str());
            // The chosen module loads and has its entry.
            tl::FM::ZCStPath module;
            ASSERT_EQ(0, shell.alg->GetPathToNativeProcessDLL(module));
            tl::ZCNativeProcessFunc process(module, "TestProcess");
            EXPECT_EQ(0, process.GetError());
        }
        fs::remove_all(forced);
        tl::Platform::SetCPUIDSource(nullptr);
    }
}

TEST(ProcessCode, ReadAndDecryptNativeCodeReadsTheTypeAsStored)
{
    CodeShell shell;
    const std::string bytes = Pack({0, 0, 0, 1, 42});
    shell.WriteCode(1000, bytes);
    shell.alg->m_IsNative = false;
    tl::Utils::ZCStMemObj memory;
    ASSERT_EQ(0, shell.alg->ReadAndDecryptNativeCode(memory, tl::ZCFourCC("ZS56")));
    ASSERT_EQ(bytes.size(), size_t(memory.GetPtrSize()));
    EXPECT_EQ(0, std::memcmp(bytes.data(), memory.GetPtr(), bytes.size()));
    shell.Locate(0x5A533536);
    EXPECT_EQ(-5002, shell.alg->ReadAndDecryptNativeCode(memory, tl::ZCFourCC(0u)));
}

} // namespace
