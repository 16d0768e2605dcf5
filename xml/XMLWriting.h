#pragma once
// Inside the library only: the element writer with its result, for callers
// that must tell a written document from a failed one.
#include "xml/CXMLElement.h"

#include <iosfwd>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace XML {

// Appends the text; on failure (-4001) the string is as it was.
int WriteXMLText(std::string& out, const CXMLElement* element, bool validate, bool indent, unsigned level) noexcept;
// Writes the text in pieces; on failure the stream's bad bit is set.
int WriteXMLStream(std::ostream& stream, const CXMLElement* element, bool validate, bool indent,
                   unsigned level) noexcept;

} // namespace XML
TOLVA_END_NAMESPACE
