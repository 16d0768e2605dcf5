#pragma once
// Inside the library only: the frame record the graphs draw their parts in.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "graphicstream/GraphicStreamRecords.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// The rect as a frame placed relative to the origin's top-left corner.
inline SGSFrame FrameOf(const ZURect<short>& rect, const ZURect<short>& origin, const void* owner)
{
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    frame.rect.x = rect.left - origin.left;
    frame.rect.y = rect.top - origin.top;
    frame.rect.w = rect.right - rect.left;
    frame.rect.h = rect.bottom - rect.top;
    return frame;
}

} // namespace Detail

TOLVA_END_NAMESPACE
