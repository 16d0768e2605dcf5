#include "foundation/ZCLibraryInit.h"

#include "controls/CArc_X.h"
#include "controls/CBar_X.h"
#include "controls/CControlForAutomation_X.h"
#include "controls/CDigitDisplay_X.h"
#include "controls/CIncDec.h"
#include "controls/CLRB_X.h"
#include "controls/CMarker_X.h"
#include "controls/CPopup_X.h"
#include "controls/CRadioButton_X.h"
#include "controls/CRotationKnob.h"
#include "controls/CScroller.h"
#include "controls/CSlider_X.h"
#include "controls/CTextEntry_X.h"
#include "controls/CToggle_X.h"
#include "controls/CVuMeter_X.h"
#include "controls/X_CMultiField.h"
#include "controls/ZCAutoTrimButton.h"
#include "controls/ZCDynamicPopup.h"
#include "controls/ZCGraph.h"
#include "controls/ZCMultiThumbSlider.h"
#include "controls/ZCPolygonMeter.h"
#include "controls/ZCZoomVerticesGraph.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "files/RMResourceManager.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/tlThread.h"
#include "graph/GraphItemCreators.h"
#include "gui/CButton_X.h"
#include "gui/CNoGUI.h"
#include "gui/CStandardGUI_X.h"
#include "gui/GUIFactories.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCServiceClientCalls.h"
#include "library/LibraryShutdown.h"
#include "params/ParamFactories.h"
#include "platform/PlatformLifetime.h"
#include "platform/PlatformModules.h"
#include "platform/PlatformSystem.h"
#include "presets/CPresetsManager.h"
#include "remote/ZCFendorClient.h"
#include "remote/ZCFendorScanService.h"
#include "remote/ZCPluginTextCommandHandler.h"
#include "scanner/ZIFendorScanService.h"
#include "views/PluginViewManager.h"
#include "views/WebView.h"

#include <atomic>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace {

constexpr uint64_t kLibraryOptions = 0x7A40;

struct InitLock : tlThread::ThreadMutexInited {
    InitLock() { init(); }
};

tlThread::ThreadMutexInited& StartupLock()
{
    // Never destroyed by the runtime: the shut-down runs at exit after the
    // static objects ended. Freed at unload.
    return Platform::Defaults::NeverDestroyed<InitLock>();
}

std::atomic<uint64_t> g_initFlags{0};
std::atomic<int> g_startUps{0};
ZTNativeDLLRefType* g_libraryInstance = nullptr;
ZCLibraryInit* g_libraryInit = nullptr;

void ArrangeUnload() __attribute__((constructor(101)));
void LibraryAttach() __attribute__((constructor));
void LibraryDetach() __attribute__((destructor));

// Before every other constructor of the library, so the freeing at unload
// comes after every static object's end.
void ArrangeUnload()
{
    Library::ArrangeFreeingAtUnload();
}

void LibraryAttach()
{
    // The folder scanner reaches the service client, a layer above it, here.
    ZSC::SetFendorScanServiceMaker(&Fendor::MakeScanService);
    // The algorithm shell reaches its service client, a layer above it, here.
    Fendor::SetServiceClientCalls(&Fendor::LibraryServiceClientCalls());
    // Every algorithm makes its text-command handler, a layer above it, here.
    SetTextCommandHandlerMaker(&LibraryTextCommandHandlerMaker());
    // The algorithm shell makes its presets manager, a layer above it, here.
    Preset::SetPresetsManagerServices(&Preset::GetDefaultPresetsManagerServices());
    // The parameter XML creates the graph items of its draw classes by name.
    for (const Controls::ZSGraphItemCreator& item : Controls::GetGraphItemCreators())
        SetLibraryDrawClassCreator(item.name, item.create);
    // The algorithm shell creates its GUI, a layer above it, here.
    SetStandardGUICreator([](ZTResContainerType*& container) { return new CStandardGUI_X(container); });
    // The GUI description creates its controls by type name.
    SetDefaultControlCreator("NoGUI", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CNoGUI(gui); });
    // Graphs, their markers and the multi-thumb container.
    SetDefaultControlCreator("Graph", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCGraph(gui); });
    SetDefaultControlCreator("Marker", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CMarker_X(gui); });
    SetDefaultControlCreator("MultiThumbSlider",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCMultiThumbSlider(gui); });
    // Meters and sliders.
    SetDefaultControlCreator("VU", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CVuMeter_X(gui); });
    SetDefaultControlCreator("PolygonVU", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCPolygonMeter(gui); });
    SetDefaultControlCreator("Slider", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CSlider_X(gui); });
    // Knobs and arcs.
    SetDefaultControlCreator("RotationKnob",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CRotationKnob(gui); });
    SetDefaultControlCreator("RotationKnobMeter",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CRotationKnobMeter(gui); });
    SetDefaultControlCreator("Arc", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CArc_X(gui); });
    SetDefaultControlCreator("ArcMarker", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CArcMarker_X(gui); });
    // Radio buttons, channel selector, digit display and multi-field entry.
    SetDefaultControlCreator("RadioButton",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CRadioButton_X(gui); });
    SetDefaultControlCreator("LRB", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CLRB_X(gui); });
    SetDefaultControlCreator("DigitDisplay",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CDigitDisplay_X(gui); });
    SetDefaultControlCreator("MFTextKnob", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new X_CMultiField(gui); });
    // Toggles, popups and the controls built on them.
    SetDefaultControlCreator("Toggle", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CToggle_X(gui); });
    SetDefaultControlCreator("Popup", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CPopup_X(gui, 0); });
    SetDefaultControlCreator("TextEntry", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CTextEntry_X(gui); });
    SetDefaultControlCreator("AutoTrim",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCAutoTrimButton(gui); });
    SetDefaultControlCreator("DynamicPopup",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCDynamicPopup(gui); });
    // Buttons, bars, repeat buttons and scrollers.
    SetDefaultControlCreator("TextKnob", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CButton_X(gui); });
    SetDefaultControlCreator("ControlForAutomation",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CControlForAutomation_X(gui); });
    SetDefaultControlCreator("Bar", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CBar_X(gui); });
    SetDefaultControlCreator("BarMarker", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CBarMarker_X(gui); });
    SetDefaultControlCreator("IncDec", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CIncDec(gui); });
    SetDefaultControlCreator("FixedStateToggleWithOff",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CFixedStateToggleWithOff(gui); });
    SetDefaultControlCreator("Scrollbar", [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CScroller(gui); });
    SetDefaultControlCreator("ScrollerButton",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new CScrollerButton(gui); });
    // The envelope graph whose markers follow a parameter's vertices.
    SetDefaultControlCreator("ZoomVerticesGraph",
                             [](CStandardGUI_X* gui) -> ZCGUIControl* { return new ZCZoomVerticesGraph(gui); });
    // Every algorithm makes its automation manager, a layer above it, here.
    SetShellAutomationMaker([](cALGORITHM&) -> ZIShellAutomation* { return new (std::nothrow) ZCAutomationManager(); });
    // Every GUI makes its developer edit modes, a layer above it, here.
    SetEditModesMaker([](CStandardGUI_X& gui) -> ZIGUIEditModes* { return new CTolvaEditModes_X(&gui); });
    DllMain(static_cast<ZTNativeDLLRefType*>(Platform::ModuleOfAddress(reinterpret_cast<void*>(&LibraryAttach))),
            eProcessAttach, nullptr);
}

void LibraryDetach()
{
    DllMain(g_libraryInstance, eProcessDetach, nullptr);
    Library::MarkUnloading();
}

} // namespace

ZCLibraryInit::ZCLibraryInit(ZTNativeDLLRefType* module, uint64_t options, const char* ownerName) : m_owner(ownerName)
{
    Init(module, options);
}

ZCLibraryInit::~ZCLibraryInit()
{
    Release();
}

int ZCLibraryInit::Init(ZTNativeDLLRefType* module, uint64_t options)
{
    tlThread::ZCThreadMutexLocker lock(StartupLock());
    if (m_references < 0)
        m_references = 0;
    if (++m_references != 1)
        return eNoErr;
    m_options = options;
    // The services' results are not examined.
    Detail::NoThrowCode([&] {
        if (m_options & eInitResourceManager)
            RM::Init(m_options, m_owner.c_str());
        if (m_options & eInitPluginViewManager)
            PluginViewManager::Init(module, m_options);
        if (m_options & eInitUtils)
            Utils::Init(m_options);
        return eNoErr;
    });
    return eNoErr;
}

int ZCLibraryInit::Release()
{
    tlThread::ZCThreadMutexLocker lock(StartupLock());
    if (--m_references != 0)
        return eNoErr;
    Detail::NoThrowCode([&] {
        if (m_options & eInitResourceManager)
            RM::Dispose();
        if (m_options & eInitPluginViewManager)
            PluginViewManager::Dispose();
        return eNoErr;
    });
    return eNoErr;
}

int DllMain(ZTNativeDLLRefType* module, unsigned long reason, void*)
{
    if (reason == eProcessAttach) {
        g_libraryInstance = module;
        if (!g_libraryInit) {
            g_libraryInit = new ZCLibraryInit(module, kLibraryOptions, "TolvaLib");
            g_startUps.fetch_add(1);
        }
    } else if (reason == eProcessDetach) {
        // No thread may stay in the library's code once it is unloaded; they
        // stop before the services they may use are disposed.
        Library::StopLibraryThreads();
        // The browser-engine module ends with the library, not after it.
        tlWebView::Internal::ShutdownEngine();
        if (g_libraryInit) {
            delete g_libraryInit;
            g_libraryInit = nullptr;
        }
    }
    return 1;
}

ZTNativeDLLRefType* LibraryInstance()
{
    return g_libraryInstance;
}

ZCLibraryInit* GetLibraryInit()
{
    return g_libraryInit;
}

namespace Internal {

int LibraryStartUpCount()
{
    return g_startUps.load();
}

} // namespace Internal

namespace Utils {

int Init(uint64_t options)
{
    g_initFlags.store(options, std::memory_order_relaxed);
    return eNoErr;
}

uint64_t GetInitFlags()
{
    return g_initFlags.load(std::memory_order_relaxed);
}

} // namespace Utils
TOLVA_END_NAMESPACE
