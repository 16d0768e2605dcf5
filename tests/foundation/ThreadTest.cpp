/*
 * Drives the locks, the condition signal, the doorbell, thread start and wait, names, sleeping and
 * thread-specific slots with real threads. Timing checks use a close lower bound and a generous
 * upper one, so that a busy machine does not fail them. Threads that run WaitingBody loop until
 * gMayEnd is true, so it must be set before an unlimited wait for them. TestSignal opens up the
 * signal's mutex, which lets a test know that its waiters are blocked before it signals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/tlThread.h"
#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"

using namespace tlTolvaV10_0_4_15;
using Clock = std::chrono::steady_clock;

namespace {

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Gives tests access to the signal's mutex.
class TestSignal : public tlThread::ThreadConditionSignal {
public:
    using ThreadConditionSignal::obtain_mutex;
    using ThreadConditionSignal::release_mutex;
    using ThreadConditionSignal::tryobtain_mutex;

    // Once `count` waiters counted themselves and this thread holds the mutex, all of them wait.
    void HoldOnceWaiting(const std::atomic<int>& ready, int count)
    {
        // A waiter counts itself while it holds the mutex and gives the mutex up only inside
        // await_condition. Seeing the full count under the mutex therefore proves that all of them
        // wait. The mutex is still held on return, and the caller must release it.
        for (;;) {
            obtain_mutex();
            if (ready == count)
                return;
            release_mutex();
            std::this_thread::yield();
        }
    }
};

} // namespace

// A static lock is constant-initialised, so other static constructors may use it in any order.
constinit tlThread::ThreadMutexInited gStaticLock;

TEST(ThreadMutexInited, UninitialisedLockIsANoOp)
{
    // Checked before the first init, so it shows the constant-initialised state.
    EXPECT_FALSE(gStaticLock.is_init());
    gStaticLock.init();
    EXPECT_TRUE(gStaticLock.tryobtain());
    gStaticLock.release();
    gStaticLock.uninit();

    tlThread::ThreadMutexInited lock;
    EXPECT_FALSE(lock.is_init());
    // Reports success although nothing is locked, so before init a true result gives no exclusion.
    EXPECT_TRUE(lock.tryobtain());
    lock.obtain();
    lock.release();
    lock.uninit();
    lock.uninit();
    EXPECT_FALSE(lock.is_init());
}

TEST(ThreadMutexInited, RecursiveOnOneThreadExclusiveAcrossThreads)
{
    tlThread::ThreadMutexInited lock;
    lock.init();
    // A repeated init leaves the lock usable, just as the repeated uninit at the end is accepted.
    lock.init();
    ASSERT_TRUE(lock.is_init());
    lock.obtain();
    lock.obtain();
    EXPECT_TRUE(lock.tryobtain());
    EXPECT_FALSE(lock.is_locked_by_cur_thread());
    bool otherGotIt = true;
    // The try has to come from another thread, because on this one the lock is recursive and would
    // be granted again.
    std::thread([&] { otherGotIt = lock.tryobtain(); }).join();
    EXPECT_FALSE(otherGotIt);
    // Three releases match the two obtains and the successful try; with one fewer, the next thread
    // would still be refused.
    lock.release();
    lock.release();
    lock.release();
    std::thread([&] {
        otherGotIt = lock.tryobtain();
        if (otherGotIt)
            lock.release();
    }).join();
    EXPECT_TRUE(otherGotIt);

    // Four threads incrementing a plain counter under the scoped locker.
    int counter = 0;
    // The counter is a plain int, so without exclusion increments could get lost and the sum could
    // fall short of 4 * 10000.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                tlThread::ZCThreadMutexLocker hold(lock);
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    lock.uninit();
    lock.uninit();
}

TEST(ZCAtomicLock, TriesAndRelease)
{
    tlThread::ZCAtomicLock lock;
    // The argument is the number of tries, and 0 means no limit.
    EXPECT_TRUE(lock.obtain(1));
    auto start = Clock::now();
    EXPECT_FALSE(lock.obtain(1)); // one try never sleeps
    EXPECT_LT(MillisecondsSince(start), 500.0);

    start = Clock::now();
    EXPECT_FALSE(lock.obtain(2)); // two tries: one sleep of a second
    EXPECT_GE(MillisecondsSince(start), 990.0);

    tlThread::ZCAtomicLock copy(lock);
    EXPECT_FALSE(copy.obtain(1)); // the copy holds the word as it was

    // 0 tries retries until another thread releases it.
    std::thread releaser([&] {
        // The release comes from a thread that did not take the lock: unlike the recursive mutex,
        // this lock is not tied to an owner.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lock.release();
    });
    EXPECT_TRUE(lock.obtain(0));
    releaser.join();
    lock.release();
    EXPECT_TRUE(lock.obtain(1));
}

TEST(ThreadConditionSignal, TimeoutsRoundToMilliseconds)
{
    TestSignal signal;
    // The mutex is held on entry to each wait below.
    signal.obtain_mutex();
    struct Case {
        int microseconds;
        double atLeastMs;
    } cases[] = {{500, 0.0}, {501, 1.0}, {-5000, 0.0}, {30000, 30.0}};
    // Half a millisecond rounds down and anything above it up: 500 becomes 0 ms and 501 becomes 1
    // ms. A negative time counts as no wait. Each wait must report false, as nobody signals.
    for (const Case& c : cases) {
        auto start = Clock::now();
        EXPECT_FALSE(signal.await_condition(c.microseconds)) << c.microseconds;
        double elapsed = MillisecondsSince(start);
        // The factor 0.9 allows for a wake-up slightly before the deadline, for example 27 ms for
        // the 30 ms case.
        EXPECT_GE(elapsed, c.atLeastMs * 0.9) << c.microseconds;
        EXPECT_LT(elapsed, c.atLeastMs + 200.0) << c.microseconds;
    }
    EXPECT_TRUE(signal.tryobtain_mutex()); // still held by this thread on return
    // One release for the first obtain and one for the successful try.
    signal.release_mutex();
    signal.release_mutex();
}

TEST(ThreadConditionSignal, BroadcastWakesEveryWaiterAndLeavesNoPost)
{
    TestSignal signal;
    signal.obtain_mutex();
    signal.signal_condition_broadcast(); // no waiter: returns at once
    signal.release_mutex();

    std::atomic<int> ready{0}, woken{0}, signalled{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            signal.obtain_mutex();
            ++ready;
            // Without an argument the wait has no time limit, and true means that it ended by a
            // signal.
            if (signal.await_condition())
                ++signalled;
            ++woken;
            signal.release_mutex();
        });
    // Without this step the broadcast could run before a thread waits; that thread would miss it
    // and the join would hang.
    signal.HoldOnceWaiting(ready, 3);
    signal.signal_condition_broadcast();
    EXPECT_EQ(woken.load(), 0); // they need the mutex, which this thread still holds
    signal.release_mutex();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(signalled.load(), 3);

    signal.obtain_mutex();
    // A surplus post from the broadcast would end this wait early with true; the full 20 ms must
    // pass instead.
    EXPECT_FALSE(signal.await_condition(20000)); // no stale wake-up left behind
    signal.release_mutex();
}

TEST(ThreadConditionSignal, SingleSignalWakesOneWaiter)
{
    TestSignal signal;
    std::atomic<int> ready{0}, woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            signal.obtain_mutex();
            ++ready;
            signal.await_condition();
            ++woken;
            signal.release_mutex();
        });
    signal.HoldOnceWaiting(ready, 2);
    signal.signal_condition_single();
    signal.release_mutex();
    auto start = Clock::now();
    // Polls for the first waiter with a limit of five seconds, so a lost signal fails the test
    // below instead of looping here.
    while (woken == 0 && MillisecondsSince(start) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a second waiter, woken by mistake, time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(woken.load(), 1);
    signal.obtain_mutex();
    // The other waiter is still blocked and needs its own signal, or the join would not return.
    signal.signal_condition_single();
    signal.release_mutex();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 2);
}

TEST(ZCDoorbell, NotifyWithoutWaiterIsLost)
{
    tlThread::ZCDoorbell bell;
    // Nobody waits yet, so this ring must not be stored for the waiter started next.
    bell.Notify();
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        bell.AwaitNotify();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned.load());
    // Rings repeatedly because a single ring that falls before the wait is lost, which would leave
    // the join hanging.
    while (!returned) {
        bell.Notify();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    tlThread::ZCDoorbell copy(bell); // a fresh, independent bell
    copy.Notify();
}

TEST(ZCSharedMutexLocker, SharedAndExclusiveModes)
{
    std::shared_mutex mutex;
    {
        tlThread::ZCSharedMutexLocker reader(mutex, true);
        bool exclusive = true, shared = false;
        // The tries run in another thread because trying a std::shared_mutex that the calling
        // thread already holds is undefined behaviour.
        std::thread([&] {
            exclusive = mutex.try_lock();
            shared = mutex.try_lock_shared();
            // The thread that took the shared lock must give it back itself, and before it ends.
            if (shared)
                mutex.unlock_shared();
        }).join();
        EXPECT_FALSE(exclusive);
        EXPECT_TRUE(shared);
    }
    {
        tlThread::ZCSharedMutexLocker writer(mutex, false);
        bool shared = true;
        std::thread([&] { shared = mutex.try_lock_shared(); }).join();
        EXPECT_FALSE(shared);
    }
    // Succeeds only if both lockers unlocked in the matching mode when their blocks ended.
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
}

namespace {
std::atomic<bool> gMayEnd{false};
// Runs until the test opens gMayEnd, so the test decides when the thread ends. The doubled result
// shows that the user value went in and the exit code came out: 21 gives 42.
int WaitingBody(int user)
{
    while (!gMayEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return user * 2;
}
int ThrowingBody(int)
{
    // Throws a plain int, so a handler for std::exception alone would not catch it.
    throw 42;
}
} // namespace

TEST(Threads, StartWaitAndExitCodes)
{
    gMayEnd = false;
    tlThread::ZTThreadHandle h = tlThread::StartThread(&WaitingBody, 21, 2);
    ASSERT_NE(h, tlThread::kInvalidThread);
    int code = -1;
    // A limit of 0 only polls, and a positive one is in milliseconds. A wait that times out leaves
    // code untouched, hence the -1 below.
    EXPECT_FALSE(tlThread::WaitForThread(h, &code, 0));
    EXPECT_FALSE(tlThread::WaitForThread(h, &code, 20));
    EXPECT_EQ(code, -1);
    gMayEnd = true;
    // -1 waits without a limit, so the gate has to be open first.
    EXPECT_TRUE(tlThread::WaitForThread(h, &code, -1));
    EXPECT_EQ(code, 42);
    EXPECT_FALSE(tlThread::WaitForThread(h, &code, 0)); // closed after the final wait
    EXPECT_FALSE(tlThread::WaitForThread(tlThread::kInvalidThread, nullptr, 0));

    h = tlThread::StartThread(&ThrowingBody, 0, 2);
    EXPECT_TRUE(tlThread::WaitForThread(h, &code, 5000));
    EXPECT_EQ(code, -4); // an exception becomes eExceptionErr and stays inside the thread
    EXPECT_EQ(tlThread::StartThread(nullptr, 0, 2), tlThread::kInvalidThread);
}

// The pointer-sized user word arrives whole, all 64 bits of an address.
TEST(Threads, StartWithAPointerSizedWord)
{
    struct Target {
        int seen = 0;
    } target;
    auto body = [](intptr_t word) {
        reinterpret_cast<Target*>(word)->seen = 7;
        // The exit code is an int, so only the low byte of the address is returned: one ending in
        // A4 gives 164.
        return int(word & 0xFF);
    };
    tlThread::ZTThreadHandle h =
        tlThread::StartThread(static_cast<tlThread::ZTThreadWordCallback>(body), intptr_t(&target), 2);
    int code = -1;
    ASSERT_TRUE(tlThread::WaitForThread(h, &code, 5000));
    EXPECT_EQ(target.seen, 7);
    EXPECT_EQ(code, int(intptr_t(&target) & 0xFF));
    EXPECT_EQ(tlThread::StartThread(tlThread::ZTThreadWordCallback(nullptr), 0, 2), tlThread::kInvalidThread);
}

// A start that finds no memory answers kInvalidThread and leaves no thread
// running; one that gets through can be waited for.
TEST(Threads, RefusedStartLeavesNoThread)
{
    // With the gate open from the start, a thread that does get started ends at once.
    gMayEnd = true;
    tolva_test::SweepAllocationFailures({"start", [](long n) {
                                               tlThread::ZTThreadHandle h;
                                               {
                                                   // The inner block limits the failing allocations to
                                                   // StartThread, so the wait below runs with normal
                                                   // memory.
                                                   tolva_test::FailAllocations fail(n);
                                                   h = tlThread::StartThread(&WaitingBody, 4, 2);
                                               }
                                               // Each outcome becomes an error code for the sweep:
                                               // a refused start counts as a memory failure, and a
                                               // start that worked must deliver 4 * 2 = 8.
                                               if (h == tlThread::kInvalidThread)
                                                   return eMemNewFailed;
                                               int code = -1;
                                               if (!tlThread::WaitForThread(h, &code, 5000) || code != 8)
                                                   return eGenericErr;
                                               return eNoErr;
                                           }});
}

TEST(Threads, PriorityCodesAreRecorded)
{
    struct Case {
        int code;
        bool set;
        int level;
    } cases[] = {{1, true, -1}, {2, false, 0}, {3, true, 1}, {4, true, 15}, {7, true, 0}, {0, true, 0}};
    gMayEnd = false;
    for (const Case& c : cases) {
        tlThread::ZTThreadHandle h = tlThread::StartThread(&WaitingBody, 0, c.code);
        int level = 99;
        EXPECT_EQ(tlThread::GetRecordedThreadPriority(h, level), c.set) << c.code;
        if (c.set) {
            EXPECT_EQ(level, c.level) << c.code;
        }
        gMayEnd = true;
        EXPECT_TRUE(tlThread::WaitForThread(h, nullptr, -1));
        // The gate closes again only after the wait, or this thread might never see it open. It
        // must be closed before the next start, so that the next thread is still running when its
        // priority is read.
        gMayEnd = false;
    }
}

TEST(Threads, NamesAndIdsAsTheKernelSeesThem)
{
    std::atomic<uint32_t> id{0};
    std::atomic<bool> named{false}, finish{false};
    std::thread worker([&] {
        id = tlThread::GetCurrentThreadRef();
        // An invalid handle names the calling thread. Linux keeps 15 bytes of a name, so
        // "subscriber:a-lo" remains.
        tlThread::SetThreadName(tlThread::kInvalidThread, "subscriber:a-long-channel-name");
        named = true;
        while (!finish)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!named)
        std::this_thread::yield();
    gMayEnd = false;
    tlThread::ZTThreadHandle h = tlThread::StartThread(&WaitingBody, 0, 2);
    // Cutting at 15 bytes would leave half of the last character, so the whole character goes and
    // 14 bytes remain.
    tlThread::SetThreadName(h, "x\xC3\xA9t\xC3\xA9-worker-\xC3\xA9"); // 16 bytes: the cut falls inside a character

    const tlThread::ZCThreadRef self = tlThread::GetCurrentThreadRef();
    EXPECT_FALSE(self.is_invalid());
    EXPECT_EQ(uint32_t(self), uint32_t(getpid())); // the test body runs on the main thread
    EXPECT_NE(self, tlThread::ZCThreadRef(id));
    EXPECT_TRUE(tlThread::ZCThreadRef().is_invalid());
    // The order is unsigned; as a signed number 0xFFFFFFFF would be -1 and sort first.
    EXPECT_TRUE(tlThread::ZCThreadRef(1) < tlThread::ZCThreadRef(0xFFFFFFFFu));

    // Prints one "id=name" line for each thread of this process. Field 4 of the split path is the
    // thread id, and the line break comes from the comm file itself. Both named threads must still
    // be alive while it runs.
    auto result = tolva_test::RunPython("import sys,glob\n"
                                        "for p in sorted(glob.glob('/proc/%s/task/*/comm' % sys.argv[1])):\n"
                                        "    sys.stdout.buffer.write(p.split('/')[4].encode() + b'=' + "
                                        "open(p,'rb').read())\n",
                                        {std::to_string(getpid())});
    // Both threads are ended before the assertion: leaving the test with a joinable std::thread
    // would terminate the process.
    finish = true;
    worker.join();
    gMayEnd = true;
    EXPECT_TRUE(tlThread::WaitForThread(h, nullptr, -1));

    ASSERT_EQ(result.status, 0);
    // The line break in the search text pins the exact place of the cut.
    EXPECT_NE(result.out.find(std::to_string(id.load()) + "=subscriber:a-lo\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("=x\xC3\xA9t\xC3\xA9-worker-\n"), std::string::npos) << result.out;
}

TEST(Threads, SleepRounding)
{
    auto start = Clock::now();
    // The unit is microseconds. Zero, negative and tiny times must all return quickly, together in
    // under 50 ms.
    tlThread::sleep(0);
    tlThread::sleep(-5);
    tlThread::sleep(1);
    tlThread::sleep(500);
    EXPECT_LT(MillisecondsSince(start), 50.0);
    start = Clock::now();
    tlThread::sleep(20000);
    EXPECT_GE(MillisecondsSince(start), 19.5);
    start = Clock::now();
    // This one takes milliseconds, so the two calls add up to 20 ms.
    Utils::Sleep(15);
    tlThread::sleep_milliseconds(5);
    EXPECT_GE(MillisecondsSince(start), 19.5);
}

TEST(ThreadSpecificData, GlobalKeySharedPrivateSlotOwn)
{
    static ZCThreadSpecificDataKey key;
    // Objects built on the same key share one slot per thread, so a value set through a is read
    // through b and c. The first of them allocates the index.
    ZCThreadSpecificGlobalData a(key), b(key);
    ASSERT_NE(key.m_index, -1);
    const int index = key.m_index;
    ZCThreadSpecificGlobalData c(key);
    EXPECT_EQ(key.m_index, index); // allocated once
    int x = 1, y = 2;
    a.SetData(&x);
    EXPECT_EQ(b.GetData(), &x);
    // Starts as a non-null pointer, so the null below must have come from the other thread's read.
    void* seenByOther = &y;
    std::thread([&] {
        seenByOther = b.GetData();
        // Writes the other thread's own slot; this thread must still read &x afterwards.
        b.SetData(&y);
    }).join();
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_EQ(c.GetData(), &x);

    // Created on the heap so that its slot can be freed in the middle of the test, while the
    // global one is still in use.
    auto* priv = new ZCThreadSpecificPrivateData(nullptr);
    EXPECT_EQ(priv->GetData(), nullptr);
    priv->SetData(&y);
    EXPECT_EQ(priv->GetData(), &y);
    std::thread([&] { seenByOther = priv->GetData(); }).join();
    EXPECT_EQ(seenByOther, nullptr);
    delete priv;
    EXPECT_EQ(a.GetData(), &x); // freeing a private slot leaves the global one alone
}
