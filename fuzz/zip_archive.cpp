// The zip reader on archives made of the fuzzer's bytes: every entry listed
// by the iterator is sized and read both ways.
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Volatile, so the results added to it count as used and the calls that produce them can't be
// optimised away.
volatile unsigned g_sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace tl = TOLVA_NAMESPACE;
    // Static, so the path is built once per process and unlinked at normal exit; the process id
    // keeps parallel runs from overwriting each other's archive.
    static const struct TempFile {
        std::string path = "/tmp/tolva-fuzz-zip-" + std::to_string(getpid()) + ".zip";
        ~TempFile() { unlink(path.c_str()); }
    } file;
    // Mode "wb" truncates the file, so no tail of a longer earlier input stays behind.
    if (FILE* f = std::fopen(file.path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const tl::FM::ZCStPath path(file.path.c_str());
    tl::FM::ZCStFileReadFromZip zip(path);
    tl::FM::ZCStZipFileIterator entries(path);
    tl::ZCFixedString<255> name;
    // The limit of 64 entries bounds the time one input can take.
    for (int i = 0; i < 64 && entries.GetNextItemFromZip(name); ++i) {
        unsigned compressed = 0, bytes = 0;
        g_sink = g_sink + static_cast<unsigned>(zip.GetEntrySize(name.c_str(), compressed, bytes));
        tl::Utils::ZCStMemObj memory;
        // The size test comes first because the last byte is read at GetPtrSize() - 1, which would
        // wrap for an empty result.
        if (zip.ReadToZCStMemObj(name.c_str(), memory) == 0 && memory.GetPtrSize() > 0)
            g_sink = g_sink + static_cast<unsigned char>(memory.GetPtr()[memory.GetPtrSize() - 1]);
        std::string text;
        if (zip.ReadToStdString(name.c_str(), text) == 0 && !text.empty())
            g_sink = g_sink + static_cast<unsigned char>(text.back());
    }
    g_sink = g_sink + (tl::FM::ZipHasEntryWithLeafName(path, "a.txt") ? 1u : 0u);
    return 0;
}
