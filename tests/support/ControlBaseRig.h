#pragma once
// An algorithm with a small parameter list for the control base and the
// registration tests, and a visible control that records its redraws by the
// parameter id each index names now.
#include "algorithm/cALGORITHM.h"
#include "gui/ZCGUIControl.h"
#include "support/TestAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolva_test {

// The tree of an XML text; a parse failure fails the test.
inline std::unique_ptr<TOLVA_NAMESPACE::XML::CXMLElement> Parse(const std::string& text)
{
    auto root = std::make_unique<TOLVA_NAMESPACE::XML::CXMLElement>();
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder builder(*root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

class RegistrationAlgorithm : public TestAlgorithm {
public:
    using TestAlgorithm::TestAlgorithm;
    // (parameter, state) of every processing update.
    std::vector<std::pair<uint32_t, double>> updates;
    int drags = 0;
    Chain* UpdateParamSelf(uint32_t index) override
    {
        updates.emplace_back(index, GetParamState(index));
        return nullptr;
    }
    Chain* DragParamSelf(uint32_t, double) override { return ++drags, nullptr; }
};

// Parameter ids of the rig.
enum RigParam : uint32_t { kCont = 0, kThree, kCyclic, kDrag, kDisplayOnly, kConstDisabled, kNoStates, kRigParams };

struct RegistrationRig {
    RegistrationRig() : alg(info, container)
    {
        namespace tl = TOLVA_NAMESPACE;
        const char* names[kRigParams] = {"Cont", "Three", "Cyclic", "Drag", "DisplayOnly", "ConstDisabled", "NoStates"};
        alg.m_Params.resize(kRigParams);
        for (uint32_t i = 0; i < kRigParams; ++i) {
            tl::sCONTROL_PARAM& p = alg.m_Params[i];
            p.m_Name = names[i];
            if (i == kThree)
                p.SetScaleToggle(3);
            else
                p.SetScaleLin(0, 100, 0.001);
            p.SetStateAndUpdate(500, tl::eSetupA);
        }
        alg.m_Params[kThree].SetStateAndUpdate(2, tl::eSetupA);
        alg.m_Params[kCyclic].SetFlags(1u << tl::eParamFlagCyclicContinious);
        alg.m_Params[kDrag].SetFlags(1u << tl::eParamFlagDontUpdateWhileDrag);
        alg.m_Params[kDisplayOnly].SetFlags(1u << tl::eParamFlagDisplayOnlyParam);
        alg.m_Params[kConstDisabled].SetFlags(1u << tl::eParamFlagConstantDisabled);
        alg.m_Params[kNoStates].SetScaleToggle(0);
        alg.m_Params[kNoStates].m_ParamType = tl::eParamTypeDiscrete;
    }
    void SetState(uint32_t id, double state) { alg.m_Params[id].SetStateAndUpdate(state, TOLVA_NAMESPACE::eSetupA); }

    TOLVA_NAMESPACE::TolvaComponentInfo info;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
    RegistrationAlgorithm alg;
};

// Records each redraw as the parameter id of the registration at that index
// (-2 when the index names none).
class RecordingGUIControl : public TOLVA_NAMESPACE::ZCGUIControl {
public:
    std::vector<int64_t> pointers;
    std::vector<int> disabled;
    void UpdatePointer(int index) override
    {
        const auto& list = GetParamDataVec();
        pointers.push_back(index >= 0 && static_cast<size_t>(index) < list.size() ? list[index].GetParamID() : -2);
    }
    void UpdateDisabledMode(int index) override { disabled.push_back(index); }
};

} // namespace tolva_test
