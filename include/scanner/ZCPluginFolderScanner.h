#pragma once
// The base of the scanners that look at one plug-in folder at a time: lists
// the folder's candidates, asks the subclass for each file's components,
// applies the folder's own scan view and merges into the caller's results.
#include "component/TolvaComponentInfo.h"
#include "files/ZCStPath.h"
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "scanner/ZCPluginDiskScannerResults.h"
#include "scanner/ZCScanFilter.h"
#include "scanner/ZCScanViewSpec.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

class TOLVA_API ZCPluginFolderScanner {
public:
    using PathVec = std::vector<FM::ZCStPath>;

    explicit ZCPluginFolderScanner(const char* name);
    ZCPluginFolderScanner(const ZCPluginFolderScanner& other) = default;
    ZCPluginFolderScanner& operator=(const ZCPluginFolderScanner& other) = default;
    virtual ~ZCPluginFolderScanner();

    virtual int BeforeScan();
    virtual int ScanFolderForComponents(ZCPluginDiskScannerResults& results);
    virtual int ScanFolderForPluginFiles(ZCPluginDiskScannerResults& results);
    virtual int ScanOnePluginForComponents(ZCPluginDiskScannerResults& results, const FM::ZCStPath& path);
    virtual int GetAvailableComponentsFromFilePath(ZCScannedFile& file) = 0;
    virtual int GetAvailableComponentsFromPrescanResource(ZCScannedFile& file) = 0;
    // Base: -1, so no file is taken.
    virtual int MyKindOfPluginFile(TolvaComponentInfo& info, TBitVector<unsigned int>& reasons);
    virtual int AfterScan();
    // Each folder in order through the service; at the first failure the
    // records this call added are removed and that code is answered.
    virtual int GetScanFromFendor(ZCPluginDiskScannerResults& results, const std::vector<FM::ZCStPath>& folders);
    virtual ZCFixedString<31> GetPluginScannerInfo() const = 0;
    virtual PluginShellType GetPluginShellType() const = 0;
    virtual const ZCFixedString<63>& GetScannerName() const { return m_ScannerName; }

    bool GetIgnoreOtherFolders() const { return m_IgnoreOtherFolders; }
    void SetIgnoreOtherFolders(bool ignore) { m_IgnoreOtherFolders = ignore; }
    const FM::ZCStPath& GetPluginFolderPath() const { return m_PluginFolderPath; }
    void SetPluginFolderPath(const FM::ZCStPath& path) { m_PluginFolderPath = path; }
    const ZCScanViewSpec& GetScanViewSpecForFolder() const { return m_ScanViewSpec; }
    const ZCScanFilter& GetPluginScanFilterForFolder() const { return m_PluginScanFilter; }
    void SetPluginScanFilterForFolder(const ZCScanFilter& filter) { m_PluginScanFilter = filter; }
    void SetIgnorePrescanResource(bool ignore) { m_IgnorePrescanResource = ignore; }
    bool GetIgnorePrescanResource() const { return m_IgnorePrescanResource; }
    const ZCFixedString<15>& GetScanViewFileTag() const { return m_ScanViewFileTag; }
    bool SupportsFendorScan() const { return m_SupportsFendorScan; }

protected:
    // The filter checks, each failure printed; the component types are
    // checked only when asked.
    int CheckScanFilter(bool withComponentTypes) const;
    virtual int BeforeScanFolder();
    virtual int IsScanFilterValid();
    virtual int CreateListOfPluginsToScan(PathVec& candidates) = 0;
    // Base: the folder's scan view.
    virtual int AfterScanFolder(ZCPluginDiskScannerResults& results);

    // The bundles of the plug-in folder down to the filter's search depth.
    int ListBundlesToScan(PathVec& candidates) const;

    bool m_IgnoreOtherFolders = false;
    FM::ZCStPath m_PluginFolderPath;
    ZCScanViewSpec m_ScanViewSpec;
    ZCScanFilter m_PluginScanFilter;
    bool m_IgnorePrescanResource = true;
    ZCFixedString<15> m_ScanViewFileTag;
    bool m_SupportsFendorScan = false;
    ZCFixedString<63> m_ScannerName;

private:
    int ScanFolderBody(ZCPluginDiskScannerResults& results, bool components);
    void ScanOneFile(ZCScannedFile& file);
};

} // namespace ZSC
TOLVA_END_NAMESPACE
