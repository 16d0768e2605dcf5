#pragma once
// Typed values in XML elements and back: numbers, lists, flags, points, sizes,
// rectangles, colours, four-character codes, paths and booleans. Readers leave
// a value unchanged where the XML has nothing for it; writers fill the element
// they are given and answer it.
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "xml/CXMLElement.h"

#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCFourCC;
namespace FM {
class ZCStPath;
}

namespace XML {

// "false" and "no" give false; any other text (also empty) true.
TOLVA_API void ReadFromXML_Bool(const CXMLElement* element, bool& value);
template <typename T> TOLVA_API void ReadFromXML_Int(const CXMLElement* element, T& value);
template <typename T> TOLVA_API void ReadFromXML_Float(const CXMLElement* element, T& value);
// The vector readers append.
template <typename T> TOLVA_API void ReadFromXML_Int_Vector(const CXMLElement* element, std::vector<T>& values);
template <typename T> TOLVA_API void ReadFromXML_Float_Vector(const CXMLElement* element, std::vector<T>& values);
template <typename T>
TOLVA_API void ReadFromXML_Flags_Vector(const CXMLElement* element, std::vector<TBitVector<T>>& values);
TOLVA_API void ReadFromXML_String_Vector(const CXMLElement* element, std::vector<std::string>& values,
                                         const char* separators);

// The writers append to the element's text.
template <typename T>
TOLVA_API CXMLElement* WriteToXML_Int_Array(const T* values, unsigned count, CXMLElement* element);
template <typename T> TOLVA_API CXMLElement* WriteToXML_Int_Vector(const std::vector<T>& values, CXMLElement* element);
template <typename T>
TOLVA_API CXMLElement* WriteToXML_Float_Array(const T* values, unsigned count, CXMLElement* element);
template <typename T>
TOLVA_API CXMLElement* WriteToXML_Float_Vector(const std::vector<T>& values, CXMLElement* element);
template <typename T>
TOLVA_API CXMLElement* WriteToXML_Flags_Vector(const std::vector<TBitVector<T>>& values, CXMLElement* element);

template <typename T> TOLVA_API CXMLElement* WriteToXML_ZCPoint(const ZCPoint2D<T>& point, CXMLElement* element);
template <typename T> TOLVA_API void ReadFromXML_ZCPoint(const CXMLElement* element, ZCPoint2D<T>& point);
template <typename T> TOLVA_API CXMLElement* WriteToXML_ZCSize(const ZCSize2D<T>& size, CXMLElement* element);
template <typename T> TOLVA_API void ReadFromXML_ZCSize(const CXMLElement* element, ZCSize2D<T>& size);
template <typename T> TOLVA_API CXMLElement* WriteToXML_ZURect(const ZURect<T>& rect, CXMLElement* element);
// "width"/"height" apply when "right"/"bottom" are absent, so a written empty
// rectangle reads back as itself.
template <typename T> TOLVA_API void ReadFromXML_ZURect(const CXMLElement* element, ZURect<T>& rect);
TOLVA_API CXMLElement* WriteToXML_ZCRGBAColor(const ZCRGBAColor& color, CXMLElement* element);
TOLVA_API void ReadFromXML_ZCRGBAColor(const CXMLElement* element, ZCRGBAColor& color);
// Written in single quotes, as 'abcd'; read with or without them.
TOLVA_API CXMLElement* WriteToXML_ZCFourCC(const ZCFourCC& code, CXMLElement* element);
TOLVA_API void ReadFromXML_ZCFourCC(const CXMLElement* element, ZCFourCC& code);
TOLVA_API CXMLElement* WriteToXML_ZTPathRef(const FM::ZCStPath& path, CXMLElement* element);
TOLVA_API void ReadFromXML_ZTPathRef(const CXMLElement* element, FM::ZCStPath& path);

// "[" and "]" as "&lsqb;" and "&rsqb;", and back.
TOLVA_API std::string InsertCDATAEntities(const std::string& text);
TOLVA_API std::string RemoveCDATAEntities(const std::string& text);

} // namespace XML
TOLVA_END_NAMESPACE
