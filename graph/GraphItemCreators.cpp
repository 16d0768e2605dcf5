/*
 * Ties the names of graph item types to functions that build them, in one constant table that
 * callers receive as a span. A caller finds the entry for a name and calls its function with a
 * resource container to get a new item through the common base pointer.
 */
#include "graph/GraphItemCreators.h"

#include "foundation/ZUNoThrow.h"
#include "graph/ZCDrawGraph_ImageItems.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graph/ZCDrawGraph_Series.h"
#include "graph/ZCDrawGraph_SurroundScope.h"
#include "graph/ZCGraphData.h"

TOLVA_BEGIN_NAMESPACE
namespace Controls {
namespace {

// Each instantiation is a plain function of the same signature, so its address fits the table. The
// caller owns the item; a throw from new or the constructor ends as null.
template <class Item> ZCGraphDataBase* Create(ZTResContainerType*& container)
{
    return Detail::NoThrow<ZCGraphDataBase*>(nullptr, [&] { return new Item(container); });
}

const ZSGraphItemCreator kCreators[] = {
    {"GraphData_Point", &Create<ZCGraphData<ZCPoint2D<short>>>},
    {"GraphData_fPoint", &Create<ZCGraphData<ZCPoint2D<float>>>},
    {"GraphData_dPoint", &Create<ZCGraphData<ZCPoint2D<double>>>},
    {"GraphData_long", &Create<ZCGraphData<int>>},
    {"GraphData_float", &Create<ZCGraphData<float>>},
    {"GraphData_double", &Create<ZCGraphData<double>>},
    {"GraphData_char", &Create<ZCGraphData<char>>},
    {"DrawLineStrip", &Create<ZCDrawGraph_LineStrip>},
    {"DrawLineStripShort", &Create<TZCDrawGraph_LineStrip<ZCPoint2D<short>>>},
    {"DrawLineStripFloat", &Create<TZCDrawGraph_LineStrip<ZCPoint2D<float>>>},
    {"DrawSurroundScope", &Create<ZCDrawGraph_SurroundScope>},
    {"DrawLineSeries", &Create<ZCDrawGraph_LineSeries>},
    {"DrawPointSeries", &Create<ZCDrawGraph_PointSeries>},
    {"DrawOvalSeries", &Create<ZCDrawGraph_OvalSeries>},
    {"DrawPolygon", &Create<ZCDrawGraph_Polygon>},
    {"DrawColorRect", &Create<ZCDrawGraph_ColorRect>},
    {"DrawClippedTexture", &Create<ZCDrawGraph_ClippedTexture>},
    {"DrawGradientPipe", &Create<ZCDrawGraph_GradientPipe>},
    {"DrawText", &Create<ZCDrawGraph_Text>},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ZSGraphItemCreator> GetGraphItemCreators()
{
    return kCreators;
}

} // namespace Controls
TOLVA_END_NAMESPACE
