#pragma once
// The developer edit modes as the GUI sees them; they live in a layer above
// the GUI core, which implements this and registers its maker. The GUI owns
// what the maker makes; with no maker registered a GUI has no edit modes.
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

class TOLVA_API ZIGUIEditModes {
public:
    virtual ~ZIGUIEditModes();
    virtual void SetGUIAndAlgorithm(CStandardGUI_X* gui, cALGORITHM* algorithm) = 0;
    // The edit modes see the mouse before the controls: true when they took the event.
    virtual bool DoMouseDown(PluginViewManager::ZCEventData& event) = 0;
    virtual bool DoMouseMove(PluginViewManager::ZCEventData& event) = 0;
    virtual bool DoMouseUp(PluginViewManager::ZCEventData& event) = 0;
    // Their overlay, drawn last into the GUI's stream.
    virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) = 0;

protected:
    ZIGUIEditModes() = default;
    ZIGUIEditModes(const ZIGUIEditModes&) = default;
    ZIGUIEditModes& operator=(const ZIGUIEditModes&) = default;
};

// Makes the edit modes of a GUI; owned by the GUI. Null makes none.
typedef ZIGUIEditModes* (*ZTEditModesMaker)(CStandardGUI_X& gui);

// Null (the default) leaves every GUI without edit modes.
TOLVA_API void SetEditModesMaker(ZTEditModesMaker maker);
TOLVA_API ZTEditModesMaker GetEditModesMaker();

TOLVA_END_NAMESPACE
