#pragma once
// The push button: a GUI control with two words of its own. Toolbar buttons
// derive from it.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API CButton_X : public ZCGUIControl {
public:
    explicit CButton_X(CStandardGUI_X* gui);
    CButton_X(const CButton_X& other);
    CButton_X& operator=(const CButton_X& other);
    ~CButton_X() override;

    // Finishes the control, then the push button's own step.
    void FinishCreate() override;
    // {0, 0, 200, 200}.
    ZURect<short> GetMouseDragRect() const override;

protected:
    int32_t m_ButtonWord1 = 1;
    int32_t m_ButtonWord2 = 0;
};

TOLVA_END_NAMESPACE
