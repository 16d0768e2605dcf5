#pragma once
// Lists of component descriptors, the identity key of a component (vendor and
// sub-type), the expansion of one bundle into its components, and the channel
// layout marks of component names.
#include "component/TolvaComponentInfo.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace RM {
class ZCResContainerUser;
}

class TOLVA_API ZCPluginUniqueID {
public:
    ZCPluginUniqueID();
    explicit ZCPluginUniqueID(const TolvaComponentInfo& info);
    ZCPluginUniqueID(ZCFourCC subType, const char* vendor);
    ZCPluginUniqueID(const ZCPluginUniqueID& other) = default;
    ZCPluginUniqueID& operator=(const ZCPluginUniqueID& other) = default;

    bool IsDefault() const { return m_SubType.Value() == ZCFourCC::kAnyCode; }
    // '????' and an empty vendor, unlike the default construction.
    void clear();
    void setComponentSubType(ZCFourCC subType) { m_SubType = subType; }
    void setVendor(const char* vendor) { m_Vendor = vendor; }
    ZCFourCC getComponentSubType() const { return m_SubType; }
    const ZCFixedString<63>& getVendorName() const { return m_Vendor; }

    bool operator==(const ZCPluginUniqueID& other) const;
    bool operator!=(const ZCPluginUniqueID& other) const { return !(*this == other); }
    // By sub-type as an unsigned number, then vendor bytes as unsigned.
    bool operator<(const ZCPluginUniqueID& other) const;

private:
    ZCFourCC m_SubType;
    ZCFixedString<63> m_Vendor;
};

class TOLVA_API ZCTolvaComponentInfoList : public CXMLable {
public:
    using VecType = std::vector<TolvaComponentInfo>;
    static constexpr unsigned kNotFound = 0xFFFFFFFFu;

    ZCTolvaComponentInfoList() = default;
    ZCTolvaComponentInfoList(const ZCTolvaComponentInfoList& other) = default;
    ZCTolvaComponentInfoList& operator=(const ZCTolvaComponentInfoList& other) = default;
    ~ZCTolvaComponentInfoList() override;

    // Appends a copy.
    void Add(const TolvaComponentInfo& info);
    // Copies of the other list go before the existing descriptors.
    void Add(const ZCTolvaComponentInfoList& other);
    void Clear() { m_Vec.clear(); }
    bool Empty() const { return m_Vec.empty(); }
    unsigned GetNumComponents() const { return static_cast<unsigned>(m_Vec.size()); }

    // No range check: the index must be below the count.
    TolvaComponentInfo& GetTolvaComponentInfo(unsigned index) { return m_Vec[index]; }
    const TolvaComponentInfo& GetTolvaComponentInfo(unsigned index) const { return m_Vec[index]; }
    // The first with both codes; -8006 when there is none.
    int GetTolvaComponentInfo(ZCFourCC type, ZCFourCC subType, TolvaComponentInfo& out) const;
    // kNotFound when there is none.
    unsigned GetTolvaComponentIndex(ZCFourCC subType) const;
    unsigned GetTolvaComponentIndexByID(const ZCPluginUniqueID& id) const;

    // Removes every descriptor of the type; answers how many.
    unsigned FilterOut(ZCFourCC type);
    void RemoveSubComponentInfo(ZCFourCC subType);
    void RemoveTolvaComponentInfo(unsigned index);
    // Stable, by short name, then sub-type, then type.
    void Sort();
    void AddMonoStereoToNames();
    void AdjustToMorrow(ZCFourCC type, int offset, const char* suffix);

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;

    VecType& GetCompInfoVec() { return m_Vec; }
    const VecType& GetCompInfoVec() const { return m_Vec; }
    VecType::iterator begin() { return m_Vec.begin(); }
    VecType::iterator end() { return m_Vec.end(); }
    VecType::const_iterator begin() const { return m_Vec.begin(); }
    VecType::const_iterator end() const { return m_Vec.end(); }

private:
    VecType m_Vec;
};

// Appends the channel layout (" Mono", " Stereo/Quad", " [M/S]", ...) as far
// as the name's room allows.
TOLVA_API void AddMonoStereoToPluginName(ZCFixedStringBase& name, unsigned inputs, unsigned outputs);

class TOLVA_API SubCompTypeScanner {
public:
    explicit SubCompTypeScanner(const TolvaComponentInfo& bundleInfo) : m_Info(bundleInfo) {}

    // One descriptor per sub-type and listed type of the bundle's process
    // description ("ProcessXML" 1001); feature flags from the preferences.
    int BuildSubComponentList(RM::ZCResContainerUser& user, std::vector<TolvaComponentInfo>& out) const;

    const TolvaComponentInfo& GetInfo() const { return m_Info; }

private:
    TolvaComponentInfo m_Info;
};

TOLVA_END_NAMESPACE
