#pragma once
// The scan cache in Redis: results of plug-in scans and scan views kept
// through a Redis client, read back per folder, a table of the folder that
// holds the newest version of each component, and the drop of files whose
// components are newer elsewhere. The keys outlive the connection.
#include "component/TolvaComponentInfo.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "scanner/ZCPluginDiskScannerResults.h"
#include "scanner/ZCScanViewSpec.h"

#include <map>
#include <set>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Redis {

class ZCRedisClient;

class TOLVA_API ZCTolvaPluginRedisScanner : public ZUValidatable {
public:
    using ZTFolderVec = std::vector<ZCFixedString<1023>>;
    using ZTCrossVersionTable = std::map<ZCFixedString<511>, ZCFixedString<63>>;

    static const char kFoldersTable[];   // "tl:scan:folders_table"
    static const char kResults[];        // "tl:scan:results"
    static const char kComponentTable[]; // "tl:scan:component_table"
    static const char kScanViews[];      // "tl:scan:scan_views"

    // The client is not owned.
    explicit ZCTolvaPluginRedisScanner(ZCRedisClient* client);
    ZCTolvaPluginRedisScanner(const ZCTolvaPluginRedisScanner& other);
    ZCTolvaPluginRedisScanner& operator=(const ZCTolvaPluginRedisScanner& other);
    ~ZCTolvaPluginRedisScanner() override;

    // A new folder id for the (lower-cased) path, written at once. The text
    // lives in this object until its next call; null when not valid.
    const char* AddAdditionalFolderToFolderTable(const char* folderPath);

    // Every operation below answers -21001 at once when the object is not
    // valid; writers answer -1012 for a file without a path and -21001 when
    // no folder id could be made, the rest 0.
    int WriteScanToRedis(const ZSC::ZCPluginDiskScannerResults& results);
    int WriteScannedFile(const ZSC::ZCScannedFile& file, const char* resultsKey);
    // Only pushes the component's fields onto the connection's stack.
    int WriteComponentInfo(const TolvaComponentInfo& component);
    int WriteComponentCrossVersionTable(const ZSC::ZCPluginDiskScannerResults& results);
    int WriteScanViewToRedis(const ZSC::ZCScanViewSpec& view);

    // Appends the cached files of each folder; stale files are dropped from
    // the cache. No folder id is created.
    int GetScanFromRedis(ZSC::ZCPluginDiskScannerResults& results, const ZTFolderVec& folders);
    // Appends to the view's lists without clearing them.
    int GetScanViewFromRedis(ZSC::ZCScanViewSpec& view);
    int GetScanViewsListFromRedis(std::set<ZCFixedString<255>>& paths);
    int GetComponentCrossVersionTableFromRedis(ZTCrossVersionTable& table);
    // Removes files whose first component's table entry is missing or names
    // another folder; files without components stay.
    int FilterScanResultsByFolder(ZSC::ZCPluginDiskScannerResults& results);

protected:
    bool IsValidSelf() const override;

private:
    // The folder id of a path: read, and made when missing and asked for.
    ZCFixedString<63> FolderID(const char* folderPath, bool create);

    ZCRedisClient* mClient;
    ZCFixedString<63> mNewFolderID;
};

// Redis glob pattern of a literal text: "\", "*", "?", "[" and "]" escaped.
TOLVA_API ZCFixedString<1023> EscapeRedisGlob(const char* text);

} // namespace Redis
TOLVA_END_NAMESPACE
