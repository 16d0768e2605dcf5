#pragma once
// Drawing helpers shared by the graph items (inside the library only).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZURect.h"
#include "graph/GraphXML.h"
#include "graphicstream/GraphicStreamRecords.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace GraphDrawing {

inline SGSScale LogicalScale(const ZURect<short>& r)
{
    return SGSScale{float(r.right - r.left) * 0.001f, float(r.bottom - r.top) * -0.001f, 1.0f};
}

constexpr SGSSize kLogicalSize{1000, 1000};

// Grows the list with fill until index is inside it; false (list unchanged)
// for an index beyond the element cap or when memory runs out.
template <class T> bool GrowTo(std::vector<T>& list, unsigned index, const T& fill)
{
    if (index >= GraphXML::kMaxXMLElements)
        return false;
    if (index < list.size())
        return true;
    return Detail::NoThrowCode([&] {
               list.resize(std::size_t(index) + 1, fill);
               return eNoErr;
           }) == eNoErr;
}

} // namespace GraphDrawing
TOLVA_END_NAMESPACE
