#pragma once
// Resources embedded in a module's ".tolva_rsrc" ELF section (written by the
// CMake helper tolva_embed_resources), read from the module file without
// loading it.
#include "foundation/TolvaNamespace.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct ModuleResourceEntry {
    std::string type; // upper-cased by the writer
    bool named = false;
    int id = 0;          // integer resources
    std::string name;    // named resources
    uint32_t offset = 0; // of the bytes inside the section image
    uint32_t size = 0;
};

class TOLVA_API ModuleResourceTable {
public:
    // Reads the section of the module file; 0, -1002 for a missing file or
    // one that is no regular file (a FIFO is not waited on), -1006 when it
    // cannot be opened, -2012 for a file that is no 64-bit ELF module or
    // whose resource table is malformed (a type or name longer than 255
    // bytes included), -4001 when memory runs out. A module without the
    // section is valid and holds nothing.
    int Open(const std::string& path);
    const std::vector<ModuleResourceEntry>& Entries() const { return m_entries; }
    // Type compared without regard to case; an id text that is a decimal
    // number names an integer resource, any other a named one (without
    // regard to case).
    const ModuleResourceEntry* Find(const std::string& type, const std::string& id) const;
    const unsigned char* Bytes(const ModuleResourceEntry& e) const { return m_section.data() + e.offset; }

private:
    std::vector<unsigned char> m_section;
    std::vector<ModuleResourceEntry> m_entries;
};

// Parses the id text of a module resource: true with the number when the
// text is a decimal integer of 16 bits.
TOLVA_API bool ModuleResourceIntegerId(const std::string& id, int& number);

} // namespace Platform
TOLVA_END_NAMESPACE
