#pragma once
// Inside the component layer only: growing element trees so that a failed
// allocation leaks no element. The public writers run these under a guard
// and answer null when one throws.
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"

#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Detail {

// The tree takes child, or child is freed and the failure raised.
inline void Adopt(XML::CXMLElement* parent, XML::CXMLElement* child)
{
    std::unique_ptr<XML::CXMLElement> owned(child);
    parent->push_back(child);
    owned.release();
}

// A new child named name, written by a writer that answers null when it
// failed.
template <class Write> void AddWritten(XML::CXMLElement* parent, const char* name, Write&& write)
{
    std::unique_ptr<XML::CXMLElement> child(new XML::CXMLElement(name, ""));
    if (!write(child.get()))
        throw std::bad_alloc();
    Adopt(parent, child.release());
}

// A public writer's body: element, or null when the body threw.
template <class Body> XML::CXMLElement* WriteGuarded(XML::CXMLElement* element, Body&& body) noexcept
{
    return NoThrow<XML::CXMLElement*>(nullptr, [&] {
        body();
        return element;
    });
}

} // namespace Detail
TOLVA_END_NAMESPACE
