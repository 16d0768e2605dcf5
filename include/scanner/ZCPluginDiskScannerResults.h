#pragma once
// What a scan found: one record per file looked at (its descriptor, why it
// was rejected, its components and declared affiliations), the texts of the
// reject reasons, and the report "LastScanResults.xml".
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "scanner/ZCTolvaComponentInfoList.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

// Reason bits of a rejected file.
enum EScanRejectReason : unsigned {
    eScanNotRejected = 0,
    eScanNotABundle = 2,
    eScanNotAPlugin = 3,
    eScanCorruptPlugin = 4,
    eScanNotAffiliatedReason = 5,
    eScanNoVersionFound = 6,
    eScanIncompatibleInternalVersion = 7,
    eScanIncompatiblePlatform = 12,
    eScanNoCompatibleHardware = 13,
    eScanNoCompatibleSubComponent = 14,
    eScanNotAZPAPI = 15,
    eScanViewIncludeFilter = 18,
    eScanViewExcludeFilter = 19,
    eScanViewExcludeGUIDFilter = 20,
};

TOLVA_API void ScanRejectReasonText(unsigned code, ZCFixedStringBase& out);
// Appends "[text]" per set bit 0..21, blank separated.
TOLVA_API void ScanRejectReasonsToText(const TBitVector<unsigned int>& reasons, ZCFixedStringBase& out);

class TOLVA_API ZCScannedFile {
public:
    ZCScannedFile() = default;
    explicit ZCScannedFile(const FM::ZCStPath& path);
    ZCScannedFile(const ZCScannedFile& other) = default;
    ZCScannedFile& operator=(const ZCScannedFile& other) = default;

    void Clear();
    unsigned GetNumComponents() const { return m_Components.GetNumComponents(); }
    bool IsRejected() const { return m_Reasons.Value() != 0; }

    TolvaComponentInfo m_Info;
    TBitVector<unsigned int> m_Reasons;
    ZCTolvaComponentInfoList m_Components;
    std::vector<ZCFourCC> m_Affiliations;
};

class TOLVA_API ZCPluginDiskScannerResults {
public:
    using FileVec = std::vector<ZCScannedFile>;

    ZCPluginDiskScannerResults() = default;
    ZCPluginDiskScannerResults(const ZCPluginDiskScannerResults& other) = default;
    ZCPluginDiskScannerResults(ZCPluginDiskScannerResults&& other) noexcept = default;
    ZCPluginDiskScannerResults& operator=(const ZCPluginDiskScannerResults& other) = default;
    ZCPluginDiskScannerResults& operator=(ZCPluginDiskScannerResults&& other) noexcept = default;

    void Clear();
    // Removes the files whose reasons share a bit with the mask; 0.
    int FilterOut(TBitVector<unsigned int> mask);
    // Components of the used files only.
    unsigned GetNumComponents() const;
    unsigned GetNumRejectedFiles() const;
    unsigned GetNumUsedFiles() const;
    // Appends the used files' components in scan order; 0.
    int GetComponentInfoList(ZCTolvaComponentInfoList& list) const;
    // The first component's external version cut to four characters, or "ERR".
    ZCFixedString<63> GetPluginsVersion(unsigned parts) const;

    XML::CXMLElement* RejectedPluginListToXML(XML::CXMLElement* element) const;
    XML::CXMLElement* ReportScanResultsToXML(XML::CXMLElement* element) const;
    // "Logs/<application base name>/LastScanResults.xml" on the desktop;
    // nothing is written when the report cannot be made.
    int ReportScanResultsToLogs() const;

    FileVec& GetFiles() { return m_Files; }
    const FileVec& GetFiles() const { return m_Files; }
    TBitVector<unsigned int>& GetReasons() { return m_Reasons; }
    const TBitVector<unsigned int>& GetReasons() const { return m_Reasons; }

private:
    FileVec m_Files;
    TBitVector<unsigned int> m_Reasons;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
