#include "gui/ZCGUIControl.h"

TOLVA_BEGIN_NAMESPACE

int ZCGUIControl::DoControlPopupMenuSelf(Event& event)
{
    if (GetControlFlag(eCanAttachToRTMIDI))
        return DoRTMidiControlPopupMenu(event);
    return eNotImplemented;
}

int ZCGUIControl::DoRTMidiControlPopupMenu(Event&)
{
    return eNotImplemented;
}

TOLVA_END_NAMESPACE
