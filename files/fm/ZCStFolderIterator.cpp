#include "files/ZCStFolderIterator.h"

#include "files/FMBundles.h"
#include "files/fm/FMPathRef.h"
#include "foundation/ZTErrName.h"

#include <boost/filesystem/directory.hpp>

#include <memory>
#include <sys/stat.h>

TOLVA_BEGIN_NAMESPACE
namespace FM {

using namespace Detail;

namespace {

struct Cursor {
    std::string folder;
    boost::filesystem::directory_iterator it;
};

// A reference to the item the cursor stands on.
int CurrentItem(const Cursor& cursor, ZTPathType*& item)
{
    std::string name = cursor.it->path().filename().native();
    return MakeRef(cursor.folder == "/" ? "/" + name : cursor.folder + "/" + name, item);
}

// Moves the cursor on; at the end or on a failure the cursor is disposed.
int Advance(Cursor& c, void*& cursor, ZTPathType*& item)
{
    boost::system::error_code ec;
    c.it.increment(ec);
    if (ec) {
        DisposeFolderIterator(cursor);
        return FailCode(MapError(ec));
    }
    if (c.it == boost::filesystem::directory_iterator()) {
        DisposeFolderIterator(cursor);
        return eFMEndOfFolder;
    }
    return CurrentItem(c, item);
}

} // namespace

int FindFirstFolderItem(const ZTPathType* folder, void*& cursor, ZTPathType*& item)
{
    cursor = nullptr;
    item = nullptr;
    struct stat st;
    // The folder itself may be reached through a link.
    if (!FM::IsValid(folder) || ::stat(Text(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return eFMIsNotAFolder;
    return Guarded([&] {
        boost::system::error_code ec;
        boost::filesystem::directory_iterator it(folder->path, ec);
        if (ec)
            return FailCode(MapError(ec));
        if (it == boost::filesystem::directory_iterator())
            return eFMEndOfFolder;
        auto c = std::make_unique<Cursor>(Cursor{Text(folder), it});
        if (int err = CurrentItem(*c, item))
            return err;
        cursor = c.release();
        return eNoErr;
    });
}

int FindNextFolderItem(void*& cursor, ZTPathType*& item)
{
    item = nullptr;
    Cursor* c = static_cast<Cursor*>(cursor);
    if (!c)
        return eFMEndOfFolder;
    // A cursor whose step threw is given up like one at its end.
    bool stepped = false;
    const int code = Guarded([&] {
        const int result = Advance(*c, cursor, item);
        stepped = true;
        return result;
    });
    if (!stepped)
        DisposeFolderIterator(cursor);
    return code;
}

int DisposeFolderIterator(void*& cursor)
{
    delete static_cast<Cursor*>(cursor);
    cursor = nullptr;
    return eNoErr;
}

FileFilterFunctor::~FileFilterFunctor() = default;
bool FileFilterFunctor::operator()(const ZCStPath&) const
{
    return true;
}
bool EveryThing::operator()(const ZCStPath&) const
{
    return true;
}
bool OnlyFiles::operator()(const ZCStPath& item) const
{
    return !FM::IsFolder(item.GetPathRef());
}
bool OnlyFolders::operator()(const ZCStPath& item) const
{
    return FM::IsFolder(item.GetPathRef());
}

bool FoldersOrZips::operator()(const ZCStPath& item) const
{
    return FM::IsFolder(item.GetPathRef()) || item.GetExtension().compare("zip") == 0;
}

bool OnlyBundles::operator()(const ZCStPath& item) const
{
    return IsExistingBundle(item);
}

ZCStFolderIterator::ZCStFolderIterator(const ZCStPath& folder) : ZUValidatable(eNoErr)
{
    ZTPathType* first = nullptr;
    SetError(FindFirstFolderItem(folder.GetPathRef(), m_Cursor, first));
    if (GetError() == eNoErr)
        m_Item.TakeOver(first);
}

ZCStFolderIterator::~ZCStFolderIterator()
{
    DisposeFolderIterator(m_Cursor);
}

bool ZCStFolderIterator::IsValidSelf() const
{
    return true;
}

bool ZCStFolderIterator::GetNextFolderItem(ZCStPath& item)
{
    if (GetError() != eNoErr)
        return false;
    item = std::move(m_Item);
    ZTPathType* next = nullptr;
    SetError(FindNextFolderItem(m_Cursor, next));
    if (GetError() == eNoErr)
        m_Item.TakeOver(next);
    return true;
}

int ZCStFolderIterator::GetFilePathVectorFromFolder(const ZCStPath& folder, const FileFilterFunctor& filter,
                                                    std::vector<ZCStPath>& items, int depth, bool resolve)
{
    ZCStFolderIterator it(folder);
    ZCStPath item;
    while (it.GetNextFolderItem(item)) {
        if (filter(item)) {
            if (int err = Guarded([&] {
                    items.push_back(item);
                    return eNoErr;
                }))
                return err;
            // A copy that could not be made is reported, not kept.
            if (item.IsValid() && items.back().GetError() != eNoErr) {
                int err = items.back().GetError();
                items.pop_back();
                return err;
            }
        }
        if (depth > 0 && item.IsFolder(resolve))
            if (int err = GetFilePathVectorFromFolder(item, filter, items, depth - 1, false))
                return err;
    }
    // A folder that cannot be read still lists as empty; only missing memory,
    // which would cut the list short, is reported.
    const int err = it.GetError();
    return err == eMemNewFailed || err == eMemOutOfMemory ? err : eNoErr;
}

bool ZCStFolderIterator::IsFolderEmpty(const ZCStPath& folder, const FileFilterFunctor& filter)
{
    ZCStFolderIterator it(folder);
    ZCStPath item;
    while (it.GetNextFolderItem(item))
        if (filter(item))
            return false;
    return true;
}

} // namespace FM
TOLVA_END_NAMESPACE
