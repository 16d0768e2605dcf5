#pragma once
// What the dynamic markers need of the registration they draw for, which
// lives in the GUI layer above the records: a moved marker marks its
// parameter for the controls' next update. The GUI's registration implements it.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZIParamUpdateMark {
public:
    virtual ~ZIParamUpdateMark();
    virtual void SetParamToUpdateFlag() = 0;

protected:
    ZIParamUpdateMark() = default;
    ZIParamUpdateMark(const ZIParamUpdateMark&) = default;
    ZIParamUpdateMark& operator=(const ZIParamUpdateMark&) = default;
};

TOLVA_END_NAMESPACE
