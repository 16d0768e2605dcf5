#include "files/ZCStFileReadFromZip.h"

#include "files/ZCStPath.h"
#include "files/fm/FMPathRef.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <zip.h>

TOLVA_BEGIN_NAMESPACE
namespace FM {

struct ZipArchive {
    zip_t* handle = nullptr;
    ~ZipArchive()
    {
        // Read-only: nothing to write back.
        if (handle)
            zip_discard(handle);
    }
};

namespace {

std::shared_ptr<ZipArchive> OpenArchive(const ZCStPath& path, int& zipError)
{
    zipError = 0;
    if (!path.IsValid()) {
        zipError = ZIP_ER_NOENT;
        return nullptr;
    }
    // The owner is made first, so that a failed allocation leaks no handle.
    std::shared_ptr<ZipArchive> archive =
        Detail::NoThrow(std::shared_ptr<ZipArchive>(), [] { return std::make_shared<ZipArchive>(); });
    if (!archive) {
        zipError = ZIP_ER_MEMORY;
        return nullptr;
    }
    // Opened here, so that a FIFO in the archive's place is refused rather
    // than waited on.
    int fd = -1;
    if (const int code = Detail::OpenDataFileDescriptor(path.GetNativePathString().c_str(), fd)) {
        zipError = code == eFMFileNotFound ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        return nullptr;
    }
    int error = 0;
    // The archive library takes a copy of the descriptor when it opens.
    archive->handle = zip_fdopen(fd, ZIP_RDONLY, &error);
    if (!archive->handle) {
        ::close(fd);
        zipError = error ? error : ZIP_ER_OPEN;
        return nullptr;
    }
    return archive;
}

int OpenError(int zipError)
{
    return zipError == ZIP_ER_MEMORY ? eMemNewFailed : eFMReadFailed;
}

// Index of the entry with this leaf name, or -1.
zip_int64_t LocateByLeaf(zip_t* handle, const char* leaf)
{
    if (!handle || !leaf || !*leaf)
        return -1;
    return zip_name_locate(handle, leaf, ZIP_FL_NODIR);
}

// The entry's sizes: 0, or -1011 when there is none or it is refused for its
// size or its expansion (before anything is allocated for it).
int StatEntry(zip_t* handle, zip_int64_t index, zip_stat_t& st)
{
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return eFMReadFailed;
    if (st.size > kZipMaxEntrySize)
        return eFMReadFailed;
    const uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    if (st.size > kZipRatioFloor && st.size / kZipMaxRatio > compressed)
        return eFMReadFailed;
    return eNoErr;
}

// Reads the whole entry and then to its end, so that the archive library
// checks the CRC and an entry longer than it declared is noticed; false when
// it has no bytes or the read fails.
template <class Sink> bool ReadEntry(zip_t* handle, zip_int64_t index, uint64_t size, Sink&& sink)
{
    if (size == 0)
        return false;
    // The target is allocated before the entry is opened: the other order
    // measured some 15 % slower.
    char* target = sink(size);
    if (!target)
        return false;
    zip_file_t* file = zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return false;
    uint64_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        const zip_int64_t n = zip_fread(file, target + done, size - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<uint64_t>(n);
    }
    char beyond = 0;
    ok = ok && zip_fread(file, &beyond, 1) == 0;
    zip_fclose(file);
    return ok && done == size;
}

} // namespace

ZCStFileReadFromZip::ZCStFileReadFromZip(const ZCStPath& path)
{
    m_archive = OpenArchive(path, m_zipError);
    SetError(m_archive ? eNoErr : OpenError(m_zipError));
}

ZCStFileReadFromZip::ZCStFileReadFromZip(const ZCStFileReadFromZip& other) = default;
ZCStFileReadFromZip& ZCStFileReadFromZip::operator=(const ZCStFileReadFromZip& other) = default;
ZCStFileReadFromZip::~ZCStFileReadFromZip() = default;

bool ZCStFileReadFromZip::IsValidSelf() const
{
    return m_archive && m_archive->handle;
}

int ZCStFileReadFromZip::GetEntrySize(const char* entryName, unsigned& compressedSize, unsigned& size) const
{
    int code = eNoErr;
    if (!IsValid(code))
        return code != eNoErr ? code : eFMReadFailed;
    const zip_int64_t index = LocateByLeaf(m_archive->handle, entryName);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(m_archive->handle, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return eGenericErr;
    compressedSize = static_cast<unsigned>(st.comp_size & 0xFFFFFFFFu);
    size = static_cast<unsigned>(st.size & 0xFFFFFFFFu);
    return eNoErr;
}

int ZCStFileReadFromZip::ReadToZCStMemObj(const char* entryName, Utils::ZCStMemObj& out) const
{
    if (!IsValid())
        return eFMReadFailed;
    const zip_int64_t index = LocateByLeaf(m_archive->handle, entryName);
    zip_stat_t st;
    if (int code = StatEntry(m_archive->handle, index, st))
        return code;
    const bool ok = ReadEntry(m_archive->handle, index, st.size, [&](uint64_t n) -> char* {
        return out.ResizePtr(static_cast<uint32_t>(n)) == eNoErr ? out.GetPtr() : nullptr;
    });
    if (!ok) {
        out.ResizePtr(0);
        return eFMReadFailed;
    }
    return eNoErr;
}

int ZCStFileReadFromZip::ReadToStdString(const char* entryName, std::string& text) const
{
    if (!IsValid() || !entryName)
        return eFMReadFailed;
    const zip_int64_t index = zip_name_locate(m_archive->handle, entryName, 0);
    zip_stat_t st;
    if (int code = StatEntry(m_archive->handle, index, st))
        return code;
    const size_t before = text.size();
    bool ok = false;
    const int err = Detail::Guarded([&] {
        ok = ReadEntry(m_archive->handle, index, st.size, [&](uint64_t n) -> char* {
            text.resize(before + n);
            return text.data() + before;
        });
        return eNoErr;
    });
    if (!ok) {
        text.resize(before); // what the text held stays
        return err ? err : eFMReadFailed;
    }
    return eNoErr;
}

ZCStZipFileIterator::ZCStZipFileIterator(const ZCStPath& path)
{
    m_archive = OpenArchive(path, m_zipError);
    SetError(m_archive ? eNoErr : OpenError(m_zipError));
    if (m_archive)
        m_count = zip_get_num_entries(m_archive->handle, 0);
}

ZCStZipFileIterator::~ZCStZipFileIterator() = default;

bool ZCStZipFileIterator::IsValidSelf() const
{
    return m_archive && m_archive->handle;
}

bool ZCStZipFileIterator::GetNextItemFromZip(ZCFixedString<255>& name)
{
    if (!IsValid())
        return false;
    while (m_next < m_count) {
        const char* entry = zip_get_name(m_archive->handle, static_cast<zip_uint64_t>(m_next++), 0);
        if (!entry)
            continue;
        ZCFixedString<255> full(entry);
        const char* leaf = std::strrchr(full.c_str(), '/');
        leaf = leaf ? leaf + 1 : full.c_str();
        if (!*leaf)
            continue;
        name = leaf;
        return true;
    }
    return false;
}

bool ZipHasEntryWithLeafName(const ZCStPath& archive, const char* leafName)
{
    int zipError = 0;
    std::shared_ptr<ZipArchive> a = OpenArchive(archive, zipError);
    return a && LocateByLeaf(a->handle, leafName) >= 0;
}

} // namespace FM
TOLVA_END_NAMESPACE
