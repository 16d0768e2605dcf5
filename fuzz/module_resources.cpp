// The module resource reader on arbitrary files: a valid ELF64 head with a
// ".tolva_rsrc" section whose bytes come from the fuzzer, and raw files.
#include "platform/PlatformModuleResources.h"
#include "tests/support/ElfSectionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An input is written to one temporary file twice, first wrapped as an ELF section and then as it
// is, and ReadBack opens the file after each write. When the table opens, the bytes of its entries
// are summed and each entry is looked up again by its name or its number as text. The sum goes
// into this volatile so that the reads can't be optimised away.
volatile unsigned g_sink = 0;

void ReadBack(const std::string& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TOLVA_NAMESPACE::Platform::ModuleResourceTable table;
    if (table.Open(path) == 0)
        for (const auto& e : table.Entries()) {
            unsigned sum = 0;
            for (uint32_t i = 0; i < e.size; ++i)
                sum += table.Bytes(e)[i];
            g_sink = sum;
            (void)table.Find(e.type, e.named ? e.name : std::to_string(e.id));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process id keeps parallel fuzzers off each other's file, and the static object removes
    // it at a normal exit.
    static const struct TempFile {
        std::string path = "/tmp/tolva-fuzz-module-" + std::to_string(getpid()) + ".so";
        ~TempFile() { unlink(path.c_str()); }
    } file;
    const std::string& path = file.path;
    ReadBack(path, tolva_test::ElfWithSection(data, size));
    ReadBack(path, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
