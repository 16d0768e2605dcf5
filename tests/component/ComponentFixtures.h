#pragma once
// Bundle folders with component resources, written for the component tests.
#include <map>
#include <string>

namespace component_test {

// "<dir>/<name>.bundle" with Contents/Linux64 and Contents/Resources holding
// each "type/leaf" file of resources (extensions.txt maps the types to .xml).
std::string MakeBundle(const std::string& name, const std::map<std::string, std::string>& resources);

} // namespace component_test
