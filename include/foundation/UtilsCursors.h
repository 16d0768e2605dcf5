#pragma once
// Cursors: made from module resources or cursor files, made current, shown,
// hidden and moved.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

TOLVA_BEGIN_NAMESPACE

namespace Platform {
struct CursorObject;
}
// The native cursor handle.
using ZCCursorClass = Platform::CursorObject;

namespace Utils {

TOLVA_API int DisposeCursor(ZCCursorClass* cursor);
// Null does nothing.
TOLVA_API int SetCursor(ZCCursorClass* cursor);
TOLVA_API ZCCursorClass* GetCurrentCursor();
// Both make the standard arrow current.
TOLVA_API int ResetCursor();
TOLVA_API int InitCursor();
TOLVA_API int HideCursor();
TOLVA_API int ShowCursor();
TOLVA_API int GetCursorPos(ZCPoint2D<short>& point);
TOLVA_API int MoveCursor(const ZCPoint2D<short>& point);

} // namespace Utils
TOLVA_END_NAMESPACE
