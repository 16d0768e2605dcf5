#pragma once
// A closed polar curve around the centre of the drawable rectangle through
// five channel levels, the x of the first five points (1000 = full radius).
#include "foundation/TolvaNamespace.h"
#include "graph/ZCDrawGraph_LineStrip.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCDrawGraph_SurroundScope : public ZCDrawGraph_LineStrip {
public:
    explicit ZCDrawGraph_SurroundScope(ZTResContainerType*& container);
    ZCDrawGraph_SurroundScope(const ZCDrawGraph_SurroundScope& other);
    ~ZCDrawGraph_SurroundScope() override;

    // Pixels; missing levels are 0; below 2 steps only the first and closing point.
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    void SetNumSteps(unsigned steps) { m_NumSteps = steps; }
    unsigned GetNumSteps() const { return m_NumSteps; }

protected:
    unsigned m_NumSteps = 72;
    // Reused between drawings so that a frame allocates nothing.
    std::vector<ZCPoint2D<short>> m_Points;
};

TOLVA_END_NAMESPACE
