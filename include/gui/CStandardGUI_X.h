#pragma once
// The plug-in GUI as the algorithm shell sees it, and the one place where the
// GUI layer registers how a GUI is created for a resource container.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZURect.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
class ZCGUIControl;

class TOLVA_API CStandardGUI_X {
public:
    explicit CStandardGUI_X(ZTResContainerType*& container);
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;
    virtual ~CStandardGUI_X();

    // Marks a full redraw.
    virtual void SetNeedToRedrawGUI() = 0;
    // The preset of that setup was modified.
    virtual void PresetModified(EPluginSetup setup) = 0;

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

protected:
    ZTResContainerType** m_Container;
};

// Creates the GUI for a container; null when it cannot. Owned by the caller.
typedef CStandardGUI_X* (*ZTStandardGUICreator)(ZTResContainerType*& container);

// Null (the default) leaves the shell without a GUI.
TOLVA_API void SetStandardGUICreator(ZTStandardGUICreator creator);
TOLVA_API ZTStandardGUICreator GetStandardGUICreator();

TOLVA_END_NAMESPACE
