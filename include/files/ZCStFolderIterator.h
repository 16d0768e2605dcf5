#pragma once
// Listing the items of a folder, with filters. Items come in the system's
// order; "." and ".." are no items. Symbolic links to folders are not
// followed unless asked for.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace FM {

// out cursor null first; -1018 when folder is no existing folder, -1029 when
// it is empty; else a cursor and a new reference to the first item.
TOLVA_API int FindFirstFolderItem(const ZTPathType* folder, void*& cursor, ZTPathType*& item);
// At the end the cursor is freed and cleared and -1029 answered.
TOLVA_API int FindNextFolderItem(void*& cursor, ZTPathType*& item);
TOLVA_API int DisposeFolderIterator(void*& cursor);

class TOLVA_API FileFilterFunctor {
public:
    using argument_type = const ZCStPath&;
    using result_type = bool;
    virtual ~FileFilterFunctor();
    virtual bool operator()(const ZCStPath& item) const;
};

class TOLVA_API EveryThing : public FileFilterFunctor {
public:
    bool operator()(const ZCStPath& item) const override;
};

class TOLVA_API OnlyFiles : public FileFilterFunctor {
public:
    bool operator()(const ZCStPath& item) const override;
};

class TOLVA_API OnlyFolders : public FileFilterFunctor {
public:
    bool operator()(const ZCStPath& item) const override;
};

// A folder, or a file whose extension is exactly "zip".
class TOLVA_API FoldersOrZips : public FileFilterFunctor {
public:
    bool operator()(const ZCStPath& item) const override;
};

class TOLVA_API OnlyBundles : public FileFilterFunctor {
public:
    bool operator()(const ZCStPath& item) const override;
};

class TOLVA_API ZCStFolderIterator : public ZUValidatable {
public:
    explicit ZCStFolderIterator(const ZCStPath& folder);
    ~ZCStFolderIterator() override;
    ZCStFolderIterator(const ZCStFolderIterator&) = delete;
    ZCStFolderIterator& operator=(const ZCStFolderIterator&) = delete;

    // False once the code is not 0; else hands out the held item and moves on.
    bool GetNextFolderItem(ZCStPath& item);

    // Appends every accepted item; folders are listed too while depth is above
    // 0 (a link to a folder only when resolve is set, and only at this level).
    static int GetFilePathVectorFromFolder(const ZCStPath& folder, const FileFilterFunctor& filter,
                                           std::vector<ZCStPath>& items, int depth = 0, bool resolve = false);
    static bool IsFolderEmpty(const ZCStPath& folder, const FileFilterFunctor& filter);

protected:
    bool IsValidSelf() const override;

private:
    ZCStPath m_Item;
    void* m_Cursor = nullptr;
};

} // namespace FM
TOLVA_END_NAMESPACE
