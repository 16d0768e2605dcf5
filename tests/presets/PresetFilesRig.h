/*
 * Builds a plug-in algorithm with known parameter values and gives the preset tests a public
 * facade to it. PresetFilesRig fills a component info, creates the algorithm from it, then sets
 * type, name and parameters, so a test can save, load or list presets right after construction.
 * The algorithm passes its YAML callbacks on to functions a test may set. The free helpers
 * describe a preset file, own a list that was read, parse XML text and ask external tools whether
 * a file is well formed.
 */
#pragma once
// A plug-in algorithm of a given type for the preset file tests, its facade,
// and small helpers over preset files.
#include "algorithm/CPublicAlg.h"
#include "component/TolvaComponentInfo.h"
#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <yaml-cpp/yaml.h>

#include <functional>
#include <memory>
#include <string>

namespace tolva_test {

// Lets a test plug its own code into the YAML part of a preset and makes inherited setters
// callable from outside the class.
class PresetFilesAlgorithm : public TestAlgorithm {
public:
    PresetFilesAlgorithm(const TOLVA_NAMESPACE::TolvaComponentInfo& info, TOLVA_NAMESPACE::ZTResContainerType*& c)
        : TestAlgorithm(info, c)
    {
    }
    // Both may stay empty. Calling an empty std::function throws std::bad_function_call, hence the
    // test before each call.
    std::function<void(YAML::Emitter&)> yamlOut;
    std::function<void(YAML::Node&)> yamlIn;
    void GetPresetSpecificDataAsYaml(YAML::Emitter& out) const override
    {
        if (yamlOut)
            yamlOut(out);
    }
    void SetPresetSpecificDataFromYaml(YAML::Node& node) const override
    {
        if (yamlIn)
            yamlIn(node);
    }
    using cALGORITHM::AddPresetCompatibleType;
    using cALGORITHM::SetAlgName;
    using cALGORITHM::SetAlgType;
};

// The algorithm is built from info and container, so both are declared before alg: they exist
// before it and are destroyed after it.
struct PresetFilesRig {
    explicit PresetFilesRig(const char* type = "WxYz", const char* subType = "Sub1", const char* vendor = "Tolva",
                            size_t params = 4)
    {
        info.componentSubType = TOLVA_NAMESPACE::ZCFourCC(subType);
        info.vendorName = vendor;
        info.shortName = "Rig Plug";
        info.pluginExternalVersion = TOLVA_NAMESPACE::ZCVersion(1, 2, 3, 4);
        alg = std::make_unique<PresetFilesAlgorithm>(info, container);
        alg->SetAlgType(TOLVA_NAMESPACE::ZCFourCC(type));
        alg->SetAlgName("Rig Plug");
        alg->m_Params.resize(params);
        for (size_t i = 0; i < params; ++i) {
            auto& p = alg->m_Params[i];
            p.SetScaleLin(0, 100, 1);
            for (int s : {0, 1}) {
                // Gives every parameter and setup its own value: index 2 holds 30.1 in setup 0 and
                // 31.1 in setup 1. The default four parameters run from 10.1 to 41.1, inside the 0
                // to 100 scale. The tenth has no exact binary form, so a text that drops digits
                // shows up in a comparison.
                p.m_dRealWorld[s] = 10.0 * double(i + 1) + s + 0.1;
                // The normalized state is derived from the real-world value, so the two start out
                // in agreement.
                p.m_dState[s] = p.RealWorldToState(p.m_dRealWorld[s]);
            }
        }
    }
    // The facade is made from a raw pointer to alg, so it must not be used after the rig is gone.
    TOLVA_NAMESPACE::CPublicAlg Pub() const { return TOLVA_NAMESPACE::CPublicAlg(alg.get()); }

    TOLVA_NAMESPACE::TolvaComponentInfo info;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
    std::unique_ptr<PresetFilesAlgorithm> alg;
};

// A file info of a user preset file of that format.
inline TOLVA_NAMESPACE::Preset::CPresetsFileInfo FileInfo(const std::string& path,
                                                          TOLVA_NAMESPACE::Preset::EPresetsFormat format)
{
    TOLVA_NAMESPACE::Preset::CPresetsFileInfo info{TOLVA_NAMESPACE::FM::ZCStPath(path.c_str())};
    info.SetFormat(format);
    info.SetSection(TOLVA_NAMESPACE::Preset::eUserFileSection);
    return info;
}

// Owns the presets of a list.
struct PresetList {
    TOLVA_NAMESPACE::Preset::PresetInfoPtrVec list;
    // Only for lists filled by a read. A list of addresses of local presets must stay a plain
    // PresetInfoPtrVec, because this hands its pointers over to be cleared.
    ~PresetList() { TOLVA_NAMESPACE::Preset::ClearPresetInfoPtrVec(list); }
    size_t size() const { return list.size(); }
    // The index is not checked; assert the size first.
    TOLVA_NAMESPACE::Preset::CPresetInfo& operator[](size_t i) const { return *list[i]; }
};

// The root comes back even when parsing fails, so pass status where the text may be broken.
inline std::unique_ptr<TOLVA_NAMESPACE::XML::CXMLElement> ParseXML(const std::string& text, int* status = nullptr)
{
    auto root = std::make_unique<TOLVA_NAMESPACE::XML::CXMLElement>();
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder builder(*root);
    const int err = builder.BuildFromSingleBuffer(text.data(), text.size());
    if (status)
        *status = err;
    return root;
}

// xmllint and python's xml.etree both accept the file.
inline bool OutsideToolsAccept(const std::string& path)
{
    if (RunProgram({"xmllint", "--noout", path}).status != 0)
        return false;
    // ElementTree raises an exception on malformed XML, which ends python with a non-zero status.
    return RunPython("import sys, xml.etree.ElementTree as E\nE.parse(sys.argv[1])\n", {path}).status == 0;
}

} // namespace tolva_test
