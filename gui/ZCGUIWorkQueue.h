#pragma once
// Inside the library only: work for the GUI's thread. Made on that thread,
// it owns a hidden window there; work posted from any other thread runs when
// that thread pumps its messages.
#include "foundation/TolvaNamespace.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

TOLVA_BEGIN_NAMESPACE

class ZCGUIWorkQueue {
public:
    static constexpr uint32_t kRunWorkMessage = 1024 + 0x42;

    ZCGUIWorkQueue();
    // A queue with its own window class, title and message.
    ZCGUIWorkQueue(const char* className, const char* title, uint32_t message);
    // Work still queued is dropped.
    ~ZCGUIWorkQueue();
    ZCGUIWorkQueue(const ZCGUIWorkQueue&) = delete;
    ZCGUIWorkQueue& operator=(const ZCGUIWorkQueue&) = delete;

    bool IsOwnThread() const { return std::this_thread::get_id() == m_Thread; }
    // False when it cannot reach the thread (no window, or closed).
    bool Post(std::function<void()> work);
    bool HasWindow() const { return m_Window != nullptr; }
    uint32_t Message() const { return m_Message; }
    // Runs what is queued, in order; the number run.
    unsigned RunPosted();
    size_t Pending() const;

private:
    const std::thread::id m_Thread;
    const uint32_t m_Message;
    void* m_Window = nullptr;
    mutable std::mutex m_Lock;
    std::deque<std::function<void()>> m_Work;
    bool m_Closed = false;
};

TOLVA_END_NAMESPACE
