#include "presets/ZCUndoManager.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <iterator>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Undo {

ZCUndoManagerAbs::ZCUndoManagerAbs() : m_OwnerThread(std::this_thread::get_id()) {}

ZCUndoManagerAbs::~ZCUndoManagerAbs() = default;

int32_t ZCUndoManagerAbs::addEvent(const char*)
{
    return eNoErr;
}

int32_t ZCUndoManagerAbs::addEvent(const ZCFixedStringBase&)
{
    return eNoErr;
}

void ZCUndoManagerAbs::clearEvents() {}

unsigned ZCUndoManagerAbs::getNumPendingEvents() const
{
    return 1;
}

bool ZCUndoManagerAbs::IsDirty() const
{
    return false;
}

void ZCUndoManagerAbs::SetClean() {}

ZCUndoManager::ZCUndoManager() = default;

ZCUndoManager::~ZCUndoManager()
{
    Clear();
}

int32_t ZCUndoManager::InsertCommand(ZTUndoCommandType command, EInsertToStackType type)
{
    if (command == nullptr)
        return eMemNullPointer;
    std::unique_ptr<Command> incoming(command);
    return Detail::NoThrowCode([&]() -> int {
        // The list entry the present state moves into is made first: when
        // memory runs out nothing has changed.
        CommandList entry;
        entry.emplace_back();
        const int32_t handed = incoming->SetEvents(m_PendingEvents);
        if (handed != eNoErr)
            return handed;
        m_PendingEvents.clear();
        if (type == eInsertUnlessSame) {
            if (m_Current != nullptr && *incoming == *m_Current)
                return eNoErr;
        } else if (m_Current != nullptr && m_RedoList.empty() && incoming->IsSameType(m_Current.get())) {
            m_Current.reset();
        }
        if (m_Current != nullptr) {
            entry.front() = std::move(m_Current);
            AddUndo(entry);
        }
        m_Current = std::move(incoming);
        ClearRedoList();
        return eNoErr;
    });
}

void ZCUndoManager::AddUndo(CommandList& command)
{
    if (m_UndoLevel == 0) {
        command.clear();
        return;
    }
    // One only: a lowered level shortens the list by one step at a time.
    if (m_UndoList.size() >= m_UndoLevel)
        m_UndoList.pop_front();
    m_UndoList.splice(m_UndoList.end(), command);
    if (!m_RedoList.empty())
        m_CleanCount = uint32_t(m_UndoList.size() + m_RedoList.size() + 1);
    else
        ++m_CleanCount;
}

void ZCUndoManager::AddRedo(CommandList& command)
{
    m_RedoList.splice(m_RedoList.end(), command);
}

void ZCUndoManager::ClearCommandList(CommandList& list)
{
    list.clear();
}

void ZCUndoManager::Clear()
{
    m_Current.reset();
    ClearUndoList();
    ClearRedoList();
}

namespace {

// Executes a command that must not be lost whatever it does.
int32_t ExecuteKept(Command& command)
{
    return Detail::NoThrowCode([&] { return command.Execute(); });
}

} // namespace

int32_t ZCUndoManager::Undo()
{
    if (m_UndoList.empty())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        CommandList entry;
        entry.emplace_back();
        --m_CleanCount;
        CommandList executed;
        executed.splice(executed.end(), m_UndoList, std::prev(m_UndoList.end()));
        const int32_t result = ExecuteKept(*executed.front());
        if (m_Current != nullptr) {
            entry.front() = std::move(m_Current);
            AddRedo(entry);
        }
        m_Current = std::move(executed.front());
        return result;
    });
}

int32_t ZCUndoManager::Redo()
{
    if (m_RedoList.empty())
        return eNoErr;
    return Detail::NoThrowCode([&]() -> int {
        CommandList entry;
        entry.emplace_back();
        ++m_CleanCount;
        CommandList executed;
        executed.splice(executed.end(), m_RedoList, std::prev(m_RedoList.end()));
        const int32_t result = ExecuteKept(*executed.front());
        if (m_Current != nullptr) {
            entry.front() = std::move(m_Current);
            AddUndo(entry);
        }
        m_Current = std::move(executed.front());
        return result;
    });
}

ZCFixedString<255> ZCUndoManager::GetUndoCommandName(unsigned index) const
{
    const size_t n = m_UndoList.size();
    if (index >= n)
        return {};
    // A state is named after the action that reached it: entry i + 1 names
    // the step from entry i, the present state the step from the last entry.
    if (index + 1 == n)
        return GetLastUndoCommandName();
    return (*std::next(m_UndoList.begin(), index + 1))->getName();
}

ZCFixedString<255> ZCUndoManager::GetLastUndoCommandName() const
{
    return m_Current != nullptr ? m_Current->getName() : ZCFixedString<255>();
}

ZCFixedString<255> ZCUndoManager::GetRedoCommandName(unsigned index) const
{
    if (index >= m_RedoList.size())
        return {};
    return (*std::next(m_RedoList.begin(), index))->getName();
}

int32_t ZCUndoManager::addEvent(const char* name)
{
    return Detail::NoThrowCode([&] {
        m_PendingEvents.insert(ZCFixedString<63>(name));
        return eNoErr;
    });
}

int32_t ZCUndoManager::addEvent(const ZCFixedStringBase& name)
{
    return Detail::NoThrowCode([&] {
        m_PendingEvents.insert(ZCFixedString<63>(name));
        return eNoErr;
    });
}

} // namespace Undo
TOLVA_END_NAMESPACE
