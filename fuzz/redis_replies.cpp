// The connection's reply readers over arbitrary server answers: a listening
// loopback socket inside this process answers every command with the input
// bytes (nil, status, error, integers, strings, nested arrays, or garbage);
// the queries must neither crash nor throw, whatever comes.
#include "remote/ZCRedisConnection.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

int Listener(int& port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return -1;
    port = ntohs(a.sin_port);
    return fd;
}

void Answer(int peer, const std::uint8_t* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = write(peer, data + written, size - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    shutdown(peer, SHUT_WR);
}

int AcceptWithin(int listener, int milliseconds)
{
    pollfd wait{listener, POLLIN, 0};
    if (poll(&wait, 1, milliseconds) != 1)
        return -1;
    return accept(listener, nullptr, nullptr);
}

bool KeepListening(const char* channel, const char* message, void*)
{
    // Both texts are terminated, whatever came.
    volatile std::size_t n = std::strlen(channel) + std::strlen(message);
    (void)n;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int port = 0;
    static int listener = Listener(port);
    if (listener < 0 || size > 65536)
        return 0;
    tl::Redis::ZCRedisConnection connection;
    connection.set_connection_details("127.0.0.1", port);
    if (connection.connect() != 0)
        return 0;
    int peer = accept(listener, nullptr, nullptr);
    if (peer < 0)
        return 0;
    // Every answer is already there; then the server is gone.
    Answer(peer, data, size);

    std::map<tl::ZCFixedString<511>, tl::ZCFixedString<1023>> hash;
    std::vector<tl::ZCFixedString<1023>> members;
    std::set<tl::ZCFixedString<511>> keys;
    (void)connection.get_type("k");
    (void)connection.is_type("k", "hash");
    (void)connection.get_value("k");
    connection.get_hash("k", hash);
    connection.get_set("k", members);
    connection.get_list("k", members);
    connection.get_all_keys(keys, "*");
    (void)connection.increment_value("k", 1);
    (void)connection.is_hash_key("k", "f");
    (void)connection.set_value_if_not_exist("k", "v", 1500);
    (void)connection.left_pop_list_value("k");
    connection.set_hash_item_pending("k", "f", "v");
    connection.publish_pending("c", "m");
    connection.commit_pending_commands();
    connection.set_value_now("k", "v"); // recorded: disconnect sends one DEL and reads its answer
    connection.disconnect();
    close(peer);

    // The same bytes as what the subscription connection hears.
    tl::Redis::ZCRedisConnection listener2;
    listener2.set_connection_details("127.0.0.1", port);
    listener2.subscribe("ch", &KeepListening, nullptr);
    int subscriber = AcceptWithin(listener, 2000);
    if (subscriber >= 0) {
        Answer(subscriber, data, size);
        for (int i = 0; i < 200 && listener2.is_subscription_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    listener2.unsubscribe();
    if (subscriber >= 0)
        close(subscriber);
    return 0;
}
