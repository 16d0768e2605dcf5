#include "files/ZCStPath.h"

#include "files/ZCStFile.h"
#include "files/fm/FMPathRef.h"
#include "foundation/ZTErrName.h"

#include <boost/filesystem/exception.hpp>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace FM {

int ConvertFileSystemError(int e)
{
    switch (e) {
    case 0:
        return eNoErr;
    case EACCES:
    case EPERM:
    case EROFS:
        return eFMPermissionErr;
    case EIO:
        return eFMIOError;
    case ENOENT:
    case ENOTDIR:
        return eFMFileNotFound;
    case EBUSY:
    case EWOULDBLOCK:
    case ETXTBSY:
        return eFMBusyErr;
    case EEXIST:
        return eFMFileAllreadyExists;
    case ENOTEMPTY:
        return eFMFileNotEmpty;
    case EISDIR:
        return eFMIsAFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return eFMDiskFull;
    case ENOMEM:
        return eMemOutOfMemory;
    case ENAMETOOLONG:
        return eFMPathTooLong;
    default:
        return eGenericErr;
    }
}

namespace Detail {

std::vector<std::string> Names(const std::string& text)
{
    std::vector<std::string> names;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find('/', i);
        if (j == std::string::npos)
            j = text.size();
        if (j > i)
            names.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return names;
}

std::string NormalizeLexically(const std::string& text)
{
    const bool absolute = !text.empty() && text[0] == '/';
    std::vector<std::string> names;
    for (std::string& name : Names(text)) {
        if (name == "..") {
            if (!names.empty() && names.back() != "..")
                names.pop_back();
            else if (!absolute)
                names.push_back(name);
        } else if (name != ".") {
            names.push_back(std::move(name));
        }
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < names.size(); ++k) {
        if (k)
            out += '/';
        out += names[k];
    }
    return out;
}

int MakeRef(const std::string& normalText, ZTPathType*& out)
{
    out = nullptr;
    if (!IsCompleteText(normalText))
        return eFMIncompletePath;
    if (normalText.size() > kMaxPathText)
        return eFMPathTooLong;
    return Guarded([&] {
        out = new ZTPathType{boost::filesystem::path(normalText)};
        return eNoErr;
    });
}

int MapError(const boost::system::error_code& ec)
{
    if (!ec)
        return eNoErr;
    return ConvertFileSystemError(ec.default_error_condition().value());
}

int LastErrorCode()
{
    return FailCode(ConvertFileSystemError(errno));
}

int WeaklyCanonical(const std::string& text, std::string& out)
{
    std::string head = text, tail;
    for (;;) {
        if (std::unique_ptr<char, void (*)(void*)> real{::realpath(head.c_str(), nullptr), std::free}) {
            out = real.get();
            if (!tail.empty())
                out += (out == "/" ? "" : "/") + tail;
            return eNoErr;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return LastErrorCode();
        const size_t slash = head.rfind('/');
        if (slash == std::string::npos || head == "/")
            return eFMIncompletePath;
        tail = head.substr(slash + 1) + (tail.empty() ? "" : "/" + tail);
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

int CurrentExceptionCode() noexcept
{
    try {
        throw;
    } catch (const boost::filesystem::filesystem_error& e) {
        return FailCode(MapError(e.code()));
    } catch (...) {
        return TOLVA_NAMESPACE::Detail::CurrentExceptionCode();
    }
}

} // namespace Detail

using namespace Detail;

namespace {

// Views into the stored text: reading a path's parts allocates nothing.
std::string_view Leaf(std::string_view text)
{
    size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

// A leading dot starts no extension (".profile" has none).
size_t ExtensionDot(std::string_view leaf)
{
    size_t dot = leaf.rfind('.');
    return (dot == std::string_view::npos || dot == 0) ? std::string_view::npos : dot;
}

template <uint32_t N> const char* Put(ZCFixedString<N>& out, std::string_view text)
{
    out.assign(text.data(), static_cast<typename ZCFixedString<N>::size_type>(text.size()));
    return out.c_str();
}

bool LStat(const ZTPathType* ref, struct stat& st)
{
    return ref && ::lstat(Text(ref).c_str(), &st) == 0;
}
bool Stat(const ZTPathType* ref, struct stat& st)
{
    return ref && ::stat(Text(ref).c_str(), &st) == 0;
}

// The target of a symbolic link as a complete text (relative targets are
// taken from the link's folder). 0, -1033 for no link, or the error code.
int ReadLinkTarget(const ZTPathType* link, std::string& target)
{
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = ::readlink(Text(link).c_str(), buffer.data(), buffer.size());
    if (n < 0)
        return errno == EINVAL ? eFMIsNoAFileSystemLink : LastErrorCode();
    if (static_cast<size_t>(n) >= buffer.size())
        return eFMPathTooLong;
    target.assign(buffer.data(), static_cast<size_t>(n));
    if (target.empty())
        return eFMSymlinkBroken;
    if (target[0] != '/') {
        const std::string& own = Text(link);
        target = own.substr(0, own.rfind('/') + 1) + target;
    }
    return eNoErr;
}

} // namespace

int CreatePathRefFromString(const char* text, ZTPathType*& out)
{
    out = nullptr;
    if (!text)
        return eMemNullPointer;
    if (!*text)
        return eFMPathTooShort;
    ZCFixedString<1023> normal;
    if (int err = NormalizePathString(text, normal))
        return err;
    return Guarded([&] { return MakeRef(NormalizeLexically(normal.c_str()), out); });
}

int CreatePathRef(const ZTPathType* parent, const char* relative, ZTPathType*& out)
{
    if (!parent)
        return eMemNullPointer;
    int err = Guarded([&] {
        std::string joined = Text(parent);
        if (relative && *relative) {
            joined += '/';
            joined += relative;
        }
        std::string normal = NormalizeLexically(joined);
        if (!IsCompleteText(normal)) {
            if (out == parent)
                delete out;
            out = nullptr;
            return eFMIncompletePath;
        }
        if (normal.size() > kMaxPathText)
            return eFMPathTooLong; // the parent stays as it was
        if (out == parent)
            out->path = normal;
        else
            out = new ZTPathType{boost::filesystem::path(normal)};
        return eNoErr;
    });
    // On failure a parent changed in place stays as it was.
    if (err && out != parent)
        out = nullptr;
    return err;
}

int DisposePathRef(ZTPathType*& ref)
{
    delete ref;
    ref = nullptr;
    return eNoErr;
}

const char* GetPathAsString(const ZTPathType* ref, ZCFixedString<1023>& out)
{
    if (ref)
        Put(out, Text(ref));
    return out.c_str();
}

// On this system the native and the posix forms are the stored form: "/" is
// the separator and a complete path is already rooted at "/".
const char* GetNativePathAsString(const ZTPathType* ref, ZCFixedString<1023>& out)
{
    return Put(out, ref ? std::string_view(Text(ref)) : std::string_view());
}

const char* GetPathAsPosixString(const ZTPathType* ref, ZCFixedString<1023>& out)
{
    return Put(out, ref ? std::string_view(Text(ref)) : std::string_view());
}

const char* GetLeaf(const ZTPathType* ref, ZCFixedString<255>& out)
{
    return Put(out, ref ? Leaf(Text(ref)) : std::string_view());
}

const char* GetBase(const ZTPathType* ref, ZCFixedString<255>& out)
{
    if (!ref)
        return Put(out, std::string_view());
    std::string_view leaf = Leaf(Text(ref));
    size_t dot = ExtensionDot(leaf);
    return Put(out, dot == std::string_view::npos ? leaf : leaf.substr(0, dot));
}

const char* GetExtension(const ZTPathType* ref, ZCFixedString<255>& out)
{
    if (!ref)
        return Put(out, std::string_view());
    std::string_view leaf = Leaf(Text(ref));
    size_t dot = ExtensionDot(leaf);
    return Put(out, dot == std::string_view::npos ? std::string_view() : leaf.substr(dot + 1));
}

const char* GetParentDirectory(const ZTPathType* ref, ZCFixedString<255>& out)
{
    if (!ref || Text(ref) == "/")
        return Put(out, std::string_view());
    std::string_view text = Text(ref);
    size_t slash = text.rfind('/');
    return Put(out, slash == 0 ? std::string_view("/") : text.substr(0, slash));
}

int GetRelativeDifference(const ZTPathType* from, const ZTPathType* to, ZCFixedString<1023>& out)
{
    out.clear();
    if (!from || !to)
        return eMemNullPointer;
    return Guarded([&] {
        std::vector<std::string> a = Names(Text(from));
        std::vector<std::string> b = Names(Text(to));
        size_t common = 0;
        while (common < a.size() && common < b.size() && a[common] == b[common])
            ++common;
        std::string text;
        for (size_t i = common; i < a.size(); ++i)
            text += "../";
        for (size_t i = common; i < b.size(); ++i) {
            if (i > common)
                text += '/';
            text += b[i];
        }
        Put(out, text);
        return eNoErr;
    });
}

bool IsValid(const ZTPathType* ref)
{
    return ref && IsCompleteText(Text(ref));
}

bool IsSamePath(const ZTPathType* a, const ZTPathType* b)
{
    // Both texts are normal, so equal names are equal texts.
    return a && b && Text(a) == Text(b);
}

bool IsSameFile(const ZTPathType* a, const ZTPathType* b)
{
    struct stat sa, sb;
    return Stat(a, sa) && Stat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DoesFileExist(const ZTPathType* ref)
{
    struct stat st;
    return Stat(ref, st);
}

bool IsFile(const ZTPathType* ref)
{
    struct stat st;
    return IsValid(ref) && DoesFileExist(ref) && LStat(ref, st) && !S_ISDIR(st.st_mode);
}

bool IsFolder(const ZTPathType* ref)
{
    struct stat st;
    return IsValid(ref) && LStat(ref, st) && S_ISDIR(st.st_mode);
}

bool IsSameExtension(const char* a, const char* b)
{
    ZCFixedString<15> x(a ? a : ""), y(b ? b : "");
    x.to_lower();
    y.to_lower();
    return x.compare(y) == 0;
}

int NormalizePathString(const char* text, ZCFixedString<1023>& out)
{
    out.clear();
    if (!text)
        return eMemNullPointer;
    // A longer text would be cut and then name another file.
    if (std::strlen(text) > kMaxPathText)
        return eFMPathTooLong;
    // No short names to expand here: the text stands as given.
    out.assign(text);
    return eNoErr;
}

int UnNormalizePathString(ZCFixedString<1023>& text)
{
    if (text.begins_with("\\\\?\\"))
        text.erase(0, 4);
    if (text.begins_with("//?/"))
        text.erase(0, 4);
    return eNoErr;
}

bool IsWinShortcut(const ZTPathType* ref)
{
    struct stat st;
    return IsValid(ref) && LStat(ref, st) && S_ISLNK(st.st_mode) && DoesFileExist(ref) && NoThrow(false, [&] {
               std::string target;
               return ReadLinkTarget(ref, target) == eNoErr;
           });
}

bool IsFileSystemLink(const ZTPathType* ref)
{
    return IsWinShortcut(ref);
}

int ResolveWinShortcut(const ZTPathType* shortcut, ZTPathType*& out)
{
    out = nullptr;
    if (!IsValid(shortcut))
        return eFMIllegalPathRef;
    struct stat st;
    if (!LStat(shortcut, st))
        return errno == ENOENT ? eFMFileNotFound : LastErrorCode();
    return Guarded([&] {
        std::string target;
        if (int err = ReadLinkTarget(shortcut, target))
            return err;
        return CreatePathRefFromString(target.c_str(), out);
    });
}

int ResolveFileSystemLink(const ZTPathType* ref, ZTPathType*& out)
{
    out = nullptr;
    if (!IsWinShortcut(ref))
        return eFMIsNoAFileSystemLink;
    return ResolveWinShortcut(ref, out);
}

int CreateFileSystemLink(const ZTPathType* target, std::uint32_t, ZTPathType*& shortcut)
{
    if (!IsValid(target) || !IsValid(shortcut))
        return eFMIllegalPathRef;
    const std::string& where = Text(shortcut);
    if (::symlink(Text(target).c_str(), where.c_str()) == 0)
        return eNoErr;
    if (errno != EEXIST)
        return LastErrorCode();
    // Saving a shortcut again replaces the old one; anything else stays.
    struct stat st;
    if (!LStat(shortcut, st) || !S_ISLNK(st.st_mode))
        return eFMFileAllreadyExists;
    return Guarded([&] {
        static std::atomic<unsigned> counter{0};
        std::string temporary = where.substr(0, where.rfind('/') + 1) + ".ZSlink-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++counter);
        ::unlink(temporary.c_str());
        if (::symlink(Text(target).c_str(), temporary.c_str()) != 0)
            return LastErrorCode();
        if (::rename(temporary.c_str(), where.c_str()) != 0) {
            int err = LastErrorCode();
            ::unlink(temporary.c_str());
            return err;
        }
        return eNoErr;
    });
}

int CreatePathRefToCacheFile(const ZTPathType* ref, ZTPathType*& out)
{
    if (!IsValid(ref)) {
        if (out != ref)
            out = nullptr;
        return eFMIllegalPathRef;
    }
    const char* mirror = Text(ref).c_str(); // the posix form
    ZTPathType* cache = nullptr;
    if (int err = CreateSystemFolderPathRef(eUserDomain, eTolvaCacheFolder, cache)) {
        if (out != ref)
            out = nullptr;
        return err;
    }
    ZTPathType* result = nullptr;
    int err = CreatePathRef(cache, mirror + 1, result);
    DisposePathRef(cache);
    if (err) {
        if (out != ref)
            out = nullptr;
        return err;
    }
    if (out == ref)
        delete out;
    out = result;
    return eNoErr;
}

int GetFileSizeFromPathRef(const ZTPathType* ref, std::uint64_t& size)
{
    size = 0;
    struct stat st;
    if (!IsValid(ref) || !Stat(ref, st) || S_ISDIR(st.st_mode))
        return eFMIsNotAFile;
    size = static_cast<std::uint64_t>(st.st_size);
    return eNoErr;
}

int GetFileLastWriteTimeFromPathRef(const ZTPathType* ref, std::int64_t& seconds)
{
    seconds = 0;
    if (!ref)
        return eMemNullPointer;
    struct stat st;
    if (!Stat(ref, st))
        return LastErrorCode();
    seconds = static_cast<std::int64_t>(st.st_mtime);
    return eNoErr;
}

// ---------------------------------------------------------------------------

namespace {

template <uint32_t N>
ZCFixedString<N> Element(const char* (*get)(const ZTPathType*, ZCFixedString<N>&), const ZTPathType* ref)
{
    ZCFixedString<N> out;
    get(ref, out);
    return out;
}

} // namespace

ZCStPath::ZCStPath() : ZUValidatable(eFMIllegalPathRef) {}

ZCStPath::ZCStPath(const char* text) : ZUValidatable(eFMIllegalPathRef)
{
    if (!text || !*text)
        return;
    SetError(CreatePathRefFromString(text, m_Ref));
    Refresh();
}

ZCStPath::ZCStPath(const ZCStPath& parent, const char* relative) : ZUValidatable(eFMIllegalPathRef)
{
    if (!parent.IsValid())
        return;
    SetError(CreatePathRef(parent.m_Ref, relative, m_Ref));
    Refresh();
}

ZCStPath::ZCStPath(const ZTPathType* parent, const char* relative) : ZUValidatable(eFMIllegalPathRef)
{
    if (!FM::IsValid(parent))
        return;
    SetError(CreatePathRef(parent, relative, m_Ref));
    Refresh();
}

ZCStPath::ZCStPath(ZEFoldersDomain domain, ZESystemFolders kind) : ZUValidatable(eFMIllegalPathRef)
{
    SetError(CreateSystemFolderPathRef(domain, kind, m_Ref));
    Refresh();
}

ZCStPath::ZCStPath(ZCStPath&& other) noexcept
    : ZUValidatable(other.GetError()), m_Ref(other.m_Ref), m_Text(other.m_Text)
{
    other.m_Ref = nullptr;
    other.Reset();
}

ZCStPath::~ZCStPath()
{
    Reset();
}

void ZCStPath::Reset()
{
    DisposePathRef(m_Ref);
    SetError(eFMIllegalPathRef);
    m_Text.clear();
}

void ZCStPath::Refresh()
{
    m_Text.clear();
    if (m_Ref)
        GetPathAsString(m_Ref, m_Text);
}

ZCStPath& ZCStPath::operator=(const ZCStPath& other)
{
    return *this = other.m_Ref;
}

ZCStPath& ZCStPath::operator=(const ZTPathType* ref)
{
    if (IsSamePath(m_Ref, ref))
        return *this;
    Reset();
    if (ref) {
        SetError(CreatePathRef(ref, "", m_Ref));
        Refresh();
    }
    return *this;
}

ZCStPath& ZCStPath::operator=(ZCStPath&& other) noexcept
{
    if (this == &other)
        return *this;
    Reset();
    m_Ref = other.m_Ref;
    m_Text = other.m_Text;
    SetError(other.GetError());
    other.m_Ref = nullptr;
    other.Reset();
    return *this;
}

void ZCStPath::TakeOver(ZTPathType* ref)
{
    if (ref == m_Ref)
        return;
    Reset();
    m_Ref = ref;
    if (FM::IsValid(m_Ref))
        SetError(eNoErr);
    Refresh();
}

ZTPathType* ZCStPath::CreatePathRefCopy() const
{
    ZTPathType* copy = nullptr;
    if (m_Ref)
        CreatePathRef(m_Ref, "", copy);
    return copy;
}

void ZCStPath::Clear()
{
    Reset();
}

int ZCStPath::Append(const char* relative)
{
    if (!m_Ref) {
        SetError(eFMIllegalPathRef);
        return eFMIllegalPathRef;
    }
    int err = CreatePathRef(m_Ref, relative, m_Ref);
    SetError(err);
    Refresh();
    return err;
}

int ZCStPath::ExtendLeafName(const char* suffix)
{
    if (!m_Ref) {
        SetError(eFMIllegalPathRef);
        return eFMIllegalPathRef;
    }
    int err = Guarded([&] {
        std::string name = "../" + std::string(Leaf(Text(m_Ref))) + (suffix ? suffix : "");
        return Append(name.c_str());
    });
    SetError(err);
    return err;
}

int ZCStPath::ResolveFileSystemLink()
{
    if (!m_Ref) {
        SetError(eFMIllegalPathRef);
        return eFMIllegalPathRef;
    }
    if (!FM::IsWinShortcut(m_Ref))
        return GetError();
    ZTPathType* target = nullptr;
    int err = ResolveWinShortcut(m_Ref, target);
    if (err) {
        SetError(err);
        return err;
    }
    TakeOver(target);
    return GetError();
}

ZCFixedString<1023> ZCStPath::GetPathString() const
{
    return Element<1023>(GetPathAsString, m_Ref);
}
ZCFixedString<1023> ZCStPath::GetNativePathString() const
{
    return Element<1023>(GetNativePathAsString, m_Ref);
}
ZCFixedString<1023> ZCStPath::GetPosixPathString() const
{
    return Element<1023>(GetPathAsPosixString, m_Ref);
}
ZCFixedString<255> ZCStPath::GetLeaf() const
{
    return Element<255>(FM::GetLeaf, m_Ref);
}
ZCFixedString<255> ZCStPath::GetBase() const
{
    return Element<255>(FM::GetBase, m_Ref);
}
ZCFixedString<255> ZCStPath::GetExtension() const
{
    return Element<255>(FM::GetExtension, m_Ref);
}
ZCFixedString<255> ZCStPath::GetParentDirectory() const
{
    return Element<255>(FM::GetParentDirectory, m_Ref);
}

ZCFixedString<1023> ZCStPath::GetRelativeDifference(const ZCStPath& other) const
{
    return GetRelativeDifference(other.m_Ref);
}

ZCFixedString<1023> ZCStPath::GetRelativeDifference(const ZTPathType* other) const
{
    ZCFixedString<1023> out;
    FM::GetRelativeDifference(m_Ref, other, out);
    return out;
}

void ZCStPath::SplitPath(std::vector<ZCFixedString<255>>& elements) const
{
    if (!m_Ref)
        return;
    int err = Guarded([&] {
        elements.emplace_back("/");
        for (const std::string& name : Names(Text(m_Ref)))
            elements.emplace_back(name.c_str());
        return eNoErr;
    });
    if (err)
        SetError(err);
}

ZCFixedString<1023> ZCStPath::GetStringFromPathToLevel(unsigned n) const
{
    ZCFixedString<1023> out;
    if (!m_Ref || n == 0)
        return out;
    int err = Guarded([&] {
        std::vector<std::string> names = Names(Text(m_Ref));
        size_t first = n >= names.size() ? 0 : names.size() - n;
        for (size_t i = first; i < names.size(); ++i) {
            if (i > first)
                out.append("_");
            out.append(names[i].c_str());
        }
        return eNoErr;
    });
    if (err) {
        out.clear();
        SetError(err);
    }
    return out;
}

bool ZCStPath::IsValidSelf() const
{
    if (FM::IsValid(m_Ref))
        return true;
    SetError(eFMIllegalPathRef);
    return false;
}

bool ZCStPath::IsExist() const
{
    return IsValid() && DoesFileExist(m_Ref);
}

// A shortcut counts only when resolving, and then its target is tested.
bool ZCStPath::TestResolved(bool resolve, bool (*test)(const ZTPathType*)) const
{
    if (!FM::IsWinShortcut(m_Ref))
        return test(m_Ref);
    if (!resolve)
        return false;
    ZTPathType* target = nullptr;
    bool answer = ResolveWinShortcut(m_Ref, target) == eNoErr && test(target);
    DisposePathRef(target);
    return answer;
}

bool ZCStPath::IsFile(bool resolve) const
{
    return TestResolved(resolve, FM::IsFile);
}
bool ZCStPath::IsFolder(bool resolve) const
{
    return TestResolved(resolve, FM::IsFolder);
}

bool ZCStPath::IsFileSystemLink() const
{
    return FM::IsFileSystemLink(m_Ref);
}

bool ZCStPath::IsLocked() const
{
    bool locked = false;
    return FM::IsLocked(m_Ref, locked) == eNoErr && locked;
}

bool ZCStPath::IsWritable() const
{
    return FM::IsWritable(m_Ref);
}

std::uint64_t ZCStPath::GetFileSize() const
{
    std::uint64_t size = 0;
    SetError(GetFileSizeFromPathRef(m_Ref, size));
    return size;
}

std::int64_t ZCStPath::GetFileLastWriteTime() const
{
    std::int64_t seconds = 0;
    SetError(GetFileLastWriteTimeFromPathRef(m_Ref, seconds));
    return seconds;
}

bool ZCStPath::operator==(const ZCStPath& other) const
{
    return IsSamePath(m_Ref, other.m_Ref);
}
bool ZCStPath::operator==(const ZTPathType* ref) const
{
    return IsSamePath(m_Ref, ref);
}
bool operator==(const ZTPathType* ref, const ZCStPath& path)
{
    return path == ref;
}

bool operator<(const ZCStPath& a, const ZCStPath& b)
{
    return a.GetNativePathString() < b.GetNativePathString();
}

ZCStCachePath::ZCStCachePath(const ZCStPath& path) : ZCStPath(path)
{
    // The copy's own failure stays the code (IsValid would replace it).
    if (GetError() != eNoErr || !IsValid())
        return;
    ZTPathType* ref = nullptr;
    if (int err = CreatePathRefToCacheFile(GetPathRef(), ref)) {
        SetError(err);
        return;
    }
    TakeOver(ref);
}

ZCStCachePath::ZCStCachePath(const ZCStCachePath& other) : ZCStPath(other) {}

ZCStCachePath::~ZCStCachePath() = default;

} // namespace FM
TOLVA_END_NAMESPACE
