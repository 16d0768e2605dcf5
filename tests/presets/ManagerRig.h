/*
 * Gives the presets manager tests a small plug-in to work on and the text of preset files to feed
 * it. ManagerRig builds a ManagerAlgorithm in its constructor; a test then fills the algorithm's
 * public fields, changes parameters with Set and calls the manager. The overrides answer from
 * those fields, so a test steers them without subclassing again. Questions put to the filter
 * collect in queries, to be read after the call. PresetXML makes single elements and
 * PresetFileText wraps them, joined in file order, in one root.
 */
#pragma once
// A plug-in algorithm for the presets manager tests: two parameters, a name,
// dynamic factory sources, a preset filter that records its questions and
// may skip presets, and a load veto.
#include "PresetFilesRig.h"

#include "files/ZCStPath.h"
#include "presets/CPresetsManager.h"
#include "presets/model/SPresetGroupDesc.h"

#include <set>
#include <string>
#include <vector>

namespace tolva_test {

class ManagerAlgorithm : public PresetFilesAlgorithm {
public:
    using PresetFilesAlgorithm::PresetFilesAlgorithm;
    std::vector<TOLVA_NAMESPACE::Preset::ZCDynamicFactoryPreset> sources;
    // Returned beside the list, so a test can hand over sources and a failure code at once.
    int32_t sourcesResult = 0;
    bool veto = false;
    bool skipAll = false;
    std::set<std::string> skip;
    // Grows with each question and is not emptied here, so a test that looks at one step has to
    // clear it first.
    std::vector<std::string> queries; // "query name index"

    int32_t GetPluginDynamicFactoryPresetsDirectories(
        std::vector<TOLVA_NAMESPACE::Preset::ZCDynamicFactoryPreset>& list) const override
    {
        list = sources;
        return sourcesResult;
    }
    bool AllowLoadPresetToPlugin() const override { return !veto; }
    using cALGORITHM::m_CD;
    TOLVA_NAMESPACE::Preset::EReplyFromPresetFilter QueryPresetFilterSelf(TOLVA_NAMESPACE::Preset::EQueryPresetFilter q,
                                                                          const char* text,
                                                                          TOLVA_NAMESPACE::Preset::CPresetInfo*,
                                                                          int32_t value) override
    {
        queries.push_back(std::to_string(int(q)) + " " + (text ? text : "") + " " + std::to_string(value));
        // Question 6 is the one that can be refused, by answering 4; other questions get 0. A null
        // text counts as the empty name, here and in the record above.
        const bool skipped = int(q) == 6 && (skipAll || skip.count(text ? text : "") != 0);
        return static_cast<TOLVA_NAMESPACE::Preset::EReplyFromPresetFilter>(skipped ? 4 : 0);
    }
};

struct ManagerRig {
    explicit ManagerRig(const char* name = "Tst")
    {
        info.componentSubType = TOLVA_NAMESPACE::ZCFourCC("Sub1");
        info.vendorName = "Tolva";
        info.shortName = name;
        alg = std::make_unique<ManagerAlgorithm>(info, container);
        alg->SetAlgType(TOLVA_NAMESPACE::ZCFourCC("WxYz"));
        alg->SetAlgName(name);
        alg->m_Params.resize(2);
        for (auto& p : alg->m_Params) {
            p.SetScaleLin(0, 100, 1);
            // Both states start at 1, with the state value computed from the real-world value so
            // that the two agree.
            for (int s : {0, 1}) {
                p.m_dRealWorld[s] = 1;
                p.m_dState[s] = p.RealWorldToState(1);
            }
        }
    }
    TOLVA_NAMESPACE::CPublicAlg Pub() const { return TOLVA_NAMESPACE::CPublicAlg(alg.get()); }
    TOLVA_NAMESPACE::Preset::CPresetsManager& Manager() { return *alg->GetPresetsManager(); }
    double RW(uint32_t i, int s = 0) const { return alg->m_Params[i].m_dRealWorld[s]; }
    // Writes a to parameter 0 and b to parameter 1 of state s. The state value is recomputed each
    // time, because changing m_dRealWorld alone would leave m_dState at the old value.
    void Set(double a, double b, int s = 0)
    {
        for (int i = 0; i < 2; ++i) {
            auto& p = alg->m_Params[size_t(i)];
            p.m_dRealWorld[s] = i == 0 ? a : b;
            p.m_dState[s] = p.RealWorldToState(p.m_dRealWorld[s]);
        }
    }

    TOLVA_NAMESPACE::TolvaComponentInfo info;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
    // Declared last and therefore destroyed first, while the info and container it was built with
    // still exist.
    std::unique_ptr<ManagerAlgorithm> alg;
};

// The settings folder below the test's machine root.
inline std::string SettingsFolder()
{
    TOLVA_NAMESPACE::FM::ZCStPath p(TOLVA_NAMESPACE::eLocalDomain, TOLVA_NAMESPACE::eTolvaSharedUserDataFolder);
    p.Append("Plug-In Settings");
    return p.c_str();
}

// A preset element whose current-setup record sets both parameters.
inline std::string PresetXML(const std::string& name, double a, double b, const std::string& group = "")
{
    // Without a group there is no header element at all, rather than an empty one. Names and
    // groups go in unescaped, so they must not hold XML special characters.
    std::string header = group.empty() ? "" : "<PresetHeader><Group>" + group + "</Group></PresetHeader>";
    return "<Preset Name=\"" + name + "\">" + header + "<PresetData Setup=\"CURRENT\"><Parameters Type=\"RealWorld\">" +
           std::to_string(a) + " " + std::to_string(b) + " </Parameters></PresetData></Preset>\n";
}

inline std::string PresetFileText(const std::string& body)
{
    return "<PresetXMLTree version=\"2\">\n" + body + "</PresetXMLTree>\n";
}

} // namespace tolva_test
