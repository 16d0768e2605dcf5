#pragma once
// Inside the library only: how the arc and bar controls read and write their
// colour lists.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCRGBAColor.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstddef>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// An element that gives no channel at all is opaque black.
inline void AppendColor(const XML::CXMLElement* element, std::vector<ZCRGBAColor>& list)
{
    ZCRGBAColor color{0, 0, 0, 255};
    bool given = !element->empty();
    for (const char* channel : {"red", "green", "blue", "alpha"})
        given = given || element->AttribExists(channel);
    if (given)
        XML::ReadFromXML_ZCRGBAColor(element, color);
    list.push_back(color);
}

// Entries of the source beyond the list's own length are appended.
inline void FillUp(std::vector<ZCRGBAColor>& list, const std::vector<ZCRGBAColor>& source)
{
    for (size_t i = list.size(); i < source.size(); ++i)
        list.push_back(source[i]);
}

// One element per entry, unless the list is what reading nothing gives
// back: the one default colour, or the list a highlight list is filled from.
inline void WriteColors(XML::CXMLElement& parent, const char* name, const std::vector<ZCRGBAColor>& list,
                        const std::vector<ZCRGBAColor>& readBack)
{
    if (list == readBack)
        return;
    for (const ZCRGBAColor& color : list)
        XML::WriteToXML_ZCRGBAColor(color, XML::AppendNewElement(parent, name));
}

} // namespace Detail

TOLVA_END_NAMESPACE
