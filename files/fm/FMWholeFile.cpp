// Whole files to and from memory objects.
#include "files/ZCStFile.h"
#include "files/fm/FMPathRef.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

#include <limits>

TOLVA_BEGIN_NAMESPACE
namespace FM {

namespace {

using SizeType = decltype(std::declval<Utils::ZCStMemObj&>().GetPtrSize());

// Reads up to size bytes from the cursor into memory, keeping what came.
int ReadInto(ZTOpenFileType* file, std::uint64_t size, Utils::ZCStMemObj& memory)
{
    // SizeType may be narrower than 64 bits; without this test the cast below could cut the size
    // and the read would run past the buffer.
    if (size > std::numeric_limits<SizeType>::max())
        return eFMFileSizeTooBig;
    if (int err = memory.ResizePtr(static_cast<SizeType>(size)))
        return err;
    std::uint64_t read = 0;
    int err = ReadFromFile(file, memory.GetPtr(), size, read);
    // A short read, from a cursor inside the file or after an error, shrinks the memory to the
    // bytes that arrived.
    if (read < size)
        memory.ResizePtr(static_cast<SizeType>(read));
    return err;
}

} // namespace

// Reads from the start wherever the cursor stands, and leaves the cursor behind the last byte
// read. Memory that is still Empty() after the resize gives eMemNewFailed.
int ReadTheWholeFile(ZTOpenFileType* file, Utils::ZCStMemObj& memory)
{
    std::uint64_t size = 0;
    if (int err = GetFileSizeFromOpenFileRef(file, size))
        return err;
    if (size > std::numeric_limits<SizeType>::max())
        return eFMFileSizeTooBig;
    if (int err = memory.ResizePtr(static_cast<SizeType>(size)))
        return err;
    if (memory.Empty())
        return eMemNewFailed;
    if (int err = SetFileCursor(file, 0, eFromStart))
        return err;
    return ReadInto(file, size, memory);
}

int ReadFileToZCStMemObj(const ZTPathType* path, Utils::ZCStMemObj& memory)
{
    ZTOpenFileType* file = GetInvalidOpenFileRef();
    int err = Detail::OpenDataFile(path, file);
    if (err)
        return err;
    std::uint64_t size = 0;
    err = GetFileSizeFromOpenFileRef(file, size);
    if (err == eNoErr) {
        // ReadTheWholeFile reports empty memory as a failed allocation, so a file of size 0 is
        // handled apart and succeeds.
        if (size == 0)
            err = memory.ResizePtr(0);
        else
            err = ReadTheWholeFile(file, memory);
    }
    CloseFile(file);
    return err;
}

int ReadFileToZCStMemObj(const ZCStPath& path, Utils::ZCStMemObj& memory)
{
    return ReadFileToZCStMemObj(path.GetPathRef(), memory);
}

int WriteFileFromZCStMemObj(const ZTPathType* path, const Utils::ZCStMemObj& memory)
{
    // With the default arguments a new file gets mode 0644 whatever the umask is.
    return Detail::WriteFileFromBytes(path, memory.GetPtr(), memory.GetPtrSize());
}

int WriteFileFromZCStMemObj(const ZCStPath& path, const Utils::ZCStMemObj& memory)
{
    return WriteFileFromZCStMemObj(path.GetPathRef(), memory);
}

int WriteFileFromBytes(const ZCStPath& path, const void* data, std::uint64_t size, std::uint16_t newFileMode)
{
    // Null data is accepted only with size 0, which writes an empty file.
    if (!data && size != 0)
        return eMemNullPointer;
    return Detail::WriteFileFromBytes(path.GetPathRef(), data, size, newFileMode, true);
}

// Reads from the current cursor, unlike ReadTheWholeFile: in a 100-byte file with the cursor at 30
// the memory is sized to 100, then cut to the 70 bytes read.
int ZCStFile::ReadToZCStMemObj(Utils::ZCStMemObj& memory)
{
    std::uint64_t size = 0;
    int err = GetFileSizeFromOpenFileRef(m_File, size);
    if (err == eNoErr)
        err = ReadInto(m_File, size, memory);
    SetError(err);
    return err;
}

int ZCStFile::WriteFromZCStMemObj(const Utils::ZCStMemObj& memory)
{
    std::uint64_t written = 0;
    return Write(memory.GetPtr(), memory.GetPtrSize(), written);
}

} // namespace FM
TOLVA_END_NAMESPACE
