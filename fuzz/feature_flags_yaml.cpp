// Arbitrary text as the feature-flags file: a flag's value is at most 63
// characters, a missing or malformed one gives the default, and a flag is
// on or off exactly as its value's words say, else the default.
#include "files/ZCStPath.h"
#include "foundation/ZCFeatureFlagsScanner.h"
#include "fuzz/FuzzCheck.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

const std::string& FilePath()
{
    static const std::string* path = new std::string("/tmp/tolva-fuzz-flags-" + std::to_string(::getpid()) + ".yaml");
    return *path;
}

bool Is(const tl::ZCFixedString<63>& value, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (value.case_insensitive_compare(w) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool cleanUp = [] { return std::atexit([] { ::unlink(FilePath().c_str()); }) == 0; }();
    (void)cleanUp;
    FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    const tl::ZCFeatureFlagsScanner flags{tl::FM::ZCStPath(FilePath().c_str())};
    Check(flags.FileExisted());
    for (const char* name : {"Flag", "Other", "x", ""}) {
        const tl::ZCFixedString<63> value = flags.GetFeatureValue(name, "default");
        Check(value.size() <= 63);
        Check(flags.GetFeatureValue(name, "default") == value);
        for (bool fallback : {false, true}) {
            const tl::ZCFixedString<63> seen = flags.GetFeatureValue(name, fallback ? "True" : "False");
            const bool expected = Is(seen, {"True", "Yes", "On"})    ? true
                                  : Is(seen, {"False", "No", "Off"}) ? false
                                                                     : fallback;
            Check(flags.IsFeatureFlagEnabled(name, fallback) == expected);
        }
    }
    return 0;
}
