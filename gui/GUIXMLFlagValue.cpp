/*
 * Reads an element's "Value" as a switch: a null element, a missing attribute or any text except
 * "off", in whatever letter case, means on.
 */
#include "gui/GUIXMLFlagValue.h"

#include "xml/CXMLElement.h"

#include <algorithm>
#include <cctype>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace GUIXML {

bool IsFlagOn(const XML::CXMLElement* flag)
{
    std::string value;
    if (flag == nullptr || !flag->GetAttrib("Value", value))
        return true;
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value != "off";
}

} // namespace GUIXML
TOLVA_END_NAMESPACE
