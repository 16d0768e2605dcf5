// Messages between instances: the ring, addressing, departures, the worker's
// start and stop, and the cases that used to deadlock.
#include "algorithm/ZCPluginCommunicationManager.h"
#include "support/AlgorithmFixtures.h"
#include "support/TestAlgorithm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tl::ZCFourCC;
using tl::ZCPluginCommunicationManager;
using tolva_test::AlgorithmBundleScope;

namespace {

// One delivery as the receiving hook saw it. The receiver is kept only as an address to compare,
// and the thread tells a direct call from a delivery by the worker.
struct Receipt {
    const void* to;
    uint32_t code;
    std::string data;
    std::thread::id thread;
};

// A shared record of receipts, in delivery order.
struct Receipts {
    // Hooks may run on the worker and on several sending threads at once, so access goes through
    // this lock. Get returns a copy, which lets a test examine the list while deliveries continue.
    // Size relies on Get for locking and must not take the lock itself, because std::mutex is not
    // recursive.
    std::mutex lock;
    std::vector<Receipt> list;
    void Add(Receipt r)
    {
        std::lock_guard<std::mutex> guard(lock);
        list.push_back(std::move(r));
    }
    std::vector<Receipt> Get()
    {
        std::lock_guard<std::mutex> guard(lock);
        return list;
    }
    size_t Size() { return Get().size(); }
};

// An instance that records what it receives. It keeps a reference to the shared Receipts, which
// therefore has to outlive it.
class MessageAlgorithm : public tolva_test::TestAlgorithm {
public:
    MessageAlgorithm(AlgorithmBundleScope& bundle, ZCFourCC type, Receipts& receipts)
        : TestAlgorithm(bundle.info, bundle.Container()), m_receipts(receipts)
    {
        SetAlgType(type);
    }
    // Optional reaction to a message, run on whichever thread delivers it. Set it before a message
    // can reach the instance, since the function object itself has no lock.
    std::function<void(MessageAlgorithm&, const void*, ZCFourCC)> onReceive;
    // A test sets this right after unregistering has returned. A hook entered later counts in
    // lateReceipts, which must stay 0: once unregistering returns, no delivery may begin.
    std::atomic<bool> departed{false};
    std::atomic<int> lateReceipts{0};

    int32_t ReceiveMessageSelf(const void* data, ZCFourCC code) override
    {
        if (departed.load())
            ++lateReceipts;
        // The data is read as a terminated string, so senders include the terminator in the
        // length, as in "x" with 2. A null pointer is recorded as a text of its own, distinct from
        // an empty string.
        m_receipts.Add({this, uint32_t(code), data ? std::string(static_cast<const char*>(data)) : "<null>",
                        std::this_thread::get_id()});
        // Runs after the receipt is stored, so a reaction that blocks or unregisters its own
        // instance cannot lose the record.
        if (onReceive)
            onReceive(*this, data, code);
        return 0;
    }

private:
    Receipts& m_receipts;
};

// Polls every 2 ms and returns false on timeout, leaving it to the caller to fail the test. The
// condition is tested before the clock, so one that already holds succeeds even with no time left.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs a call on its own thread; false when it did not end in time (then the
// thread is left behind, so a deadlock fails the test instead of hanging it).
bool EndsWithin(std::function<void()> call, int ms = 5000)
{
    // The promise is shared with the thread because, after a timeout, this function returns while
    // the thread may still run and set it later.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    std::thread([call, done] {
        call();
        done->set_value();
    }).detach();
    return future.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

class InterInstanceMessages : public ::testing::Test {
protected:
    // Listeners leave before the worker is stopped and before algs is destroyed, so that no
    // delivery is left to reach a freed instance. Tests often unregister instances themselves, so
    // doing it again must be harmless.
    void TearDown() override
    {
        // Twice: a test may have registered an instance twice.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& alg : algs)
                alg->UnregisterAsyncMessageListener(alg.get());
        tl::StopPluginCommunicationWorker();
    }
    MessageAlgorithm& Make(const char* type)
    {
        // The vector holds pointers, so references returned earlier stay valid when it grows.
        algs.push_back(std::make_unique<MessageAlgorithm>(bundle, ZCFourCC(type), receipts));
        return *algs.back();
    }
    // Make alone gives an instance that takes no part in the shared communication, for tests with
    // a manager of their own. Join connects it, and tests then find the worker running.
    MessageAlgorithm& Join(const char* type)
    {
        MessageAlgorithm& alg = Make(type);
        EXPECT_EQ(0, alg.JoinPluginCommunication());
        alg.RegisterAsyncMessageListener(&alg);
        return alg;
    }
    AlgorithmBundleScope bundle{"bare"};
    Receipts receipts;
    std::vector<std::unique_ptr<MessageAlgorithm>> algs;
};

TEST_F(InterInstanceMessages, RingHoldsExactly1024AndDropsTheNext)
{
    // A manager that never joined the registry: nothing drains it.
    auto manager = std::make_unique<ZCPluginCommunicationManager>();
    MessageAlgorithm& target = Make("Tgt1");
    const char text[] = "m";
    // Push returns the running number of the message, here 1 to 1024. On a full ring it returns -1
    // and leaves the write count at 1024.
    for (int i = 1; i <= 1024; ++i)
        ASSERT_EQ(i, manager->Push(ZCPluginCommunicationManager::MessageData(&target, ZCFourCC("Code"), text, 2)));
    EXPECT_EQ(-1, manager->Push(ZCPluginCommunicationManager::MessageData(&target, ZCFourCC("Drop"), text, 2)));
    EXPECT_EQ(1024, manager->GetWriteCount());
    manager->ExecuteOne();
    EXPECT_EQ(1, manager->GetReadCount());
    // The counts are running totals and do not wrap with the ring. One message has been read, so
    // number 1025 fits: 1025 written less 1 read is again 1024 waiting.
    EXPECT_EQ(1025, manager->Push(ZCPluginCommunicationManager::MessageData(&target, ZCFourCC("Late"), text, 2)));
    manager->ExecuteAll();
    const auto got = receipts.Get();
    // The 1024 first messages and Late make 1025; Drop was discarded and must not appear.
    ASSERT_EQ(1025u, got.size());
    EXPECT_EQ(ZCFourCC("Late").Value(), got.back().code);
    for (size_t i = 0; i + 1 < got.size(); ++i)
        ASSERT_EQ(ZCFourCC("Code").Value(), got[i].code) << i;
}

TEST_F(InterInstanceMessages, DepartedInstanceIsSkippedOthersKeepOrder)
{
    auto manager = std::make_unique<ZCPluginCommunicationManager>();
    MessageAlgorithm& a = Make("Type");
    MessageAlgorithm& b = Make("Type");
    MessageAlgorithm& sender = Make("Send");
    manager->RegisterMessageListener(&a);
    manager->RegisterMessageListener(&b);
    for (const char* text : {"1", "2", "3"})
        manager->SendMessageToInstances(&sender, ZCFourCC("AllP"), ZCFourCC("Msg "), text, 2);
    // The three messages were sent while both instances were registered. Leaving must cancel what
    // still waits for a, without disturbing the order of b's messages.
    manager->UnregisterMessageListener(&a);
    manager->ExecuteAll();
    const auto got = receipts.Get();
    ASSERT_EQ(3u, got.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(&b, got[i].to);
        EXPECT_EQ(std::to_string(i + 1), got[i].data);
    }
    manager->UnregisterMessageListener(&b);
}

TEST_F(InterInstanceMessages, AddressingSelfFirstAllPTypesAndDuplicates)
{
    MessageAlgorithm& sender = Join("Aaaa");
    MessageAlgorithm& sameType = Join("Aaaa");
    MessageAlgorithm& other = Join("Bbbb");
    other.RegisterAsyncMessageListener(&other); // twice: receives twice

    // The last argument asks that the sender receive the message too. Four receipts result: one
    // for the sender, one for sameType and two for other, which is registered twice.
    sender.SendAsyncMessageToInstances(ZCFourCC(0x416C6C50u), ZCFourCC("All "), "x", 2, true);
    {
        // The sender's own hook ran at once, on this thread.
        const auto now = receipts.Get();
        // The worker may already have delivered more by now, so the count is only a minimum. The
        // sender's receipt must still be the first.
        ASSERT_GE(now.size(), 1u);
        EXPECT_EQ(&sender, now[0].to);
        EXPECT_EQ(std::this_thread::get_id(), now[0].thread);
    }
    ASSERT_TRUE(WaitFor([&] { return receipts.Size() == 4; }));
    // The sender asks to be included but has type Aaaa, so it gets nothing: only the two
    // registrations of other receive this, which brings the total to 6. Null data with length 0
    // must arrive as a null pointer.
    sender.SendAsyncMessageToInstances(ZCFourCC("Bbbb"), ZCFourCC("OnlB"), nullptr, 0, true);
    sender.SendAsyncMessageToInstances(ZCFourCC("Zzzz"), ZCFourCC("None"), "z", 2, false);
    ASSERT_TRUE(WaitFor([&] { return receipts.Size() == 6; }));
    // Leaves time for an unwanted seventh receipt, such as one for Zzzz, before the count is
    // checked exactly.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));

    const auto got = receipts.Get();
    ASSERT_EQ(6u, got.size());
    int toSame = 0, toOther = 0, toSender = 0;
    for (const Receipt& r : got) {
        toSame += r.to == &sameType;
        toOther += r.to == &other;
        toSender += r.to == &sender;
        EXPECT_NE(ZCFourCC("None").Value(), r.code);
        if (r.code == ZCFourCC("OnlB").Value()) {
            EXPECT_EQ("<null>", r.data);
        }
    }
    EXPECT_EQ(1, toSender);
    EXPECT_EQ(1, toSame);
    // Two registrations times two messages, All and OnlB.
    EXPECT_EQ(4, toOther);
}

TEST_F(InterInstanceMessages, LastOutStopsTheWorkerAndInitRestartsIt)
{
    MessageAlgorithm& a = Join("Aaaa");
    MessageAlgorithm& b = Join("Aaaa");
    // Joining twice must not count as two members, or the worker would still run after both
    // instances have left below.
    EXPECT_EQ(0, a.JoinPluginCommunication()); // again: harmless
    EXPECT_TRUE(tl::IsPluginCommunicationWorkerRunning());
    a.UnregisterAsyncMessageListener(&a);
    EXPECT_TRUE(tl::IsPluginCommunicationWorkerRunning());
    b.UnregisterAsyncMessageListener(&b);
    EXPECT_FALSE(tl::IsPluginCommunicationWorkerRunning());

    MessageAlgorithm& c = Join("Aaaa");
    // An instance that left earlier can register again and receive. The sender c has the same type
    // but passes false, so a is the only one to get the message.
    a.RegisterAsyncMessageListener(&a);
    EXPECT_TRUE(tl::IsPluginCommunicationWorkerRunning());
    c.SendAsyncMessageToInstances(ZCFourCC("Aaaa"), ZCFourCC("Agn "), "again", 6, false);
    ASSERT_TRUE(WaitFor([&] { return receipts.Size() == 1; }));
    EXPECT_EQ(&a, receipts.Get()[0].to);
}

// Each of these used to wait forever on a lock another party held.
TEST_F(InterInstanceMessages, LeavingWhileHooksRunEndsInTime)
{
    struct Case {
        const char* name;
        std::function<void(InterInstanceMessages&, MessageAlgorithm&, MessageAlgorithm&)> run;
    };
    const Case cases[] = {
        {"hook sends while the last instance leaves",
         [](InterInstanceMessages&, MessageAlgorithm& sender, MessageAlgorithm& receiver) {
             std::atomic<bool> inHook{false};
             receiver.onReceive = [&](MessageAlgorithm& self, const void*, ZCFourCC) {
                 inHook = true;
                 // Keeps the hook busy while the other thread starts to unregister the receiver.
                 // The hook then sends a message of its own, so sending and leaving meet.
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 self.SendAsyncMessageToInstances(ZCFourCC("AllP"), ZCFourCC("Echo"), "e", 2, false);
             };
             // An instance can send after it has unregistered. Its leaving first makes the
             // receiver the last one, whose departure also stops the worker.
             sender.UnregisterAsyncMessageListener(&sender);
             sender.SendAsyncMessageToInstances(ZCFourCC("AllP"), ZCFourCC("Ping"), "p", 2, false);
             ASSERT_TRUE(WaitFor([&] { return inHook.load(); }));
             receiver.UnregisterAsyncMessageListener(&receiver);
             receiver.departed = true;
         }},
        {"hook unregisters its own instance, the last one",
         [](InterInstanceMessages&, MessageAlgorithm& sender, MessageAlgorithm& receiver) {
             std::atomic<bool> left{false};
             receiver.onReceive = [&](MessageAlgorithm& self, const void*, ZCFourCC) {
                 // The last instance leaves from inside its own delivery, so unregistering must
                 // wait neither for this hook to return nor for the delivering thread to end.
                 self.UnregisterAsyncMessageListener(&self);
                 left = true;
             };
             sender.UnregisterAsyncMessageListener(&sender);
             sender.SendAsyncMessageToInstances(ZCFourCC("AllP"), ZCFourCC("Bye "), "b", 2, false);
             ASSERT_TRUE(WaitFor([&] { return left.load(); }));
         }},
        {"an instance leaves while it holds its own algorithm lock",
         [](InterInstanceMessages&, MessageAlgorithm& sender, MessageAlgorithm& receiver) {
             receiver.LockAlg();
             sender.SendAsyncMessageToInstances(ZCFourCC("AllP"), ZCFourCC("Wait"), "w", 2, false);
             // Gives the worker time to take up the message while this thread holds the receiver's
             // lock. Unregistering must then return although the lock is released only afterwards.
             std::this_thread::sleep_for(std::chrono::milliseconds(60));
             receiver.UnregisterAsyncMessageListener(&receiver);
             receiver.departed = true;
             receiver.UnLockAlg();
             sender.UnregisterAsyncMessageListener(&sender);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageAlgorithm& sender = Join("Aaaa");
        MessageAlgorithm& receiver = Join("Aaaa");
        EXPECT_TRUE(EndsWithin([&] { c.run(*this, sender, receiver); })) << "deadlock";
        // Needed before the last check: when the hook itself unregistered the last instance, the
        // worker may still be finishing. Stopping a worker that has already ended must also
        // return.
        EXPECT_TRUE(EndsWithin([] { tl::StopPluginCommunicationWorker(); }));
        EXPECT_EQ(0, receiver.lateReceipts.load());
        EXPECT_FALSE(tl::IsPluginCommunicationWorkerRunning());
    }
}

TEST_F(InterInstanceMessages, EightInstancesExchangeUnderLoad)
{
    std::vector<MessageAlgorithm*> members;
    for (int i = 0; i < 8; ++i)
        members.push_back(&Join(i % 2 ? "Even" : "Oddd"));
    // Some receivers answer, so the worker sends too.
    for (int i = 0; i < 8; i += 3)
        members[size_t(i)]->onReceive = [](MessageAlgorithm& self, const void*, ZCFourCC code) {
            // Members 0, 3 and 6 answer questions only. Answering an answer as well would keep
            // messages going round without end.
            if (code == ZCFourCC("Ask "))
                self.SendAsyncMessageToInstances(ZCFourCC("Even"), ZCFourCC("Ans "), "a", 2, false);
        };
    std::vector<std::thread> senders;
    for (int i = 0; i < 8; ++i)
        senders.emplace_back([&, i] {
            for (int n = 0; n < 40; ++n) {
                const char* type = n % 3 == 0 ? "AllP" : (n % 3 == 1 ? "Even" : "Oddd");
                // Every fifth message also goes to its sender, on the sending thread. Member 7 is
                // left out because it goes on sending after it has left, and its own direct
                // delivery would then count as late.
                members[size_t(i)]->SendAsyncMessageToInstances(ZCFourCC(type), ZCFourCC("Ask "), "q", 2,
                                                                n % 5 == 0 && i != 7);
                // Member 7 leaves halfway through its 40 messages, while the other threads may
                // still be addressing it.
                if (n == 20 && i == 7) {
                    members[7]->UnregisterAsyncMessageListener(members[7]);
                    members[7]->departed = true;
                }
            }
        });
    for (auto& t : senders)
        t.join();
    ASSERT_TRUE(WaitFor([&] { return !tl::IsPluginCommunicationWorkerRunning() || receipts.Size() > 100; }));
    EXPECT_TRUE(EndsWithin([&] {
        // This unregisters member 7 a second time, which must neither fail nor block. After the
        // last member has left, the worker has to be stopped.
        for (MessageAlgorithm* m : members)
            m->UnregisterAsyncMessageListener(m);
    }));
    EXPECT_FALSE(tl::IsPluginCommunicationWorkerRunning());
    EXPECT_EQ(0, members[7]->lateReceipts.load());
}

} // namespace
