#pragma once
// The GUI object of a plug-in instance, and the one place where the GUI layer
// registers how a GUI is created for a resource container.
#include "algorithm/AlgorithmTypes.h"
#include "algorithm/ZCAlgorithmListeners.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCResKey.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/UMicroseconds.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZURect.h"
#include "graph/CDrawable.h"
#include "gui/CSelectable.h"
#include "gui/ZCSkinsData.h"
#include "gui/ZCSystemBarListener.h"
#include "platform/ZPAPIProcessMemory.h"
#include "presets/UndoAPI.h"
#include "views/WebView.h"
#include "views/ZCEventData.h"
#include "views/ZCTouchEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
class ZCGUIControl;
class ZCParamRegistrationData;
class ZCBaseImageVector;
class X_CToolbarButton;
class cALGORITHM;
struct ZSPluginView;
class ZIGUIEditModes;
class ZCBaseImage;
class ZCHTMLBase;
class ZCGUIWorkQueue;
class ZCSubView;
namespace Utils {
class ZCStMemObj;
}
namespace XML {
class CXMLElement;
}
namespace GUIXML {
class ZCReader;
}
namespace tlWebView {
struct ZSWebView;
}
namespace Preset {
class CPresetsManager;
class CPresetInfo;
} // namespace Preset
namespace Undo {
class ZCUndoManagerAbs;
}
namespace Platform {
struct CursorObject;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

// Flags of the GUI description's "Flag_List".
enum EGUIFlags : uint32_t {
    eGUIFlagNoSelectRect = 0x2,
    eGUIFlagNoAlwaysDraw = 0x4,
    eGUIFlagDropBaseImage = 0x8,
    eGUIFlagNoImages = 0x10,
    eGUIFlagNoAutomatableImages = 0x20,
};

typedef ZPAPI_PROCESS_MEMORY::BUFFER_HEADER ZTBufferChain;
// Child indexes from the top-level sub-view down.
using ZTSubViewPath = std::vector<int32_t>;

// One open touch: the controls it holds, where it started and last was, and
// the distance of the last pinch step.
struct ZSTouchMapEntry {
    std::vector<ZCGUIControl*> controls;
    ZCPoint2D<short> startPoint;
    ZCPoint2D<short> lastPoint;
    bool longPressed = false;
    ZCPoint2D<short> lastPinchDistance{-1, -1};
};

// The newest and the previous touch, and the last one that ended.
struct ZCTouchHistory {
    struct Touch {
        ZCPoint2D<short> location;
        uint32_t flags = 0;
        uint64_t microseconds = 0;
        bool valid = false;
    };
    Touch current;
    Touch previous;
    Touch lastEnded;
};

// One control of a tab chain and its neighbours.
struct ZSTabEntry {
    ZCFixedString<63> name;
    ZCGUIControl* control = nullptr;
    ZCGUIControl* prevHorizontal = nullptr;
    ZCGUIControl* prevVertical = nullptr;
    ZCGUIControl* nextHorizontal = nullptr;
    ZCGUIControl* nextVertical = nullptr;
};

// What a running mouse gesture keeps between its events.
struct ZSGUIDragState {
    ZCPoint2D<short> lastPoint;
    ZCPoint2D<short> mouseDownPoint;
    double horizontalAccumulator = 0;
    double verticalAccumulator = 0;
    unsigned horizontalRegIndex = 0;
    unsigned verticalRegIndex = 0;
    // {top, left, bottom, right} in states; [0] while Alt is up, [1] while down.
    ZURect<double> limits[2] = {{1000, 1000, 0, 0}, {1000, 1000, 0, 0}};
    ZURect<short> selectRect{};
    ZURect<short> lastDrawnSelectRect{};
    int notedSelectionLevel = 0;
    uint32_t drawParamID = 0;
    bool mouseButtonDown = false;
    bool mouseDraw = false;
    bool textEntryPending = false;
    // The parameters the mouse-down touched: the mouse-up releases them,
    // whatever the selection became meanwhile.
    std::vector<uint32_t> touchedParams;
};

// The GUI object of one plug-in instance: listens to its algorithm, carries
// out the toolbar's actions, is the home of its selectable controls and draws
// over the view rectangle. It owns its controls, template controls, picture
// vectors, toolbar buttons, HTML windows and undo manager. Plug-ins build
// against the order of its virtual operations: new ones go after the last.
class TOLVA_API CStandardGUI_X : public ZCAlgorithmListener,
                                 public ZCSystemBarListener,
                                 public CSelectableHome,
                                 public CDrawable {
public:
    using Event = PluginViewManager::ZCEventData;
    using TouchEvent = PluginViewManager::ZCTouchEvent;

    // The controls one GUI holds at most, its own, templates and sub-view
    // clones together; a description asking for more gets the ones that fit.
    static constexpr uint32_t kMaxControls = 65535;

    explicit CStandardGUI_X(ZTResContainerType*& container);
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;
    // Controls are deleted by Dispose, not here.
    ~CStandardGUI_X() override; // 0

    // Algorithm notices (1-6).
    void PresetModified(EPluginSetup setup) override;
    void ActiveSetupChanged(EPluginSetup setup) override;
    void ActiveSideChainChanged(bool active) override;
    void SetupTitleChanged(EPluginSetup setup) override;
    void SetupTitleChangedWithString(EPluginSetup setup, const ZCFixedStringBase& title) override;

    // Finishes the controls and loads the cursors (unless images are off),
    // listens to the algorithm and reports "initialized"; 0.
    virtual int FinishCreate(); // 7
    // Deletes the controls, templates, pictures and toolbar buttons, stops
    // listening and reports "disposed"; 0.
    virtual int Dispose(); // 8
    // The description's lists; each appends its element to the parent.
    virtual XML::CXMLElement* WriteToXML_ToolbarList(XML::CXMLElement* parent) const;      // 9
    virtual XML::CXMLElement* WriteToXML_ControlsList(XML::CXMLElement* parent) const;     // 10
    virtual XML::CXMLElement* WriteToXML_ControlOrderList(XML::CXMLElement* parent) const; // 11
    virtual XML::CXMLElement* WriteToXML_PictList(XML::CXMLElement* parent) const;         // 12
    virtual XML::CXMLElement* WriteToXML_ViewRect_List(XML::CXMLElement* parent) const;    // 13
    // The last "PluginSpecificData" of the description; nothing in the library.
    virtual void ReadXML_PluginSpecific(const XML::CXMLElement*) {} // 14
    // The plug-in's control for a type; the library's asks the algorithm.
    virtual ZCGUIControl* CreateSpecificControls(const ZCFixedStringBase& type); // 15
    // Look-ups over the controls list; names are compared exactly.
    virtual ZCGUIControl* GetControlPtrByName(const char* name); // 16
    virtual ZCGUIControl* GetControlPtrByIndex(int index);       // 17
    // The control's EnterText; its chain is executed and freed. -5016 for
    // an index out of range.
    virtual int SetControllerValueFromText(int index, const ZCFixedStringBase& text,
                                           ETranslateTextRetType& result); // 18
    // The control's name cut to the length; 0 for an index out of range.
    virtual int GetControlNameOfLength(int index, int length, char* buffer); // 19
    // -5016 for an index out of range.
    virtual int SetControlHighlightInfo(int index, bool notify, bool highlighted); // 20
    // The first automatable control under the point, else the first one;
    // disabled and unselectable controls do not count. -1 for none.
    virtual int InsideWhichControl(const ZCPoint2D<short>& point); // 21
    // Deletes the control and forgets it everywhere; rebuild also rebuilds
    // the selectable list. -1 when it is not in the list.
    virtual int DeleteControl(ZCGUIControl* control, bool rebuild); // 22
    // The GUI owns the control from now on; rebuild also rebuilds the
    // selectable and selected lists. 0; -3515 when the GUI holds as many
    // controls as it may, and the control stays the caller's.
    virtual int AddNewControl(ZCGUIControl* control, bool rebuild);                              // 23
    virtual void GetViewRect(ZURect<short>* rect);                                               // 24
    virtual uint32_t GetNumGUIControllers() { return static_cast<uint32_t>(m_Controls.size()); } // 25
    // The host's view is shown; reports its handle.
    virtual void ActivateWindow(ZSPluginView* view); // 26
    // Forgets the view, sends the selectables home and reports "deactivated".
    virtual void DeactivateWindow(); // 27
    // Skins.
    virtual int SetSkin();                                                  // 28
    virtual int UpdateFromSkinXML(const XML::CXMLElement* element);         // 29
    virtual int Update_Controls_List_SkinXML(const XML::CXMLElement* list); // 30
    // Switches to the named skin; the GUI keeps the current skin's name.
    virtual int UpdateSkin(const char* name); // 31
    // Input routing.
    virtual int ModifyControlsOnMouseDown(Event& event, bool& hide);                                 // 32
    virtual int ModifyControlsOnMouseDrag(Event& event);                                             // 33
    virtual int ModifyControlsOnMouseHover(Event& event);                                            // 34
    virtual int ModifyControlsOnMouseUp(Event& event);                                               // 35
    virtual int ModifyControlsOnKey(Event& event, bool& consumed);                                   // 36
    virtual int ModifyControlsOnMouseWheel(Event& event);                                            // 37
    virtual int ModifyControlsOnMouseDraw(Event& event, const std::vector<ZCGUIControl*>& selected); // 38
    virtual int ModifyToolBarControlsOnMouseDown(Event& event, bool& hide);                          // 39
    virtual int ModifyToolBarControlsOnMouseUp(Event& event);                                        // 40
    virtual int DoMouseDown(Event& event);                                                           // 41
    virtual int DoMouseMove(Event& event);                                                           // 42
    virtual int DoMouseUp(Event& event);                                                             // 43
    virtual int DoMouseWheel(Event& event);                                                          // 44
    virtual int DoKey(Event& event, bool& consumed);                                                 // 45
    // A block of touch records back to back.
    virtual int DoTouch(Utils::ZCStMemObj& block, bool& consumed);                                         // 46
    virtual int DoPinchGesture(Utils::ZCStMemObj& block, bool& consumed);                                  // 47
    virtual int DoSingleTouch(TouchEvent& touch, bool doubleTap, bool& consumed, ZTBufferChain*& chain);   // 48
    virtual int DoSingleTouchDown(TouchEvent& touch, bool& consumed, ZTBufferChain*& chain);               // 49
    virtual int DoSingleTouchMove(TouchEvent& touch, bool& consumed, ZTBufferChain*& chain);               // 50
    virtual int DoSingleTouchUp(TouchEvent& touch, bool doubleTap, bool& consumed, ZTBufferChain*& chain); // 51
    // Plug-in hooks; their result is the single-touch operation's.
    virtual int DoSingleTouchDownSelf(Event&) { return 0; }                           // 52
    virtual int DoSingleTouchMoveSelf(Event&) { return 0; }                           // 53
    virtual int DoSingleTouchUpSelf(Event&) { return 0; }                             // 54
    virtual ZTBufferChain* ModifyControlsOnKeySelf(Event&, bool&) { return nullptr; } // 55
    virtual ZTBufferChain* DoSingleTouch_ControlUp(ZCGUIControl* control);            // 56
    virtual ZTBufferChain* DoSingleTouch_ControlDrag(ZCGUIControl* control, const ZCPoint2D<double>& delta,
                                                     ZURect<double>* limits); // 57
    virtual void SetIsDirectText(bool direct) { m_DirectText = direct; }      // 58
    // Toolbar actions, presets and undo.
    virtual int CreateUndoManager();                           // 59
    virtual void AddUndoEventForSaveableSelectedControllers(); // 60
    // Inserts a preset-state undo step when undo is on and events were collected.
    virtual void RecordUndo(Undo::EInsertToStackType insert, Undo::EUndoType type); // 61
    // Clears the modified marks (-1: the active setup).
    virtual void PresetModifiedReset(EPluginSetup setup); // 62
    // The cache file of the icon picture; -3000 without one.
    virtual int GetPathToIconFile(ZCFixedStringBase& path);                             // 63
    virtual int System_ExecuteOldLoadPresetMenu(ZCPoint2D<short> point);                // 64
    virtual int System_ExecuteOpenHtmlView(ZCPoint2D<short> point);                     // 65
    virtual bool IsToolbarControlUnderPoint(const ZCPoint2D<short>& point);             // 66
    virtual void NotifyToolbar_updateIndex(const char* type);                           // 67
    virtual void NotifyToolbar_update(const char* type, const ZCFixedStringBase& text); // 68
    // Sub-views: the plain GUI has none.
    virtual void InitializeSubViews(const GUIXML::ZCReader&) {}                                    // 69
    virtual void PrepareControlsBatches() {}                                                       // 70
    virtual void PrepareBatchesViews() {}                                                          // 71
    virtual void CreateSubViewsControls(GUIXML::ZCReader&) {}                                      // 72
    virtual int ReplaceSubView(const ZTSubViewPath&, const ZTSubViewPath&) { return 0; }           // 73
    virtual int RemoveSubViewControls(const ZTSubViewPath&) { return 0; }                          // 74
    virtual int RemoveSubViewControlsBatches(ZCSubView*) { return 0; }                             // 75
    virtual void RemoveSubViews() {}                                                               // 76
    virtual void RemoveControlsBatches() {}                                                        // 77
    virtual int AddSubViewControls(const ZTSubViewPath&) { return 0; }                             // 78
    virtual int AddSubViewControlsBatches(ZCSubView*) { return 0; }                                // 79
    virtual ZCGUIControl* GetSubViewControlPtr(int, int, const ZTSubViewPath&) { return nullptr; } // 80
    virtual int GetSubViewLeadParamID(int, int, const ZTSubViewPath&, uint32_t&) { return 0; }     // 81
    // Selection, order and HTML windows.
    virtual uint32_t GetNumSelectedControllers(); // 82
    virtual int GetSelectedController();          // 83
    // Empties the selectable list and fills it again.
    virtual void BuildSelectableList();         // 84
    virtual int UpdateSelectRect(Event& event); // 85
    // Index 0 is the preset browser; null when there is none.
    virtual tlWebView::ZSWebView** GetHTMLViewRefPtr(int index); // 86
    virtual tlWebView::ZSWebView* GetHTMLViewRef(int index);     // 87
    virtual void ShowHTMLByIndex(int index);                     // 88
    virtual void HideHTMLByIndex(int index);                     // 89
    // The controls in the description's order (or the automation order).
    virtual std::vector<ZCGUIControl*> CheckGetOrderedControlList(bool automation);       // 90
    virtual bool ShouldCenterMousePositionOnScreenLimits() { return m_CursorHidden; }     // 91
    virtual int CenterMousePositionOnScreenLimits(Event& event, ZCPoint2D<short>& point); // 92
    // Initialises the skins; their status.
    virtual int InitDefaultGUISelf(const XML::CXMLElement* element); // 93
    // Drawing.
    virtual int GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                            const ZURect<short>& rect);                                   // 94
    virtual int GetDrawInstructionsForControl(unsigned index, tlGS::ZCGraphicStreamBinaryWriter& writer); // 95
    virtual int GetDrawInstructionsSelectedRect(tlGS::ZCGraphicStreamBinaryWriter& writer);               // 96
    // Marks a full redraw.
    virtual void SetNeedToRedrawGUI(); // 97
    // Whether the next stream is drawn in full; always without "NoAlwaysDraw".
    virtual bool NeedToRedrawGUI() const
    {
        return (GetGUIFlags() & eGUIFlagNoAlwaysDraw) == 0 || m_RedrawCounter > 0;
    } // 98
    // Whether a press shows the MIDI popup menu of the control.
    virtual bool CustomDisplayMidiMenu(Event&) { return false; } // 99

    // After the table: operations that shell code and test doubles reach.
    // The GUI's plug-in view record; null while it has none.
    virtual ZSPluginView* GetPluginView() const { return m_PluginView; }
    // The drawable rectangle {top, left, bottom, right}.
    virtual ZURect<short> GetDrawableRect() const { return CDrawable::GetDrawableRect(); }
    // The flags of "Flag_List".
    virtual uint32_t GetGUIFlags() const { return m_GUIFlags; }
    // The algorithm the GUI was set up for; null before.
    virtual cALGORITHM* GetAlg() const { return m_Alg; }
    // Cursor 0..3 of the resources 1228..1231; null while not loaded.
    virtual Platform::CursorObject* GetGUICursor(int index) const
    {
        return index >= 0 && index < 4 ? m_Cursors[index] : nullptr;
    }
    // Both chains as one through the host; either may be null. Null when
    // the host reports an error.
    virtual ZTBufferChain* ChainBuffers(ZTBufferChain* first, ZTBufferChain* second);
    virtual const char* GetSkinName() const;
    // The GUI's state bits; 0x10 marks a GUI that is not valid for use.
    virtual uint32_t GetGUIStateBits() const { return 0; }
    virtual bool IsPresetModified(EPluginSetup setup);
    virtual void DeSelectAllControls();
    // The control becomes the selected controller as after a click on it; 0.
    virtual int SelectControl(unsigned index);
    virtual void SetEmbededGraphicManager(bool embedded) { m_EmbededGraphicManager = embedded; }
    // The GUI's edit modes; null while there are none.
    virtual ZIGUIEditModes* GetEditModes() { return m_EditModes.get(); }
    // Reads the service address from its configuration file into the address text.
    virtual void ReadWSAddressFromFendorConfigFile();
    virtual const char* GetWSAddress() const { return m_WSAddress.c_str(); }
    // After a preset load: coefficients, undo step, modified marks.
    virtual void PostLoadMenu(Preset::CPresetsManager* manager);
    // The GUI's undo manager; null while it has none.
    virtual Undo::ZCUndoManagerAbs* GetUndoManager() { return m_UndoManager; }
    // Drawing across a row: the first enabled control under the pointer that
    // draws the parameter, else the first whose x range (the y range with
    // yRange) holds the pointer; null for none.
    virtual ZCGUIControl* FindUpdatedControlForDraw(Event& event, uint32_t drawParam, bool yRange);
    // After a jump of at least 2 pixels: every other control drawing the
    // parameter between the last point and the pointer gets the value on the
    // straight line between them. Their joined chain.
    virtual ZTBufferChain* InterpolateSkippedControlsForDraw(Event& event, uint32_t drawParam, bool yRange);
    // Each control takes its level from the selection rectangle; 0.
    virtual int UpdateControlsSelectionToSelectionRect(Event& event);

    // The description writer and the stream of the whole GUI.
    XML::CXMLElement* WriteToXML(XML::CXMLElement* root) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    bool IsDrawable() override { return true; }

    ZTResContainerType** ResourceContainer() const { return CDrawable::ResourceContainer(); }

    // Keeps the algorithm and its descriptor, reads the filtered "GUIXML"
    // resource and creates the controls; the result of InitDefaultGUISelf.
    int InitDefaultGUI(cALGORITHM* algorithm);
    int InitDefaultGUIWithoutImages(cALGORITHM* algorithm);
    // Set by InitDefaultGUIWithoutImages: controls load no item images.
    bool IsWithoutImages() const { return m_WithoutImages; }
    // Reads a "GUITree" of "version" "4"; any other version reads nothing.
    // Names of repeated controls are written back into the element. Without
    // a reader the sub-view lists are skipped.
    void ReadFromXML(XML::CXMLElement* element, GUIXML::ZCReader* reader);
    using CDrawable::ReadFromXML;
    // The order flags of a "Flags" element; "Value" "off" (any case) clears.
    void ReadFromXMLFlags(const XML::CXMLElement* flags);
    void SetControlOrderTabOrderFlag(const char* name, bool on);
    const TolvaComponentInfo& GetCD() const { return m_CD; }
    bool IsFinishCreateDone() const { return m_FinishCreateDone; }
    // Writes the presets and GUI dumps into a "dump_xmls" diagnostics folder.
    void AutomaticTestingDump();
    // 32, or 64 when the host runs the process code of an audio-network
    // plug-in on a 64-bit processor.
    int GteNumBitsOfProcessCodeArch();
    void SetWSAddress(const char* address);
    // The names of a "ControlOrder_List" (or the automation order), and the
    // entries of a "TabOrder_List".
    void ReadXML_ControlOrderList(const XML::CXMLElement* list, bool automation);
    void ReadXML_TabOrderList(const XML::CXMLElement* list);
    // Links the tab lists' controls into chains and empties the lists; 0.
    // Entries that name no control are left out.
    int PrepareTabOrder();
    // Puts the controls into the description's order (unless
    // "IgnoreControlOrder"), then writes the order dump.
    void PrepareControlOrder();
    // The requested and actual order into a "ControlDump" diagnostics folder
    // when one exists.
    void DumpControlOrder();
    // Every control's selectable, in list order.
    void InitSelectableList();
    // Each "ToolButton" re-read by the existing button of its type.
    void UpdateXML_ToolBarControls_List(const XML::CXMLElement* list);
    // The view rectangle moved by the scissor offset.
    ZURect<short> GetRectToLimitDrawWithScissors() const;
    // The writer's stream as a desktop file named after the algorithm: "gs"
    // (every data block inline), "yaml" or "graph_data" (the YAML dump) or
    // "svg"; other formats write nothing.
    int WriteGraphicStreamToFile(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* format);

    // Toolbar actions.
    void System_ExecuteAbout() override;
    void System_ExecuteCopy() override;
    void System_ExecuteHelp() override;
    int System_ExecuteLoadPreset(ZCPoint2D<short> point) override;
    int System_ExecuteSavePreset(ZCPoint2D<short> point) override;
    void System_ExecuteNextPrevPreset(bool next) override;
    void System_ExecuteSideChainActive(bool on) override;
    void System_ExecutePluginSpecific(const ZCFixedStringBase& name) override;
    void System_ExecuteUndo(unsigned short count) override;
    void System_ExecuteRedo(unsigned short count) override;
    void System_ExecuteSwitch() override;
    void System_ExecuteRenameSetup() override {}
    void System_ExecuteReset() override;
    void System_ExecuteOpenHtmlView() override {}

    // Deletes every picture vector.
    void ClearBasePicts();
    // Background page - 1 (0 when out of range); shows the controls of page
    // 0 and of that page and hides the others.
    void SwitchPages(int page);
    // The background picture vector (0 when out of range).
    void SetCurrentBasePictVec(unsigned index);
    unsigned GetCurrentBasePictIndex() const { return m_CurrentPictIndex; }
    void SetPluginView(ZSPluginView* view) { m_PluginView = view; }
    void ResetPluginView() { m_PluginView = nullptr; }
    void SetViewRect(const ZURect<short>* rect);

    int GetControlIndexByName(const char* name);
    std::vector<ZCGUIControl*>::iterator GetControlIterByName(const char* name);
    ZCGUIControl* GetTemplateControlPtrByName(const char* name);
    std::vector<X_CToolbarButton*>::iterator GetToolBarControlIterByName(const char* type);
    uint32_t GetNumTemplateControls() const { return static_cast<uint32_t>(m_TemplateControls.size()); }
    uint32_t GetNumToolbarButtons() const { return static_cast<uint32_t>(m_ToolbarButtons.size()); }
    X_CToolbarButton* GetToolbarButton(unsigned index) const
    {
        return index < m_ToolbarButtons.size() ? m_ToolbarButtons[index] : nullptr;
    }
    // The chain executed and freed through the host; cleared.
    void ExecuteAndDisposeBuffer(ZTBufferChain*& chain);

    // Opens the plug-in's manual; on failure an alert over the view, whose
    // answer is returned.
    int LaunchHelpFile();
    // Asks the local service whether it shows HTML windows; connecting and
    // the reply each wait at most half a second, and anything else is false.
    bool IsHtmlWindowsEnabled();
    // With a pressed toolbar button: below it, inside the view rectangle.
    void CalculateHtmlViewOpenPosition(const ZCPoint2D<short>& point, ZCPoint2D<short>& result);
    bool IsTouchFriendlyMenu() const;
    // The preset browser view's parameters, as the last open request left them.
    const tlWebView::InitInfo& GetBrowserViewInitInfo() const { return m_BrowserViewInfo; }

    // In list order; an empty function object does nothing.
    void DoOnAllControls(const std::function<void(ZCGUIControl*)>& action);
    void DoOnSomeControls(const std::function<void(ZCGUIControl*)>& action,
                          const std::function<bool(ZCGUIControl*)>& predicate);
    void DoOnSomeControlsByLeadParam(const std::function<void(ZCGUIControl*)>& action,
                                     const std::function<bool(uint32_t)>& predicate);
    void
    DoOnControlRegistrationsByControlName(const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
                                          const std::function<bool(const char*)>& predicate);
    void DoOnControlRegistrationsByParam(const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
                                         const std::function<bool(uint32_t)>& predicate);
    void DoOnSomeControlRegistrations(const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
                                      const std::function<bool(uint32_t)>& predicate)
    {
        DoOnControlRegistrationsByParam(action, predicate);
    }

    // Input routing helpers (the table's input operations build on them).
    // Every control under the point, in list order, as its selectable.
    std::vector<CSelectable*> CreateClickedList(const ZCPoint2D<short>& point, Event* event);
    void FilterHiddenClickedControls(std::vector<CSelectable*>& clicked);
    void FilterOverlappedMarkers(std::vector<CSelectable*>& clicked);
    // fill: the list is made at the point first; then filtered, the
    // selection adjusted to it and the selected list prepared.
    void GetFilteredClickedList(std::vector<CSelectable*>& clicked, bool fill, const ZCPoint2D<short>& point,
                                Event& event);
    // The controls that take a delta: the current one first, linked
    // parameters once through the first control of their group.
    std::vector<ZCGUIControl*> FilterNotLinkedFromSelected();
    ZTBufferChain* PassEventToSelectedControls(Event& event, bool& consumed);
    bool TrackTextInput(Event& event, bool fromMouse);
    void MouseDelta_Calculate(Event& event, ZCPoint2D<double>& delta);
    void MouseDelta_RestrictToAxis(ZCPoint2D<double>& delta, bool control);
    void MouseDelta_ActiveControlChangeResolution(ZCPoint2D<double>& delta);
    void MouseDelta_ActiveControlChangeTouchResolution(ZCGUIControl* control, ZCPoint2D<double>& delta);
    void MouseDelta_HighPrecision(ZCPoint2D<double>& delta, bool control);
    void MouseDelta_GetActiveControlParamDeltas();
    void LimitsRect_Reset();
    // Trims the delta to the rectangle and moves the rectangle by it.
    static void LimitsRect_Update(ZURect<double>& limits, ZCPoint2D<double>& delta);
    void LimitsRectMouseWheel(Event& event, ZCPoint2D<double>& delta, bool hasHorizontal, bool hasVertical);
    void AccelerateMouseWheel(ZCPoint2D<double>& delta);
    int ShowAndCenterCursor(ZCGUIControl* control);
    // Keeps the button under the pointer as the pressed one.
    bool IsToolbarButtonUnderMouse(Event& event);
    bool GetControlsDefaultHideMouse();
    // Ends every open touch; 0, the last non-zero result, or -1.
    int ClearTouchEventsMap();
    // Releases the parameters the mouse-down touched.
    void ReleaseMouseDownParams();
    // Whether one GUI's Control drag has locked an axis; shared by all GUIs.
    static bool IsVerticalAxisLocked();
    static bool IsHorizontalAxisLocked();
    const ZSGUIDragState& GetDragState() const { return m_Drag; }
    bool IsTextEntryActive() const { return m_TextEntryActive; }
    const std::vector<ZURect<short>>& GetScreenLimitRects() const { return m_ScreenLimitRects; }
    int GetChosenScreenIndex() const { return m_ChosenScreenIndex; }
    const ZCTouchHistory& GetTouchHistory() const { return m_TouchHistory; }

    // The controls whose selection is above the list home level; a copy.
    std::vector<ZCGUIControl*> GetCurrentlySlectedControls() const { return m_SelectedControls; }
    bool IsMultipleControlsSelected() { return GetNumSelectedControllers() > 1; }
    // More than one skin to choose from.
    bool HasSkins() const { return m_Skins.GetNumSkins() > 1; }
    ZCGUIControl* GetCurrentControl() const { return m_CurrentControl; }
    X_CToolbarButton* GetPressedToolbarButton() const { return m_PressedToolbarButton; }
    void ResetPressedToolbarButtonMember() { m_PressedToolbarButton = nullptr; }

    // Set when the default GUI was built.
    bool IsGUIReady() const { return m_GUIReady; }
    bool GetEmbededGraphicManager() const { return m_EmbededGraphicManager; }
    bool IsDirectText() const { return m_DirectText; }
    bool IsCursorHidden() const { return m_CursorHidden; }
    void SetCaptureMouseUpEvent(bool on) { m_CaptureMouseUpEvent = on; }
    void SetIgnoreSetCapture(bool on) { m_IgnoreSetCapture = on; }
    void SetDragSelect(bool on) { m_DragSelect = on; }
    Undo::ZTUndoManagerType& GetUndoManagerRef() { return m_UndoManager; }
    // Streams still to be drawn in full.
    int GetRedrawCounter() const { return m_RedrawCounter; }
    uint32_t GetDataPtrThreshold() const { return m_DataPtrThreshold; }
    int GetAboutPictID() const { return m_AboutPictID; }
    int GetIconPictID() const { return m_IconPictID; }
    uint32_t GetModifiedSetups() const { return m_ModifiedSetups; }
    uint64_t GetControlOrderTabOrderFlags() const { return m_OrderFlags; }
    const ZCResKey& GetGUIResKey() const { return m_GUIResKey; }
    ZCSkinsData& GetSkinsData() { return m_Skins; }
    size_t GetTouchCount() const { return m_TouchCount; }
    const std::map<int32_t, ZSTouchMapEntry>& GetTouchMap() const { return m_TouchMap; }
    const std::vector<ZCFixedString<63>>& GetControlOrderNames() const { return m_ControlOrder; }
    const std::vector<ZCFixedString<63>>& GetAutomationControlOrderNames() const { return m_AutomationControlOrder; }

protected:
    ZCResKey m_GUIResKey;
    std::vector<ZCGUIControl*> m_Controls;
    uint64_t m_OrderFlags = 0;
    std::vector<ZCGUIControl*> m_TemplateControls;
    Platform::CursorObject* m_Cursors[4] = {};
    ZTExecCallBack m_ExecCallBack = nullptr;
    cALGORITHM* m_Alg = nullptr;
    bool m_GUIReady = false;
    uint32_t m_GUIFlags = 0;
    bool m_WithoutImages = false;
    UMicroseconds m_LastWheelTime{0};
    bool m_CaptureMouseUpEvent = false;
    bool m_IgnoreSetCapture = false;
    std::vector<ZCPoint2D<short>> m_ScreenCenterPoints;
    std::vector<ZURect<short>> m_ScreenLimitRects;
    int m_ChosenScreenIndex = -1;
    ZCGUIControl* m_CurrentControl = nullptr;
    std::map<int32_t, ZSTouchMapEntry> m_TouchMap;
    size_t m_TouchCount = 0;
    bool m_CursorHidden = false;
    bool m_DirectText = false;
    Undo::ZTUndoManagerType m_UndoManager = nullptr;
    uint32_t m_ModifiedSetups = 0;
    int16_t m_AboutPictID = -1;
    int16_t m_IconPictID = -1;
    std::vector<ZCBaseImageVector*> m_PictVectors;
    unsigned m_CurrentPictIndex = 0;
    std::vector<ZCHTMLBase*> m_HTMLWindows;
    bool m_DragSelect = false;
    bool m_TextEntryActive = false;
    bool m_EmbededGraphicManager = false;
    bool m_FinishCreateDone = false;
    std::vector<ZCGUIControl*> m_SelectedControls;
    ZSGUIDragState m_Drag;
    std::vector<X_CToolbarButton*> m_ToolbarButtons;
    X_CToolbarButton* m_PressedToolbarButton = nullptr;
    TolvaComponentInfo m_CD;
    ZSPluginView* m_PluginView = nullptr;
    ZCFixedString<127> m_WSAddress;
    std::vector<ZSTabEntry> m_HorizontalTabList;
    std::vector<ZSTabEntry> m_VerticalTabList;
    std::vector<ZCFixedString<63>> m_ControlOrder;
    std::vector<ZCFixedString<63>> m_AutomationControlOrder;
    ZCSkinsData m_Skins;
    ZCTouchHistory m_TouchHistory;
    Event m_TouchEventData;
    uint32_t m_DataPtrThreshold = 128;
    int m_RedrawCounter = 0;
    std::unique_ptr<ZIGUIEditModes> m_EditModes;
    // Where a host may clip rendering, relative to the view; the library
    // leaves them 0.
    int16_t m_ScissorOffsetV = 0;
    int16_t m_ScissorOffsetH = 0;
    // Made on the GUI's thread by FinishCreate: notices from other threads run there.
    std::unique_ptr<ZCGUIWorkQueue> m_WorkQueue;
    tlWebView::InitInfo m_BrowserViewInfo;

    // Room under the cap for one more control; without it the refusal is
    // kept for InitDefaultGUI to answer.
    bool HasRoomForControl();
    // The same for a list of control order names.
    bool NameFits(const std::vector<ZCFixedString<63>>& names);
    // A description asked for more controls than the cap allows.
    bool m_ControlsRefused = false;

    // Every control's selectable in list order; the GUI's own levels and range.
    void BuildSelectableListSelf() override;
    // The selected list: controls above the list home level.
    void PrepareCurrSelectedList();
    // Forgets a control in every list that does not own it.
    void ForgetControl(ZCGUIControl* control);
    // Whoever changes the control list in place (same block, same size)
    // says so, so that drawing finds the controls' places again.
    void ControlListChanged();

private:
    friend class ZCGUIControl;

    // The control lists itself when it is marked for redrawing or its hover
    // goes on, and leaves the lists when it goes away.
    void ListControlToRedraw(ZCGUIControl& control);
    void ListHoveringControl(ZCGUIControl& control);
    void UnlistControl(ZCGUIControl& control);
    // Where the control stands in the control list, or false when it is not
    // in it; the places are found again only when the list has changed.
    bool ControlPosition(ZCGUIControl& control, size_t& position);
    void NumberControls();
    // The listed controls drawn in an incremental stream, in list order, and
    // the controls whose hover asks for the next stream.
    void DrawListedControls(tlGS::ZCGraphicStreamBinaryWriter& writer);
    void DrawEveryControl(tlGS::ZCGraphicStreamBinaryWriter& writer);
    void DrawControlInFrame(ZCGUIControl& control, tlGS::ZCGraphicStreamBinaryWriter& writer);
    // What FilterNotLinkedFromSelected answers, into a list of the caller's.
    void TakingControls(std::vector<ZCGUIControl*>& taken);
    // Into the hover list or the redraw list; false when it could not grow.
    bool ListInto(ZCGUIControl& control, bool hover);
    // The hover walk's look at one control, as a walk over every control
    // takes it; true when it called out of the GUI.
    bool HoverLook(ZCGUIControl& control, Event& event, const ZCPoint2D<short>& at, ZTBufferChain*& chain,
                   bool& marked);
    // The positions from `from` on, in list order, of the controls the hover
    // walk must look at: those whose cached bounds hold the point and those
    // marked as hovered. False when the boxes or the lists are not to be
    // trusted: the walk then looks at every control.
    bool CollectHoverCandidates(const ZCPoint2D<short>& at, size_t from, uint64_t epoch);
    void PruneLists();

    void ReadPictList(const XML::CXMLElement* list);
    void ReadToolbarList(const XML::CXMLElement* list);
    void ReadControlList(XML::CXMLElement* list, std::vector<ZCGUIControl*>& into, bool real);
    void ReadFlagList(const XML::CXMLElement* list);
    ZCBaseImage* MakeBaseImage(const XML::CXMLElement* element);
    // To the algorithm's reporter, when one is attached and valid.
    void Report(const char* field, const char* text) const;
    // True when the caller is not on the GUI's thread: the work was posted there.
    bool PostToGUIThread(std::function<void()> work);
    X_CToolbarButton* FirstToolbarButtonOfType(const char* type) const;
    void InsertPresetCommand(Undo::EUndoType type, const Preset::CPresetInfo* preset, Undo::EInsertToStackType insert);
    // "Load Preset: " and the setup name, the manager's current preset as the
    // new state, the modified marks cleared.
    void AddLoadPresetUndoStep(Preset::CPresetsManager* manager);

    // Controls marked for redrawing since they were last drawn, and controls
    // whose hover may be on or just gone, in no order; each holds a control
    // of this GUI while it is alive. When a list could not grow, the next
    // stream looks at every control.
    std::vector<ZCGUIControl*> m_RedrawList;
    std::vector<ZCGUIControl*> m_HoverList;
    bool m_ListsIncomplete = false;
    // The control list as it was numbered: its block, its size and the stamp
    // its controls were given.
    const void* m_NumberedBlock = nullptr;
    size_t m_NumberedSize = 0;
    uint64_t m_NumberStamp = 0;
    // The bounds the hover walk tests, in list order, as the controls' cached
    // ones were at the epoch, for the control list's block and size.
    std::vector<ZCGUIControl*> m_HoverBoxControls;
    std::vector<ZURect<short>> m_HoverBoxes;
    uint64_t m_HoverBoxesEpoch = ~uint64_t(0);
    const void* m_HoverBoxesBlock = nullptr;
    size_t m_HoverBoxesSize = 0;
    std::vector<size_t> m_HoverCandidates;
    std::vector<ZCGUIControl*> m_DragTaken;
    bool m_DragTakenInUse = false;
    // Reused by every stream.
    std::vector<std::pair<size_t, ZCGUIControl*>> m_DrawOrder;
    std::vector<ZCGUIControl*> m_Hovering;
};

// Creates the GUI for a container; null when it cannot. Owned by the caller.
typedef CStandardGUI_X* (*ZTStandardGUICreator)(ZTResContainerType*& container);

// Null (the default) leaves the shell without a GUI.
TOLVA_API void SetStandardGUICreator(ZTStandardGUICreator creator);
TOLVA_API ZTStandardGUICreator GetStandardGUICreator();

TOLVA_END_NAMESPACE
