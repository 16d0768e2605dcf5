// Arbitrary XML read as a font description, a text object and an image list
// (with nested animations and image lists), then written back. Nothing may
// crash and deep nesting must stay bounded.
#include <cstdint>
#include <string>

#include "views/ZCAnimation.h"
#include "views/ZCBaseImageVector.h"
#include "views/ZCFontDescription.h"
#include "views/ZCTextObject.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

using namespace tlTolvaV10_0_4_15;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
        return 0;
    PluginViewManager::ZCFontDescription font;
    font.ReadFromXML(&root);
    XML::CXMLElement fontOut("Font", "");
    font.WriteToXML(&fontOut);

    PluginViewManager::ZCTextObject text;
    text.ReadFromXML(&root);
    XML::CXMLElement textOut("Font", "");
    text.WriteToXML(&textOut);

    ZTResContainerType* container = nullptr;
    ZCBaseImageVector list(container);
    list.ReadFromXML(&root);
    for (unsigned i = 0; i < list.GetImagesVectorSize(); ++i)
        if (auto* animation = dynamic_cast<ZCAnimation*>(list.GetImagePtr(i)))
            animation->StartAnimation(), animation->GetCurrentImage();
    XML::CXMLElement listOut("List", "");
    list.WriteToXML(&listOut);
    ZCBaseImageVector copy(list);
    copy = list;
    return 0;
}
