/*
 * Carries callables over to the thread that built the queue. Post appends to a locked deque and
 * posts a window message; the hidden window's procedure answers that message by calling RunPosted,
 * which empties the deque in order. Word 0 of the window holds the queue's address, which is how
 * the free procedure finds its object. m_Lock guards the deque and m_Closed.
 */
#include "gui/ZCGUIWorkQueue.h"

#include "foundation/ZUNoThrow.h"
#include "platform/PlatformWindows.h"

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr const char* kClassName = "TolvaGUIWorkWindowClass";
constexpr const char* kTitle = "TolvaGUIWorkWindow";

Platform::WindowHandle AsWindow(void* window)
{
    return static_cast<Platform::WindowHandle>(window);
}

intptr_t WorkWindowProcedure(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A zero word means that no queue is attached, and the message then takes the default path.
    if (auto* queue = reinterpret_cast<ZCGUIWorkQueue*>(Platform::GetWindowWord(window, 0))) {
        if (message == queue->Message()) {
            queue->RunPosted();
            return 0;
        }
    }
    return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

} // namespace

ZCGUIWorkQueue::ZCGUIWorkQueue() : ZCGUIWorkQueue(kClassName, kTitle, kRunWorkMessage) {}

ZCGUIWorkQueue::ZCGUIWorkQueue(const char* className, const char* title, uint32_t message)
    : m_Thread(std::this_thread::get_id()), m_Message(message)
{
    Detail::NoThrowCode([&] {
        const void* module = Platform::ExecutableModule();
        Platform::RegisterWindowClassEx(className, module, &WorkWindowProcedure, 1);
        Platform::WindowCreateParams params;
        params.className = className;
        params.title = title;
        params.module = module;
        Platform::WindowHandle window = Platform::CreateWindowOfClass(params);
        if (window != nullptr)
            Platform::SetWindowWord(window, 0, reinterpret_cast<intptr_t>(this));
        m_Window = window;
        return 0;
    });
}

ZCGUIWorkQueue::~ZCGUIWorkQueue()
{
    Detail::NoThrowCode([&] {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Closed = true;
            m_Work.clear();
        }
        if (m_Window != nullptr && Platform::IsWindow(AsWindow(m_Window))) {
            // Detached before the window is destroyed, so messages that arrive during destruction
            // no longer lead to this object.
            Platform::SetWindowWord(AsWindow(m_Window), 0, 0);
            Platform::DestroyWindow(AsWindow(m_Window));
        }
        m_Window = nullptr;
        return 0;
    });
}

bool ZCGUIWorkQueue::Post(std::function<void()> work)
{
    if (m_Window == nullptr || !work)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closed)
            return false;
        m_Work.push_back(std::move(work));
    }
    // Outside the lock: the pump takes it under its own.
    return Platform::PostWindowMessage(AsWindow(m_Window), m_Message, 0, 0);
}

unsigned ZCGUIWorkQueue::RunPosted()
{
    unsigned ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Looked at again for each item, so work posted by running work is done in this same
            // call; the message sent for it later finds an empty deque and runs nothing.
            if (m_Closed || m_Work.empty())
                break;
            work = std::move(m_Work.front());
            m_Work.pop_front();
        }
        // The lock is released by now, so the work may itself call Post or Pending without
        // blocking on m_Lock.
        Detail::NoThrowCode([&] {
            work();
            return 0;
        });
        ++ran;
    }
    return ran;
}

size_t ZCGUIWorkQueue::Pending() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Work.size();
}

TOLVA_END_NAMESPACE
