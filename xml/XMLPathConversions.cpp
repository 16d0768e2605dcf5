// Paths in XML: the element text and the serializer's path form.
#include "files/ZCStPath.h"
#include "xml/XMLValueConversions.h"
#include "xml/ZCXMLSerializer.h"

TOLVA_BEGIN_NAMESPACE
namespace XML {

CXMLElement* WriteToXML_ZTPathRef(const FM::ZCStPath& path, CXMLElement* element)
{
    element->SetText(path.GetPathString().c_str());
    return element;
}

void ReadFromXML_ZTPathRef(const CXMLElement* element, FM::ZCStPath& path)
{
    // Parsed into a temporary first, so a text that gives a path error leaves the caller's path as
    // it was.
    FM::ZCStPath read(element->GetText().c_str());
    if (read.GetError() == 0)
        path = read;
}

ZCXMLSerializer& SerializeXML(ZCXMLSerializer& serializer, FM::ZCStPath& path)
{
    // The same element_content call serves both directions. The path is rebuilt from the text only
    // when reading; when writing it stays untouched.
    ZCFixedString<1023> text = path.GetNativePathString();
    serializer.element_content(text);
    if (serializer.Reading())
        path = FM::ZCStPath(text.c_str());
    return serializer;
}

} // namespace XML
TOLVA_END_NAMESPACE
