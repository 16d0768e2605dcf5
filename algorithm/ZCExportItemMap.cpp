#include "algorithm/ZCExportItemMap.h"

TOLVA_BEGIN_NAMESPACE

ZCExportItemMap::ZCExportItemMap() = default;
ZCExportItemMap::~ZCExportItemMap() = default;

TOLVA_END_NAMESPACE
