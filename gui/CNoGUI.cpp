#include "gui/CNoGUI.h"

#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

CNoGUI::CNoGUI(CStandardGUI_X* gui) : ZCGUIControl(gui) {}

CNoGUI::CNoGUI(const CNoGUI& other) = default;

// Moving copies, as for every control.
CNoGUI::CNoGUI(CNoGUI&& other) : CNoGUI(static_cast<const CNoGUI&>(other)) {}

CNoGUI::~CNoGUI() = default;

ZCBaseControl* CNoGUI::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CNoGUI(*this); });
}

TOLVA_END_NAMESPACE
