#pragma once
// The plug-in GUI as the algorithm shell sees it, and the one place where the
// GUI layer registers how a GUI is created for a resource container.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZURect.h"
#include "gui/ZCSystemBarListener.h"
#include "platform/ZPAPIProcessMemory.h"
#include "presets/UndoAPI.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
class ZCGUIControl;
class cALGORITHM;
struct ZSPluginView;
class CTolvaEditModes_X;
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

// The GUI carries out the toolbar's actions; the listener's defaults do nothing.
class TOLVA_API CStandardGUI_X : public ZCSystemBarListener {
public:
    explicit CStandardGUI_X(ZTResContainerType*& container);
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;
    virtual ~CStandardGUI_X();

    // Marks a full redraw.
    virtual void SetNeedToRedrawGUI() = 0;
    // The preset of that setup was modified.
    virtual void PresetModified(EPluginSetup setup) = 0;
    // The GUI's plug-in view record; null while it has none.
    virtual ZSPluginView* GetPluginView() const = 0;

    ZTResContainerType** ResourceContainer() const { return m_Container; }

    // Used by suite members; the defaults stand for a GUI without controls or skins.
    // The control of that name, or null.
    virtual ZCGUIControl* GetControlPtrByName(const char*) { return nullptr; }
    // Switches to the named skin; the GUI keeps the current skin's name.
    virtual int UpdateSkin(const char*) { return eNotImplemented; }
    virtual const char* GetSkinName() const { return ""; }
    // The drawable rectangle {top, left, bottom, right}.
    virtual ZURect<short> GetDrawableRect() const { return ZURect<short>(); }
    // The GUI's state bits; 0x10 marks a GUI that is not valid for use.
    virtual uint32_t GetGUIStateBits() const { return 0; }

    // Used by the host information selectors and the preset browser; the
    // defaults stand for a GUI without controls, toolbar, edit modes or web views.
    // Set when the default GUI was built.
    bool IsGUIReady() const { return m_GUIReady; }
    virtual bool IsPresetModified(EPluginSetup) { return false; }
    virtual bool IsToolbarControlUnderPoint(const ZCPoint2D<short>&) { return false; }
    virtual int InsideWhichControl(const ZCPoint2D<short>&) { return -1; }
    virtual int GetSelectedController() { return -1; }
    virtual uint32_t GetNumGUIControllers() { return 0; }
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
    virtual const char* GetWSAddress() const { return ""; }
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
    virtual uint32_t GetGUIFlags() const { return 0; }
    // The algorithm the GUI was set up for; null before.
    virtual cALGORITHM* GetAlg() const { return nullptr; }
    // Cursor 0..3 of the resources 1228..1231; null while not loaded.
    virtual Platform::CursorObject* GetGUICursor(int) const { return nullptr; }
    // Both chains as one through the host; either may be null. Null when
    // the host reports an error.
    virtual ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* ChainBuffers(ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* first,
                                                              ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* second);
    // The background inside a rectangle of the view.
    virtual int GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter&, const ZURect<short>&) { return 0; }
    // Whether the next stream is drawn in full; always without "NoAlwaysDraw".
    virtual bool NeedToRedrawGUI() const { return (GetGUIFlags() & eGUIFlagNoAlwaysDraw) == 0; }

protected:
    ZTResContainerType** m_Container;
    bool m_GUIReady = false;
    bool m_EmbededGraphicManager = false;
};

// Creates the GUI for a container; null when it cannot. Owned by the caller.
typedef CStandardGUI_X* (*ZTStandardGUICreator)(ZTResContainerType*& container);

// Null (the default) leaves the shell without a GUI.
TOLVA_API void SetStandardGUICreator(ZTStandardGUICreator creator);
TOLVA_API ZTStandardGUICreator GetStandardGUICreator();

TOLVA_END_NAMESPACE
