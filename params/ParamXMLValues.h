#pragma once
// Number reading and writing shared by the parameter XML readers. A number
// that is not finite leaves the value unchanged: no parameter or meter value
// can hold one.
#include "foundation/TolvaNamespace.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ParamXML {

// A text that is one plain number as a whole reads the same through
// from_chars as through the stream reader, only faster; anything else (signs,
// blanks, trailing text) takes the stream reader.
template <typename T> bool ReadWhole(const std::string& text, T& value)
{
    if (text.empty() || text.front() == '+')
        return false;
    T read{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = read;
    return true;
}

inline void ReadDouble(const XML::CXMLElement* element, double& value)
{
    double read = value;
    if (!ReadWhole(element->GetText(), read))
        XML::ReadFromXML_Float(element, read);
    if (std::isfinite(read))
        value = read;
}

inline void ReadInt(const XML::CXMLElement* element, int& value)
{
    if (!ReadWhole(element->GetText(), value))
        XML::ReadFromXML_Int(element, value);
}

// Replaces the list with the element's finite numbers.
inline void ReadDoubleList(const XML::CXMLElement* element, std::vector<double>& values)
{
    std::vector<double> read;
    XML::ReadFromXML_Float_Vector(element, read);
    values.clear();
    for (double v : read)
        if (std::isfinite(v))
            values.push_back(v);
}

// The writers may throw std::bad_alloc; the public writers catch it. A child
// is owned by its parent as soon as it is added.
inline XML::CXMLElement* Adopt(XML::CXMLElement* parent, std::unique_ptr<XML::CXMLElement> child)
{
    parent->GetSubElements().push_back(child.get());
    return child.release();
}

inline XML::CXMLElement* AddText(XML::CXMLElement* parent, const char* name, const char* text)
{
    return Adopt(parent, std::make_unique<XML::CXMLElement>(name, text));
}

// A child holding the number as "%.20g" writes it, so it reads back exactly.
inline XML::CXMLElement* AddDouble(XML::CXMLElement* parent, const char* name, double value)
{
    XML::CXMLElement* child = AddText(parent, name, "");
    XML::WriteToXML_Float_Array(&value, 1, child);
    return child;
}

inline XML::CXMLElement* AddInt(XML::CXMLElement* parent, const char* name, int value)
{
    return Adopt(parent, std::make_unique<XML::CXMLElement>(name, value));
}

} // namespace ParamXML
TOLVA_END_NAMESPACE
