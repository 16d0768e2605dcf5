#pragma once
// The algorithm's registry of named plug-in values.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCExportItemMap {
public:
    ZCExportItemMap();
    ZCExportItemMap(const ZCExportItemMap&) = delete;
    ZCExportItemMap& operator=(const ZCExportItemMap&) = delete;
    ~ZCExportItemMap();
};

TOLVA_END_NAMESPACE
