/*
 * Describes a font by face name, size, style bits and color, with copying, comparing, a validity
 * test and XML. One SerializeXML pass serves both reading and writing, so both use the same
 * elements. The color takes part in comparing but not in SerializeXML.
 */
#include "views/ZCFontDescription.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace PluginViewManager {

// A null name becomes an empty one, which IsValidSelf rejects.
ZCFontDescription::ZCFontDescription(const char* faceName, unsigned short faceSize) : size(faceSize)
{
    // The fixed string cuts at its capacity.
    name = faceName != nullptr ? faceName : "";
}

ZCFontDescription::ZCFontDescription(const ZCFontDescription& other)
    : XML::ZCXMLable(other), ZUValidatable(other), name(other.name), size(other.size), style(other.style),
      color(other.color)
{
}

ZCFontDescription& ZCFontDescription::operator=(const ZCFontDescription& other)
{
    if (this != &other) {
        ZUValidatable::operator=(other);
        name = other.name;
        size = other.size;
        style = other.style;
        color = other.color;
    }
    return *this;
}

ZCFontDescription::~ZCFontDescription() = default;

void ZCFontDescription::SerializeXML(XML::ZCXMLSerializer& s)
{
    s.element_name("Name").element_content(name).element_end();
    s.element_name("Size").element_content(size).element_end();
    // Reading only ever sets a bit: an absent element leaves the flag as it was.
    static const struct {
        const char* name;
        std::uint32_t bit;
    } kStyles[] = {{"Bold", kBold}, {"Italic", kItalic}, {"Underline", kUnderline}, {"Antialias", kAntialias}};
    for (const auto& entry : kStyles) {
        bool flag = (style & entry.bit) != 0;
        // flag goes in with the current bit, for writing, and may come back changed by reading.
        s.element_name_and_bool_if_exist(entry.name, flag, true).element_end();
        if (flag)
            style |= entry.bit;
    }
}

bool ZCFontDescription::operator==(const ZCFontDescription& o) const
{
    return std::strcmp(name.c_str(), o.name.c_str()) == 0 && size == o.size && style == o.style &&
           color.red == o.color.red && color.green == o.color.green && color.blue == o.color.blue &&
           color.alpha == o.color.alpha;
}

bool ZCFontDescription::operator<(const ZCFontDescription& o) const
{
    // A field decides only when those before it are equal: with the same name, size 9 sorts before
    // 10 whatever the style or color.
    if (name < o.name)
        return true;
    if (o.name < name)
        return false;
    if (size != o.size)
        return size < o.size;
    if (style != o.style)
        return style < o.style;
    if (color.red != o.color.red)
        return color.red < o.color.red;
    if (color.green != o.color.green)
        return color.green < o.color.green;
    if (color.blue != o.color.blue)
        return color.blue < o.color.blue;
    return color.alpha < o.color.alpha;
}

bool ZCFontDescription::IsValidSelf() const
{
    // Size 4 fails and 5 passes; style and color are not looked at.
    return name.size() != 0 && size >= 5;
}

} // namespace PluginViewManager

TOLVA_END_NAMESPACE
