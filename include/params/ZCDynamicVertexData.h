#pragma once
// One vertex of a dynamic-markers envelope: its point in graph values
// (0..1000 per axis) and what the user may do with it.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

TOLVA_BEGIN_NAMESPACE

struct ZCDynamicVertexData {
    ZCDynamicVertexData() = default;
    explicit ZCDynamicVertexData(const ZCPoint2D<double>& position) : m_Position(position) {}
    ZCDynamicVertexData(const ZCDynamicVertexData&) = default;
    ZCDynamicVertexData(ZCDynamicVertexData&&) = default;
    ZCDynamicVertexData& operator=(const ZCDynamicVertexData&) = default;
    ZCDynamicVertexData& operator=(ZCDynamicVertexData&&) = default;

    ZCPoint2D<double> m_Position{0.0, 0.0};
    // The extension's UpdateVertex keeps a locked coordinate.
    bool m_LockX = false;
    bool m_LockY = false;
    // The extension's DisposeVertex removes only deletable vertices.
    bool m_Deletable = true;
};

TOLVA_END_NAMESPACE
