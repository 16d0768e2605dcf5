#pragma once
// The plug-in GUI as the algorithm shell sees it, and the one place where the
// GUI layer registers how a GUI is created for a resource container.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
struct ZSPluginView;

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
    // The GUI's plug-in view record; null while it has none.
    virtual ZSPluginView* GetPluginView() const = 0;

    ZTResContainerType** ResourceContainer() const { return m_Container; }

protected:
    ZTResContainerType** m_Container;
};

// Creates the GUI for a container; null when it cannot. Owned by the caller.
typedef CStandardGUI_X* (*ZTStandardGUICreator)(ZTResContainerType*& container);

// Null (the default) leaves the shell without a GUI.
TOLVA_API void SetStandardGUICreator(ZTStandardGUICreator creator);
TOLVA_API ZTStandardGUICreator GetStandardGUICreator();

TOLVA_END_NAMESPACE
