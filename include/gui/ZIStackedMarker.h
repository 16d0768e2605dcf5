#pragma once
// What the GUI's click filter needs of a marker stacked in a marker home,
// which lives in the controls above the GUI core: of the clicked markers of
// one home only the topmost stays, and it is raised. The marker implements it.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZIStackedMarker {
public:
    virtual ~ZIStackedMarker();
    virtual bool HasMarkerHome() const = 0;
    // The marker's place in its home's drawing order, -1 when not in it.
    virtual int GetZPositionInHome() const = 0;
    virtual bool IsHomeZOrderFixed() const = 0;
    // Moves entry position of the home's drawing order to the top.
    virtual void RaiseInHome(int position) = 0;

protected:
    ZIStackedMarker() = default;
    ZIStackedMarker(const ZIStackedMarker&) = default;
    ZIStackedMarker& operator=(const ZIStackedMarker&) = default;
};

TOLVA_END_NAMESPACE
