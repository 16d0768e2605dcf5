// The Redis server configuration reader on arbitrary text: no crash, no
// exception, and a port it takes is a real port.
#include "remote/ZCRedisClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace tl = TOLVA_NAMESPACE;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    tl::Redis::ZTRedisServerConfig config;
    if (tl::Redis::ParseRedisServerConfig(text, config) && config.hasPort && (config.port < 1 || config.port > 65535))
        std::abort();
    if (config.host.size() > 127 || config.password.size() > 511)
        std::abort();
    return 0;
}
