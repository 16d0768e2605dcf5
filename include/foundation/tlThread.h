#pragma once
// The library's thread and lock primitives over pthreads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <shared_mutex>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace tlThread {

// Recursive lock that exists only after init. Before init (and after uninit) obtain and release
// do nothing and tryobtain answers true. Constant-initialised, so a static one is safe to use
// from other static constructors.
class TOLVA_API ThreadMutexInited {
public:
    constexpr ThreadMutexInited() noexcept = default;
    ThreadMutexInited(const ThreadMutexInited&) = delete;
    ThreadMutexInited& operator=(const ThreadMutexInited&) = delete;
    ~ThreadMutexInited();

    void init();
    void uninit();
    bool is_init() const { return m_cs != nullptr; }
    void obtain();
    void release();
    bool tryobtain();
    // No owner is tracked.
    bool is_locked_by_cur_thread() const { return false; }

private:
    pthread_mutex_t* m_cs = nullptr;
};

class TOLVA_API ZCThreadMutexLocker {
public:
    explicit ZCThreadMutexLocker(ThreadMutexInited& lock) : m_lock(lock) { m_lock.obtain(); }
    ~ZCThreadMutexLocker() { m_lock.release(); }
    ZCThreadMutexLocker(const ZCThreadMutexLocker&) = delete;
    ZCThreadMutexLocker& operator=(const ZCThreadMutexLocker&) = delete;

private:
    ThreadMutexInited& m_lock;
};

// Test-and-set lock on one word with one-second back-off between tries.
class TOLVA_API ZCAtomicLock {
public:
    ZCAtomicLock() = default;
    ZCAtomicLock(const ZCAtomicLock& other) : m_word(other.m_word.load()) {}
    ZCAtomicLock& operator=(const ZCAtomicLock& other)
    {
        m_word.store(other.m_word.load());
        return *this;
    }

    // tries = 0 retries without end.
    bool obtain(unsigned tries);
    // Frees the lock, whoever holds it.
    void release() { m_word.store(0, std::memory_order_release); }

private:
    std::atomic<int32_t> m_word{0};
};

class ZCThreadRef {
public:
    ZCThreadRef() = default;
    ZCThreadRef(uint32_t id) : m_id(id) {}
    operator uint32_t() const { return m_id; }
    bool is_invalid() const { return m_id == 0; }
    bool operator==(const ZCThreadRef& o) const { return m_id == o.m_id; }
    bool operator!=(const ZCThreadRef& o) const { return m_id != o.m_id; }
    bool operator<(const ZCThreadRef& o) const { return m_id < o.m_id; }
    bool operator>(const ZCThreadRef& o) const { return m_id > o.m_id; }

private:
    uint32_t m_id = 0;
};

// Condition signal over a counting semaphore with a broadcast that returns only after every
// waiter woke. Users hold the signal's mutex around their shared state and around the calls.
class TOLVA_API ThreadConditionSignal {
public:
    ThreadConditionSignal();
    virtual ~ThreadConditionSignal();
    ThreadConditionSignal(const ThreadConditionSignal&) = delete;
    ThreadConditionSignal& operator=(const ThreadConditionSignal&) = delete;

    bool await_condition();
    // Waits at most (microseconds + 499) / 1000 milliseconds; true when signalled.
    bool await_condition(int microseconds);
    void signal_condition_single();
    void signal_condition_broadcast();

protected:
    void obtain_mutex();
    void release_mutex();
    bool tryobtain_mutex();

private:
    struct Record;
    bool Wait(int milliseconds);
    Record* m_record;
};

// One-shot doorbell: nothing remembers a ring, so a Notify without a waiter is lost.
class TOLVA_API ZCDoorbell {
public:
    ZCDoorbell() = default;
    ZCDoorbell(const ZCDoorbell&) {}
    ZCDoorbell& operator=(const ZCDoorbell&) = delete;

    void AwaitNotify();
    void Notify();

private:
    std::condition_variable m_condition;
    std::mutex m_mutex;
};

class ZCSharedMutexLocker {
public:
    ZCSharedMutexLocker(std::shared_mutex& mutex, bool shared) : m_shared(shared), m_mutex(mutex)
    {
        if (m_shared)
            m_mutex.lock_shared();
        else
            m_mutex.lock();
    }
    ~ZCSharedMutexLocker()
    {
        if (m_shared)
            m_mutex.unlock_shared();
        else
            m_mutex.unlock();
    }
    ZCSharedMutexLocker(const ZCSharedMutexLocker&) = delete;
    ZCSharedMutexLocker& operator=(const ZCSharedMutexLocker&) = delete;

private:
    bool m_shared;
    std::shared_mutex& m_mutex;
};

// Native handle of a started thread (its pthread_t).
using ZTThreadHandle = intptr_t;
constexpr ZTThreadHandle kInvalidThread = -1;

using ZTThreadCallback = int (*)(int userData);

// Priority codes: 1 below normal, 2 unchanged, 3 above normal, 4 time critical, other normal.
TOLVA_API ZTThreadHandle StartThread(ZTThreadCallback callback, int userData, int priorityCode);
// The same with a pointer-sized user word, so an object's address can be handed over.
using ZTThreadWordCallback = int (*)(intptr_t userWord);
TOLVA_API ZTThreadHandle StartThread(ZTThreadWordCallback callback, intptr_t userWord, int priorityCode);
// timeoutMs = -1 waits without limit. True when the thread ended; the handle is closed then.
TOLVA_API bool WaitForThread(ZTThreadHandle handle, int* exitCode, int timeoutMs);
// The name is cut to 15 bytes; kInvalidThread names the calling thread.
TOLVA_API void SetThreadName(ZTThreadHandle handle, const char* name);
TOLVA_API ZCThreadRef GetCurrentThreadRef();

// Linux threads have no settable priority for ordinary users: the level that StartThread asked
// for is recorded instead (-1 below normal, 0 normal, 1 above normal, 15 time critical).
// False when no priority was set (code 2) or the handle is unknown.
TOLVA_API bool GetRecordedThreadPriority(ZTThreadHandle handle, int& level);

TOLVA_API void sleep(int microseconds);
TOLVA_API void sleep_milliseconds(unsigned milliseconds);

} // namespace tlThread

namespace Utils {
TOLVA_API void Sleep(unsigned milliseconds);
}

struct ZCThreadSpecificDataKey {
    int m_index = -1;
};

// A thread-local slot shared through a static key; the slot is never freed.
class TOLVA_API ZCThreadSpecificGlobalData {
public:
    explicit ZCThreadSpecificGlobalData(ZCThreadSpecificDataKey& key);
    void* GetData() const;
    void SetData(void* data);

private:
    ZCThreadSpecificDataKey* m_key;
};

// A thread-local slot of its own, freed by the destructor.
class TOLVA_API ZCThreadSpecificPrivateData {
public:
    using ReleaseFunc = void (*)(void*);
    explicit ZCThreadSpecificPrivateData(ReleaseFunc release = nullptr);
    ~ZCThreadSpecificPrivateData();
    ZCThreadSpecificPrivateData(const ZCThreadSpecificPrivateData&) = delete;
    ZCThreadSpecificPrivateData& operator=(const ZCThreadSpecificPrivateData&) = delete;

    void* GetData() const;
    void SetData(void* data);

private:
    int m_index = -1;
};

TOLVA_END_NAMESPACE
