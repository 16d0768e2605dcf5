#pragma once
// Scanner fixtures made by tests/support/scanner_fixtures.py (xml.etree and
// PyYAML under Debian's python3).
#include <string>

namespace tolva_test {

// "<fresh dir>/<name>.bundle" from a JSON spec (see the script); its path.
std::string MakeScannerBundle(const std::string& name, const std::string& specJSON);
// Bundles below a fresh folder from {"relative/name": spec, ...}; the folder.
std::string MakeScannerBundles(const std::string& bundlesJSON);
// A YAML file written by PyYAML: one document per item of the JSON list.
void WriteYAMLWithPython(const std::string& path, const std::string& documentsJSON, const std::string& style);
// A host shell "Host/Shell.bundle" with plug-in folders below a fresh folder
// (see the script's host command); the script's JSON answer.
std::string MakeScannerHost(const std::string& optionsJSON);
// The preferences folder of the feature flags (below the test's home).
std::string FeatureFlagsFile();

} // namespace tolva_test
