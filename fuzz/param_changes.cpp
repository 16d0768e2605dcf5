// Drives parameter changes with arbitrary input: texts into
// UpdateParamFromText and raw double bit patterns into UpdateParamState,
// DragParam, UpdateParamRealWorld and the steps, over a table of scales and
// flags. Every state stays a finite number in 0..1000 and every chain the
// hooks answer is freed.
#include "algorithm/cALGORITHM.h"
#include "fuzz/FuzzCheck.h"
#include "platform/PlatformHostShell.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The first byte selects an operation and a parameter, and the rest supplies a text or a double.
// One Rig holds the algorithm, its host and its parameters for the whole process, so the states
// one input leaves are where the next one starts. The chain an operation returns is freed first,
// and only then are the states of both setups checked and the host's live buffers counted.
class FuzzAlgorithm : public tl::cALGORITHM {
public:
    using cALGORITHM::cALGORITHM;
    // A changed parameter is answered with a real buffer, which gives the operations a chain to
    // free. The other hooks return nothing.
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return NewBuffer(1, getToWRITE(), 1, 0, 2, 0); }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
    using cALGORITHM::m_Params;
};

struct Rig {
    Rig()
    {
        host.SetLogging(false);
        reference = host.NewInstance();
        host.SetMemoryWords(reference, 1, 4);
        alg = std::make_unique<FuzzAlgorithm>(info, container);
        alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, reference);
        // The reference points into a vector that the next add may reallocate, so it must be used
        // before add is called again. The last one, bare, stays valid because nothing is added
        // after it.
        auto add = [&](unsigned flags) -> tl::sCONTROL_PARAM& {
            alg->m_Params.emplace_back();
            alg->m_Params.back().SetFlags(flags);
            return alg->m_Params.back();
        };
        add(0).SetScaleLin(-144.0, 12.0, 0.1);
        add(0x80).SetScaleLin(0.0, 100.0, 2.0);
        add(0x8).SetScaleLog(20.0, 20000.0, 0.1);
        add(0x10).SetScaleLog(-1.0, 1.0, 0.1); // no factor per state
        add(0x2000).SetScaleToggle(5);
        add(0x1004).SetScaleToggle(1);
        tl::sCONTROL_PARAM& bare = add(0);
        bare.m_ParamType = tl::eParamTypeContinuous; // no scale function
        // The steps are set after all the types are known: 1.0 for a discrete parameter, 0.5 for
        // the others.
        for (tl::sCONTROL_PARAM& p : alg->m_Params)
            p.m_dStateStep = p.GetType() == tl::eParamTypeDiscrete ? 1.0 : 0.5;
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    tl::Platform::ZCHostStandIn host;
    intptr_t reference = 0;
    std::unique_ptr<FuzzAlgorithm> alg;
};

Rig& TheRig()
{
    // The rig is never deleted, so no destructor of the host or the algorithm runs at exit.
    static Rig* rig = new Rig;
    return *rig;
}

using tolva_fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Rig& rig = TheRig();
    FuzzAlgorithm& alg = *rig.alg;
    const uint32_t count = alg.GetNumParams();
    // One more than the list: indexes out of range must be refused.
    const uint32_t index = (data[0] >> 3) % (count + 1);
    // The low three bits are the operation and the upper five the index. With seven parameters,
    // 0x3B gives operation 3 and index 7 % 8 = 7, one past the list.
    const int op = data[0] & 7;
    double value = 0.0;
    // A shorter input keeps 0.0. Otherwise any bit pattern can arrive, NaN and the infinities
    // included.
    if (size >= 9)
        std::memcpy(&value, data + 1, sizeof value);
    tl::ZTBufferChain* chain = nullptr;
    switch (op) {
    case 0: {
        // The string keeps zero bytes, but c_str() hands the text over as a C string, which ends
        // at the first of them.
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        tl::ETranslateTextRetType result;
        chain = alg.UpdateParamFromText(index, text.c_str(), result);
        break;
    }
    case 1:
        chain = alg.UpdateParamState(index, value);
        break;
    case 2:
        chain = alg.DragParam(index, value);
        break;
    case 3:
        chain = alg.UpdateParamRequestRealWorld(index, value);
        break;
    case 4:
        chain = alg.UpdateParamRealWorld(index, value);
        break;
    case 5: {
        // The offset is tested before it is added, since a NaN here would make the requested state
        // NaN too.
        const double step = alg.OffsetToNextDifferentState(index, value);
        Check(!std::isnan(step));
        chain = alg.UpdateParamState(index, alg.GetParamState(index) + step);
        break;
    }
    // The conversions return plain numbers, so chain stays null for this operation.
    case 6:
        Check(!std::isnan(alg.StateToRealWorld(index, value)));
        Check(alg.RealWorldToState(index, value) >= 0.0 && alg.RealWorldToState(index, value) <= 1000.0);
        break;
    default: {
        double state = 0.0;
        chain = alg.SetParamResetState(index, state);
        break;
    }
    }
    alg.FreeBuffers(chain);
    // All parameters are checked and not just the chosen one, so a change that spoils a neighbour
    // is noticed as well.
    for (uint32_t i = 0; i < count; ++i)
        for (tl::EPluginSetup setup : {tl::eSetupA, tl::eSetupB}) {
            const double state = alg.m_Params[i].GetState(setup);
            Check(std::isfinite(state) && state >= 0.0 && state <= 1000.0);
        }
    // This has to follow FreeBuffers, because the chain just returned would still count as live
    // before it.
    Check(rig.host.LiveBuffers() == 0);
    return 0;
}
