#pragma once
// Reading zip archives: single entries by name and the list of leaf names.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
class ZCStMemObj;
}
namespace FM {

class ZCStPath;
struct ZipArchive;

// Entries are read whole into memory. One that declares more than 256 MiB, or
// more than 1000 bytes for each compressed byte once it is larger than 1 MiB,
// is refused with -1011 before anything is allocated for it. Every read runs
// to the entry's end and checks its CRC: a corrupt, short or overlong entry
// answers -1011 too.
constexpr std::uint64_t kZipMaxEntrySize = std::uint64_t(256) << 20;
constexpr std::uint64_t kZipMaxRatio = 1000;
constexpr std::uint64_t kZipRatioFloor = std::uint64_t(1) << 20;

// Opens an archive read-only. A failed open leaves the object invalid with
// -1011; the archive library's own error number stays for diagnostics.
// Copies share the open archive, which closes when the last of them ends.
class TOLVA_API ZCStFileReadFromZip : public ZUValidatable {
public:
    explicit ZCStFileReadFromZip(const ZCStPath& path);
    ZCStFileReadFromZip(const ZCStFileReadFromZip& other);
    ZCStFileReadFromZip& operator=(const ZCStFileReadFromZip& other);
    ~ZCStFileReadFromZip() override;

    // Entry found by its leaf name, directories in the archive ignored.
    int GetEntrySize(const char* entryName, unsigned& compressedSize, unsigned& size) const;
    int ReadToZCStMemObj(const char* entryName, Utils::ZCStMemObj& out) const;
    // Entry found by its full name inside the archive; appends to the text.
    int ReadToStdString(const char* entryName, std::string& text) const;

    // The archive library's error number of the open (0 when it opened).
    int GetZipError() const { return m_zipError; }

protected:
    bool IsValidSelf() const override;

private:
    std::shared_ptr<ZipArchive> m_archive;
    int m_zipError = 0;
};

// Lists the leaf names of an archive's entries, directory entries skipped.
class TOLVA_API ZCStZipFileIterator : public ZUValidatable {
public:
    explicit ZCStZipFileIterator(const ZCStPath& path);
    ZCStZipFileIterator(const ZCStZipFileIterator&) = delete;
    ZCStZipFileIterator& operator=(const ZCStZipFileIterator&) = delete;
    ~ZCStZipFileIterator() override;

    bool GetNextItemFromZip(ZCFixedString<255>& name);
    int GetZipError() const { return m_zipError; }

protected:
    bool IsValidSelf() const override;

private:
    std::shared_ptr<ZipArchive> m_archive;
    int m_zipError = 0;
    long long m_count = 0;
    long long m_next = 0;
};

// Opens the archive, looks for an entry by leaf name and closes it again; an
// archive that cannot be opened has no entries.
TOLVA_API bool ZipHasEntryWithLeafName(const ZCStPath& archive, const char* leafName);

} // namespace FM
TOLVA_END_NAMESPACE
