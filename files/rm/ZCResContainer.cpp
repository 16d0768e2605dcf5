/*
 * Finds, reads, lists, writes and deletes resources keyed by type, id and variant, held either in
 * a bundle's resources folder or in a native module's resource table. A description object first
 * turns a path or a loaded module into a container path and a kind, and a factory picks the
 * container class from that kind. Bundle lookups try descriptor-based opens that follow no link,
 * and hand over to a path-based road when links, redirections or archives are involved. A bundle
 * reads its configuration on construction, because the extension and redirection maps shape later
 * file names. Failures are mostly codes, but memory shortage may be thrown to the caller's guard.
 */
#include "files/ZCResContainer.h"

#include "files/FMBundles.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStFileReadFromZip.h"
#include "files/ZCStFolderIterator.h"
#include "files/fm/FMPathRef.h"
#include "files/rm/RMInternal.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformBundleLayout.h"
#include "platform/PlatformModuleResources.h"
#include "platform/PlatformModules.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <yaml-cpp/yaml.h>

TOLVA_BEGIN_NAMESPACE
namespace {

// Answers both for a module whose file is not three levels below a ".bundle" folder and for a
// bundle path that does not lead to a real folder.
constexpr int kNotInBundle = -2008;
constexpr int kInvalidHandle = -2013;

std::string Upper(const char* text)
{
    std::string s = text ? text : "";
    // The inner cast matters where char is signed: toupper accepts no negative value other than
    // EOF, and bytes above 127 would arrive as negative.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file of a loaded module; an empty path when the loader does not know it.
FM::ZCStPath ModuleFile(ZTNativeDLLRefType* module)
{
    // The guard's code is dropped, so a caller learns of a failure from the validity of the
    // returned path.
    FM::ZCStPath file;
    Detail::NoThrowCode([&] {
        std::string text;
        if (Platform::ModuleFilePath(module, text))
            file = FM::ZCStPath(text.c_str());
        return eNoErr;
    });
    return file;
}

// Key texts become path elements: nothing that can leave the type's folder.
bool IsSafeKeyText(const char* text)
{
    // Null counts as empty and passes. The dots are looked for anywhere, so "a..b" is refused as
    // well as "../a".
    const std::string s = text ? text : "";
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos && s.find("..") == std::string::npos &&
           s.find(':') == std::string::npos;
}

// A configured extension is appended to ids: it may not climb or name folders.
bool IsSafeExtension(const char* ext)
{
    // The argument must not be null. An empty extension passes, which is the case of a type
    // without a configured one.
    return !std::strchr(ext, '/') && !std::strchr(ext, '\\') && !std::strstr(ext, "..");
}

bool IsSafeKey(const ZCResKey& key)
{
    // Only the type must be non-empty, as it names the folder; an empty id or variant is accepted
    // here.
    return key.m_type.size() > 0 && IsSafeKeyText(key.m_type.c_str()) && IsSafeKeyText(key.m_id.c_str()) &&
           IsSafeKeyText(key.m_variant.c_str());
}

template <std::uint32_t N>
void SortUniqueAppend(std::vector<ZCFixedString<N>>& found, std::vector<ZCFixedString<N>>& out)
{
    // Sorting has to come first because unique drops only equal neighbours. What out already holds
    // is neither sorted nor compared: found {b, a, b} appended to out {b} gives {b, a, b}.
    std::sort(found.begin(), found.end(), [](const ZCFixedString<N>& a, const ZCFixedString<N>& b) { return a < b; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const ZCFixedString<N>& a, const ZCFixedString<N>& b) { return a.compare(b) == 0; }),
                found.end());
    out.insert(out.end(), found.begin(), found.end());
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test guards the subtraction, which would wrap for a text shorter than the suffix.
    // An empty suffix matches any text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WithoutLastExtension(const std::string& leaf)
{
    // Only the last dot counts, so "a.b.txt" becomes "a.b". A dot in first place starts a name and
    // not an extension, so ".hidden" stays whole.
    const size_t dot = leaf.rfind('.');
    return dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}

// ---------------------------------------------------------------- below a folder

// Whether the kernel has openat2; without it names are opened one by one.
std::atomic<bool> g_NoOpenat2{false};

// Must wrap the system call directly, since any other call in between could change errno.
int Opened(long fd)
{
    return fd >= 0 ? static_cast<int>(fd) : -errno;
}

// The last name of rel and, through dir, the folder that holds it: every
// folder on the way opened without following a link. Answers the folder's
// descriptor (owned when it is not the given one) or -errno.
int FolderOf(int folder, const char* rel, const char*& last)
{
    int current = folder;
    // The result points into rel, so rel must outlive the use of last.
    last = rel;
    // For "a/b/c" this opens "a", then "b" below it, and ends with the descriptor of "b" and last
    // at "c". A name without a slash never enters the loop and answers the given folder itself.
    for (const char* slash = std::strchr(last, '/'); slash != nullptr; slash = std::strchr(last, '/')) {
        const std::string name(last, slash);
        int next = Opened(::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // With O_DIRECTORY a link answers as no folder: tell them apart.
        struct stat st;
        if (next == -ENOTDIR && ::fstatat(current, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            next = -ELOOP;
        // The previous step's descriptor is finished with whether or not the next open succeeded.
        // The caller's own folder is spared, and the error is already kept in next, so close
        // cannot spoil it.
        if (current != folder)
            ::close(current);
        if (next < 0)
            return next;
        current = next;
        last = slash + 1;
    }
    return current;
}

// Opens rel (names joined by "/", none of them "..") below the folder,
// following no link anywhere on the way: the descriptor, or -errno (ELOOP
// for a link).
int OpenBelowFolder(int folder, const char* rel, int flags)
{
    flags |= O_CLOEXEC;
    // Relaxed order is enough because the flag guards no other data; a thread that still sees the
    // old value merely gets ENOSYS once more.
    if (!g_NoOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how;
        // The kernel rejects a request whose unused fields are not zero, and mode must be zero
        // when no file is created.
        std::memset(&how, 0, sizeof how);
        how.flags = static_cast<uint64_t>(flags);
        // RESOLVE_BENEATH makes the kernel refuse an absolute name or a climb above the folder,
        // and the other two refuse links at every element, not just the last.
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
        long fd;
        do
            fd = ::syscall(SYS_openat2, folder, rel, &how, sizeof how);
        while (fd < 0 && errno == EINTR);
        // Only ENOSYS leads on to the slower way. Every other failure is the kernel's verdict on
        // the name and is returned as it is.
        if (fd >= 0 || errno != ENOSYS)
            return Opened(fd);
        // Remembered for the whole process, so later opens skip the call that cannot succeed.
        g_NoOpenat2.store(true, std::memory_order_relaxed);
    }
    const char* last = nullptr;
    // The walk gives the same no-link rule by hand: FolderOf checks the folders, and the code
    // below checks the last name.
    const int holder = FolderOf(folder, rel, last);
    if (holder < 0)
        return holder;
    int fd;
    if (flags & O_PATH) {
        // O_PATH with O_NOFOLLOW would open a link itself.
        struct stat st;
        fd = ::fstatat(holder, last, &st, AT_SYMLINK_NOFOLLOW) != 0 ? -errno
             : S_ISLNK(st.st_mode)                                  ? -ELOOP
                                                                    : Opened(::openat(holder, last, flags));
    } else {
        // O_NOFOLLOW makes a link in last place fail with ELOOP, the same code openat2 gives.
        fd = Opened(::openat(holder, last, flags | O_NOFOLLOW));
    }
    // The holder is owned here only when FolderOf had to open it; for a single name it is the
    // caller's folder and must stay open.
    if (holder != folder)
        ::close(holder);
    return fd;
}

// The whole regular file of an open descriptor; its size from fstat.
int ReadDescriptor(int fd, const struct stat& st, Utils::ZCStMemObj& data)
{
    using Size = decltype(data.GetPtrSize());
    // The caller's st must come from this same descriptor, which must stand at its start, as the
    // size and the read position are both taken on trust.
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // Compared in 64 bits with the largest value the block's size type can hold, before the cast
    // below could cut the size.
    if (size > std::numeric_limits<Size>::max())
        return eFMFileSizeTooBig;
    if (int err = data.ResizePtr(static_cast<Size>(size)))
        return err;
    // Has to precede the test for an empty block, or an empty file would be reported as a failed
    // allocation.
    if (size == 0)
        return eNoErr;
    if (data.Empty())
        return eMemNewFailed;
    // One read may give less than asked for: with 100 bytes wanted, 60 may come first and the next
    // round asks for 40 at offset 60.
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data.GetPtr() + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The error is fetched before the resize, which could itself change errno.
            const int err = FM::Detail::LastErrorCode();
            data.ResizePtr(static_cast<Size>(done));
            return err;
        }
        // End of file before the measured size means the file shrank after fstat. The block is
        // then cut to what was read, so 40 of 100 bytes give a block of 40 and no error; bytes
        // added after fstat are not read.
        if (n == 0)
            break;
        done += static_cast<uint64_t>(n);
    }
    if (done < size)
        data.ResizePtr(static_cast<Size>(done));
    return eNoErr;
}

} // namespace

namespace RM {
namespace Internal {
void SetFolderOpensNameByName(bool nameByName)
{
    // True sends later opens through FolderOf even where the kernel has openat2; false lets
    // openat2 be tried again.
    g_NoOpenat2.store(nameByName, std::memory_order_relaxed);
}
} // namespace Internal
} // namespace RM

namespace {

// Container methods run inside the manager's guard: a path that could not be
// made for want of memory is raised again rather than taken for a missing file.
template <class Path> Path& Made(Path& path)
{
    // Other errors stay in the path for the caller to test. The reference is handed back so that
    // the check can be wrapped around an assignment or the start of a further call.
    if (path.GetError() == eMemNewFailed)
        throw std::bad_alloc();
    return path;
}

} // namespace

// ---------------------------------------------------------------- description

bool ZCResContainerInfo::IsNativeModuleFile(const FM::ZCStPath& path)
{
    // The file must exist; a fitting name alone is not enough. The extension is compared without
    // regard to case, so "X.DLL" counts.
    if (!path.IsValid() || !path.IsFile(false))
        return false;
    const ZCFixedString<255> ext = path.GetExtension();
    for (const char* known : {"so", "dll", "exe", "vst3", "dpm", "aaxplugin"})
        if (ext.case_insensitive_compare(known) == 0)
            return true;
    return false;
}

// The extension decides first. Without "bundle" the path must be an existing module file; with it,
// the flag eNativeModuleOfBundle chooses between the resources folder and the module inside.
// Whether the bundle folder exists is left to the bundle container's constructor.
ZCResContainerInfo::ZCResContainerInfo(const FM::ZCStPath& path, unsigned flags, int permission)
    : ZUValidatable(eRMInvalidResContainer), m_requestedPath(path), m_flags(flags), m_permission(permission)
{
    SetError(Detail::NoThrowCode(
        [&] {
            // The member was copied in the initialiser list, where a shortage of memory could only
            // be stored in the path; it is raised here inside the guard.
            Made(m_requestedPath);
            int code = eNoErr;
            // A path can be invalid without giving a code of its own, in which case the general
            // one stands in, so the object never ends up invalid with eNoErr.
            if (!path.IsValid(code))
                return code != eNoErr ? code : eFMIllegalPathRef;
            if (!FM::IsSameExtension(path.GetExtension().c_str(), "bundle")) {
                if (!IsNativeModuleFile(path))
                    return eRMInvalidNativeResContainer;
                Made(m_containerPath = path);
                m_kind = eKindNativeModule;
                return eNoErr;
            }
            Made(m_bundlePath = path);
            if (!(flags & eNativeModuleOfBundle)) {
                // For "/x/Foo.bundle" this is "/x/Foo.bundle/Contents/Resources". The kind is set
                // only once the path is good.
                m_containerPath = FM::ZCStPath(path, "Contents/Resources");
                code = m_containerPath.GetError();
                if (code != eNoErr)
                    return code;
                m_kind = eKindBundle;
            } else {
                m_containerPath = FM::ZCStPath(path, "Contents");
                m_containerPath.Append(Platform::kBundleNativeCodeFolder);
                // The module is expected to carry the bundle's base name followed by the
                // platform's module suffix.
                const ZCFixedString<255> leaf(path.GetBase().c_str(), Platform::kNativeModuleSuffix);
                code = m_containerPath.Append(leaf.c_str());
                if (code != eNoErr)
                    return code;
                m_kind = eKindNativeModule;
            }
            return eNoErr;
        },
        RM::Internal::RaisedDescriptionCode));
}

ZCResContainerInfo::ZCResContainerInfo(ZTNativeDLLRefType* module, unsigned flags)
    : ZUValidatable(eRMInvalidResContainer), m_flags(flags), m_permission(0), m_module(module)
{
    const FM::ZCStPath file = ModuleFile(module);
    int code = eNoErr;
    // A null module answers eMemNullPointer; a module whose file is unknown answers the path's
    // code, or the general one if the path has none.
    if (!module || !file.IsValid(code)) {
        SetError(module ? (code != eNoErr ? code : eFMIllegalPathRef) : eMemNullPointer);
        return;
    }
    m_requestedPath = file;
    // With this flag the module's own file is the container, so it need not lie in any bundle.
    if (flags & eNativeModuleOfBundle) {
        m_containerPath = file;
        m_kind = eKindNativeModule;
        SetError(m_requestedPath.GetError() != eNoErr ? m_requestedPath.GetError() : m_containerPath.GetError());
        return;
    }
    // The module lies in the native-code folder inside the bundle's "Contents".
    m_bundlePath = FM::ZCStPath(file, "../../..");
    // "/x/Foo.bundle/Contents/<native folder>/Foo.so" climbs to "/x/Foo.bundle": the three steps
    // drop the file, the native-code folder and "Contents". Memory failure is sorted out before
    // the test below, which would otherwise report it as a module outside a bundle.
    for (const FM::ZCStPath* made : {&m_requestedPath, &m_bundlePath})
        if (made->GetError() == eMemNewFailed) {
            SetError(eMemNewFailed);
            return;
        }
    if (!m_bundlePath.IsValid() || !FM::IsSameExtension(m_bundlePath.GetExtension().c_str(), "bundle")) {
        SetError(kNotInBundle);
        return;
    }
    m_containerPath = FM::ZCStPath(m_bundlePath, "Contents/Resources");
    code = m_containerPath.GetError();
    if (code != eNoErr) {
        SetError(code);
        return;
    }
    m_kind = eKindBundle;
    SetError(eNoErr);
}

ZCResContainerInfo::~ZCResContainerInfo() = default;

// ---------------------------------------------------------------- base

ZCResContainer_Base::ZCResContainer_Base(const ZCResContainerInfo& info) : ZCResContainerInfo(info)
{
    m_lock.init();
}

ZCResContainer_Base::~ZCResContainer_Base()
{
    // Disposal comes while the lock still stands. The derived part is already destroyed at this
    // point, so a virtual call made from here reaches only the base class's version.
    RM::Internal::DisposeAllLoaded(*this);
    m_lock.uninit();
}

ZTResContainerType* ZCResContainer_Base::Handle()
{
    // The handle is the object's own address and owns nothing, so it is good only as long as the
    // container lives. FromHandle reverses the cast without any check.
    return reinterpret_cast<ZTResContainerType*>(this);
}

ZCResContainer_Base* ZCResContainer_Base::FromHandle(ZTResContainerType* handle)
{
    return reinterpret_cast<ZCResContainer_Base*>(handle);
}

ZCResContainer_Base* ZCResContainer_Base::Make(const ZCResContainerInfo& info)
{
    // The caller owns the result. Null means an unknown kind or a constructor that threw. A
    // returned container may still be invalid, because the constructors store their failures in
    // the object's error.
    return Detail::NoThrow<ZCResContainer_Base*>(nullptr, [&]() -> ZCResContainer_Base* {
        switch (info.GetKind()) {
        case eKindBundle:
            return new ZCResContainer_Bundle(info);
        case eKindNativeModule:
            return new ZCResContainer_dll(info);
        default:
            return nullptr;
        }
    });
}

int ZCResContainer_Base::GetRawResSize(const ZCResKey&, unsigned& size)
{
    size = 0;
    return eNotImplemented;
}

int ZCResContainer_Base::GetRawResourceData(const ZCResKey&, Utils::ZCStMemObj&)
{
    return eNotImplemented;
}

int ZCResContainer_Base::GetHMODULE(ZTNativeDLLRefType*& module) const
{
    // The out parameter is written even when the answer is an error, and is then null.
    module = m_module;
    return module ? eNoErr : eRMInvalidNativeResContainer;
}

// ---------------------------------------------------------------- native module

ZCResContainer_dll::ZCResContainer_dll(const ZCResContainerInfo& info)
    : ZCResContainer_Base(info), m_table(std::make_unique<Platform::ModuleResourceTable>())
{
    // The resources are read from the module file; nothing is loaded.
    SetError(m_table->Open(m_containerPath.GetNativePathString().c_str()));
}

ZCResContainer_dll::~ZCResContainer_dll() = default;

// The type is matched in upper case, so "png" finds "PNG", while the id goes to the table as it is
// written.
bool ZCResContainer_dll::DoesResourceExist(const ZCResKey& key)
{
    // Modules hold no variants.
    return key.m_variant.size() == 0 && m_table->Find(Upper(key.m_type.c_str()), key.m_id.c_str()) != nullptr;
}

FM::ZCStPath ZCResContainer_dll::GetContainerPath() const
{
    return m_containerPath;
}

// Each resource of a module lies in the module file itself, so any existing key gives the same
// path.
int ZCResContainer_dll::GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path)
{
    if (!DoesResourceExist(key))
        return eFMFileNotFound;
    path = m_containerPath;
    return path.GetError();
}

int ZCResContainer_dll::GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path)
{
    if (!DoesResourceExist(key) || !IsSafeKey(key))
        return eFMFileNotFound;
    // A name made up for display or comparison, not a file on disk: type "PNG" and id "12" in
    // "/x/Foo.so" give "/x/Foo.so/PNG/12". The key is checked above because its texts become path
    // elements here.
    path = FM::ZCStPath(m_containerPath, key.m_type.c_str());
    return path.Append(key.m_id.c_str());
}

int ZCResContainer_dll::GetResTypeList(std::vector<ZCFixedString<31>>& types)
{
    std::vector<ZCFixedString<31>> found;
    // Type names of 32 characters or more do not fit the result strings and are left out rather
    // than cut. Many entries share a type, hence the sort and merge below.
    for (const auto& e : m_table->Entries())
        if (e.type.size() < 32)
            found.emplace_back(e.type.c_str());
    SortUniqueAppend(found, types);
    return eNoErr;
}

int ZCResContainer_dll::GetResIDList(const char* type, std::vector<ZCFixedString<31>>& ids)
{
    const std::string wanted = Upper(type);
    // Entries with a text name are passed over, as this list holds numeric ids written out as
    // text. They keep the table's order and are not merged.
    for (const auto& e : m_table->Entries())
        if (!e.named && Upper(e.type.c_str()) == wanted)
            ids.emplace_back(static_cast<long long>(e.id));
    return eNoErr;
}

int ZCResContainer_dll::LoadResource(ZTResourceType& resource)
{
    // A key with a variant can never match, the same rule as in DoesResourceExist.
    const Platform::ModuleResourceEntry* e =
        resource.key.m_variant.size() ? nullptr
                                      : m_table->Find(Upper(resource.key.m_type.c_str()), resource.key.m_id.c_str());
    if (!e)
        return eRMResNotFound;
    // Cleared before the size test, so an empty resource succeeds with null data and size 0;
    // callers must not take null data for a failure.
    resource.data = nullptr;
    resource.size = 0;
    if (e->size == 0)
        return eNoErr;
    // The block passes to the resource with the assignment below and is not released here.
    ZTPtr block = Utils::NewZTPtrClear(e->size);
    if (!block)
        return eMemNullPointer;
    std::copy(m_table->Bytes(*e), m_table->Bytes(*e) + e->size, block);
    resource.data = block;
    resource.size = e->size;
    return eNoErr;
}

int ZCResContainer_dll::WriteIntoModule(ZTResourceType&)
{
    // Adding, updating and deleting all end here, and the permission is judged before the handle.
    if (m_permission == 0)
        return eFMPermissionErr;
    // No update session is opened for a module, so the handle is never valid.
    return m_updateHandle ? eNotImplemented : kInvalidHandle;
}

int ZCResContainer_dll::AddToStorage(ZTResourceType& r)
{
    return WriteIntoModule(r);
}
int ZCResContainer_dll::UpdateInStorage(ZTResourceType& r)
{
    return WriteIntoModule(r);
}
int ZCResContainer_dll::DeleteFromStorage(ZTResourceType& r)
{
    return WriteIntoModule(r);
}

// ---------------------------------------------------------------- bundle folder

ZCResContainer_Bundle::ZCResContainer_Bundle(const ZCResContainerInfo& info) : ZCResContainer_Base(info)
{
    // An existing bundle folder: a folder of its own, no link.
    const int bundle =
        FM::IsBundlePath(m_bundlePath)
            ? Opened(::open(m_bundlePath.GetNativePathString().c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
            : -ENOTDIR;
    // The four excepted codes say only that no descriptor could be had, not that the folder is
    // missing. Any other failure, such as a missing folder or a link in its place, settles that
    // this is no bundle.
    if (bundle < 0 && bundle != -EACCES && bundle != -ENOMEM && bundle != -EMFILE && bundle != -ENFILE) {
        SetError(kNotInBundle);
        return;
    }
    if (bundle < 0) {
        // Not to be told without a descriptor: the path road decides.
        if (!FM::IsExistingBundle(m_bundlePath)) {
            SetError(kNotInBundle);
            return;
        }
    } else {
        // The bundle's descriptor is needed only as the starting point for this open. Failing to
        // open the resources folder is no error of the container: the member becomes -1, and
        // lookups then take the path road.
        m_resourcesFolder = OpenBelowFolder(bundle, "Contents/Resources", O_PATH | O_DIRECTORY);
        ::close(bundle);
        if (m_resourcesFolder < 0)
            m_resourcesFolder = -1;
    }
    // True means the configuration is settled, even if it is absent or unreadable; only false
    // calls for the second reading by path.
    if (!ReadConfigurationBelow())
        ReadConfiguration();
}

ZCResContainer_Bundle::~ZCResContainer_Bundle()
{
    m_readers.clear();
    // The descriptor belongs to this object, and -1 marks that none was opened.
    if (m_resourcesFolder >= 0)
        ::close(m_resourcesFolder);
}

namespace {
// A text file below the resources folder as ReadConfiguration reads it: a
// file there (anything but a folder) is read, and one that cannot be read as
// a regular file fails; no such file is none; a link, and whatever the path
// road must tell, goes there.
enum class ConfigFile { eRead, eFailed, eNone, ePathRoad };
ConfigFile ReadConfigFile(int folder, const char* name, Utils::ZCStMemObj& text)
{
    // The kind of file is known only after fstat, so the open itself must be harmless: O_NONBLOCK
    // keeps a FIFO without a writer from blocking it, and O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    const int fd = OpenBelowFolder(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd == -ENOENT || fd == -ENOTDIR)
        return ConfigFile::eNone;
    if (fd < 0)
        return ConfigFile::ePathRoad;
    struct stat st;
    ConfigFile result;
    if (::fstat(fd, &st) != 0)
        result = ConfigFile::ePathRoad;
    else if (S_ISDIR(st.st_mode))
        result = ConfigFile::eNone;
    else if (!S_ISREG(st.st_mode))
        result = ConfigFile::eFailed;
    else
        result = ReadDescriptor(fd, st, text) == eNoErr ? ConfigFile::eRead : ConfigFile::eFailed;
    ::close(fd);
    return result;
}
} // namespace

bool ZCResContainer_Bundle::ReadConfigurationBelow()
{
    // Without the folder's descriptor nothing can be opened relative to it, so the question goes
    // to ReadConfiguration.
    if (m_resourcesFolder < 0)
        return false;
    Utils::ZCStMemObj yaml, list;
    const ConfigFile config = ReadConfigFile(m_resourcesFolder, "resource_config.yaml", yaml);
    if (config == ConfigFile::ePathRoad)
        return false;
    if (config == ConfigFile::eFailed)
        return true; // a configuration that cannot be read leaves the maps empty
    if (config == ConfigFile::eRead) {
        ParseConfiguration(yaml);
        return true;
    }
    // Reached only when there is no "resource_config.yaml"; the two files are never combined.
    const ConfigFile extensions = ReadConfigFile(m_resourcesFolder, "extensions.txt", list);
    if (extensions == ConfigFile::ePathRoad)
        return false;
    // A list that is absent or cannot be read leaves the map empty and still counts as settled.
    if (extensions == ConfigFile::eRead)
        ParseExtensionList(list);
    return true;
}

void ZCResContainer_Bundle::ParseConfiguration(const Utils::ZCStMemObj& text)
{
    const int code = Detail::NoThrowCode([&] {
        // YAML::Load throws on malformed text, which is why the parse runs in the guard. An empty
        // file may have a null block, and a std::string must not be built from null.
        const YAML::Node root = YAML::Load(std::string(text.GetPtr() ? text.GetPtr() : "", text.GetPtrSize()));
        if (!root.IsMap())
            return eNoErr;
        // Entries that are not text-to-text pairs are skipped.
        if (const YAML::Node ext = root["Extensions"]; ext && ext.IsMap())
            for (const auto& pair : ext)
                if (pair.first.IsScalar() && pair.second.IsScalar())
                    m_extensions[ZCFixedString<31>(pair.first.Scalar())] = ZCFixedString<15>(pair.second.Scalar());
        // Keys are written as Resolve builds them, with type, id, variant and extension; values
        // are relative to the type's folder. With ".png" set for PNG, the pair "PNG/12.png" and
        // "../Shared/a.png" leads to "Contents/Resources/Shared/a.png".
        if (const YAML::Node red = root["Redirection"]; red && red.IsMap())
            for (const auto& pair : red)
                if (pair.first.IsScalar() && pair.second.IsScalar())
                    m_redirections[ZCFixedString<255>(pair.first.Scalar())] = ZCFixedString<255>(pair.second.Scalar());
        return eNoErr;
    });
    // A text that cannot be parsed leaves no half-read configuration.
    if (code != eNoErr) {
        m_extensions.clear();
        m_redirections.clear();
    }
}

void ZCResContainer_Bundle::ParseExtensionList(const Utils::ZCStMemObj& text)
{
    std::istringstream words(std::string(text.GetPtr() ? text.GetPtr() : "", text.GetPtrSize()));
    std::string type, ext;
    // Words are paired regardless of line breaks, and a later pair replaces an earlier one of the
    // same type. "PNG .png WAV" yields only PNG, as the last word has no partner. The dot belongs
    // to the extension, because it is appended as written.
    while (words >> type >> ext)
        m_extensions[ZCFixedString<31>(type)] = ZCFixedString<15>(ext);
}

void ZCResContainer_Bundle::ReadConfiguration()
{
    FM::ZCStPath yaml(m_containerPath, "resource_config.yaml");
    if (yaml.IsFile(false)) {
        Utils::ZCStMemObj text;
        // A configuration that exists but cannot be read does not fall back to "extensions.txt",
        // matching the descriptor road.
        if (FM::ReadFileToZCStMemObj(yaml, text) != eNoErr)
            return;
        ParseConfiguration(text);
        return;
    }
    FM::ZCStPath list(m_containerPath, "extensions.txt");
    Utils::ZCStMemObj text;
    if (!list.IsFile(false) || FM::ReadFileToZCStMemObj(list, text) != eNoErr)
        return;
    ParseExtensionList(text);
}

ZCFixedString<15> ZCResContainer_Bundle::Extension(const char* type) const
{
    // A type that is not configured gets an empty extension, and its files are then named by id
    // and variant alone.
    auto it = m_extensions.find(ZCFixedString<31>(type));
    return it == m_extensions.end() ? ZCFixedString<15>() : it->second;
}

bool ZCResContainer_Bundle::InsideBundle(const FM::ZCStPath& path) const
{
    // Both paths are made canonical before comparing, since a written path could pass a prefix
    // test and still leave through ".." or a link. With root "/x/A.bundle", the path
    // "/x/A.bundle2/f" shares the prefix but fails, as the next character is "2" and not "/".
    // Failure to canonicalise counts as outside.
    std::string root, p;
    if (FM::Detail::WeaklyCanonical(Made(m_bundlePath).c_str(), root) ||
        FM::Detail::WeaklyCanonical(Made(path).c_str(), p))
        return false;
    // Below the root: its names first, then at least one more.
    return p.size() > root.size() && p.compare(0, root.size(), root) == 0 && (root == "/" || p[root.size()] == '/');
}

// Fills working with the place the key's name gives, and actual with the file that may be used.
// The answer eNoErr with an empty actual means there is no usable file, so callers must test
// actual and not just the code.
int ZCResContainer_Bundle::Resolve(const ZCResKey& key, FM::ZCStPath& working, FM::ZCStPath& actual)
{
    actual.Clear();
    if (!IsSafeKey(key))
        return eRMInvalidResID;
    const ZCFixedString<15> ext = Extension(key.m_type.c_str());
    if (!IsSafeExtension(ext.c_str()))
        return eRMInvalidResID;
    ZCFixedString<255> leaf(ZCFixedString<63>(key.m_id.c_str()).c_str());
    // Type "PNG", id "12", variant "dark" and extension ".png" give the leaf "12?dark.png" in
    // folder "PNG". OpenKeyFile builds the same name, and both must change together or the two
    // roads would find different files.
    if (key.m_variant.size())
        leaf << "?" << key.m_variant;
    leaf << ext;
    working = FM::ZCStPath(m_containerPath, key.m_type.c_str());
    int code = Made(working).Append(leaf.c_str());
    if (code != eNoErr)
        return code;
    // An existing file wins over a redirection. If it leads out of the bundle, actual stays empty
    // and the redirections are not consulted either.
    if (working.IsExist()) {
        // A link (of the file or of its type's folder) may not lead out of the bundle.
        if (InsideBundle(working))
            Made(actual = working);
        return eNoErr;
    }
    // The lookup text repeats the type in front of the leaf, for example "PNG/12?dark.png".
    ZCFixedString<127> text(key.m_type.c_str(), "/");
    text << key.m_id;
    if (key.m_variant.size())
        text << "?" << key.m_variant;
    const ZCFixedString<255> resourceText(text, ext.c_str());
    auto it = m_redirections.find(resourceText);
    if (it != m_redirections.end()) {
        FM::ZCStPath target(m_containerPath, key.m_type.c_str());
        // A redirection may climb out of the type's folder, not out of the bundle.
        const int appended = Made(target).Append(it->second.c_str());
        if (appended == eMemNewFailed)
            throw std::bad_alloc();
        // The target's existence is not tested here. Readers check it themselves, and WriteFile
        // can thus create a redirected file that does not exist yet.
        if (appended == eNoErr && InsideBundle(target))
            Made(actual = target);
    }
    return eNoErr;
}

FM::ZCStPath ZCResContainer_Bundle::ArchivePath(const char* type) const
{
    // "Contents/PNG.zip" goes before "Contents/Resources/PNG.zip". The second path is returned
    // even when no such file exists, so callers have to test the result.
    const ZCFixedString<255> name(type, ".zip");
    FM::ZCStPath inContents(m_bundlePath, "Contents");
    Made(inContents).Append(name.c_str());
    if (Made(inContents).IsFile(false))
        return inContents;
    FM::ZCStPath inResources(m_containerPath, name.c_str());
    Made(inResources);
    return inResources;
}

FM::ZCStFileReadFromZip* ZCResContainer_Bundle::ArchiveReader(const char* type)
{
    const ZCFixedString<31> name(type);
    // One reader per type is kept until the container is destroyed, so the returned pointer is
    // borrowed and stays good that long. A missing archive is not remembered and is looked for
    // again next time.
    auto it = m_readers.find(name);
    if (it != m_readers.end())
        return it->second.get();
    const FM::ZCStPath archive = ArchivePath(type);
    if (!archive.IsFile(false))
        return nullptr;
    auto reader = std::make_unique<FM::ZCStFileReadFromZip>(archive);
    // Not kept: a later call may find the memory.
    if (reader->GetError() == eMemNewFailed)
        throw std::bad_alloc();
    // The raw pointer is taken before the move empties the unique_ptr.
    FM::ZCStFileReadFromZip* p = reader.get();
    m_readers[name] = std::move(reader);
    return p;
}

int ZCResContainer_Bundle::Locate(const ZCResKey& key, FM::ZCStPath& actual, FM::ZCStPath& theoretical)
{
    FM::ZCStPath working, file;
    int code = Resolve(key, working, file);
    if (code != eNoErr)
        return code;
    // The existence test matters for a redirection, whose target Resolve accepts without looking.
    // If it is missing, the archive gets its turn.
    if (file.IsValid() && file.IsExist()) {
        Made(actual = file);
        Made(theoretical = working);
        return eNoErr;
    }
    FM::ZCStFileReadFromZip* reader = ArchiveReader(key.m_type.c_str());
    if (!reader)
        return eRMResNotFound;
    // Entries are named by id and extension only, such as "12.png" in "PNG.zip"; neither the type
    // nor the variant is part of the name.
    const ZCFixedString<255> entry(key.m_id, Extension(key.m_type.c_str()).c_str());
    unsigned compressed = 0, size = 0;
    if (reader->GetEntrySize(entry.c_str(), compressed, size) != eNoErr)
        return eRMResNotFound;
    // For an archived resource the actual file is the archive, and the theoretical one adds the
    // entry's name to it, as in "PNG.zip/12.png", which is no file on disk.
    actual = ArchivePath(key.m_type.c_str());
    theoretical = FM::ZCStPath(actual, entry.c_str());
    Made(actual);
    Made(theoretical);
    return eNoErr;
}

ZCResContainer_Bundle::Below ZCResContainer_Bundle::OpenKeyFile(const ZCResKey& key, int flags, int& fd,
                                                                int& code) const
{
    // The caller must close fd after eFound; for the other answers it stays -1. With eMissing, a
    // code other than eNoErr says the key itself was refused, so searching archives is pointless.
    fd = -1;
    code = eNoErr;
    if (m_resourcesFolder < 0)
        return Below::ePathRoad;
    // The checks and the leaf of Resolve.
    if (!IsSafeKey(key)) {
        code = eRMInvalidResID;
        return Below::eMissing;
    }
    const ZCFixedString<15> ext = Extension(key.m_type.c_str());
    if (!IsSafeExtension(ext.c_str())) {
        code = eRMInvalidResID;
        return Below::eMissing;
    }
    ZCFixedString<255> leaf(ZCFixedString<63>(key.m_id.c_str()).c_str());
    if (key.m_variant.size())
        leaf << "?" << key.m_variant;
    leaf << ext;
    const std::string rel = std::string(key.m_type.c_str()) + "/" + leaf.c_str();
    const int opened = OpenBelowFolder(m_resourcesFolder, rel.c_str(), flags);
    if (opened >= 0) {
        fd = opened;
        return Below::eFound;
    }
    // ENOENT and ENOTDIR are the only codes that prove there is no file; anything else leaves the
    // answer open.
    if (opened != -ENOENT && opened != -ENOTDIR)
        return Below::ePathRoad; // a link on the way, or what the path road must tell
    // No file: a redirected key is the path road's.
    if (!m_redirections.empty()) {
        // Must match the text Resolve looks up, or a redirected key would be reported as missing.
        ZCFixedString<127> text(key.m_type.c_str(), "/");
        text << key.m_id;
        if (key.m_variant.size())
            text << "?" << key.m_variant;
        if (m_redirections.count(ZCFixedString<255>(text, ext.c_str())))
            return Below::ePathRoad;
    }
    return Below::eMissing;
}

ZCResContainer_Bundle::Below ZCResContainer_Bundle::FindArchive(const char* type) const
{
    // A reader already kept can still answer after its archive has been moved or deleted, so the
    // road that uses the readers has to decide.
    if (m_resourcesFolder < 0 || m_readers.count(ZCFixedString<31>(type)))
        return Below::ePathRoad;
    const ZCFixedString<255> name(type, ".zip");
    // "Contents" is the resources folder's parent: it was opened below it.
    // An archive is a file there, anything but a folder (FM::IsFile).
    for (const std::string& rel : {std::string("../") + name.c_str(), std::string(name.c_str())}) {
        struct stat st;
        // The two places are tried in the order of ArchivePath. A folder that happens to have the
        // archive's name is passed over and the next place is tried.
        if (::fstatat(m_resourcesFolder, rel.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                return Below::ePathRoad;
            if (!S_ISDIR(st.st_mode))
                return Below::eFound;
            continue;
        }
        if (errno != ENOENT && errno != ENOTDIR)
            return Below::ePathRoad;
    }
    return Below::eMissing;
}

bool ZCResContainer_Bundle::DoesResourceExist(const ZCResKey& key)
{
    // A loaded entry answers without touching the disk, unless its flag 0x2 is set; then storage
    // is asked as for any other key.
    auto it = m_loaded.find(key);
    if (it != m_loaded.end() && !(it->second->flags & 0x2))
        return true;
    int fd = -1, code = eNoErr;
    // O_PATH suffices to prove that the file is there and needs no read permission on it, so the
    // descriptor is closed unused.
    switch (OpenKeyFile(key, O_PATH, fd, code)) {
    case Below::eFound:
        ::close(fd);
        return true;
    case Below::eMissing:
        // A refused key or a missing archive settles the answer. An archive that is there proves
        // nothing about the entry, so Locate must look inside it.
        if (code != eNoErr || FindArchive(key.m_type.c_str()) == Below::eMissing)
            return false;
        break;
    case Below::ePathRoad:
        break;
    }
    FM::ZCStPath actual, theoretical;
    return Locate(key, actual, theoretical) == eNoErr;
}

FM::ZCStPath ZCResContainer_Bundle::GetContainerPath() const
{
    return m_bundlePath;
}

int ZCResContainer_Bundle::GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path)
{
    FM::ZCStPath theoretical;
    // For a resource in an archive this gives the archive's path, so the file must not be read as
    // if it were the resource.
    return Locate(key, path, theoretical);
}

int ZCResContainer_Bundle::GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path)
{
    FM::ZCStPath actual;
    // For a redirected key this is the place its own name gives, not the redirection's target.
    return Locate(key, actual, path);
}

int ZCResContainer_Bundle::GetRawResSize(const ZCResKey& key, unsigned& size)
{
    size = 0;
    FM::ZCStPath working, file;
    int code = Resolve(key, working, file);
    if (code != eNoErr)
        return code;
    if (file.IsValid() && file.IsFile(true)) {
        const uint64_t bytes = file.GetFileSize();
        // The result is 32 bits wide, so a file of 4294967295 bytes is the largest that can be
        // reported; the test runs before the cast that would cut more.
        if (bytes > 0xFFFFFFFFull)
            return eFMFileSizeTooBig;
        size = static_cast<unsigned>(bytes);
        return file.GetError();
    }
    FM::ZCStFileReadFromZip* reader = ArchiveReader(key.m_type.c_str());
    if (!reader)
        return eFMFileNotFound;
    const ZCFixedString<255> entry(key.m_id, Extension(key.m_type.c_str()).c_str());
    unsigned compressed = 0;
    return reader->GetEntrySize(entry.c_str(), compressed, size);
}

int ZCResContainer_Bundle::GetRawResourceData(const ZCResKey& key, Utils::ZCStMemObj& data)
{
    // A file of the key is read through one open descriptor.
    int fd = -1, code = eNoErr;
    // The flags serve the same purpose as in ReadConfigFile: a FIFO in the file's place must not
    // block before fstat shows what it is.
    switch (OpenKeyFile(key, O_RDONLY | O_NONBLOCK | O_NOCTTY, fd, code)) {
    case Below::eFound: {
        struct stat st;
        // Size, kind and content all come from the same descriptor, so a file exchanged under that
        // name in the meantime cannot mix two versions.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            code = ReadDescriptor(fd, st, data);
            ::close(fd);
            return code;
        }
        ::close(fd);
        break; // no regular file: the path road tells what it is
    }
    case Below::eMissing:
        if (code != eNoErr)
            return code;
        // With neither file nor archive nor redirection the answer is final, and the path road's
        // further lookups are saved.
        if (FindArchive(key.m_type.c_str()) == Below::eMissing)
            return eFMFileNotFound;
        break;
    case Below::ePathRoad:
        break;
    }
    FM::ZCStPath working, file;
    code = Resolve(key, working, file);
    if (code != eNoErr)
        return code;
    if (file.IsValid() && file.IsFile(true))
        return FM::ReadFileToZCStMemObj(file, data);
    FM::ZCStFileReadFromZip* reader = ArchiveReader(key.m_type.c_str());
    if (!reader)
        return eFMFileNotFound;
    const ZCFixedString<255> entry(key.m_id, Extension(key.m_type.c_str()).c_str());
    unsigned compressed = 0, size = 0;
    // Only a valid reader is asked for the entry. With an invalid one the answer comes from the
    // read below, not eRMResNotFound.
    if (reader->IsValid() && reader->GetEntrySize(entry.c_str(), compressed, size) != eNoErr)
        return eRMResNotFound;
    return reader->ReadToZCStMemObj(entry.c_str(), data);
}

int ZCResContainer_Bundle::LoadResource(ZTResourceType& resource)
{
    Utils::ZCStMemObj data;
    // The resource is filled only after a successful read, so a failed load leaves its data and
    // size as they were.
    const int code = GetRawResourceData(resource.key, data);
    if (code != eNoErr)
        return code;
    ZTPtr block = nullptr;
    uint32_t size = 0;
    data.GiveAway(block, size);
    resource.data = block;
    resource.size = size;
    return eNoErr;
}

int ZCResContainer_Bundle::GetResTypeList(std::vector<ZCFixedString<31>>& types)
{
    std::vector<ZCFixedString<31>> found;
    FM::ZCStFolderIterator items(m_containerPath);
    FM::ZCStPath item;
    // Links are not followed: a linked folder or archive is no type.
    while (items.GetNextFolderItem(item)) {
        std::string leaf = item.GetLeaf().c_str();
        const bool isZip = EndsWith(leaf, ".zip") && item.IsFile(false);
        if (!isZip && !item.IsFolder(false))
            continue;
        // Names are measured with ".zip" still attached, so an archive's type can have at most 27
        // characters and a folder's 31.
        if (leaf.size() > 31)
            continue;
        // A folder "PNG" and an archive "PNG.zip" both yield "PNG", which SortUniqueAppend merges.
        // A file called just ".zip" leaves an empty name and is dropped below.
        if (isZip)
            leaf.resize(leaf.size() - 4);
        if (!leaf.empty())
            found.emplace_back(leaf);
    }
    SortUniqueAppend(found, types);
    return eNoErr;
}

int ZCResContainer_Bundle::GetResIDList(const char* type, std::vector<ZCFixedString<31>>& ids)
{
    // A type that cannot name a folder is not an error; it simply has no ids, and the list stays
    // as it was.
    if (!type || !*type || !IsSafeKeyText(type))
        return eNoErr;
    const std::string ext = Extension(type).c_str();
    std::vector<ZCFixedString<31>> found;
    const FM::ZCStPath folder(m_containerPath, type);
    // The archive is looked at only when the type has no folder; ids from the two are not
    // combined.
    if (folder.IsFolder(false)) {
        FM::ZCStFolderIterator items(folder);
        FM::ZCStPath item;
        while (items.GetNextFolderItem(item)) {
            if (!item.IsFile(false))
                continue;
            // With a configured extension, foreign files in the type's folder are skipped; without
            // one, every file counts.
            if (!ext.empty() && !EndsWith(item.GetNativePathString().c_str(), ext))
                continue;
            found.emplace_back(WithoutLastExtension(item.GetLeaf().c_str()));
        }
    } else {
        const FM::ZCStPath archive = ArchivePath(type);
        if (archive.IsFile(false)) {
            FM::ZCStZipFileIterator entries(archive);
            ZCFixedString<255> leaf;
            while (entries.GetNextItemFromZip(leaf)) {
                const std::string name = leaf.c_str();
                // An empty extension matches every entry, which gives the same rule as for the
                // folder above.
                if (EndsWith(name, ext))
                    found.emplace_back(WithoutLastExtension(name));
            }
        }
    }
    SortUniqueAppend(found, ids);
    return eNoErr;
}

int ZCResContainer_Bundle::WriteFile(ZTResourceType& resource)
{
    FM::ZCStPath working, actual;
    int code = Resolve(resource.key, working, actual);
    if (code != eNoErr)
        return code;
    // A resource without a file is created where it would be looked for.
    const FM::ZCStPath target = actual.IsValid() ? actual : working;
    // When an existing file leads out of the bundle, Resolve leaves actual empty and working
    // becomes the target, so this test is what refuses the write.
    if (!InsideBundle(target))
        return eFMPermissionErr;
    // Written beside the target and renamed over it, so a failed write
    // leaves the old file whole.
    Utils::ZCStMemObj bytes;
    code = bytes.Assign(resource.data, resource.size);
    if (code != eNoErr)
        return code;
    return FM::WriteFileFromZCStMemObj(target, bytes);
}

// Adding and updating are the same write: an existing file is replaced by either, and neither asks
// whether the key was there before.
int ZCResContainer_Bundle::AddToStorage(ZTResourceType& resource)
{
    return WriteFile(resource);
}
int ZCResContainer_Bundle::UpdateInStorage(ZTResourceType& resource)
{
    return WriteFile(resource);
}

int ZCResContainer_Bundle::DeleteFromStorage(ZTResourceType& resource)
{
    FM::ZCStPath working, actual;
    const int code = Resolve(resource.key, working, actual);
    if (code != eNoErr)
        return code;
    // For a redirected key the redirection's target is deleted. A key without a file answers
    // eNoErr, so deleting the same one twice succeeds.
    if (actual.IsValid() && actual.IsFile(false) && InsideBundle(actual))
        return FM::DeleteFileSystemObject(actual);
    return eNoErr;
}

TOLVA_END_NAMESPACE
