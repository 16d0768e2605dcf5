/*
 * Adds a folder dialog to the ScanView-driven plug-in scan. ScanForComponents first runs the
 * inherited scan, then, if the filter, a missing ScanView file or the force flag calls for it,
 * asks the user for a folder, stores it in the ScanView and scans again until new components turn
 * up or the dialog fails or is canceled. The chosen folder reaches the next scan through
 * m_ScanView and its file, so RememberChosenFolder has to run between the dialog and the scan.
 * Dialog texts come from the scanner preferences.
 */
#include "scanner/ZCTolvaPluginScannerWithGUI.h"

#include "files/FMFileDialogs.h"
#include "foundation/UtilsCursors.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanTrace.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLMaps.h"

#include <iostream>

TOLVA_BEGIN_NAMESPACE

namespace {

bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

// Option bits of the folder dialog's flag word.
constexpr std::uint32_t kFolderDialogOptions = (1u << 1) | (1u << 2);
// Together with the next two constants this covers the three ways to place the dialog. Folder
// options are 0x6, attaching adds 0x10 and a temporary parent 0x20; an explicit parent is 0xE, of
// which only 0x8 is new beside the folder options.
constexpr std::uint32_t kAttachToFrontWindowOption = 1u << 4;
constexpr std::uint32_t kTempParentWindowOption = 1u << 5;
constexpr std::uint32_t kParentWindowOptions = (1u << 1) | (1u << 2) | (1u << 3);

// A missing element leaves the field as it was, so preferences may name only some of the texts.
template <class Text> void TakeText(XML::CMapNames& names, const char* name, Text& field)
{
    if (const XML::CXMLElement* element = names.FindElement(name))
        field = element->GetText().c_str();
}

// The host's busy cursor while the scan runs; the cursor shown before comes
// back on every way out.
class BusyCursor {
public:
    // The current cursor is read before the busy one is set, as m_Previous is declared, and
    // therefore initialized, first. Swapping the member declarations would change that order.
    explicit BusyCursor(ZTResContainerType* container)
        : m_Previous(Utils::GetCurrentCursor()), m_Busy(Utils::NewAniCursor(container, 100))
    {
        Utils::SetCursor(m_Busy);
    }
    ~BusyCursor()
    {
        if (m_Busy == nullptr)
            return;
        // The previous cursor is put back before the busy one is disposed of, so the cursor being
        // destroyed is no longer the one on show.
        Utils::SetCursor(m_Previous);
        Utils::DisposeCursor(m_Busy);
    }
    // A copy would dispose of the same busy cursor a second time.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    ZCCursorClass* m_Previous;
    ZCCursorClass* m_Busy;
};

} // namespace

ZCPluginScannerGUI::~ZCPluginScannerGUI() = default;

int ZCPluginScannerGUI::GetPrefs(XML::CMapNames& names, const char*)
{
    return Detail::NoThrowCode([&] {
        TakeText(names, "FolderSelectionDialogTitle", m_FolderDialogTitle);
        TakeText(names, "FolderSelectionDialogMessage", m_FolderDialogMessage);
        TakeText(names, "PreferencesDialogTitle", m_PreferencesDialogTitle);
        return eNoErr;
    });
}

// Writes to out only on success, so the caller's path is unchanged after an error or a cancel.
int ZCPluginScannerGUI::GetPathToPluginFolderFromUser(FM::ZCStPath& out) const
{
    return Detail::NoThrowCode([&] {
        FM::ZCDialogCreationOptions options;
        options.m_Message = m_FolderDialogMessage.c_str();
        options.m_Title = m_FolderDialogTitle.c_str();
        options.m_Flags |= kFolderDialogOptions;
        // The placements exclude one another, in this order of precedence: front window, temporary
        // parent, explicit parent. With none set, the dialog gets only the folder options.
        if (m_AttachToFrontWindow) {
            options.m_Flags |= kAttachToFrontWindowOption;
        } else if (m_CreateTempParentWindow) {
            options.m_Flags |= kTempParentWindowOption;
        } else if (m_HasParentWindow) {
            options.m_Flags |= kParentWindowOptions;
            options.m_ParentWindow = m_ParentWindow;
        }
        FM::ZCDialogReply reply;
        if (const int err = FM::SelectFileSystemObjectDialog(options, reply))
            return err;
        // The dialog can succeed without a choice being made. That is turned into eUserCanceled,
        // which lets ScanForComponents tell it from a real failure.
        if (!reply.m_Chosen)
            return eUserCanceled;
        out = reply.m_Path;
        return eNoErr;
    });
}

namespace ZSC {

ZCTolvaPluginScannerWithGUI::ZCTolvaPluginScannerWithGUI(ZTResContainerType* container, ZCPluginFolderScanner& scanner,
                                                         int16_t id)
    : ZCPluginScannerWithScanView(container, scanner, id)
{
    // Called from this constructor's body, when all members exist and virtual calls already
    // resolve to this class.
    GetScannerPrefs(container);
}

ZCTolvaPluginScannerWithGUI::~ZCTolvaPluginScannerWithGUI() = default;

int ZCTolvaPluginScannerWithGUI::GetScannerPrefsSelf(XML::CMapNames& names, const char* elementName)
{
    m_GUI.GetPrefs(names, elementName);
    return eNoErr;
}

// Tells whether another ScanView source is read before the major-version file: the specific file,
// a ScanView resource in the container, or the branch file. The first one found settles it.
bool ZCTolvaPluginScannerWithGUI::IsMajorVersionFileShadowed() const
{
    FM::ZCStPath file;
    if (GetPathToSpecificScanViewFile(file) == eNoErr && file.IsExist())
        return true;
    ZCScanViewSpec internal;
    if (internal.ReadScanViewSpecFromResource(m_Container, "ScanFilter", m_ScanFilter.GetPrivateScanViewResID()) ==
        eNoErr)
        return true;
    return GetPathToBranchScanViewFile(m_ScanFilter.GetPluginFolderIndicator().c_str(), file) == eNoErr &&
           file.IsExist();
}

// Picks the file to write, then replaces the ScanView's folder list with the one chosen. An
// existing major-version file is left alone and the specific file is written instead. If there is
// none, the major-version file is created, unless a source read earlier would hide it. A failed
// write shows only in the trace, with the folder still held in m_ScanView; if no path could be
// obtained, m_ScanView is not touched.
void ZCTolvaPluginScannerWithGUI::RememberChosenFolder(const FM::ZCStPath& folder)
{
    ZCFixedString<1023> text;
    FM::ZCStPath file;
    int err = GetPathToMajorVersionScanViewFile(file, m_ScanFilter.GetPluginFolderIndicator().c_str());
    if (err == eNoErr && file.IsExist()) {
        // From here file no longer holds the major-version path but the specific one, which is
        // what gets written below.
        err = GetPathToSpecificScanViewFile(file);
        if (err == eNoErr && Tracing(1)) {
            text = file.GetNativePathString();
            std::cout << "Major version ScanView file was found, writing to specific ScanView file " << text
                      << std::endl;
        }
    } else if (FM::ZCStPath specific;
               err == eNoErr && IsMajorVersionFileShadowed() && GetPathToSpecificScanViewFile(specific) == eNoErr) {
        // The next search would never reach the major-version file.
        file = specific;
        if (Tracing(1)) {
            text = file.GetNativePathString();
            std::cout << "A ScanView is read before the major version file, writing to specific ScanView file " << text
                      << std::endl;
        }
    }
    if (err == eNoErr) {
        m_ScanView.SetFilePath(file);
        m_ScanView.GetFolders().clear();
        m_ScanView.GetFolders().emplace_back(folder.GetNativePathString().c_str());
        err = m_ScanView.WriteScanViewSpecToFile();
    }
    if (Tracing(1)) {
        text = file.GetNativePathString();
        std::cout << " ScanView file was" << (err != eNoErr ? " not " : " ") << "written " << text << std::endl;
    }
}

// With m_ForceGUI the silent first scan is skipped and the dialog comes up at once. Otherwise the
// dialog appears only if the filter wants it or the ScanView file does not exist. After a cancel,
// results keeps whatever earlier rounds found.
int ZCTolvaPluginScannerWithGUI::ScanForComponents(ZCPluginDiskScannerResults& results)
{
    return Detail::NoThrowCode([&] {
        const BusyCursor cursor(m_Container);
        unsigned round = 0;
        int err = eNoErr;
        if (!m_ForceGUI) {
            if (Tracing(1))
                std::cout << "Scan round " << ++round << std::endl;
            err = ZCPluginScannerWithScanView::ScanForComponents(results);
        }
        const bool ask =
            m_ScanFilter.ShouldDisplayPluginsLocateDialog() || !m_ScanView.GetFilePath().IsExist() || m_ForceGUI;
        if (!ask)
            return err;
        unsigned before = 0;
        do {
            // Taken anew for each round, so the loop condition asks whether this round added
            // anything. With 3 components before and 3 after, the user is asked again; with 4 the
            // loop ends.
            before = results.GetNumComponents();
            FM::ZCStPath folder;
            const int chosen = m_GUI.GetPathToPluginFolderFromUser(folder);
            if (chosen != eNoErr) {
                if (chosen == eUserCanceled && Tracing(1))
                    std::cout << "Scanning aborted - Canceled by user" << std::endl;
                return chosen;
            }
            if (Tracing(1)) {
                const ZCFixedString<1023> text = folder.GetNativePathString();
                std::cout << " User choosen plugin folder: " << text << std::endl;
            }
            RememberChosenFolder(folder);
            // Every folder chosen makes the trace one level more talkative. Starting from 0, the
            // first rescan prints the level 1 lines and the second also those of level 2, such as
            // the reject reasons.
            SetTraceScanLevel(GetTraceScanLevel() + 1);
            if (Tracing(1))
                std::cout << "Scan round " << ++round << std::endl;
            // Each round tells the host only of what it found itself.
            ZCPluginDiskScannerResults found;
            err = ZCPluginScannerWithScanView::ScanForComponents(found);
            for (ZCScannedFile& file : found.GetFiles())
                results.GetFiles().push_back(std::move(file));
        } while (results.GetNumComponents() == before);
        return err;
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
