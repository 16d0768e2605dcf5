// Arbitrary text run as text commands by a handler with the base commands and
// no reporter, its folders (the data places of replies among them) below a
// temporary root: no crash, no exception, a result code the commands can
// give, nothing written to the output, and no file made anywhere in the root.
#include "remote/ZCTolvaTextCommandHandler.h"

#include "foundation/ZCStMemObj.h"
#include "fuzz/FuzzFolders.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

class FuzzHandler : public tl::ZCTolvaTextCommandHandler {
public:
    FuzzHandler() { register_commands(); }
    void register_commands() override { register_base_commands(); }
};

// Made once; never destroyed, so the clean-up at exit can still name it.
const std::filesystem::path& Root()
{
    static const std::filesystem::path* root = new std::filesystem::path(
        std::filesystem::temp_directory_path() / ("tolva_fuzz_commands_" + std::to_string(::getpid())));
    return *root;
}

std::size_t CountEntries()
{
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(Root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

std::size_t Prepare()
{
    tolva_fuzz::UseFoldersBelow(Root());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Root(), ignored);
    });
    return CountEntries();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::size_t entries = Prepare();
    static FuzzHandler handler;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tl::Utils::ZCStMemObj output;
    const int rc = handler.handle_text_commands(text.c_str(), &output);
    // ping and the listening commands 0, no usable command or a YAML error -1,
    // another exception -4, an unknown name -25, the instance name -21001.
    if (rc != 0 && rc != -1 && rc != -4 && rc != -25 && rc != -21001)
        std::abort();
    if (output.GetPtrSize() != 0)
        std::abort();
    if (CountEntries() != entries)
        std::abort();
    return 0;
}
