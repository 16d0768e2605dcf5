#pragma once
// A control's registration to one parameter.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class ZCParam_Base;

class TOLVA_API ZCParamRegistrationData {
public:
    explicit ZCParamRegistrationData(ZCParam_Base* param = nullptr) : m_Param(param) {}

    // Marks the registered parameter for a display update.
    void SetParamToUpdateFlag();
    // False when the parameter is kept out of undo.
    bool IsParamSavableToUndo() const;

    ZCParam_Base* GetParam() const { return m_Param; }

private:
    ZCParam_Base* m_Param;
};

TOLVA_END_NAMESPACE
