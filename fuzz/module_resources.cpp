// The module resource reader on arbitrary files: a valid ELF64 head with a
// ".tolva_rsrc" section whose bytes come from the fuzzer, and raw files.
#include "platform/PlatformModuleResources.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile unsigned g_sink = 0;

// An ELF file: header, the section bytes, a name table, three section headers.
std::vector<unsigned char> Wrap(const uint8_t* data, size_t size)
{
    const char names[] = "\0.shstrtab\0.tolva_rsrc\0";
    std::vector<unsigned char> file(sizeof(Elf64_Ehdr));
    const size_t sectionAt = file.size();
    file.insert(file.end(), data, data + size);
    const size_t namesAt = file.size();
    file.insert(file.end(), names, names + sizeof names);
    const size_t headersAt = file.size();
    Elf64_Shdr sh[3] = {};
    sh[1].sh_name = 1;
    sh[1].sh_type = SHT_STRTAB;
    sh[1].sh_offset = namesAt;
    sh[1].sh_size = sizeof names;
    sh[2].sh_name = 11;
    sh[2].sh_type = SHT_PROGBITS;
    sh[2].sh_offset = sectionAt;
    sh[2].sh_size = size;
    file.resize(headersAt + sizeof sh);
    std::memcpy(file.data() + headersAt, sh, sizeof sh);
    Elf64_Ehdr eh = {};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_shoff = headersAt;
    eh.e_shentsize = sizeof(Elf64_Shdr);
    eh.e_shnum = 3;
    eh.e_shstrndx = 1;
    std::memcpy(file.data(), &eh, sizeof eh);
    return file;
}

void ReadBack(const std::string& path, const std::vector<unsigned char>& bytes)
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
    static const struct TempFile {
        std::string path = "/tmp/tolva-fuzz-module-" + std::to_string(getpid()) + ".so";
        ~TempFile() { unlink(path.c_str()); }
    } file;
    const std::string& path = file.path;
    ReadBack(path, Wrap(data, size));
    ReadBack(path, std::vector<unsigned char>(data, data + size));
    return 0;
}
