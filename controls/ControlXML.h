#pragma once
// Inside the library only: the small XML helpers the controls share.
#include "foundation/TolvaNamespace.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// True when the element carries this tag name; the element must not be null.
inline bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// Appends a child whose text is the number in the element's own number form.
inline XML::CXMLElement* AppendNumber(XML::CXMLElement& parent, const char* name, double value)
{
    auto child = std::make_unique<XML::CXMLElement>(name, value);
    parent.push_back(child.get());
    return child.release();
}

} // namespace Detail

TOLVA_END_NAMESPACE
