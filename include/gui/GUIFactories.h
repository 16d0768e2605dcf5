#pragma once
// The factories that turn the type names of a GUI description into controls
// and toolbar buttons. The control types are one fixed table of names whose
// creators the composition root registers; the toolbar types are built here.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
class ZCGUIControl;
class X_CToolbarButton;

// Builds one control bound to the GUI, owned by the caller; null when it cannot.
typedef ZCGUIControl* (*ZTControlCreator)(CStandardGUI_X* gui);

// The control type names in look-up order.
TOLVA_API size_t NumDefaultControlTypes();
TOLVA_API const char* DefaultControlTypeName(size_t index);

// Sets the creator of a name of the table (null removes it); eValueNotFound
// for a name not in the table.
TOLVA_API int SetDefaultControlCreator(const char* name, ZTControlCreator creator);
TOLVA_API ZTControlCreator GetDefaultControlCreator(const char* name);

// Exact, case-sensitive look-up; null for an unknown name, a name without a
// registered creator, or when memory runs out. Owned by the caller.
TOLVA_API ZCGUIControl* CreateDefaultControls(const ZCFixedStringBase& type, CStandardGUI_X* gui);
TOLVA_API X_CToolbarButton* CreateDefaultToolbarButtons(const ZCFixedStringBase& type, CStandardGUI_X* gui);

TOLVA_END_NAMESPACE
