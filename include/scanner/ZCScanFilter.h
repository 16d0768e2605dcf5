#pragma once
// Which components a scan accepts: component types and sub-types,
// affiliations in priority order, version ranges, where the plug-in folder
// is and how deep folders are searched.
#include "component/TolvaComponentInfo.h"
#include "component/ZCVersion.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TBitVector.h"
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

namespace ZSC {

class TOLVA_API ZCScanFilter : public CXMLable {
public:
    using FourCCVec = std::vector<ZCFourCC>;

    ZCScanFilter();
    ZCScanFilter(const ZCScanFilter& other) = default;
    ZCScanFilter& operator=(const ZCScanFilter& other) = default;
    ~ZCScanFilter() override;

    // The "ScanFilter" XML resource of that id; 0 or the loading error.
    int ReadFromResource(ZTResContainerType* container, int16_t id);
    // -1002 when the path is no file.
    int ReadFromXMLFile(const FM::ZCStPath& path);
    // List elements are found at any depth; absent elements leave fields.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;

    // Sets reason 13 (type) or 14 (sub-type) when it answers false.
    bool IsAllowed(const TolvaComponentInfo& info, TBitVector<unsigned>& reasons) const;
    // 0, or -8018 at the first bound the versions miss (bounds inclusive).
    int IsCompatibleVersion(const TolvaComponentInfo& info) const;
    int IsZPAPICompatibleVersion(const TolvaComponentInfo& info) const;
    // 0 with the found affiliation stored in the descriptor, or -8019.
    int IsPluginAffiliated(RM::ZCResContainerUser& user, TolvaComponentInfo& info) const;
    int IsPluginZPAPIAffiliated(RM::ZCResContainerUser& user, TolvaComponentInfo& info) const;
    // The codes of the plug-in's "Affiliations" resource (id 1), comma separated.
    static int GetAllAffiliationsFromPlugin(RM::ZCResContainerUser& user, FourCCVec& codes);
    // The same over the resource's bytes.
    static void ParseAffiliations(const void* bytes, std::size_t size, FourCCVec& codes);

    const FourCCVec& GetComponentTypeVector() const { return m_ComponentTypes; }
    void AddComponentType(ZCFourCC type);
    void RemoveComponentType(ZCFourCC type);
    bool HasComponentType(ZCFourCC type) const;
    const FourCCVec& GetSubComponentVector() const { return m_SubComponents; }
    void AddSubcomponent(ZCFourCC subType);
    const FourCCVec& GetAffiliationVector() const { return m_Affiliations; }
    void AddAffiliation(ZCFourCC affiliation);

    const ZCVersion& GetMinAllowedInternalVersion() const { return m_MinInternal; }
    void SetMinAllowedInternalVersion(const ZCVersion& v) { m_MinInternal = v; }
    const ZCVersion& GetMaxAllowedInternalVersion() const { return m_MaxInternal; }
    void SetMaxAllowedInternalVersion(const ZCVersion& v) { m_MaxInternal = v; }
    const ZCVersion& GetMinAllowedAPIVersion() const { return m_MinAPI; }
    void SetMinAllowedAPIVersion(const ZCVersion& v) { m_MinAPI = v; }
    const ZCVersion& GetMaxAllowedAPIVersion() const { return m_MaxAPI; }
    void SetMaxAllowedAPIVersion(const ZCVersion& v) { m_MaxAPI = v; }

    const ZCFixedString<63>& GetPluginFolderIndicator() const { return m_FolderIndicator; }
    void SetPluginFolderIndicator(const char* indicator) { m_FolderIndicator = indicator; }
    const ZCFixedString<63>& GetBranchName() const { return m_BranchName; }
    uint32_t GetFolderSearchDepth() const { return m_SearchDepth; }
    void SetFolderSearchDepth(uint32_t depth) { m_SearchDepth = depth; }
    int16_t GetPrivateScanViewResID() const { return m_ScanViewResID; }
    void SetPrivateScanViewResID(int16_t id) { m_ScanViewResID = id; }
    bool ShouldGetScanFromRedis() const { return m_ScanFromRedis; }
    bool GetCheckInternalVersions() const { return m_CheckInternalVersions; }
    void SetCheckInternalVersions(bool check) { m_CheckInternalVersions = check; }
    bool ShouldDisplayPluginsLocateDialog() const { return m_DisplayLocateDialog; }
    bool GetLinuxProcessCode64Required() const { return m_LinuxProcessCode64Required; }
    void SetLinuxProcessCode64Required(bool required) { m_LinuxProcessCode64Required = required; }

private:
    FourCCVec m_ComponentTypes;
    FourCCVec m_SubComponents;
    FourCCVec m_Affiliations;
    ZCVersion m_MinInternal;
    ZCVersion m_MaxInternal;
    ZCVersion m_MinAPI;
    ZCVersion m_MaxAPI;
    ZCFixedString<63> m_FolderIndicator;
    ZCFixedString<63> m_BranchName;
    uint32_t m_SearchDepth = 0;
    int16_t m_ScanViewResID = 1004;
    bool m_ScanFromRedis = false;
    bool m_CheckInternalVersions = true;
    bool m_DisplayLocateDialog = true;
    bool m_LinuxProcessCode64Required = false;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
