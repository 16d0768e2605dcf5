#pragma once
// Inside the FM layer only: what a path reference holds and the helpers the
// path, file and folder units share.
#include "files/ZCStPath.h"
#include "foundation/ZUNoThrow.h"

#include <boost/filesystem/path.hpp>
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct ZTOpenFileType;

struct ZTPathType {
    boost::filesystem::path path; // complete and lexically normal
};

namespace FM {
namespace Detail {

// The longest path text the interfaces can carry without cutting it.
constexpr size_t kMaxPathText = 1023;

// "." dropped, a name followed by ".." removed with it, ".." at the root
// dropped (POSIX: "/.." is "/"), repeated and trailing separators removed.
std::string NormalizeLexically(const std::string& text);
inline bool IsCompleteText(const std::string& text)
{
    return !text.empty() && text[0] == '/';
}

// A new reference of an already normal text; 0, -1032, -1024 or -4009.
int MakeRef(const std::string& normalText, ZTPathType*& out);
inline const std::string& Text(const ZTPathType* ref)
{
    return ref->path.native();
}

// Names of a normal absolute text, root excluded.
std::vector<std::string> Names(const std::string& text);

// The table of filesystem errors; a 0 from it is -1 where the call must fail.
int MapError(const boost::system::error_code& ec);
inline int FailCode(int code)
{
    return code == 0 ? -1 : code;
}
int LastErrorCode(); // errno of the failed system call, mapped

// Inside a catch block: filesystem errors through the table above, a failed
// allocation -4001, anything else -1.
int CurrentExceptionCode() noexcept;
// Runs an entry point's body so that no exception leaves the layer.
template <class Body> int Guarded(Body&& body) noexcept
{
    return TOLVA_NAMESPACE::Detail::NoThrowCode(body, CurrentExceptionCode);
}
using TOLVA_NAMESPACE::Detail::NoThrow;

// Resolves the longest existing leading part of a normal complete text and
// appends the rest. Unlike boost's weakly_canonical it never compares paths,
// a comparison that cannot report a failed allocation.
int WeaklyCanonical(const std::string& text, std::string& out);

// Writes a whole file through a temporary sibling renamed over the target. A
// new file gets the mode (less the umask when asked), an existing one keeps its own.
int WriteFileFromBytes(const ZTPathType* path, const void* data, std::uint64_t size, unsigned newFileMode = 0644,
                       bool applyUmask = false);

// Opens a file whose bytes are read as data without waiting on it: a FIFO,
// device or socket is refused like a missing file (-1002), a folder with
// -1019. The descriptor is blocking again when it is handed out.
int OpenDataFileDescriptor(const char* text, int& fd);
// The same as a read-only open file reference, shared with other readers.
int OpenDataFile(const ZTPathType* path, ZTOpenFileType*& out);

} // namespace Detail
} // namespace FM
TOLVA_END_NAMESPACE
