#pragma once
// Four neighbours of an element, one per direction, for moving a selection
// with the Tab key or laying out radio buttons.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

// Left and top are the previous horizontal and vertical entries of a tab
// order, right and bottom the next ones.
enum ENeighbors { eNeighborLeft = 0, eNeighborTop = 1, eNeighborRight = 2, eNeighborBottom = 3 };
constexpr int kNeighborCount = 4;

template <typename T> class ZCNeighborable {
public:
    ZCNeighborable() = default;
    ZCNeighborable(const ZCNeighborable&) = default;
    ZCNeighborable& operator=(const ZCNeighborable&) = default;
    virtual ~ZCNeighborable() = default;

    virtual void Reset()
    {
        for (T& neighbor : m_Neighbors)
            neighbor = T{};
    }

    // A direction outside 0..3 reads the empty value and writes nothing.
    T GetNeighbor(ENeighbors direction) const { return IsDirection(direction) ? m_Neighbors[direction] : T{}; }
    void SetNeighbor(ENeighbors direction, T neighbor)
    {
        if (IsDirection(direction))
            m_Neighbors[direction] = neighbor;
    }

private:
    static bool IsDirection(int direction) { return direction >= 0 && direction < kNeighborCount; }

    T m_Neighbors[kNeighborCount]{};
};

TOLVA_END_NAMESPACE
