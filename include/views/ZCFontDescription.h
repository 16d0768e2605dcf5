/*
 * Gathers the attributes that select a font into one value with public fields, which can be
 * compared, ordered, serialized as XML and checked for validity through its base.
 */
#pragma once
// Face name, size, style and colour of a GUI text; a map key for text objects.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZUValidatable.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace PluginViewManager {

class TOLVA_API ZCFontDescription : public XML::ZCXMLable, public ZUValidatable {
public:
    // Bits for style, combined with OR: bold italic is 8 | 4 = 12.
    enum : std::uint32_t { kAntialias = 1, kUnderline = 2, kItalic = 4, kBold = 8 };

    ZCFontDescription(const char* name = "", unsigned short size = 0);
    ZCFontDescription(const ZCFontDescription& other);
    ZCFontDescription& operator=(const ZCFontDescription& other);
    ~ZCFontDescription() override;

    // The using-declaration below keeps the base's SerializeXML overloads visible, since this
    // override would otherwise hide them.
    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    bool operator==(const ZCFontDescription& other) const;
    bool operator!=(const ZCFontDescription& other) const { return !(*this == other); }
    // Ordered containers treat two descriptions as the same key when neither is less than the
    // other.
    bool operator<(const ZCFontDescription& other) const;

    ZCFixedString<31> name;
    unsigned short size = 0;
    std::uint32_t style = 0;
    ZCRGBAColor color{0, 0, 0, 255};

protected:
    bool IsValidSelf() const override;
};

} // namespace PluginViewManager

TOLVA_END_NAMESPACE
