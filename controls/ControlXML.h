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

// A new empty child appended to the parent, which owns it.
inline XML::CXMLElement* AppendNew(XML::CXMLElement& parent, const char* name)
{
    auto child = std::make_unique<XML::CXMLElement>(name, "");
    parent.push_back(child.get());
    return child.release();
}

} // namespace Detail

TOLVA_END_NAMESPACE
