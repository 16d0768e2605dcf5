#pragma once
// A minimal ELF64 file whose only sections are a name table and the module
// resource section with the given bytes; header only, so fuzz targets built
// without the test support library can use it too.
#include <cstddef>
#include <cstring>
#include <elf.h>
#include <string>

namespace tolva_test {

inline std::string ElfWithSection(const void* bytes, std::size_t size)
{
    const char names[] = "\0.shstrtab\0.tolva_rsrc\0";
    std::string file(sizeof(Elf64_Ehdr), '\0');
    const std::size_t sectionAt = file.size();
    file.append(static_cast<const char*>(bytes), size);
    const std::size_t namesAt = file.size();
    file.append(names, sizeof names);
    const std::size_t headersAt = file.size();
    Elf64_Shdr sh[3] = {};
    sh[1].sh_name = 1;
    sh[1].sh_type = SHT_STRTAB;
    sh[1].sh_offset = namesAt;
    sh[1].sh_size = sizeof names;
    sh[2].sh_name = 11;
    sh[2].sh_type = SHT_PROGBITS;
    sh[2].sh_offset = sectionAt;
    sh[2].sh_size = size;
    file.append(reinterpret_cast<const char*>(sh), sizeof sh);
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

inline std::string ElfWithSection(const std::string& section)
{
    return ElfWithSection(section.data(), section.size());
}

} // namespace tolva_test
