#pragma once
// The scanner of the maker's own plug-in bundles: each bundle lists its
// components, either through its resources or through a prescan document.
#include "scanner/ZCPluginFolderScanner.h"

TOLVA_BEGIN_NAMESPACE
namespace RM {
class ZCResContainerUser;
}
namespace ZSC {

class TOLVA_API ZCTolvaPluginFolderScanner : public ZCPluginFolderScanner {
public:
    explicit ZCTolvaPluginFolderScanner(const char* name);
    ZCTolvaPluginFolderScanner(const ZCTolvaPluginFolderScanner& other) = default;
    ~ZCTolvaPluginFolderScanner() override;

    int BeforeScan() override;
    int GetAvailableComponentsFromFilePath(ZCScannedFile& file) override;
    int GetAvailableComponentsFromPrescanResource(ZCScannedFile& file) override;
    int MyKindOfPluginFile(TolvaComponentInfo& info, TBitVector<unsigned int>& reasons) override;
    ZCFixedString<31> GetPluginScannerInfo() const override;
    PluginShellType GetPluginShellType() const override;

    int MyKindOfPlugin(RM::ZCResContainerUser& user, TolvaComponentInfo& info, TBitVector<unsigned int>& reasons);
    bool MyKindOfComponent(const TolvaComponentInfo& info, TBitVector<unsigned int>& reasons);
    // Sets the virtual-instrument flag from the filtered algorithm description.
    int ReadAlgXML(TolvaComponentInfo& info, RM::ZCResContainerUser& user);

protected:
    int CreateListOfPluginsToScan(PathVec& candidates) override;
    virtual bool MyKindOfComponentSelf(const TolvaComponentInfo& info, TBitVector<unsigned int>& reasons);
};

} // namespace ZSC
TOLVA_END_NAMESPACE
