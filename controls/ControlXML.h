#pragma once
// Inside the library only: the small XML helpers the controls share.
#include "foundation/TolvaNamespace.h"
#include "xml/CXMLElement.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace Detail {

// True when the element carries this tag name; the element must not be null.
inline bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

} // namespace Detail

TOLVA_END_NAMESPACE
