#pragma once
// The GUI's edit modes as the host information selectors reach them.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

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
    // The mouse-position overlay at the end of the GUI's stream.
    virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&) { return 0; }
};

TOLVA_END_NAMESPACE
