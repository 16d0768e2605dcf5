#pragma once
// What a parameter record needs of the controls bound to it, which live in
// the GUI layer above the records: the GUI's control base implements it.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZIParamControl {
public:
    virtual ~ZIParamControl();
    // The record's value or its disabled state changed; index is the
    // registration the control holds for the record.
    virtual void UpdatePointer(int index) = 0;
    virtual void UpdateDisabledMode(int index) = 0;
    // Only controls drawn in a GUI are kept in a record's controller list.
    virtual bool TakesPartInBinding() const = 0;

protected:
    ZIParamControl() = default;
    ZIParamControl(const ZIParamControl&) = default;
    ZIParamControl& operator=(const ZIParamControl&) = default;
};

TOLVA_END_NAMESPACE
