#pragma once
// Bundle folders with component resources, written for the component tests.
#include "xml/CXMLElement.h"

#include <map>
#include <string>

namespace tolva_test {

// "<dir>/<name>.bundle" with Contents/Linux64 and Contents/Resources holding
// each "type/leaf" file of resources (extensions.txt maps the types to .xml).
std::string MakeBundle(const std::string& name, const std::map<std::string, std::string>& resources);

// A tree parsed from text (the test fails when it is no XML).
TOLVA_NAMESPACE::XML::CXMLElement ParseXML(const char* text);

} // namespace tolva_test
