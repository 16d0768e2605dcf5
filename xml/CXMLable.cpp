/*
 * Supplies the base defaults: reading ignores the element, writing hands it back unchanged.
 */
#include "xml/CXMLable.h"

TOLVA_BEGIN_NAMESPACE

CXMLable::~CXMLable() = default;

void CXMLable::ReadFromXML(const XML::CXMLElement*) {}

XML::CXMLElement* CXMLable::WriteToXML(XML::CXMLElement* element) const
{
    return element;
}

TOLVA_END_NAMESPACE
