// Arbitrary lines through the parameter-name extraction of the edit modes'
// control lines, into strings of several capacities: no read past the line,
// the name within the capacity and never longer than 63 bytes, a copy of the
// line's bytes after the first quote that follows "Param Name", cut short
// only at the limit.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "editmodes/CTolvaEditModes_X.h"
#include "foundation/ZCFixedString.h"
#include "fuzz/FuzzCheck.h"

using namespace tlTolvaV10_0_4_15;
using tolva_fuzz::Check;

namespace {

template <class S> void Run(const std::string& line)
{
    S out("stale");
    const bool found = CTolvaEditModes_X::ExtractParamName(line.c_str(), out);
    const std::string name = out.c_str();
    Check(name.size() <= out.capacity() && name.size() <= CTolvaEditModes_X::kParamNameCapacity);
    const size_t key = line.find("Param Name");
    const size_t open = key == std::string::npos ? std::string::npos : line.find('"', key + 10);
    Check(found == (open != std::string::npos));
    if (!found) {
        Check(name.empty());
        return;
    }
    // The name is the start of what follows the quote, without a quote or a
    // line feed in it.
    Check(line.compare(open + 1, name.size(), name) == 0);
    Check(name.find('"') == std::string::npos && name.find('\n') == std::string::npos);
    // Cut short only at the limit, less at most the three bytes of an
    // unfinished character.
    const size_t limit = std::min<size_t>(out.capacity(), CTolvaEditModes_X::kParamNameCapacity);
    const size_t next = open + 1 + name.size();
    if (next < line.size() && line[next] != '"' && line[next] != '\n')
        Check(name.size() + 3 >= limit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The line ends at the first NUL, as a C string does.
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.c_str();
    Run<ZCFixedString<63>>(line);
    Run<ZCFixedString<255>>(line);
    Run<ZCFixedString<7>>(line);
    return 0;
}
