#pragma once
// Engine back end that writes a stream as a YAML document for developers.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include <memory>

namespace YAML {
class Emitter;
}

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

class TOLVA_API ZCGraphicStreamToYAML : public ZCGraphicStreamEngineBase {
public:
    ZCGraphicStreamToYAML();
    ~ZCGraphicStreamToYAML() override;

    int BeginStream(SGSStream& stream) override;
    int EndStream(SGSCommandHeader& header) override;
    int BeginFrame(SGSFrame& frame) override;
    int EndFrame(SGSCommandHeader& header) override;
    int RotateFrame(SGSFrameRotate& rotate) override;
    int DrawOldStyle(SGSOldStyleDraw& draw) override;
    int DrawPNG(SGSDrawPNG& png) override;
    int DrawTheText(SGSDrawText& text) override;
    int DrawOval(SGSDrawOval& oval) override;
    int DrawVertices(SGSDrawVertices& vertices) override;
    int ClipVertices(SGSDrawVertices& vertices) override;
    int ClipRect(SGSClipRect& clip) override;
    int ResourcesBaseURL(SGSData& data) override;
    int Remark(SGSData& data) override;
    int MetaData(SGSData& data) override;
    int Font(SGSFont& font) override;
    int Data(SGSData& data) override;

    // The text emitted so far.
    const char* GetYamlStr() const;

    YAML::Emitter& EmitToYaml(const SGSClipRect& clip);
    YAML::Emitter& EmitToYaml(const SGSData& data);
    YAML::Emitter& EmitToYaml(const SGSDrawOval& oval);
    YAML::Emitter& EmitToYaml(const SGSDrawPNG& png);
    YAML::Emitter& EmitToYaml(const SGSDrawText& text);
    YAML::Emitter& EmitToYaml(const SGSDrawVertices& vertices);
    YAML::Emitter& EmitToYaml(const SGSFont& font);
    YAML::Emitter& EmitToYaml(const SGSFrame& frame);
    YAML::Emitter& EmitToYaml(const SGSFrameRotate& rotate);
    YAML::Emitter& EmitToYaml(SGSGraphicStreamCommandAsType id);
    YAML::Emitter& EmitToYaml(const SGSLocation& location);
    YAML::Emitter& EmitToYaml(const SGSRGBAColor& color);
    YAML::Emitter& EmitToYaml(const SGSRect& rect);
    YAML::Emitter& EmitToYaml(const SGSScale& scale);
    YAML::Emitter& EmitToYaml(const SGSSize& size);
    YAML::Emitter& EmitToYaml(const SGSStream& stream);
    YAML::Emitter& EmitToYaml(const SGSStreamSignature& signature);
    YAML::Emitter& EmitToYaml(const ZCFixedStringBase& text);
    // A text record as a one-key map: the purpose's key and the text.
    YAML::Emitter& EmitGSSpecialTextToYAML(const SGSData& data);

protected:
    // Remarks and metadata are written only with m_emitSpecialTexts; fields
    // whose values are all zero only with m_emitZeroValues.
    bool m_emitSpecialTexts = true;
    bool m_emitZeroValues = true;

private:
    void OpenLevel(int32_t id, const SGSFrame& head, const SGSStreamSignature* signature);
    void CloseLevel();
    bool RectWanted(const SGSRect& rect) const;
    // One item of the enclosing "contents": a map of the command's key.
    template <typename Record> int EmitItem(int32_t id, const Record& record);

    std::unique_ptr<YAML::Emitter> m_emitter;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
