#include "platform/PlatformConstants.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

const char* const kOperatingSystemText = "Linux";
const char* const kArchitectureText = "64";

} // namespace Platform
TOLVA_END_NAMESPACE
