/*
 * Has a Python script make a plug-in bundle and its expected values, then opens that bundle as the
 * resource container a test algorithm reads.
 */
#include "AlgorithmFixtures.h"

#include "TestEnvironment.h"

#include <cstdlib>

namespace tolva_test {

AlgorithmBundle MakeAlgorithmBundle(const std::string& kind, const std::string& name)
{
    const std::string dir = MakeTempDir("alg");
    const ProcessResult r = RunProgram(
        {TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/alg_fixtures.py", "bundle", dir, name, kind});
    // Ends the whole test process, so the JSON read below never runs after a failed script.
    if (r.status != 0)
        std::abort();
    AlgorithmBundle bundle;
    bundle.path = dir + "/" + name + ".bundle";
    bundle.expected = nlohmann::json::parse(ReadFile(dir + "/" + name + ".expected.json"));
    return bundle;
}

// m_bundle is filled before the body runs, so its path is ready for both uses; the default name
// gives "<dir>/Full.bundle".
AlgorithmBundleScope::AlgorithmBundleScope(const std::string& kind) : m_bundle(MakeAlgorithmBundle(kind))
{
    using namespace TOLVA_NAMESPACE;
    info.componentType = ZCFourCC("TNat");
    info.componentSubType = ZCFourCC("Full");
    info.pluginFilePath = FM::ZCStPath(m_bundle.path.c_str());
    m_container = std::make_unique<RM::ZCStResContainer>(FM::ZCStPath(m_bundle.path.c_str()), 0);
}

AlgorithmBundleScope::~AlgorithmBundleScope() = default;

} // namespace tolva_test
