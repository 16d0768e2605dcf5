#pragma once
// Engine back end that renders a stream as an SVG 1.1 document, built as an
// XML element tree under the caller's root element.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "graphicstream/ZCGraphicStreamEngineBase.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}
namespace tlGS {

class TOLVA_API ZCGraphicStreamToSVG : public ZCGraphicStreamEngineBase {
public:
    // The tree stays with the caller; the root becomes the outermost "svg".
    explicit ZCGraphicStreamToSVG(XML::CXMLElement* root);
    ~ZCGraphicStreamToSVG() override;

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
    int Data(SGSData& data) override;

protected:
    // Appends the id counter's four bytes as hexadecimal and counts on.
    const char* NextID(ZCFixedStringBase& out);

    bool m_remarks = true;

private:
    XML::CXMLElement* Current() const;
    XML::CXMLElement* Append(const char* name);
    int Pop();
    const SGSFrame* CurrentFrame() const;

    XML::CXMLElement* m_root;
    std::vector<XML::CXMLElement*> m_elements;
    FM::ZCStPath m_imageBasePath;
    uint32_t m_idCounter = 0xAAAAAAAAu;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
