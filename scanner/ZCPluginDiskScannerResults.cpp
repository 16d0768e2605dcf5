/*
 * Keeps the files a scan has looked at, each with its components and a bit set of reject reasons,
 * and turns them into counts, lists and XML. Accepted and rejected files share one vector, and the
 * queries tell them apart through IsRejected. ReportScanResultsToLogs sits on top: it picks the
 * file and calls ReportScanResultsToXML, which in turn uses GetComponentInfoList and
 * RejectedPluginListToXML.
 */
#include "scanner/ZCPluginDiskScannerResults.h"

#include "files/FMSystemFolders.h"
#include "foundation/UMicroseconds.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

void ScanRejectReasonText(unsigned code, ZCFixedStringBase& out)
{
    // The index is the bit number of the reason, so entries must keep their positions. Null
    // entries and codes past the end both give "Unknown".
    static const char* const kTexts[] = {"Not rejected",
                                         nullptr,
                                         "Not a bundle",
                                         "Not a plugin",
                                         "Corrupt plugin",
                                         "Not affiliated",
                                         "No version found",
                                         "Incompatible internal version",
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         "Incompatible platform",
                                         "No compatible hardware",
                                         "No compatible Sub-Component",
                                         "Not a ZPAPI",
                                         nullptr,
                                         nullptr,
                                         "ScanView include filter",
                                         "ScanView exclude filter",
                                         "ScanView exclude_guid filter"};
    const char* text = code < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[code] : nullptr;
    out = text != nullptr ? text : "Unknown";
}

// Adds to whatever out already holds. Bits 3 and 5 give "[Not a plugin] [Not affiliated]"; bit 21
// lies past the text table and gives "[Unknown]".
void ScanRejectReasonsToText(const TBitVector<unsigned int>& reasons, ZCFixedStringBase& out)
{
    for (unsigned bit = 0; bit <= 21; ++bit) {
        if (!reasons.Test(bit))
            continue;
        ZCFixedString<63> text;
        ScanRejectReasonText(bit, text);
        if (!out.empty())
            out.append(" ");
        out.append("[").append(text.c_str()).append("]");
    }
}

ZCScannedFile::ZCScannedFile(const FM::ZCStPath& path)
{
    m_Info.pluginFilePath = path;
}

void ZCScannedFile::Clear()
{
    // Replacing the whole info also drops the file path set by the constructor.
    m_Info = TolvaComponentInfo();
    m_Reasons.ClearAll();
    m_Components.Clear();
}

void ZCPluginDiskScannerResults::Clear()
{
    m_Files.clear();
    m_Reasons.ClearAll();
}

// Removes the files that share at least one reason bit with the mask and keeps the order of the
// rest. Reasons 0b1010 with mask 0b1000 give 0b1000, so that file goes; an empty mask removes
// nothing.
int ZCPluginDiskScannerResults::FilterOut(TBitVector<unsigned int> mask)
{
    return Detail::NoThrowCode([&] {
        m_Files.erase(
            std::remove_if(m_Files.begin(), m_Files.end(),
                           [&](const ZCScannedFile& file) { return (file.m_Reasons.Value() & mask.Value()) != 0; }),
            m_Files.end());
        return eNoErr;
    });
}

unsigned ZCPluginDiskScannerResults::GetNumComponents() const
{
    unsigned count = 0;
    for (const ZCScannedFile& file : m_Files)
        if (!file.IsRejected())
            count += file.GetNumComponents();
    return count;
}

unsigned ZCPluginDiskScannerResults::GetNumRejectedFiles() const
{
    unsigned count = 0;
    for (const ZCScannedFile& file : m_Files)
        count += file.IsRejected() ? 1 : 0;
    return count;
}

unsigned ZCPluginDiskScannerResults::GetNumUsedFiles() const
{
    // Counts accepted files even if they hold no component: 5 files with 2 rejected give 3.
    return static_cast<unsigned>(m_Files.size()) - GetNumRejectedFiles();
}

// Appends to the list without clearing it, so results of several scans can be gathered in one.
int ZCPluginDiskScannerResults::GetComponentInfoList(ZCTolvaComponentInfoList& list) const
{
    return Detail::NoThrowCode([&] {
        for (const ZCScannedFile& file : m_Files)
            if (!file.IsRejected())
                for (const TolvaComponentInfo& info : file.m_Components)
                    list.GetCompInfoVec().push_back(info);
        return eNoErr;
    });
}

ZCFixedString<63> ZCPluginDiskScannerResults::GetPluginsVersion(unsigned parts) const
{
    for (const ZCScannedFile& file : m_Files)
        if (!file.IsRejected() && file.GetNumComponents() != 0)
            return file.m_Components.GetTolvaComponentInfo(0).pluginExternalVersion.GetString(parts).substr(0, 4);
    return ZCFixedString<63>("ERR");
}

XML::CXMLElement* ZCPluginDiskScannerResults::RejectedPluginListToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return nullptr;
    Detail::NoThrowCode([&] {
        for (const ZCScannedFile& file : m_Files) {
            if (!file.IsRejected())
                continue;
            // The unique_ptr owns the element while its children are added, so a throw there frees
            // it; release() then hands it to the parent.
            auto reject = std::make_unique<XML::CXMLElement>("Reject", "");
            reject->push_back(new XML::CXMLElement("Path", file.m_Info.pluginFilePath.GetNativePathString().c_str()));
            ZCFixedString<511> why;
            ScanRejectReasonsToText(file.m_Reasons, why);
            reject->push_back(new XML::CXMLElement("Why", why.c_str()));
            element->push_back(reject.release());
        }
        return eNoErr;
    });
    return element;
}

XML::CXMLElement* ZCPluginDiskScannerResults::ReportScanResultsToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return nullptr;
    // The code of this block is dropped: the caller gets its element back with whatever was added
    // before a failure.
    Detail::NoThrowCode([&] {
        ZCFixedString<31> when;
        Utils::GetCurrentDateAndTimeString(when);
        element->push_back(new XML::CXMLElement("When", when.c_str()));
        ZCTolvaComponentInfoList accepted;
        // Fills a separate list with copies, so that rejected files stay out of "LastScanResults"
        // and appear only under "Rejects".
        GetComponentInfoList(accepted);
        auto list = std::make_unique<XML::CXMLElement>("LastScanResults", "");
        accepted.WriteToXML(list.get());
        element->push_back(list.release());
        auto rejects = std::make_unique<XML::CXMLElement>("Rejects", "");
        RejectedPluginListToXML(rejects.get());
        element->push_back(rejects.release());
        return eNoErr;
    });
    return element;
}

int ZCPluginDiskScannerResults::ReportScanResultsToLogs() const
{
    return Detail::NoThrowCode([&] {
        FM::ZCStPath application;
        if (const int err = Utils::GetPathToCurrentApplication(application))
            return err;
        // Builds Logs/<application base name>/LastScanResults.xml below the user's desktop folder.
        // Each step runs only if the one before succeeded, and the first error is returned before
        // anything is written.
        FM::ZCStPath file(eUserDomain, eDesktopFolder);
        int err = file.GetError();
        if (err == eNoErr)
            err = file.Append("Logs");
        if (err == eNoErr)
            err = file.Append(application.GetBase().c_str());
        if (err == eNoErr)
            err = file.Append("LastScanResults.xml");
        if (err != eNoErr)
            return err;
        // The root has the same name as the component list that ReportScanResultsToXML puts inside
        // it, so a reader of the file meets "LastScanResults" at two levels.
        XML::CXMLElement root("LastScanResults", "");
        ReportScanResultsToXML(&root);
        return XML::CXMLTreeBuilder(root).WriteToDataFork(file);
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
