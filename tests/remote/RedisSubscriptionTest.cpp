// The subscription thread against a real server: how it ends, that a stop
// never hangs or leaves a thread, and that a vanished server kills nothing.
#include "remote/ZCRedisConnection.h"

#include "support/RedisServerFixture.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCRedisConnection;

// Shared between the test and the subscription thread that runs the callback, hence the atomics.
// It must outlive the subscription, which holds only a pointer to it, and stopFromInside has to be
// set before subscribing.
struct Listener {
    std::atomic<int> calls{0};
    std::atomic<bool> answer{true};
    std::string lastMessage;
    ZCRedisConnection* stopFromInside = nullptr;
};

bool Heard(const char*, const char* message, void* user)
{
    Listener* l = static_cast<Listener*>(user);
    // The text is stored before the counter rises, so a thread that has seen the new count can
    // read the message.
    l->lastMessage = message;
    ++l->calls;
    if (l->stopFromInside != nullptr)
        l->stopFromInside->unsubscribe();
    // True keeps the subscription going, false ends it.
    return l->answer.load();
}

// Polls every 10 ms. Only the sleeps count towards the limit, so 3000 means 300 sleeps plus
// whatever time the condition itself takes.
template <class Condition> bool Eventually(Condition condition, int milliseconds = 3000)
{
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, as the condition may have come true during the final sleep.
    return condition();
}

// Threads of this process; a first thread started before counting lets
// sanitizer runtimes start their helper threads.
int ThreadCount()
{
    // A static initializer runs once, so the extra thread is started and joined only on the first
    // call.
    static const bool warm = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warm;
    int n = 0;
    // The kernel lists one directory here per thread of the process.
    for (boost::filesystem::directory_iterator it("/proc/self/task"), end; it != end; ++it)
        ++n;
    return n;
}

// A joined thread can stay listed for a moment while the kernel tears it
// down: the count once it settles, waiting at most a second for expected.
int SettledThreadCount(int expected)
{
    int n = ThreadCount();
    for (int i = 0; i < 100 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = ThreadCount();
    }
    // On a mismatch the last count is returned, so the caller's comparison fails with the real
    // number.
    return n;
}

class RedisSubscriptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        connection.set_connection_details("127.0.0.1", server.Port());
        ASSERT_EQ(connection.connect(), 0);
    }
    // A published message reaches only those already subscribed, so tests wait for this before
    // they publish. The server answers with the channel and its number of subscribers on separate
    // lines.
    bool Subscribed(const std::string& channel)
    {
        return Eventually([&] { return server.Cli({"pubsub", "numsub", channel}) == channel + "\n1\n"; });
    }
    bool Ended()
    {
        return Eventually([&] { return !connection.is_subscription_running(); });
    }

    // Destruction runs in reverse, so the listener goes before the connection. A test therefore
    // ends its subscription before it returns.
    tolva_test::RedisServer server;
    ZCRedisConnection connection;
    Listener listener;
};

TEST_F(RedisSubscriptionTest, WaysTheSubscriptionEnds)
{
    struct Case {
        const char* what;
        const char* message;
        bool answer;
        bool ends;
        int calls;
    };
    // The word quit is taken by the subscription itself and never reaches the callback, so the
    // first row expects 0 calls even though its callback would answer true.
    const Case cases[] = {
        {"quit on the channel ends it unheard", "quit", true, true, 0},
        {"an ordinary message keeps it", "hello", true, false, 1},
        {"a callback answering false ends it", "hello", false, true, 1},
    };
    for (const Case& c : cases) {
        // A new listener for each row starts the count at 0. It lives only for this pass of the
        // loop, so the subscription has to be over before the pass ends.
        Listener l;
        l.answer = c.answer;
        connection.subscribe("tl:test:channel", &Heard, &l);
        ASSERT_TRUE(Subscribed("tl:test:channel")) << c.what;
        server.Cli({"publish", "tl:test:channel", c.message});
        server.Cli({"publish", "elsewhere", "quit"}); // never ours
        if (c.ends) {
            EXPECT_TRUE(Ended()) << c.what;
        } else {
            // Waiting for the call first makes the next check meaningful: the subscription is
            // still running after the message was handled, not before it arrived.
            EXPECT_TRUE(Eventually([&] { return l.calls.load() == c.calls; })) << c.what;
            EXPECT_TRUE(connection.is_subscription_running()) << c.what;
            connection.unsubscribe();
            // Checked without polling, since unsubscribe must not return before the subscription
            // has ended.
            EXPECT_FALSE(connection.is_subscription_running()) << c.what;
        }
        EXPECT_EQ(l.calls.load(), c.calls) << c.what;
        // The server may notice the closed connection a little later than the client, so this is
        // polled.
        EXPECT_TRUE(Eventually([&] {
            return server.Cli({"pubsub", "numsub", "tl:test:channel"}) == "tl:test:channel\n0\n";
        })) << c.what;
    }
}

TEST_F(RedisSubscriptionTest, SecondSubscribeKeepsTheFirstAndTheThreadIsNamed)
{
    connection.subscribe("first-channel-with-a-long-name", &Heard, &listener);
    connection.subscribe("second", &Heard, &listener);
    ASSERT_TRUE(Subscribed("first-channel-with-a-long-name"));
    EXPECT_EQ(server.Cli({"pubsub", "channels"}), "first-channel-with-a-long-name\n");
    // The space after the name in the search text makes sure the whole name matches, not just the
    // start of a longer one.
    EXPECT_NE(server.Cli({"client", "list"}).find("name=first-channel-with-a-long-name "), std::string::npos);
    bool named = false;
    for (boost::filesystem::directory_iterator it("/proc/self/task"), end; it != end; ++it) {
        std::ifstream comm((it->path() / "comm").string());
        std::string name;
        std::getline(comm, name);
        // Linux keeps at most 15 characters of a thread name, so the expected one is
        // first-channel-w.
        named = named || name == std::string("first-channel-with-a-long-name").substr(0, 15);
    }
    EXPECT_TRUE(named);
    connection.unsubscribe();
}

TEST_F(RedisSubscriptionTest, StopRightAfterSubscribeLeavesNoThread)
{
    const int before = ThreadCount();
    // No wait for the subscription here: the stop is meant to meet the thread while it is still
    // starting, and twenty rounds let it do so at different moments.
    for (int i = 0; i < 20; ++i) {
        connection.subscribe("quick", &Heard, &listener);
        auto start = std::chrono::steady_clock::now();
        connection.unsubscribe();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(connection.is_subscription_running());
    }
    EXPECT_EQ(SettledThreadCount(before), before);
    // A new subscription still works afterwards.
    connection.subscribe("quick", &Heard, &listener);
    ASSERT_TRUE(Subscribed("quick"));
    server.Cli({"publish", "quick", "hi"});
    // The rounds above published nothing, so this message is the first one counted.
    EXPECT_TRUE(Eventually([&] { return listener.calls.load() == 1; }));
    connection.disconnect(); // ends the subscription too
    EXPECT_FALSE(connection.is_subscription_running());
    EXPECT_EQ(SettledThreadCount(before), before);
}

TEST_F(RedisSubscriptionTest, DestroyingAnUnconnectedListenerEndsItsThread)
{
    const int before = ThreadCount();
    {
        ZCRedisConnection bare; // never connected: no main context to publish through
        bare.set_connection_details("127.0.0.1", server.Port());
        bare.subscribe("bare", &Heard, &listener);
        ASSERT_TRUE(Subscribed("bare"));
    }
    // The end of the block has run the destructor, which must have stopped and joined the thread.
    EXPECT_EQ(SettledThreadCount(before), before);
    EXPECT_TRUE(Eventually([&] { return server.Cli({"pubsub", "numsub", "bare"}) == "bare\n0\n"; }));
}

TEST_F(RedisSubscriptionTest, StopWithADeadMainConnectionReturns)
{
    connection.subscribe("lost", &Heard, &listener);
    // The wait matters for the kill below: a client that has subscribed no longer counts as
    // normal, so only the main connection is closed and the listener's stays open.
    ASSERT_TRUE(Subscribed("lost"));
    // The main connection dies, so the quit cannot be published.
    server.Cli({"client", "kill", "type", "normal"});
    connection.set_value_now("k", "v"); // finds the dead socket
    auto start = std::chrono::steady_clock::now();
    connection.unsubscribe();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(connection.is_subscription_running());
}

TEST_F(RedisSubscriptionTest, StopFromInsideTheCallbackReturns)
{
    // The callback runs on the subscription's own thread, which cannot wait for itself to end.
    // Here unsubscribe must return at once and let the thread finish after the callback.
    listener.stopFromInside = &connection;
    connection.subscribe("inside", &Heard, &listener);
    ASSERT_TRUE(Subscribed("inside"));
    server.Cli({"publish", "inside", "stop"});
    // The callback answers true, so it is the unsubscribe inside it that ends the subscription.
    EXPECT_TRUE(Ended());
    EXPECT_EQ(listener.calls.load(), 1);
    connection.disconnect();
}

TEST_F(RedisSubscriptionTest, AKilledServerEndsTheSubscription)
{
    connection.subscribe("doomed", &Heard, &listener);
    ASSERT_TRUE(Subscribed("doomed"));
    // No quit arrives in this case; the thread has to end because its socket was closed.
    server.Kill();
    EXPECT_TRUE(Ended());
    connection.disconnect();
}

TEST_F(RedisSubscriptionTest, AServerKilledDuringALargePipelinedWriteLeavesTheProcessAlive)
{
    // The test main ignores SIGPIPE; a host need not.
    struct DefaultSigpipe {
        // The default action for SIGPIPE ends the process, so a write that raises it would end the
        // whole test run. The destructor restores the old handler even when an assertion leaves
        // the test early.
        void (*old)(int) = std::signal(SIGPIPE, SIG_DFL);
        ~DefaultSigpipe() { std::signal(SIGPIPE, old); }
    } sigpipe;
    // Twenty values of 1 MiB are far more than the socket buffers hold, so a write to a paused
    // server cannot finish.
    const std::string value(1024 * 1024, 'x');
    for (bool whileBlocked : {false, true}) {
        // The first pass uses the server from SetUp and kills it, so the second needs a new one
        // and a new connection.
        if (!server.IsRunning()) {
            ASSERT_TRUE(server.Start());
            connection.set_connection_details("127.0.0.1", server.Port());
            ASSERT_EQ(connection.connect(), 0);
        }
        for (int i = 0; i < 20; ++i)
            connection.set_value_pending(("big" + std::to_string(i)).c_str(), value.c_str());
        std::thread killer;
        if (whileBlocked) {
            server.Pause(); // the socket fills up and the write blocks
            // The commit below blocks this thread, so the kill has to come from another, late
            // enough for the write to be stuck.
            killer = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                server.Kill();
            });
        } else {
            server.Kill(); // the first write finds a closed peer, the next one a reset
        }
        connection.commit_pending_commands();
        // Only the second pass has a thread to join, and destroying one that is still joinable
        // would terminate the program.
        if (killer.joinable())
            killer.join();
        EXPECT_FALSE(connection.is_connected()) << whileBlocked;
        // Commands whose replies were lost with the server must not stay counted as pending.
        EXPECT_EQ(connection.pending_count(), 0) << whileBlocked;
        connection.disconnect();
    }
}

} // namespace
