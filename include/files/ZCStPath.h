#pragma once
// File-system paths: the opaque native path reference and the path value
// class that owns one. Every text is UTF-8; only complete (absolute) paths
// are accepted. Nothing here throws.
#include "files/FMSystemFolders.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// Opaque: created by FM::CreatePathRefFromString / FM::CreatePathRef and the
// functions that call them, freed by FM::DisposePathRef.
struct ZTPathType;

namespace FM {

using TOLVA_NAMESPACE::ZTPathType;

// The file-system error table: a POSIX error number mapped by its condition
// onto the shared error codes (0 for 0, -1 for anything unknown).
TOLVA_API int ConvertFileSystemError(int posixError);

TOLVA_API int CreatePathRefFromString(const char* text, ZTPathType*& out);
// Appends a relative name (may hold ".."; null or empty copies the parent).
// When out already holds parent, parent itself is changed.
TOLVA_API int CreatePathRef(const ZTPathType* parent, const char* relative, ZTPathType*& out);
TOLVA_API int DisposePathRef(ZTPathType*& ref);

TOLVA_API const char* GetPathAsString(const ZTPathType* ref, ZCFixedString<1023>& out);
TOLVA_API const char* GetNativePathAsString(const ZTPathType* ref, ZCFixedString<1023>& out);
TOLVA_API const char* GetPathAsPosixString(const ZTPathType* ref, ZCFixedString<1023>& out);
TOLVA_API const char* GetLeaf(const ZTPathType* ref, ZCFixedString<255>& out);
TOLVA_API const char* GetBase(const ZTPathType* ref, ZCFixedString<255>& out);
TOLVA_API const char* GetExtension(const ZTPathType* ref, ZCFixedString<255>& out);
TOLVA_API const char* GetParentDirectory(const ZTPathType* ref, ZCFixedString<255>& out);
TOLVA_API int GetRelativeDifference(const ZTPathType* from, const ZTPathType* to, ZCFixedString<1023>& out);

TOLVA_API bool IsValid(const ZTPathType* ref);
TOLVA_API bool IsSamePath(const ZTPathType* a, const ZTPathType* b);
TOLVA_API bool IsSameFile(const ZTPathType* a, const ZTPathType* b);
TOLVA_API bool DoesFileExist(const ZTPathType* ref);
// A symbolic link counts as a file here, whatever it points to; the path
// object's IsFile/IsFolder(resolve) follow links on request.
TOLVA_API bool IsFile(const ZTPathType* ref);
TOLVA_API bool IsFolder(const ZTPathType* ref);
TOLVA_API bool IsSameExtension(const char* a, const char* b);

TOLVA_API int NormalizePathString(const char* text, ZCFixedString<1023>& out);
TOLVA_API int UnNormalizePathString(ZCFixedString<1023>& text);

// Shortcuts are symbolic links on this system.
TOLVA_API bool IsWinShortcut(const ZTPathType* ref);
TOLVA_API bool IsFileSystemLink(const ZTPathType* ref);
TOLVA_API int ResolveWinShortcut(const ZTPathType* shortcut, ZTPathType*& out);
TOLVA_API int ResolveFileSystemLink(const ZTPathType* ref, ZTPathType*& out);
TOLVA_API int CreateFileSystemLink(const ZTPathType* target, std::uint32_t flags, ZTPathType*& shortcut);

TOLVA_API int CreatePathRefToCacheFile(const ZTPathType* ref, ZTPathType*& out);
TOLVA_API int GetFileSizeFromPathRef(const ZTPathType* ref, std::uint64_t& size);
TOLVA_API int GetFileLastWriteTimeFromPathRef(const ZTPathType* ref, std::int64_t& seconds);

class TOLVA_API ZCStPath : public ZUValidatable {
public:
    ZCStPath();
    ZCStPath(const char* text);
    // Also the copy constructor (empty name).
    ZCStPath(const ZCStPath& parent, const char* relative = "");
    ZCStPath(const ZTPathType* parent, const char* relative);
    ZCStPath(ZEFoldersDomain domain, ZESystemFolders kind);
    ZCStPath(ZCStPath&& other) noexcept;
    ~ZCStPath() override;

    ZCStPath& operator=(const ZCStPath& other);
    ZCStPath& operator=(const ZTPathType* ref);
    ZCStPath& operator=(ZCStPath&& other) noexcept;

    // Adopts ref without copying it.
    void TakeOver(ZTPathType* ref);
    // A new reference the caller disposes (null when empty).
    ZTPathType* CreatePathRefCopy() const;
    const ZTPathType* GetPathRef() const { return m_Ref; }
    // The cached stored-form text.
    const char* c_str() const { return m_Text.c_str(); }
    void Clear();

    int Append(const char* relative);
    int ExtendLeafName(const char* suffix);
    int ResolveFileSystemLink();

    ZCFixedString<1023> GetPathString() const;
    ZCFixedString<1023> GetNativePathString() const;
    ZCFixedString<1023> GetPosixPathString() const;
    ZCFixedString<255> GetLeaf() const;
    ZCFixedString<255> GetBase() const;
    ZCFixedString<255> GetExtension() const;
    ZCFixedString<255> GetParentDirectory() const;
    ZCFixedString<1023> GetRelativeDifference(const ZCStPath& other) const;
    ZCFixedString<1023> GetRelativeDifference(const ZTPathType* other) const;
    void SplitPath(std::vector<ZCFixedString<255>>& elements) const;
    // The last n names joined by "_"; a larger n joins all names.
    ZCFixedString<1023> GetStringFromPathToLevel(unsigned n) const;

    bool IsExist() const;
    bool IsFile(bool resolve = false) const;
    bool IsFolder(bool resolve = false) const;
    bool IsFileSystemLink() const;
    bool IsLocked() const;
    bool IsWritable() const;
    std::uint64_t GetFileSize() const;
    std::int64_t GetFileLastWriteTime() const;

    bool operator==(const ZCStPath& other) const;
    bool operator!=(const ZCStPath& other) const { return !(*this == other); }
    bool operator==(const ZTPathType* ref) const;
    bool operator!=(const ZTPathType* ref) const { return !(*this == ref); }

protected:
    bool IsValidSelf() const override;

private:
    void Refresh();
    void Reset();
    bool TestResolved(bool resolve, bool (*test)(const ZTPathType*)) const;

    ZTPathType* m_Ref = nullptr;
    ZCFixedString<1023> m_Text;
};

TOLVA_API bool operator==(const ZTPathType* ref, const ZCStPath& path);
// Order of the native texts, for ordered containers.
TOLVA_API bool operator<(const ZCStPath& a, const ZCStPath& b);

// The location of a path's mirror below the maker's cache folder.
class TOLVA_API ZCStCachePath : public ZCStPath {
public:
    explicit ZCStCachePath(const ZCStPath& path);
    ZCStCachePath(const ZCStCachePath& other);
    ~ZCStCachePath() override;
};

} // namespace FM
TOLVA_END_NAMESPACE
