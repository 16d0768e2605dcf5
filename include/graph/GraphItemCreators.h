#pragma once
// The graph items of this folder by their draw-class names, for the shell's
// draw-class table.
#include "foundation/TolvaNamespace.h"

#include <span>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
class ZCGraphDataBase;

namespace Controls {

// Builds one item on the container, owned by the caller; null when memory runs out.
typedef ZCGraphDataBase* (*ZTGraphItemCreator)(ZTResContainerType*& container);

struct ZSGraphItemCreator {
    const char* name;
    ZTGraphItemCreator create;
};

// "GraphData_Point", "GraphData_fPoint", "GraphData_dPoint", "GraphData_long",
// "GraphData_float", "GraphData_double", "GraphData_char", "DrawLineStrip",
// "DrawLineStripShort", "DrawLineStripFloat", "DrawSurroundScope",
// "DrawLineSeries", "DrawPointSeries", "DrawOvalSeries", "DrawPolygon",
// "DrawColorRect", "DrawClippedTexture", "DrawGradientPipe", "DrawText".
TOLVA_API std::span<const ZSGraphItemCreator> GetGraphItemCreators();

} // namespace Controls
TOLVA_END_NAMESPACE
