#include "platform/PlatformModuleResources.h"

#include "foundation/ZTErrName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

constexpr int kBadExecutableFormat = -2012;
constexpr uint32_t kHeaderSize = 24;
constexpr uint32_t kEntrySize = 32;
constexpr uint32_t kMaxSectionSize = 512u << 20;
// Types and names are file names: each copied text stays that short, so the
// entries never hold much more than the section itself.
constexpr uint32_t kMaxTextSize = 255;

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool ReadAt(int fd, void* buffer, size_t size, uint64_t offset)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool InRange(uint64_t offset, uint64_t length, uint64_t limit)
{
    return offset <= limit && length <= limit - offset;
}

// Opens the module file without waiting on it: anything but a regular file
// (a FIFO above all, whose open would block) is refused like a missing one.
int OpenModuleFile(const std::string& path, FileDescriptor& file, uint64_t& size)
{
    file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? eFMFileNotFound : eFMPermissionErr;
    struct stat st {};
    if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return eFMFileNotFound;
    const int flags = fcntl(file.fd, F_GETFL);
    if (flags < 0 || fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return eFMPermissionErr;
    size = static_cast<uint64_t>(st.st_size);
    return eNoErr;
}

int ReadTable(const std::string& path, std::vector<unsigned char>& section, std::vector<ModuleResourceEntry>& out)
{
    FileDescriptor file;
    uint64_t fileSize = 0;
    if (const int code = OpenModuleFile(path, file, fileSize))
        return code;

    Elf64_Ehdr eh;
    if (fileSize < sizeof eh || !ReadAt(file.fd, &eh, sizeof eh, 0))
        return kBadExecutableFormat;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr))
        return kBadExecutableFormat;
    if (eh.e_shnum == 0)
        return eNoErr;
    if (eh.e_shstrndx >= eh.e_shnum || !InRange(eh.e_shoff, uint64_t(eh.e_shnum) * sizeof(Elf64_Shdr), fileSize))
        return kBadExecutableFormat;

    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    if (!ReadAt(file.fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), eh.e_shoff))
        return kBadExecutableFormat;
    const Elf64_Shdr& names = sections[eh.e_shstrndx];
    if (!InRange(names.sh_offset, names.sh_size, fileSize) || names.sh_size > kMaxSectionSize)
        return kBadExecutableFormat;
    std::vector<char> nameTable(names.sh_size + 1, '\0');
    if (names.sh_size && !ReadAt(file.fd, nameTable.data(), names.sh_size, names.sh_offset))
        return kBadExecutableFormat;

    const Elf64_Shdr* found = nullptr;
    for (const Elf64_Shdr& s : sections)
        if (s.sh_name < names.sh_size && std::strcmp(nameTable.data() + s.sh_name, ".tolva_rsrc") == 0) {
            found = &s;
            break;
        }
    if (!found || found->sh_type == SHT_NOBITS)
        return eNoErr;
    if (!InRange(found->sh_offset, found->sh_size, fileSize) || found->sh_size > kMaxSectionSize)
        return kBadExecutableFormat;
    section.resize(found->sh_size);
    if (found->sh_size && !ReadAt(file.fd, section.data(), found->sh_size, found->sh_offset))
        return kBadExecutableFormat;

    // The linker concatenates the tables of several objects, each 8-aligned.
    const uint64_t total = section.size();
    uint64_t base = 0;
    std::vector<ModuleResourceEntry> entries;
    while (base + kHeaderSize <= total) {
        const unsigned char* h = section.data() + base;
        if (std::memcmp(h, "TLVRSRC", 8) != 0) {
            // Alignment padding between tables is zero.
            if (std::all_of(h, h + 8, [](unsigned char c) { return c == 0; })) {
                base += 8;
                continue;
            }
            section.clear();
            return kBadExecutableFormat;
        }
        const uint32_t count = Le32(h + 12), tableSize = Le32(h + 16);
        if (Le32(h + 8) != 1 || !InRange(base, tableSize, total) || tableSize < kHeaderSize ||
            count > (tableSize - kHeaderSize) / kEntrySize) {
            section.clear();
            return kBadExecutableFormat;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* e = h + kHeaderSize + i * kEntrySize;
            const uint32_t typeOff = Le32(e), typeLen = Le32(e + 4), named = Le32(e + 8), nameOff = Le32(e + 16),
                           nameLen = Le32(e + 20), dataOff = Le32(e + 24), dataLen = Le32(e + 28);
            if (!InRange(typeOff, typeLen, tableSize) || !InRange(dataOff, dataLen, tableSize) || named > 1 ||
                (named && !InRange(nameOff, nameLen, tableSize)) || typeLen > kMaxTextSize ||
                (named && nameLen > kMaxTextSize)) {
                section.clear();
                return kBadExecutableFormat;
            }
            ModuleResourceEntry entry;
            entry.type.assign(reinterpret_cast<const char*>(h + typeOff), typeLen);
            entry.named = named != 0;
            entry.id = static_cast<int32_t>(Le32(e + 12));
            if (entry.named)
                entry.name.assign(reinterpret_cast<const char*>(h + nameOff), nameLen);
            entry.offset = static_cast<uint32_t>(base + dataOff);
            entry.size = dataLen;
            entries.push_back(std::move(entry));
        }
        base += (uint64_t(tableSize) + 7) & ~uint64_t(7);
    }
    out = std::move(entries);
    return eNoErr;
}

} // namespace

bool ModuleResourceIntegerId(const std::string& id, int& number)
{
    if (id.empty() || id.size() > 12)
        return false;
    size_t i = id[0] == '-' ? 1 : 0;
    if (i == id.size())
        return false;
    long value = 0;
    for (; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9')
            return false;
        value = value * 10 + (id[i] - '0');
    }
    if (id[0] == '-')
        value = -value;
    if (value < -32768 || value > 32767)
        return false;
    number = static_cast<int>(value);
    return true;
}

int ModuleResourceTable::Open(const std::string& path)
{
    m_section.clear();
    m_entries.clear();
    // Nothing above this layer is reachable here: the same mapping as the
    // library's no-throw helper, written out.
    int code = eGenericErr;
    try {
        code = ReadTable(path, m_section, m_entries);
    } catch (const std::bad_alloc&) {
        code = eMemNewFailed;
    } catch (...) {
        code = eGenericErr;
    }
    if (code != eNoErr) {
        m_section.clear();
        m_entries.clear();
    }
    return code;
}

const ModuleResourceEntry* ModuleResourceTable::Find(const std::string& type, const std::string& id) const
{
    int number = 0;
    const bool integer = ModuleResourceIntegerId(id, number);
    for (const ModuleResourceEntry& e : m_entries) {
        if (strcasecmp(e.type.c_str(), type.c_str()) != 0)
            continue;
        if (integer ? (!e.named && e.id == number) : (e.named && strcasecmp(e.name.c_str(), id.c_str()) == 0))
            return &e;
    }
    return nullptr;
}

} // namespace Platform
TOLVA_END_NAMESPACE
