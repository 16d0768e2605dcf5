/*
 * Simulates file drops and drag-and-drop in memory, with no desktop behind it. One layer, guarded
 * by a single mutex, holds the windows that accept files, the drop handles still in use and the
 * registered drop targets. A shell drop becomes a heap object whose address travels in a posted
 * message; the receiver reads it through the query functions and must end with FinishDrop, which
 * frees it. An injected drag instead calls the window's registered target directly, from enter to
 * drop, on the caller's thread.
 */
#include "platform/PlatformDragDrop.h"
#include "platform/PlatformLifetime.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct DropHandleObject {
    std::vector<std::string> paths;
    // Holds the screen point first; InjectShellDrop converts it in place to client coordinates.
    WindowPoint client;
};

namespace {

struct DragDropLayer {
    std::mutex lock;
    std::set<WindowHandle> accepting;
    // A handle is in this set from its injection until FinishDrop, and only membership makes it
    // valid to dereference.
    std::set<DropHandle> live;
    // Each entry owns one reference on its target, taken in RegisterDropTarget and given back in
    // RevokeDropTarget.
    std::map<WindowHandle, IDropTarget*> targets;
};

DragDropLayer& Layer()
{
    // Never destroyed by the runtime: views revoke their targets during the
    // shut-down. Freed at unload.
    return Defaults::NeverDestroyed<DragDropLayer>();
}

// Counted per thread, so OleInitializations reports only the calls made on the asking thread.
thread_local int t_oleInitializations = 0;

class TextDataObject final : public IDataObject {
public:
    explicit TextDataObject(const std::string* text) : m_text(text) {}
    bool OffersText() const override { return m_text != nullptr; }
    int32_t GetText(std::string& out) const override
    {
        if (m_text == nullptr)
            return kResultBadFormat;
        out = *m_text;
        return kResultOk;
    }

private:
    // Borrowed, not copied: the string must outlive this object. Null means that no text is
    // offered.
    const std::string* m_text;
};

} // namespace

IDataObject::~IDataObject() = default;
IDropTarget::~IDropTarget() = default;

bool SetAcceptFiles(WindowHandle window, bool accept)
{
    if (!IsWindow(window))
        return false;
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    try {
        if (accept)
            l.accepting.insert(window);
        else
            l.accepting.erase(window);
    } catch (...) {
        return false;
    }
    return true;
}

bool AcceptsFiles(WindowHandle window)
{
    if (!IsWindow(window))
        return false;
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    return l.accepting.count(window) != 0;
}

bool InjectShellDrop(WindowHandle window, const std::vector<std::string>& paths, WindowPoint screen)
{
    if (!AcceptsFiles(window))
        return false;
    DropHandle drop = nullptr;
    try {
        drop = new DropHandleObject{paths, screen};
        ScreenToClient(window, drop->client);
        DragDropLayer& l = Layer();
        std::lock_guard<std::mutex> guard(l.lock);
        // The handle becomes live before the message is posted, because a receiver on another
        // thread may query it at once.
        l.live.insert(drop);
    } catch (...) {
        // Reached only while the handle is not in the live set, so a plain delete is enough; it
        // does nothing if the allocation itself threw.
        delete drop;
        return false;
    }
    if (!PostWindowMessage(window, kMsgDropFiles, reinterpret_cast<uintptr_t>(drop), 0)) {
        // With no message under way nobody else would finish the drop, so it is taken out of the
        // live set and freed here.
        FinishDrop(drop);
        return false;
    }
    return true;
}

bool IsLiveDropHandle(DropHandle drop)
{
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    // Compares the pointer value only, so a stale or null handle can be asked about without being
    // dereferenced.
    return l.live.count(drop) != 0;
}

uint32_t DropFileCount(DropHandle drop)
{
    return IsLiveDropHandle(drop) ? uint32_t(drop->paths.size()) : 0;
}

uint32_t DropFilePath(DropHandle drop, uint32_t index, char* buffer, uint32_t capacity)
{
    if (!IsLiveDropHandle(drop) || index >= drop->paths.size() || buffer == nullptr)
        return 0;
    const std::string& path = drop->paths[index];
    // The terminator needs room too: a path of 5 characters needs a capacity of 6 and returns 5. A
    // buffer that is too small gets nothing, not a cut path.
    if (path.size() + 1 > capacity)
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return uint32_t(path.size());
}

bool DropPoint(DropHandle drop, WindowPoint& client)
{
    if (!IsLiveDropHandle(drop))
        return false;
    client = drop->client;
    return true;
}

void FinishDrop(DropHandle drop)
{
    DragDropLayer& l = Layer();
    {
        std::lock_guard<std::mutex> guard(l.lock);
        // The erase decides who frees the object: a second call with the same handle finds nothing
        // and returns before the delete.
        if (l.live.erase(drop) == 0)
            return;
    }
    delete drop;
}

int LiveDropHandles()
{
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    return int(l.live.size());
}

int32_t RegisterDropTarget(WindowHandle window, IDropTarget* target)
{
    if (!IsWindow(window) || target == nullptr)
        return kResultFail;
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    try {
        // A window has at most one target; emplace leaves an existing one in place and the call
        // fails without taking a reference.
        if (!l.targets.emplace(window, target).second)
            return kResultFail;
    } catch (...) {
        return kResultFail;
    }
    target->AddRef();
    return kResultOk;
}

int32_t RevokeDropTarget(WindowHandle window)
{
    IDropTarget* target = nullptr;
    {
        DragDropLayer& l = Layer();
        std::lock_guard<std::mutex> guard(l.lock);
        auto it = l.targets.find(window);
        if (it == l.targets.end())
            return kResultFail;
        target = it->second;
        l.targets.erase(it);
    }
    // Released after the lock is gone, since the last release may run target code that calls back
    // into this layer, whose mutex is not recursive.
    target->Release();
    return kResultOk;
}

bool HasDropTarget(WindowHandle window)
{
    DragDropLayer& l = Layer();
    std::lock_guard<std::mutex> guard(l.lock);
    return l.targets.count(window) != 0;
}

int32_t InjectDrag(WindowHandle window, const std::string* text, WindowPoint screen)
{
    IDropTarget* target = nullptr;
    {
        DragDropLayer& l = Layer();
        std::lock_guard<std::mutex> guard(l.lock);
        auto it = l.targets.find(window);
        if (it == l.targets.end())
            return kResultFail;
        target = it->second;
        // Taken under the lock, so a revoke during the drag cannot drop the last reference while
        // the calls below still use the target.
        target->AddRef(); // held for the drag
    }
    // Lives on this stack frame, so the target may use the data object only until its Drop call
    // returns.
    TextDataObject data(text);
    uint32_t effect = kDropEffectCopy;
    target->DragEnter(&data, 0, screen, &effect);
    target->DragOver(0, screen, &effect);
    const int32_t result = target->Drop(&data, 0, screen, &effect);
    target->Release();
    return result;
}

int32_t InitializeOle()
{
    ++t_oleInitializations;
    return kResultOk;
}

int OleInitializations()
{
    return t_oleInitializations;
}

} // namespace Platform
TOLVA_END_NAMESPACE
