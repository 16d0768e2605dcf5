#include "gui/GUIXMLReader.h"

#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE
namespace GUIXML {

ZISubViewCallbacks::~ZISubViewCallbacks() = default;

// The plain GUI has no sub-views: nothing is read, linked or built.
void ZCReader::ReadSubViewRectList(const XML::CXMLElement*) {}
void ZCReader::ReadControlTemplateBatchList(const XML::CXMLElement*) {}
void ZCReader::LinkSubViewsToBatches() {}
void ZCReader::LinkTemplateControl(const char*, ZCBaseControl*) {}
void ZCReader::BuildSubViewsControls(ZISubViewCallbacks*, void*) {}

void ReadControlNameAndRepeat(const XML::CXMLElement* element, ZCFixedStringBase& name, int& count, int& firstIndex)
{
    firstIndex = -1;
    if (element == nullptr)
        return;
    element->GetAttrib("Name", name);
    int num = 0;
    if (!element->GetAttrib("Num", num))
        return;
    int initIndex = 0;
    if (num > 1 && element->GetAttrib("InitIndex", initIndex)) {
        firstIndex = initIndex;
        count = num;
    } else
        count = 1;
}

} // namespace GUIXML
TOLVA_END_NAMESPACE
