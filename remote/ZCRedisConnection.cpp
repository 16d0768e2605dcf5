/*
 * Runs Redis commands over hiredis on a main connection and listens to one channel on a connection
 * of its own. A "now" method sends its command and waits for one reply through ReadReply, while a
 * "pending" one only fills hiredis's output buffer and is counted until commit_pending_commands
 * collects the replies. Received bytes pass ScanReplyBytes before the hiredis reader gets them,
 * and a failed read closes the main connection. A subscription uses two threads: one reads
 * messages into a queue, the other runs the callbacks. They share the queue and stop flag under
 * mQueueMutex, and the subscriber context under mSubscriberMutex.
 */
#include "remote/ZCRedisConnection.h"

#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"

#include "platform/PlatformSockets.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sys/socket.h>

TOLVA_BEGIN_NAMESPACE
namespace Redis {

// Control text: this exact payload on the subscribed channel ends the subscription in listen_once
// and is not handed to the callback.
const ZCFixedString<15> ZCRedisConnection::quit_word("quit");
const ZCFixedString<15> ZCRedisConnection::sub_subscribe_word("subscribe");
const ZCFixedString<15> ZCRedisConnection::sub_unsubscribe_word("unsubscribe");

namespace {

using Arg = std::pair<const char*, std::size_t>;

// Pairs the text with its length, as hiredis wants both. A null text becomes an empty argument, so
// the command keeps its number of parts.
Arg A(const char* text)
{
    return Arg(text ? text : "", text ? std::strlen(text) : 0);
}
Arg A(const ZCFixedStringBase& text)
{
    return Arg(text.c_str(), text.size());
}

// hiredis writes with write(): a server that went away must not end the host
// by SIGPIPE. The signal is blocked on this thread around the write and a
// SIGPIPE raised meanwhile is taken off again.
class ScopedNoSigpipe {
public:
    ScopedNoSigpipe()
    {
        sigemptyset(&mSet);
        sigaddset(&mSet, SIGPIPE);
        // Only when it was open: then nothing of it can be pending yet.
        mBlocked = pthread_sigmask(SIG_BLOCK, &mSet, &mOld) == 0 && sigismember(&mOld, SIGPIPE) == 0;
    }
    ~ScopedNoSigpipe()
    {
        // The signal was blocked before, or blocking failed: the mask is not ours to change, and a
        // pending SIGPIPE may belong to the caller.
        if (!mBlocked)
            return;
        sigset_t pending;
        sigemptyset(&pending);
        // Has to come before the mask is restored, since a SIGPIPE still pending would be
        // delivered the moment it is unblocked.
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            // A zero time-out makes sigtimedwait take a pending signal without waiting. It is
            // repeated only when another signal interrupted it.
            const timespec zero{0, 0};
            while (sigtimedwait(&mSet, nullptr, &zero) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &mOld, nullptr);
    }
    ScopedNoSigpipe(const ScopedNoSigpipe&) = delete;
    ScopedNoSigpipe& operator=(const ScopedNoSigpipe&) = delete;

private:
    sigset_t mSet;
    sigset_t mOld;
    // True only when this object itself closed SIGPIPE on the thread, which makes the destructor
    // the one to open it again.
    bool mBlocked = false;
};

redisReply* AsReply(void* reply)
{
    return static_cast<redisReply*>(reply);
}

// The text of a string or status reply; null for others.
const redisReply* TextReply(const void* reply)
{
    const redisReply* r = static_cast<const redisReply*>(reply);
    if (r == nullptr || (r->type != REDIS_REPLY_STRING && r->type != REDIS_REPLY_STATUS))
        return nullptr;
    return r;
}

// Nil, error, integer and absent replies all give an empty text, so callers cannot tell a missing
// key from an empty value.
ZCFixedString<1023> ReplyText(const void* reply)
{
    ZCFixedString<1023> out;
    if (const redisReply* r = TextReply(reply))
        out.assign(r->str, std::size_t(r->len));
    return out;
}

// Reply objects as hiredis builds them, except that an array announcing more
// elements than any of our replies has is refused before its element table
// is allocated (the reader then fails the context instead of asking for
// gigabytes because of one header line).
constexpr int kMaxReplyElements = 1 << 20;

// Hangs a new reply into its parent array at the index hiredis gives, so that freeing the root
// frees the whole tree. A root has no parent and is returned as it is. A null reply passes through
// and tells the reader that creation failed.
void* AttachReply(const redisReadTask* task, redisReply* reply)
{
    if (reply != nullptr && task->parent != nullptr) {
        redisReply* parent = static_cast<redisReply*>(task->parent->obj);
        if (parent == nullptr || parent->type != REDIS_REPLY_ARRAY || task->idx < 0 ||
            std::size_t(task->idx) >= parent->elements) {
            // The reply is not in any tree yet, so it would leak if it were not freed here.
            freeReplyObject(reply);
            return nullptr;
        }
        parent->element[task->idx] = reply;
    }
    return reply;
}

redisReply* NewReply(int type)
{
    // Zeroed memory leaves the text and element pointers null and the counts zero, so
    // freeReplyObject can also take a reply that was filled only in part.
    redisReply* reply = static_cast<redisReply*>(std::calloc(1, sizeof(redisReply)));
    if (reply != nullptr)
        reply->type = type;
    return reply;
}

// Serves strings, statuses and errors alike, the type coming from the task. The text is copied
// because it points into the reader's buffer, which is reused. The length is kept beside the
// terminator, so zero bytes inside a text survive.
void* CreateStringReply(const redisReadTask* task, char* text, std::size_t length)
{
    redisReply* reply = NewReply(task->type);
    if (reply == nullptr)
        return nullptr;
    reply->str = static_cast<char*>(std::malloc(length + 1));
    if (reply->str == nullptr) {
        std::free(reply);
        return nullptr;
    }
    if (length > 0)
        std::memcpy(reply->str, text, length);
    reply->str[length] = '\0';
    reply->len = length;
    return AttachReply(task, reply);
}

void* CreateArrayReply(const redisReadTask* task, int elements)
{
    // At the limit of 1048576 elements the pointer table takes 8 MiB with 8-byte pointers;
    // anything larger stops before calloc.
    if (elements < 0 || elements > kMaxReplyElements)
        return nullptr;
    redisReply* reply = NewReply(REDIS_REPLY_ARRAY);
    if (reply == nullptr)
        return nullptr;
    // An empty array keeps a null element table; readers go by the element count and do not touch
    // it.
    if (elements > 0) {
        reply->element = static_cast<redisReply**>(std::calloc(std::size_t(elements), sizeof(redisReply*)));
        if (reply->element == nullptr) {
            std::free(reply);
            return nullptr;
        }
    }
    reply->elements = std::size_t(elements);
    return AttachReply(task, reply);
}

void* CreateIntegerReply(const redisReadTask* task, long long value)
{
    redisReply* reply = NewReply(REDIS_REPLY_INTEGER);
    if (reply == nullptr)
        return nullptr;
    reply->integer = value;
    return AttachReply(task, reply);
}

void* CreateNilReply(const redisReadTask* task)
{
    // A failed allocation needs no check of its own, as AttachReply hands null back.
    return AttachReply(task, NewReply(REDIS_REPLY_NIL));
}

void FreeReply(void* reply)
{
    freeReplyObject(reply);
}

// Filled by position, so the order must follow the members of the hiredis struct. The readers keep
// a pointer to this table, which therefore has static lifetime.
redisReplyObjectFunctions gBoundedReplies = {&CreateStringReply, &CreateArrayReply, &CreateIntegerReply,
                                             &CreateNilReply, &FreeReply};

// Opens a context within one second or returns null. hiredis reports a failed connect through a
// context with its error set, which still has to be freed.
redisContext* ConnectContext(const char* host, int port)
{
    const timeval timeout{1, 0};
    redisContext* c = redisConnectWithTimeout(host, port, timeout);
    if (c != nullptr && c->err != 0) {
        redisFree(c);
        return nullptr;
    }
    // Set before the first reply is read, so the whole tree is built and freed by the same set of
    // functions.
    if (c != nullptr && c->reader != nullptr)
        c->reader->fn = &gBoundedReplies;
    return c;
}

// hiredis reads no deeper than this.
constexpr std::size_t kMaxReplyNesting = 7;
// Size of the stack buffer in ReceiveInto, and so the most that one receive passes to the scanner.
constexpr std::size_t kReadChunk = 16 * 1024;

// What the scanner expects next: the type byte of an item, the rest of its header line, or the
// payload of a string with its closing "\r\n".
enum EFrameState { eFrameType = 0, eFrameLine = 1, eFrameBulk = 2 };

// One item of the stream is complete: close the arrays it completes, and the
// reply when it was the last of them.
void ItemDone(ZSRedisReplyFrame& f)
{
    // Each open entry counts the elements its array still lacks. With open at [2, 1], a finished
    // item brings the inner array to 0 and removes it; that array is itself an element, so the
    // outer count drops to 1 and the reply goes on.
    while (!f.open.empty()) {
        if (--f.open.back() > 0)
            return;
        f.open.pop_back();
    }
    // Reached only when no array is open any more, so the limits count afresh for each whole
    // reply, not for each item.
    f.replyBytes = 0;
    f.replyElements = 0;
}

// The header line of an item has ended.
const char* LineDone(ZSRedisReplyFrame& f, std::size_t maxBytes)
{
    // The next byte is a type byte in every case but a string with a payload, which sets its own
    // state below.
    f.state = eFrameType;
    // Statuses, errors and integers are complete with their line.
    if (f.type != '$' && f.type != '*') {
        ItemDone(f);
        return nullptr;
    }
    // Catches "$\r\n" and "$-\r\n", whose value would otherwise read as 0.
    if (!f.digits)
        return "a malformed reply";
    if (f.negative) {
        if (f.value != 1)
            return "a malformed reply";
        ItemDone(f); // a nil text or array
        return nullptr;
    }
    if (f.type == '$') {
        // Refused by the announced length, before any of the payload is awaited.
        if (std::size_t(f.value) > maxBytes)
            return "a reply above the size limit";
        // The payload is followed by "\r\n": "$5" leaves 7 bytes to take. Even "$0" leaves 2, so
        // the bulk state never starts with nothing left.
        f.bulkLeft = (unsigned long long)f.value + 2;
        f.state = eFrameBulk;
        return nullptr;
    }
    // An empty array is complete at once. Were it pushed, the item after it would be counted as
    // its element.
    if (f.value == 0) {
        ItemDone(f);
        return nullptr;
    }
    // Checked before the push, so at most seven arrays are open at a time.
    if (f.open.size() >= kMaxReplyNesting)
        return "a reply nested too deep";
    // The sum runs over all arrays of one reply. Two nested arrays of 600000 elements each would
    // pass alone, but together they exceed 1048576 and are refused.
    f.replyElements += std::size_t(f.value);
    if (f.value > kMaxReplyElements || f.replyElements > std::size_t(kMaxReplyElements))
        return "a reply with too many elements";
    f.open.push_back(f.value);
    return nullptr;
}

// Checks the next bytes of the stream; the reason when they are refused.
const char* ScanReplyBytes(ZSRedisReplyFrame& f, const char* p, std::size_t n, std::size_t maxBytes)
{
    // The whole state lives in the frame, so a reply may be split between calls at any byte. One
    // call may also finish several replies.
    const char* const end = p + n;
    while (p < end) {
        if (f.state == eFrameBulk) {
            // A payload is skipped in one step, as far as this chunk reaches, without looking at
            // its bytes.
            const std::size_t take = std::size_t(std::min<unsigned long long>(f.bulkLeft, std::size_t(end - p)));
            f.replyBytes += take;
            // Catches replies whose items are small but whose sum is not. With a limit of 100, an
            // array of two 60-byte strings passes each length check, yet reaches 4 + 67 + 67 = 138
            // bytes and is refused in the second payload.
            if (f.replyBytes > maxBytes)
                return "a reply above the size limit";
            f.bulkLeft -= take;
            p += take;
            if (f.bulkLeft == 0) {
                f.state = eFrameType;
                ItemDone(f);
            }
            continue;
        }
        const char c = *p++;
        // Header bytes count too, so an endless header line also runs into the limit.
        if (++f.replyBytes > maxBytes)
            return "a reply above the size limit";
        if (f.state == eFrameType) {
            if (c != '+' && c != '-' && c != ':' && c != '$' && c != '*')
                return "a malformed reply";
            // A new item starts with a clean line state; digits or a sign left from the previous
            // header would spoil its value.
            f.type = c;
            f.negative = false;
            f.digits = false;
            f.sawReturn = false;
            f.value = 0;
            f.state = eFrameLine;
            continue;
        }
        // The header line runs to "\r\n".
        if (c == '\n' && f.sawReturn) {
            if (const char* why = LineDone(f, maxBytes))
                return why;
            continue;
        }
        // In a length or count, "\r" must be followed directly by "\n". The text of a status or
        // error may hold a lone "\r".
        if (f.sawReturn && (f.type == '$' || f.type == '*'))
            return "a malformed reply";
        f.sawReturn = c == '\r';
        if (f.sawReturn || (f.type != '$' && f.type != '*'))
            continue;
        // A minus is accepted once and only before the first digit, so "-1" passes while "1-" and
        // "--1" do not.
        if (c == '-' && !f.digits && !f.negative) {
            f.negative = true;
        } else if (c >= '0' && c <= '9') {
            f.digits = true;
            // Further digits are dropped once the value has reached 2^50, which holds it below
            // about 1.2e16. However long the run of digits, the number cannot overflow.
            if (f.value < (1LL << 50))
                f.value = f.value * 10 + (c - '0');
        } else {
            return "a malformed reply";
        }
    }
    return nullptr;
}

using Clock = std::chrono::steady_clock;

// ReceiveInto also answers eGot when nothing went wrong but no reply is complete yet. eRefused is
// about the content of the stream, eLost about the socket.
enum class EReplyRead { eGot, eTimedOut, eRefused, eLost };

// Rounds down, so less than a full millisecond counts as expired. The result is never negative,
// because a negative wait means "no limit" in ReadReply. The cap of 2^30 ms, about 12 days, keeps
// the value within an int.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(std::min<long long>(left, 1 << 30)) : 0;
}

// Takes what has arrived on the context's socket into its reader, checked first.
EReplyRead ReceiveInto(redisContext* c, ZSRedisReplyFrame& frame, std::size_t maxBytes, const char** why)
{
    char buffer[kReadChunk];
    std::size_t got = 0;
    int error = 0;
    const Platform::IOStatus s = Platform::ReceiveSome(c->fd, buffer, sizeof buffer, got, error);
    // Readiness without data is no error: ReadReply loops and waits again with the time that is
    // left.
    if (s == Platform::IOStatus::eWouldBlock || (s == Platform::IOStatus::eDone && got == 0))
        return EReplyRead::eGot;
    if (s != Platform::IOStatus::eDone) {
        *why = "the server closed the connection";
        return EReplyRead::eLost;
    }
    // The order matters: refused bytes never reach the hiredis reader, which would start to build
    // replies from them.
    if (const char* refused = ScanReplyBytes(frame, buffer, got, maxBytes)) {
        *why = refused;
        return EReplyRead::eRefused;
    }
    if (redisReaderFeed(c->reader, buffer, got) != REDIS_OK) {
        *why = "a reply that could not be kept";
        return EReplyRead::eRefused;
    }
    return EReplyRead::eGot;
}

// Writes the commands the context holds, then waits for one reply, all
// within the deadline (negative: none). Nothing past maxBytes is read.
EReplyRead ReadReply(redisContext* c, ZSRedisReplyFrame& frame, std::size_t maxBytes, int deadlineMilliseconds,
                     void** reply, const char** why)
{
    *reply = nullptr;
    *why = "no reply in time";
    const bool bounded = deadlineMilliseconds >= 0;
    // One deadline covers writing and waiting together, so a reply that trickles in does not
    // extend it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(bounded ? deadlineMilliseconds : 0);
    // An earlier receive may have brought more than one reply. One already in the reader is
    // returned without touching the socket.
    if (redisGetReplyFromReader(c, reply) != REDIS_OK) {
        *why = "a malformed reply";
        return EReplyRead::eRefused;
    }
    if (*reply != nullptr)
        return EReplyRead::eGot;
    // hiredis writes to the blocking socket, whose send time-out is the
    // deadline (SetSendTimeout): a server that takes nothing fails the write.
    int written = 0;
    // redisBufferWrite may send only a part; it sets written once the output buffer is empty.
    while (written == 0) {
        if (bounded && MillisecondsLeft(deadline) == 0)
            return EReplyRead::eTimedOut;
        ScopedNoSigpipe noSigpipe;
        // Cleared so that the test after a failed write sees the error of this write and not an
        // older one.
        errno = 0;
        if (redisBufferWrite(c, &written) != REDIS_OK) {
            // This is how the send time-out shows on a blocking socket; other errors count as a
            // lost connection.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return EReplyRead::eTimedOut;
            *why = "the server closed the connection";
            return EReplyRead::eLost;
        }
    }
    // Parses before it waits, since the bytes just fed may already complete the reply. Otherwise
    // it receives again until the reply is whole, the time is up or the stream fails.
    for (;;) {
        if (redisGetReplyFromReader(c, reply) != REDIS_OK) {
            *why = "a malformed reply";
            return EReplyRead::eRefused;
        }
        if (*reply != nullptr)
            return EReplyRead::eGot;
        const int left = bounded ? MillisecondsLeft(deadline) : -1;
        if (left == 0)
            return EReplyRead::eTimedOut;
        // Zero means the socket did not become readable. With a deadline that is a time-out;
        // without one no time can have run out, so it is treated as a loss.
        if (Platform::WaitForSocket(c->fd, false, left) == 0) {
            if (!bounded)
                *why = "the server closed the connection";
            return bounded ? EReplyRead::eTimedOut : EReplyRead::eLost;
        }
        const EReplyRead r = ReceiveInto(c, frame, maxBytes, why);
        if (r != EReplyRead::eGot)
            return r;
    }
}

// No write to the context's blocking socket waits longer than the deadline.
void SetSendTimeout(redisContext* c, const ZSRedisLimits& limits)
{
    const int ms = limits.replyDeadlineMilliseconds;
    // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
    const timeval limit{ms / 1000, (ms % 1000) * 1000};
    redisSetTimeout(c, limit);
}

// One command on a context of its own (set-up and the subscription), within the deadline.
void* CommandOn(redisContext* c, ZSRedisReplyFrame& frame, const ZSRedisLimits& limits, int argc, const char** argv,
                const std::size_t* lengths)
{
    // Null stands for a missing context, a failed append, a time-out or a refused reply. An error
    // reply from the server is not null, so callers look at its type. The caller owns the result
    // and frees it.
    if (c == nullptr || redisAppendCommandArgv(c, argc, argv, lengths) != REDIS_OK)
        return nullptr;
    void* reply = nullptr;
    const char* why = nullptr;
    if (ReadReply(c, frame, limits.maxReplyBytes, limits.replyDeadlineMilliseconds, &reply, &why) != EReplyRead::eGot)
        return nullptr;
    return reply;
}

// AUTH on a fresh context; false when refused or not answered.
bool Authenticate(redisContext* c, ZSRedisReplyFrame& frame, const ZSRedisLimits& limits,
                  const ZCFixedStringBase& password)
{
    // Without a password no AUTH is sent and the context counts as ready.
    if (password.empty())
        return true;
    const char* argv[2] = {"AUTH", password.c_str()};
    const std::size_t lengths[2] = {4, password.size()};
    void* reply = CommandOn(c, frame, limits, 2, argv, lengths);
    // The server accepts with a status reply; a wrong password comes back as an error reply and
    // gives false.
    bool ok = reply != nullptr && AsReply(reply)->type == REDIS_REPLY_STATUS;
    if (reply != nullptr)
        freeReplyObject(reply);
    return ok;
}

bool IsAuthRefusal(const void* reply)
{
    const redisReply* r = static_cast<const redisReply*>(reply);
    // The length is tested first because memcmp reads six bytes.
    return r != nullptr && r->type == REDIS_REPLY_ERROR && r->len >= 6 && std::memcmp(r->str, "NOAUTH", 6) == 0;
}

// Reads one decimal number from 0 to 255 and leaves p on the character after it. "256" fails at
// its third digit and "0127" at its fourth.
bool ParseOctet(const char*& p, int& value)
{
    if (*p < '0' || *p > '9')
        return false;
    value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (++digits > 3 || value > 255)
            return false;
        ++p;
    }
    return true;
}

// The subscription whose thread is the calling one.
thread_local const ZCRedisConnection* tCurrentSubscription = nullptr;

} // namespace

bool IsLoopbackHost(const char* host)
{
    if (host == nullptr)
        return false;
    if (std::strcmp(host, "localhost") == 0 || std::strcmp(host, "::1") == 0)
        return true;
    const char* p = host;
    int octets[4];
    for (int i = 0; i < 4; ++i) {
        if (!ParseOctet(p, octets[i]))
            return false;
        if (i < 3 && *p++ != '.')
            return false;
    }
    return *p == '\0' && octets[0] == 127;
}

void ZCRedisConnection::ReplyDeleter::operator()(void* reply) const
{
    if (reply != nullptr)
        freeReplyObject(reply);
}

// Starts with an error set, so is_connected is false until connect clears it.
ZCRedisConnection::ZCRedisConnection() : ZUValidatable(eRedisNotConnected), mHost("localhost") {}

ZCRedisConnection::~ZCRedisConnection()
{
    // Named with its class because the destructor means exactly this disconnect. It also ends a
    // running subscription, whose threads use this object.
    ZCRedisConnection::disconnect();
}

int ZCRedisConnection::connect()
{
    return Detail::NoThrowCode([&] {
        // Reconnecting is a full disconnect first: it ends the subscription and deletes the
        // recorded keys.
        if (mContext != nullptr)
            ZCRedisConnection::disconnect();
        // Comes after the disconnect, which leaves eRedisNotConnected behind.
        SetError(eNoErr);
        mAuthRefused = false;
        // The scanner must start at a reply boundary. State left from the middle of a reply on the
        // old socket would misread the new stream.
        mFrame = ZSRedisReplyFrame();
        if (!IsLoopbackHost(mHost.c_str())) {
            std::printf("Redis: refusing the non-loopback host %s\n", mHost.c_str());
            std::fflush(stdout);
            SetError(eRedisConnectFailed);
            return eRedisConnectFailed;
        }
        redisContext* c = ConnectContext(mHost.c_str(), mPort);
        if (c != nullptr)
            SetSendTimeout(c, mLimits);
        // The password is settled before the context is stored, so mContext never holds one that
        // failed to log in.
        if (c != nullptr && !Authenticate(c, mFrame, mLimits, mPassword)) {
            redisFree(c);
            c = nullptr;
        }
        if (c == nullptr) {
            SetError(eRedisConnectFailed);
            return eRedisConnectFailed;
        }
        mContext = c;
        mPendingCount = 0;
        return eNoErr;
    });
}

void ZCRedisConnection::disconnect()
{
    // The subscription goes first, as its quit message is published over the main connection that
    // is freed below.
    Detail::NoThrowCode([&] {
        // A subscription started without a main connection ends here too, and
        // a thread that ended by itself is reaped.
        unsubscribe();
        // Pending replies are collected before the DEL, so that the DEL reads its own reply and
        // also covers the keys those commands wrote.
        if (mContext != nullptr)
            commit_pending_commands();
        // Tested again because the commit may have closed the connection through Abandon.
        if (mContext != nullptr && !mWrittenKeys.empty()) {
            std::vector<const char*> argv;
            std::vector<std::size_t> lengths;
            argv.reserve(mWrittenKeys.size() + 1);
            lengths.reserve(mWrittenKeys.size() + 1);
            argv.push_back("DEL");
            lengths.push_back(3);
            // The arguments point into the strings held by mWrittenKeys, which must not change
            // until the command has been appended.
            for (const auto& key : mWrittenKeys) {
                argv.push_back(key.c_str());
                lengths.push_back(key.size());
            }
            CommandArgv(int(argv.size()), argv.data(), lengths.data());
        }
        // The DEL may have closed the context as well, in which case there is nothing left to
        // free.
        if (mContext != nullptr)
            redisFree(mContext);
        mContext = nullptr;
        mPendingCount = 0;
        return 0;
    });
    // Stands outside the guarded block, so the state is set whichever way that block ended.
    SetError(eRedisNotConnected);
}

bool ZCRedisConnection::is_connected() const
{
    // Needs a context, no hiredis error on it and no error of this object.
    return mContext != nullptr && mContext->err == 0 && mError == eNoErr;
}

void ZCRedisConnection::set_connection_details(const char* host, int port)
{
    // Only stored: an open connection goes on as it is, and the host is checked in connect. A null
    // host becomes empty, which connect refuses.
    mHost = host ? host : "";
    mPort = port;
}

void ZCRedisConnection::get_connection_details(ZCFixedStringBase& host, int& port) const
{
    host = mHost;
    port = mPort;
}

void ZCRedisConnection::set_connection_password(const char* password)
{
    // Used by connect and by the subscription's own context. An empty password means that no AUTH
    // is sent.
    mPassword = password ? password : "";
}

// Takes the key off the list that disconnect deletes, so the key outlives the connection.
void ZCRedisConnection::remove_from_keys_to_delete(const char* key)
{
    if (key != nullptr)
        Forget(key);
}

// Remembers a key for the DEL in disconnect, if mDeleteWrittenKeys is on. The set keeps a key
// written many times only once. Callers record whatever the server replied.
void ZCRedisConnection::Record(const char* key)
{
    if (!mDeleteWrittenKeys || key == nullptr)
        return;
    Detail::NoThrow(0, [&] {
        mWrittenKeys.insert(ZCFixedString<511>(key));
        return 0;
    });
}

void ZCRedisConnection::Forget(const char* key)
{
    Detail::NoThrow(0, [&] {
        mWrittenKeys.erase(ZCFixedString<511>(key));
        return 0;
    });
}

void ZCRedisConnection::set_limits(const ZSRedisLimits& limits)
{
    // Zero or negative limits fall back to the defaults of the struct, so no deadline or size
    // limit can be switched off here.
    const ZSRedisLimits defaults;
    mLimits.replyDeadlineMilliseconds =
        limits.replyDeadlineMilliseconds > 0 ? limits.replyDeadlineMilliseconds : defaults.replyDeadlineMilliseconds;
    mLimits.maxReplyBytes = limits.maxReplyBytes > 0 ? limits.maxReplyBytes : defaults.maxReplyBytes;
    mLimits.subscriptionQueueLength =
        limits.subscriptionQueueLength > 0 ? limits.subscriptionQueueLength : defaults.subscriptionQueueLength;
    // An open main connection takes the new send time-out at once. A running subscription keeps
    // the copy it made in subscribe.
    if (mContext != nullptr)
        SetSendTimeout(mContext, mLimits);
}

// Closes the main connection after a failed read. It cannot be kept: a reply arriving late would
// be taken for the answer to the next command. The pending count goes with it, as those replies
// will not come.
void ZCRedisConnection::Abandon(const char* why)
{
    if (mContext == nullptr)
        return;
    char line[256];
    std::snprintf(line, sizeof line, "Redis: %s from %s:%d; the connection is closed",
                  why != nullptr ? why : "a failure", mHost.c_str(), mPort);
    Detail::WriteDiagnosticLine(line);
    redisFree(mContext);
    mContext = nullptr;
    mPendingCount = 0;
    SetError(eRedisNotConnected);
}

// Takes the oldest unread reply. Redis answers in the order of the commands, so pending ones need
// a commit before a call that reads its own reply. Any failure closes the connection and gives an
// empty result.
ZCRedisConnection::ZTReply ZCRedisConnection::TakeReply()
{
    if (mContext == nullptr)
        return ZTReply();
    void* raw = nullptr;
    const char* why = nullptr;
    if (ReadReply(mContext, mFrame, mLimits.maxReplyBytes, mLimits.replyDeadlineMilliseconds, &raw, &why) !=
        EReplyRead::eGot) {
        if (raw != nullptr)
            freeReplyObject(raw);
        Abandon(why);
        return ZTReply();
    }
    // The refusal is only noted; the connection stays open and the caller still gets the error
    // reply.
    if (IsAuthRefusal(raw))
        mAuthRefused = true;
    return ZTReply(raw);
}

// The way of all immediate commands: append, then wait for one reply. The result owns the reply
// and is empty on failure, so callers test it before reading it.
ZCRedisConnection::ZTReply ZCRedisConnection::CommandArgv(int argc, const char** argv, const std::size_t* lengths)
{
    if (mContext == nullptr || mContext->err != 0)
        return ZTReply();
    if (redisAppendCommandArgv(mContext, argc, argv, lengths) != REDIS_OK)
        return ZTReply();
    return TakeReply();
}

ZCRedisConnection::ZTReply ZCRedisConnection::Command(std::initializer_list<Arg> args)
{
    // Room for eight parts; the longest command built here has six (SET key value NX PX ms). The
    // pointers are borrowed only until hiredis has copied them into its output buffer.
    const char* argv[8];
    std::size_t lengths[8];
    int n = 0;
    for (const Arg& a : args) {
        if (n == 8)
            break;
        argv[n] = a.first;
        lengths[n++] = a.second;
    }
    return CommandArgv(n, argv, lengths);
}

void ZCRedisConnection::PendingArgv(int argc, const char** argv, const std::size_t* lengths)
{
    // Nothing is sent yet: the text waits in hiredis's output buffer until the next ReadReply
    // writes it. A command that was not appended is not counted, since no reply would come for it.
    if (mContext == nullptr || mContext->err != 0)
        return;
    if (redisAppendCommandArgv(mContext, argc, argv, lengths) == REDIS_OK)
        ++mPendingCount;
}

void ZCRedisConnection::Pending(std::initializer_list<Arg> args)
{
    const char* argv[8];
    std::size_t lengths[8];
    int n = 0;
    for (const Arg& a : args) {
        if (n == 8)
            break;
        argv[n] = a.first;
        lengths[n++] = a.second;
    }
    PendingArgv(n, argv, lengths);
}

void ZCRedisConnection::commit_pending_commands()
{
    // The first TakeReply writes the whole batch, the following ones mostly just read. An error
    // reply counts as an answer like any other, and its content is dropped.
    while (mPendingCount > 0 && is_connected()) {
        // A missing reply closes the connection, and the count with it.
        if (!TakeReply())
            break;
        --mPendingCount;
    }
    // Runs even when nothing was pending, so pairs collected on the own stack do not survive a
    // commit.
    clear_stack_and_argv();
}

// Values.

void ZCRedisConnection::set_value_now(const char* key, const char* value)
{
    Command({{"SET", 3}, A(key), A(value)});
    Record(key);
}

void ZCRedisConnection::set_value_pending(const char* key, const char* value)
{
    Pending({{"SET", 3}, A(key), A(value)});
    Record(key);
}

// One SET with NX tests and writes in a single step, with PX adding the expiry, so two clients
// cannot both succeed. Zero milliseconds means no expiry. The key is not recorded, so disconnect
// does not delete it.
bool ZCRedisConnection::set_value_if_not_exist(const char* key, const char* value, int milliseconds)
{
    ZTReply reply;
    if (milliseconds != 0) {
        ZCFixedString<31> ms(milliseconds);
        reply = Command({{"SET", 3}, A(key), A(value), {"NX", 2}, {"PX", 2}, A(ms)});
    } else {
        reply = Command({{"SET", 3}, A(key), A(value), {"NX", 2}});
    }
    // Nil: the key existed; an error reply set nothing either.
    return reply && AsReply(reply.get())->type != REDIS_REPLY_NIL && AsReply(reply.get())->type != REDIS_REPLY_ERROR;
}

// Empty when not connected, when the key is missing or when it holds another type.
ZCFixedString<1023> ZCRedisConnection::get_value(const char* key)
{
    if (!is_connected())
        return ZCFixedString<1023>();
    return ReplyText(Command({{"GET", 3}, A(key)}).get());
}

// Redis counts a missing key from 0, so adding 5 to it returns 5. A failure returns -1, which a
// counter that may go negative can also reach.
long long ZCRedisConnection::increment_value(const char* key, long long n)
{
    if (!is_connected())
        return -1;
    ZCFixedString<31> by(n);
    ZTReply reply = Command({{"INCRBY", 6}, A(key), A(by)});
    if (!reply || AsReply(reply.get())->type != REDIS_REPLY_INTEGER)
        return -1;
    return AsReply(reply.get())->integer;
}

long long ZCRedisConnection::increment_hash_value(const char* key, const char* field, long long n)
{
    if (!is_connected())
        return -1;
    ZCFixedString<31> by(n);
    ZTReply reply = Command({{"HINCRBY", 7}, A(key), A(field), A(by)});
    if (!reply || AsReply(reply.get())->type != REDIS_REPLY_INTEGER)
        return -1;
    return AsReply(reply.get())->integer;
}

// Hashes.

void ZCRedisConnection::set_hash_item_now(const char* key, const char* field, const char* value)
{
    Command({{"HSET", 4}, A(key), A(field), A(value)});
    Record(key);
}

void ZCRedisConnection::set_hash_item_pending(const char* key, const char* field, const char* value)
{
    Pending({{"HSET", 4}, A(key), A(field), A(value)});
    Record(key);
}

void ZCRedisConnection::set_hash_item_now_if_hash_exists(const char* key, const char* field, const char* value)
{
    // Two commands: the type is read first, and another client may change the key before the
    // write.
    if (is_type(key, "hash"))
        set_hash_item_now(key, field, value);
}

void ZCRedisConnection::set_hash_item_now_if_key_exists(const char* key, const char* field, const char* value)
{
    // The condition is the field inside the hash, not just the key: a field that is not there yet
    // is not created.
    if (is_hash_key(key, field))
        set_hash_item_now(key, field, value);
}

ZCFixedString<1023> ZCRedisConnection::get_hash_value(const char* key, const char* field)
{
    if (!is_connected())
        return ZCFixedString<1023>();
    return ReplyText(Command({{"HGET", 4}, A(key), A(field)}).get());
}

// Merges into the map without clearing it: fields already there are overwritten, others stay.
void ZCRedisConnection::get_hash(const char* key, std::map<ZCFixedString<511>, ZCFixedString<1023>>& out)
{
    if (!is_connected())
        return;
    ZTReply reply = Command({{"HGETALL", 7}, A(key)});
    const redisReply* r = AsReply(reply.get());
    if (r == nullptr || r->type != REDIS_REPLY_ARRAY)
        return;
    Detail::NoThrow(0, [&] {
        // The reply is flat: field, value, field, value. Elements 0 and 1 form the first pair, and
        // the i + 1 bound leaves out a tail without partner.
        for (std::size_t i = 0; i + 1 < r->elements; i += 2) {
            const redisReply* f = TextReply(r->element[i]);
            const redisReply* v = TextReply(r->element[i + 1]);
            if (f == nullptr || v == nullptr)
                continue;
            out[ZCFixedString<511>(f->str, std::size_t(f->len))] = ZCFixedString<1023>(v->str, std::size_t(v->len));
        }
        return 0;
    });
}

bool ZCRedisConnection::is_hash_key(const char* key, const char* field)
{
    ZTReply reply = Command({{"HEXISTS", 7}, A(key), A(field)});
    // False also covers a failed command, not only an absent field.
    return reply && AsReply(reply.get())->type == REDIS_REPLY_INTEGER && AsReply(reply.get())->integer != 0;
}

void ZCRedisConnection::del_hash_item_now(const char* key, const char* field)
{
    Command({{"HDEL", 4}, A(key), A(field)});
}

void ZCRedisConnection::del_hash_item_pending(const char* key, const char* field)
{
    Pending({{"HDEL", 4}, A(key), A(field)});
}

// Lays out command, key and pairs as one argument list. It holds pointers into the arguments, not
// copies, so the stack must not change until the command is appended; the callers clear the list
// right after.
void ZCRedisConnection::prepare_argv_from_stack(const char* command, const char* key, const ZTStack& stack)
{
    mArgv.clear();
    mArgvLengths.clear();
    // Two entries for each pair plus command and key: three pairs under HMSET make 8.
    mArgv.reserve(2 * stack.size() + 2);
    mArgvLengths.reserve(2 * stack.size() + 2);
    if (command != nullptr) {
        mArgv.push_back(command);
        mArgvLengths.push_back(std::strlen(command));
    }
    if (key != nullptr) {
        mArgv.push_back(key);
        mArgvLengths.push_back(std::strlen(key));
    }
    for (const ZTStackPair& pair : stack) {
        mArgv.push_back(pair.first.c_str());
        mArgvLengths.push_back(pair.first.size());
        mArgv.push_back(pair.second.c_str());
        mArgvLengths.push_back(pair.second.size());
    }
}

void ZCRedisConnection::set_hash_from_stack_now(const char* key)
{
    // Sends the own stack and then empties it, so the next hash starts without old pairs.
    set_hash_from_stack_now(key, mStack);
    clear_stack_and_argv();
}

void ZCRedisConnection::set_hash_from_stack_now(const char* key, const ZTStack& stack)
{
    if (stack.empty() || key == nullptr) // HMSET without fields is an error
        return;
    Detail::NoThrow(0, [&] {
        prepare_argv_from_stack("HMSET", key, stack);
        CommandArgv(int(mArgv.size()), mArgv.data(), mArgvLengths.data());
        Record(key);
        return 0;
    });
    // hiredis has its own copy by now, and the pointers must not outlive the key and stack they
    // point into.
    clear_argv();
}

void ZCRedisConnection::set_hash_from_stack_pending(const char* key)
{
    // Unlike the immediate form, this leaves the own stack filled; commit_pending_commands empties
    // it.
    set_hash_from_stack_pending(key, mStack);
}

void ZCRedisConnection::set_hash_from_stack_pending(const char* key, const ZTStack& stack)
{
    if (stack.empty() || key == nullptr)
        return;
    Detail::NoThrow(0, [&] {
        prepare_argv_from_stack("HMSET", key, stack);
        PendingArgv(int(mArgv.size()), mArgv.data(), mArgvLengths.data());
        Record(key);
        return 0;
    });
    clear_argv();
}

void ZCRedisConnection::set_values_from_stack_now()
{
    if (!mStack.empty()) {
        Detail::NoThrow(0, [&] {
            // MSET takes no key of its own: the names on the stack are the keys, and so each of
            // them is recorded.
            prepare_argv_from_stack("MSET", nullptr, mStack);
            CommandArgv(int(mArgv.size()), mArgv.data(), mArgvLengths.data());
            for (const ZTStackPair& pair : mStack)
                Record(pair.first.c_str());
            return 0;
        });
    }
    clear_stack_and_argv();
}

// Sets.

void ZCRedisConnection::add_set_item_now(const char* key, const char* member)
{
    Command({{"SADD", 4}, A(key), A(member)});
    Record(key);
}

void ZCRedisConnection::add_set_item_pending(const char* key, const char* member)
{
    Pending({{"SADD", 4}, A(key), A(member)});
    Record(key);
}

void ZCRedisConnection::remove_value_from_set_now(const char* key, const char* member)
{
    Command({{"SREM", 4}, A(key), A(member)});
}

void ZCRedisConnection::remove_value_from_set_pending(const char* key, const char* member)
{
    Pending({{"SREM", 4}, A(key), A(member)});
}

void ZCRedisConnection::move_value_from_set_to_set_now(const char* from, const char* to, const char* member)
{
    Command({{"SMOVE", 5}, A(from), A(to), A(member)});
}

void ZCRedisConnection::move_value_from_set_to_set_pending(const char* from, const char* to, const char* member)
{
    Pending({{"SMOVE", 5}, A(from), A(to), A(member)});
}

namespace {
// Appends the text elements in their order and skips nil and other types, so a position in the
// output need not match the one in the reply.
void CollectTexts(const void* reply, std::vector<ZCFixedString<1023>>& out)
{
    const redisReply* r = static_cast<const redisReply*>(reply);
    if (r == nullptr || r->type != REDIS_REPLY_ARRAY)
        return;
    Detail::NoThrow(0, [&] {
        out.reserve(r->elements);
        for (std::size_t i = 0; i < r->elements; ++i)
            if (const redisReply* e = TextReply(r->element[i]))
                out.emplace_back(e->str, std::size_t(e->len));
        return 0;
    });
}
} // namespace

void ZCRedisConnection::get_set(const char* key, std::vector<ZCFixedString<1023>>& out)
{
    // Cleared before the connection is tested, so a failure leaves an empty list and no old
    // entries.
    out.clear();
    if (!is_connected())
        return;
    CollectTexts(Command({{"SMEMBERS", 8}, A(key)}).get(), out);
}

// Lists.

void ZCRedisConnection::left_push_to_list_now(const char* key, const char* value)
{
    // The push methods do not record their key, so lists stay on the server after disconnect.
    Command({{"LPUSH", 5}, A(key), A(value)});
}

void ZCRedisConnection::left_push_to_list_pending(const char* key, const char* value)
{
    Pending({{"LPUSH", 5}, A(key), A(value)});
}

void ZCRedisConnection::right_push_to_list_now(const char* key, const char* value)
{
    Command({{"RPUSH", 5}, A(key), A(value)});
}

void ZCRedisConnection::right_push_to_list_pending(const char* key, const char* value)
{
    Pending({{"RPUSH", 5}, A(key), A(value)});
}

ZCFixedString<1023> ZCRedisConnection::left_pop_list_value(const char* key)
{
    if (!is_connected())
        return ZCFixedString<1023>();
    return ReplyText(Command({{"LPOP", 4}, A(key)}).get());
}

ZCFixedString<1023> ZCRedisConnection::right_pop_list_value(const char* key)
{
    if (!is_connected())
        return ZCFixedString<1023>();
    return ReplyText(Command({{"RPOP", 4}, A(key)}).get());
}

void ZCRedisConnection::get_list(const char* key, std::vector<ZCFixedString<1023>>& out)
{
    out.clear();
    if (!is_connected())
        return;
    // From index 0 to -1, the last element, which means the whole list.
    CollectTexts(Command({{"LRANGE", 6}, A(key), {"0", 1}, {"-1", 2}}).get(), out);
}

// The index travels as text; a negative one counts from the end, so "-1" is the last element.
ZCFixedString<1023> ZCRedisConnection::get_list_value_by_index(const char* key, const char* index)
{
    if (!is_connected())
        return ZCFixedString<1023>();
    return ReplyText(Command({{"LINDEX", 6}, A(key), A(index)}).get());
}

void ZCRedisConnection::remove_from_list_by_value_now(const char* key, const char* value, int count)
{
    ZCFixedString<31> n(count);
    Command({{"LREM", 4}, A(key), A(n), A(value)});
}

// Keys, scripts, channels.

void ZCRedisConnection::get_all_keys(std::set<ZCFixedString<511>>& out, const char* pattern)
{
    // Keys are added to what the set already holds; nothing is cleared, even on failure.
    if (!is_connected())
        return;
    ZTReply reply = Command({{"KEYS", 4}, A(pattern)});
    const redisReply* r = AsReply(reply.get());
    if (r == nullptr || r->type != REDIS_REPLY_ARRAY)
        return;
    Detail::NoThrow(0, [&] {
        for (std::size_t i = 0; i < r->elements; ++i)
            if (const redisReply* e = TextReply(r->element[i]))
                out.insert(ZCFixedString<511>(e->str, std::size_t(e->len)));
        return 0;
    });
}

ZCFixedString<15> ZCRedisConnection::get_type(const char* key)
{
    ZTReply reply = Command({{"TYPE", 4}, A(key)});
    const redisReply* r = TextReply(reply.get());
    // "no reply" marks a failed command; for a missing key Redis itself answers "none".
    if (r == nullptr)
        return ZCFixedString<15>("no reply");
    return ZCFixedString<15>(r->str, std::size_t(r->len));
}

bool ZCRedisConnection::is_type(const char* key, const char* typeName)
{
    if (typeName == nullptr)
        return false;
    ZTReply reply = Command({{"TYPE", 4}, A(key)});
    const redisReply* r = TextReply(reply.get());
    // The lengths must match too, so a name that is only the beginning of the type is not
    // accepted.
    return r != nullptr && std::strlen(typeName) == std::size_t(r->len) && std::memcmp(r->str, typeName, r->len) == 0;
}

void ZCRedisConnection::del_key_now(const char* key)
{
    Command({{"DEL", 3}, A(key)});
    // A deleted key no longer belongs in the DEL that disconnect sends.
    if (key != nullptr)
        Forget(key);
}

void ZCRedisConnection::del_key_pending(const char* key)
{
    Pending({{"DEL", 3}, A(key)});
    // Forgotten as soon as it is queued, before the server has deleted it.
    if (key != nullptr)
        Forget(key);
}

void ZCRedisConnection::del_keys_pattern_now(const char* pattern)
{
    // Finds and deletes on the server in one script, so no other client's command runs in between.
    // DEL gets at most 1000 keys at a time because Lua limits how many values unpack can return:
    // 2500 keys go as 1 to 1000, 1001 to 2000 and 2001 to 2500.
    static const char kScript[] = "local keys = redis.call('KEYS', KEYS[1]) "
                                  "if #keys == 0 then return 0 end "
                                  "local n = 0 "
                                  "for i = 1, #keys, 1000 do "
                                  "n = n + redis.call('DEL', unpack(keys, i, math.min(i + 999, #keys))) "
                                  "end "
                                  "return n";
    static_assert(sizeof(kScript) <= 512, "the script fits its 511 characters");
    // The size without the terminating zero. The "1" declares one key, which makes the pattern
    // KEYS[1] in the script.
    Command({{"EVAL", 4}, {kScript, sizeof(kScript) - 1}, {"1", 1}, A(pattern)});
}

void ZCRedisConnection::publish_now(const char* channel, const char* message)
{
    Command({{"PUBLISH", 7}, A(channel), A(message)});
}

void ZCRedisConnection::publish_pending(const char* channel, const char* message)
{
    Pending({{"PUBLISH", 7}, A(channel), A(message)});
}

void ZCRedisConnection::run_lua_1_params(const char* script, const char* a)
{
    // The count before the parameter makes it KEYS[1] in the script, not ARGV[1]. The script's
    // result is dropped.
    Command({{"EVAL", 4}, A(script), {"1", 1}, A(a)});
}

void ZCRedisConnection::run_lua_2_params(const char* script, const char* a, const char* b)
{
    Command({{"EVAL", 4}, A(script), {"2", 1}, A(a), A(b)});
}

void ZCRedisConnection::set_client_name(const char* name)
{
    Command({{"CLIENT", 6}, {"SETNAME", 7}, A(name)});
}

void ZCRedisConnection::multi()
{
    // Until EXEC the server answers commands with the status QUEUED. Methods that return values do
    // not deliver them there: get_value would return that word and increment_value -1.
    Command({{"MULTI", 5}});
}

void ZCRedisConnection::exec()
{
    Command({{"EXEC", 4}});
}

void ZCRedisConnection::erase_everything()
{
    // Empties the selected database, including keys this connection never wrote.
    Command({{"FLUSHDB", 7}});
}

// Stack.

void ZCRedisConnection::append_key_value_to_stack(const char* name, const char* value, ZTStack& stack)
{
    Detail::NoThrow(0, [&] {
        stack.emplace_back(ZCFixedString<511>(name), ZCFixedString<1023>(value));
        return 0;
    });
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, const ZCFixedStringBase& value, ZTStack& stack)
{
    append_key_value_to_stack(name, value.c_str(), stack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, bool value, ZTStack& stack)
{
    append_key_value_to_stack(name, value ? "true" : "false", stack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, long long value, ZTStack& stack)
{
    ZCFixedString<31> text(value);
    append_key_value_to_stack(name, text.c_str(), stack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, double value, ZTStack& stack)
{
    ZCFixedString<31> text(value); // "%.*f" with 10 decimals, cut at 31
    append_key_value_to_stack(name, text.c_str(), stack);
}

void ZCRedisConnection::append_key_hex_value_to_stack(const char* name, std::uint64_t value, ZTStack& stack)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Room for "0x", 16 digits and the terminator.
    char text[19] = "0x";
    // From the highest four bits (shift 60) to the lowest (shift 0), always 16 digits: 255 becomes
    // 0x00000000000000FF.
    for (int i = 0; i < 16; ++i)
        text[2 + i] = kDigits[(value >> (60 - 4 * i)) & 0xF];
    text[18] = '\0';
    append_key_value_to_stack(name, text, stack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, const char* value)
{
    append_key_value_to_stack(name, value, mStack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, const ZCFixedStringBase& value)
{
    append_key_value_to_stack(name, value, mStack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, bool value)
{
    append_key_value_to_stack(name, value, mStack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, long long value)
{
    append_key_value_to_stack(name, value, mStack);
}

void ZCRedisConnection::append_key_value_to_stack(const char* name, double value)
{
    append_key_value_to_stack(name, value, mStack);
}

void ZCRedisConnection::append_key_hex_value_to_stack(const char* name, std::uint64_t value)
{
    // The own stack keeps the value in decimal.
    ZCFixedString<31> text(value);
    append_key_value_to_stack(name, text.c_str(), mStack);
}

void ZCRedisConnection::clear_argv()
{
    mArgv.clear();
    mArgvLengths.clear();
}

void ZCRedisConnection::clear_stack_and_argv()
{
    clear_argv();
    mStack.clear();
}

// Subscription.

namespace {
// The pause doubles from here after each failed attempt: 100, 200, 400, 800, 1600, 3200, then 5000
// ms.
constexpr int kFirstResubscribePauseMilliseconds = 100;
constexpr int kLongestResubscribePauseMilliseconds = 5000;
} // namespace

// Joins a thread that has already finished its work and frees the handle for a new start. It does
// nothing on the callback thread, because the subscription thread waits for that one and a join
// from there would never return.
void ZCRedisConnection::ReapSubscriptionThread()
{
    if (mSubscriptionThread != tlThread::kInvalidThread && !mSubscriptionRunning.load() &&
        tCurrentSubscription != this) {
        tlThread::WaitForThread(mSubscriptionThread, nullptr, -1);
        mSubscriptionThread = tlThread::kInvalidThread;
    }
}

void ZCRedisConnection::subscribe(const char* channel, ZTSubscriptionCallback callback, void* userData,
                                  ZTSubscriptionNotice notice)
{
    Detail::NoThrowCode([&] {
        // One subscription at a time: a second call while one runs is ignored.
        if (channel == nullptr || mSubscriptionRunning.load())
            return 0;
        ReapSubscriptionThread();
        // Two callers may both get past the first test; the exchange lets just one of them start a
        // thread.
        bool expected = false;
        if (mSubscriptionThread != tlThread::kInvalidThread ||
            !mSubscriptionRunning.compare_exchange_strong(expected, true))
            return 0;
        {
            // The old state has to be gone before the thread starts, since a stop flag left set
            // would end the new subscription at once.
            std::lock_guard<std::mutex> lock(mQueueMutex);
            mStopRequested.store(false);
            mQueue.clear();
            mQueueBytes = 0;
            mEvents.clear();
            mDropped = 0;
            mDroppedToTell = false;
            mReaderDone = false;
        }
        mChannel = channel;
        mCallback = callback;
        mUserData = userData;
        mNotice = notice;
        // A copy, so that a later set_limits does not change values the threads are reading.
        mSubscriptionLimits = mLimits;
        mSubscriptionThread = tlThread::StartThread(&ZCRedisConnection::SubscriptionEntry, intptr_t(this), 2);
        // Undoes the start, so that a later subscribe is not ignored as if one were still running.
        if (mSubscriptionThread == tlThread::kInvalidThread) {
            mChannel.clear();
            mCallback = nullptr;
            mUserData = nullptr;
            mNotice = nullptr;
            mSubscriptionRunning.store(false);
        }
        return 0;
    });
}

void ZCRedisConnection::unsubscribe()
{
    Detail::NoThrowCode([&] {
        RequestEndOfSubscription();
        WaitForEndOfSubscription();
        return 0;
    });
}

void ZCRedisConnection::request_unsubscribe()
{
    Detail::NoThrowCode([&] {
        RequestEndOfSubscription();
        return 0;
    });
}

void ZCRedisConnection::wait_for_unsubscribe()
{
    Detail::NoThrowCode([&] {
        WaitForEndOfSubscription();
        return 0;
    });
}

void ZCRedisConnection::RequestEndOfSubscription()
{
    if (!mSubscriptionRunning.load())
        return;
    {
        // The flag is set under the queue's mutex so that a waiting thread cannot miss it between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mStopRequested.store(true);
    }
    mQueueSignal.notify_all();
    ZCFixedString<511> channel;
    {
        // The ending thread clears mChannel under this mutex. A copy is taken so that the lock is
        // not held while publishing, which may wait for the server.
        std::lock_guard<std::mutex> lock(mSubscriberMutex);
        channel = mChannel;
    }
    if (!channel.empty()) // empty once the thread has ended meanwhile
        publish_now(channel.c_str(), quit_word.c_str());
}

void ZCRedisConnection::WaitForEndOfSubscription()
{
    if (!mSubscriptionRunning.load()) {
        ReapSubscriptionThread();
        return;
    }
    // Called from a callback: waiting for the own thread would never end.
    if (tCurrentSubscription == this)
        return; // the threads end after the message being handled
    // Gives the quit message one second to arrive before the socket is shut down.
    if (!tlThread::WaitForThread(mSubscriptionThread, nullptr, 1000)) {
        // The quit was lost (not yet subscribed, or the main connection is
        // dead): wake the reading thread by shutting its socket down.
        WakeReader();
        tlThread::WaitForThread(mSubscriptionThread, nullptr, -1);
    }
    // The thread has been joined, so the handle must not be waited for again.
    mSubscriptionThread = tlThread::kInvalidThread;
}

void ZCRedisConnection::WakeReader()
{
    // listen_once frees the context under the same mutex, so the descriptor cannot be closed and
    // reused in the meantime. The socket is only shut down, not closed, since the reading thread
    // still owns the context.
    std::lock_guard<std::mutex> lock(mSubscriberMutex);
    if (mSubscriberContext != nullptr)
        ::shutdown(mSubscriberContext->fd, SHUT_RDWR);
}

int ZCRedisConnection::SubscriptionEntry(intptr_t self)
{
    ZCRedisConnection* connection = reinterpret_cast<ZCRedisConnection*>(self);
    Detail::NoThrowCode([&] {
        connection->subscribe_thread_implementation();
        return 0;
    });
    return 0;
}

int ZCRedisConnection::CallbackEntry(intptr_t self)
{
    ZCRedisConnection* connection = reinterpret_cast<ZCRedisConnection*>(self);
    // Lets methods called from within a callback recognise the thread and not wait for it.
    tCurrentSubscription = connection;
    tlThread::SetThreadName(tlThread::kInvalidThread, connection->mChannel.c_str());
    Detail::NoThrowCode([&] {
        connection->run_callbacks();
        return 0;
    });
    tCurrentSubscription = nullptr;
    return 0;
}

void ZCRedisConnection::Enqueue(const char* message, std::size_t length)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        const std::size_t most = mSubscriptionLimits.subscriptionQueueLength;
        const std::size_t mostBytes = mSubscriptionLimits.maxReplyBytes;
        // The oldest messages give way to the new one: with a length limit of 3, a fourth message
        // pushes out the first. The test for an empty queue ends the loop, so a message larger
        // than the byte limit is still taken when it is alone.
        while (!mQueue.empty() && (mQueue.size() >= most || mQueueBytes + length > mostBytes)) {
            mQueueBytes -= mQueue.front().size();
            mQueue.pop_front();
            // A running total since subscribe, not the number lost since the last notice.
            ++mDropped;
            mDroppedToTell = true;
        }
        const bool kept = Detail::NoThrow(false, [&] {
            mQueue.emplace_back(message, length);
            return true;
        });
        if (kept) {
            // Added only for a message really kept; run_callbacks subtracts its size again, and
            // the two must balance.
            mQueueBytes += length;
        } else {
            ++mDropped;
            mDroppedToTell = true;
        }
    }
    mQueueSignal.notify_all();
}

void ZCRedisConnection::PostEvent(ESubscriptionEvent event, long long count)
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        Detail::NoThrow(0, [&] {
            mEvents.push_back(ZSPendingEvent{event, count});
            return 0;
        });
    }
    mQueueSignal.notify_all();
}

void ZCRedisConnection::run_callbacks()
{
    const ZCFixedString<255> channel(mChannel.c_str());
    for (;;) {
        std::string message;
        bool took = false;
        std::deque<ZSPendingEvent> events;
        long long dropped = -1;
        {
            std::unique_lock<std::mutex> lock(mQueueMutex);
            mQueueSignal.wait(lock, [&] {
                return mStopRequested.load() || !mQueue.empty() || !mEvents.empty() || mDroppedToTell || mReaderDone;
            });
            // A requested stop leaves the queued messages unhandled. After a quit message only
            // mReaderDone is set, and the queue is still worked off.
            if (mStopRequested.load())
                return;
            events.swap(mEvents);
            if (mDroppedToTell) {
                dropped = mDropped;
                mDroppedToTell = false;
            }
            // Notices go first: a message is taken only in a round without any. One message is
            // taken each time, so a stop is noticed between two callbacks.
            if (events.empty() && dropped < 0) {
                if (mQueue.empty())
                    return; // the reader is done and nothing is left
                // Moved out under the lock, while the callback runs after it is released. The
                // reader can go on queuing, and the callback may itself publish or ask to
                // unsubscribe.
                message.swap(mQueue.front());
                mQueue.pop_front();
                mQueueBytes -= message.size();
                took = true;
            }
        }
        bool keep = true;
        if (mNotice != nullptr) {
            // The call stands before "&& keep", so each notice is delivered even if an earlier one
            // returned false.
            if (dropped >= 0)
                keep = mNotice(ESubscriptionEvent::eDropped, dropped, mUserData) && keep;
            for (const ZSPendingEvent& e : events)
                keep = mNotice(e.event, e.count, mUserData) && keep;
        }
        if (took && keep && mCallback != nullptr)
            keep = mCallback(channel.c_str(), message.c_str(), mUserData);
        // False from a callback or notice ends the subscription. The signal ends a pause before
        // reconnecting, and WakeReader ends a read that has no deadline.
        if (!keep) {
            {
                std::lock_guard<std::mutex> lock(mQueueMutex);
                mStopRequested.store(true);
            }
            mQueueSignal.notify_all();
            WakeReader();
            return;
        }
    }
}

bool ZCRedisConnection::listen_once(bool afterLoss)
{
    redisContext* c = ConnectContext(mHost.c_str(), mPort);
    if (c != nullptr)
        SetSendTimeout(c, mSubscriptionLimits);
    bool stop = false;
    {
        // Storing the context and reading the stop flag under one lock closes a gap: whoever stops
        // sets the flag before calling WakeReader, so either WakeReader finds this context or the
        // flag is seen here.
        std::lock_guard<std::mutex> lock(mSubscriberMutex);
        mSubscriberContext = c;
        stop = mStopRequested.load();
    }
    bool subscribed = false;
    ZSRedisReplyFrame frame;
    const ZSRedisLimits& limits = mSubscriptionLimits;
    if (c != nullptr && !stop && Authenticate(c, frame, limits, mPassword)) {
        // Names the connection after its channel. The reply is freed at once, and a refusal does
        // not stop the subscription.
        const char* nameArgv[3] = {"CLIENT", "SETNAME", mChannel.c_str()};
        const std::size_t nameLengths[3] = {6, 7, mChannel.size()};
        ZTReply(CommandOn(c, frame, limits, 3, nameArgv, nameLengths));
        const char* subArgv[2] = {"SUBSCRIBE", mChannel.c_str()};
        const std::size_t subLengths[2] = {9, mChannel.size()};
        ZTReply confirmed(CommandOn(c, frame, limits, 2, subArgv, subLengths));
        // The stop flag is read again because the commands before may have waited for the server.
        if (confirmed && !mStopRequested.load()) {
            subscribed = true;
            mListening.store(true);
            if (afterLoss)
                PostEvent(ESubscriptionEvent::eResubscribed, 0);
            bool quit = false;
            for (;;) {
                void* raw = nullptr;
                const char* why = nullptr;
                // Published messages are no replies: they are awaited without a deadline.
                const EReplyRead got = ReadReply(c, frame, limits.maxReplyBytes, -1, &raw, &why);
                ZTReply reply(raw);
                if (got != EReplyRead::eGot || mStopRequested.load())
                    break;
                const redisReply* r = AsReply(reply.get());
                // A published message is an array of three: kind, channel and text. Confirmations
                // carry a number in third place and are skipped.
                if (r == nullptr || r->type != REDIS_REPLY_ARRAY || r->elements < 3 ||
                    r->element[1]->type != REDIS_REPLY_STRING || r->element[2]->type != REDIS_REPLY_STRING)
                    continue;
                const redisReply* from = r->element[1];
                const redisReply* message = r->element[2];
                // Both length and content must match, so "quitting" is an ordinary message.
                const bool isQuit = std::size_t(message->len) == quit_word.size() &&
                                    std::memcmp(message->str, quit_word.c_str(), quit_word.size()) == 0;
                if (!isQuit) {
                    Enqueue(message->str, std::size_t(message->len));
                } else if (std::size_t(from->len) == mChannel.size() &&
                           std::memcmp(from->str, mChannel.c_str(), mChannel.size()) == 0) {
                    quit = true;
                    break;
                }
            }
            mListening.store(false);
            // Only an intended end unsubscribes and marks the reader as done. After a lost
            // connection the mark stays unset, which lets subscribe_thread_implementation try
            // again.
            if (quit || mStopRequested.load()) {
                const char* unsubArgv[2] = {"UNSUBSCRIBE", mChannel.c_str()};
                const std::size_t unsubLengths[2] = {11, mChannel.size()};
                ZTReply(CommandOn(c, frame, limits, 2, unsubArgv, unsubLengths));
                // A quit ends the subscription once the messages before it ran.
                std::lock_guard<std::mutex> lock(mQueueMutex);
                mReaderDone = true;
            }
        }
    }
    {
        // Freed and set to null under the mutex, so WakeReader never meets a context that is gone.
        std::lock_guard<std::mutex> lock(mSubscriberMutex);
        if (mSubscriberContext != nullptr)
            redisFree(mSubscriberContext);
        mSubscriberContext = nullptr;
    }
    mQueueSignal.notify_all();
    return subscribed;
}

void ZCRedisConnection::subscribe_thread_implementation()
{
    tlThread::SetThreadName(tlThread::kInvalidThread, mChannel.c_str());
    const tlThread::ZTThreadHandle callbacks =
        tlThread::StartThread(&ZCRedisConnection::CallbackEntry, intptr_t(this), 2);
    // Without a callback thread nothing is read, and the function goes straight to its clean-up.
    if (callbacks != tlThread::kInvalidThread) {
        long long failures = 0;
        int pause = kFirstResubscribePauseMilliseconds;
        for (;;) {
            const bool subscribed = listen_once(failures > 0);
            bool done = false;
            {
                std::lock_guard<std::mutex> lock(mQueueMutex);
                done = mReaderDone || mStopRequested.load();
            }
            // Without a notice function there is one attempt only: a lost connection then ends the
            // subscription.
            if (done || mNotice == nullptr)
                break;
            // A subscription that had worked starts the count anew, so its loss is reported as
            // failure 1 and followed by a pause of 100 ms.
            if (subscribed) {
                failures = 0;
                pause = kFirstResubscribePauseMilliseconds;
            }
            // The count covers failures in a row, a failed first connect included. Being above
            // zero, it also makes the next listen_once report eResubscribed.
            PostEvent(ESubscriptionEvent::eLost, ++failures);
            std::unique_lock<std::mutex> lock(mQueueMutex);
            // Only a stop cuts the pause short; other signals just have the condition tested
            // again.
            if (mQueueSignal.wait_for(lock, std::chrono::milliseconds(pause), [&] { return mStopRequested.load(); }))
                break;
            lock.unlock();
            pause = std::min(pause * 2, kLongestResubscribePauseMilliseconds);
        }
        {
            // Tells the callback thread that no more messages will come, so it ends once the queue
            // is empty.
            std::lock_guard<std::mutex> lock(mQueueMutex);
            mReaderDone = true;
        }
        mQueueSignal.notify_all();
        // The callback thread reads the callback, user data and channel without a lock, so it must
        // have ended before they are cleared below.
        tlThread::WaitForThread(callbacks, nullptr, -1);
    }
    // Every path ends here.
    {
        std::lock_guard<std::mutex> lock(mSubscriberMutex);
        mChannel.clear();
        mCallback = nullptr;
        mUserData = nullptr;
        mNotice = nullptr;
        mListening.store(false);
    }
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.clear();
        mQueueBytes = 0;
        mEvents.clear();
    }
    // Has to come last: from here on another subscribe may join this thread and set up the same
    // fields again.
    mSubscriptionRunning.store(false);
}

} // namespace Redis
TOLVA_END_NAMESPACE
