#include "presets/CPresetsManager.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

CPresetsManager::~CPresetsManager() = default;

namespace {
ZSPresetsManagerServices g_Services;
}

void SetPresetsManagerServices(const ZSPresetsManagerServices* services)
{
    g_Services = services != nullptr ? *services : ZSPresetsManagerServices();
}

const ZSPresetsManagerServices& GetPresetsManagerServices()
{
    return g_Services;
}

} // namespace Preset
TOLVA_END_NAMESPACE
