#pragma once
// The undo manager: the present state, the earlier states to undo to and the
// later ones to redo to, all owned. Reached through Undo::API; it takes no
// lock, and the API refuses callers on other threads than its creator's.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"

#include <cstdint>
#include <list>
#include <memory>
#include <thread>

TOLVA_BEGIN_NAMESPACE
namespace Undo {

class TOLVA_API ZCUndoManagerAbs {
public:
    ZCUndoManagerAbs();
    ZCUndoManagerAbs(const ZCUndoManagerAbs&) = delete;
    ZCUndoManagerAbs& operator=(const ZCUndoManagerAbs&) = delete;
    virtual ~ZCUndoManagerAbs();

    // Owns the command whatever the outcome.
    virtual int32_t InsertCommand(ZTUndoCommandType command, EInsertToStackType type) = 0;
    virtual int32_t Undo() = 0;
    virtual int32_t Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual unsigned GetUndoStackSize() const = 0;
    virtual ZCFixedString<255> GetUndoCommandName(unsigned index) const = 0;
    virtual ZCFixedString<255> GetLastUndoCommandName() const = 0;
    virtual unsigned GetRedoStackSize() const = 0;
    virtual ZCFixedString<255> GetRedoCommandName(unsigned index) const = 0;
    virtual void setUndoLevel(unsigned short level) = 0;
    virtual unsigned short getUndoLevel() const = 0;
    virtual int32_t addEvent(const char* name);
    virtual int32_t addEvent(const ZCFixedStringBase& name);
    virtual void clearEvents();
    virtual unsigned getNumPendingEvents() const;
    virtual bool IsDirty() const;
    virtual void SetClean();

    // Whether the calling thread is the one that created the manager.
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_OwnerThread; }

private:
    const std::thread::id m_OwnerThread;
};

class TOLVA_API ZCUndoManager : public ZCUndoManagerAbs {
public:
    ZCUndoManager();
    ~ZCUndoManager() override;

    int32_t InsertCommand(ZTUndoCommandType command, EInsertToStackType type) override;
    int32_t Undo() override;
    int32_t Redo() override;
    bool CanUndo() const override { return !m_UndoList.empty(); }
    bool CanRedo() const override { return !m_RedoList.empty(); }
    unsigned GetUndoStackSize() const override { return unsigned(m_UndoList.size()); }
    ZCFixedString<255> GetUndoCommandName(unsigned index) const override;
    ZCFixedString<255> GetLastUndoCommandName() const override;
    unsigned GetRedoStackSize() const override { return unsigned(m_RedoList.size()); }
    ZCFixedString<255> GetRedoCommandName(unsigned index) const override;
    void setUndoLevel(unsigned short level) override { m_UndoLevel = level; }
    unsigned short getUndoLevel() const override { return m_UndoLevel; }
    int32_t addEvent(const char* name) override;
    int32_t addEvent(const ZCFixedStringBase& name) override;
    void clearEvents() override { m_PendingEvents.clear(); }
    unsigned getNumPendingEvents() const override { return unsigned(m_PendingEvents.size()); }
    bool IsDirty() const override { return m_CleanCount != 0; }
    void SetClean() override { m_CleanCount = 0; }

    uint32_t GetCleanCount() const { return m_CleanCount; }

protected:
    using CommandList = std::list<std::unique_ptr<Command>>;

    // The command arrives as a one-entry list, so no step below allocates.
    void AddUndo(CommandList& command);
    void AddRedo(CommandList& command);
    static void ClearCommandList(CommandList& list);
    void ClearUndoList() { ClearCommandList(m_UndoList); }
    void ClearRedoList() { ClearCommandList(m_RedoList); }
    void Clear();

private:
    CommandList m_UndoList; // oldest first
    CommandList m_RedoList; // most recently undone last
    unsigned short m_UndoLevel = 1;
    uint32_t m_CleanCount = 0;
    std::unique_ptr<Command> m_Current;
    ZTUndoEventSet m_PendingEvents;
};

} // namespace Undo
TOLVA_END_NAMESPACE
