#include "scanner/ZCPluginScannerWithScanView.h"

#include "component/CProcessCodeManager.h"
#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZCTolvaPluginScannerWithGUI.h"
#include "xml/CXMLMaps.h"
#include "xml/XMLResource.h"

#include <algorithm>
#include <iostream>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

// The code of an exception caught at the end of an operation, traced.
int CaughtCode() noexcept
{
    const int code = Detail::CurrentExceptionCode();
    try {
        if (Tracing(2))
            std::cout << "Caught an error: " << ZTErrName(code) << std::endl;
    } catch (...) {
    }
    return code;
}

const char* Native(const FM::ZCStPath& path, ZCFixedString<1023>& text)
{
    text = path.GetNativePathString();
    return text.c_str();
}

// Releases a loaded resource that was not released on the way.
struct ResourceScope {
    ZTResourceType* resource = nullptr;
    ~ResourceScope()
    {
        if (resource != nullptr)
            RM::ReleaseResource(resource);
    }
};

// One scan-view file candidate: traced, read when it exists. True when it
// was read; read holds the read's code.
bool ReadCandidate(ZCScanViewSpec& view, const FM::ZCStPath& path, const char* found, const char* missing, int& read)
{
    ZCFixedString<1023> text;
    read = eNoErr;
    if (!path.IsExist()) {
        if (Tracing(2))
            std::cout << missing << Native(path, text) << std::endl;
        return false;
    }
    read = view.ReadScanViewSpecFromFile(path);
    if (Tracing(2))
        std::cout << found << (read != eNoErr ? " not " : " ") << "read " << Native(path, text) << std::endl;
    return read == eNoErr;
}

void TracePath(const char* lead, int err, const char* failed, const FM::ZCStPath& path)
{
    if (err != eNoErr) {
        if (Tracing(1))
            std::cout << failed << err << std::endl;
        return;
    }
    ZCFixedString<1023> text;
    if (Tracing(2))
        std::cout << lead << Native(path, text) << std::endl;
}

// The path of a view file in one of the user's folders; path is set only
// when the folder and the file name were accepted.
int ViewFileIn(ZESystemFolders folder, const char* leaf, FM::ZCStPath& path)
{
    FM::ZCStPath file(eUserDomain, folder);
    int err = file.GetError();
    if (err == eNoErr)
        err = file.Append(leaf);
    if (err == eNoErr)
        path = file;
    return err;
}

} // namespace

ZCPluginScannerWithScanView::ZCPluginScannerWithScanView(ZTResContainerType* container, ZCPluginFolderScanner& scanner,
                                                         int16_t id)
    : m_Container(container), m_ResID(id), m_FolderScanner(scanner)
{
    m_ScanFilter.ReadFromResource(container, id);
}

ZCPluginScannerWithScanView::~ZCPluginScannerWithScanView() = default;

void ZCPluginScannerWithScanView::SetSubComponentWasRegisteredFunc(void* user, ZTSubComponentWasRegisteredFunc func)
{
    m_NotifyUser = user;
    m_NotifyFunc = func;
}

int ZCPluginScannerWithScanView::ScanForComponents(ZCPluginDiskScannerResults& results)
{
    return Detail::NoThrowCode(
        [&] {
            bool scanned = false;
            if (m_FolderScanner.SupportsFendorScan())
                scanned = ScanForComponentsWithFendorScanner(results) == eNoErr;
            if (!scanned)
                if (const int err = ScanForComponentsWithFolderScanner(results))
                    return err;
            NotifyHostThatComponentsWereAdded(results);
            return eNoErr;
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::ScanForComponents(ZCTolvaComponentInfoList& list)
{
    return Detail::NoThrowCode(
        [&] {
            ZCPluginDiskScannerResults results;
            const int err = ScanForComponents(results);
            results.GetComponentInfoList(list);
            return err;
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::ScanForComponentsWithFolderScanner(ZCPluginDiskScannerResults& results)
{
    return Detail::NoThrowCode(
        [&] {
            if (const int err = FindAndReadScanViewFromFile())
                return err;
            FilterFoldersBeforeScan();
            m_FolderScanner.BeforeScan();
            m_FolderScanner.SetPluginScanFilterForFolder(m_ScanFilter);
            ZCFixedString<1023> text;
            for (const FM::ZCStPath& folder : m_Folders) {
                m_FolderScanner.SetPluginFolderPath(folder);
                if (Tracing(1))
                    std::cout << " Scanning folder " << Native(folder, text) << std::endl;
                // A failing folder does not keep the others from being scanned.
                m_FolderScanner.ScanFolderForComponents(results);
            }
            m_FolderScanner.AfterScan();
            return m_ScanView.FilterScanResults(results);
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::ScanForComponentsWithFendorScanner(ZCPluginDiskScannerResults& results)
{
    return Detail::NoThrowCode(
        [&] {
            int err = FindAndReadScanViewFromFile();
            if (err == eNoErr)
                err = FilterFoldersBeforeScan();
            if (err != eNoErr) {
                results.Clear();
                return err;
            }
            m_FolderScanner.SetPluginScanFilterForFolder(m_ScanFilter);
            if ((err = m_FolderScanner.GetScanFromFendor(results, m_Folders)) != eNoErr)
                return err;
            m_FolderScanner.AfterScan();
            if ((err = m_ScanView.FilterScanResults(results)) != eNoErr)
                results.Clear();
            return err;
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::FindAndReadScanView()
{
    return FindAndReadScanViewFromFile();
}

int ZCPluginScannerWithScanView::GetPathToSpecificScanViewFile(FM::ZCStPath& path) const
{
    return Detail::NoThrowCode([&] {
        if (m_Container == nullptr)
            return eFMFileNotFound;
        FM::ZCStPath container;
        if (const int err = RM::GetContainerPath(m_Container, container))
            return err;
        ZCFixedString<255> leaf = container.GetLeaf();
        leaf.append(m_FolderScanner.GetScanViewFileTag().c_str()).append("_ScanView.txt");
        return ViewFileIn(eTolvaPreferencesFolder, leaf.c_str(), path);
    });
}

int ZCPluginScannerWithScanView::GetPathToBranchScanViewFile(const char* indicator, FM::ZCStPath& path) const
{
    return Detail::NoThrowCode([&] {
        ZCFixedString<255> leaf(m_ScanFilter.GetBranchName().c_str());
        leaf.append("_").append("Release_").append(indicator != nullptr ? indicator : "").append("_ScanView.txt");
        return ViewFileIn(eTolvaScanViewFolder, leaf.c_str(), path);
    });
}

int ZCPluginScannerWithScanView::GetPathToMajorVersionScanViewFile(FM::ZCStPath& path, const char* indicator) const
{
    return Detail::NoThrowCode([&] {
        ZCFixedString<255> leaf(indicator != nullptr ? indicator : "");
        leaf.append("_ScanView.txt");
        return ViewFileIn(eTolvaPreferencesFolder, leaf.c_str(), path);
    });
}

int ZCPluginScannerWithScanView::FindAndReadScanViewFromFile()
{
    return Detail::NoThrowCode(
        [&] {
            const char* indicator = m_ScanFilter.GetPluginFolderIndicator().c_str();
            int read = eNoErr;

            FM::ZCStPath specific;
            int err = GetPathToSpecificScanViewFile(specific);
            TracePath("  Path to Specific ScanView file: ", err,
                      "  Failed to create path to Specific ScanView file error = ", specific);
            if (err == eNoErr && ReadCandidate(m_ScanView, specific, "  Shell specific ScanView file was found and",
                                               "  Shell specific file was not found ", read))
                return eNoErr;

            err = m_ScanView.ReadScanViewSpecFromResource(m_Container, "ScanFilter",
                                                          m_ScanFilter.GetPrivateScanViewResID());
            if (err == eRMResNotFound) {
                if (Tracing(2))
                    std::cout << "  Internal ScanView Resource was not found" << std::endl;
            } else {
                if (Tracing(2))
                    std::cout << "  Internal ScanView Resource was " << (err != eNoErr ? "not" : "") << " read "
                              << std::endl;
                if (err == eNoErr)
                    return eNoErr;
            }

            FM::ZCStPath branch;
            err = GetPathToBranchScanViewFile(indicator, branch);
            TracePath("  Path to Branch ScanView file: ", err,
                      "  Failed to create path to Branch ScanView file error = ", branch);
            if (err == eNoErr && ReadCandidate(m_ScanView, branch, "  Branch ScanView file was found and",
                                               "  Branch ScanView file was not found ", read))
                return eNoErr;

            FM::ZCStPath major;
            err = GetPathToMajorVersionScanViewFile(major, indicator);
            TracePath("  Path to Major version ScanView file: ", err,
                      "  Failed to create path to Major version ScanView file error = ", major);
            if (err != eNoErr)
                return err;
            if (ReadCandidate(m_ScanView, major, "  Major version ScanView file was found and",
                              "  Major version ScanView file was not found ", read))
                return eNoErr;
            // A file that is there but cannot be read is the user's: it stays.
            if (major.IsExist())
                return read;

            FM::ZCStPath folder;
            if ((err = FM::GetPathFromIndicator(indicator, folder)) != eNoErr)
                return err;
            m_ScanView.SetFilePath(major);
            m_ScanView.GetFolders().emplace_back(folder.GetNativePathString().c_str());
            err = m_ScanView.WriteScanViewSpecToFile();
            if (Tracing(2)) {
                ZCFixedString<1023> text;
                std::cout << " Major version ScanView file was " << (err != eNoErr ? "not " : "") << "written "
                          << Native(major, text) << std::endl;
            }
            return err;
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::ResolveFolder(const char* text, FM::ZCStPath& path) const
{
    return Detail::NoThrowCode([&] {
        const char* name = text != nullptr ? text : "";
        const FM::ZCStPath absolute(name);
        if (absolute.IsValid() && absolute.IsFolder()) {
            if (Tracing(3))
                std::cout << name << " is an absolute path to an existing folder" << std::endl;
            path = absolute;
            return eNoErr;
        }
        if (Tracing(3))
            std::cout << "'" << name << "' is not an absolute path to an existing folder" << std::endl;
        FM::ZCStPath container;
        if (const int err = RM::GetContainerPath(m_Container, container))
            return err;
        FM::ZCStPath beside(container, "..");
        if (beside.IsValid() && beside.Append(name) == eNoErr && beside.IsValid() && beside.IsFolder()) {
            if (Tracing(3)) {
                ZCFixedString<1023> native;
                std::cout << Native(beside, native) << " is '" << name << "' relative to res container path"
                          << std::endl;
            }
            path = beside;
            return eNoErr;
        }
        if (Tracing(3))
            std::cout << name << " is not a folder" << std::endl;
        return eFMFileNotFound;
    });
}

int ZCPluginScannerWithScanView::FilterFoldersBeforeScan()
{
    Detail::NoThrowCode([&] {
        m_Folders.clear();
        ZCFixedString<1023> text;
        for (const ZCFixedString<1023>& entry : m_ScanView.GetFolders()) {
            FM::ZCStPath folder;
            if (ResolveFolder(entry.c_str(), folder) != eNoErr) {
                if (Tracing(2))
                    std::cout << "Unresolved " << entry << std::endl;
                continue;
            }
            if (Tracing(2))
                std::cout << "Resolved " << entry << " to " << Native(folder, text) << std::endl;
            if (std::find(m_Folders.begin(), m_Folders.end(), folder) == m_Folders.end())
                m_Folders.push_back(std::move(folder));
        }
        return eNoErr;
    });
    return eNoErr;
}

int ZCPluginScannerWithScanView::FilterScanResultsByAffiliation(ZCPluginDiskScannerResults& results) const
{
    return Detail::NoThrowCode([&] {
        const ZCScanFilter::FourCCVec& wanted = m_ScanFilter.GetAffiliationVector();
        if (wanted.empty() || wanted.front().Value() == ZCFourCC("test").Value())
            return eNoErr;
        const ZCFourCC code = wanted.front();
        ZCPluginDiskScannerResults::FileVec& files = results.GetFiles();
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const ZCScannedFile& file) {
                                       return std::find(file.m_Affiliations.begin(), file.m_Affiliations.end(), code) ==
                                              file.m_Affiliations.end();
                                   }),
                    files.end());
        return eNoErr;
    });
}

int ZCPluginScannerWithScanView::NotifyHostThatComponentsWereAdded(ZCPluginDiskScannerResults& results)
{
    if (m_NotifyFunc == nullptr)
        return eNoErr;
    return Detail::NoThrowCode(
        [&] {
            for (ZCScannedFile& file : results.GetFiles()) {
                // Rejected files may keep their components (an incompatible
                // platform does); the host gets only what it can run.
                if (file.IsRejected() || file.GetNumComponents() == 0)
                    continue;
                RM::ZCStResContainer container(file.m_Info.pluginFilePath);
                if (!container.IsValid())
                    continue;
                for (TolvaComponentInfo& component : file.m_Components) {
                    CProcessCodeManager manager;
                    manager.ReadProcCodeDescForComponent(component, container);
                    if (manager.ProcCodeDescs().empty())
                        continue;
                    component.compProcCodeDesc = manager.ProcCodeDescs().front();
                    m_NotifyFunc(m_NotifyUser, component, container.GetResContainerRef());
                }
            }
            return eNoErr;
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::GetScannerPrefs(ZTResContainerType* container)
{
    return Detail::NoThrowCode(
        [&] {
            ResourceScope loaded;
            XML::CXMLElement* root = nullptr;
            if (const int err = GetXMLResource(container, ZCResKey("ScanFilter", 1002), root, loaded.resource))
                return err;
            {
                XML::CMapNames names(root);
                const ZCFixedString<31> info = m_FolderScanner.GetPluginScannerInfo();
                XML::CMapNames element(names.FindElement(info.c_str()));
                GetScannerPrefsSelf(element, info.c_str());
            }
            return RM::ReleaseResource(loaded.resource);
        },
        CaughtCode);
}

int ZCPluginScannerWithScanView::GetScannerPrefsSelf(XML::CMapNames&, const char*)
{
    return eNoErr;
}

ZCScannerWithOrWithoutGUI::ZCScannerWithOrWithoutGUI(ZTResContainerType* container, ZCPluginFolderScanner& scanner,
                                                     int16_t id)
    : m_ResID(id)
{
    Detail::NoThrowCode([&] {
        FM::ZCStPath marker(eUserDomain, eTolvaPreferencesFolder);
        const bool withGUI = marker.IsValid() && marker.Append("ForceUseGUIScanner.txt") == eNoErr && marker.IsExist();
        if (withGUI)
            m_Scanner = new ZCTolvaPluginScannerWithGUI(container, scanner, id);
        else
            m_Scanner = new ZCPluginScannerWithScanView(container, scanner, id);
        return eNoErr;
    });
}

ZCScannerWithOrWithoutGUI::~ZCScannerWithOrWithoutGUI()
{
    delete m_Scanner;
}

ZCScanFilter* ZCScannerWithOrWithoutGUI::GetPluginScanFilter()
{
    return m_Scanner != nullptr ? &m_Scanner->GetPluginScanFilter() : nullptr;
}

int ZCScannerWithOrWithoutGUI::ScanForComponents(ZCTolvaComponentInfoList& list)
{
    if (m_Scanner == nullptr)
        return eSomeThingNotInitailzed;
    return m_Scanner->ScanForComponents(list);
}

} // namespace ZSC
TOLVA_END_NAMESPACE
