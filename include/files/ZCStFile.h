#pragma once
// Files and file I/O: free functions on open-file references and paths, and
// the scope objects that open a file when made and close it when they end.
// Sizes and cursors are 64-bit; reads and writes move every byte asked for.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE

// The system file handle (a descriptor); invalid has all bits set.
struct ZTOpenFileType;
struct ZCFileType;

namespace Utils {
class ZCStMemObj;
}

// Readers share the file with other readers; writers share nothing.
enum ZEPermitions : int {
    eReadPermition = 0,
    eWritePermition = 1, // the cursor starts at the end
    eReadWritePermition = 2,
};

enum ZECreateFlags : int {
    eOpenOrCreate = 0,
    eCreateNew = 1,    // fails when the file exists
    eCreateAlways = 2, // an existing file is truncated
};

enum ZEPositionMode : int {
    eFromStart = 0,
    eFromCurrent = 1,
    eFromEnd = 2,
};

namespace FM {

using TOLVA_NAMESPACE::ZTOpenFileType;

TOLVA_API ZTOpenFileType* GetInvalidOpenFileRef();
TOLVA_API bool IsValidOpenFileRef(const ZTOpenFileType* ref);

TOLVA_API int OpenFile(const ZTPathType* path, ZEPermitions permission, ZTOpenFileType*& out);
TOLVA_API int OpenFile(const ZCStPath& path, ZEPermitions permission, ZTOpenFileType*& out);
// Creates the parent folders first. The mode applies to a new file (0: 0666);
// the process umask still applies.
TOLVA_API int CreateAFile(const ZTPathType* path, ZECreateFlags flags, ZEPermitions permission, ZTOpenFileType*& out,
                          std::uint16_t mode = 0644);
TOLVA_API int CreateAFile(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permission, ZTOpenFileType*& out,
                          std::uint16_t mode = 0644);
TOLVA_API int CloseFile(ZTOpenFileType*& ref);
TOLVA_API int ReadFromFile(ZTOpenFileType* ref, void* buffer, std::uint64_t count, std::uint64_t& read);
TOLVA_API int WriteToFile(ZTOpenFileType* ref, const void* data, std::uint64_t count, std::uint64_t& written);
TOLVA_API int GetFileCursor(ZTOpenFileType* ref, long& position);
TOLVA_API int SetFileCursor(ZTOpenFileType* ref, long distance, ZEPositionMode mode);
TOLVA_API int SetFileSize(ZTOpenFileType* ref, std::uint64_t size);
TOLVA_API int GetFileSizeFromOpenFileRef(ZTOpenFileType* ref, std::uint64_t& size);
// -4001 for an empty file, -1014 when a memory object cannot hold the file.
TOLVA_API int ReadTheWholeFile(ZTOpenFileType* ref, Utils::ZCStMemObj& memory);

TOLVA_API int CreateFolder(const ZTPathType* path);
TOLVA_API int CreateFolder(const ZCStPath& path);
TOLVA_API int DeleteFileSystemObject(const ZTPathType* path);
TOLVA_API int DeleteFileSystemObject(const ZCStPath& path);
TOLVA_API int DeleteFileSystemObjectRecursively(const ZTPathType* path);
TOLVA_API int DeleteFileSystemObjectRecursively(const ZCStPath& path);
TOLVA_API int DuplicateFile(const ZTPathType* source, const ZTPathType* destination, ZECreateFlags flags);
TOLVA_API int DuplicateFile(const ZCStPath& source, const ZCStPath& destination, ZECreateFlags flags);
// Never replaces an existing destination.
TOLVA_API int MoveFileSystemObject(const ZTPathType* source, const ZTPathType* destination);
TOLVA_API int MoveFileSystemObject(const ZCStPath& source, const ZCStPath& destination);
// A new file "ZS......" created exclusively with mode 0600, open for reading
// and writing.
TOLVA_API int CreateTempFile(const ZTPathType* folder, ZTOpenFileType*& file, ZTPathType*& path);
TOLVA_API int CreateTempFile(const ZCStPath& folder, ZTOpenFileType*& file, ZCStPath& path);
TOLVA_API int CreateTempFile(ZTOpenFileType*& file, ZTPathType*& path);
TOLVA_API int CreateTempFile(ZTOpenFileType*& file, ZCStPath& path);
// Read-only means that no write permission bit is set.
TOLVA_API int IsLocked(const ZTPathType* path, bool& locked);
TOLVA_API int IsLocked(const ZCStPath& path, bool& locked);
TOLVA_API bool IsWritable(const ZTPathType* path);
TOLVA_API bool IsWritable(const ZCStPath& path);
TOLVA_API int SetFileTypeInfo(const ZTPathType* path, const ZCFileType& type);
TOLVA_API int SetFileTypeInfo(const ZCStPath& path, const ZCFileType& type);
TOLVA_API int ReadFileToZCStMemObj(const ZTPathType* path, Utils::ZCStMemObj& memory);
TOLVA_API int ReadFileToZCStMemObj(const ZCStPath& path, Utils::ZCStMemObj& memory);
// Writes a new file beside the target and renames it over the target, so a
// failed write never leaves a half-written file behind.
TOLVA_API int WriteFileFromZCStMemObj(const ZTPathType* path, const Utils::ZCStMemObj& memory);
TOLVA_API int WriteFileFromZCStMemObj(const ZCStPath& path, const Utils::ZCStMemObj& memory);
// The same for bytes; a new file gets the mode less the umask, an existing
// one keeps its own.
TOLVA_API int WriteFileFromBytes(const ZCStPath& path, const void* data, std::uint64_t size,
                                 std::uint16_t newFileMode);

class TOLVA_API ZCStFile : public ZUValidatable {
public:
    ~ZCStFile() override;
    ZCStFile(const ZCStFile&) = delete;
    ZCStFile& operator=(const ZCStFile&) = delete;

    ZTOpenFileType* GetFileRef() const { return m_File; }
    const char* GetPathText() const { return m_Path.c_str(); }
    long GetCursor();
    int SetCursor(long distance, ZEPositionMode mode);
    std::uint64_t GetFileSize();

protected:
    ZCStFile();
    ZCStFile(const ZCStPath& path, ZEPermitions permission);
    bool IsValidSelf() const override;

    int Read(void* buffer, std::uint64_t count, std::uint64_t& read);
    int ReadToStdString(std::string& text);
    int ReadToZCStMemObj(Utils::ZCStMemObj& memory);
    int Write(const void* data, std::uint64_t count, std::uint64_t& written);
    int WriteFromString(const char* text);
    int WriteFromString(const ZCFixedStringBase& text);
    int WriteFromString(const std::string& text);
    int WriteFromZCStMemObj(const Utils::ZCStMemObj& memory);
    int SetFileSize(std::uint64_t size);

    ZTOpenFileType* m_File;
    ZCFixedString<1023> m_Path;
};

class TOLVA_API ZCStFileRead : public ZCStFile {
public:
    explicit ZCStFileRead(const ZCStPath& path);
    ~ZCStFileRead() override;
    using ZCStFile::Read;
    using ZCStFile::ReadToStdString;
    using ZCStFile::ReadToZCStMemObj;
};

// Opens an existing file for writing; the cursor starts at its end.
class TOLVA_API ZCStFileWrite : public ZCStFile {
public:
    explicit ZCStFileWrite(const ZCStPath& path);
    ~ZCStFileWrite() override;
    using ZCStFile::SetFileSize;
    using ZCStFile::Write;
    using ZCStFile::WriteFromString;
    using ZCStFile::WriteFromZCStMemObj;
};

class TOLVA_API ZCStFileCreate : public ZCStFile {
public:
    ZCStFileCreate(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permission, std::uint16_t mode = 0644);
    ~ZCStFileCreate() override;
    using ZCStFile::Read;
    using ZCStFile::ReadToZCStMemObj;
    using ZCStFile::SetFileSize;
    using ZCStFile::Write;
    using ZCStFile::WriteFromString;
    using ZCStFile::WriteFromZCStMemObj;
};

} // namespace FM
TOLVA_END_NAMESPACE
