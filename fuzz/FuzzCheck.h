#pragma once
// A failed property stops the fuzzer where it was found.
#include <cstdlib>

namespace tolva_fuzz {

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace tolva_fuzz
