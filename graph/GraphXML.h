#pragma once
// XML helpers shared by the graph items (inside the library only).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"

#include <charconv>
#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace GraphXML {

// Sizes read from XML above this are ignored.
constexpr unsigned kMaxXMLElements = 1048576;

// Appends a new child and answers it; the parent owns it even when adding throws.
inline XML::CXMLElement* AppendChild(XML::CXMLElement* parent, const char* name, const char* text = "")
{
    auto child = std::make_unique<XML::CXMLElement>(name, text);
    parent->push_back(child.get());
    return child.release();
}

inline XML::CXMLElement* AppendFloat(XML::CXMLElement* parent, const char* name, float value)
{
    auto child = std::make_unique<XML::CXMLElement>(name, static_cast<double>(value));
    parent->push_back(child.get());
    return child.release();
}

inline bool Is(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// Calls read for each non-null child of element; a throw stops the walk.
template <class F> void ForEachChild(const XML::CXMLElement* element, F&& read)
{
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : element->GetSubElements())
            if (child != nullptr)
                read(child);
        return eNoErr;
    });
}

// A decimal count 0..kMaxXMLElements, surrounding blanks allowed; false for
// anything else (negative, too large, not a number).
inline bool ParseCount(const char* text, std::size_t length, unsigned& out)
{
    const char* begin = text;
    const char* end = text + length;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && blank(*begin))
        ++begin;
    while (end > begin && blank(end[-1]))
        --end;
    unsigned long long value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end || value > kMaxXMLElements)
        return false;
    out = static_cast<unsigned>(value);
    return true;
}

} // namespace GraphXML
TOLVA_END_NAMESPACE
