// A small program built against the installed TolvaLib: it exercises what the
// library offers so far and prints what it sees.
#include "platform/PlatformConstants.h"

#include <cstdio>

namespace tl = TOLVA_NAMESPACE;

int main()
{
    std::printf("TolvaLib %s on %s/%s\n", TOLVA_NAMESPACE_NAME, tl::Platform::kOperatingSystemText,
                tl::Platform::kArchitectureText);
    return 0;
}
