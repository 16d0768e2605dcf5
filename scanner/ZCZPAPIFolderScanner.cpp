/*
 * Scans bundles of the ZPAPI kind, where the whole bundle counts as a single component.
 * GetAvailableComponentsFromFilePath opens the container, lets MyKindOfZPAPI judge it and, if that
 * returns eNoErr, completes the file's own record and adds it to the component list. Reasons for
 * rejection gather in the same ZCScannedFile. There is no prescan road here, so the components
 * come from the file road alone.
 */
#include "scanner/ZCZPAPIFolderScanner.h"

#include "files/FMBundles.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"

#include <cstring>
#include <iostream>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

constexpr int kNoComponentInfo = -8001;
constexpr ZCFourCC kZPAPICode("ZPPI");

// Keeps an invalid container from being reported as eNoErr when it carries no error code of its
// own.
int ContainerError(const RM::ZCStResContainer& container)
{
    return container.GetError() != eNoErr ? container.GetError() : eGenericErr;
}

} // namespace

ZCZPAPIFolderScanner::ZCZPAPIFolderScanner(const char* name) : ZCPluginFolderScanner(name)
{
    // Assigned in the body because the member belongs to the base class and cannot stand in this
    // constructor's initializer list.
    m_ScanViewFileTag = "ZPAPI";
}

ZCZPAPIFolderScanner::~ZCZPAPIFolderScanner() = default;

// Answers eNotImplemented without touching the file record.
int ZCZPAPIFolderScanner::GetAvailableComponentsFromPrescanResource(ZCScannedFile&)
{
    return eNotImplemented;
}

ZCFixedString<31> ZCZPAPIFolderScanner::GetPluginScannerInfo() const
{
    return ZCFixedString<31>("ZPAPIScannerInfo");
}

PluginShellType ZCZPAPIFolderScanner::GetPluginShellType() const
{
    return eZPAPIShell;
}

int ZCZPAPIFolderScanner::CreateListOfPluginsToScan(PathVec& candidates)
{
    return ListBundlesToScan(candidates);
}

// The same checks without the component types, which plug-in-API bundles
// do not filter on.
int ZCZPAPIFolderScanner::IsScanFilterValid()
{
    return CheckScanFilter(false);
}

// Runs the checks in order and stops at the first that fails: info resource, affiliation,
// versions, 64-bit Linux folder, compatible version. Besides the return code the caller has to
// look at reasons, since the platform check can set one and still return eNoErr.
int ZCZPAPIFolderScanner::MyKindOfZPAPI(RM::ZCResContainerUser& user, TolvaComponentInfo& info,
                                        TBitVector<unsigned int>& reasons)
{
    const ZCFixedString<255> leaf = info.pluginFilePath.GetLeaf();
    const int result = Detail::NoThrowCode([&] {
        ZTResContainerType** handle = user.ResourceContainer();
        // A null handle and a null container behind it are folded into one null pointer, which
        // both lookups below treat as a missing resource.
        ZTResContainerType* container = handle ? *handle : nullptr;
        // InfoXML 1001 is tried first and Xinf 1001 second. The key that was found is kept,
        // because the version read further down uses it: a bundle with only Xinf has its versions
        // read from there.
        ZCResKey key("InfoXML", 1001);
        if (!container || !RM::DoesResourceExist(container, key)) {
            key = ZCResKey("Xinf", 1001);
            if (!container || !RM::DoesResourceExist(container, key)) {
                reasons.Set(eScanNotAZPAPI);
                if (Tracing(2))
                    std::cout << "No InfoXML resource in " << leaf << std::endl;
                return kNoComponentInfo;
            }
        }
        int code = m_PluginScanFilter.IsPluginZPAPIAffiliated(user, info);
        if (code != eNoErr) {
            reasons.Set(eScanNotAffiliatedReason);
            if (Tracing(2))
                std::cout << "IsPluginAffiliated failed " << leaf << std::endl;
            return code;
        }
        code = GetZPAPIVersionsFromXInfResource(user, key, info);
        if (code != eNoErr) {
            reasons.Set(eScanNoVersionFound);
            if (Tracing(2))
                std::cout << "GetPluginVersions failed " << leaf << std::endl;
            return code;
        }
        // strcmp gives zero for equal names, so the condition holds for every vendor except the
        // one named here, whose bundles skip the folder check. The check also needs the filter to
        // require 64-bit Linux code.
        if (m_PluginScanFilter.GetLinuxProcessCode64Required() && std::strcmp(info.vendorName.c_str(), "Tolva Audio")) {
            FM::ZCStPath bundle;
            code = RM::GetContainerPath(container, bundle);
            if (code != eNoErr) {
                reasons.Set(eScanIncompatiblePlatform);
                return code;
            }
            FM::ZCStPath linux64;
            code = FM::GetPathToBundleLinux64Folder(bundle, linux64);
            if (code != eNoErr || !linux64.IsFolder()) {
                // Still listed, rejected by the platform reason alone.
                reasons.Set(eScanIncompatiblePlatform);
                // Two cases end here. If the path could not be obtained, code is an error and the
                // bundle is rejected. If the path was obtained but is no folder, code is eNoErr:
                // the caller adds the component with the platform reason set, and the version
                // check below is not reached.
                return code;
            }
        }
        if (m_PluginScanFilter.IsZPAPICompatibleVersion(info) != eNoErr) {
            reasons.Set(eScanIncompatibleInternalVersion);
            if (Tracing(2))
                std::cout << "m_PluginScanFilter.IsZPAPICompatibleVersion failed " << leaf << std::endl;
            // The filter's answer is only compared with eNoErr; callers get this fixed code
            // instead of the filter's own.
            return eScanIncompatibleVersion;
        }
        if (Tracing(2))
            std::cout << "MyKindOfZPAPI OK " << leaf << std::endl;
        return eNoErr;
    });
    // Sits outside the lambda so that each of its many returns is traced by one statement.
    if (Tracing(1))
        std::cout << "retVal = " << result << "; " << leaf << std::endl;
    return result;
}

// A bundle that cannot be opened gets eScanNotABundle; one that MyKindOfZPAPI turns down already
// carries its reason. In both cases nothing is added to m_Components.
int ZCZPAPIFolderScanner::GetAvailableComponentsFromFilePath(ZCScannedFile& file)
{
    const ZCFixedString<255> leaf = file.m_Info.pluginFilePath.GetLeaf();
    return Detail::NoThrowCode([&] {
        if (Tracing(1))
            std::cout << "Scanning " << leaf << std::endl;
        RM::ZCStResContainer container(file.m_Info.pluginFilePath);
        if (!container.IsValid()) {
            file.m_Reasons.Set(eScanNotABundle);
            if (Tracing(1))
                std::cout << leaf << " is not a resource container" << std::endl;
            return ContainerError(container);
        }
        const int code = MyKindOfZPAPI(container, file.m_Info, file.m_Reasons);
        if (code != eNoErr) {
            if (Tracing(2)) {
                ZCFixedString<1023> text;
                ScanRejectReasonsToText(file.m_Reasons, text);
                std::cout << leaf << " rejected by MyKindOfZPAPI because: " << text << std::endl;
            }
            return code;
        }
        // The record must be complete before Add, since the file's own info serves as the
        // component. Type and subtype both get the code ZPPI, and the short name comes from the
        // file path rather than from the bundle's resources.
        file.m_Info.PluginType = eZPAPIShell;
        file.m_Info.componentType = kZPAPICode;
        file.m_Info.componentSubType = kZPAPICode;
        file.m_Info.shortName = file.m_Info.pluginFilePath.GetBase().c_str();
        file.m_Components.Add(file.m_Info);
        if (Tracing(1))
            std::cout << leaf << " accepted by MyKindOfZPAPI" << std::endl;
        return eNoErr;
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
