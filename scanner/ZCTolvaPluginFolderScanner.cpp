/*
 * Opens one plug-in bundle at a time and turns it into a scanned-file record, holding either the
 * accepted components or the reasons for rejection, along with an error code. Two roads lead
 * there. The file road checks the bundle with MyKindOfPlugin, builds its sub-components and puts
 * each through MyKindOfComponent. The prescan road makes the same bundle check but reads the
 * components ready-made from an XML resource. Both fill the caller's ZCScannedFile and ask
 * m_PluginScanFilter what may pass, and both print their progress according to the trace level.
 */
#include "scanner/ZCTolvaPluginFolderScanner.h"

#include "component/CProcessCodeManager.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZCTolvaComponentInfoList.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <iostream>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

// Levels nest: at trace level 2 both Tracing(1) and Tracing(2) hold, at level 1 only the first
// does, and at 0 neither.
bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

const ZCResKey kInfoKey("Xinf", "InfoXML");
const ZCResKey kPrescanKey("Prescan", 1000);
const ZCResKey kAlgKey("AlgXML", 1001);

// Result returned together with eScanNotAPlugin when a bundle has no info resource.
constexpr int kNoComponentInfo = -8001;

// Called once a container is known to be invalid. If it recorded no error of its own, eGenericErr
// takes the place of eNoErr, so that the caller does not report success.
int ContainerError(const RM::ZCStResContainer& container)
{
    return container.GetError() != eNoErr ? container.GetError() : eGenericErr;
}

bool HasResource(RM::ZCResContainerUser& user, const ZCResKey& key)
{
    // The handle is a pointer to a pointer, and either level may be null. Both are tested before
    // the lookup, and a null at either one counts as "resource not there".
    ZTResContainerType** handle = user.ResourceContainer();
    return handle && *handle && RM::DoesResourceExist(*handle, key);
}

void TraceRetVal(int result, const ZCFixedString<255>& leaf)
{
    if (Tracing(1))
        std::cout << "retVal = " << result << "; " << leaf << std::endl;
}

void TraceRejected(const ZCFixedString<255>& leaf, const TBitVector<unsigned int>& reasons)
{
    if (!Tracing(2))
        return;
    ZCFixedString<1023> text;
    ScanRejectReasonsToText(reasons, text);
    std::cout << leaf << " rejected by MyKindOfPlugin because " << text << std::endl;
}

} // namespace

ZCTolvaPluginFolderScanner::ZCTolvaPluginFolderScanner(const char* name) : ZCPluginFolderScanner(name) {}

ZCTolvaPluginFolderScanner::~ZCTolvaPluginFolderScanner() = default;

int ZCTolvaPluginFolderScanner::BeforeScan()
{
    return eNoErr;
}

ZCFixedString<31> ZCTolvaPluginFolderScanner::GetPluginScannerInfo() const
{
    return ZCFixedString<31>("PluginScannerInfo");
}

PluginShellType ZCTolvaPluginFolderScanner::GetPluginShellType() const
{
    return eTolvaPlugin;
}

int ZCTolvaPluginFolderScanner::CreateListOfPluginsToScan(PathVec& candidates)
{
    return ListBundlesToScan(candidates);
}

// The checks form one else-if chain, so the first failure decides: it sets one reason bit and the
// later checks do not run. A bundle without the info resource gets eScanNotAPlugin and -8001, and
// its affiliation is not looked at. The version comparison has to stay behind
// GetPluginVersionsFromXInfResource, which is handed info first.
int ZCTolvaPluginFolderScanner::MyKindOfPlugin(RM::ZCResContainerUser& user, TolvaComponentInfo& info,
                                               TBitVector<unsigned int>& reasons)
{
    const ZCFixedString<255> leaf = info.pluginFilePath.GetLeaf();
    int result = eNoErr;
    if (!HasResource(user, kInfoKey)) {
        reasons.Set(eScanNotAPlugin);
        result = kNoComponentInfo;
        if (Tracing(2))
            std::cout << "No InfoXML resource " << leaf << std::endl;
    } else if ((result = m_PluginScanFilter.IsPluginAffiliated(user, info)) != eNoErr) {
        // The condition above assigns result as it tests it. On failure the filter's own code is
        // returned, and on success result is eNoErr again when the next branch is tried.
        reasons.Set(eScanNotAffiliatedReason);
        if (Tracing(2))
            std::cout << "IsPluginAffiliated failed " << leaf << std::endl;
    } else if ((result = GetPluginVersionsFromXInfResource(user, kInfoKey, info)) != eNoErr) {
        reasons.Set(eScanNoVersionFound);
        if (Tracing(2))
            std::cout << "GetPluginVersions failed " << leaf << std::endl;
    } else if (m_PluginScanFilter.GetCheckInternalVersions() &&
               m_PluginScanFilter.IsCompatibleVersion(info) != eNoErr) {
        // Reached only if the filter asks for internal versions to be checked; otherwise a plug-in
        // passes whatever its version.
        reasons.Set(eScanIncompatibleInternalVersion);
        // The answer of IsCompatibleVersion is compared but not stored, so result still holds
        // eNoErr from the version read and must be given a failure code here.
        result = eScanIncompatibleVersion;
        if (Tracing(2))
            std::cout << "m_PluginScanFilter.IsCompatibleVersion failed " << leaf << std::endl;
    } else if (Tracing(2)) {
        std::cout << "MyKindOfPlugin OK " << leaf << std::endl;
    }
    TraceRetVal(result, leaf);
    return result;
}

// Lighter variant of MyKindOfPlugin that opens the container itself from info.pluginFilePath. It
// checks for the info resource and reads the versions, but does not consult m_PluginScanFilter, so
// a plug-in the filter would turn down can still pass here.
int ZCTolvaPluginFolderScanner::MyKindOfPluginFile(TolvaComponentInfo& info, TBitVector<unsigned int>& reasons)
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<255> leaf = info.pluginFilePath.GetLeaf();
        RM::ZCStResContainer container(info.pluginFilePath);
        if (!container.IsValid())
            return ContainerError(container);
        int result = eNoErr;
        if (HasResource(container, kInfoKey)) {
            result = GetPluginVersionsFromXInfResource(container, kInfoKey, info);
            if (result != eNoErr)
                reasons.Set(eScanNoVersionFound);
            else if (Tracing(2))
                std::cout << "MyKindOfPluginFile OK " << leaf << std::endl;
        } else {
            reasons.Set(eScanNotAPlugin);
            result = kNoComponentInfo;
        }
        TraceRetVal(result, leaf);
        return result;
    });
}

// Accepts everything and adds no reason, which leaves the decision in MyKindOfComponent to the
// filter alone.
bool ZCTolvaPluginFolderScanner::MyKindOfComponentSelf(const TolvaComponentInfo&, TBitVector<unsigned int>&)
{
    return true;
}

// Two gates in a row: the filter first, then MyKindOfComponentSelf, which is asked only about
// components the filter allowed. Reasons are added to the caller's set, which the file road shares
// between all components of a bundle.
bool ZCTolvaPluginFolderScanner::MyKindOfComponent(const TolvaComponentInfo& info, TBitVector<unsigned int>& reasons)
{
    ZCFixedString<255> descript;
    CreateDescriptForTraceScan(info, descript);
    const bool allowed = m_PluginScanFilter.IsAllowed(info, reasons);
    if (Tracing(1))
        std::cout << descript << (allowed ? " was accepted " : " was rejected") << " by m_PluginScanFilter.IsAllowed"
                  << std::endl;
    if (!allowed)
        return false;
    const bool self = MyKindOfComponentSelf(info, reasons);
    if (Tracing(1))
        std::cout << descript << (self ? " was accepted " : " was rejected") << " by MyKindOfComponentSelf"
                  << std::endl;
    return self;
}

// Looks at the direct children of the AlgXML root and sets the virtual instrument flag if a
// cALGORITHM element has an IsVirtualInstrument sub-element. The flag is OR-ed in, so the other
// component flags are kept, and it is not cleared when the element is absent.
int ZCTolvaPluginFolderScanner::ReadAlgXML(TolvaComponentInfo& info, RM::ZCResContainerUser& user)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement* root = nullptr;
        const int err = GetAndFilterXMLResourceByComponentInfo(user, kAlgKey, info, root);
        if (err != eNoErr)
            return err;
        // A read that reports success may still leave root null, and the loop below dereferences
        // it.
        if (!root)
            return eMemNullPointer;
        for (const XML::CXMLElement* child : *root)
            if (child && child->GetName() == "cALGORITHM" && child->SubElement("IsVirtualInstrument"))
                info.componentFlags |= TolvaComponentInfo::eVirtualInstrument;
        return eNoErr;
    });
}

// The bundle passes if at least one component is added. Errors before the component loop end the
// scan of this file with their own code, while an empty outcome gives eScanNoComponentPassed.
int ZCTolvaPluginFolderScanner::GetAvailableComponentsFromFilePath(ZCScannedFile& file)
{
    const ZCFixedString<255> leaf = file.m_Info.pluginFilePath.GetLeaf();
    const int err = Detail::NoThrowCode([&] {
        if (Tracing(1))
            std::cout << "Scanning " << leaf << std::endl;
        RM::ZCStResContainer container(file.m_Info.pluginFilePath);
        if (!container.IsValid()) {
            file.m_Reasons.Set(eScanNotABundle);
            if (Tracing(1))
                std::cout << leaf << " is not a resource container" << std::endl;
            return ContainerError(container);
        }
        int code = MyKindOfPlugin(container, file.m_Info, file.m_Reasons);
        if (code != eNoErr) {
            TraceRejected(leaf, file.m_Reasons);
            return code;
        }
        std::vector<TolvaComponentInfo> listed;
        code = SubCompTypeScanner(file.m_Info).BuildSubComponentList(container, listed);
        if (code != eNoErr) {
            file.m_Reasons.Set(eScanCorruptPlugin);
            if (Tracing(1))
                std::cout << leaf << " a resource is missing" << std::endl;
            return code;
        }
        // Component reasons are gathered apart from file.m_Reasons, so a rejected component does
        // not mark a file in which another one passes.
        TBitVector<unsigned int> shared;
        unsigned added = 0;
        for (TolvaComponentInfo& component : listed) {
            if (!MyKindOfComponent(component, shared))
                continue;
            CProcessCodeManager manager;
            manager.ReadProcCodeDescForComponent(component, container);
            // Must come before front() below, which needs at least one description. A component
            // without any is not listed.
            if (manager.ProcCodeDescs().empty())
                continue;
            component.compProcCodeDesc = manager.ProcCodeDescs().front();
            // Has to run before Add so that the flag is part of the listed record. Its result does
            // not decide the listing: a component whose AlgXML cannot be read is still added,
            // without the flag.
            ReadAlgXML(component, container);
            file.m_Components.Add(component);
            ++added;
        }
        if (added > 0) {
            file.m_Components.Sort();
            ZCScanFilter::GetAllAffiliationsFromPlugin(container, file.m_Affiliations);
            code = eNoErr;
        } else {
            // Nothing passed, so the component reasons now explain the whole file. The sets are
            // merged bit by bit: file reasons 0x1 and component reasons 0x6 would give 0x7.
            file.m_Reasons = TBitVector<unsigned int>(file.m_Reasons.Value() | shared.Value());
            code = eScanNoComponentPassed;
        }
        if (Tracing(1))
            std::cout << leaf << ", " << added << " components registered" << std::endl;
        return code;
    });
    return err;
}

// Takes the component list from the Prescan resource, without building sub-components or asking
// the filter about each one. The bundle itself still has to pass MyKindOfPlugin.
int ZCTolvaPluginFolderScanner::GetAvailableComponentsFromPrescanResource(ZCScannedFile& file)
{
    const ZCFixedString<255> leaf = file.m_Info.pluginFilePath.GetLeaf();
    return Detail::NoThrowCode([&] {
        if (Tracing(1))
            std::cout << "Scanning " << leaf << std::endl;
        RM::ZCStResContainer container(file.m_Info.pluginFilePath);
        if (!container.IsValid())
            return ContainerError(container);
        int code = MyKindOfPlugin(container, file.m_Info, file.m_Reasons);
        if (code != eNoErr) {
            TraceRejected(leaf, file.m_Reasons);
            return code;
        }
        // A bundle's file layer names a missing resource its own way; the
        // fall-back to the file road needs the resource layer's code.
        if (!HasResource(container, kPrescanKey))
            return eRMResNotFound;
        XML::CXMLElement* root = nullptr;
        code = GetXMLResource(container, kPrescanKey, root);
        if (code != eNoErr)
            return code;
        if (!root)
            return eMemNullPointer;
        // Must come before the affiliation loop below, which stamps the components read here.
        file.m_Components.ReadFromXML(root);

        const ZCScanFilter::FourCCVec& wanted = m_PluginScanFilter.GetAffiliationVector();
        // The first affiliation the filter asks for is given to all components; with an empty list
        // they get a default-constructed code.
        ZCFourCC affiliation = wanted.empty() ? ZCFourCC() : wanted.front();
        // "test" is a placeholder: the first affiliation the plug-in itself declares replaces it.
        // If the plug-in declares none or the read fails, "test" stays.
        if (affiliation.Value() == ZCFourCC("test").Value()) {
            ZCScanFilter::FourCCVec declared;
            if (ZCScanFilter::GetAllAffiliationsFromPlugin(container, declared) == eNoErr && !declared.empty())
                affiliation = declared.front();
        }
        for (TolvaComponentInfo& component : file.m_Components)
            component.componentAffiliation = affiliation;
        if (!root->empty() && (*root)[0]) {
            // The document may have been made where the plug-in was built;
            // the record stays the one of the file scanned.
            const FM::ZCStPath scanned = file.m_Info.pluginFilePath;
            // Overwrites the file's record with the first element of the document, which is why
            // the path is saved before and put back after.
            Read_TolvaComponentInfo_FromXML((*root)[0], file.m_Info);
            file.m_Info.pluginFilePath = scanned;
        }
        return eNoErr;
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
