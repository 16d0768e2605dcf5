#include "component/ZCCPUInfo.h"

#include "platform/PlatformSystem.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

const char* const kGenericProcessModuleKind = "GenericWinProcess";
const char* const kMultiCoreProcessModuleKind = "GenericMultiCoreProcessor";
const char* const kAVXProcessModuleKind = "AVXProcessor";
const char* const kDSP56kCodeResourceType = "ZS56";

namespace {

constexpr uint32_t Bit(uint32_t word, unsigned n)
{
    return (word >> n) & 1u;
}

// AVX is usable only when the system saves its register state: OSXSAVE
// (leaf 1 ECX bit 27) and the SSE and AVX state bits of XCR0.
bool AVXUsable(Platform::ICPUIDSource& source, uint32_t leaf1Ecx)
{
    if (!Bit(leaf1Ecx, 28) || !Bit(leaf1Ecx, 27))
        return false;
    return (source.ExtendedControlRegister0() & 0x6) == 0x6;
}

} // namespace

ZCCPUInfo::ZCCPUInfo() : m_Vendor("UnknownVendr"), m_Name("UnknownCPUName")
{
    Probe();
    m_Type = Classify();
}

void ZCCPUInfo::Probe()
{
    Platform::ICPUIDSource& source = Platform::GetCPUIDSource();
    const Platform::CPUIDRegisters leaf0 = source.Leaf(0);
    m_HighestLeaf = leaf0.eax;
    if (m_HighestLeaf == 0) {
        m_Features = eCPUFeatureProbed;
        return;
    }
    char vendor[13];
    std::memcpy(vendor, &leaf0.ebx, 4);
    std::memcpy(vendor + 4, &leaf0.edx, 4);
    std::memcpy(vendor + 8, &leaf0.ecx, 4);
    vendor[12] = '\0';
    const bool amd = std::strcmp(vendor, "AuthenticAMD") == 0;

    const Platform::CPUIDRegisters leaf1 = source.Leaf(1);
    uint32_t f = eCPUFeatureProbed | eCPUFeatureLeaf1;
    const uint32_t d = leaf1.edx, c = leaf1.ecx;
    f |= Bit(d, 4) * uint32_t(eCPUFeatureTSC);
    f |= Bit(d, 23) * uint32_t(eCPUFeatureMMX);
    f |= Bit(d, 15) * uint32_t(eCPUFeatureCMOV);
    f |= Bit(d, 25) * uint32_t(eCPUFeatureSSE);
    f |= Bit(d, 12) * uint32_t(eCPUFeatureMTRR);
    f |= Bit(d, 26) * uint32_t(eCPUFeatureSSE2);
    f |= Bit(c, 0) * uint32_t(eCPUFeatureSSE3);
    f |= Bit(c, 19) * uint32_t(eCPUFeatureSSE41);
    f |= Bit(c, 20) * uint32_t(eCPUFeatureSSE42);
    f |= AVXUsable(source, c) ? uint32_t(eCPUFeatureAVX) : 0u;

    const uint32_t signature = leaf1.eax;
    if (source.Leaf(0x80000000u).eax != 0x80000000u) {
        f |= eCPUFeatureExtendedLeaves;
        const uint32_t e = source.Leaf(0x80000001u).edx;
        f |= Bit(e, 31) * uint32_t(eCPUFeature3DNow);
        if (amd) {
            f |= Bit(e, 30) * uint32_t(eCPUFeature3DNowExt);
            f |= Bit(e, 22) * uint32_t(eCPUFeatureAMDMMX);
            const uint32_t low = signature & 0xFFF;
            f |= (low >= 0x588 && low <= 0x5FF) ? uint32_t(eCPUFeatureAMDK6MTRR) : 0u;
        }
    }
    m_Features = f;
    // The extended family sits in the high bits, it is not added.
    m_Family = (((signature >> 20) & 0xFF) << 4) | ((signature >> 8) & 0xF);
    m_Model = (((signature >> 16) & 0xF) << 4) | ((signature >> 4) & 0xF);
    m_Stepping = signature & 0xF;
    m_Vendor = vendor;
    m_Probed = 1;
}

ProcessorType ZCCPUInfo::Classify() const
{
    auto has = [&](uint32_t bit) { return (m_Features & bit) != 0; };
    auto byFeatures = [&](int sse2, int sse) {
        if (has(eCPUFeatureAVX))
            return 11;
        if (has(eCPUFeatureSSE3))
            return 10;
        if (has(eCPUFeatureSSE2))
            return sse2;
        return has(eCPUFeatureSSE) ? sse : -1;
    };
    int type = 0;
    if (m_Vendor == "AuthenticAMD") {
        if (m_Family < 6) {
            type = 1;
        } else {
            const int t = byFeatures(6, 3);
            type = t < 0 ? 2 : t;
        }
    } else if (m_Vendor == "GenuineIntel") {
        const uint32_t m = m_Model;
        const int rule = [&] {
            const int t = byFeatures(5, 4);
            return t < 0 ? 0 : t;
        }();
        if (m_Family == 4 || m_Family == 5)
            type = 0;
        else if (m_Family == 6)
            type = (m == 7 || m == 8 || m == 10 || m == 11)     ? 4
                   : (m == 9 || m == 13)                        ? 7
                   : (m == 14 || m == 15 || m == 22 || m == 23) ? 10
                                                                : rule;
        else if (m_Family == 15)
            type = (m == 1 || m == 2) ? 5 : (m == 3 || m == 6) ? 8 : rule;
        else
            type = rule;
    }
    return static_cast<ProcessorType>(type);
}

ZCFixedString<31> ZCCPUInfo::ProcessorTypeName(ProcessorType type)
{
    if (type == eGenericMultiCoreProcessor)
        return "Generic Multi Core";
    if (type == eMultiCoreAVXProcessor)
        return "Multi Core with AVX";
    return "Generic";
}

ProcessorType GetCPUType()
{
    return ZCCPUInfo().GetProcessorType();
}

ZCFixedString<31> GetCPUTypeString()
{
    return ZCCPUInfo().GetProcessorTypeName();
}

TOLVA_END_NAMESPACE
