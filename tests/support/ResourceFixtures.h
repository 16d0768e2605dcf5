#pragma once
// Zip and bundle fixtures of the resource tests, made by
// tests/support/resource_fixtures.py with Debian's python3.
#include <string>

namespace tolva_test {

// A fresh folder with py.zip, tool.zip (made by the zip tool from tree/)
// and notazip.zip (a text file).
std::string MakeZipFixtures();
// A bundle "<name>.bundle" in a fresh folder; style picks the quoting of
// resource_config.yaml ("plain", "single", "double", "flow") or "none"
// (only extensions.txt). Returns the bundle's path.
std::string MakeBundleFixture(const std::string& name = "Plug", const std::string& style = "plain");

// Installs the stand-in dictionary module where the library looks for it;
// RemoveDictionaryModule takes it away again.
void InstallDictionaryModule(const std::string& builtModule);
void RemoveDictionaryModule();

} // namespace tolva_test
