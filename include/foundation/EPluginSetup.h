#pragma once
// Which of a plug-in's two parameter setups is meant.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

enum EPluginSetup : int {
    eCurrentSetup = -1, // the active one ("CURRENT")
    eSetupA = 0,        // "SETUP_A"
    eSetupB = 1,        // "SETUP_B"
};

TOLVA_END_NAMESPACE
