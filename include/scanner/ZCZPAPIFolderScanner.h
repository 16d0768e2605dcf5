#pragma once
// The scanner of plug-ins built on the plug-in API, by any vendor: one
// bundle, one component, described from the bundle's information resource.
#include "scanner/ZCPluginFolderScanner.h"

TOLVA_BEGIN_NAMESPACE
namespace RM {
class ZCResContainerUser;
}
namespace ZSC {

class TOLVA_API ZCZPAPIFolderScanner : public ZCPluginFolderScanner {
public:
    explicit ZCZPAPIFolderScanner(const char* name);
    ZCZPAPIFolderScanner(const ZCZPAPIFolderScanner& other) = default;
    ~ZCZPAPIFolderScanner() override;

    int GetAvailableComponentsFromFilePath(ZCScannedFile& file) override;
    // No prescan road: -25.
    int GetAvailableComponentsFromPrescanResource(ZCScannedFile& file) override;
    ZCFixedString<31> GetPluginScannerInfo() const override;
    PluginShellType GetPluginShellType() const override;

    int MyKindOfZPAPI(RM::ZCResContainerUser& user, TolvaComponentInfo& info, TBitVector<unsigned int>& reasons);

protected:
    int IsScanFilterValid() override;
    int CreateListOfPluginsToScan(PathVec& candidates) override;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
