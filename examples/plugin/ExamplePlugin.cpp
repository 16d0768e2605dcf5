// A very small plug-in module: an algorithm the host creates through an
// exported function, two plain C functions a host finds by name, and the
// algorithm, parameter and view descriptions embedded as module resources
// (see examples/CMakeLists.txt).
#include "algorithm/cALGORITHM.h"
#include "dsp/GainConversions.h"

#include <new>

namespace tl = TOLVA_NAMESPACE;

#define TOLVA_EXAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One gain coefficient and two state words.
class ExampleEQAlgorithm : public tl::cALGORITHM {
public:
    ExampleEQAlgorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container)
        : cALGORITHM(info, container)
    {
    }

    // A change of the gain parameter gives its coefficient word.
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        if (index != GetParamIDFromName("Gain"))
            return nullptr;
        m_GainDB = GetParamRealWorld(index);
        return UpdateAlgSelf();
    }
    // The gain as a coefficient word.
    tl::ZTBufferChain* UpdateAlgSelf() override
    {
        tl::ZTBufferChain* buffer = Request(tl::ZPAPI_PROCESS_MEMORY::eCoefsMemory, 1, 1);
        if (buffer != nullptr)
            GetFracConverter()(tl::dbToGain(m_GainDB), buffer->data);
        return buffer;
    }
    // Cleared states.
    tl::ZTBufferChain* InitAlgSelf() override
    {
        tl::ZTBufferChain* buffer = Request(tl::ZPAPI_PROCESS_MEMORY::eStatesMemory, 0, 2);
        if (buffer != nullptr) {
            GetIntConverter()(0, buffer->data);
            GetIntConverter()(0, static_cast<uint8_t*>(buffer->data) + GetDSPWordSize());
        }
        return buffer;
    }
    // The host's delay is the through delay it reads back.
    tl::ZTBufferChain* SetDelaySelf(int32_t value) override
    {
        m_ThroughDelay = value;
        return nullptr;
    }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }

private:
    tl::ZTBufferChain* Request(int32_t kind, int32_t flag, int32_t count)
    {
        tl::ZTBufferChain request{};
        request.memoryKind = kind;
        request.memoryOperation = getToWRITE();
        request.coefficientFlag = flag;
        request.reference = GetExecRefcon();
        request.wordCount = count;
        tl::ZTBufferChain* buffer = nullptr;
        return CallExec(tl::eExecNewBuffer, &request, nullptr, &buffer) == 0 ? buffer : nullptr;
    }

    double m_GainDB = -6.0;
};

} // namespace

// The plug-in's algorithm for a component and its resource container; null
// when it cannot be made. Freed with TolvaExampleDestroyAlgorithm.
TOLVA_EXAMPLE_EXPORT tl::cALGORITHM* TolvaExampleCreateAlgorithm(const tl::TolvaComponentInfo* info,
                                                                 tl::ZTResContainerType** container)
{
    if (info == nullptr || container == nullptr)
        return nullptr;
    return new (std::nothrow) ExampleEQAlgorithm(*info, *container);
}

TOLVA_EXAMPLE_EXPORT void TolvaExampleDestroyAlgorithm(tl::cALGORITHM* algorithm)
{
    delete algorithm;
}

TOLVA_EXAMPLE_EXPORT const char* TolvaExamplePluginName()
{
    return "Tolva Example EQ";
}

// Applies a gain in dB to a block of samples in place; answers the number of
// samples processed.
TOLVA_EXAMPLE_EXPORT int TolvaExamplePluginProcess(float* samples, int count, double gainDB)
{
    if (samples == nullptr || count <= 0)
        return 0;
    const float gain = static_cast<float>(tl::dbToGain(gainDB));
    for (int i = 0; i < count; ++i)
        samples[i] *= gain;
    return count;
}
