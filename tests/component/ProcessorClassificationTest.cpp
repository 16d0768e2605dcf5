/*
 * Feeds made-up CPUID answers to the processor probe and checks the type, name string, signature
 * fields and feature flags that come out. Machine builds the register values for one processor,
 * and SetCPUIDSource puts that fake in place before a ZCCPUInfo is constructed or GetCPUType is
 * called. Another test compares the probe with the kernel's own description in /proc/cpuinfo. The
 * last test stands apart and covers the size limit and copying of ZCFixedVector.
 */
#include "component/ZCCPUInfo.h"
#include "platform/PlatformSystem.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

using namespace TOLVA_NAMESPACE;

namespace {

// Answers from a map, so a test can change single leaves after Machine has filled them. An absent
// leaf reads as all zero registers.
class FakeCPUID : public Platform::ICPUIDSource {
public:
    Platform::CPUIDRegisters Leaf(uint32_t leaf) override
    {
        auto it = leaves.find(leaf);
        return it == leaves.end() ? Platform::CPUIDRegisters{} : it->second;
    }
    uint64_t ExtendedControlRegister0() override
    {
        ++xgetbvCalls;
        return xcr0;
    }
    std::map<uint32_t, Platform::CPUIDRegisters> leaves;
    uint64_t xcr0 = 0;
    // Counts reads of XCR0, so a test can prove that the probe did not attempt one.
    int xgetbvCalls = 0;
};

// Bit positions in leaf 1: SSE and SSE2 belong to EDX, while SSE3, AVX and OSXSAVE belong to ECX.
// Passing one in the wrong word would set an unrelated feature.
constexpr uint32_t kSSE = 1u << 25, kSSE2 = 1u << 26, kSSE3 = 1u << 0, kAVX = 1u << 28, kOSXSAVE = 1u << 27;

// Leaves for a vendor, a signature and leaf 1 feature words.
FakeCPUID Machine(const char* vendor, uint32_t signature, uint32_t edx, uint32_t ecx, bool extended = true)
{
    FakeCPUID f;
    Platform::CPUIDRegisters l0;
    l0.eax = 0xD;
    // CPUID spreads the vendor text over EBX, EDX, ECX in that order: "Genu", "ineI", "ntel".
    std::memcpy(&l0.ebx, vendor, 4);
    std::memcpy(&l0.edx, vendor + 4, 4);
    std::memcpy(&l0.ecx, vendor + 8, 4);
    f.leaves[0] = l0;
    // The registers are listed as EAX, EBX, ECX, EDX, so ecx comes before edx here, the reverse of
    // this function's parameters.
    f.leaves[1] = Platform::CPUIDRegisters{signature, 0, ecx, edx};
    // EAX of this leaf is the highest extended leaf. With extended false it names only itself,
    // although leaf 0x80000001 is still filled below.
    f.leaves[0x80000000u] = Platform::CPUIDRegisters{extended ? 0x80000008u : 0x80000000u, 0, 0, 0};
    f.leaves[0x80000001u] = Platform::CPUIDRegisters{0, 0, 0, (1u << 31) | (1u << 30) | (1u << 22)};
    return f;
}

// Family, model and stepping into a leaf 1 signature.
uint32_t Signature(uint32_t extFamily, uint32_t family, uint32_t extModel, uint32_t model, uint32_t stepping)
{
    // Signature(0, 6, 2, 10, 7) gives 0x206A7, whose full model is (2 << 4) | 10 = 42. No argument
    // is masked, so each must fit its field.
    return (extFamily << 20) | (extModel << 16) | (family << 8) | (model << 4) | stepping;
}

class ClassificationTest : public ::testing::Test {};

} // namespace

TEST_F(ClassificationTest, TableOfInjectedMachines)
{
    struct Case {
        const char* label;
        const char* vendor;
        uint32_t signature, edx, ecx;
        // AVX needs both XCR0 bits 1 and 2, the SSE and AVX register state. 0x7 has both; 0x3
        // lacks bit 2, so that row drops from type 11 to 10.
        uint64_t xcr0;
        int type;
    } cases[] = {
        {"Intel 6/42 AVX", "GenuineIntel", Signature(0, 6, 2, 10, 7), kSSE | kSSE2, kSSE3 | kAVX | kOSXSAVE, 0x7, 11},
        {"Intel 6/42 SSE3", "GenuineIntel", Signature(0, 6, 2, 10, 7), kSSE | kSSE2, kSSE3, 0x7, 10},
        {"Intel AVX, no OSXSAVE", "GenuineIntel", Signature(0, 6, 2, 10, 7), kSSE | kSSE2, kSSE3 | kAVX, 0x7, 10},
        {"Intel AVX, state off", "GenuineIntel", Signature(0, 6, 2, 10, 7), kSSE | kSSE2, kSSE3 | kAVX | kOSXSAVE, 0x3,
         10},
        {"Intel 6/8", "GenuineIntel", Signature(0, 6, 0, 8, 1), kSSE, 0, 0, 4},
        {"Intel 6/13", "GenuineIntel", Signature(0, 6, 0, 13, 1), kSSE | kSSE2, 0, 0, 7},
        {"Intel 6/15", "GenuineIntel", Signature(0, 6, 0, 15, 1), kSSE | kSSE2, 0, 0, 10},
        {"Intel 6/23 via ext model", "GenuineIntel", Signature(0, 6, 1, 7, 1), 0, 0, 0, 10},
        {"Intel 6/60 SSE2", "GenuineIntel", Signature(0, 6, 3, 12, 1), kSSE | kSSE2, 0, 0, 5},
        {"Intel 5", "GenuineIntel", Signature(0, 5, 0, 2, 1), kSSE | kSSE2, kSSE3, 0, 0},
        {"Intel 15/2", "GenuineIntel", Signature(0, 15, 0, 2, 1), kSSE | kSSE2, kSSE3, 0, 5},
        {"Intel 15/3", "GenuineIntel", Signature(0, 15, 0, 3, 1), kSSE | kSSE2, kSSE3, 0, 8},
        {"Intel 15/4 SSE", "GenuineIntel", Signature(0, 15, 0, 4, 1), kSSE, 0, 0, 4},
        {"Intel 15/4 none", "GenuineIntel", Signature(0, 15, 0, 4, 1), 0, 0, 0, 0},
        {"AMD 0x8F AVX", "AuthenticAMD", Signature(8, 15, 0, 1, 0), kSSE | kSSE2, kSSE3 | kAVX | kOSXSAVE, 0x7, 11},
        {"AMD 0x8F SSE2", "AuthenticAMD", Signature(8, 15, 0, 1, 0), kSSE | kSSE2, 0, 0, 6},
        {"AMD 6 SSE", "AuthenticAMD", Signature(0, 6, 0, 1, 0), kSSE, 0, 0, 3},
        {"AMD 6 none", "AuthenticAMD", Signature(0, 6, 0, 1, 0), 0, 0, 0, 2},
        {"AMD 5", "AuthenticAMD", Signature(0, 5, 0, 8, 8), kSSE | kSSE2, kSSE3, 0, 1},
        {"unknown vendor", "CyrixInstead", Signature(0, 6, 2, 10, 7), kSSE | kSSE2, kSSE3 | kAVX | kOSXSAVE, 0x7, 0},
    };
    for (const Case& c : cases) {
        FakeCPUID f = Machine(c.vendor, c.signature, c.edx, c.ecx);
        f.xcr0 = c.xcr0;
        Platform::SetCPUIDSource(&f);
        ZCCPUInfo info;
        EXPECT_EQ(info.GetProcessorType(), c.type) << c.label;
        // Called anew for each row, so it must follow the source just installed and not repeat an
        // earlier answer.
        EXPECT_EQ(GetCPUType(), c.type) << c.label;
        // Only types 10 and 11 have their own text here. The other types share "Generic", so the
        // number checks above are what tell them apart.
        EXPECT_STREQ(GetCPUTypeString().c_str(), c.type == 10   ? "Generic Multi Core"
                                                 : c.type == 11 ? "Multi Core with AVX"
                                                                : "Generic")
            << c.label;
        // OSXSAVE decides whether XCR0 may be read at all.
        if (!(c.ecx & kOSXSAVE)) {
            // XGETBV raises an invalid opcode fault on a real processor when OSXSAVE is clear. The
            // count covers both the ZCCPUInfo probe and GetCPUType.
            EXPECT_EQ(f.xgetbvCalls, 0) << c.label;
        }
    }
}

TEST_F(ClassificationTest, SignatureAndFeatureBits)
{
    FakeCPUID f = Machine("AuthenticAMD", Signature(8, 15, 0, 1, 2) | 0x580, kSSE | kSSE2 | (1u << 4), kSSE3);
    // The signature is 0x800F89: family (8 << 4) | 15 = 0x8F, model 8, stepping 9.
    f.leaves[1].eax = Signature(8, 15, 0, 8, 9); // low 12 bits 0xF89: outside the K6 range
    Platform::SetCPUIDSource(&f);
    ZCCPUInfo amd;
    EXPECT_EQ(amd.GetFamily(), 0x8Fu);
    EXPECT_EQ(amd.GetModel(), 8u);
    EXPECT_EQ(amd.GetStepping(), 9u);
    EXPECT_EQ(amd.GetVendor(), "AuthenticAMD");
    EXPECT_EQ(amd.GetName(), "UnknownCPUName");
    EXPECT_TRUE(amd.IsProbed());
    // Flags 0x1 and 0x2 need no feature bit: the Intel machine below has both leaf 1 words zero
    // and still reports 0x3.
    EXPECT_EQ(amd.GetFeatures(), 0x1u | 0x2u | 0x4u | 0x10u | 0x80u | 0x100u | 0x200u | 0x400u | 0x2000u | 0x4000u);

    FakeCPUID k6 = Machine("AuthenticAMD", Signature(0, 5, 0, 8, 8), 0, 0);
    Platform::SetCPUIDSource(&k6);
    EXPECT_TRUE(ZCCPUInfo().GetFeatures() & eCPUFeatureAMDK6MTRR);
    // Same signature as the K6 above, 0x588, so the vendor alone must keep the K6 flag away.
    FakeCPUID intel = Machine("GenuineIntel", Signature(0, 5, 0, 8, 8), 0, 0, false);
    Platform::SetCPUIDSource(&intel);
    EXPECT_EQ(ZCCPUInfo().GetFeatures(), 0x3u); // no extended leaves, AMD bits never for Intel

    // With no leaves at all, even the vendor registers are zero, and the probe must fall back to
    // its placeholder vendor and type 0.
    FakeCPUID none;
    Platform::SetCPUIDSource(&none);
    ZCCPUInfo empty;
    EXPECT_EQ(empty.GetFeatures(), 1u);
    EXPECT_EQ(empty.GetFamily(), 0u);
    EXPECT_EQ(empty.GetVendor(), "UnknownVendr");
    EXPECT_EQ(empty.GetProcessorType(), 0);
}

TEST_F(ClassificationTest, RealProbeAgreesWithProcCpuinfo)
{
    std::ifstream in("/proc/cpuinfo");
    std::map<std::string, std::string> fields;
    std::string line;
    // A blank line ends the first logical processor's block, so later processors cannot overwrite
    // its fields.
    while (std::getline(in, line) && !line.empty()) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        // Keys are padded with tabs before the colon; untrimmed, the lookups below would miss
        // them.
        key.erase(key.find_last_not_of(" \t") + 1);
        // The value starts after the colon and one space. A line ending at its colon gets an empty
        // value, since substr would throw for a start beyond the end.
        fields[key] = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
    }
    // Also skips when the file cannot be opened, as the map is then empty. It must come before
    // std::stoul, which throws on an empty string.
    if (fields.count("vendor_id") == 0 || fields.count("cpu family") == 0)
        GTEST_SKIP() << "no x86 processor description";
    ZCCPUInfo info;
    EXPECT_EQ(info.GetVendor(), fields["vendor_id"].c_str());
    const unsigned family = unsigned(std::stoul(fields["cpu family"]));
    // The kernel adds the extended family; the probe keeps it in the high bits.
    const unsigned expectedFamily = family < 15 ? family : (((family - 15) << 4) | 15);
    // A kernel family of 23 becomes ((23 - 15) << 4) | 15 = 0x8F, while 6 stays 6.
    EXPECT_EQ(info.GetFamily(), expectedFamily);
    EXPECT_EQ(info.GetModel(), std::stoul(fields["model"]));
    EXPECT_EQ(info.GetStepping(), std::stoul(fields["stepping"]));
    // Splitting into whole words keeps "avx2" from counting as "avx".
    std::istringstream flagList(fields["flags"]);
    std::map<std::string, bool> flags;
    for (std::string f; flagList >> f;)
        flags[f] = true;
    EXPECT_EQ((info.GetFeatures() & eCPUFeatureSSE2) != 0, flags.count("sse2") == 1);
    // The kernel lists SSE3 as "pni".
    EXPECT_EQ((info.GetFeatures() & eCPUFeatureSSE3) != 0, flags.count("pni") == 1);
    EXPECT_EQ((info.GetFeatures() & eCPUFeatureAVX) != 0, flags.count("avx") == 1);
}

TEST(FixedVector, KeepsAtMostItsCapacity)
{
    // Asks for five elements in a capacity of three; the surplus is dropped.
    ZCFixedVector<int, 3> three(5, 7);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2], 7);
    ZCFixedVector<ZCFixedString<31>, 3> names(2, ZCFixedString<31>("x"));
    ZCFixedVector<ZCFixedString<31>, 3> copy = names;
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1], "x");
    // Index 2 lies past size() but within the capacity, and the unused slot must still read as an
    // empty string after the copy.
    EXPECT_TRUE(copy[2].empty());
}
