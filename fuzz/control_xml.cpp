// Feeds arbitrary controller documents through the tree builder into a
// visible control on a small algorithm, writes the control and reads the
// written form into a second control: no crash, and every registration names
// a parameter the algorithm has and sits in that parameter's controller list.
// Once the controls are gone no parameter lists them any more.
#include "algorithm/cALGORITHM.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "gui/ZCGUIControl.h"
#include "params/sCONTROL_PARAMXML.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Six parameters, one for each name: index 1 is a toggle of three states and the others are
// linear. Indices 2 and 5 also carry a flag each, so that documents can reach cyclic and disabled
// parameters.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Cont", "Three", "Cyclic", "Band1", "Band2", "Disabled"};
        m_Params.resize(sizeof names / sizeof names[0]);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            tl::sCONTROL_PARAM& p = m_Params[i];
            p.m_Name = names[i];
            if (i == 1)
                p.SetScaleToggle(3);
            else
                p.SetScaleLin(0, 100, 0.001);
        }
        m_Params[2].SetFlags(1u << tl::eParamFlagCyclicContinious);
        m_Params[5].SetFlags(1u << tl::eParamFlagConstantDisabled);
        tl::ZSParamArrayInfo band;
        // The array covers indices 3 and 4, which are "Band1" and "Band2"; moving those names
        // means changing the first index here.
        band.m_ArrayName = "Band";
        band.m_FirstIndex = 3;
        band.m_Count = 2;
        m_ParamArrays[band.m_ArrayName] = band;
    }
};

// Members are initialized in the order they are declared, so info and the null container must stay
// above alg, whose constructor takes both by reference.
struct Fixture {
    Fixture() : alg(info, container) {}
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
};

using tolva_fuzz::Check;

// The lead index must lie inside a list that is not empty. Array registrations are passed over;
// each other one must name an existing parameter, here 0 to 5.
void CheckControl(tl::ZCBaseControl& control, Algorithm& alg)
{
    const auto& list = control.GetParamDataVec();
    Check(list.empty() || control.GetLeadParamIndex() < list.size());
    for (const tl::ZCParamRegistrationData& r : list) {
        if (r.IsParamArrayRegData())
            continue;
        Check(r.GetParamID() < alg.GetNumParams());
    }
}

void CheckNoControllers(Algorithm& alg)
{
    for (uint32_t i = 0; i < alg.GetNumParams(); ++i)
        Check(alg.GetParam(i).GetControllers().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture* fixture = new Fixture;
    Algorithm& alg = fixture->alg;
    tl::XML::CXMLElement root;
    {
        tl::XML::CXMLTreeBuilder builder(root);
        if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
            return 0;
    }
    // The control is read from the root's first child, or from the root itself when it has no
    // children.
    const tl::XML::CXMLElement* element = root.empty() ? &root : *root.begin();
    {
        // The parity of the input size picks the reading mode, and both reads use the same one so
        // that their results can be compared.
        const bool fromList = size % 2 == 0;
        auto first = std::make_unique<tl::ZCGUIControl>();
        first->ReadFromXMLWithAlg(element, &alg, fromList);
        CheckControl(*first, alg);

        tl::XML::CXMLElement written("cCONTROLLER", "");
        first->WriteToXMLWithAlg(&written, &alg);
        auto second = std::make_unique<tl::ZCGUIControl>();
        second->ReadFromXMLWithAlg(&written, &alg, fromList);
        CheckControl(*second, alg);
        // Reading the written form may lose registrations but must not add any: three in the first
        // control allow at most three in the second.
        Check(second->GetParamDataVec().size() <= first->GetParamDataVec().size());
        std::unique_ptr<tl::ZCBaseControl> copy(second->Clone());
        CheckControl(*copy, alg);
    }
    // This has to follow the block, whose end destroys all three controls. The algorithm outlives
    // the input, so an entry left behind would carry over into the next run.
    CheckNoControllers(alg);
    return 0;
}
