#pragma once
// The GUI's developer edit modes as the GUI object and the host information
// selectors reach them, and the one place where they are made for a GUI.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class CStandardGUI_X;
namespace PluginViewManager {
class ZCEventData;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class CTolvaEditModes_X {
public:
    virtual ~CTolvaEditModes_X() = default;
    // Enters the GUI editor in move (reposition) mode.
    virtual void SetGUIEditorMode_Move() = 0;
    virtual void SetGUIEditorMode_Resize() = 0;
    // Deletes the active GUI editor.
    virtual void ExitGUIEditorMode() = 0;
    // Given once the GUI has finished its set-up.
    virtual void SetGUIAndAlgorithm(CStandardGUI_X*, cALGORITHM*) {}
    // True when the edit modes consumed the event.
    virtual bool DoMouseDown(PluginViewManager::ZCEventData&) { return false; }
    virtual bool DoMouseMove(PluginViewManager::ZCEventData&) { return false; }
    virtual bool DoMouseUp(PluginViewManager::ZCEventData&) { return false; }
    // The mouse-position overlay.
    virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&) { return 0; }
};

// Makes the edit modes of a GUI; owned by the GUI. Null makes none.
typedef CTolvaEditModes_X* (*ZTEditModesMaker)(CStandardGUI_X& gui);

// Null (the default) leaves every GUI without edit modes.
TOLVA_API void SetEditModesMaker(ZTEditModesMaker maker);
TOLVA_API ZTEditModesMaker GetEditModesMaker();

TOLVA_END_NAMESPACE
