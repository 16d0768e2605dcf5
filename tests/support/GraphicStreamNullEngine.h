#pragma once
// An engine back end that draws nothing: the walk and the engine's own
// bookkeeping only. Header-only, shared by tests, benchmarks and fuzzers.
#include "graphicstream/ZCGraphicStreamEngineBase.h"

namespace tolva_test {

class GraphicStreamNullEngine : public TOLVA_NAMESPACE::tlGS::ZCGraphicStreamEngineBase {
public:
    using Stream = TOLVA_NAMESPACE::SGSStream;
    using Header = TOLVA_NAMESPACE::SGSCommandHeader;
    using Frame = TOLVA_NAMESPACE::SGSFrame;

    int BeginStream(Stream&) override { return 0; }
    int EndStream(Header&) override { return 0; }
    int BeginFrame(Frame&) override { return 0; }
    int EndFrame(Header&) override { return 0; }
    int RotateFrame(TOLVA_NAMESPACE::SGSFrameRotate&) override { return 0; }
    int DrawOldStyle(TOLVA_NAMESPACE::SGSOldStyleDraw&) override { return 0; }
    int DrawPNG(TOLVA_NAMESPACE::SGSDrawPNG&) override { return 0; }
    int DrawTheText(TOLVA_NAMESPACE::SGSDrawText&) override { return 0; }
    int DrawOval(TOLVA_NAMESPACE::SGSDrawOval&) override { return 0; }
    int DrawVertices(TOLVA_NAMESPACE::SGSDrawVertices&) override { return 0; }
    int ClipVertices(TOLVA_NAMESPACE::SGSDrawVertices&) override { return 0; }
    int ClipRect(TOLVA_NAMESPACE::SGSClipRect&) override { return 0; }
};

} // namespace tolva_test
