#pragma once
#include "foundation/TolvaNamespace.h"
#include "gui/CButton_X.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

// A button dragged like the arc: each registration's vertical and
// horizontal deltas as given, no sensitivity factor.
class TOLVA_API CButton_CTRL_X : public CButton_X {
public:
    explicit CButton_CTRL_X(CStandardGUI_X* gui);
    CButton_CTRL_X(const CButton_CTRL_X& other);
    CButton_CTRL_X& operator=(const CButton_CTRL_X& other);
    ~CButton_CTRL_X() override;

    ZCBaseControl* Clone() const override;
    ZTBufferChain* MouseDrag(Event& event, double dx, double dy, Limits* limits) override;
};

TOLVA_END_NAMESPACE
