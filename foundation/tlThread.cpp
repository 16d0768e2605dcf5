#include "foundation/tlThread.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <memory>
#include <sched.h>
#include <semaphore.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformLifetime.h"

TOLVA_BEGIN_NAMESPACE
namespace tlThread {

// ---------------------------------------------------------------------------
// ThreadMutexInited

ThreadMutexInited::~ThreadMutexInited()
{
    uninit();
}

void ThreadMutexInited::init()
{
    if (m_cs != nullptr)
        return;
    auto* cs = new pthread_mutex_t;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(cs, &attr);
    pthread_mutexattr_destroy(&attr);
    m_cs = cs;
}

void ThreadMutexInited::uninit()
{
    if (m_cs == nullptr)
        return;
    pthread_mutex_destroy(m_cs);
    delete m_cs;
    m_cs = nullptr;
}

void ThreadMutexInited::obtain()
{
    if (m_cs != nullptr)
        pthread_mutex_lock(m_cs);
}

void ThreadMutexInited::release()
{
    if (m_cs != nullptr)
        pthread_mutex_unlock(m_cs);
}

bool ThreadMutexInited::tryobtain()
{
    if (m_cs == nullptr)
        return true;
    return pthread_mutex_trylock(m_cs) == 0;
}

// ---------------------------------------------------------------------------
// ZCAtomicLock

bool ZCAtomicLock::obtain(unsigned tries)
{
    for (;;) {
        int32_t expected = 0;
        if (m_word.compare_exchange_strong(expected, 1, std::memory_order_acquire))
            return true;
        if (--tries == 0)
            return false;
        sleep_milliseconds(1000);
    }
}

// ---------------------------------------------------------------------------
// ThreadConditionSignal

namespace {

void InitRecursive(pthread_mutex_t& m)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m, &attr);
    pthread_mutexattr_destroy(&attr);
}

// Waits on a semaphore: without limit for ms < 0, a single try for 0.
bool WaitSemaphore(sem_t& sem, int ms)
{
    if (ms == 0)
        return sem_trywait(&sem) == 0;
    if (ms < 0) {
        while (sem_wait(&sem) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += long(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (sem_timedwait(&sem, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

constexpr unsigned kMaxSemaphoreCount = 0x100000;

} // namespace

struct ThreadConditionSignal::Record {
    int waiters = 0;
    pthread_mutex_t waitersLock; // guards waiters
    sem_t queue;                 // waiters block here
    sem_t allWoken;              // the last waiter of a broadcast posts it once
    pthread_mutex_t mutex;       // the users' mutex
    bool broadcasting = false;
};

ThreadConditionSignal::ThreadConditionSignal() : m_record(new Record)
{
    pthread_mutex_init(&m_record->waitersLock, nullptr);
    sem_init(&m_record->queue, 0, 0);
    sem_init(&m_record->allWoken, 0, 0);
    InitRecursive(m_record->mutex);
}

ThreadConditionSignal::~ThreadConditionSignal()
{
    pthread_mutex_destroy(&m_record->mutex);
    sem_destroy(&m_record->queue);
    sem_destroy(&m_record->allWoken);
    pthread_mutex_destroy(&m_record->waitersLock);
    delete m_record;
}

void ThreadConditionSignal::obtain_mutex()
{
    pthread_mutex_lock(&m_record->mutex);
}

void ThreadConditionSignal::release_mutex()
{
    pthread_mutex_unlock(&m_record->mutex);
}

bool ThreadConditionSignal::tryobtain_mutex()
{
    return pthread_mutex_trylock(&m_record->mutex) == 0;
}

bool ThreadConditionSignal::Wait(int ms)
{
    Record& r = *m_record;
    pthread_mutex_lock(&r.waitersLock);
    ++r.waiters;
    pthread_mutex_unlock(&r.waitersLock);

    // Releasing first and waiting after loses nothing: the semaphore keeps every post.
    pthread_mutex_unlock(&r.mutex);
    const bool signalled = WaitSemaphore(r.queue, ms);

    pthread_mutex_lock(&r.waitersLock);
    --r.waiters;
    const bool lastOfBroadcast = r.broadcasting && r.waiters == 0;
    pthread_mutex_unlock(&r.waitersLock);

    if (lastOfBroadcast)
        sem_post(&r.allWoken);
    pthread_mutex_lock(&r.mutex);
    return signalled;
}

bool ThreadConditionSignal::await_condition()
{
    return Wait(-1);
}

bool ThreadConditionSignal::await_condition(int microseconds)
{
    int ms = (microseconds + 499) / 1000;
    // A negative time-out waits not at all rather than (as a wrapped unsigned) for days.
    return Wait(ms < 0 ? 0 : ms);
}

void ThreadConditionSignal::signal_condition_single()
{
    Record& r = *m_record;
    pthread_mutex_lock(&r.waitersLock);
    const bool any = r.waiters > 0;
    pthread_mutex_unlock(&r.waitersLock);
    if (any)
        sem_post(&r.queue);
}

void ThreadConditionSignal::signal_condition_broadcast()
{
    Record& r = *m_record;
    pthread_mutex_lock(&r.waitersLock);
    if (r.waiters == 0) {
        pthread_mutex_unlock(&r.waitersLock);
        return;
    }
    r.broadcasting = true;
    const unsigned count = unsigned(r.waiters) < kMaxSemaphoreCount ? unsigned(r.waiters) : kMaxSemaphoreCount;
    for (unsigned i = 0; i < count; ++i)
        sem_post(&r.queue);
    pthread_mutex_unlock(&r.waitersLock);

    WaitSemaphore(r.allWoken, -1);
    pthread_mutex_lock(&r.waitersLock);
    r.broadcasting = false;
    pthread_mutex_unlock(&r.waitersLock);
}

// ---------------------------------------------------------------------------
// ZCDoorbell

void ZCDoorbell::AwaitNotify()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait(lock);
}

void ZCDoorbell::Notify()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_condition.notify_one();
}

// ---------------------------------------------------------------------------
// Threads

namespace {

struct ThreadState {
    std::mutex mutex;
    std::condition_variable ended;
    bool hasEnded = false;
    int exitCode = 0;
    bool prioritySet = false;
    int priorityLevel = 0;
};

struct StartRecord {
    ZTThreadCallback callback;
    int userData;
    std::shared_ptr<ThreadState> state;
    ZTThreadWordCallback wordCallback = nullptr;
    intptr_t userWord = 0;
};

// Threads started here and not yet reaped by WaitForThread.
struct ThreadRegistry {
    std::mutex mutex;
    std::unordered_map<pthread_t, std::shared_ptr<ThreadState>> threads;
};

ThreadRegistry& Registry()
{
    // Never destroyed by the runtime: the host's threads may end after the
    // static objects ended. Freed at unload.
    return Platform::Defaults::NeverDestroyed<ThreadRegistry>();
}

std::shared_ptr<ThreadState> FindThread(pthread_t thread)
{
    ThreadRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto it = registry.threads.find(thread);
    return it == registry.threads.end() ? nullptr : it->second;
}

extern "C" void* ThreadEntry(void* arg)
{
    std::unique_ptr<StartRecord> start(static_cast<StartRecord*>(arg));
    int code = 0;
    // A catch of its own, not the no-throw helper: a thread's exception ends
    // it with eExceptionErr, and cancellation's forced unwinding must go on.
    try {
        code = start->wordCallback ? start->wordCallback(start->userWord) : start->callback(start->userData);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        code = eExceptionErr; // nothing leaves a thread's entry
    }
    std::lock_guard<std::mutex> lock(start->state->mutex);
    start->state->hasEnded = true;
    start->state->exitCode = code;
    start->state->ended.notify_all();
    return nullptr;
}

} // namespace

namespace {
ZTThreadHandle Start(ZTThreadCallback callback, int userData, ZTThreadWordCallback wordCallback, intptr_t userWord,
                     int priorityCode)
{
    if (callback == nullptr && wordCallback == nullptr)
        return kInvalidThread;
    return Detail::NoThrow(kInvalidThread, [&] {
        auto state = std::make_shared<ThreadState>();
        if (priorityCode != 2) {
            state->prioritySet = true;
            switch (priorityCode) {
            case 1:
                state->priorityLevel = -1;
                break;
            case 3:
                state->priorityLevel = 1;
                break;
            case 4:
                state->priorityLevel = 15;
                break;
            default:
                state->priorityLevel = 0;
                break;
            }
        }
        auto start = std::make_unique<StartRecord>(StartRecord{callback, userData, state, wordCallback, userWord});
        ThreadRegistry& registry = Registry();
        // The registry's entry and room for it are made first: once the
        // thread runs, nothing may fail.
        decltype(registry.threads) spare;
        auto entry = spare.extract(spare.emplace(pthread_t(), std::move(state)).first);
        // Registered before the thread runs, so a wait right after the start finds it.
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.threads.reserve(registry.threads.size() + 1);
        pthread_t thread;
        if (pthread_create(&thread, nullptr, &ThreadEntry, start.get()) != 0)
            return kInvalidThread;
        start.release(); // the thread owns it now
        entry.key() = thread;
        registry.threads.insert(std::move(entry));
        return ZTThreadHandle(thread);
    });
}
} // namespace

ZTThreadHandle StartThread(ZTThreadCallback callback, int userData, int priorityCode)
{
    return Start(callback, userData, nullptr, 0, priorityCode);
}

ZTThreadHandle StartThread(ZTThreadWordCallback callback, intptr_t userWord, int priorityCode)
{
    return Start(nullptr, 0, callback, userWord, priorityCode);
}

bool WaitForThread(ZTThreadHandle handle, int* exitCode, int timeoutMs)
{
    if (handle == kInvalidThread)
        return false;
    const pthread_t thread = pthread_t(handle);
    std::shared_ptr<ThreadState> state = FindThread(thread);
    if (!state || pthread_equal(thread, pthread_self()))
        return false;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (timeoutMs < 0)
            state->ended.wait(lock, [&] { return state->hasEnded; });
        else if (!state->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->hasEnded; }))
            return false;
        if (exitCode != nullptr)
            *exitCode = state->exitCode;
    }
    // The first waiter that sees the end reaps the thread and closes the handle.
    bool reap = false;
    {
        ThreadRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        reap = registry.threads.erase(thread) == 1;
    }
    if (reap)
        pthread_join(thread, nullptr);
    return true;
}

void SetThreadName(ZTThreadHandle handle, const char* name)
{
    if (name == nullptr)
        return;
    pthread_t thread = pthread_self();
    if (handle != kInvalidThread && !pthread_equal(pthread_t(handle), thread)) {
        // Only threads that are known to be alive may be named.
        if (!FindThread(pthread_t(handle)))
            return;
        thread = pthread_t(handle);
    }
    // The kernel keeps 15 bytes; cut on a UTF-8 character boundary.
    std::string text(name);
    if (text.size() > 15) {
        size_t cut = 15;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    pthread_setname_np(thread, text.c_str());
}

ZCThreadRef GetCurrentThreadRef()
{
    return ZCThreadRef(uint32_t(gettid()));
}

bool GetRecordedThreadPriority(ZTThreadHandle handle, int& level)
{
    if (handle == kInvalidThread)
        return false;
    std::shared_ptr<ThreadState> state = FindThread(pthread_t(handle));
    if (!state || !state->prioritySet)
        return false;
    level = state->priorityLevel;
    return true;
}

void sleep(int microseconds)
{
    if (microseconds <= 0)
        return;
    int ms = (microseconds + 499) / 1000;
    if (ms == 0)
        sched_yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sleep_milliseconds(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace tlThread

void Utils::Sleep(unsigned milliseconds)
{
    tlThread::sleep_milliseconds(milliseconds);
}

// ---------------------------------------------------------------------------
// Thread-local slots

namespace {

int AllocateSlot()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0)
        return -1;
    return int(key);
}

} // namespace

ZCThreadSpecificGlobalData::ZCThreadSpecificGlobalData(ZCThreadSpecificDataKey& key) : m_key(&key)
{
    if (m_key->m_index == -1) {
        m_key->m_index = AllocateSlot();
        if (m_key->m_index == -1)
            std::printf("TlsAlloc is out of indexes\n");
    }
}

void* ZCThreadSpecificGlobalData::GetData() const
{
    return m_key->m_index == -1 ? nullptr : pthread_getspecific(pthread_key_t(m_key->m_index));
}

void ZCThreadSpecificGlobalData::SetData(void* data)
{
    if (m_key->m_index != -1)
        pthread_setspecific(pthread_key_t(m_key->m_index), data);
}

ZCThreadSpecificPrivateData::ZCThreadSpecificPrivateData(ReleaseFunc) : m_index(AllocateSlot())
{
    SetData(nullptr);
}

ZCThreadSpecificPrivateData::~ZCThreadSpecificPrivateData()
{
    if (m_index == -1)
        return;
    SetData(nullptr);
    pthread_key_delete(pthread_key_t(m_index));
    m_index = -1;
}

void* ZCThreadSpecificPrivateData::GetData() const
{
    return m_index == -1 ? nullptr : pthread_getspecific(pthread_key_t(m_index));
}

void ZCThreadSpecificPrivateData::SetData(void* data)
{
    if (m_index != -1)
        pthread_setspecific(pthread_key_t(m_index), data);
}

TOLVA_END_NAMESPACE
