/*
 * Carries out file operations on Linux descriptors. A ZTOpenFileType pointer is no object but a
 * coded descriptor, which ToRef and ToFd translate. OpenFile, OpenDataFile and CreateAFile end in
 * FinishOpen, which refuses folders and takes a flock, so files opened here respect one another's
 * share mode. DuplicateFile and WriteFileFromBytes fill a temporary sibling and then move it into
 * place, so a reader meets the old file or the finished new one. The path-object forms and the
 * ZCStFile classes forward to the reference functions, and the classes record results with
 * SetError.
 */
#include "files/ZCStFile.h"

#include "files/fm/FMPathRef.h"
#include "foundation/ZTErrName.h"

#include <boost/filesystem/operations.hpp>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace FM {

using namespace Detail;

namespace {

// All bits set, a value ToRef cannot produce from a real descriptor. It must never be
// dereferenced, and neither must any other open file reference.
ZTOpenFileType* const kInvalid = reinterpret_cast<ZTOpenFileType*>(~std::uintptr_t(0));

// The reference carries the descriptor plus one, so that a null reference is
// never mistaken for descriptor 0.
ZTOpenFileType* ToRef(int fd)
{
    // Descriptor 0 becomes the pointer value 1 and descriptor 3 becomes 4; ToFd subtracts the one
    // again.
    return fd < 0 ? kInvalid : reinterpret_cast<ZTOpenFileType*>(static_cast<std::uintptr_t>(fd) + 1);
}

int ToFd(const ZTOpenFileType* ref)
{
    // Both null and kInvalid become -1, so callers need a single test for a negative descriptor.
    if (ref == kInvalid || ref == nullptr)
        return -1;
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(ref) - 1);
}

// Largest single system call; the loops move the rest.
constexpr std::uint64_t kChunk = 1u << 30;

int OpenFlags(ZEPermitions permission)
{
    switch (permission) {
    case eReadPermition:
        return O_RDONLY;
    case eWritePermition:
        return O_WRONLY;
    case eReadWritePermition:
        return O_RDWR;
    default:
        // The negative value marks a permission without access; OpenFile and CreateAFile each
        // choose their own flags for it.
        return -1;
    }
}

// Share modes: readers share with readers, a writer with nobody.
int LockFor(ZEPermitions permission)
{
    switch (permission) {
    case eReadPermition:
        return LOCK_SH;
    case eWritePermition:
    case eReadWritePermition:
        return LOCK_EX;
    default:
        // Zero means no lock, and Lock then succeeds without a system call. That matters for the
        // O_PATH descriptors of OpenFile, on which flock fails.
        return 0;
    }
}

int Lock(int fd, int operation)
{
    if (operation == 0)
        return eNoErr;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. A flock belongs to the
    // open file description, so a second open in the same process conflicts as well. Only an
    // interrupting signal leads to a retry.
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return LastErrorCode();
    }
    return eNoErr;
}

// Callers pass LastErrorCode() as the argument, so errno is read before close can change it.
// Closing also drops any lock taken through this descriptor.
int CloseQuietly(int fd, int code)
{
    ::close(fd);
    return code;
}

// Finishes an open: no folders, the share lock, the cursor of a writer.
// Finishes an open: no folders, the share lock, the cursor of a writer. A
// truncation waits until nobody else holds the file; a read-only descriptor
// truncates through its path.
int FinishOpen(int fd, ZEPermitions permission, const char* truncatePath, ZTOpenFileType*& out)
{
    // From here on this function owns fd: each failure closes it and leaves out as the caller
    // preset it.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return CloseQuietly(fd, LastErrorCode());
    if (S_ISDIR(st.st_mode))
        return CloseQuietly(fd, eFMIsAFolder);
    if (truncatePath) {
        // The exclusive lock is needed even for a reader, because the truncation would pull the
        // content from under others. The Lock call further down then turns it into the shared lock
        // a reader keeps.
        if (int err = Lock(fd, LOCK_EX))
            return CloseQuietly(fd, err);
        bool writable = permission == eWritePermition || permission == eReadWritePermition;
        if ((writable ? ::ftruncate(fd, 0) : ::truncate(truncatePath, 0)) != 0)
            return CloseQuietly(fd, LastErrorCode());
        // Without an access permission that later call does nothing, so the exclusive lock has to
        // be released here.
        if (LockFor(permission) == 0)
            ::flock(fd, LOCK_UN);
    }
    if (int err = Lock(fd, LockFor(permission)))
        return CloseQuietly(fd, err);
    // Only a write-only open starts at the end and so appends; a read-write open starts at 0.
    if (permission == eWritePermition && ::lseek(fd, 0, SEEK_END) < 0)
        return CloseQuietly(fd, LastErrorCode());
    out = ToRef(fd);
    return eNoErr;
}

// Gives "/a" for "/a/b" and "/" for "/a". The root and a text without a slash give an empty
// string, which ends the upward walk in CreateFolderText.
std::string ParentText(const std::string& text)
{
    size_t slash = text.rfind('/');
    if (slash == std::string::npos || text == "/")
        return std::string();
    return slash == 0 ? std::string("/") : text.substr(0, slash);
}

// An empty text and an existing folder both succeed. On a failure halfway the folders already made
// stay.
int CreateFolderText(const std::string& text)
{
    // Walk up to the first ancestor that exists, then create downwards.
    std::vector<std::string> missing;
    std::string current = text;
    while (!current.empty()) {
        struct stat st;
        if (::stat(current.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return eFMIsNotAFolder;
            break;
        }
        // ENOTDIR means that some ancestor is a file. The walk goes on until stat reaches that
        // file, and the S_ISDIR test above then reports it.
        if (errno != ENOENT && errno != ENOTDIR)
            return LastErrorCode();
        missing.push_back(current);
        current = ParentText(current);
    }
    // The list runs from the deepest folder upwards, so it is read backwards: if only "/a" exists,
    // "/a/b/c" gives {"/a/b/c", "/a/b"} and "/a/b" is made first.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0) {
            int e = errno;
            struct stat st;
            // Another process may have made the folder since the walk; that counts as success. The
            // first errno is kept in e because this stat can overwrite it.
            if (e == EEXIST && ::stat(it->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                continue;
            if (e == EEXIST || e == ENOTDIR)
                return eFMIsNotAFolder;
            // LastErrorCode reads errno, so the value mkdir left is put back.
            errno = e;
            return LastErrorCode();
        }
    }
    return eNoErr;
}

// Moves every byte with as many system calls as it takes. A read that
// returns nothing is the end of the file; a write that writes nothing is a
// full disk.
template <class Buffer, class Call>
int MoveAll(int fd, Buffer* p, std::uint64_t count, std::uint64_t& done, Call call, int codeWhenNothingMoved)
{
    // done grows after each call, so after an error it still tells how many bytes were moved. A
    // count of 0 makes no system call and succeeds, even with a null buffer.
    done = 0;
    while (done < count) {
        std::uint64_t want = count - done;
        ssize_t n = call(fd, p + done, want < kChunk ? want : kChunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastErrorCode();
        }
        // For a read the code is eNoErr, so a short read counts as success and the caller must
        // compare done with count. For a write it is eFMDiskFull.
        if (n == 0)
            return codeWhenNothingMoved;
        done += static_cast<std::uint64_t>(n);
    }
    return eNoErr;
}

int WriteAll(int fd, const char* p, std::uint64_t count)
{
    std::uint64_t written = 0;
    return MoveAll(fd, p, count, written, ::write, eFMDiskFull);
}

// A new, exclusively created file beside target, mode 0600.
int CreateSibling(const std::string& folder, const char* prefix, std::string& name, int& fd)
{
    // Both texts are made before the file, so that nothing throws after it.
    std::vector<char> buffer;
    if (int err = Guarded([&] {
            // The root needs its own case, or the name would start with two slashes. Folder "/tmp"
            // with prefix ".ZS" gives "/tmp/.ZSXXXXXX".
            name = (folder == "/" ? std::string() : folder) + "/" + prefix + "XXXXXX";
            buffer.assign(name.c_str(), name.c_str() + name.size() + 1);
            return eNoErr;
        }))
        return err;
    if (name.size() > kMaxPathText)
        return eFMPathTooLong;
    // mkostemp overwrites the six X in place, hence the writable, terminated copy. The file lies
    // in the target's own folder because a rename cannot cross file systems.
    fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
        return LastErrorCode();
    // The finished name is as long as the template, so it is copied back without an allocation.
    std::memcpy(name.data(), buffer.data(), name.size());
    return eNoErr;
}

// Moves a finished file into place; without replace the target must not exist.
int PutInPlace(const std::string& from, const std::string& to, bool replace)
{
    if (replace) {
        // rename swaps the name in one step: nobody sees the target missing or half written.
        if (::rename(from.c_str(), to.c_str()) != 0)
            return LastErrorCode();
        return eNoErr;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return eNoErr;
    // Only these two codes mean that the flag is not supported. Others, such as an existing target
    // or another file system, are real results and end the move.
    if (errno != EINVAL && errno != ENOSYS)
        return LastErrorCode();
    // File systems without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return LastErrorCode();
    ::unlink(from.c_str());
    return eNoErr;
}

// Whether a direct open for writing would be refused.
int CheckReplaceable(const std::string& target)
{
    // A target that does not exist has nothing to protect, so the replacement may go on.
    if (::access(target.c_str(), F_OK) != 0)
        return eNoErr;
    // A rename needs write permission on the folder, not on the file. Without this test a
    // read-only file would be replaced although opening it for writing would fail.
    if (::access(target.c_str(), W_OK) != 0)
        return LastErrorCode();
    // O_NONBLOCK keeps the probe from hanging on a FIFO. A file that cannot be opened for reading
    // skips the lock test and counts as replaceable.
    int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return eNoErr;
    // Another writer's probe holds the lock only for a moment; an open
    // file keeps it. Retry briefly so two replacements do not refuse each other.
    int err = Lock(fd, LOCK_EX);
    // At most 50 retries one millisecond apart, so a file that stays open elsewhere is reported
    // busy after about 50 ms.
    for (int attempt = 0; err == eFMBusyErr && attempt < 50; ++attempt) {
        ::usleep(1000);
        err = Lock(fd, LOCK_EX);
    }
    // The probe lock ends with this close, so the answer holds for this moment only; the file is
    // not reserved until the rename.
    return CloseQuietly(fd, err);
}

} // namespace

ZTOpenFileType* GetInvalidOpenFileRef()
{
    return kInvalid;
}
// Tests the coded value only. A copy of a reference that was closed through another variable still
// counts as valid here.
bool IsValidOpenFileRef(const ZTOpenFileType* ref)
{
    return ToFd(ref) >= 0;
}

// Opens existing files only and never creates one. out is set to the invalid reference first, so
// it is usable in CloseFile and IsValidOpenFileRef after any failure.
int OpenFile(const ZTPathType* path, ZEPermitions permission, ZTOpenFileType*& out)
{
    out = kInvalid;
    if (!path)
        return eMemNullPointer;
    int flags = OpenFlags(permission);
    // Any other permission asks for no access: the file can be queried only.
    int fd = ::open(Text(path).c_str(), (flags < 0 ? O_PATH : flags) | O_CLOEXEC);
    if (fd < 0)
        return LastErrorCode();
    return FinishOpen(fd, permission, nullptr, out);
}

int Detail::OpenDataFileDescriptor(const char* text, int& fd)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait before its type could be
    // tested. Once a regular file is confirmed, the flag is cleared through fcntl.
    fd = ::open(text, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return LastErrorCode();
    struct stat st;
    int err = eNoErr;
    if (::fstat(fd, &st) != 0)
        err = LastErrorCode();
    else if (S_ISDIR(st.st_mode))
        err = eFMIsAFolder;
    else if (!S_ISREG(st.st_mode))
        err = eFMFileNotFound;
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        err = LastErrorCode();
    if (err != eNoErr) {
        ::close(fd);
        // A caller can rely on fd being -1 after every failure. No lock is taken here;
        // OpenDataFile adds the shared one through FinishOpen.
        fd = -1;
    }
    return err;
}

int Detail::OpenDataFile(const ZTPathType* path, ZTOpenFileType*& out)
{
    out = kInvalid;
    if (!path)
        return eMemNullPointer;
    int fd = -1;
    if (int err = OpenDataFileDescriptor(Text(path).c_str(), fd))
        return err;
    return FinishOpen(fd, eReadPermition, nullptr, out);
}

int CreateAFile(const ZTPathType* path, ZECreateFlags flags, ZEPermitions permission, ZTOpenFileType*& out,
                std::uint16_t mode)
{
    out = kInvalid;
    if (!path)
        return eMemNullPointer;
    // Missing parent folders are made first. Building the texts can throw, hence the guard around
    // this part alone.
    if (int err = Guarded([&] {
            std::string parent = ParentText(Text(path));
            return parent.empty() ? eNoErr : CreateFolderText(parent);
        }))
        return err;
    int disposition;
    switch (flags) {
    case eOpenOrCreate:
    case eCreateAlways:
        // O_TRUNC is left out for eCreateAlways, since it would empty the file before the lock is
        // held; FinishOpen truncates instead.
        disposition = O_CREAT;
        break;
    case eCreateNew:
        disposition = O_CREAT | O_EXCL;
        break;
    default:
        return FailCode(ConvertFileSystemError(EINVAL));
    }
    int access = OpenFlags(permission);
    if (access < 0)
        access = O_RDONLY; // no access asked for: the file is only made
    // A mode without permission bits falls back to 0666. The kernel takes the umask off either
    // value, and the mode has no effect on a file that already exists.
    mode_t creationMode = (mode & 07777) ? (mode & 07777) : 0666;
    int fd = ::open(Text(path).c_str(), access | disposition | O_CLOEXEC, creationMode);
    if (fd < 0)
        return LastErrorCode();
    return FinishOpen(fd, permission, flags == eCreateAlways ? Text(path).c_str() : nullptr, out);
}

int CloseFile(ZTOpenFileType*& ref)
{
    int fd = ToFd(ref);
    // The reference is invalidated before the close, so a second call returns
    // eFMIllegalOpenFileRef instead of closing a descriptor the system may have given to another
    // file.
    ref = kInvalid;
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    // On Linux the descriptor is gone even when close reports EINTR, so this counts as closed and
    // must not be repeated.
    if (::close(fd) != 0 && errno != EINTR)
        return LastErrorCode();
    return eNoErr;
}

// Reaching the end of the file is no error: read is then smaller than count, and 0 at the very
// end.
int ReadFromFile(ZTOpenFileType* ref, void* buffer, std::uint64_t count, std::uint64_t& read)
{
    read = 0;
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    if (!buffer && count)
        return eMemNullPointer;
    return MoveAll(fd, static_cast<char*>(buffer), count, read, ::read, eNoErr);
}

// After a failure written holds the bytes that did go out, and the cursor stands behind them.
int WriteToFile(ZTOpenFileType* ref, const void* data, std::uint64_t count, std::uint64_t& written)
{
    written = 0;
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    if (!data && count)
        return eMemNullPointer;
    return MoveAll(fd, static_cast<const char*>(data), count, written, ::write, eFMDiskFull);
}

int GetFileCursor(ZTOpenFileType* ref, long& position)
{
    position = 0;
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0)
        return LastErrorCode();
    position = static_cast<long>(at);
    return eNoErr;
}

// A negative distance moves backwards: -10 with eFromEnd in a 100-byte file gives position 90. A
// position beyond the end is allowed and does not change the size.
int SetFileCursor(ZTOpenFileType* ref, long distance, ZEPositionMode mode)
{
    int whence;
    switch (mode) {
    case eFromStart:
        whence = SEEK_SET;
        break;
    case eFromCurrent:
        whence = SEEK_CUR;
        break;
    case eFromEnd:
        whence = SEEK_END;
        break;
    default:
        return eFMWrongParameters;
    }
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    if (::lseek(fd, static_cast<off_t>(distance), whence) < 0)
        return LastErrorCode();
    return eNoErr;
}

int SetFileSize(ZTOpenFileType* ref, std::uint64_t size)
{
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    // off_t is signed, so a larger value would turn negative in the cast.
    if (size > static_cast<std::uint64_t>(INT64_MAX))
        return eFMWrongParameters;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        return LastErrorCode();
    // ftruncate leaves the cursor alone, so it is moved to the new end, where the next write
    // appends. A file that grew reads as zeros in the new part.
    if (::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0)
        return LastErrorCode();
    return eNoErr;
}

int GetFileSizeFromOpenFileRef(ZTOpenFileType* ref, std::uint64_t& size)
{
    size = 0;
    int fd = ToFd(ref);
    if (fd < 0)
        return eFMIllegalOpenFileRef;
    // fstat leaves the cursor alone and also works on the O_PATH descriptor of an open without
    // access.
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return LastErrorCode();
    size = static_cast<std::uint64_t>(st.st_size);
    return eNoErr;
}

int CreateFolder(const ZTPathType* path)
{
    if (!FM::IsValid(path))
        return eFMFileNotFound;
    return Guarded([&] { return CreateFolderText(Text(path)); });
}

int DeleteFileSystemObject(const ZTPathType* path)
{
    if (!path)
        return eMemNullPointer;
    return Guarded([&] {
        boost::system::error_code ec;
        // boost reports a missing object by returning false without an error, which becomes
        // eFMDeleteFailed. A link is removed itself, not its target, and a folder must be empty.
        bool removed = boost::filesystem::remove(path->path, ec);
        if (ec)
            return FailCode(MapError(ec));
        return removed ? eNoErr : eFMDeleteFailed;
    });
}

int DeleteFileSystemObjectRecursively(const ZTPathType* path)
{
    if (!path)
        return eMemNullPointer;
    return Guarded([&] {
        boost::system::error_code ec;
        // The return value is the number of objects removed, 0 if the path did not exist. After an
        // error part of the tree may already be gone.
        boost::uintmax_t removed = boost::filesystem::remove_all(path->path, ec);
        if (ec)
            return FailCode(MapError(ec));
        return removed ? eNoErr : eFMDeleteFailed;
    });
}

// Copies a regular file with its permission bits and times. The destination's folder must exist
// already, unlike in CreateAFile.
int DuplicateFile(const ZTPathType* source, const ZTPathType* destination, ZECreateFlags flags)
{
    if (!source || !destination)
        return eMemNullPointer;
    struct stat from;
    if (::stat(Text(source).c_str(), &from) != 0)
        return errno == ENOENT || errno == ENOTDIR ? eFMFileNotFound : LastErrorCode();
    if (!S_ISREG(from.st_mode))
        return eFMIsNotAFile;
    if (!FM::IsValid(destination))
        return eFMIllegalPathRef;
    const std::string& target = Text(destination);
    struct stat to;
    // lstat does not follow links, so a link that leads nowhere still counts as existing and stops
    // eCreateNew.
    bool exists = ::lstat(target.c_str(), &to) == 0;
    if (exists && flags == eCreateNew)
        return eFMFileAllreadyExists;
    // The same file under another spelling (a link, a hard link) would be
    // destroyed by the copy: compare the objects, not the texts.
    struct stat followed;
    if (IsSamePath(source, destination) ||
        (::stat(target.c_str(), &followed) == 0 && followed.st_dev == from.st_dev && followed.st_ino == from.st_ino))
        return eFMSamePath;
    // Everything the copy allocates comes before a descriptor is open.
    std::string parent;
    std::vector<char> buffer;
    if (int err = Guarded([&] {
            parent = ParentText(target);
            buffer.resize(1 << 20);
            return eNoErr;
        }))
        return err;

    int in = ::open(Text(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return LastErrorCode();
    // The shared lock lasts until in is closed at the end, which keeps writers that open through
    // this layer away while the copy runs.
    if (int err = Lock(in, LOCK_SH))
        return CloseQuietly(in, err);
    if (int err = CheckReplaceable(target))
        return CloseQuietly(in, err);
    std::string temporary;
    int out = -1;
    int err = CreateSibling(parent, ".ZS", temporary, out);
    if (err == eNoErr) {
        for (;;) {
            // With null offsets the call moves the cursors of both descriptors. If it stops after
            // 3 MiB, the plain copy below goes on from there.
            ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
            if (n > 0)
                continue;
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                err = LastErrorCode();
                break;
            }
            // Plain copy of whatever copy_file_range left.
            for (;;) {
                ssize_t r = ::read(in, buffer.data(), buffer.size());
                if (r < 0 && errno == EINTR)
                    continue;
                if (r < 0) {
                    err = LastErrorCode();
                    break;
                }
                if (r == 0)
                    break;
                if ((err = WriteAll(out, buffer.data(), static_cast<std::uint64_t>(r))) != eNoErr)
                    break;
            }
            // Leaves the outer loop after the plain copy, whether it reached the end or set err.
            break;
        }
        if (err == eNoErr) {
            // A copy keeps the source's permission bits and modification time.
            ::fchmod(out, from.st_mode & 07777);
            struct timespec times[2] = {from.st_atim, from.st_mtim};
            ::futimens(out, times);
        }
        // close runs in any case, and its own failure counts only if nothing failed before. It has
        // to precede the move, because it can still report a write error.
        if (::close(out) != 0 && err == eNoErr)
            err = LastErrorCode();
        // Without eCreateNew the target is replaced. With it, a target that appeared since the
        // first test makes this step fail instead of being lost.
        if (err == eNoErr)
            err = PutInPlace(temporary, target, flags != eCreateNew);
        if (err != eNoErr)
            ::unlink(temporary.c_str());
    }
    ::close(in);
    return err;
}

// Moves by renaming only: an existing destination is never replaced, and a move to another file
// system fails instead of copying.
int MoveFileSystemObject(const ZTPathType* source, const ZTPathType* destination)
{
    if (!source || !destination)
        return eMemNullPointer;
    if (!FM::IsValid(destination))
        return eFMIllegalPathRef;
    struct stat st;
    // lstat accepts a link as the source even if its target is missing, since the link itself is
    // moved.
    if (::lstat(Text(source).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? eFMFileNotFound : LastErrorCode();
    if (int err = PutInPlace(Text(source), Text(destination), false))
        return err;
    return eNoErr;
}

// Makes the folder if needed and returns an open, exclusively locked file and its path. The caller
// closes the one, disposes the other and deletes the file; nothing here removes it later.
int CreateTempFile(const ZTPathType* folder, ZTOpenFileType*& file, ZTPathType*& path)
{
    file = kInvalid;
    path = nullptr;
    if (!folder)
        return eMemNullPointer;
    if (int err = CreateFolder(folder))
        return err;
    std::string name;
    int fd = -1;
    if (int err = CreateSibling(Text(folder), "ZS", name, fd))
        return err;
    // From here each failure has to undo what exists so far: the file on disk, the descriptor and,
    // once made, the reference.
    if (int err = MakeRef(name, path)) {
        ::unlink(name.c_str());
        return CloseQuietly(fd, err);
    }
    if (int err = Lock(fd, LOCK_EX)) {
        ::unlink(name.c_str());
        DisposePathRef(path);
        return CloseQuietly(fd, err);
    }
    file = ToRef(fd);
    return eNoErr;
}

int CreateTempFile(ZTOpenFileType*& file, ZTPathType*& path)
{
    file = kInvalid;
    path = nullptr;
    ZTPathType* folder = nullptr;
    if (int err = CreateSystemFolderPathRef(eUserDomain, eTemporaryFolder, folder))
        return err;
    int err = CreateTempFile(folder, file, path);
    DisposePathRef(folder);
    return err;
}

int IsLocked(const ZTPathType* path, bool& locked)
{
    locked = false;
    if (!path)
        return eMemNullPointer;
    struct stat st;
    if (::stat(Text(path).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? eFMFileNotFound : LastErrorCode();
    // Locked means that no write bit is set for anyone: 0444 is locked, 0644 is not. Whether the
    // current user may write is a different question, which IsWritable answers.
    locked = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return eNoErr;
}

bool IsWritable(const ZTPathType* path)
{
    ZTOpenFileType* file = kInvalid;
    // Tries a real open, so a file that another open holds locked counts as not writable, as do a
    // folder and a missing file. The content is not changed.
    if (OpenFile(path, eWritePermition, file) != eNoErr)
        return false;
    CloseFile(file);
    return true;
}

int SetFileTypeInfo(const ZTPathType*, const ZCFileType&)
{
    // Nothing is stored here: the call succeeds without looking at its arguments.
    return eNoErr;
}

namespace {
// The process umask without changing it: umask() itself would set it for a
// moment under every other thread.
mode_t CurrentUmask()
{
    // 022 is the answer when the status file cannot be opened or has no such line.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            // The value is octal: "Umask: 0022" gives 022, which takes write permission from group
            // and others.
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value & 0777);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}
} // namespace

int Detail::WriteFileFromBytes(const ZTPathType* path, const void* data, std::uint64_t size, unsigned newFileMode,
                               bool applyUmask)
{
    if (!path)
        return eMemNullPointer;
    if (!FM::IsValid(path))
        return eFMIllegalPathRef;
    return Guarded([&] {
        std::string target = Text(path);
        // Writing to a link writes to what it names, as opening it would.
        struct stat st;
        // The rename would otherwise replace the link by a plain file and leave the file it names
        // unchanged.
        if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::string resolved;
            if (int err = WeaklyCanonical(target, resolved))
                return err;
            target = resolved;
        }
        std::string parent = ParentText(target);
        if (int err = CreateFolderText(parent))
            return err;
        if (int err = CheckReplaceable(target))
            return err;
        mode_t finalMode = mode_t(newFileMode & 07777);
        if (applyUmask)
            finalMode &= ~CurrentUmask();
        // An existing file's permission bits override the requested mode and the umask. For a new
        // file 0644 under a umask of 027 becomes 0640.
        if (::stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                return eFMIsAFolder;
            finalMode = st.st_mode & 07777;
        }
        std::string temporary;
        int fd = -1;
        int err = CreateSibling(parent, ".ZS", temporary, fd);
        if (err == eNoErr) {
            err = WriteAll(fd, static_cast<const char*>(data), size);
            // The sibling was made with mode 0600. fchmod ignores the umask, and running before
            // the rename it lets the target appear with its final mode.
            if (err == eNoErr && ::fchmod(fd, finalMode) != 0)
                err = LastErrorCode();
            if (::close(fd) != 0 && err == eNoErr)
                err = LastErrorCode();
            if (err == eNoErr)
                err = PutInPlace(temporary, target, true);
            if (err != eNoErr)
                ::unlink(temporary.c_str());
        }
        return err;
    });
}

// Path-object forms.
int OpenFile(const ZCStPath& path, ZEPermitions permission, ZTOpenFileType*& out)
{
    return OpenFile(path.GetPathRef(), permission, out);
}
int CreateAFile(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permission, ZTOpenFileType*& out,
                std::uint16_t mode)
{
    return CreateAFile(path.GetPathRef(), flags, permission, out, mode);
}
int CreateFolder(const ZCStPath& path)
{
    return CreateFolder(path.GetPathRef());
}
int DeleteFileSystemObject(const ZCStPath& path)
{
    return DeleteFileSystemObject(path.GetPathRef());
}
int DeleteFileSystemObjectRecursively(const ZCStPath& path)
{
    return DeleteFileSystemObjectRecursively(path.GetPathRef());
}
int DuplicateFile(const ZCStPath& source, const ZCStPath& destination, ZECreateFlags flags)
{
    return DuplicateFile(source.GetPathRef(), destination.GetPathRef(), flags);
}
int MoveFileSystemObject(const ZCStPath& source, const ZCStPath& destination)
{
    // A path object that is not valid holds no reference: its move has a
    // destination that is not valid, not a missing argument.
    if (!FM::IsValid(destination.GetPathRef()))
        return eFMIllegalPathRef;
    return MoveFileSystemObject(source.GetPathRef(), destination.GetPathRef());
}
int CreateTempFile(const ZCStPath& folder, ZTOpenFileType*& file, ZCStPath& path)
{
    ZTPathType* ref = nullptr;
    int err = CreateTempFile(folder.GetPathRef(), file, ref);
    // path receives the reference only on success and is left as it was otherwise.
    if (err == eNoErr)
        path.TakeOver(ref);
    return err;
}
int CreateTempFile(ZTOpenFileType*& file, ZCStPath& path)
{
    ZTPathType* ref = nullptr;
    int err = CreateTempFile(file, ref);
    if (err == eNoErr)
        path.TakeOver(ref);
    return err;
}
int IsLocked(const ZCStPath& path, bool& locked)
{
    return IsLocked(path.GetPathRef(), locked);
}
bool IsWritable(const ZCStPath& path)
{
    return IsWritable(path.GetPathRef());
}
int SetFileTypeInfo(const ZCStPath& path, const ZCFileType& type)
{
    return SetFileTypeInfo(path.GetPathRef(), type);
}

// ---------------------------------------------------------------------------

ZCStFile::ZCStFile() : ZUValidatable(eNoErr), m_File(kInvalid) {}

// A failed open does not throw: the object exists with an invalid m_File, and the code is kept
// through SetError. m_Path is set in both cases.
ZCStFile::ZCStFile(const ZCStPath& path, ZEPermitions permission) : ZUValidatable(eNoErr), m_File(kInvalid)
{
    m_Path = path.c_str();
    SetError(OpenFile(path, permission, m_File));
}

ZCStFile::~ZCStFile()
{
    // An object whose open failed has nothing to close. The derived classes rely on this
    // destructor for their file as well.
    if (IsValidOpenFileRef(m_File))
        SetError(CloseFile(m_File));
}

bool ZCStFile::IsValidSelf() const
{
    return IsValidOpenFileRef(m_File);
}

// Returns 0 on failure too, which looks like the start of the file; the recorded error tells them
// apart.
long ZCStFile::GetCursor()
{
    long position = 0;
    SetError(GetFileCursor(m_File, position));
    return position;
}

int ZCStFile::SetCursor(long distance, ZEPositionMode mode)
{
    SetError(SetFileCursor(m_File, distance, mode));
    return GetError();
}

std::uint64_t ZCStFile::GetFileSize()
{
    std::uint64_t size = 0;
    SetError(GetFileSizeFromOpenFileRef(m_File, size));
    return GetError() == eNoErr ? size : 0;
}

int ZCStFile::Read(void* buffer, std::uint64_t count, std::uint64_t& read)
{
    SetError(ReadFromFile(m_File, buffer, count, read));
    return GetError();
}

// Appends to text instead of replacing it. With 5 characters in text and the cursor at 40 in a
// 100-byte file, it grows to 105, receives 60 bytes and is cut to 65.
int ZCStFile::ReadToStdString(std::string& text)
{
    std::uint64_t size = 0;
    int err = GetFileSizeFromOpenFileRef(m_File, size);
    if (err == eNoErr) {
        size_t old = text.size();
        // The resize may throw for lack of memory; then text is unchanged and the file has not
        // been read.
        if (int failed = Guarded([&] {
                text.resize(old + size);
                return eNoErr;
            })) {
            SetError(failed);
            return failed;
        }
        std::uint64_t read = 0;
        err = ReadFromFile(m_File, text.data() + old, size, read);
        // From a cursor inside the file fewer bytes come: keep only those.
        text.resize(old + read);
    }
    SetError(err);
    return err;
}

int ZCStFile::Write(const void* data, std::uint64_t count, std::uint64_t& written)
{
    SetError(WriteToFile(m_File, data, count, written));
    return GetError();
}

int ZCStFile::WriteFromString(const char* text)
{
    // A null text writes nothing and returns the error recorded before, not a new one.
    if (!text)
        return GetError();
    std::uint64_t written = 0;
    return Write(text, std::strlen(text), written);
}

int ZCStFile::WriteFromString(const ZCFixedStringBase& text)
{
    std::uint64_t written = 0;
    return Write(text.c_str(), text.size(), written);
}

int ZCStFile::WriteFromString(const std::string& text)
{
    std::uint64_t written = 0;
    // Uses the stored length, so NUL characters inside the string are written too.
    return Write(text.data(), text.size(), written);
}

int ZCStFile::SetFileSize(std::uint64_t size)
{
    SetError(FM::SetFileSize(m_File, size));
    return GetError();
}

ZCStFileRead::ZCStFileRead(const ZCStPath& path) : ZCStFile(path, eReadPermition) {}
ZCStFileRead::~ZCStFileRead() = default;

// Needs an existing file and keeps its content: the cursor starts at the end, so writes append.
ZCStFileWrite::ZCStFileWrite(const ZCStPath& path) : ZCStFile(path, eWritePermition) {}
ZCStFileWrite::~ZCStFileWrite() = default;

// The base is built without a file and m_File is filled here, because the base constructor that
// takes a path can only open existing files.
ZCStFileCreate::ZCStFileCreate(const ZCStPath& path, ZECreateFlags flags, ZEPermitions permission, std::uint16_t mode)
{
    m_Path = path.c_str();
    SetError(CreateAFile(path, flags, permission, m_File, mode));
}
ZCStFileCreate::~ZCStFileCreate() = default;

} // namespace FM
TOLVA_END_NAMESPACE
