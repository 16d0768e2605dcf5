#pragma once
// The older XML base: separate read and write operations that derived classes
// override and that are called explicitly (not through the serializer).
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

namespace XML {
class CXMLElement;
}

class TOLVA_API CXMLable {
public:
    CXMLable() = default;
    // Copying copies nothing: the base has no data.
    CXMLable(const CXMLable&) {}
    CXMLable& operator=(const CXMLable&) { return *this; }
    virtual ~CXMLable();
    // Reads nothing in the base.
    virtual void ReadFromXML(const XML::CXMLElement* element);
    // Writes nothing in the base and answers the element it was given.
    virtual XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const;
};

TOLVA_END_NAMESPACE
