// Runs arbitrary bytes through the bounded stream engine with every back end.
#include "graphicstream/ZCGSGraphExtractor.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "tests/support/GraphicStreamNullEngine.h"
#include "xml/CXMLElement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gs = TOLVA_NAMESPACE::tlGS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A private copy: the engine's interface takes a writable buffer.
    std::vector<char> bytes(data, data + size);
    {
        tolva_test::GraphicStreamNullEngine engine;
        engine.ExecStream(bytes.data(), bytes.size());
    }
    {
        gs::ZCGraphicStreamToYAML yaml;
        yaml.ExecStream(bytes.data(), bytes.size());
        volatile const char* text = yaml.GetYamlStr();
        (void)text;
    }
    {
        std::vector<gs::GraphInfo> graphs;
        gs::ZCGSGraphExtractor extractor(graphs);
        extractor.ExecStream(bytes.data(), bytes.size());
    }
    {
        TOLVA_NAMESPACE::XML::CXMLElement root;
        gs::ZCGraphicStreamToSVG svg(&root);
        svg.ExecStream(bytes.data(), bytes.size());
    }
    return 0;
}
