#include "platform/PlatformHostShell.h"
#include "platform/PlatformLifetime.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

using ZPAPI_PROCESS_MEMORY::BUFFER_HEADER;

namespace {

// One lock for every stand-in and the reference registry: callbacks come from
// any thread, and a stand-in may go away while another one is called.
std::mutex& StandInLock()
{
    // Never destroyed: a stand-in may be released after static objects end.
    return Defaults::NeverDestroyed<std::mutex, struct StandInLockTag>();
}

// The word count is kept beside the bytes so that SetWordSize can size a memory again: 10 words
// take 40 bytes at word size 4 and 80 at word size 8.
struct Instance {
    std::map<int32_t, std::vector<uint8_t>> memory; // by kind
    std::map<int32_t, uint32_t> words;
};

// A buffer handed to the caller as a pointer to its header. The Block sits on the heap and is not
// moved, so the header's address stays valid as the key in Impl::blocks.
struct Block {
    BUFFER_HEADER header{};
    std::vector<uint8_t> data;
    // Cleared by a free. While logging is on the block stays in the map, which is how a second
    // free or a later send is recognised.
    bool alive = true;
    uint64_t serial = 0;
};

// The default leaves the caller's slot as it was, which is also the answer for an operation that
// was never scripted.
struct ConverterScript {
    ZCHostStandIn::EConverterAnswer answer = ZCHostStandIn::eLeaveSlot;
    void* function = nullptr;
};

constexpr int32_t kKinds[] = {0, 1, 2, 100, 500};

// The registry of reference words.
std::map<intptr_t, std::pair<ZCHostStandIn::Impl*, Instance*>>& References()
{
    return Defaults::NeverDestroyed<std::map<intptr_t, std::pair<ZCHostStandIn::Impl*, Instance*>>>();
}
intptr_t gNextReference = 1;

} // namespace

struct ZCHostStandIn::Impl {
    std::map<intptr_t, std::unique_ptr<Instance>> instances;
    std::map<const BUFFER_HEADER*, std::unique_ptr<Block>> blocks;
    uint64_t nextSerial = 1;
    // Counts blocks not yet freed. It differs from blocks.size(), which includes freed blocks kept
    // while logging.
    size_t live = 0;
    bool logging = true;
    std::vector<LogEntry> log;
    std::vector<int32_t> operations;
    uint64_t calls = 0;
    std::vector<std::string> problems;
    // Says whether operation 11 writes an answer at all; without it the caller's own value stays
    // in place.
    bool hasLocated = false;
    int32_t located = 0;
    bool hasWordSize = false;
    int32_t wordSize = 4;
    std::map<int32_t, ConverterScript> converters;
    int32_t processorKind = 0;
    int32_t systemKind = 2;
    bool wantsGenericMultiCore = false;
    // Zero means no planned failure. With 2, the first new buffer lowers it to 1, the second
    // reaches 0 and fails, and later ones succeed again.
    uint32_t failCountdown = 0;
    uint32_t chainFailCountdown = 0;

    // Runs with StandInLock held by Dispatch. Returns the status for the caller and fills detail
    // only while logging.
    int32_t Exec(int32_t op, intptr_t ref, Instance& instance, void* a, void* b, void* out, std::string& detail);
    // Compares the address without reading through it, so a pointer to an erased block can be
    // looked up and simply gives null.
    Block* Find(const BUFFER_HEADER* buffer)
    {
        auto it = blocks.find(buffer);
        return it == blocks.end() ? nullptr : it->second.get();
    }
    // Walks a chain, at most once around the known buffers.
    template <class Visit> bool Walk(BUFFER_HEADER* head, const char* what, Visit visit)
    {
        // A free with logging off erases blocks as it goes: bound by the count before.
        const size_t known = blocks.size();
        size_t steps = 0;
        for (BUFFER_HEADER* buffer = head; buffer != nullptr; ++steps) {
            if (steps > known) {
                problems.push_back(std::string(what) + ": chain loops");
                return false;
            }
            Block* block = Find(buffer);
            if (block == nullptr) {
                problems.push_back(std::string(what) + ": unknown buffer");
                return false;
            }
            // Read before the visit, because a free with logging off destroys the block, and its
            // header with it, inside visit.
            BUFFER_HEADER* next = buffer->next;
            if (!visit(*block))
                return false;
            buffer = next;
        }
        return true;
    }
    void Apply(Block& block, Instance& instance, intptr_t ref);
};

namespace {
// Writes into the stream when there is one.
struct DetailText {
    // Null while logging is off. The values passed to << are still evaluated then, so any pointer
    // read in such an expression must be valid either way.
    std::ostringstream* stream;
    template <class T> DetailText& operator<<(const T& value)
    {
        if (stream != nullptr)
            *stream << value;
        return *this;
    }
};

// A word size of zero or less falls back to 4 here, so the division in Apply never divides by
// zero. Operation 12 still reports the raw value that was set.
int32_t WordSizeOf(const ZCHostStandIn::Impl& impl)
{
    return impl.hasWordSize && impl.wordSize > 0 ? impl.wordSize : 4;
}
} // namespace

// Carries out one buffer's transfer between its own storage and the instance memory. A bad kind,
// range or operation is added to problems and the transfer skipped; the send that led here still
// returns 0, so a caller learns of it through Problems.
void ZCHostStandIn::Impl::Apply(Block& block, Instance& instance, intptr_t ref)
{
    const BUFFER_HEADER& h = block.header;
    auto memory = instance.memory.find(h.memoryKind);
    const size_t wordSize = size_t(WordSizeOf(*this));
    // Built only for a problem: formatting costs more than the copy.
    auto where = [&] {
        std::ostringstream text;
        text << "reference " << ref << " kind " << h.memoryKind << " offset " << h.wordOffset << " count "
             << h.wordCount;
        return text;
    };
    // A kind has no memory until SetMemoryWords or SetWordSize creates it; NewInstance only notes
    // a word count of zero.
    if (memory == instance.memory.end()) {
        problems.push_back("unknown memory: " + where().str());
        return;
    }
    const int64_t words = int64_t(memory->second.size() / wordSize);
    // The sum is taken in 64 bits so that a large offset plus count cannot wrap round. With 10
    // words, offset 8 and count 2 end at 10 and pass, while count 3 ends at 11 and is refused.
    if (h.wordOffset < 0 || h.wordCount < 0 || int64_t(h.wordOffset) + h.wordCount > words) {
        problems.push_back("offset outside memory: " + where().str());
        return;
    }
    uint8_t* target = memory->second.data() + size_t(h.wordOffset) * wordSize;
    const size_t bytes = size_t(h.wordCount) * wordSize;
    // The block's own storage is used, not header.data, so a caller that points header.data
    // elsewhere does not change what is sent.
    uint8_t* data = block.data.data();
    switch (h.memoryOperation) {
    case 0: // write (an empty block may carry no storage)
        if (bytes != 0)
            std::memcpy(target, data, bytes);
        break;
    case 1: // read
        if (bytes != 0)
            std::memcpy(data, target, bytes);
        break;
    case 2: // read-write: exchange
        std::swap_ranges(target, target + bytes, data);
        break;
    case 4: // initialise: the count filled with the first word
        // With count 3 and word size 4, the first four bytes of the buffer land at byte 0, 4 and 8
        // of the target; the rest of the buffer is not looked at.
        for (size_t i = 0; i < size_t(h.wordCount); ++i)
            std::memcpy(target + i * wordSize, data, wordSize);
        break;
    default:
        problems.push_back("unknown memory operation: " + where().str());
        break;
    }
}

int32_t ZCHostStandIn::Impl::Exec(int32_t op, intptr_t ref, Instance& instance, void* a, void* b, void* out,
                                  std::string& detail)
{
    // The detail text is formatted only while logging.
    std::optional<std::ostringstream> stream;
    if (logging)
        stream.emplace();
    DetailText text{stream ? &*stream : nullptr};
    int32_t status = 0;
    switch (op) {
    case 0:
    case 1: {
        // Operations 0 and 1 do the same work, since transfers finish before the call returns;
        // they differ in the name used in problem texts.
        auto* head = static_cast<BUFFER_HEADER*>(a);
        size_t count = 0;
        Walk(head, op == 0 ? "send" : "send and wait", [&](Block& block) {
            if (!block.alive) {
                problems.push_back("use of a freed buffer");
                return false;
            }
            Apply(block, instance, ref);
            ++count;
            return true;
        });
        text << "buffers=" << count;
        break;
    }
    case 3: {
        // A planned failure leaves before out is written and before any link changes, so both
        // chains stay as they were.
        if (chainFailCountdown > 0 && --chainFailCountdown == 0) {
            status = -1;
            text << "failed";
            break;
        }
        auto* first = static_cast<BUFFER_HEADER*>(a);
        auto* second = static_cast<BUFFER_HEADER*>(b);
        // With no first chain the result is the second one, so a caller can start from null and
        // keep appending.
        BUFFER_HEADER* joined = second;
        if (first != nullptr) {
            BUFFER_HEADER* last = nullptr;
            Walk(first, "join", [&](Block& block) {
                last = &block.header;
                return true;
            });
            // The link is made in the caller's own buffers; nothing is copied, and the first
            // chain's head now leads to both.
            if (last != nullptr)
                last->next = second;
            joined = first;
        }
        if (out != nullptr)
            *static_cast<BUFFER_HEADER**>(out) = joined;
        text << "first=" << (first != nullptr) << " second=" << (second != nullptr);
        break;
    }
    case 4: {
        size_t count = 0;
        Walk(static_cast<BUFFER_HEADER*>(a), "free", [&](Block& block) {
            if (!block.alive) {
                problems.push_back("double free");
                // The walk stops here, so buffers further down the chain are not freed. An unknown
                // buffer also stops it, but leaves the status at 0 and shows only in problems.
                status = -1;
                return false;
            }
            block.alive = false;
            --live;
            ++count;
            // With logging off (benchmarks) freed blocks are not kept; a later
            // free of one is still reported, as an unknown buffer.
            if (!logging)
                blocks.erase(&block.header);
            return true;
        });
        text << "buffers=" << count;
        break;
    }
    case 5: {
        const auto* request = static_cast<const BUFFER_HEADER*>(a);
        // Refused before the countdown is touched, so a malformed request does not use up a
        // planned failure.
        if (request == nullptr || out == nullptr) {
            status = -1;
            break;
        }
        *static_cast<BUFFER_HEADER**>(out) = nullptr;
        text << "kind=" << request->memoryKind << " operation=" << request->memoryOperation
             << " coef=" << request->coefficientFlag << " external=" << request->externalWord
             << " offset=" << request->wordOffset << " count=" << request->wordCount;
        if (failCountdown > 0 && --failCountdown == 0) {
            status = -4001;
            text << " failed";
            break;
        }
        auto block = std::make_unique<Block>();
        block->header = *request;
        // The request's link is dropped: a new buffer starts as a chain of one, whatever the
        // request pointed to.
        block->header.next = nullptr;
        // The storage starts zeroed. Count 3 at word size 4 gives 12 bytes; a negative count is
        // taken as 0 and gives an empty block with a null data pointer.
        block->data.assign(size_t(std::max(request->wordCount, 0)) * size_t(WordSizeOf(*this)), uint8_t(0));
        block->header.data = block->data.empty() ? nullptr : block->data.data();
        block->serial = nextSerial++;
        BUFFER_HEADER* created = &block->header;
        blocks.emplace(created, std::move(block));
        ++live;
        *static_cast<BUFFER_HEADER**>(out) = created;
        break;
    }
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
    case 14:
    case 20:
    case 21: {
        // Looked up with count first, so that asking for an unscripted operation does not add an
        // entry to the map.
        const ConverterScript script = converters.count(op) ? converters[op] : ConverterScript();
        // The slot arrives untyped, so the function pointer is stored as raw bytes. It is only
        // handed over, never called from here.
        if (script.answer == eInstall && out != nullptr)
            std::memcpy(out, &script.function, sizeof(void*));
        status = script.answer == eFail ? -1 : 0;
        text << (script.answer == eInstall ? "install" : script.answer == eFail ? "fail" : "leave");
        break;
    }
    case 11:
        // The incoming value is logged before the answer may overwrite it, so out has to point to
        // a readable integer.
        if (out != nullptr)
            text << "in=" << *static_cast<const int32_t*>(out) << " ";
        if (hasLocated && out != nullptr)
            *static_cast<int32_t*>(out) = located;
        text << (hasLocated ? "answered" : "left");
        break;
    case 12:
        if (out != nullptr)
            text << "in=" << *static_cast<const int32_t*>(out) << " ";
        if (hasWordSize && out != nullptr)
            *static_cast<int32_t*>(out) = wordSize;
        text << (hasWordSize ? "answered" : "left");
        break;
    case 64:
    case 65: {
        static int32_t shellInfo = 0;
        if (a != nullptr)
            *static_cast<int32_t*>(a) = op == 64 ? processorKind : systemKind;
        if (b != nullptr)
            *static_cast<void**>(b) = &shellInfo;
        text << "kind=" << (op == 64 ? processorKind : systemKind);
        break;
    }
    case 82:
        if (out != nullptr)
            *static_cast<bool*>(out) = wantsGenericMultiCore;
        text << "generic=" << wantsGenericMultiCore;
        break;
    case 16:
        text << "a=" << reinterpret_cast<intptr_t>(a);
        if (b != nullptr)
            text << " value=" << *static_cast<const double*>(b);
        break;
    case 30:
        text << "a=" << (a ? *static_cast<const int32_t*>(a) : 0)
             << " out=" << (out ? *static_cast<const int32_t*>(out) : 0);
        break;
    default:
        // Words passed by value (17, 18, 36, 74, 78, ...).
        text << "a=" << reinterpret_cast<intptr_t>(a) << " b=" << reinterpret_cast<intptr_t>(b)
             << " out=" << (out != nullptr);
        break;
    }
    if (stream)
        detail = stream->str();
    return status;
}

ZCHostStandIn::ZCHostStandIn() : m_impl(std::make_unique<Impl>()) {}

// The references go first, under the lock; m_impl is destroyed after this body. A call that waited
// for the lock then finds no entry and gets -1 instead of reaching a dead Impl.
ZCHostStandIn::~ZCHostStandIn()
{
    std::lock_guard<std::mutex> lock(StandInLock());
    auto& references = References();
    for (auto it = references.begin(); it != references.end();)
        it = it->second.first == m_impl.get() ? references.erase(it) : std::next(it);
}

namespace {
int32_t Dispatch(int32_t operation, intptr_t reference, void* a, void* b, void* out, bool automation)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    auto found = References().find(reference);
    if (found == References().end())
        return -1;
    ZCHostStandIn::Impl& impl = *found->second.first;
    std::string detail;
    int32_t status = 0;
    // Automation calls are recorded but not carried out: the status is 0 and out is left alone.
    if (automation) {
        if (!impl.logging) {
            ++impl.calls;
            return status;
        }
        std::ostringstream text;
        text << "automation a=" << reinterpret_cast<intptr_t>(a);
        detail = text.str();
    } else {
        status = impl.Exec(operation, reference, *found->second.second, a, b, out, detail);
    }
    ++impl.calls;
    if (impl.logging) {
        // Shifts automation calls into a range of their own: operation 5 becomes -1005, and
        // operation 0 becomes -1000 instead of colliding with a plain 0. The log entry keeps the
        // unshifted number.
        impl.operations.push_back(automation ? -operation - 1000 : operation);
        impl.log.push_back({operation, reference, status, detail});
    }
    return status;
}
} // namespace

int32_t ZCHostStandIn::ExecCallBack(int32_t operation, intptr_t reference, void* a, void* b, void* out)
{
    return Dispatch(operation, reference, a, b, out, false);
}

int32_t ZCHostStandIn::AutoCallBack(int32_t operation, intptr_t reference, void* a, void* b, void* out)
{
    return Dispatch(operation, reference, a, b, out, true);
}

intptr_t ZCHostStandIn::NewInstance()
{
    std::lock_guard<std::mutex> lock(StandInLock());
    const intptr_t reference = gNextReference++;
    auto instance = std::make_unique<Instance>();
    for (int32_t kind : kKinds)
        instance->words[kind] = 0;
    // The plain pointer is taken before the move below. It stays good afterwards, as moving a
    // unique_ptr does not move the object it owns.
    References()[reference] = {m_impl.get(), instance.get()};
    m_impl->instances.emplace(reference, std::move(instance));
    return reference;
}

// Sizing a memory again clears it, and an unknown reference is ignored without a problem entry.
void ZCHostStandIn::SetMemoryWords(intptr_t reference, int32_t kind, uint32_t words)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    auto it = m_impl->instances.find(reference);
    if (it == m_impl->instances.end())
        return;
    it->second->words[kind] = words;
    it->second->memory[kind].assign(size_t(words) * size_t(WordSizeOf(*m_impl)), uint8_t(0));
}

// Returns a copy made under the lock, so later transfers do not show in it. An unknown reference
// and an unsized kind both give an empty vector.
std::vector<uint8_t> ZCHostStandIn::Memory(intptr_t reference, int32_t kind) const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    auto it = m_impl->instances.find(reference);
    if (it == m_impl->instances.end())
        return {};
    auto memory = it->second->memory.find(kind);
    return memory == it->second->memory.end() ? std::vector<uint8_t>() : memory->second;
}

int32_t ZCHostStandIn::WordSize(intptr_t) const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return WordSizeOf(*m_impl);
}

void ZCHostStandIn::SetLocatedCodeType(int32_t code)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->hasLocated = true;
    m_impl->located = code;
}

// Every memory is rebuilt at the new size and zeroed, so set the word size before filling
// memories. Buffers already created keep the byte size they were given.
void ZCHostStandIn::SetWordSize(int32_t bytes)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->hasWordSize = true;
    m_impl->wordSize = bytes;
    // Memories already sized keep their word counts.
    for (auto& [reference, instance] : m_impl->instances)
        for (auto& [kind, words] : instance->words)
            instance->memory[kind].assign(size_t(words) * size_t(WordSizeOf(*m_impl)), uint8_t(0));
}

// Replaces any earlier script for the operation. The function matters only with eInstall.
void ZCHostStandIn::SetConverterAnswer(int32_t operation, EConverterAnswer answer, void* function)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->converters[operation] = {answer, function};
}

void ZCHostStandIn::SetNetworkShellAnswers(int32_t processorKind, int32_t systemKind, bool wantsGenericMultiCore)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->processorKind = processorKind;
    m_impl->systemKind = systemKind;
    m_impl->wantsGenericMultiCore = wantsGenericMultiCore;
}

// Counts from this call on: 1 fails the next well-formed request, and 0 cancels a pending failure.
void ZCHostStandIn::FailNthNewBuffer(uint32_t n)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->failCountdown = n;
}

void ZCHostStandIn::FailNthChain(uint32_t n)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->chainFailCountdown = n;
}

// Turning it off stops the log, the operation list and the detail text; calls are still counted
// and problems still collected. It also changes frees, which then erase blocks instead of marking
// them.
void ZCHostStandIn::SetLogging(bool on)
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->logging = on;
}

std::vector<ZCHostStandIn::LogEntry> ZCHostStandIn::Log() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return m_impl->log;
}

std::vector<int32_t> ZCHostStandIn::Operations() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return m_impl->operations;
}

// Leaves the call count, the problems and the buffers alone, so a test can clear between steps and
// still get a full final report.
void ZCHostStandIn::ClearLog()
{
    std::lock_guard<std::mutex> lock(StandInLock());
    m_impl->log.clear();
    m_impl->operations.clear();
}

uint64_t ZCHostStandIn::CallCount() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return m_impl->calls;
}

size_t ZCHostStandIn::LiveBuffers() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return m_impl->live;
}

std::vector<std::string> ZCHostStandIn::Problems() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    return m_impl->problems;
}

// Adds a line for each buffer still alive to a copy of the problems, so asking twice does not
// double the entries. Leaks come in address order; the serial gives the order of creation.
std::vector<std::string> ZCHostStandIn::FinalReport() const
{
    std::lock_guard<std::mutex> lock(StandInLock());
    std::vector<std::string> report = m_impl->problems;
    for (const auto& [header, block] : m_impl->blocks)
        if (block->alive) {
            std::ostringstream text;
            text << "leaked buffer #" << block->serial << ": kind " << block->header.memoryKind << " offset "
                 << block->header.wordOffset << " count " << block->header.wordCount;
            report.push_back(text.str());
        }
    return report;
}

} // namespace Platform
TOLVA_END_NAMESPACE
