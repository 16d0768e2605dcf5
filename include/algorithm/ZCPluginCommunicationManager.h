#pragma once
// Messages between plug-in instances of one process: a bounded ring of
// messages per manager, a process-wide registry of rings and the one worker
// thread that delivers them.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFourCC.h"
#include "foundation/tlThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;

namespace tlThread {

// A queue of idle commands with one reader.
class TOLVA_API ZCIdleCommandQueueAbs {
public:
    virtual ~ZCIdleCommandQueueAbs();
    virtual bool IsEmpty() = 0;
    virtual void ExecuteOne() = 0;
    virtual void ExecuteAll() = 0;
    // Makes the pending records forget a target.
    virtual void MarkToRemove(void* target);
};

} // namespace tlThread

class TOLVA_API ZCPluginCommunicationManager : public tlThread::ZCIdleCommandQueueAbs {
public:
    static constexpr int32_t m_messageQueueSize = 1024;

    // One queued message; owns its copy of the data.
    struct TOLVA_API MessageData {
        cALGORITHM* target = nullptr;
        ZCFourCC code{"????"};
        uint8_t* data = nullptr;
        int32_t length = 0;

        MessageData() = default;
        MessageData(cALGORITHM* target, ZCFourCC code, const void* data, int32_t length);
        MessageData(const MessageData& other);
        MessageData& operator=(const MessageData& other);
        ~MessageData();
        // Replaces the data pointer by a fresh copy; a previous copy is not freed.
        void CopyMessageBuffer(const void* bytes);
        void execute();
        void mark_to_remove_from_queue(void* pointer);
    };

    ZCPluginCommunicationManager();
    ZCPluginCommunicationManager(const ZCPluginCommunicationManager&) = delete;
    ZCPluginCommunicationManager& operator=(const ZCPluginCommunicationManager&) = delete;
    // Leaves the registry and joins the worker when it was the last queue.
    ~ZCPluginCommunicationManager() override;

    // Joins the process-wide registry and starts the worker; -7 without a registry.
    int Init();
    // Leaves the registry; the worker stops when no queue is left.
    void Clean();
    void RegisterMessageListener(cALGORITHM* algorithm);
    void UnregisterMessageListener(cALGORITHM* algorithm);
    void SendMessageToInstances(cALGORITHM* sender, ZCFourCC target, ZCFourCC code, const void* data, int32_t length);

    // The ring. Push answers the new write count, or -1 when the ring is full.
    int32_t Push(const MessageData& message);
    bool IsEmpty() override;
    void ExecuteOne() override;
    void ExecuteAll() override;
    void MarkToRemove(void* target) override;

    int32_t GetWriteCount() const { return m_writeCount.load(std::memory_order_acquire); }
    int32_t GetReadCount() const { return m_readCount.load(std::memory_order_acquire); }
    size_t GetNumListeners();

private:
    static constexpr int32_t kMask = m_messageQueueSize - 1;
    static_assert((m_messageQueueSize & kMask) == 0, "ring indexes are counts masked, without division");

    // Waits, holding no lock, until no delivery to the algorithm is running on
    // another thread.
    void WaitForDeliveryToEnd(cALGORITHM* algorithm);
    int32_t PushLocked(cALGORITHM* target, ZCFourCC code, const void* data, int32_t length);
    void MarkToRemoveLocked(void* target);

    const int32_t m_capacity = m_messageQueueSize;
    std::atomic<int32_t> m_writeCount{0};
    std::atomic<int32_t> m_readCount{0};
    MessageData* m_ring[m_messageQueueSize] = {};
    MessageData m_pool[m_messageQueueSize];
    int32_t m_lastCell = 0;

    std::vector<cALGORITHM*> m_listeners;
    // The manager lock: pushes, the listener list, marks and the delivery
    // record below. Never held while a hook runs.
    std::mutex m_lock;
    std::condition_variable m_deliveryEnded;
    cALGORITHM* m_deliveringTo = nullptr;
    std::thread::id m_deliveringThread;
};

// Stops and joins the message worker (and any worker that ended itself) with
// no lock held; for the library's shut-down. Instances must have left.
TOLVA_API void StopPluginCommunicationWorker();
// True while a message worker thread runs (for tests).
TOLVA_API bool IsPluginCommunicationWorkerRunning();

TOLVA_END_NAMESPACE
