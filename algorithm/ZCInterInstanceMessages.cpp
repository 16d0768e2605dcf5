// Messages between plug-in instances: the ring of a manager, the registry of
// rings, the worker thread and the algorithm's message operations.
//
// Locks: the manager lock guards a ring's producer side, its listeners and
// its delivery record; the registry lock guards the list of rings; the global
// mutex guards the registry pointer and is held while a ring joins or leaves.
// No lock of this service is held while a hook runs, and no thread is joined
// under a lock.
#include "algorithm/ZCPluginCommunicationManager.h"
#include "platform/PlatformLifetime.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace tlThread {
ZCIdleCommandQueueAbs::~ZCIdleCommandQueueAbs() = default;
void ZCIdleCommandQueueAbs::MarkToRemove(void*) {}
} // namespace tlThread

namespace {

constexpr uint32_t kAllPlugins = 0x416C6C50; // 'AllP'

class ZCPluginCommunicationRegistry {
public:
    explicit ZCPluginCommunicationRegistry(int generation) : m_generation(generation) {}

    int Generation() const { return m_generation; }

    void AddQueue(tlThread::ZCIdleCommandQueueAbs* queue)
    {
        m_yield.store(true);
        std::lock_guard<std::mutex> lock(m_lock);
        if (std::find(m_queues.begin(), m_queues.end(), queue) == m_queues.end())
            m_queues.push_back(queue);
    }
    // True when the list is empty afterwards.
    bool RemoveQueue(tlThread::ZCIdleCommandQueueAbs* queue)
    {
        m_yield.store(true);
        std::lock_guard<std::mutex> lock(m_lock);
        m_queues.erase(std::remove(m_queues.begin(), m_queues.end(), queue), m_queues.end());
        return m_queues.empty();
    }
    bool IsUnused()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_queues.empty();
    }
    // Waits, holding no service lock, until the worker is not inside the queue.
    void WaitWhileInside(tlThread::ZCIdleCommandQueueAbs* queue)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_workerThread == std::this_thread::get_id())
            return;
        m_left.wait(lock, [&] { return m_current != queue; });
    }

    void Stop() { m_stop.store(true); }
    std::thread::id WorkerRef()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_workerThread;
    }
    void Run();

    bool m_started = false; // under the global mutex
    tlThread::ZTThreadHandle m_thread = tlThread::kInvalidThread;

private:
    const int m_generation;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_yield{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_lock; // the registry lock
    std::condition_variable m_left;
    std::vector<tlThread::ZCIdleCommandQueueAbs*> m_queues;
    tlThread::ZCIdleCommandQueueAbs* m_current = nullptr;
    std::thread::id m_workerThread;
};

void ZCPluginCommunicationRegistry::Run()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_workerThread = std::this_thread::get_id();
    }
    while (!m_stop.load()) {
        bool allEmpty = false;
        while (!allEmpty && !m_stop.load() && !m_yield.load()) {
            allEmpty = true;
            for (size_t i = 0; !m_stop.load(); ++i) {
                tlThread::ZCIdleCommandQueueAbs* queue = nullptr;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    if (i >= m_queues.size())
                        break;
                    queue = m_current = m_queues[i];
                }
                if (!queue->IsEmpty()) {
                    allEmpty = false;
                    queue->ExecuteOne();
                }
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_current = nullptr;
                }
                m_left.notify_all();
            }
        }
        m_yield.store(false);
        if (!m_stop.load())
            tlThread::sleep_milliseconds(20);
    }
    m_finished.store(true);
}

// The registry pointer and the workers to join, under the global mutex. Both
// are never destroyed: the library's statics may still leave at unload.
struct RegistryState {
    std::mutex globalMutex;
    std::shared_ptr<ZCPluginCommunicationRegistry> registry;
    int nextGeneration = 1;
    // Workers that were told to stop and are not joined yet, with their registry.
    std::vector<std::shared_ptr<ZCPluginCommunicationRegistry>> retired;
};

RegistryState& State()
{
    // Never destroyed by the runtime: the shut-down stops the worker after
    // static objects ended. Freed at unload.
    return Platform::Defaults::NeverDestroyed<RegistryState>();
}

int WorkerThread(int generation)
{
    std::shared_ptr<ZCPluginCommunicationRegistry> registry;
    {
        std::lock_guard<std::mutex> lock(State().globalMutex);
        if (State().registry && State().registry->Generation() == generation)
            registry = State().registry;
        else
            for (const auto& old : State().retired)
                if (old->Generation() == generation)
                    registry = old;
    }
    if (registry)
        Detail::NoThrowCode([&] {
            registry->Run();
            return eNoErr;
        });
    return 0;
}

// Joins every retired worker except the calling thread's own, no lock held.
void JoinRetiredWorkers()
{
    std::vector<std::shared_ptr<ZCPluginCommunicationRegistry>> toJoin;
    {
        std::lock_guard<std::mutex> lock(State().globalMutex);
        toJoin.swap(State().retired);
    }
    std::vector<std::shared_ptr<ZCPluginCommunicationRegistry>> keep;
    for (auto& registry : toJoin) {
        if (registry->m_thread != tlThread::kInvalidThread && std::this_thread::get_id() == registry->WorkerRef()) {
            keep.push_back(registry);
            continue;
        }
        if (registry->m_thread != tlThread::kInvalidThread)
            tlThread::WaitForThread(registry->m_thread, nullptr, -1);
    }
    if (!keep.empty()) {
        std::lock_guard<std::mutex> lock(State().globalMutex);
        State().retired.insert(State().retired.end(), keep.begin(), keep.end());
    }
}

// The queue leaves the registry; the last one out stops the worker, which is
// joined here unless this is the worker's own thread.
void LeaveRegistry(tlThread::ZCIdleCommandQueueAbs* queue)
{
    std::shared_ptr<ZCPluginCommunicationRegistry> registry;
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(State().globalMutex);
        registry = State().registry;
        if (!registry)
            return;
        last = registry->RemoveQueue(queue);
        if (last) {
            registry->Stop();
            State().registry.reset();
            if (registry->m_started)
                State().retired.push_back(registry);
        }
    }
    registry->WaitWhileInside(queue);
    if (last)
        JoinRetiredWorkers();
}

} // namespace

// ---- MessageData ----

using MessageData = ZCPluginCommunicationManager::MessageData;

static uint8_t* CopyBytes(const void* data, int32_t length)
{
    if (data == nullptr)
        return nullptr;
    const size_t bytes = length > 0 ? size_t(length) : 0;
    uint8_t* copy = new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1];
    if (copy != nullptr && bytes > 0)
        std::memcpy(copy, data, bytes);
    return copy;
}

MessageData::MessageData(cALGORITHM* t, ZCFourCC c, const void* d, int32_t l)
    : target(t), code(c), data(CopyBytes(d, l)), length(l)
{
}

MessageData::MessageData(const MessageData& other)
    : target(other.target), code(other.code), data(CopyBytes(other.data, other.length)), length(other.length)
{
}

MessageData& MessageData::operator=(const MessageData& other)
{
    if (this == &other)
        return *this;
    delete[] data;
    target = other.target;
    code = other.code;
    length = other.length;
    data = CopyBytes(other.data, other.length);
    return *this;
}

MessageData::~MessageData()
{
    delete[] data;
}

void MessageData::CopyMessageBuffer(const void* bytes)
{
    data = bytes == nullptr ? nullptr : CopyBytes(bytes, length);
}

void MessageData::execute()
{
    if (target != nullptr)
        target->ReceiveMessage(data, code);
}

void MessageData::mark_to_remove_from_queue(void* pointer)
{
    if (pointer == target)
        target = nullptr;
}

// ---- the manager ----

ZCPluginCommunicationManager::ZCPluginCommunicationManager() = default;

ZCPluginCommunicationManager::~ZCPluginCommunicationManager()
{
    LeaveRegistry(this);
}

int ZCPluginCommunicationManager::Init()
{
    JoinRetiredWorkers();
    std::lock_guard<std::mutex> lock(State().globalMutex);
    RegistryState& state = State();
    if (!state.registry) {
        state.registry = Detail::NoThrow<std::shared_ptr<ZCPluginCommunicationRegistry>>(
            nullptr, [&] { return std::make_shared<ZCPluginCommunicationRegistry>(state.nextGeneration++); });
        if (!state.registry)
            return eSomeThingNotInitailzed;
    }
    ZCPluginCommunicationRegistry& registry = *state.registry;
    registry.AddQueue(this);
    if (!registry.m_started) {
        registry.m_thread = tlThread::StartThread(&WorkerThread, registry.Generation(), 2);
        registry.m_started = registry.m_thread != tlThread::kInvalidThread;
    }
    return eNoErr;
}

void ZCPluginCommunicationManager::Clean()
{
    LeaveRegistry(this);
}

void ZCPluginCommunicationManager::RegisterMessageListener(cALGORITHM* algorithm)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Detail::NoThrowCode([&] {
        m_listeners.push_back(algorithm);
        return eNoErr;
    });
}

void ZCPluginCommunicationManager::UnregisterMessageListener(cALGORITHM* algorithm)
{
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = std::find(m_listeners.begin(), m_listeners.end(), algorithm);
        if (it != m_listeners.end())
            m_listeners.erase(it);
        // Whether or not it was found, and also while the worker stops: no
        // pending record may reach a departed instance.
        if (std::find(m_listeners.begin(), m_listeners.end(), algorithm) == m_listeners.end())
            MarkToRemoveLocked(algorithm);
        empty = m_listeners.empty();
    }
    WaitForDeliveryToEnd(algorithm);
    if (empty)
        LeaveRegistry(this);
}

void ZCPluginCommunicationManager::WaitForDeliveryToEnd(cALGORITHM* algorithm)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_deliveringThread == std::this_thread::get_id())
        return;
    m_deliveryEnded.wait(lock, [&] { return m_deliveringTo != algorithm; });
}

size_t ZCPluginCommunicationManager::GetNumListeners()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_listeners.size();
}

void ZCPluginCommunicationManager::SendMessageToInstances(cALGORITHM* sender, ZCFourCC target, ZCFourCC code,
                                                          const void* data, int32_t length)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (cALGORITHM* listener : m_listeners) {
        if (listener == nullptr || listener == sender)
            continue;
        if (uint32_t(target) != kAllPlugins && listener->GetAlgType() != target)
            continue;
        PushLocked(listener, code, data, length);
    }
}

int32_t ZCPluginCommunicationManager::Push(const MessageData& message)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return PushLocked(message.target, message.code, message.data, message.length);
}

int32_t ZCPluginCommunicationManager::PushLocked(cALGORITHM* target, ZCFourCC code, const void* data, int32_t length)
{
    const int32_t written = m_writeCount.load(std::memory_order_relaxed);
    if (written - m_readCount.load(std::memory_order_acquire) == m_capacity)
        return -1;
    m_lastCell = (m_lastCell + 1) & kMask;
    MessageData& cell = m_pool[m_lastCell];
    uint8_t* copy = CopyBytes(data, length);
    if (data != nullptr && copy == nullptr)
        return -1;
    delete[] cell.data;
    cell.data = copy;
    cell.target = target;
    cell.code = code;
    cell.length = length;
    m_ring[written & kMask] = &cell;
    m_writeCount.store(written + 1, std::memory_order_release);
    return written + 1;
}

bool ZCPluginCommunicationManager::IsEmpty()
{
    return m_readCount.load(std::memory_order_acquire) == m_writeCount.load(std::memory_order_acquire);
}

void ZCPluginCommunicationManager::ExecuteOne()
{
    // The record stays in its cell until it has run: the read count advances
    // after execution, so a push cannot overwrite it meanwhile.
    const int32_t read = m_readCount.load(std::memory_order_relaxed);
    if (read == m_writeCount.load(std::memory_order_acquire))
        return;
    MessageData* record = m_ring[read & kMask];
    cALGORITHM* target = nullptr;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            target = record->target;
            // The target's lock is only tried here: an instance that leaves
            // while holding its own lock gets its record skipped.
            if (target == nullptr || target->TryLockAlg()) {
                m_deliveringTo = target;
                m_deliveringThread = std::this_thread::get_id();
                break;
            }
        }
        tlThread::sleep_milliseconds(1);
    }
    if (target != nullptr) {
        Detail::NoThrowCode([&] { return target->ReceiveMessage(record->data, record->code); });
        target->UnLockAlg();
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_deliveringTo = nullptr;
        m_deliveringThread = std::thread::id();
        m_readCount.store(read + 1, std::memory_order_release);
    }
    m_deliveryEnded.notify_all();
}

void ZCPluginCommunicationManager::ExecuteAll()
{
    while (!IsEmpty())
        ExecuteOne();
}

void ZCPluginCommunicationManager::MarkToRemove(void* target)
{
    std::lock_guard<std::mutex> lock(m_lock);
    MarkToRemoveLocked(target);
}

void ZCPluginCommunicationManager::MarkToRemoveLocked(void* target)
{
    const int32_t written = m_writeCount.load(std::memory_order_relaxed);
    for (int32_t count = m_readCount.load(std::memory_order_acquire); count != written; ++count)
        m_ring[count & kMask]->mark_to_remove_from_queue(target);
}

void StopPluginCommunicationWorker()
{
    std::shared_ptr<ZCPluginCommunicationRegistry> registry;
    {
        std::lock_guard<std::mutex> lock(State().globalMutex);
        registry.swap(State().registry);
        if (registry) {
            registry->Stop();
            if (registry->m_started)
                State().retired.push_back(registry);
        }
    }
    JoinRetiredWorkers();
}

bool IsPluginCommunicationWorkerRunning()
{
    std::lock_guard<std::mutex> lock(State().globalMutex);
    return (State().registry && State().registry->m_started) || !State().retired.empty();
}

// ---- the algorithm's operations ----

ZCPluginCommunicationManager cALGORITHM::m_pluginCommunicationManager;

void cALGORITHM::RegisterAsyncMessageListener(cALGORITHM* algorithm)
{
    if (algorithm != nullptr)
        m_pluginCommunicationManager.RegisterMessageListener(algorithm);
}

void cALGORITHM::UnregisterAsyncMessageListener(cALGORITHM* algorithm)
{
    m_pluginCommunicationManager.UnregisterMessageListener(algorithm);
}

int32_t cALGORITHM::SendAsyncMessageToInstances(ZCFourCC target, ZCFourCC code, const void* data, int32_t length,
                                                bool deliverToSelf)
{
    if (deliverToSelf && (uint32_t(target) == kAllPlugins || GetAlgType() == target))
        ReceiveMessage(data, code);
    // The sender's lock is not held here: queueing never waits on an instance.
    m_pluginCommunicationManager.SendMessageToInstances(this, target, code, data, length);
    return eNoErr;
}

int32_t cALGORITHM::ReceiveMessage(const void* data, ZCFourCC code)
{
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    return Detail::NoThrowCode([&] { return ReceiveMessageSelf(data, code); });
}

int32_t cALGORITHM::JoinPluginCommunication()
{
    return m_pluginCommunicationManager.Init();
}

TOLVA_END_NAMESPACE
