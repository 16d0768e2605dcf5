#pragma once
// Engine back end that collects the graphs a stream draws, per parameter:
// each vertices command with its latest 2-D point data and the parameter id
// of the last "ParamID: " metadata text before it.
#include "foundation/TolvaNamespace.h"
#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

struct GraphInfo {
    SGSDrawVertices command;
    // Points into the executed stream; valid as long as its buffer is.
    SGSData* data = nullptr;
    uint32_t paramID = 0xFFFFFFFFu;
};

class TOLVA_API ZCGSGraphExtractor : public ZCGraphicStreamEngineBase {
public:
    explicit ZCGSGraphExtractor(std::vector<GraphInfo>& out);
    ~ZCGSGraphExtractor() override;

    int BeginStream(SGSStream& stream) override;
    int EndStream(SGSCommandHeader& header) override;
    int BeginFrame(SGSFrame& frame) override;
    int EndFrame(SGSCommandHeader& header) override;
    int RotateFrame(SGSFrameRotate& rotate) override;
    int DrawOldStyle(SGSOldStyleDraw& draw) override;
    int DrawPNG(SGSDrawPNG& png) override;
    int DrawTheText(SGSDrawText& text) override;
    int DrawOval(SGSDrawOval& oval) override;
    // kErrIndexOutOfRange when no 2-D point data precedes the command.
    int DrawVertices(SGSDrawVertices& vertices) override;
    int ClipVertices(SGSDrawVertices& vertices) override;
    int ClipRect(SGSClipRect& clip) override;
    int MetaData(SGSData& data) override;

    uint32_t GetCurrentParamID() const { return m_paramID; }

private:
    std::vector<GraphInfo>& m_out;
    uint32_t m_paramID = 0xFFFFFFFFu;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
