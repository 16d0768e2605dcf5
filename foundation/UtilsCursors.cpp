#include "foundation/UtilsCursors.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformDesktop.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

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
    Platform::SetCurrentCursor(Platform::StandardArrowCursor());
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
