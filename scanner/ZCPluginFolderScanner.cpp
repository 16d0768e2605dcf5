/*
 * Finds plugins in a folder and collects their components, either by walking the folder or by
 * asking a scan service for paths. A folder scan checks the folder and filter, lists the
 * candidates, examines each one and applies the ScanView rules before the files join the caller's
 * results. The service route sends its paths one by one through ScanOnePluginForComponents. Both
 * routes gather into a local result first, so the ScanView rules touch only the new files.
 */
#include "scanner/ZCPluginFolderScanner.h"

#include "files/FMBundles.h"
#include "files/ZCStFolderIterator.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZIFendorScanService.h"

#include <atomic>
#include <cstring>
#include <iostream>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

bool Tracing(unsigned level)
{
    // Levels are cumulative: at level 2 the messages of level 1 appear as well.
    return GetTraceScanLevel() >= level;
}

std::atomic<ZTFendorScanServiceMaker> gFendorMaker{nullptr};
// Shared by all scanners in the process, so request numbers do not repeat between two of them.
std::atomic<unsigned> gFendorRequestCounter{0};

// Only complete, normal paths of existing files or bundles come from the
// service: its answers are outside input.
bool IsAcceptableServicePath(const std::string& text)
{
    if (text.empty() || text.front() != '/')
        return false;
    size_t start = 1;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string element = text.substr(start, end - start);
        // An empty element is allowed only at the very end. "/a/b/" passes, since its last element
        // is empty and ends at the text's size; "/a//b" fails at the empty element in the middle,
        // and "/a/../b" at "..".
        if (element.empty() ? end != text.size() : (element == "." || element == ".."))
            return false;
        start = end + 1;
    }
    const FM::ZCStPath path(text.c_str());
    return path.IsFile() || FM::IsExistingBundle(path);
}

} // namespace

ZIFendorScanService::~ZIFendorScanService() = default;

void SetFendorScanServiceMaker(ZTFendorScanServiceMaker maker)
{
    gFendorMaker.store(maker);
}

ZTFendorScanServiceMaker GetFendorScanServiceMaker()
{
    return gFendorMaker.load();
}

ZCPluginFolderScanner::ZCPluginFolderScanner(const char* name) : m_ScannerName(name ? name : "") {}

ZCPluginFolderScanner::~ZCPluginFolderScanner() = default;

int ZCPluginFolderScanner::BeforeScan()
{
    return eNoErr;
}

int ZCPluginFolderScanner::AfterScan()
{
    return eNoErr;
}

int ZCPluginFolderScanner::MyKindOfPluginFile(TolvaComponentInfo&, TBitVector<unsigned int>&)
{
    // This implementation accepts no file, so with it ScanFolderForPluginFiles collects nothing.
    return eGenericErr;
}

int ZCPluginFolderScanner::BeforeScanFolder()
{
    // Cleared first, so that the rules of the folder scanned before do not apply to one without a
    // ScanView.txt.
    m_ScanViewSpec.clear();
    if (!m_PluginFolderPath.IsFolder()) {
        if (Tracing(1))
            std::cout << "Plugins folder IS NOT A FODLER!: " << m_PluginFolderPath.GetNativePathString() << std::endl;
        return eFMIsNotAFolder;
    }
    if (Tracing(1))
        std::cout << "#Plugins folder: " << m_PluginFolderPath.GetNativePathString() << std::endl;
    // The file is optional, but one that exists and cannot be read ends the scan of this folder.
    FM::ZCStPath viewFile(m_PluginFolderPath, "ScanView.txt");
    if (viewFile.IsFile()) {
        if (Tracing(2))
            std::cout << "Found ScanView file" << std::endl;
        const int err = m_ScanViewSpec.ReadScanViewSpecFromFile(viewFile);
        if (err != eNoErr)
            return err;
    }
    return IsScanFilterValid();
}

int ZCPluginFolderScanner::IsScanFilterValid()
{
    return CheckScanFilter(true);
}

// Stops at the first missing part and prints it whatever the trace level. Passing false leaves out
// only the component type check.
int ZCPluginFolderScanner::CheckScanFilter(bool withComponentTypes) const
{
    const char* message = nullptr;
    if (withComponentTypes && m_PluginScanFilter.GetComponentTypeVector().empty())
        message = "ComponentType vector is empty";
    else if (m_PluginScanFilter.GetAffiliationVector().empty())
        message = "Affiliation vector is empty";
    else if (m_PluginScanFilter.GetMinAllowedInternalVersion().Empty())
        message = "MinAllowedInternalVersion is empty";
    else if (m_PluginScanFilter.GetMaxAllowedInternalVersion().Empty())
        message = "MaxAllowedInternalVersion is empty";
    else if (m_PluginScanFilter.GetMinAllowedAPIVersion().Empty())
        message = "MinAllowedAPIVersion is empty";
    else if (m_PluginScanFilter.GetMaxAllowedAPIVersion().Empty())
        message = "MaxAllowedAPIVersion is empty";
    if (!message)
        return eNoErr;
    std::cout << message << std::endl;
    return eGenericErr;
}

int ZCPluginFolderScanner::AfterScanFolder(ZCPluginDiskScannerResults& results)
{
    return m_ScanViewSpec.FilterScanResults(results);
}

int ZCPluginFolderScanner::ListBundlesToScan(PathVec& candidates) const
{
    static const FM::OnlyBundles onlyBundles;
    const int err = FM::ZCStFolderIterator::GetFilePathVectorFromFolder(
        m_PluginFolderPath, onlyBundles, candidates, static_cast<int>(m_PluginScanFilter.GetFolderSearchDepth()));
    if (Tracing(1))
        std::cout << "Found " << candidates.size() << " candidates for scan in "
                  << m_PluginFolderPath.GetNativePathString() << std::endl;
    return err;
}

void ZCPluginFolderScanner::ScanOneFile(ZCScannedFile& file)
{
    if (m_IgnorePrescanResource) {
        GetAvailableComponentsFromFilePath(file);
        return;
    }
    // Only eRMResNotFound leads to the file itself being examined; any other outcome of the
    // prescan resource, success or error, is final.
    if (GetAvailableComponentsFromPrescanResource(file) == eRMResNotFound)
        GetAvailableComponentsFromFilePath(file);
}

// With components true every candidate is kept, rejected ones included; with false only those
// whose container opens and that MyKindOfPluginFile accepts.
int ZCPluginFolderScanner::ScanFolderBody(ZCPluginDiskScannerResults& results, bool components)
{
    int err = BeforeScanFolder();
    PathVec candidates;
    if (err == eNoErr)
        err = CreateListOfPluginsToScan(candidates);
    if (err != eNoErr)
        return err;

    // Collected apart from results, so AfterScanFolder filters this folder's files alone, and an
    // error from it leaves results as they were.
    ZCPluginDiskScannerResults folder;
    for (const FM::ZCStPath& path : candidates) {
        ZCScannedFile file(path);
        if (components) {
            ScanOneFile(file);
        } else {
            // Stays open until the end of this pass, so it is still there while MyKindOfPluginFile
            // runs.
            RM::ZCStResContainer container(path);
            if (!container.IsValid())
                continue;
            if (MyKindOfPluginFile(file.m_Info, file.m_Reasons) != eNoErr) {
                if (Tracing(2))
                    std::cout << "File is not a plugin " << path.GetNativePathString() << std::endl;
                continue;
            }
            if (Tracing(1))
                std::cout << "Found plugin file " << path.GetNativePathString() << std::endl;
        }
        folder.GetFiles().push_back(file);
    }
    err = AfterScanFolder(folder);
    if (err != eNoErr)
        return err;
    for (ZCScannedFile& file : folder.GetFiles())
        results.GetFiles().push_back(file);
    return eNoErr;
}

int ZCPluginFolderScanner::ScanFolderForComponents(ZCPluginDiskScannerResults& results)
{
    const int err = Detail::NoThrowCode([&] { return ScanFolderBody(results, true); });
    if (err != eNoErr && Tracing(2))
        std::cout << "Caught an error: " << ZTErrName(err) << " in folder " << m_PluginFolderPath.GetNativePathString()
                  << std::endl;
    return err;
}

int ZCPluginFolderScanner::ScanFolderForPluginFiles(ZCPluginDiskScannerResults& results)
{
    const int err = Detail::NoThrowCode([&] { return ScanFolderBody(results, false); });
    if (err != eNoErr && Tracing(2))
        std::cout << "Caught an error: " << ZTErrName(err) << " in folder " << m_PluginFolderPath.GetNativePathString()
                  << std::endl;
    return err;
}

// Does not read a ScanView.txt: AfterScanFolder works with the rules already in m_ScanViewSpec.
int ZCPluginFolderScanner::ScanOnePluginForComponents(ZCPluginDiskScannerResults& results, const FM::ZCStPath& path)
{
    const int err = Detail::NoThrowCode([&] {
        int code = BeforeScan();
        if (code != eNoErr)
            return code;
        ZCPluginDiskScannerResults one;
        one.GetFiles().emplace_back(path);
        ScanOneFile(one.GetFiles().back());
        code = AfterScanFolder(one);
        if (code != eNoErr)
            return code;
        for (ZCScannedFile& file : one.GetFiles())
            results.GetFiles().push_back(file);
        return eNoErr;
    });
    if (err != eNoErr && Tracing(2))
        std::cout << "Caught an error: " << ZTErrName(err) << " in folder " << path.GetNativePathString() << std::endl;
    return err;
}

int ZCPluginFolderScanner::GetScanFromFendor(ZCPluginDiskScannerResults& results,
                                             const std::vector<FM::ZCStPath>& folders)
{
    // Remembered so that an error in a later folder can take back the files added for the earlier
    // ones.
    const size_t before = results.GetFiles().size();
    const int err = Detail::NoThrowCode([&] {
        // Loaded once, so the null check and the call use the same pointer even if another thread
        // sets a new maker.
        const ZTFendorScanServiceMaker maker = GetFendorScanServiceMaker();
        if (!maker)
            return eNotImplemented;
        std::unique_ptr<ZIFendorScanService> service = maker();
        if (!service)
            return eNotImplemented;
        int code = service->Connect();
        if (code != eNoErr)
            return code;
        service->SetReplyDeadline(kFendorScanReplyDeadlineMilliseconds);
        const unsigned depth = m_PluginScanFilter.GetFolderSearchDepth();
        auto nextId = [this] {
            // fetch_add returns the old value, so the first request ends in "#1" and the next in
            // "#2".
            const unsigned n = gFendorRequestCounter.fetch_add(1) + 1;
            return std::string(m_ScanViewFileTag.c_str()) + "#" + std::to_string(n);
        };
        for (const FM::ZCStPath& folder : folders) {
            const std::string native = folder.GetNativePathString().c_str();
            nlohmann::json scan = {{"args", native}, {"depth", depth}};
            nlohmann::json ignored;
            // The listing comes after this scan request, whose answer is ignored but whose error
            // code ends the whole run.
            code = service->Exchange("scanner.scan.folder", nextId().c_str(), scan, 30000, ignored);
            if (code != eNoErr)
                return code;
            nlohmann::json list = {{"folder", native}, {"depth", depth}};
            if (m_IgnoreOtherFolders)
                list["ignore-other-folders"] = true;
            nlohmann::json found;
            code = service->Exchange("scanner.plugin.list", nextId().c_str(), list, 30000, found);
            if (code != eNoErr)
                return code;
            // A single answer is wrapped into an array so the loop handles both forms. A null
            // answer becomes one null entry, which is skipped below as it is not a string.
            const nlohmann::json entries = found.is_array() ? found : nlohmann::json::array({found});
            for (const nlohmann::json& entry : entries) {
                // An entry may be a path or an array that starts with one: from [["/P/A", 3],
                // "/P/B"] the loop takes "/P/A" and "/P/B".
                const nlohmann::json& text = entry.is_array() && !entry.empty() ? entry.front() : entry;
                const std::string path = text.is_string() ? text.get<std::string>() : std::string();
                if (!IsAcceptableServicePath(path)) {
                    if (Tracing(2))
                        std::cout << "Skipping service result " << (text.is_string() ? path : text.dump()) << std::endl;
                    continue;
                }
                // The returned code is not looked at, so one plugin that fails does not stop the
                // others.
                ScanOnePluginForComponents(results, FM::ZCStPath(path.c_str()));
            }
        }
        return eNoErr;
    });
    // All or nothing: had there been 4 files before and 3 added, an error cuts the list back to
    // the first 4.
    if (err != eNoErr && results.GetFiles().size() > before)
        results.GetFiles().resize(before);
    return err;
}

} // namespace ZSC
TOLVA_END_NAMESPACE
