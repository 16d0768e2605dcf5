#pragma once
// Classification of the host processor into the kind of native process
// module to load.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// Classes 0 to 11 (9 is never produced); 10 and 11 choose the multi-core
// modules, every other class the generic one.
enum ProcessorType : int32_t {
    eGenericProcessor = 0,
    eGenericMultiCoreProcessor = 10,
    eMultiCoreAVXProcessor = 11,
};

// The native process module kinds of this platform.
TOLVA_API extern const char* const kGenericProcessModuleKind;   // "GenericWinProcess"
TOLVA_API extern const char* const kMultiCoreProcessModuleKind; // "GenericMultiCoreProcessor"
TOLVA_API extern const char* const kAVXProcessModuleKind;       // "AVXProcessor"
// The resource type of DSP code of the 56k family.
TOLVA_API extern const char* const kDSP56kCodeResourceType; // "ZS56"

// Feature bits of the probe.
enum ZECPUFeatures : uint32_t {
    eCPUFeatureProbed = 0x1,
    eCPUFeatureLeaf1 = 0x2,
    eCPUFeatureExtendedLeaves = 0x4,
    eCPUFeatureTSC = 0x10,
    eCPUFeatureMMX = 0x20,
    eCPUFeatureCMOV = 0x40,
    eCPUFeature3DNow = 0x80,
    eCPUFeature3DNowExt = 0x100,
    eCPUFeatureAMDMMX = 0x200,
    eCPUFeatureSSE = 0x400,
    eCPUFeatureAMDK6MTRR = 0x800,
    eCPUFeatureMTRR = 0x1000,
    eCPUFeatureSSE2 = 0x2000,
    eCPUFeatureSSE3 = 0x4000,
    eCPUFeatureSSE41 = 0x8000,
    eCPUFeatureSSE42 = 0x10000,
    // Set only when the system saves the AVX state as well (OSXSAVE and XCR0).
    eCPUFeatureAVX = 0x20000,
};

class TOLVA_API ZCCPUInfo {
public:
    // Probes through the platform's identification source, then classifies.
    ZCCPUInfo();

    void Probe();
    ProcessorType GetProcessorType() const { return m_Type; }
    ZCFixedString<31> GetProcessorTypeName() const { return ProcessorTypeName(m_Type); }
    static ZCFixedString<31> ProcessorTypeName(ProcessorType type);

    const ZCFixedString<31>& GetVendor() const { return m_Vendor; }
    const ZCFixedString<127>& GetName() const { return m_Name; }
    uint32_t GetFeatures() const { return m_Features; }
    uint32_t GetFamily() const { return m_Family; }
    uint32_t GetModel() const { return m_Model; }
    uint32_t GetStepping() const { return m_Stepping; }
    uint32_t GetHighestBasicLeaf() const { return m_HighestLeaf; }
    bool IsProbed() const { return m_Probed != 0; }

private:
    ProcessorType Classify() const;

    ZCFixedString<31> m_Vendor;
    ZCFixedString<127> m_Name;
    uint32_t m_Features = 0;
    uint32_t m_Family = 0;
    uint32_t m_Model = 0;
    uint32_t m_Stepping = 0;
    uint32_t m_HighestLeaf = 0;
    [[maybe_unused]] uint32_t m_Reserved = 0; // always 0
    uint32_t m_Probed = 0;
    ProcessorType m_Type = eGenericProcessor;
};

// Both probe again on every call.
TOLVA_API ProcessorType GetCPUType();
TOLVA_API ZCFixedString<31> GetCPUTypeString();

// A vector of at most N elements stored inline.
template <class T, uint32_t N> class ZCFixedVector {
public:
    ZCFixedVector() = default;
    ZCFixedVector(uint32_t count, const T& value) : m_Count(count < N ? count : N)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Items[i] = value;
    }
    uint32_t size() const { return m_Count; }
    // No range check: callers stay below N.
    T& operator[](uint32_t i) { return m_Items[i]; }
    const T& operator[](uint32_t i) const { return m_Items[i]; }

private:
    uint32_t m_Count = 0;
    T m_Items[N]{};
};

TOLVA_END_NAMESPACE
