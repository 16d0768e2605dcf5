#pragma once
// The dialog-driven scan driver: when the plain scan finds nothing new it
// asks the user for the plug-in folder, keeps the choice in a scan-view
// file and scans again, until components are found or the user cancels.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "scanner/ZCPluginScannerWithScanView.h"

TOLVA_BEGIN_NAMESPACE

// The texts of the folder dialog, from the host's scanner preferences, and
// the window the dialog belongs to.
class TOLVA_API ZCPluginScannerGUI {
public:
    ZCPluginScannerGUI() = default;
    ZCPluginScannerGUI(const ZCPluginScannerGUI&) = default;
    ZCPluginScannerGUI& operator=(const ZCPluginScannerGUI&) = default;
    virtual ~ZCPluginScannerGUI();

    // Texts that are present replace the fields; 0.
    int GetPrefs(XML::CMapNames& names, const char* element);
    // 0 with the chosen folder, -2 when cancelled (out unchanged), or the
    // dialog's code.
    int GetPathToPluginFolderFromUser(FM::ZCStPath& out) const;

    void AttachToFrontWindow() { m_AttachToFrontWindow = true; }
    void CreateTempParentWindow() { m_CreateTempParentWindow = true; }
    void SetParentWindow(void* window)
    {
        m_ParentWindow = window;
        m_HasParentWindow = window != nullptr;
    }
    const ZCFixedString<63>& GetFolderSelectionDialogTitle() const { return m_FolderDialogTitle; }
    const ZCFixedString<127>& GetFolderSelectionDialogMessage() const { return m_FolderDialogMessage; }
    const ZCFixedString<63>& GetPreferencesDialogTitle() const { return m_PreferencesDialogTitle; }

private:
    ZCFixedString<63> m_FolderDialogTitle;
    ZCFixedString<127> m_FolderDialogMessage;
    ZCFixedString<63> m_PreferencesDialogTitle;
    void* m_ParentWindow = nullptr;
    bool m_HasParentWindow = false;
    bool m_AttachToFrontWindow = false;
    bool m_CreateTempParentWindow = false;
};

namespace ZSC {

class TOLVA_API ZCTolvaPluginScannerWithGUI : public ZCPluginScannerWithScanView {
public:
    // Reads the dialog texts from the host's "ScanFilter" 1002 resource.
    ZCTolvaPluginScannerWithGUI(ZTResContainerType* container, ZCPluginFolderScanner& scanner, int16_t id);
    ~ZCTolvaPluginScannerWithGUI() override;

    int ScanForComponents(ZCPluginDiskScannerResults& results) override;
    using ZCPluginScannerWithScanView::ScanForComponents;

    void AttachToFrontWindow() { m_GUI.AttachToFrontWindow(); }
    void CreateTempParentWindow() { m_GUI.CreateTempParentWindow(); }
    ZCPluginScannerGUI& GetPluginScannerGUI() { return m_GUI; }
    // Skips the plain scan and asks the user at once.
    void SetForceGUI(bool force) { m_ForceGUI = force; }
    bool GetForceGUI() const { return m_ForceGUI; }

protected:
    int GetScannerPrefsSelf(XML::CMapNames& names, const char* elementName) override;

private:
    // Keeps the chosen folder in a scan-view file that the next search reads.
    void RememberChosenFolder(const FM::ZCStPath& folder);
    // Whether the search finds a scan view before the major-version file.
    bool IsMajorVersionFileShadowed() const;

    ZCPluginScannerGUI m_GUI;
    bool m_ForceGUI = false;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
