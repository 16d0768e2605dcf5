/*
 * Converts between element content and C++ values: numbers, lists, flags, points, sizes,
 * rectangles, colours and four-character codes. Single numbers are read through Extract, which
 * leaves the target alone when the text is no number, so a value set beforehand acts as the
 * default. Compound types are read from attributes if the element has no sub-elements and
 * otherwise from the sub-elements; sizes know just the second form. Number formatting goes through
 * XMLNumberText.h or the array helpers. The templates are defined here, so the instantiations at
 * the end decide which types other code can link to.
 */
#include "xml/XMLValueConversions.h"

#include "foundation/ZCFourCC.h"
#include "xml/ArrayToString.h"
#include "xml/XMLNumberText.h"

#include <charconv>
#include <cstring>
#include <locale>
#include <sstream>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

// Stream extraction under the "C" locale; the target changes only on success.
template <typename T> bool Extract(const char* text, T& out)
{
    if (text == nullptr)
        return false;
    // Leading blanks are skipped and whatever follows the number is ignored: for an int, "12 34"
    // gives 12 and "3.7" gives 3. An empty text, "abc" or a number too large for T fails.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    if (!(stream >> value))
        return false;
    out = value;
    return true;
}

// False covers two cases, a missing attribute and one whose text is no number. Callers that must
// tell them apart ask AttribExists as well.
template <typename T> bool ExtractAttrib(const CXMLElement* element, const char* name, T& out)
{
    std::string text;
    return element->GetAttrib(name, text) && Extract(text.c_str(), out);
}

// Decimal for integers, fixed notation for floating point.
template <typename T> detail::NumberText Format(T value, int floatDecimals, int doubleDecimals)
{
    // if constexpr picks the branch per type at compile time. Integers ignore both decimal counts.
    if constexpr (std::is_same_v<T, float>)
        return detail::Fixed(static_cast<double>(value), floatDecimals);
    else if constexpr (std::is_same_v<T, double>)
        return detail::Fixed(value, doubleDecimals);
    else
        return detail::Decimal(value);
}

template <typename T> void AddNumberAttrib(CXMLElement* element, const char* name, T value)
{
    // A float gets 5 decimals and a double 10: 1.5f becomes "1.50000", 1.5 becomes "1.5000000000",
    // and the int 3 stays "3". The length goes along because the text has no terminating null.
    detail::NumberText t = Format(value, 5, 10);
    element->AddAttrib(name, t.data(), t.size());
}

// Text to double like the C library's strtod under the "C" locale: the
// longest number at the start; no number gives 0.
double TextToDouble(const char* first, const char* last)
{
    // std::from_chars accepts a leading minus but not a plus, so without this step "+2.5" would
    // read as 0.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        return 0;
    return value;
}

} // namespace

void ReadFromXML_Bool(const CXMLElement* element, bool& value)
{
    const std::string& text = element->GetText();
    // Exactly "false" and "no" read as false. The comparison is case-sensitive, and any other
    // text, an empty one included, reads as true.
    value = !(text == "false" || text == "no");
}

template <typename T> void ReadFromXML_Int(const CXMLElement* element, T& value)
{
    // The result is dropped on purpose of the contract: a text that is no number leaves value as
    // the caller set it.
    Extract(element->GetText().c_str(), value);
}

template <typename T> void ReadFromXML_Float(const CXMLElement* element, T& value)
{
    Extract(element->GetText().c_str(), value);
}

template <typename T> void ReadFromXML_Int_Vector(const CXMLElement* element, std::vector<T>& values)
{
    StringToIntVector(element->GetText().c_str(), values);
}

template <typename T> void ReadFromXML_Float_Vector(const CXMLElement* element, std::vector<T>& values)
{
    // Items are appended to what values already holds. Runs of separators count as one, so "1.5,
    // 2;abc" adds 1.5, 2 and, for the item that is no number, 0. Each item thus keeps its position
    // in the list.
    const std::string& text = element->GetText();
    const char* separators = " ,\t\n;";
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t begin = text.find_first_not_of(separators, pos);
        if (begin == std::string::npos)
            break;
        std::size_t end = text.find_first_of(separators, begin);
        if (end == std::string::npos)
            end = text.size();
        values.push_back(static_cast<T>(TextToDouble(text.data() + begin, text.data() + end)));
        pos = end;
    }
}

template <typename T> void ReadFromXML_Flags_Vector(const CXMLElement* element, std::vector<TBitVector<T>>& values)
{
    // The flags travel as plain integers of type T, one word per bit vector, in the same format as
    // an integer list.
    std::vector<T> words;
    StringToIntVector(element->GetText().c_str(), words);
    for (T word : words)
        values.push_back(TBitVector<T>(word));
}

void ReadFromXML_String_Vector(const CXMLElement* element, std::vector<std::string>& values, const char* separators)
{
    const std::string& text = element->GetText();
    // The separators are a set of single characters, not one string. With null or "" there is
    // nothing to split at, and the whole text becomes one item.
    const char* set = separators == nullptr ? "" : separators;
    std::size_t pos = 0;
    // Empty items are skipped: "a,,b" split at "," adds "a" and "b". The last item sets end to the
    // text's size, so pos becomes size + 1 and the loop stops; an empty text makes one round and
    // adds nothing.
    while (pos <= text.size()) {
        std::size_t end = *set == '\0' ? std::string::npos : text.find_first_of(set, pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            values.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

template <typename T> CXMLElement* WriteToXML_Int_Array(const T* values, unsigned count, CXMLElement* element)
{
    // The helper gets a reference to the element's own text and fills it in place, so no SetText
    // follows. The other list writers work the same way.
    IntArrayToString(values, count, " ", element->GetText(), 10);
    return element;
}

template <typename T> CXMLElement* WriteToXML_Int_Vector(const std::vector<T>& values, CXMLElement* element)
{
    IntVectorToString(values, " ", element->GetText(), 0);
    return element;
}

template <typename T> CXMLElement* WriteToXML_Float_Array(const T* values, unsigned count, CXMLElement* element)
{
    FloatArrayToString(values, count, " ", element->GetText(), 10);
    return element;
}

template <typename T> CXMLElement* WriteToXML_Float_Vector(const std::vector<T>& values, CXMLElement* element)
{
    FloatVectorToString(values, " ", element->GetText(), 10);
    return element;
}

template <typename T>
CXMLElement* WriteToXML_Flags_Vector(const std::vector<TBitVector<T>>& values, CXMLElement* element)
{
    // Unpacks each bit vector to its integer first, so that the ordinary integer list writer can
    // be used.
    std::vector<T> words;
    words.reserve(values.size());
    for (const TBitVector<T>& v : values)
        words.push_back(v.Value());
    IntVectorToString(words, " ", element->GetText(), 0);
    return element;
}

template <typename T> CXMLElement* WriteToXML_ZCPoint(const ZCPoint2D<T>& point, CXMLElement* element)
{
    // Coordinates are written as the attributes h and v, the names the reader below tries first.
    AddNumberAttrib(element, "h", point.x);
    AddNumberAttrib(element, "v", point.y);
    return element;
}

template <typename T> void ReadFromXML_ZCPoint(const CXMLElement* element, ZCPoint2D<T>& point)
{
    // Without sub-elements the point is reset to its default and read from attributes. The names x
    // and y are a fallback for h and v: x="3" y="4" is accepted, but an h that is present without
    // being a number blocks x, and the coordinate keeps its default.
    if (element->GetSubElements().empty()) {
        point = ZCPoint2D<T>();
        if (!ExtractAttrib(element, "h", point.x) && !element->AttribExists("h"))
            ExtractAttrib(element, "x", point.x);
        if (!ExtractAttrib(element, "v", point.y) && !element->AttribExists("v"))
            ExtractAttrib(element, "y", point.y);
        return;
    }
    // In this form the point is not reset. A coordinate that is missing or unreadable keeps the
    // caller's value, and of two with the same name the later one wins.
    for (const CXMLElement* sub : element->GetSubElements()) {
        if (sub->GetName().compare("h") == 0)
            Extract(sub->GetText().c_str(), point.x);
        else if (sub->GetName().compare("v") == 0)
            Extract(sub->GetText().c_str(), point.y);
    }
}

template <typename T> CXMLElement* WriteToXML_ZCSize(const ZCSize2D<T>& size, CXMLElement* element)
{
    // Formatted directly because sizes use 6 decimals for every floating type, unlike
    // AddNumberAttrib: a double 800 becomes "800.000000". Integer sizes have no decimals.
    detail::NumberText w = Format(size.width, 6, 6);
    detail::NumberText h = Format(size.height, 6, 6);
    element->push_back(new CXMLElement("Width", w.data(), w.size()));
    element->push_back(new CXMLElement("Height", h.data(), h.size()));
    return element;
}

template <typename T> void ReadFromXML_ZCSize(const CXMLElement* element, ZCSize2D<T>& size)
{
    // Sub-elements are the one form read here. A dimension that is absent or unreadable keeps its
    // former value.
    for (const CXMLElement* sub : element->GetSubElements()) {
        if (sub->GetName().compare("Width") == 0)
            Extract(sub->GetText().c_str(), size.width);
        else if (sub->GetName().compare("Height") == 0)
            Extract(sub->GetText().c_str(), size.height);
    }
}

template <typename T> CXMLElement* WriteToXML_ZURect(const ZURect<T>& rect, CXMLElement* element)
{
    AddNumberAttrib(element, "left", rect.left);
    AddNumberAttrib(element, "top", rect.top);
    // The rectangle is stored as origin and extent: left 10 and right 50 give width 40.
    // Subtracting two shorts yields an int, and the cast brings it back to T.
    AddNumberAttrib(element, "width", T(rect.right - rect.left));
    AddNumberAttrib(element, "height", T(rect.bottom - rect.top));
    return element;
}

template <typename T> void ReadFromXML_ZURect(const CXMLElement* element, ZURect<T>& rect)
{
    // One test decides for the whole rectangle: a single sub-element of any name means that
    // attributes are not looked at.
    const bool fromAttribs = element->GetSubElements().empty();
    // Reads one side; answers whether the element names it at all.
    auto read = [&](const char* name, T& target) {
        if (fromAttribs) {
            if (!element->AttribExists(name))
                return false;
            // The answer is true even if the text is no number; target then keeps its value.
            ExtractAttrib(element, name, target);
            return true;
        }
        const CXMLElement* sub = element->SubElement(name);
        if (sub == nullptr)
            return false;
        Extract(sub->GetText().c_str(), target);
        return true;
    };
    // The left and top sides must be read before the extents, which are added to them further
    // down.
    read("left", rect.left);
    read("top", rect.top);
    const bool hasRight = read("right", rect.right);
    const bool hasBottom = read("bottom", rect.bottom);
    // Starting at 0 makes an unreadable width or height count as zero.
    T width = 0, height = 0;
    // A nonzero width overrides right: left 10 and width 40 give right 50. A zero width counts
    // only if right is not named, so left 10, right 50, width 0 keeps 50, while left 10 and width
    // 0 alone give right 10. Height and bottom follow the same rule, and a side named in neither
    // way keeps the caller's value.
    if (read("width", width) && (width != 0 || !hasRight))
        rect.right = T(rect.left + width);
    if (read("height", height) && (height != 0 || !hasBottom))
        rect.bottom = T(rect.top + height);
}

CXMLElement* WriteToXML_ZCRGBAColor(const ZCRGBAColor& color, CXMLElement* element)
{
    // The channels are unsigned char; the casts make them integers, so that 65 is written as a
    // number and not as the letter A.
    element->AddAttrib("red", int(color.red));
    element->AddAttrib("green", int(color.green));
    element->AddAttrib("blue", int(color.blue));
    element->AddAttrib("alpha", int(color.alpha));
    return element;
}

void ReadFromXML_ZCRGBAColor(const CXMLElement* element, ZCRGBAColor& color)
{
    // Pairs the lower-case attribute name and the capitalised sub-element name with a reference
    // into the caller's colour, so a store to c.value changes the colour itself.
    struct Channel {
        const char* attrib;
        const char* sub;
        unsigned char& value;
    } channels[] = {{"red", "Red", color.red},
                    {"green", "Green", color.green},
                    {"blue", "Blue", color.blue},
                    {"alpha", "Alpha", color.alpha}};
    if (element->GetSubElements().empty()) {
        // Resets all four channels to 255, so a missing or unreadable attribute leaves its channel
        // at full. The references in the table stay valid, since assignment changes the object in
        // place.
        color = ZCRGBAColor(255, 255, 255, 255);
        for (Channel& c : channels) {
            // Read as a short because extracting into an unsigned char would take a single
            // character: "7" would give 55, its character code. The mask then keeps the low byte,
            // so 256 becomes 0.
            short value = 255;
            if (ExtractAttrib(element, c.attrib, value))
                c.value = static_cast<unsigned char>(value & 0xFF);
        }
        return;
    }
    for (const CXMLElement* sub : element->GetSubElements())
        for (Channel& c : channels)
            if (sub->GetName().compare(c.sub) == 0) {
                // Starts from the present channel value, so unreadable text changes nothing; this
                // form does not reset the colour either.
                short value = c.value;
                ReadFromXML_Int(sub, value);
                c.value = static_cast<unsigned char>(value & 0xFF);
            }
}

CXMLElement* WriteToXML_ZCFourCC(const ZCFourCC& code, CXMLElement* element)
{
    // The code is put between single quotes, which the reader below strips again.
    ZCFixedString<7> quoted("'");
    quoted << code.Text() << "'";
    element->SetText(quoted.c_str());
    return element;
}

void ReadFromXML_ZCFourCC(const CXMLElement* element, ZCFourCC& code)
{
    const std::string& text = element->GetText();
    std::string chars = text;
    // Both forms are accepted: 'TEXT' in quotes yields the four characters after the first quote,
    // and bare TEXT is used as it is. Whatever does not come to exactly four characters becomes
    // kAnyCode; 'AB' in quotes, for instance, leaves AB and the closing quote, which is three.
    if (!text.empty() && text[0] == '\'')
        chars = text.substr(1, 4);
    code = chars.size() == 4 ? ZCFourCC(chars.c_str()) : ZCFourCC(ZCFourCC::kAnyCode);
}

std::string InsertCDATAEntities(const std::string& text)
{
    // With every square bracket replaced, the result cannot contain the sequence that ends a CDATA
    // section. For example, a[1] becomes a&lsqb;1&rsqb;.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[')
            out.append("&lsqb;");
        else if (c == ']')
            out.append("&rsqb;");
        else
            out.push_back(c);
    }
    return out;
}

std::string RemoveCDATAEntities(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // compare stops at the end of the text, so a shorter remainder simply does not match and
        // nothing is read past the end.
        if (text.compare(i, 6, "&lsqb;") == 0) {
            out.push_back('[');
            i += 6;
        } else if (text.compare(i, 6, "&rsqb;") == 0) {
            out.push_back(']');
            i += 6;
        } else {
            // Everything else is copied one character at a time, including other entities such as
            // &amp;, which stay as they are.
            out.push_back(text[i++]);
        }
    }
    return out;
}

// A type that is not listed compiles in calling code but fails to link, so supporting a new one
// means adding a line here.
#define TOLVA_XML_SCALAR(T) template TOLVA_API void ReadFromXML_Int<T>(const CXMLElement*, T&);
TOLVA_XML_SCALAR(short)
TOLVA_XML_SCALAR(unsigned short)
TOLVA_XML_SCALAR(int)
TOLVA_XML_SCALAR(unsigned int)
template TOLVA_API void ReadFromXML_Float<float>(const CXMLElement*, float&);
template TOLVA_API void ReadFromXML_Float<double>(const CXMLElement*, double&);

// Lists are instantiated for reading and writing together. The array macro below covers writing
// alone and has its own types: long and long long appear there but not here.
#define TOLVA_XML_INT_LIST(T)                                                                                          \
    template TOLVA_API void ReadFromXML_Int_Vector<T>(const CXMLElement*, std::vector<T>&);                            \
    template TOLVA_API CXMLElement* WriteToXML_Int_Vector<T>(const std::vector<T>&, CXMLElement*);
TOLVA_XML_INT_LIST(signed char)
TOLVA_XML_INT_LIST(short)
TOLVA_XML_INT_LIST(int)
TOLVA_XML_INT_LIST(unsigned int)

#define TOLVA_XML_INT_ARRAY(T)                                                                                         \
    template TOLVA_API CXMLElement* WriteToXML_Int_Array<T>(const T*, unsigned, CXMLElement*);
TOLVA_XML_INT_ARRAY(signed char)
TOLVA_XML_INT_ARRAY(short)
TOLVA_XML_INT_ARRAY(int)
TOLVA_XML_INT_ARRAY(long)
TOLVA_XML_INT_ARRAY(long long)

#define TOLVA_XML_FLOAT_LIST(T)                                                                                        \
    template TOLVA_API void ReadFromXML_Float_Vector<T>(const CXMLElement*, std::vector<T>&);                          \
    template TOLVA_API CXMLElement* WriteToXML_Float_Array<T>(const T*, unsigned, CXMLElement*);                       \
    template TOLVA_API CXMLElement* WriteToXML_Float_Vector<T>(const std::vector<T>&, CXMLElement*);
TOLVA_XML_FLOAT_LIST(float)
TOLVA_XML_FLOAT_LIST(double)

#define TOLVA_XML_FLAGS(T)                                                                                             \
    template TOLVA_API void ReadFromXML_Flags_Vector<T>(const CXMLElement*, std::vector<TBitVector<T>>&);              \
    template TOLVA_API CXMLElement* WriteToXML_Flags_Vector<T>(const std::vector<TBitVector<T>>&, CXMLElement*);
TOLVA_XML_FLAGS(short)
TOLVA_XML_FLAGS(int)
TOLVA_XML_FLAGS(unsigned int)

#define TOLVA_XML_POINT(T)                                                                                             \
    template TOLVA_API CXMLElement* WriteToXML_ZCPoint<T>(const ZCPoint2D<T>&, CXMLElement*);                          \
    template TOLVA_API void ReadFromXML_ZCPoint<T>(const CXMLElement*, ZCPoint2D<T>&);
TOLVA_XML_POINT(short)
TOLVA_XML_POINT(unsigned short)
TOLVA_XML_POINT(int)
TOLVA_XML_POINT(float)
TOLVA_XML_POINT(double)

#define TOLVA_XML_SIZE(T)                                                                                              \
    template TOLVA_API CXMLElement* WriteToXML_ZCSize<T>(const ZCSize2D<T>&, CXMLElement*);                            \
    template TOLVA_API void ReadFromXML_ZCSize<T>(const CXMLElement*, ZCSize2D<T>&);
TOLVA_XML_SIZE(unsigned short)
TOLVA_XML_SIZE(int)
TOLVA_XML_SIZE(unsigned int)
TOLVA_XML_SIZE(double)

#define TOLVA_XML_RECT(T)                                                                                              \
    template TOLVA_API CXMLElement* WriteToXML_ZURect<T>(const ZURect<T>&, CXMLElement*);                              \
    template TOLVA_API void ReadFromXML_ZURect<T>(const CXMLElement*, ZURect<T>&);
TOLVA_XML_RECT(short)
TOLVA_XML_RECT(int)
TOLVA_XML_RECT(double)

} // namespace XML
TOLVA_END_NAMESPACE
