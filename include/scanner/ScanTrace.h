#pragma once
// The scanner's process-wide trace level (0 silent, 1 progress, 2 details,
// 3 every folder decision) and the short name of a component in trace lines.
#include "component/TolvaComponentInfo.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

TOLVA_BEGIN_NAMESPACE

TOLVA_API unsigned GetTraceScanLevel();
// Says so on the standard output when the level changes.
TOLVA_API void SetTraceScanLevel(unsigned level);
// "type/subtype, leaf of the plug-in path".
TOLVA_API void CreateDescriptForTraceScan(const TolvaComponentInfo& info, ZCFixedStringBase& out);

TOLVA_END_NAMESPACE
