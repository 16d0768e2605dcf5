#include "foundation/UtilsCursors.h"

#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformServices.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

ZCCursorClass* FromBlock(const ZCStMemObj& bytes, bool animated)
{
    return Platform::CreateCursorFromBytes(reinterpret_cast<const unsigned char*>(bytes.GetPtr()), bytes.GetPtrSize(),
                                           animated);
}

ZCCursorClass* FromResource(ZTResContainerType* container, const char* type, short id, bool animated)
{
    RM::ZCStRes resource(container, ZCResKey(type, id));
    if (!resource.IsValid())
        return nullptr;
    return Platform::CreateCursorFromBytes(static_cast<const unsigned char*>(resource.GetResData()),
                                           resource.GetResSize(), animated);
}

} // namespace

ZCCursorClass* NewCursor(ZTResContainerType* container, short id, const ZCPoint2D<short>&)
{
    return FromResource(container, "CURSOR", id, false);
}

ZCCursorClass* NewAniCursor(ZTResContainerType* container, short id)
{
    return FromResource(container, "ANICURSORS", id, true);
}

ZCCursorClass* NewCursorFromFile(ZTResContainerType* container, short id, const ZCPoint2D<short>&)
{
    FM::ZCStPath path;
    if (RM::GetPathToActualFile(container, "Crsr", id, path) != eNoErr)
        return nullptr;
    ZCStMemObj bytes;
    if (FM::ReadFileToZCStMemObj(path, bytes) != eNoErr)
        return nullptr;
    const bool animated = bytes.GetPtrSize() >= 4 && std::memcmp(bytes.GetPtr(), "RIFF", 4) == 0;
    return FromBlock(bytes, animated);
}

int DisposeCursor(ZCCursorClass* cursor)
{
    Platform::DestroyCursor(cursor);
    return eNoErr;
}

int SetCursor(ZCCursorClass* cursor)
{
    if (cursor != nullptr)
        Platform::SetCurrentCursor(cursor);
    return eNoErr;
}

ZCCursorClass* GetCurrentCursor()
{
    return Platform::GetCurrentCursor();
}

int ResetCursor()
{
    // One look-up of the backend: the GUI resets the cursor on most moves.
    Platform::ICursors& cursors = Platform::GetCursors();
    cursors.SetCurrent(cursors.StandardArrow());
    return eNoErr;
}

int InitCursor()
{
    return ResetCursor();
}

int HideCursor()
{
    Platform::ChangeCursorDisplayCount(-1);
    return eNoErr;
}

int ShowCursor()
{
    Platform::ChangeCursorDisplayCount(1);
    return eNoErr;
}

int GetCursorPos(ZCPoint2D<short>& point)
{
    int x = 0, y = 0;
    if (!Platform::GetCursorPosition(x, y))
        return eGenericErr;
    point = ZCPoint2D<short>(static_cast<short>(x), static_cast<short>(y));
    return eNoErr;
}

int MoveCursor(const ZCPoint2D<short>& point)
{
    Platform::SetCursorPosition(point.x, point.y);
    return eNoErr;
}

} // namespace Utils
TOLVA_END_NAMESPACE
