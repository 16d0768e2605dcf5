#pragma once
// The GUI object of a plug-in instance, and the one place where the GUI layer
// registers how a GUI is created for a resource container.
#include "algorithm/ZCAlgorithmListeners.h"
#include "component/TolvaComponentInfo.h"
#include "controls/CDrawable.h"
#include "files/ZCResKey.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZURect.h"
#include "gui/CSelectable.h"
#include "gui/ZCSkinsData.h"
#include "gui/ZCSystemBarListener.h"
#include "platform/ZPAPIProcessMemory.h"
#include "presets/UndoAPI.h"

#include <cstdint>
#include <functional>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
class ZCGUIControl;
class ZCParamRegistrationData;
class ZCBaseImageVector;
class X_CToolbarButton;
class cALGORITHM;
struct ZSPluginView;
class CTolvaEditModes_X;
class ZCBaseImage;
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
}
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

// The GUI object of one plug-in instance: listens to its algorithm, carries
// out the toolbar's actions, is the home of its selectable controls and draws
// over the view rectangle. It owns its controls, template controls, picture
// vectors and toolbar buttons.
class TOLVA_API CStandardGUI_X : public ZCAlgorithmListener,
                                 public ZCSystemBarListener,
                                 public CSelectableHome,
                                 public CDrawable {
public:
    explicit CStandardGUI_X(ZTResContainerType*& container);
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;
    // Controls are deleted by Dispose, not here.
    ~CStandardGUI_X() override;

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
    // The plug-in's control for a type; the library's asks the algorithm.
    virtual ZCGUIControl* CreateSpecificControls(const ZCFixedStringBase& type);
    // The last "PluginSpecificData" of the description; nothing in the library.
    virtual void ReadXML_PluginSpecific(const XML::CXMLElement*) {}
    // Initialises the skins; their status.
    virtual int InitDefaultGUISelf(const XML::CXMLElement* element);
    const TolvaComponentInfo& GetCD() const { return m_CD; }

    // Finishes the controls and loads the cursors (unless images are off),
    // listens to the algorithm and reports "initialized"; 0.
    virtual int FinishCreate();
    bool IsFinishCreateDone() const { return m_FinishCreateDone; }
    // The host's view is shown; reports its handle.
    virtual void ActivateWindow(ZSPluginView* view);
    // Forgets the view, sends the selectables home and reports "deactivated".
    virtual void DeactivateWindow();
    // Deletes the controls, templates, pictures and toolbar buttons, stops
    // listening and reports "disposed"; 0.
    virtual int Dispose();

    // Deletes every picture vector.
    void ClearBasePicts();
    // Background page - 1 (0 when out of range); shows the controls of page
    // 0 and of that page and hides the others.
    void SwitchPages(int page);
    // The background picture vector (0 when out of range).
    void SetCurrentBasePictVec(unsigned index);
    unsigned GetCurrentBasePictIndex() const { return m_CurrentPictIndex; }

    // Marks a full redraw.
    virtual void SetNeedToRedrawGUI();
    // Marks the active setup's preset as modified.
    void PresetModified(EPluginSetup setup) override;
    // The GUI's plug-in view record; null while it has none.
    virtual ZSPluginView* GetPluginView() const { return m_PluginView; }
    void SetPluginView(ZSPluginView* view) { m_PluginView = view; }
    void ResetPluginView() { m_PluginView = nullptr; }

    // Look-ups over the controls list; names are compared exactly.
    virtual ZCGUIControl* GetControlPtrByName(const char* name);
    virtual ZCGUIControl* GetControlPtrByIndex(int index);
    int GetControlIndexByName(const char* name);
    std::vector<ZCGUIControl*>::iterator GetControlIterByName(const char* name);
    ZCGUIControl* GetTemplateControlPtrByName(const char* name);
    virtual uint32_t GetNumGUIControllers() { return static_cast<uint32_t>(m_Controls.size()); }
    uint32_t GetNumTemplateControls() const { return static_cast<uint32_t>(m_TemplateControls.size()); }
    uint32_t GetNumToolbarButtons() const { return static_cast<uint32_t>(m_ToolbarButtons.size()); }
    X_CToolbarButton* GetToolbarButton(unsigned index) const
    {
        return index < m_ToolbarButtons.size() ? m_ToolbarButtons[index] : nullptr;
    }
    // The GUI owns the control from now on; rebuild also rebuilds the
    // selectable and selected lists. 0.
    virtual int AddNewControl(ZCGUIControl* control, bool rebuild);
    // Deletes the control and forgets it everywhere; rebuild also rebuilds
    // the selectable list. -1 when it is not in the list.
    virtual int DeleteControl(ZCGUIControl* control, bool rebuild);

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

    // The controls whose selection is above the list home level; a copy.
    std::vector<ZCGUIControl*> GetCurrentlySlectedControls() const { return m_SelectedControls; }
    ZCGUIControl* GetCurrentControl() const { return m_CurrentControl; }
    X_CToolbarButton* GetPressedToolbarButton() const { return m_PressedToolbarButton; }
    void ResetPressedToolbarButtonMember() { m_PressedToolbarButton = nullptr; }

    // Used by suite members; the defaults stand for a GUI without skins.
    // Switches to the named skin; the GUI keeps the current skin's name.
    virtual int UpdateSkin(const char*) { return eNotImplemented; }
    virtual const char* GetSkinName() const { return ""; }
    // The drawable rectangle {top, left, bottom, right}.
    virtual ZURect<short> GetDrawableRect() const { return CDrawable::GetDrawableRect(); }
    bool IsDrawable() override { return true; }
    // The GUI's state bits; 0x10 marks a GUI that is not valid for use.
    virtual uint32_t GetGUIStateBits() const { return 0; }

    // Used by the host information selectors and the preset browser; the
    // defaults stand for a GUI without toolbar, edit modes or web views.
    // Set when the default GUI was built.
    bool IsGUIReady() const { return m_GUIReady; }
    virtual bool IsPresetModified(EPluginSetup) { return false; }
    virtual bool IsToolbarControlUnderPoint(const ZCPoint2D<short>&) { return false; }
    // The first automatable control under the point, else the first one;
    // disabled and unselectable controls do not count. -1 for none.
    virtual int InsideWhichControl(const ZCPoint2D<short>& point);
    virtual int GetSelectedController() { return -1; }
    virtual uint32_t GetNumSelectedControllers() { return 0; }
    virtual int GetPathToIconFile(ZCFixedStringBase&) { return eNotImplemented; }
    virtual void SetIsDirectText(bool) {}
    virtual void DeSelectAllControls() {}
    virtual int SelectControl(unsigned) { return eNotImplemented; }
    virtual void SetEmbededGraphicManager(bool embedded) { m_EmbededGraphicManager = embedded; }
    bool GetEmbededGraphicManager() const { return m_EmbededGraphicManager; }
    // The GUI's edit modes; null while there are none.
    virtual CTolvaEditModes_X* GetEditModes() { return nullptr; }
    // Index 0 is the preset browser; null when there is none.
    virtual tlWebView::ZSWebView* GetHTMLViewRef(int) { return nullptr; }
    // Reads the service address from its configuration file into the address text.
    virtual void ReadWSAddressFromFendorConfigFile() {}
    virtual const char* GetWSAddress() const { return m_WSAddress.c_str(); }
    // Copied, cut at 127 characters.
    void SetWSAddress(const char* address);
    // After a preset load: coefficients, undo step, modified marks.
    virtual void PostLoadMenu(Preset::CPresetsManager*) {}
    // Clears the modified marks (-1: the active setup).
    virtual void PresetModifiedReset(EPluginSetup) {}
    // The GUI's undo manager; null while it has none.
    virtual Undo::ZCUndoManagerAbs* GetUndoManager() { return nullptr; }
    // Inserts a preset-state undo step when undo is on and events were collected.
    virtual void RecordUndo(Undo::EInsertToStackType, Undo::EUndoType) {}
    // The control at that index of the control list, or null.
    virtual ZCGUIControl* GetControlPtrByIndex(unsigned) { return nullptr; }

    // Used by the controls.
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
    virtual ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ChainBuffers(ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* first,
                                                              ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* second);
    // The background inside a rectangle of the view.
    virtual int GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter&, const ZURect<short>&) { return 0; }
    // Whether the next stream is drawn in full; always without "NoAlwaysDraw".
    virtual bool NeedToRedrawGUI() const { return (GetGUIFlags() & eGUIFlagNoAlwaysDraw) == 0 || m_RedrawCounter > 0; }
    // Streams still to be drawn in full.
    int GetRedrawCounter() const { return m_RedrawCounter; }
    uint32_t GetDataPtrThreshold() const { return m_DataPtrThreshold; }
    int GetAboutPictID() const { return m_AboutPictID; }
    int GetIconPictID() const { return m_IconPictID; }
    uint32_t GetModifiedSetups() const { return m_ModifiedSetups; }
    uint64_t GetControlOrderTabOrderFlags() const { return m_OrderFlags; }
    const ZCResKey& GetGUIResKey() const { return m_GUIResKey; }
    ZCSkinsData& GetSkinsData() { return m_Skins; }

protected:
    ZCResKey m_GUIResKey;
    std::vector<ZCGUIControl*> m_Controls;
    uint64_t m_OrderFlags = 0;
    std::vector<ZCGUIControl*> m_TemplateControls;
    Platform::CursorObject* m_Cursors[4] = {};
    cALGORITHM* m_Alg = nullptr;
    bool m_GUIReady = false;
    uint32_t m_GUIFlags = 0;
    bool m_WithoutImages = false;
    ZCGUIControl* m_CurrentControl = nullptr;
    uint32_t m_ModifiedSetups = 0;
    int16_t m_AboutPictID = -1;
    int16_t m_IconPictID = -1;
    std::vector<ZCBaseImageVector*> m_PictVectors;
    unsigned m_CurrentPictIndex = 0;
    bool m_EmbededGraphicManager = false;
    bool m_FinishCreateDone = false;
    std::vector<ZCGUIControl*> m_SelectedControls;
    std::vector<X_CToolbarButton*> m_ToolbarButtons;
    X_CToolbarButton* m_PressedToolbarButton = nullptr;
    TolvaComponentInfo m_CD;
    ZSPluginView* m_PluginView = nullptr;
    ZCFixedString<127> m_WSAddress;
    ZCSkinsData m_Skins;
    uint32_t m_DataPtrThreshold = 128;
    int m_RedrawCounter = 0;

    // Every control's selectable in list order; the GUI's own levels and range.
    void BuildSelectableListSelf() override;
    // The selected list: controls above the list home level.
    void PrepareCurrSelectedList();
    // Forgets a control in every list that does not own it.
    void ForgetControl(ZCGUIControl* control);

private:
    void ReadPictList(const XML::CXMLElement* list);
    void ReadToolbarList(const XML::CXMLElement* list);
    void ReadControlList(XML::CXMLElement* list, std::vector<ZCGUIControl*>& into, bool real);
    void ReadFlagList(const XML::CXMLElement* list);
    ZCBaseImage* MakeBaseImage(const XML::CXMLElement* element);
    // To the algorithm's reporter, when one is attached and valid.
    void Report(const char* field, const char* text) const;
};

// Creates the GUI for a container; null when it cannot. Owned by the caller.
typedef CStandardGUI_X* (*ZTStandardGUICreator)(ZTResContainerType*& container);

// Null (the default) leaves the shell without a GUI.
TOLVA_API void SetStandardGUICreator(ZTStandardGUICreator creator);
TOLVA_API ZTStandardGUICreator GetStandardGUICreator();

TOLVA_END_NAMESPACE
