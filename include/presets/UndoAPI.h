#pragma once
// The undo manager as everybody reaches it: free functions over an opaque
// handle. A manager belongs to the thread that created it; a call from any
// other thread changes nothing and answers -6 (queries answer as for a null
// handle).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Undo {

class ZCUndoManagerAbs;
class Command;

using ZTUndoManagerType = ZCUndoManagerAbs*;
using ZTUndoCommandType = Command*;

// How a new command is inserted.
enum EInsertToStackType : int32_t {
    eInsertUnlessSame = 0, // dropped when it equals the present state
    eInsertCoalesce = 1,   // replaces a present state of the same type while nothing can be redone
};

// The command ids the library's own callers choose.
enum EUndoType : uint32_t {
    eUndoInitialSettings = 0,
    eUndoKeyOrText = 1,
    eUndoMouseUp = 2,
    eUndoMouseWheel = 3,
    eUndoSetupSwitch = 4,
    eUndoPresetLoadOrSave = 5,
    eUndoResetParams = 7,
    eUndoTextCommand = 8,
};

namespace API {

// A manager with undo level 1; -4001 and a null handle when it cannot be made.
TOLVA_API int32_t CreateDefaultUndoManager(ZTUndoManagerType& manager);
// Destroys the manager and nulls the handle.
TOLVA_API int32_t DisposeUndoManager(ZTUndoManagerType& manager);
// Takes the command over in every case: one that is not kept is destroyed.
// A null command answers -4003 and changes nothing.
TOLVA_API int32_t InsertCommand(ZTUndoManagerType manager, ZTUndoCommandType command, EInsertToStackType type);
TOLVA_API int32_t ExecuteUndo(ZTUndoManagerType manager);
TOLVA_API int32_t ExecuteRedo(ZTUndoManagerType manager);
TOLVA_API bool CanUndo(ZTUndoManagerType manager);
TOLVA_API bool CanRedo(ZTUndoManagerType manager);
TOLVA_API unsigned GetUndoStackSize(ZTUndoManagerType manager);
TOLVA_API unsigned GetRedoStackSize(ZTUndoManagerType manager);
// -4007 for an index not below the list's size; the name is empty unless 0.
TOLVA_API int32_t GetUndoCommandName(ZTUndoManagerType manager, unsigned index, ZCFixedString<255>& name);
TOLVA_API int32_t GetRedoCommandName(ZTUndoManagerType manager, unsigned index, ZCFixedString<255>& name);
// The present state's name; empty when there is none.
TOLVA_API int32_t GetLastUndoCommandName(ZTUndoManagerType manager, ZCFixedString<255>& name);
// The level is 1 unless 0 is answered.
TOLVA_API int32_t GetUndoLevel(ZTUndoManagerType manager, unsigned short& level);
TOLVA_API int32_t SetUndoLevel(ZTUndoManagerType manager, unsigned short level);
TOLVA_API int32_t AddUndoEvent(ZTUndoManagerType manager, const ZCFixedString<63>& name);
TOLVA_API int32_t ClearUndoEvents(ZTUndoManagerType manager);
TOLVA_API int GetNumEvents(ZTUndoManagerType manager);
TOLVA_API bool IsDirty(ZTUndoManagerType manager);
TOLVA_API int32_t SetClean(ZTUndoManagerType manager);
// Whether the present state was reached by a preset load or is the first step.
TOLVA_API bool IsPresetCommand(ZTUndoManagerType manager);

} // namespace API
} // namespace Undo
TOLVA_END_NAMESPACE
