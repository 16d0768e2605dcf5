#pragma once
// The description of one process code (its resources, function name,
// processor family, memory, inputs and outputs, cycles per processor model
// and external buffers) and the requirement record the host reads.
#include "component/SProcessorSpec.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemory {

// One external memory block as the host sees it: nine 32-bit words.
struct sEXT_BUFF {
    uint32_t memSpace = 0x3F3F3F3F;
    uint32_t theSize = 0;
    uint32_t flags = 0;       // bit 0 cyclic, bit 1 DRAM
    uint32_t Offset = 0;      // filled by the host
    uint32_t ExternalRef = 0; // filled by the host
    uint32_t reserved1 = 0;
    uint32_t accessCount = 0;
    uint32_t reserved2 = 0;
    uint32_t memAlign = 0;

    bool operator==(const sEXT_BUFF& o) const
    {
        return memSpace == o.memSpace && theSize == o.theSize && flags == o.flags && Offset == o.Offset &&
               ExternalRef == o.ExternalRef && reserved1 == o.reserved1 && accessCount == o.accessCount &&
               reserved2 == o.reserved2 && memAlign == o.memAlign;
    }
};
static_assert(sizeof(sEXT_BUFF) == 36, "nine 32-bit words");

// What one process code needs on one processor.
struct TOLVA_API SDSPReqRes {
    SDSPReqRes() = default;
    explicit SDSPReqRes(const SProcessorSpec& processor) : Processor(processor) {}
    SDSPReqRes(int internalP, int cycles, const SProcessorSpec& processor)
        : InternalP(uint32_t(internalP)), Cycles(cycles), Processor(processor)
    {
    }
    // Defaults again; the list is emptied and keeps its capacity.
    void ResetAllMembers();

    uint32_t StructVersion = 3;
    int32_t Status = 0;
    uint32_t InternalX = 0, InternalY = 0, InternalP = 0, MaxSampleRate = 0;
    uint32_t TotalInputs = 0, SideChainInputs = 0, Outputs = 0, MainInputs = 0;
    std::vector<sEXT_BUFF> ExternBuffs;
    int32_t Cycles = 0;
    int32_t ResID = 0;
    SProcessorSpec Processor;
    int32_t IdleResID = 0;
    uint32_t IdleInternalP = 0;
};

TOLVA_API bool operator==(const SDSPReqRes& a, const SDSPReqRes& b);
inline bool operator!=(const SDSPReqRes& a, const SDSPReqRes& b)
{
    return !(a == b);
}

// False at the first difference. Flags: compare external buffers, loose
// (cycles, code number and list lengths not compared), compare processors.
// Under the loose flag, records of a beyond b's list count as a difference.
TOLVA_API bool CompareDSPReqRes(const SDSPReqRes& a, const SDSPReqRes& b, bool compareExternal, bool loose,
                                bool compareProcessors);

class TOLVA_API CProcCodeDesc : public CXMLable {
public:
    class TOLVA_API SExternBuffDesc : public CXMLable {
    public:
        enum : uint32_t { eCyclic = 0x1, eDRAM = 0x2 };

        void ReadFromXML(const XML::CXMLElement* element) override;
        XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
        bool operator==(const SExternBuffDesc& o) const
        {
            return memSpace == o.memSpace && theSize == o.theSize && accessCount == o.accessCount && flags == o.flags &&
                   memAlign == o.memAlign;
        }

        ZCFourCC memSpace;
        uint32_t theSize = 0;
        uint32_t accessCount = 0;
        uint32_t flags = 0;
        uint32_t memAlign = 0;
    };

    // Visits the sub-elements in order; each known one sets its field, so
    // descriptions can be read in layers.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;

    bool operator==(const CProcCodeDesc& o) const;
    bool operator!=(const CProcCodeDesc& o) const { return !(*this == o); }

    // cycles = -1, then the wanted model's entry, or the family's generic
    // entry 0 as a fallback; true when cycles is not -1.
    bool CyclesForSpecificProcessor(const SProcessorSpec& wanted, SProcessorSpec& found, int& cycles) const;
    void DSPReqResForSpecificProcessor(const SProcessorSpec& wanted, SDSPReqRes& out) const;
    uint32_t ExtAccessCount() const;
    bool FindWeakestProcessor(SProcessorSpec& weakest) const;

    ZCFourCC& ResType_() { return m_ResType; }
    ZCFourCC ResType_() const { return m_ResType; }
    int16_t& ResID_() { return m_ResID; }
    int16_t ResID_() const { return m_ResID; }
    const ZCFixedString<63>& GetProcessFuncName() const { return m_FunctionName; }
    void SetProcessFuncName(const char* name) { m_FunctionName = name; }
    int32_t& ProcessorFamily() { return m_Family; }
    int32_t ProcessorFamily() const { return m_Family; }
    uint32_t& InternalX() { return m_InternalX; }
    uint32_t InternalX() const { return m_InternalX; }
    uint32_t& InternalY() { return m_InternalY; }
    uint32_t InternalY() const { return m_InternalY; }
    uint32_t& InternalP() { return m_InternalP; }
    uint32_t InternalP() const { return m_InternalP; }
    uint32_t& MaxSampleRate() { return m_MaxSampleRate; }
    uint32_t MaxSampleRate() const { return m_MaxSampleRate; }
    uint32_t& TotalInputs() { return m_TotalInputs; }
    uint32_t TotalInputs() const { return m_TotalInputs; }
    uint32_t& SideChainInputs() { return m_SideChainInputs; }
    uint32_t SideChainInputs() const { return m_SideChainInputs; }
    uint32_t& Outputs() { return m_Outputs; }
    uint32_t Outputs() const { return m_Outputs; }
    // TotalInputs - SideChainInputs with a side chain, else 0.
    uint32_t MainInputs() const { return m_SideChainInputs != 0 ? m_TotalInputs - m_SideChainInputs : 0; }
    std::vector<SExternBuffDesc>& ExternBuffDescs() { return m_ExternBuffs; }
    const std::vector<SExternBuffDesc>& ExternBuffDescs() const { return m_ExternBuffs; }
    std::vector<int32_t>& CyclesList() { return m_Cycles; }
    const std::vector<int32_t>& CyclesList() const { return m_Cycles; }
    int16_t& IdleResID_() { return m_IdleResID; }
    int16_t IdleResID_() const { return m_IdleResID; }
    uint32_t& IdleInternalP() { return m_IdleInternalP; }
    uint32_t IdleInternalP() const { return m_IdleInternalP; }
    bool& HasMIDIInput() { return m_HasMIDIInput; }
    bool HasMIDIInput() const { return m_HasMIDIInput; }

private:
    void ReadCanRunOn(const XML::CXMLElement* element);

    ZCFourCC m_ResType;
    int16_t m_ResID = 0;
    ZCFixedString<63> m_FunctionName;
    int32_t m_Family = eNoProcessorFamily;
    uint32_t m_InternalX = 0, m_InternalY = 0, m_InternalP = 0, m_MaxSampleRate = 0;
    uint32_t m_TotalInputs = 0, m_SideChainInputs = 0, m_Outputs = 0;
    std::vector<SExternBuffDesc> m_ExternBuffs;
    std::vector<int32_t> m_Cycles;
    int16_t m_IdleResID = 0;
    uint32_t m_IdleInternalP = 0;
    bool m_HasMIDIInput = false;
};

} // namespace ProcessMemory
TOLVA_END_NAMESPACE
