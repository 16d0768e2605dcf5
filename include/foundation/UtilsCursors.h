#pragma once
// Cursors: made from module resources or cursor files, made current, shown,
// hidden and moved.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;
namespace Platform {
struct CursorObject;
}
// The native cursor handle.
using ZCCursorClass = Platform::CursorObject;

namespace Utils {

// The "CURSOR" resource of that id in the container; the hot spot lies in
// the cursor image itself. Null when missing or no cursor image.
TOLVA_API ZCCursorClass* NewCursor(ZTResContainerType* container, short id, const ZCPoint2D<short>& hotSpot);
// The "ANICURSORS" resource of that id made into an animated cursor.
TOLVA_API ZCCursorClass* NewAniCursor(ZTResContainerType* container, short id);
// The file holding the "Crsr" resource of that id, a static or animated cursor.
TOLVA_API ZCCursorClass* NewCursorFromFile(ZTResContainerType* container, short id, const ZCPoint2D<short>& hotSpot);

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
