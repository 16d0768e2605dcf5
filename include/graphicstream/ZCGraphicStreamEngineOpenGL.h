#pragma once
// The base of an OpenGL stream renderer, which lives outside the library;
// the library keeps only its scaling factor.
#include "foundation/TolvaNamespace.h"
#include "graphicstream/ZCGraphicStreamEngineBase.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

class TOLVA_API ZCGraphicStreamEngineOpenGL : public ZCGraphicStreamEngineBase {
public:
    // Stored for the renderer's own use.
    void SetScalingFactor(double factor);

protected:
    double m_scalingFactor = 1.0;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
