/*
 * Free functions that stand in front of an undo manager the caller holds as a raw pointer. Apart
 * from creation, they check the pointer and the calling thread with Usable before they touch the
 * manager. Those that return an error code report a failed check through Refusal, while the plain
 * queries answer false or 0, so such an answer does not prove that a stack is empty.
 */
#include "presets/UndoAPI.h"

#include "foundation/ZCFileType.h"
#include "foundation/ZTErrName.h"
#include "presets/ZCUndoManager.h"

#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Undo {
namespace API {

namespace {

// A manager is used only on the thread that made it: it takes no lock, and
// its commands reach the algorithm and the reporter, which take theirs.
bool Usable(ZTUndoManagerType manager)
{
    return manager != nullptr && manager->IsOwnerThread();
}

// Call this only after Usable has failed: the thread is not tested again, so any manager that is
// not null yields eThreadSafeError.
int32_t Refusal(ZTUndoManagerType manager)
{
    return manager == nullptr ? eMemNullPointer : eThreadSafeError;
}

// The name of one entry of the stack that size and nameAt read.
int32_t CommandName(ZTUndoManagerType manager, unsigned index, ZCFixedString<255>& name,
                    unsigned (ZCUndoManagerAbs::*size)() const,
                    ZCFixedString<255> (ZCUndoManagerAbs::*nameAt)(unsigned) const)
{
    // Cleared ahead of the checks, so a refused call leaves an empty name and not the caller's old
    // text.
    name.clear();
    if (!Usable(manager))
        return Refusal(manager);
    // With 3 entries, indexes 0 to 2 pass and 3 is refused; an empty stack refuses even 0.
    if (index >= (manager->*size)())
        return eMemAddressSpaceError;
    name = (manager->*nameAt)(index);
    return eNoErr;
}

} // namespace

int32_t CreateDefaultUndoManager(ZTUndoManagerType& manager)
{
    manager = new (std::nothrow) ZCUndoManager();
    return manager != nullptr ? eNoErr : eMemNewFailed;
}

int32_t DisposeUndoManager(ZTUndoManagerType& manager)
{
    // A refused call leaves the pointer as it was, so the owner thread can still dispose of the
    // manager. After a successful call it is null, and a second call returns eMemNullPointer.
    if (!Usable(manager))
        return Refusal(manager);
    delete manager;
    manager = nullptr;
    return eNoErr;
}

int32_t InsertCommand(ZTUndoManagerType manager, ZTUndoCommandType command, EInsertToStackType type)
{
    // Tested before the manager, so a null command on the wrong thread gives eMemNullPointer, not
    // eThreadSafeError.
    if (command == nullptr)
        return eMemNullPointer;
    if (!Usable(manager)) {
        // Handed over all the same: the caller no longer holds it.
        delete command;
        return Refusal(manager);
    }
    return manager->InsertCommand(command, type);
}

int32_t ExecuteUndo(ZTUndoManagerType manager)
{
    return Usable(manager) ? manager->Undo() : Refusal(manager);
}

int32_t ExecuteRedo(ZTUndoManagerType manager)
{
    return Usable(manager) ? manager->Redo() : Refusal(manager);
}

bool CanUndo(ZTUndoManagerType manager)
{
    return Usable(manager) && manager->CanUndo();
}

bool CanRedo(ZTUndoManagerType manager)
{
    return Usable(manager) && manager->CanRedo();
}

unsigned GetUndoStackSize(ZTUndoManagerType manager)
{
    return Usable(manager) ? manager->GetUndoStackSize() : 0;
}

unsigned GetRedoStackSize(ZTUndoManagerType manager)
{
    return Usable(manager) ? manager->GetRedoStackSize() : 0;
}

int32_t GetUndoCommandName(ZTUndoManagerType manager, unsigned index, ZCFixedString<255>& name)
{
    // Both member pointers must name the same stack, since the index is checked against the size
    // of one and then used to read the other.
    return CommandName(manager, index, name, &ZCUndoManagerAbs::GetUndoStackSize,
                       &ZCUndoManagerAbs::GetUndoCommandName);
}

int32_t GetRedoCommandName(ZTUndoManagerType manager, unsigned index, ZCFixedString<255>& name)
{
    return CommandName(manager, index, name, &ZCUndoManagerAbs::GetRedoStackSize,
                       &ZCUndoManagerAbs::GetRedoCommandName);
}

int32_t GetLastUndoCommandName(ZTUndoManagerType manager, ZCFixedString<255>& name)
{
    name.clear();
    if (!Usable(manager))
        return Refusal(manager);
    name = manager->GetLastUndoCommandName();
    return eNoErr;
}

int32_t GetUndoLevel(ZTUndoManagerType manager, unsigned short& level)
{
    // The level a caller sees when the manager is refused.
    level = 1;
    if (!Usable(manager))
        return Refusal(manager);
    level = manager->getUndoLevel();
    return eNoErr;
}

int32_t SetUndoLevel(ZTUndoManagerType manager, unsigned short level)
{
    if (!Usable(manager))
        return Refusal(manager);
    manager->setUndoLevel(level);
    return eNoErr;
}

int32_t AddUndoEvent(ZTUndoManagerType manager, const ZCFixedString<63>& name)
{
    return Usable(manager) ? manager->addEvent(name) : Refusal(manager);
}

int32_t ClearUndoEvents(ZTUndoManagerType manager)
{
    if (!Usable(manager))
        return Refusal(manager);
    manager->clearEvents();
    return eNoErr;
}

int GetNumEvents(ZTUndoManagerType manager)
{
    return Usable(manager) ? int(manager->getNumPendingEvents()) : 0;
}

bool IsDirty(ZTUndoManagerType manager)
{
    return Usable(manager) && manager->IsDirty();
}

int32_t SetClean(ZTUndoManagerType manager)
{
    if (!Usable(manager))
        return Refusal(manager);
    manager->SetClean();
    return eNoErr;
}

bool IsPresetCommand(ZTUndoManagerType manager)
{
    if (!Usable(manager))
        return false;
    const ZCFixedString<255> name = manager->GetLastUndoCommandName();
    // Matches text anywhere in the newest undo name, not the command's class, so a change to how
    // commands are named can change this answer.
    return name.find(kUndoLoadPresetPrefix.c_str()) != ZCFixedStringBase::npos ||
           name.find(kUndoInitialSettings.c_str()) != ZCFixedStringBase::npos;
}

} // namespace API
} // namespace Undo
TOLVA_END_NAMESPACE
