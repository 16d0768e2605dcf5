#pragma once
// Plug-in bundles for the algorithm shell tests, made by
// tests/support/alg_fixtures.py, and the component and container a test
// algorithm is built on.
#include "component/TolvaComponentInfo.h"
#include "files/ZCStRes.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace tolva_test {

struct AlgorithmBundle {
    std::string path;        // the bundle folder
    nlohmann::json expected; // what the shell must read from its AlgXML
};

// kind: "full", "bare", "thread" or "none" (see alg_fixtures.py).
AlgorithmBundle MakeAlgorithmBundle(const std::string& kind, const std::string& name = "Full");

// The component of the fixtures (type 'TNat', sub-type 'Full') with its
// path, and its open container.
class AlgorithmBundleScope {
public:
    explicit AlgorithmBundleScope(const std::string& kind);
    ~AlgorithmBundleScope();

    TOLVA_NAMESPACE::TolvaComponentInfo info;
    TOLVA_NAMESPACE::ZTResContainerType*& Container() { return m_container->GetResContainerRefRef(); }
    const nlohmann::json& Expected() const { return m_bundle.expected; }
    const std::string& Path() const { return m_bundle.path; }

private:
    AlgorithmBundle m_bundle;
    std::unique_ptr<TOLVA_NAMESPACE::RM::ZCStResContainer> m_container;
};

} // namespace tolva_test
