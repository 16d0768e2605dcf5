#pragma once
// The scan driver of a host shell: finds the scan view, turns its folder
// texts into folders, scans them through a folder scanner (or lets the
// local service list them), filters by the view and hands every component
// found to the host, one call each. The owner below picks the plain driver
// or the dialog-driven one.
#include "component/TolvaComponentInfo.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "scanner/ZCPluginDiskScannerResults.h"
#include "scanner/ZCPluginFolderScanner.h"
#include "scanner/ZCScanFilter.h"
#include "scanner/ZCScanViewSpec.h"
#include "scanner/ZCTolvaComponentInfoList.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CMapNames;
}
namespace ZSC {

// Called once per component found: the host's pointer, the component and
// the container of its plug-in file (open only during the call).
using ZTSubComponentWasRegisteredFunc = void (*)(void* user, TolvaComponentInfo& info, ZTResContainerType* container);

class TOLVA_API ZCPluginScannerWithScanView {
public:
    using PathVec = std::vector<FM::ZCStPath>;

    // The container, the folder scanner and the notification's user pointer
    // must outlive the driver. The filter is read from the container's
    // "ScanFilter" resource of that id.
    ZCPluginScannerWithScanView(ZTResContainerType* container, ZCPluginFolderScanner& scanner, int16_t id);
    ZCPluginScannerWithScanView(const ZCPluginScannerWithScanView&) = delete;
    ZCPluginScannerWithScanView& operator=(const ZCPluginScannerWithScanView&) = delete;
    virtual ~ZCPluginScannerWithScanView();

    // The service road when offered, else (or when it fails) the folder
    // road; the host is told of the components only after a good scan.
    virtual int ScanForComponents(ZCPluginDiskScannerResults& results);
    // Appends the accepted components whatever the scan answered.
    virtual int ScanForComponents(ZCTolvaComponentInfoList& list);

    int ScanForComponentsWithFolderScanner(ZCPluginDiskScannerResults& results);
    int ScanForComponentsWithFendorScanner(ZCPluginDiskScannerResults& results);

    int FindAndReadScanView();
    // The first of five candidates read without error; see the source.
    int FindAndReadScanViewFromFile();
    int GetPathToSpecificScanViewFile(FM::ZCStPath& path) const;
    int GetPathToBranchScanViewFile(const char* indicator, FM::ZCStPath& path) const;
    int GetPathToMajorVersionScanViewFile(FM::ZCStPath& path, const char* indicator) const;

    // Always 0; unresolved texts and repeated folders are left out.
    int FilterFoldersBeforeScan();
    // An absolute existing folder, or one beside the host's container;
    // -1002 otherwise.
    int ResolveFolder(const char* text, FM::ZCStPath& path) const;
    int FilterScanResultsByAffiliation(ZCPluginDiskScannerResults& results) const;
    // Only the used files' components that have process code.
    int NotifyHostThatComponentsWereAdded(ZCPluginDiskScannerResults& results);
    int GetScannerPrefs(ZTResContainerType* container);

    void SetSubComponentWasRegisteredFunc(void* user, ZTSubComponentWasRegisteredFunc func);
    void SetPluginScanFilter(const ZCScanFilter& filter) { m_ScanFilter = filter; }
    ZCScanFilter& GetPluginScanFilter() { return m_ScanFilter; }
    void SetScanViewSpec(const ZCScanViewSpec& view) { m_ScanView = view; }
    ZCScanViewSpec& GetScanViewSpec() { return m_ScanView; }
    void SetIgnoreFolderFiltering(bool ignore) { m_IgnoreFolderFiltering = ignore; }
    // The folders of the last resolution, in scan order.
    const PathVec& GetFoldersToScan() const { return m_Folders; }

protected:
    // The host's preferences element of the folder scanner's kind; 0.
    virtual int GetScannerPrefsSelf(XML::CMapNames& names, const char* elementName);

    ZCScanViewSpec m_ScanView;
    PathVec m_Folders;
    ZCScanFilter m_ScanFilter;
    ZTResContainerType* m_Container;
    int16_t m_ResID;
    ZCPluginFolderScanner& m_FolderScanner;
    bool m_IgnoreFolderFiltering = false;
    void* m_NotifyUser = nullptr;
    ZTSubComponentWasRegisteredFunc m_NotifyFunc = nullptr;
};

// Builds the dialog-driven driver when "ForceUseGUIScanner.txt" is in the
// user's maker preferences folder, else the plain one.
class TOLVA_API ZCScannerWithOrWithoutGUI {
public:
    ZCScannerWithOrWithoutGUI(ZTResContainerType* container, ZCPluginFolderScanner& scanner, int16_t id);
    ZCScannerWithOrWithoutGUI(const ZCScannerWithOrWithoutGUI&) = delete;
    ZCScannerWithOrWithoutGUI& operator=(const ZCScannerWithOrWithoutGUI&) = delete;
    ~ZCScannerWithOrWithoutGUI();

    // Null when no driver could be made.
    ZCScanFilter* GetPluginScanFilter();
    ZCPluginScannerWithScanView* GetScanner() const { return m_Scanner; }
    // -7 without a driver.
    int ScanForComponents(ZCTolvaComponentInfoList& list);

private:
    ZCPluginScannerWithScanView* m_Scanner = nullptr;
    // Kept for the layout; the driver holds its own copy.
    [[maybe_unused]] int16_t m_ResID;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
