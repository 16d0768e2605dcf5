// Arbitrary bytes as a dragged text: the path found is empty or the text of
// some "filename" element, never one from a text without such an element.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "views/ZCTDropTarget.h"

using namespace tlTolvaV10_0_4_15;
using namespace tlTolvaV10_0_4_15::PluginViewManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = ZCTDropTarget::PathFromDraggedText(text);
    if (!path.empty() && text.find("filename") == std::string::npos)
        std::abort();
    return 0;
}
