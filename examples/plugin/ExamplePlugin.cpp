// A very small plug-in module: two C functions a host finds by name, and the
// parameter and view descriptions embedded as module resources (see
// examples/CMakeLists.txt).
#include "dsp/GainConversions.h"

namespace tl = TOLVA_NAMESPACE;

#define TOLVA_EXAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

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
