#pragma once
// The process-code descriptions of one component, selected and layered from
// the module's two "ProcessXML" resources, and the questions the algorithm
// and the host ask about them.
#include "component/CProcCodeDesc.h"
#include "component/SProcessorSpec.h"
#include "component/TolvaComponentInfo.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace RM {
class ZCResContainerUser;
}

class TOLVA_API CProcessCodeManager : public CXMLable {
public:
    CProcessCodeManager() = default;
    // Copies only the descriptions and the resource-id base.
    CProcessCodeManager(const CProcessCodeManager& other);
    CProcessCodeManager& operator=(const CProcessCodeManager& other);
    ~CProcessCodeManager() override;
    bool operator==(const CProcessCodeManager& other) const;

    // Reads "ProcessXML" 1000 and 1001 (both required), drops elements
    // meant for other systems and selects the component's descriptions.
    int ReadProcCodeDescForComponent(TolvaComponentInfo& info, RM::ZCResContainerUser& user);
    // Takes what it uses out of the two trees; appends to the descriptions.
    // Nothing happens when second is not valid.
    int ReadProcCodeDescForComponentFromXMLTrees(TolvaComponentInfo& info, XML::CXMLElement& first,
                                                 XML::CXMLElement& second);

    void FixCodeNum(int16_t resID, int code);
    void FixIdleCodeNum(int16_t idleResID, int code);
    bool CanRunOnSpecificProcessor(const SProcessorSpec& wanted, SProcessorSpec& found) const;
    bool FindWeakestProcessor(SProcessorSpec& weakest) const;
    bool GetDSPReqResForSpecificProcessor(const SProcessorSpec& processor, ProcessMemory::SDSPReqRes& out) const;
    // A stored name, or "tlExtMem_<type>_<sub-type>_<index>".
    void GetExternalMemoryName(unsigned index, ZCFixedStringBase& name) const;
    void SetExternalMemoryName(unsigned index, const char* name);

    // The manager's own form: "resBase" and one "ProcessCodeDescription" per
    // description; reading appends.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;

    std::vector<ProcessMemory::CProcCodeDesc>& ProcCodeDescs() { return m_Descs; }
    const std::vector<ProcessMemory::CProcCodeDesc>& ProcCodeDescs() const { return m_Descs; }
    int16_t GetResBase() const { return m_ResBase; }
    void SetResBase(int16_t base) { m_ResBase = base; }
    const TolvaComponentInfo& GetComponentInfo() const { return m_Info; }

private:
    std::vector<ProcessMemory::CProcCodeDesc> m_Descs;
    int16_t m_ResBase = 0;
    TolvaComponentInfo m_Info;
    std::map<uint32_t, ZCFixedString<1023>> m_ExternalNames;
};

// Code texts where "?" in either text matches any one character; both texts
// must have the same length.
TOLVA_API bool MatchCodeTextWithWildcards(const char* pattern, const char* text);

TOLVA_END_NAMESPACE
