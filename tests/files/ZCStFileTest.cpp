/*
 * Runs the tl::FM file functions, and the reader, writer and creator objects built on them,
 * against real files, folders, links, a pipe and a device. Results are judged twice where it
 * matters: by the returned code, and by the bytes, size or mode then found on disk. Apart from the
 * plain error table, the tests begin with a directory from MakeTempDir and build what they need
 * below it. Scopes carry meaning here: file objects hold their file until the closing brace, and
 * an open writer makes other opens answer eFMBusyErr, so checks placed after a brace rely on the
 * release.
 */
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
using tl::FM::ZCStPath;

namespace {

ZCStPath P(const std::string& text)
{
    return ZCStPath(text.c_str());
}

// The mask drops the file type bits and keeps permissions, set-id and sticky bits, so 0100644
// gives 0644. Links are followed. The struct starts zeroed and the result of stat is not looked
// at, so a missing file shows up as mode 0 and fails the comparison at the caller.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(FileErrors, PosixErrorsMapByCondition)
{
    struct Case {
        int error;
        int code;
    };
    // Several conditions may share a code, as EACCES and EPERM do. EXDEV is the row for an error
    // without a code of its own and expects eGenericErr.
    const Case cases[] = {
        {0, 0},
        {EACCES, tl::eFMPermissionErr},
        {EPERM, tl::eFMPermissionErr},
        {EIO, tl::eFMIOError},
        {ENOENT, tl::eFMFileNotFound},
        {EBUSY, tl::eFMBusyErr},
        {EEXIST, tl::eFMFileAllreadyExists},
        {ENOTEMPTY, tl::eFMFileNotEmpty},
        {EISDIR, tl::eFMIsAFolder},
        {ENOSPC, tl::eFMDiskFull},
        {ENOMEM, tl::eMemOutOfMemory},
        {EXDEV, tl::eGenericErr},
    };
    // The errno value is streamed because the code alone would not tell which of two rows sharing
    // it has failed.
    for (const Case& c : cases)
        EXPECT_EQ(tl::FM::ConvertFileSystemError(c.error), c.code) << c.error;
}

TEST(FileErrors, InducedSystemErrorsGiveTheirCodes)
{
    std::string dir = tolva_test::MakeTempDir("errors");
    ::mkdir((dir + "/full").c_str(), 0700);
    // This one file serves twice: it is the existing name that eCreateNew must refuse, and it
    // keeps the folder from being empty when its deletion is tried.
    tolva_test::WriteFile(dir + "/full/f", "x");
    tl::ZTOpenFileType* file = nullptr;

    EXPECT_EQ(tl::FM::OpenFile(P(dir + "/missing"), tl::eReadPermition, file), tl::eFMFileNotFound);
    // A failed open has to store the invalid reference in the output, so that a caller can test
    // the reference instead of the code.
    EXPECT_EQ(file, tl::FM::GetInvalidOpenFileRef());
    EXPECT_EQ(tl::FM::CreateAFile(P(dir + "/full/f"), tl::eCreateNew, tl::eWritePermition, file),
              tl::eFMFileAllreadyExists);
    EXPECT_EQ(tl::FM::DeleteFileSystemObject(P(dir + "/full")), tl::eFMFileNotEmpty);
    EXPECT_EQ(tl::FM::OpenFile(P(dir), tl::eWritePermition, file), tl::eFMIsAFolder);
    // POSIX lets a folder be opened for reading and fails with EISDIR only for writing. The same
    // answer for both modes therefore needs a check beyond the result of open.
    EXPECT_EQ(tl::FM::OpenFile(P(dir), tl::eReadPermition, file), tl::eFMIsAFolder);

    // The device opens like a normal file and then fails writes with ENOSPC, which gives a full
    // disk without filling one.
    ASSERT_EQ(tl::FM::OpenFile(P("/dev/full"), tl::eWritePermition, file), 0);
    // Starts at 1 so that the 0 expected below proves that a failed write sets the count.
    std::uint64_t written = 1;
    EXPECT_EQ(tl::FM::WriteToFile(file, "abc", 3, written), tl::eFMDiskFull);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(tl::FM::CloseFile(file), 0);

    // Root is not held back by permission bits, so under root the creation in a 0500 folder would
    // succeed and the expectation would fail.
    if (::geteuid() != 0) {
        ::chmod((dir + "/full").c_str(), 0500);
        EXPECT_EQ(tl::FM::CreateAFile(P(dir + "/full/g"), tl::eCreateAlways, tl::eWritePermition, file),
                  tl::eFMPermissionErr);
        ::chmod((dir + "/full").c_str(), 0700);
    }

    // Invalid references and parameters.
    EXPECT_EQ(tl::FM::SetFileCursor(tl::FM::GetInvalidOpenFileRef(), 0, static_cast<tl::ZEPositionMode>(3)),
              tl::eFMWrongParameters);
    // The same invalid reference with a valid mode now yields the reference error. Together with
    // the check before it, this fixes the order: the mode is examined first, then the reference.
    EXPECT_EQ(tl::FM::SetFileCursor(tl::FM::GetInvalidOpenFileRef(), 0, tl::eFromStart), tl::eFMIllegalOpenFileRef);
    tl::ZTOpenFileType* invalid = tl::FM::GetInvalidOpenFileRef();
    EXPECT_EQ(tl::FM::CloseFile(invalid), tl::eFMIllegalOpenFileRef);
    EXPECT_FALSE(tl::FM::IsValidOpenFileRef(invalid));
    EXPECT_FALSE(tl::FM::IsValidOpenFileRef(nullptr));
    // The cast selects the overload that takes a raw path handle; for that one a null path is
    // eMemNullPointer.
    EXPECT_EQ(tl::FM::OpenFile(static_cast<const tl::ZTPathType*>(nullptr), tl::eReadPermition, file),
              tl::eMemNullPointer);
    // An unknown creation flag ends in eGenericErr, unlike the unknown cursor mode above, which
    // gives eFMWrongParameters.
    EXPECT_EQ(tl::FM::CreateAFile(P(dir + "/odd"), static_cast<tl::ZECreateFlags>(7), tl::eWritePermition, file),
              tl::eGenericErr);
}

TEST(Files, WriteAppendsAndCreateAlwaysTruncates)
{
    std::string dir = tolva_test::MakeTempDir("append");
    std::string name = dir + "/a/b/c.txt"; // no folder exists yet
    {
        // Creation also makes the missing parent folders, here a and then b below it.
        tl::FM::ZCStFileCreate create(P(name), tl::eCreateNew, tl::eWritePermition);
        ASSERT_TRUE(create.IsValid());
        EXPECT_EQ(create.WriteFromString("abc"), 0);
    }
    EXPECT_EQ(tolva_test::ReadFile(name), "abc");
    {
        // A writer opens an existing file with its cursor at the end: after "abc" it stands at 3,
        // so "def" lands behind it and the file reads "abcdef".
        tl::FM::ZCStFileWrite write(P(name));
        ASSERT_TRUE(write.IsValid());
        EXPECT_EQ(write.GetCursor(), 3);
        EXPECT_EQ(write.WriteFromString(std::string("def")), 0);
        // Null text counts as nothing to write and is a success; the file must still hold six
        // bytes afterwards.
        EXPECT_EQ(write.WriteFromString(static_cast<const char*>(nullptr)), 0);
    }
    EXPECT_EQ(tolva_test::ReadFile(name), "abcdef");
    {
        // eOpenOrCreate keeps the contents but starts at offset 0. Writing one byte therefore
        // replaces only the first: "abcdef" becomes "Xbcdef".
        tl::FM::ZCStFileCreate create(P(name), tl::eOpenOrCreate, tl::eReadWritePermition);
        EXPECT_EQ(create.GetCursor(), 0);
        EXPECT_EQ(create.WriteFromString(tl::ZCFixedString<7>("X")), 0);
    }
    EXPECT_EQ(tolva_test::ReadFile(name), "Xbcdef");
    {
        // eCreateAlways empties the file first. Without that, three bytes written over "Xbcdef"
        // would leave "xyzdef".
        tl::FM::ZCStFileCreate create(P(name), tl::eCreateAlways, tl::eWritePermition);
        EXPECT_EQ(create.WriteFromString("xyz"), 0);
    }
    EXPECT_EQ(tolva_test::ReadFile(name), "xyz");

    // A parent that is a file stops the creation.
    tl::ZTOpenFileType* file = nullptr;
    EXPECT_EQ(tl::FM::CreateAFile(P(name + "/d.txt"), tl::eCreateAlways, tl::eWritePermition, file),
              tl::eFMIsNotAFolder);
    // Unlike the creating class, the writer does not make a missing file. The constructor cannot
    // return a code, so the object keeps it for GetError.
    tl::FM::ZCStFileWrite missing(P(dir + "/none"));
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetError(), tl::eFMFileNotFound);
}

TEST(Files, ReadersShareAndWritersExcludeEveryone)
{
    std::string dir = tolva_test::MakeTempDir("share");
    tolva_test::WriteFile(dir + "/f", "data");
    ZCStPath path = P(dir + "/f");
    {
        // Both readers and the refused writer live in one process, so the exclusion has to work
        // between separate opens. A lock owned by the process as a whole, like classic POSIX
        // record locks, would let the writer in.
        tl::FM::ZCStFileRead first(path);
        tl::FM::ZCStFileRead second(path);
        EXPECT_TRUE(first.IsValid());
        EXPECT_TRUE(second.IsValid());
        tl::FM::ZCStFileWrite writer(path);
        EXPECT_EQ(writer.GetError(), tl::eFMBusyErr);
        // The answer depends on who holds the file, not just on its permissions: the same path is
        // writable again once the readers are gone.
        EXPECT_FALSE(tl::FM::IsWritable(path));
    }
    {
        tl::FM::ZCStFileWrite writer(path);
        ASSERT_TRUE(writer.IsValid());
        tl::ZTOpenFileType* file = nullptr;
        EXPECT_EQ(tl::FM::OpenFile(path, tl::eReadWritePermition, file), tl::eFMBusyErr);
        EXPECT_EQ(tl::FM::OpenFile(path, tl::eReadPermition, file), tl::eFMBusyErr);
        // Create-always must not truncate under the writer.
        EXPECT_EQ(tl::FM::CreateAFile(path, tl::eCreateAlways, tl::eWritePermition, file), tl::eFMBusyErr);
        EXPECT_EQ(tl::FM::CreateAFile(path, tl::eCreateAlways, tl::eReadPermition, file), tl::eFMBusyErr);
    }
    // The two eCreateAlways attempts above were refused, and the contents must have survived them.
    // Emptying therefore has to wait until the file has been claimed; truncating as part of the
    // open itself would already have lost "data".
    EXPECT_EQ(tolva_test::ReadFile(dir + "/f"), "data");
    EXPECT_TRUE(tl::FM::IsWritable(path));
    // Create-always with read access still empties a free file, and shares it.
    tl::FM::ZCStFileCreate reader(path, tl::eCreateAlways, tl::eReadPermition);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetFileSize(), 0u);
    tl::FM::ZCStFileRead second(path);
    EXPECT_TRUE(second.IsValid());
}

TEST(Files, CursorsSizesAndPartialReads)
{
    std::string dir = tolva_test::MakeTempDir("cursor");
    tolva_test::WriteFile(dir + "/f", "0123456789");
    tl::FM::ZCStFileRead read(P(dir + "/f"));
    ASSERT_TRUE(read.IsValid());
    EXPECT_EQ(read.GetFileSize(), 10u);
    // Four back from the end of ten bytes is offset 6, so the read that follows yields "6789". It
    // is appended to the "<" already in the string, which shows that the target is not cleared.
    EXPECT_EQ(read.SetCursor(-4, tl::eFromEnd), 0);
    std::string text = "<";
    EXPECT_EQ(read.ReadToStdString(text), 0);
    EXPECT_EQ(text, "<6789"); // only what lies behind the cursor
    char buffer[8];
    // A start value of 9 makes sure that the 0 is stored by the call and not left over.
    std::uint64_t got = 9;
    EXPECT_EQ(read.Read(buffer, sizeof buffer, got), 0);
    EXPECT_EQ(got, 0u); // end of file is no error
    EXPECT_EQ(read.SetCursor(2, tl::eFromStart), 0);
    // Relative to the position just set: 2 + 3 = 5, which leaves "56789" for the memory object.
    EXPECT_EQ(read.SetCursor(3, tl::eFromCurrent), 0);
    EXPECT_EQ(read.GetCursor(), 5);
    tl::Utils::ZCStMemObj rest;
    EXPECT_EQ(read.ReadToZCStMemObj(rest), 0);
    EXPECT_EQ(std::string(rest.GetPtr(), rest.GetPtrSize()), "56789");

    tl::FM::ZCStFileCreate edit(P(dir + "/f"), tl::eOpenOrCreate, tl::eReadWritePermition);
    EXPECT_EQ(edit.GetError(), tl::eFMBusyErr); // the reader still holds it
}

// A system call may move fewer bytes than asked: a pipe hands out what has
// arrived, a file-size limit stops a write part-way. Every byte is moved, or
// the call says why not.
TEST(Files, ShortTransfersAreCarriedOnOrReported)
{
    std::string dir = tolva_test::MakeTempDir("short");
    std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing, the writer never waits for a reader.
    std::thread writer([&fifo] {
        int fd = ::open(fifo.c_str(), O_RDWR);
        if (fd < 0)
            return;
        (void)!::write(fd, "abc", 3);
        // The pause lets the reader find just "abc" at first. A single system read would return
        // those three bytes, so Read has to go on asking.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!::write(fd, "defg", 4);
        ::close(fd);
    });
    {
        tl::FM::ZCStFileRead read(P(fifo));
        EXPECT_TRUE(read.IsValid());
        char buffer[16] = {};
        // Ten bytes are asked for and 3 + 4 = 7 arrive. The end is seen only once the thread has
        // closed its descriptor; until then the read waits. Coming up short at the end is a
        // success with the count at 7.
        std::uint64_t got = 0;
        EXPECT_EQ(read.Read(buffer, 10, got), 0); // two pieces, then the end
        EXPECT_EQ(std::string(buffer, got), "abcdefg");
    }
    // Joined before the fork, which copies only the calling thread. A thread object destroyed
    // while still joinable would also end the program.
    writer.join();

    std::string limited = dir + "/limited";
    // The size limit applies to a whole process, and a lowered hard limit cannot be raised again
    // without privilege. A child takes it, so the tests that follow are not bound by it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // By default SIGXFSZ kills a process that writes past its limit. Ignored, it turns into a
    // failing write: of 20 bytes the first 10 are stored, then the next attempt fails with EFBIG,
    // which is to be reported as eFMDiskFull.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 10;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        tl::ZTOpenFileType* file = nullptr;
        // The child answers through its exit status, since a failed expectation in it would not
        // reach the parent: 2 means no file, 1 a wrong code or count, 0 success. _exit skips exit
        // handlers and does not flush output buffers copied from the parent.
        if (tl::FM::CreateAFile(P(limited), tl::eCreateAlways, tl::eWritePermition, file) != 0)
            ::_exit(2);
        std::uint64_t written = 0;
        int err = tl::FM::WriteToFile(file, "0123456789abcdefghij", 20, written);
        ::_exit(err == tl::eFMDiskFull && written == 10 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so death by a signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write stopped after 10 of 20 bytes must answer eFMDiskFull";
    EXPECT_EQ(tolva_test::ReadFile(limited), "0123456789");
}

TEST(Files, WholeFilesToAndFromMemory)
{
    std::string dir = tolva_test::MakeTempDir("whole");
    tolva_test::WriteFile(dir + "/empty", "");
    tl::Utils::ZCStMemObj memory;
    EXPECT_EQ(tl::FM::ReadFileToZCStMemObj(P(dir + "/empty"), memory), 0);
    EXPECT_EQ(memory.GetPtrSize(), 0u);
    {
        tl::FM::ZCStFileRead empty(P(dir + "/empty"));
        // On an open reference the same empty file is an error, while the path version above
        // succeeds with a size of 0. The two calls cannot be swapped where empty files may occur.
        EXPECT_EQ(tl::FM::ReadTheWholeFile(empty.GetFileRef(), memory), tl::eMemNewFailed);
    }
    EXPECT_EQ(tl::FM::ReadFileToZCStMemObj(P(dir + "/none"), memory), tl::eFMFileNotFound);

    // Steps of 7 run through all 256 byte values before repeating, zero included. Code that treats
    // the data as text and stops at a zero byte would be caught at the very first one.
    std::string bytes(100000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    tl::Utils::ZCStMemObj out(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::string name = dir + "/deep/er/blob.bin";
    ASSERT_EQ(tl::FM::WriteFileFromZCStMemObj(P(name), out), 0);
    EXPECT_EQ(ModeOf(name), 0644u);
    EXPECT_EQ(tl::FM::ReadFileToZCStMemObj(P(name), memory), 0);
    EXPECT_TRUE(memory == out);

    // Replacing keeps the mode and leaves no temporary file behind.
    ::chmod(name.c_str(), 0640);
    tl::Utils::ZCStMemObj small("xy", 2);
    ASSERT_EQ(tl::FM::WriteFileFromZCStMemObj(P(name), small), 0);
    EXPECT_EQ(tolva_test::ReadFile(name), "xy");
    EXPECT_EQ(ModeOf(name), 0640u);
    // The -A option lists hidden names too, so a leftover temporary file beginning with a dot
    // would also show up.
    EXPECT_EQ(tolva_test::RunProgram({"/bin/ls", "-A", dir + "/deep/er"}).out, "blob.bin\n");

    // Writing through a link writes what it names and keeps the link.
    ASSERT_EQ(::symlink(name.c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(tl::FM::WriteFileFromZCStMemObj(P(dir + "/link"), out), 0);
    // lstat looks at the link itself; stat would report the file behind it and could not tell
    // whether the link had been replaced.
    struct stat st {};
    ::lstat((dir + "/link").c_str(), &st);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(tolva_test::ReadFile(name), bytes);

    // A writer holding the file keeps it safe from replacement.
    {
        tl::FM::ZCStFileWrite writer(P(name));
        EXPECT_EQ(tl::FM::WriteFileFromZCStMemObj(P(name), small), tl::eFMBusyErr);
    }
    EXPECT_EQ(tl::FM::WriteFileFromZCStMemObj(P(dir), small), tl::eFMIsAFolder);
    if (::geteuid() != 0) {
        ::chmod(name.c_str(), 0444);
        // Replacing a file by rename needs write permission in the folder only, and the folder has
        // it. The refusal must come from the mode of the file itself.
        EXPECT_EQ(tl::FM::WriteFileFromZCStMemObj(P(name), small), tl::eFMPermissionErr);
        EXPECT_EQ(tolva_test::ReadFile(name), bytes);
    }
}

TEST(Files, SparseFileBeyondFourGiBKeepsItsSize)
{
    std::string dir = tolva_test::MakeTempDir("sparse");
    // 5 GiB is 5368709120, above the 32-bit limit of 4294967296; cut to 32 bits it would read as
    // 1073741824. The ull suffix is needed because the shift would overflow an int.
    const std::uint64_t size = 5ull << 30;
    {
        tl::FM::ZCStFileCreate file(P(dir + "/big"), tl::eCreateAlways, tl::eReadWritePermition);
        ASSERT_TRUE(file.IsValid());
        ASSERT_EQ(file.SetFileSize(size), 0);
        // Setting the size also moves the cursor to the new end.
        EXPECT_EQ(file.GetCursor(), static_cast<long>(size));
        EXPECT_EQ(file.GetFileSize(), size);
        // Three bytes written at size - 3 end exactly at the size, so the file does not grow, and
        // -3 from the end returns to the same spot.
        ASSERT_EQ(file.SetCursor(static_cast<long>(size - 3), tl::eFromStart), 0);
        std::uint64_t written = 0;
        EXPECT_EQ(file.Write("end", 3, written), 0);
        ASSERT_EQ(file.SetCursor(-3, tl::eFromEnd), 0);
        char back[3];
        std::uint64_t got = 0;
        EXPECT_EQ(file.Read(back, 3, got), 0);
        EXPECT_EQ(std::string(back, got), "end");
    }
    std::uint64_t reported = 0;
    // The temporary path object lives until the end of the full expression, so its handle stays
    // valid during the call. Keeping the handle beyond this statement would leave it dangling.
    EXPECT_EQ(tl::FM::GetFileSizeFromPathRef(P(dir + "/big").GetPathRef(), reported), 0);
    EXPECT_EQ(reported, size);
    tl::Utils::ZCStMemObj memory;
    EXPECT_EQ(tl::FM::ReadFileToZCStMemObj(P(dir + "/big"), memory), tl::eFMFileSizeTooBig);
    EXPECT_EQ(memory.GetPtrSize(), 0u);
}

TEST(Files, DuplicateNeverCopiesAFileOntoItself)
{
    std::string dir = tolva_test::MakeTempDir("dup");
    tolva_test::WriteFile(dir + "/src", "source");
    ::chmod((dir + "/src").c_str(), 0751);
    ::link((dir + "/src").c_str(), (dir + "/hard").c_str());
    ::symlink((dir + "/src").c_str(), (dir + "/soft").c_str());
    ::mkdir((dir + "/sub").c_str(), 0755);
    ZCStPath src = P(dir + "/src");
    struct Case {
        std::string destination;
        tl::ZECreateFlags flags;
        int code;
    };
    // The rows name the source by equal text, by a detour through "..", by a second hard link and
    // by a symbolic link. Comparing texts would miss the last two. With eCreateNew, the fact that
    // the destination exists is reported ahead of its being the same file.
    const Case onItself[] = {
        {dir + "/src", tl::eCreateAlways, tl::eFMSamePath},
        {dir + "/sub/../src", tl::eOpenOrCreate, tl::eFMSamePath},
        {dir + "/hard", tl::eCreateAlways, tl::eFMSamePath},
        {dir + "/soft", tl::eOpenOrCreate, tl::eFMSamePath},
        {dir + "/soft", tl::eCreateNew, tl::eFMFileAllreadyExists},
    };
    for (const Case& c : onItself) {
        EXPECT_EQ(tl::FM::DuplicateFile(src, P(c.destination), c.flags), c.code) << c.destination;
        // Checked after each row, because emptying the destination before noticing that it is the
        // source would destroy the data.
        EXPECT_EQ(tolva_test::ReadFile(dir + "/src"), "source");
    }

    tolva_test::WriteFile(dir + "/old", "old contents");
    EXPECT_EQ(tl::FM::DuplicateFile(src, P(dir + "/old"), tl::eCreateNew), tl::eFMFileAllreadyExists);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/old"), "old contents");
    // The old text has 12 bytes and the source 6, so a copy that did not shorten the file would
    // leave a visible tail.
    EXPECT_EQ(tl::FM::DuplicateFile(src, P(dir + "/old"), tl::eCreateAlways), 0);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/old"), "source");
    EXPECT_EQ(tl::FM::DuplicateFile(src, P(dir + "/new"), tl::eCreateNew), 0);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/new"), "source");
    // The permissions come from the source; 0751 is unusual enough not to be mistaken for a
    // default.
    EXPECT_EQ(ModeOf(dir + "/new"), 0751u);

    EXPECT_EQ(tl::FM::DuplicateFile(P(dir + "/none"), P(dir + "/x"), tl::eCreateAlways), tl::eFMFileNotFound);
    EXPECT_EQ(tl::FM::DuplicateFile(P(dir + "/sub"), P(dir + "/x"), tl::eCreateAlways), tl::eFMIsNotAFile);
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0); // opening it to copy would wait for a writer
    EXPECT_EQ(tl::FM::DuplicateFile(P(dir + "/fifo"), P(dir + "/x"), tl::eCreateAlways), tl::eFMIsNotAFile);
    EXPECT_EQ(tl::FM::DuplicateFile(src, ZCStPath(), tl::eCreateAlways), tl::eMemNullPointer);
}

TEST(Files, MoveNeverReplaces)
{
    std::string dir = tolva_test::MakeTempDir("move");
    tolva_test::WriteFile(dir + "/a", "A");
    tolva_test::WriteFile(dir + "/b", "B");
    // A plain POSIX rename would silently replace the destination, so a refusal is needed here,
    // with both files left as they were.
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/a"), P(dir + "/b")), tl::eFMFileAllreadyExists);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/a"), "A");
    EXPECT_EQ(tolva_test::ReadFile(dir + "/b"), "B");
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/a"), P(dir + "/c")), 0);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/c"), "A");
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/a"), P(dir + "/d")), tl::eFMFileNotFound);
    // A null raw handle gives eMemNullPointer, while the invalid path objects below give
    // eFMIllegalPathRef.
    tl::ZTPathType* incomplete = nullptr;
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/c").GetPathRef(), incomplete), tl::eMemNullPointer);
    // Path objects that are not valid are destinations that are not valid.
    for (const char* text : {"", "relative/name", "c"}) {
        SCOPED_TRACE(text);
        // The code kept by the path object is not passed on: "relative/name" holds
        // eFMIncompletePath itself, yet the move answers eFMIllegalPathRef.
        EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/c"), tl::FM::ZCStPath(text)), tl::eFMIllegalPathRef);
        EXPECT_EQ(tolva_test::ReadFile(dir + "/c"), "A");
    }
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/c"), tl::FM::ZCStPath()), tl::eFMIllegalPathRef);
    // Folders move too.
    ::mkdir((dir + "/f").c_str(), 0755);
    EXPECT_EQ(tl::FM::MoveFileSystemObject(P(dir + "/f"), P(dir + "/g")), 0);
    EXPECT_TRUE(P(dir + "/g").IsFolder());
}

TEST(Files, FoldersDeletionTemporaryFilesAndLocks)
{
    std::string dir = tolva_test::MakeTempDir("folders");
    EXPECT_EQ(tl::FM::CreateFolder(P(dir + "/x/y/z")), 0);
    EXPECT_TRUE(P(dir + "/x/y/z").IsFolder());
    // Asking for a folder that already exists is a success, so callers need not test for it first.
    EXPECT_EQ(tl::FM::CreateFolder(P(dir + "/x/y/z")), 0);
    tolva_test::WriteFile(dir + "/x/file", "f");
    EXPECT_EQ(tl::FM::CreateFolder(P(dir + "/x/file")), tl::eFMIsNotAFolder);
    EXPECT_EQ(tl::FM::CreateFolder(P(dir + "/x/file/sub")), tl::eFMIsNotAFolder);
    EXPECT_EQ(tl::FM::CreateFolder(ZCStPath()), tl::eFMFileNotFound);

    EXPECT_EQ(tl::FM::DeleteFileSystemObject(P(dir + "/x")), tl::eFMFileNotEmpty);
    EXPECT_EQ(tl::FM::DeleteFileSystemObjectRecursively(P(dir + "/x")), 0);
    EXPECT_FALSE(P(dir + "/x").IsExist());
    // Deleting something that is not there gives eFMDeleteFailed and not eFMFileNotFound, in the
    // plain and in the recursive form.
    EXPECT_EQ(tl::FM::DeleteFileSystemObject(P(dir + "/x")), tl::eFMDeleteFailed);
    EXPECT_EQ(tl::FM::DeleteFileSystemObjectRecursively(P(dir + "/x")), tl::eFMDeleteFailed);
    EXPECT_EQ(tl::FM::DeleteFileSystemObject(ZCStPath()), tl::eMemNullPointer);

    tl::ZTOpenFileType* file = nullptr;
    ZCStPath first, second;
    // The folder tmp does not exist yet and is created along the way. The call returns the file
    // open for writing together with its path.
    ASSERT_EQ(tl::FM::CreateTempFile(P(dir + "/tmp"), file, first), 0);
    std::uint64_t written = 0;
    EXPECT_EQ(tl::FM::WriteToFile(file, "t", 1, written), 0);
    EXPECT_EQ(tl::FM::CloseFile(file), 0);
    ASSERT_EQ(tl::FM::CreateTempFile(file, second), 0);
    tl::FM::CloseFile(file);
    EXPECT_TRUE(first.GetLeaf().begins_with("ZS"));
    EXPECT_FALSE(first == second);
    EXPECT_EQ(ModeOf(first.c_str()), 0600u);
    // TMPDIR has to be set, since a string cannot be built from null, and has to be in normal form
    // without a trailing slash to match the stored path.
    EXPECT_EQ(std::string(second.GetParentDirectory().c_str()), std::string(std::getenv("TMPDIR")));

    bool locked = true;
    EXPECT_EQ(tl::FM::IsLocked(first, locked), 0);
    EXPECT_FALSE(locked);
    ::chmod(first.c_str(), 0444);
    EXPECT_EQ(tl::FM::IsLocked(first, locked), 0);
    // Locked means without write permission in the mode. That is expected for root as well, while
    // IsWritable is checked only for other users.
    EXPECT_TRUE(locked);
    EXPECT_TRUE(first.IsLocked());
    EXPECT_EQ(tl::FM::IsLocked(P(dir + "/none"), locked), tl::eFMFileNotFound);
    if (::geteuid() != 0) {
        EXPECT_FALSE(first.IsWritable());
    }
}
