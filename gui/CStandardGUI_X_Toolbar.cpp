// The toolbar's actions: presets, setups, help, the about box and the
// preset browser page; the question whether the service shows HTML windows.
#include "gui/CStandardGUI_X.h"

#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "component/CTolvaInfo.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "files/ZCStResCacheFile.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZUNoThrow.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCHTMLBase.h"
#include "gui/ZCServiceClientCalls.h"
#include "presets/CPresetsManager.h"
#include "views/Dialogs.h"
#include "views/PluginViewManager.h"
#include "views/WebView.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// A click waits no longer for the service.
constexpr int kServiceMilliseconds = 500;
constexpr short kBrowserWidth = 250;
constexpr short kBrowserHeight = 420;
constexpr const char* kLocalSearchPage = "Contents/Resources/HTML/vesk_local_search.html";

// A client of its own for one exchange, ended with the scope.
class ZCStServiceClient {
public:
    // Makes a client only if it can also be freed; otherwise get() stays null and the caller has
    // to check it.
    explicit ZCStServiceClient(const Fendor::ZSServiceClientCalls& calls) : m_Calls(calls)
    {
        if (calls.Make != nullptr && calls.Free != nullptr)
            m_Client = calls.Make();
    }
    ~ZCStServiceClient()
    {
        // Disconnect is optional and comes first, as the client is gone after Free.
        if (m_Client != nullptr) {
            if (m_Calls.Disconnect != nullptr)
                m_Calls.Disconnect(m_Client);
            m_Calls.Free(m_Client);
        }
    }
    // A copy would free the same client a second time.
    ZCStServiceClient(const ZCStServiceClient&) = delete;
    ZCStServiceClient& operator=(const ZCStServiceClient&) = delete;
    Fendor::ZCFendorClient* get() const { return m_Client; }

private:
    // Only a reference: the table must outlive this object, so declare it first in the same scope.
    const Fendor::ZSServiceClientCalls& m_Calls;
    Fendor::ZCFendorClient* m_Client = nullptr;
};

} // namespace

void CStandardGUI_X::System_ExecuteAbout()
{
    if (m_Alg == nullptr)
        return;
    Detail::NoThrowCode([&] {
        PluginViewManager::ZCAboutBoxInfo info;
        info.container = *ResourceContainer();
        info.view = GetPluginView();
        info.imageID = m_AboutPictID;
        // Stays in scope through ActivateAboutBox, since picturePath names its cached file. If the
        // picture is not valid, the path is left unset and only imageID is passed on.
        RM::ZCStResCacheFile picture(*ResourceContainer(), "PNG_", m_AboutPictID);
        if (picture.IsValid())
            info.picturePath = picture.GetCacheFilePath().GetNativePathString().c_str();
        info.textColor = 0xFF000000u;
        info.secondColor = 0xFFCCCCCCu;
        info.width = 300;
        info.height = 440;
        info.lines[0] = m_Alg->GetAlgName().c_str();
        ZCFixedString<63> version;
        m_Alg->GetVersNumString(version, false);
        info.lines[1] = "Version: ";
        info.lines[1].append(version.c_str());
        info.lines[2] = "Process Type: ";
        info.lines[2].append(m_Alg->GetProcessorTypeString().c_str());
        // On a 64 bit process the line ends in " [64bit]".
        info.lines[2].append(" [");
        info.lines[2] << GteNumBitsOfProcessCodeArch();
        info.lines[2].append("bit]");
        CTolvaInfo about(*ResourceContainer());
        about.ReadFromResource(ZCFixedString<31>("InfoXML"), 1000);
        // The four company lines follow name, version and process type, so they fill lines[3] to
        // lines[6].
        for (int i = 0; i < 4; ++i)
            info.lines[3 + i] = about.CompanyInfo[i].c_str();
        info.title = "About ";
        info.title.append(info.lines[0].c_str());
        info.title.append("...");
        PluginViewManager::ZCPluginViewCreateOptions options;
        // The cast picks the address of the listener base, which can differ from this in a class
        // with several bases.
        options.handlerReference = static_cast<ZCSystemBarListener*>(this);
        return PluginViewManager::ActivateAboutBox(&info, &options);
    });
}

void CStandardGUI_X::System_ExecuteCopy()
{
    if (m_Alg == nullptr)
        return;
    // The copy comes first, so the passive setup is reported as modified with its new content.
    m_Alg->CopySetup();
    PresetModified(m_Alg->GetPassiveSetup());
}

void CStandardGUI_X::System_ExecuteHelp()
{
    LaunchHelpFile();
}

int CStandardGUI_X::LaunchHelpFile()
{
    if (m_Alg == nullptr)
        return eMemNullPointer;
    const ZCFixedString<63>& name = m_Alg->GetUserManualName();
    const int result = Utils::LaunchHelpFile(m_Alg->GetCD().pluginFilePath, name.c_str());
    // From here on the user gets a message, and the caller gets the result of the alert box, not
    // the launch error.
    if (result == eNoErr)
        return eNoErr;
    PluginViewManager::ZCGetUserTextCreateOpts alert;
    alert.view = GetPluginView();
    // A manual named Guide gives "The plug-in documentation file 'Guide.pdf' is missing." Any
    // other failure is reported as a missing viewer.
    if (result == eFMFileNotFound) {
        alert.message = "The plug-in documentation file '";
        alert.message.append(name.c_str());
        alert.message.append(".pdf' is missing.");
    } else
        alert.message = "Documentation viewer (PDF) is not installed";
    return PluginViewManager::AlertBox(alert);
}

int CStandardGUI_X::System_ExecuteLoadPreset(ZCPoint2D<short> point)
{
    // Asked anew on every call, so the choice between browser page and menu follows the service as
    // it is now. The question may block: connecting and requesting have 500 ms each, up to 1000 ms
    // together.
    if (IsHtmlWindowsEnabled()) {
        ReadWSAddressFromFendorConfigFile();
        System_ExecuteOpenHtmlView(point);
        return eNoErr;
    }
    return System_ExecuteOldLoadPresetMenu(point);
}

int CStandardGUI_X::System_ExecuteOldLoadPresetMenu(ZCPoint2D<short> point)
{
    Preset::CPresetsManager* manager = m_Alg != nullptr ? m_Alg->GetPresetsManager() : nullptr;
    if (manager == nullptr)
        return eNoErr;
    // PostLoadMenu follows only a successful load; any other result goes back to the caller with
    // nothing else done.
    const int result = manager->LoadPresetMenu(CPublicAlg(m_Alg), point, IsTouchFriendlyMenu());
    if (result == eNoErr)
        PostLoadMenu(manager);
    return result;
}

int CStandardGUI_X::System_ExecuteSavePreset(ZCPoint2D<short> point)
{
    Preset::CPresetsManager* manager = m_Alg != nullptr ? m_Alg->GetPresetsManager() : nullptr;
    if (manager == nullptr)
        return eNoErr;
    const int result = manager->SavePresetMenu(CPublicAlg(m_Alg), point, IsTouchFriendlyMenu());
    if (result != eNoErr)
        return result;
    // A saved preset is the state the setup now stands for, as after a load.
    AddLoadPresetUndoStep(manager);
    return result;
}

void CStandardGUI_X::System_ExecuteNextPrevPreset(bool next)
{
    Preset::CPresetsManager* manager = m_Alg != nullptr ? m_Alg->GetPresetsManager() : nullptr;
    // The manager is tested first, so a missing one ends here without a load. The flag next is
    // passed on to choose the direction.
    if (manager == nullptr || manager->LoadPresetFromCurrentPresetSection(CPublicAlg(m_Alg), next) != eNoErr)
        return;
    PostLoadMenu(manager);
}

void CStandardGUI_X::System_ExecuteSideChainActive(bool on)
{
    if (m_Alg != nullptr)
        m_Alg->ChangeSideChainActive(on);
}

void CStandardGUI_X::System_ExecutePluginSpecific(const ZCFixedStringBase& name)
{
    if (m_Alg != nullptr)
        m_Alg->ActivatePluginSpecificToolBar(name.c_str());
}

// The preset browser page.

void CStandardGUI_X::CalculateHtmlViewOpenPosition(const ZCPoint2D<short>&, ZCPoint2D<short>& result)
{
    // The result is left untouched without a pressed button, so the caller must fill it
    // beforehand.
    if (m_PressedToolbarButton == nullptr)
        return;
    // The starting point is the left edge, just below the button: a button whose bottom is 30
    // gives (0, 30). The call after it adjusts this for a page of 250 by 420.
    result = ZCPoint2D<short>(0, m_PressedToolbarButton->GetDrawableRect().bottom);
    tlWebView::CalculateHtmlViewOpenPosition(GetDrawableRect(), ZCPoint2D<short>(kBrowserWidth, kBrowserHeight),
                                             result);
}

int CStandardGUI_X::System_ExecuteOpenHtmlView(ZCPoint2D<short> point)
{
    return Detail::NoThrowCode([&] {
        // Filled locally and assigned at the end, so a throw on the way leaves the earlier
        // m_BrowserViewInfo in place.
        tlWebView::InitInfo info;
        info.width = kBrowserWidth;
        info.height = kBrowserHeight;
        // Starts as the clicked point, which remains the position when no toolbar button is
        // pressed.
        ZCPoint2D<short> position = point;
        CalculateHtmlViewOpenPosition(point, position);
        info.x = position.x;
        info.y = position.y;
        FM::ZCStPath page;
        // The page is set only if both steps succeed; otherwise the remaining fields are still
        // stored and the result is eNoErr.
        if (RM::GetContainerPath(*ResourceContainer(), page) == eNoErr && page.Append(kLocalSearchPage) == eNoErr)
            info.page = page.GetNativePathString().c_str();
        // The algorithm travels as an integer next to a callback that is a plain function address
        // and carries no object of its own.
        info.reference = reinterpret_cast<intptr_t>(m_Alg);
        info.callback = &cALGORITHM::browser_local_search_entry;
        m_BrowserViewInfo = info;
        return eNoErr;
    });
}

bool CStandardGUI_X::IsHtmlWindowsEnabled()
{
    // Whatever throws inside also counts as no, so the caller falls back to the old menu.
    return Detail::NoThrow(false, [&] {
        const Fendor::ZSServiceClientCalls calls = Fendor::GetServiceClientCalls();
        // Make and Free are not tested here, as the client's constructor does that and shows it by
        // a null get().
        if (calls.ConnectWithin == nullptr || calls.Request == nullptr || calls.FullAddress == nullptr)
            return false;
        ZCStServiceClient client(calls);
        if (client.get() == nullptr || calls.ConnectWithin(client.get(), kServiceMilliseconds) != eNoErr)
            return false;
        std::string value;
        if (calls.Request(client.get(), "jedis.get", "tl:vsk:html_supported", kServiceMilliseconds, value) != eNoErr)
            return false;
        // The address is kept once the service has answered, even if the answer is not YES.
        SetWSAddress(calls.FullAddress(client.get()).c_str());
        // Only the exact text counts: "yes" or an empty value means no.
        return value == "YES";
    });
}

bool CStandardGUI_X::IsTouchFriendlyMenu() const
{
    // Without an algorithm the ordinary menus are used.
    return m_Alg != nullptr && m_Alg->IsTouchFriendlyMenu();
}

bool CStandardGUI_X::IsToolbarControlUnderPoint(const ZCPoint2D<short>& point)
{
    for (X_CToolbarButton* button : m_ToolbarButtons)
        if (button->IsPointInside(point, nullptr))
            return true;
    return false;
}

TOLVA_END_NAMESPACE
