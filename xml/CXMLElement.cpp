#include "xml/CXMLElement.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"
#include "platform/PlatformLifetime.h"
#include "xml/XMLElementNames.h"
#include "xml/XMLNumberText.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <locale>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <typeinfo>
#include <unordered_map>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

constexpr char kEntryOpen[] = "=\"";
constexpr char kEntryClose[] = "\"\r";

// Stored values keep "&" and CR escaped so that a value can never hold the
// quote-CR pair that ends its entry.
void AppendStoredValue(std::string& out, const char* value, std::size_t length)
{
    const char* end = value + length;
    const char* run = value;
    for (const char* p = value; p != end; ++p) {
        if (*p != '&' && *p != '\r')
            continue;
        out.append(run, p);
        out.append(*p == '&' ? "&amp;" : "&#13;");
        run = p + 1;
    }
    out.append(run, end);
}

void DecodeStoredValue(const char* value, std::size_t length, std::string& out)
{
    const char* end = value + length;
    const char* amp = static_cast<const char*>(std::memchr(value, '&', length));
    if (amp == nullptr) {
        out.append(value, length);
        return;
    }
    const char* run = value;
    for (const char* p = amp; p != end; ++p) {
        if (*p != '&')
            continue;
        std::size_t left = static_cast<std::size_t>(end - p);
        if (left >= 5 && std::memcmp(p, "&amp;", 5) == 0) {
            out.append(run, p);
            out.push_back('&');
            p += 4;
            run = p + 1;
        } else if (left >= 5 && std::memcmp(p, "&#13;", 5) == 0) {
            out.append(run, p);
            out.push_back('\r');
            p += 4;
            run = p + 1;
        }
    }
    out.append(run, end);
}

void AppendEntry(std::string& attribs, const char* name, std::size_t nameLength, const char* value,
                 std::size_t valueLength)
{
    attribs.append(name, nameLength);
    attribs.append(kEntryOpen, 2);
    AppendStoredValue(attribs, value, valueLength);
    attribs.append(kEntryClose, 2);
}

// Walks the entries of an attribute text; calls f(nameBegin, nameLength,
// valueBegin, valueEnd) until f answers false. Answers -6007 for an entry
// without its end.
template <typename F> int ForEachEntry(const std::string& text, F&& f)
{
    std::size_t pos = 0;
    for (;;) {
        std::size_t eq = text.find(kEntryOpen, pos, 2);
        if (eq == std::string::npos)
            return eNoErr;
        std::size_t valueBegin = eq + 2;
        std::size_t close = text.find(kEntryClose, valueBegin, 2);
        if (close == std::string::npos)
            return eXMLAttribMissing;
        if (!f(pos, eq - pos, valueBegin, close))
            return eNoErr;
        pos = close + 2;
    }
}

template <typename T> std::string StreamText(T value, CXMLElement::Manipulator manip)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    if (manip != nullptr)
        s << manip;
    s << value;
    return s.str();
}

// Element storage: slots carved from blocks aligned to their size, so that a
// slot's block is its address rounded down and a slot carries no header.
// Freed slots are reused first; a block whose slots are all free again is
// kept for the next tree while the empty blocks kept stay within 32 MiB, and
// goes back to the heap beyond that, so a large tree once freed does not keep
// its memory from the rest of the process. Slots are handed out and taken
// back in batches where a tree is built or freed, so that the pool's lock is
// taken once per batch. Elements of other sizes (derived classes with
// members) come from the heap. Sanitizer builds use the heap alone so that
// element misuse stays visible.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolElements = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolElements = false;
#else
constexpr bool kPoolElements = true;
#endif
#else
constexpr bool kPoolElements = true;
#endif

class ElementPool {
public:
    static constexpr std::size_t kBlockSize = std::size_t(1) << 16;
    static constexpr std::size_t kSlotSize =
        (sizeof(CXMLElement) + alignof(CXMLElement) - 1) / alignof(CXMLElement) * alignof(CXMLElement);
    // Slots of a block behind its header, which lists the free ones by index:
    // taking and giving back read no slot's memory.
    static constexpr unsigned kSlotsPerBlock =
        static_cast<unsigned>((kBlockSize - 64) / (kSlotSize + sizeof(uint16_t)));
    struct Block {
        Block* prev = nullptr; // in the list of blocks with free slots
        Block* next = nullptr;
        unsigned used = 0;
        unsigned carved = 0;
        unsigned freeCount = 0;
        uint16_t free[kSlotsPerBlock];
        char* Slots() { return reinterpret_cast<char*>(this) + kBlockSize - std::size_t(kSlotsPerBlock) * kSlotSize; }
        void* Slot(unsigned i) { return Slots() + std::size_t(i) * kSlotSize; }
        unsigned IndexOf(const void* slot)
        {
            return static_cast<unsigned>((static_cast<const char*>(slot) - Slots()) / kSlotSize);
        }
    };
    static_assert(sizeof(Block) + std::size_t(kSlotsPerBlock) * kSlotSize <= kBlockSize, "a block holds its slots");
    static_assert(kSlotsPerBlock <= 65536, "slot indices fit 16 bits");
    // Empty blocks kept for the next tree: enough for the elements of a
    // document of about 5 MB, so rebuilding one does not fault its memory in
    // again; beyond that freed blocks go back to the heap.
    static constexpr std::size_t kEmptyBlocksKept = (std::size_t(32) << 20) / kBlockSize;

    static Block* BlockOf(const void* slot)
    {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(uintptr_t(kBlockSize) - 1));
    }

    // Up to n slots into out; answers how many (0 when no memory could be had).
    unsigned Take(void** out, unsigned n) noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        unsigned taken = 0;
        while (taken < n) {
            Block* block = m_Open;
            if (block == nullptr && (block = NewBlock()) == nullptr)
                break;
            if (block->used == 0)
                --m_Empty;
            while (taken < n && block->used < kSlotsPerBlock) {
                const unsigned index = block->freeCount != 0 ? block->free[--block->freeCount] : block->carved++;
                ++block->used;
                out[taken++] = block->Slot(index);
            }
            if (block->used == kSlotsPerBlock)
                Unlink(block);
        }
        return taken;
    }

    void Give(void* const* slots, unsigned n) noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (unsigned i = 0; i < n; ++i) {
            Block* block = BlockOf(slots[i]);
            block->free[block->freeCount++] = static_cast<uint16_t>(block->IndexOf(slots[i]));
            if (block->used-- == kSlotsPerBlock)
                Link(block);
            if (block->used != 0)
                continue;
            if (m_Empty < kEmptyBlocksKept) {
                ++m_Empty;
                continue;
            }
            Unlink(block);
            m_Blocks.erase(std::lower_bound(m_Blocks.begin(), m_Blocks.end(), block));
            block->~Block();
            ::operator delete(static_cast<void*>(block), std::align_val_t(kBlockSize));
        }
    }

    // Whether the slot is one of the pool's: for the deallocation that is
    // told no size.
    bool Holds(const void* slot) noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return std::binary_search(m_Blocks.begin(), m_Blocks.end(), BlockOf(slot));
    }

    // Gives back the empty blocks; a block with elements still alive stays.
    ~ElementPool()
    {
        Block* block = m_Open;
        while (block != nullptr) {
            Block* next = block->next;
            if (block->used == 0) {
                Unlink(block);
                block->~Block();
                ::operator delete(static_cast<void*>(block), std::align_val_t(kBlockSize));
            }
            block = next;
        }
    }

private:
    // The lock held; null when no memory could be had.
    Block* NewBlock() noexcept
    {
        // Room in the list of blocks first, so that a block made is known.
        if (m_Blocks.size() == m_Blocks.capacity()) {
            try {
                m_Blocks.reserve(m_Blocks.capacity() * 2 + 16);
            } catch (...) {
                return nullptr;
            }
        }
        void* memory = ::operator new(kBlockSize, std::align_val_t(kBlockSize), std::nothrow);
        if (memory == nullptr)
            return nullptr;
        Block* block = new (memory) Block;
        m_Blocks.insert(std::upper_bound(m_Blocks.begin(), m_Blocks.end(), block), block);
        Link(block);
        ++m_Empty;
        return block;
    }
    void Link(Block* block) noexcept
    {
        block->prev = nullptr;
        block->next = m_Open;
        if (m_Open != nullptr)
            m_Open->prev = block;
        m_Open = block;
    }
    void Unlink(Block* block) noexcept
    {
        if (block->prev != nullptr)
            block->prev->next = block->next;
        else
            m_Open = block->next;
        if (block->next != nullptr)
            block->next->prev = block->prev;
        block->prev = block->next = nullptr;
    }

    std::mutex m_Lock;
    Block* m_Open = nullptr;      // blocks with free slots, most recently freed into first
    std::size_t m_Empty = 0;      // blocks in that list with no slot in use
    std::vector<Block*> m_Blocks; // every block, in address order
};

// Made in static storage, so that making it cannot fail, and never destroyed
// by the runtime: elements may outlive every other static object. Freed at
// unload.
ElementPool& Pool() noexcept
{
    return Platform::Defaults::NeverDestroyed<ElementPool>();
}

// Slots taken and given in batches by whoever builds or frees many elements;
// what is left goes back when the holder ends.
class SlotBatch {
public:
    static constexpr unsigned kSize = 64;
    SlotBatch() = default;
    SlotBatch(const SlotBatch&) = delete;
    SlotBatch& operator=(const SlotBatch&) = delete;
    ~SlotBatch() { Flush(); }
    void* Take() noexcept
    {
        if (m_Count == 0)
            m_Count = Pool().Take(m_Slots, kSize);
        return m_Count == 0 ? nullptr : m_Slots[--m_Count];
    }
    void Give(void* slot) noexcept
    {
        if (m_Count == kSize)
            Flush();
        m_Slots[m_Count++] = slot;
    }
    void Flush() noexcept
    {
        if (m_Count != 0)
            Pool().Give(m_Slots, m_Count);
        m_Count = 0;
    }

private:
    void* m_Slots[kSize];
    unsigned m_Count = 0;
};

void* Allocate(std::size_t size) noexcept
{
    if (!kPoolElements || size != sizeof(CXMLElement))
        return ::operator new(size, std::nothrow);
    void* slot = nullptr;
    return Pool().Take(&slot, 1) == 1 ? slot : nullptr;
}

void Deallocate(void* pointer, std::size_t size) noexcept
{
    if (pointer == nullptr)
        return;
    if (!kPoolElements || size != sizeof(CXMLElement))
        ::operator delete(pointer);
    else
        Pool().Give(&pointer, 1);
}

// The names of elements, one copy per distinct text for the process; null
// once the table is full.
class NameTable {
public:
    static constexpr std::size_t kMaxNames = std::size_t(1) << 16;
    static constexpr std::size_t kSlot = CXMLElement::element_name_max_length + 1;
    static constexpr std::size_t kNamesPerChunk = 1024;

    const char* Intern(const char* text, std::size_t length, uint64_t hash) noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (!m_Slots.empty())
            for (std::size_t i = hash & (m_Slots.size() - 1);; i = (i + 1) & (m_Slots.size() - 1)) {
                const Slot& s = m_Slots[i];
                if (s.text == nullptr)
                    break;
                if (s.hash == hash && s.length == length && std::memcmp(s.text, text, length) == 0)
                    return s.text;
            }
        if (m_Count == kMaxNames)
            return nullptr;
        try {
            if ((m_Count + 1) * 2 > m_Slots.size())
                Grow();
            if (m_Count % kNamesPerChunk == 0)
                m_Chunks.push_back(std::make_unique<char[]>(kNamesPerChunk * kSlot));
        } catch (...) {
            return nullptr;
        }
        char* stored = m_Chunks.back().get() + (m_Count % kNamesPerChunk) * kSlot;
        std::memcpy(stored, text, length);
        stored[length] = '\0';
        ++m_Count;
        Place(Slot{stored, hash, static_cast<uint32_t>(length)});
        return stored;
    }

private:
    struct Slot {
        const char* text = nullptr;
        uint64_t hash = 0;
        uint32_t length = 0;
    };
    void Place(const Slot& slot)
    {
        std::size_t i = slot.hash & (m_Slots.size() - 1);
        while (m_Slots[i].text != nullptr)
            i = (i + 1) & (m_Slots.size() - 1);
        m_Slots[i] = slot;
    }
    void Grow()
    {
        std::vector<Slot> old(m_Slots.empty() ? 256 : m_Slots.size() * 2);
        old.swap(m_Slots);
        for (const Slot& s : old)
            if (s.text != nullptr)
                Place(s);
    }

    std::mutex m_Lock;
    std::vector<Slot> m_Slots;
    std::vector<std::unique_ptr<char[]>> m_Chunks;
    std::size_t m_Count = 0;
};

NameTable& Names() noexcept
{
    return Platform::Defaults::NeverDestroyed<NameTable>();
}

uint64_t NameHash(const char* text, std::size_t length) noexcept
{
    uint64_t h = 14695981039346656037ull ^ length;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// Every name's text lies in a buffer of 64 bytes (the writer copies it in one
// piece of that size).
const char kEmptyName[CXMLElement::element_name_max_length + 1] = {};

// Parents set on elements from outside the builder (see SetParent).
struct ParentTable {
    std::mutex lock;
    std::unordered_map<const CXMLElement*, CXMLElement*> map;
    std::atomic<std::size_t> size{0};
    void Forget(const CXMLElement* element) noexcept
    {
        std::lock_guard<std::mutex> guard(lock);
        map.erase(element);
        size.store(map.size(), std::memory_order_release);
    }
};

ParentTable& Parents() noexcept
{
    return Platform::Defaults::NeverDestroyed<ParentTable>();
}

} // namespace

CXMLElementName::CXMLElementName() noexcept : ZCFixedStringBase(nullptr, 0)
{
    mCapacity = CXMLElement::element_name_max_length;
    Point(kEmptyName, 0);
}

void* CXMLElement::operator new(std::size_t size)
{
    void* memory = Allocate(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void* CXMLElement::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}

void CXMLElement::operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    // Only after a constructor threw: the size is not told.
    if (pointer == nullptr)
        return;
    if (kPoolElements && Pool().Holds(pointer))
        Pool().Give(&pointer, 1);
    else
        ::operator delete(pointer);
}

void CXMLElement::operator delete(void* pointer, std::size_t size) noexcept
{
    Deallocate(pointer, size);
}

std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t maxBytes)
{
    if (length <= maxBytes)
        return length;
    std::size_t cut = maxBytes;
    // Step back over continuation bytes to the start of the split character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

std::size_t Utf8CompleteLength(const char* text, std::size_t length)
{
    std::size_t lead = length;
    unsigned continuation = 0;
    while (lead > 0 && continuation < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    if (lead == 0)
        return length;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    std::size_t needed = 1;
    if ((first & 0xE0) == 0xC0)
        needed = 2;
    else if ((first & 0xF0) == 0xE0)
        needed = 3;
    else if ((first & 0xF8) == 0xF0)
        needed = 4;
    return continuation + 1 < needed ? lead - 1 : length;
}

CXMLElement::CXMLElement() : ZUValidatable(eXMLElementUninitalized) {}

CXMLElement::CXMLElement(const char* name, const char* text) : ZUValidatable(0)
{
    SetName(name);
    if (text != nullptr)
        m_Text = text;
}

CXMLElement::CXMLElement(const char* name, const char* data, std::size_t length) : ZUValidatable(0)
{
    SetName(name);
    if (data != nullptr)
        m_Text.assign(data, length);
}

CXMLElement::CXMLElement(const char* name, short value, Manipulator manip) : ZUValidatable(0)
{
    SetName(name);
    m_Text = StreamText(value, manip);
}

CXMLElement::CXMLElement(const char* name, unsigned short value, Manipulator manip) : ZUValidatable(0)
{
    SetName(name);
    m_Text = StreamText(value, manip);
}

CXMLElement::CXMLElement(const char* name, int value, Manipulator manip) : ZUValidatable(0)
{
    SetName(name);
    m_Text = StreamText(value, manip);
}

CXMLElement::CXMLElement(const char* name, unsigned int value, Manipulator manip) : ZUValidatable(0)
{
    SetName(name);
    m_Text = StreamText(value, manip);
}

CXMLElement::CXMLElement(const char* name, double value, Manipulator manip) : ZUValidatable(0)
{
    SetName(name);
    m_Text = StreamText(value, manip);
}

CXMLElement::CXMLElement(const char* name, const unsigned char* lengthPrefixed) : ZUValidatable(0)
{
    SetName(name);
    if (lengthPrefixed != nullptr)
        m_Text.assign(reinterpret_cast<const char*>(lengthPrefixed + 1), lengthPrefixed[0]);
}

CXMLElement::CXMLElement(const char* name, bool value) : ZUValidatable(0)
{
    SetName(name);
    m_Text = value ? "true" : "false";
}

CXMLElement::CXMLElement(const CXMLElement& other)
    : ZUValidatable(other.GetError()), m_CDATA(other.m_CDATA), m_Text(other.m_Text), m_Attribs(other.m_Attribs)
{
    // No destructor runs for a copy that throws: free what it made so far.
    try {
        CopyName(other);
        CopySubElementsFrom(other);
    } catch (...) {
        DeleteSubElements();
        ReleaseName();
        throw;
    }
}

CXMLElement::CXMLElement(CXMLElement&& other) noexcept
    : ZUValidatable(other.GetError()), m_CDATA(other.m_CDATA), m_Text(std::move(other.m_Text)),
      m_SubElements(std::move(other.m_SubElements)), m_Attribs(std::move(other.m_Attribs))
{
    other.m_SubElements.clear();
    // The name is taken over: the source keeps a name without a copy of its own.
    m_Name.Point(other.m_Name.c_str(), other.m_Name.size());
    m_OwnsName = other.m_OwnsName;
    if (m_OwnsName) {
        other.m_OwnsName = false;
        other.m_Name.Point(kEmptyName, 0);
    }
}

CXMLElement& CXMLElement::operator=(const CXMLElement& other)
{
    if (this == &other)
        return *this;
    SetError(other.GetError());
    CopyName(other);
    m_Text = other.m_Text;
    m_Attribs = other.m_Attribs;
    m_CDATA = other.m_CDATA;
    // Copy first: the source may live inside this element's own subtree. The
    // holder frees a copy cut short.
    CXMLElement copies;
    copies.CopySubElementsFrom(other);
    DeleteSubElements();
    m_SubElements.swap(copies.m_SubElements);
    return *this;
}

CXMLElement& CXMLElement::operator=(CXMLElement&& other) noexcept
{
    if (this == &other)
        return *this;
    SetError(other.GetError());
    ReleaseName();
    m_Name.Point(other.m_Name.c_str(), other.m_Name.size());
    m_OwnsName = other.m_OwnsName;
    if (m_OwnsName) {
        other.m_OwnsName = false;
        other.m_Name.Point(kEmptyName, 0);
    }
    m_CDATA = other.m_CDATA;
    m_Text = std::move(other.m_Text);
    m_Attribs = std::move(other.m_Attribs);
    SubElementVec taken = std::move(other.m_SubElements);
    other.m_SubElements.clear();
    DeleteSubElements();
    m_SubElements = std::move(taken);
    return *this;
}

CXMLElement::~CXMLElement()
{
    DeleteSubElements();
    ReleaseName();
    if (Parents().size.load(std::memory_order_relaxed) != 0)
        Parents().Forget(this);
}

CXMLElement* CXMLElement::GetParent() const
{
    ParentTable& t = Parents();
    if (t.size.load(std::memory_order_acquire) == 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.map.find(this);
    return it == t.map.end() ? nullptr : it->second;
}

void CXMLElement::SetParent(CXMLElement* parent)
{
    ParentTable& t = Parents();
    if (parent == nullptr && t.size.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> guard(t.lock);
    if (parent == nullptr) {
        t.map.erase(this);
    } else {
        // Without memory for the entry no parent is kept.
        try {
            t.map[this] = parent;
        } catch (...) {
        }
    }
    t.size.store(t.map.size(), std::memory_order_release);
}

// Asks for the next two siblings' lines, which the walk that frees a tree
// reaches after the subtree it goes down into, so that a tree larger than the
// cache is not walked one miss at a time. Inline: a call would be dropped,
// prefetching counts as no effect.
__attribute__((always_inline)) inline void CXMLElementAccess::PrefetchSiblings(const CXMLElement::SubElementVec& left)
{
    const std::size_t n = left.size();
    for (std::size_t k = 1; k <= 2 && k <= n; ++k) {
        const char* next = reinterpret_cast<const char*>(left[n - k]);
        __builtin_prefetch(next, 1);
        __builtin_prefetch(next + 64, 1);
    }
}

void CXMLElement::DeleteSubElements()
{
    if (m_SubElements.empty())
        return;
    // Without recursion or memory, so that any depth can be freed: walk down
    // through the last sub-elements, each taken from its parent and pointing
    // back to it through its name's field, and free an element once it has
    // none left. The pool's slots go back in batches.
    SlotBatch freed;
    CXMLElement* current = this;
    while (current != this || !m_SubElements.empty()) {
        if (!current->m_SubElements.empty()) {
            CXMLElement* sub = current->m_SubElements.back();
            current->m_SubElements.pop_back();
            CXMLElementAccess::PrefetchSiblings(current->m_SubElements);
            // The name goes first: its field then holds the way back up.
            sub->ReleaseName();
            sub->m_Name.Point(reinterpret_cast<const char*>(current), 0);
            current = sub;
            continue;
        }
        CXMLElement* parent = reinterpret_cast<CXMLElement*>(const_cast<char*>(current->m_Name.c_str()));
        current->m_Name.Point(kEmptyName, 0);
        if (kPoolElements && typeid(*current) == typeid(CXMLElement)) {
            current->~CXMLElement();
            freed.Give(current);
        } else {
            delete current;
        }
        current = parent;
    }
}

void CXMLElement::CopySubElementsFrom(const CXMLElement& other)
{
    // With a stack of its own, so that any depth can be copied; what was
    // copied belongs to this element at every step.
    std::vector<std::pair<const CXMLElement*, CXMLElement*>> pending{{&other, this}};
    while (!pending.empty()) {
        const CXMLElement* source = pending.back().first;
        CXMLElement* target = pending.back().second;
        pending.pop_back();
        target->m_SubElements.reserve(target->m_SubElements.size() + source->m_SubElements.size());
        for (const CXMLElement* sub : source->m_SubElements) {
            std::unique_ptr<CXMLElement> copy(new CXMLElement);
            copy->SetError(sub->GetError());
            copy->CopyName(*sub);
            copy->m_Text = sub->m_Text;
            copy->m_CDATA = sub->m_CDATA;
            copy->m_Attribs = sub->m_Attribs;
            target->m_SubElements.push_back(copy.release());
            if (!sub->m_SubElements.empty())
                pending.emplace_back(sub, target->m_SubElements.back());
        }
    }
}

void CXMLElement::SetName(const char* name)
{
    if (name == nullptr) {
        ReleaseName();
        return;
    }
    SetName(name, std::strlen(name));
}

void CXMLElement::SetName(const char* name, std::size_t length)
{
    if (name == nullptr) {
        ReleaseName();
        return;
    }
    AssignName(name, Utf8CutLength(name, length, element_name_max_length));
}

namespace {
// Out of line: where an element's name is the empty name the compiler cannot
// see that no copy of its own is freed.
__attribute__((noinline)) void FreeOwnName(const char* text) noexcept
{
    delete[] text;
}
} // namespace

void CXMLElement::ReleaseName() noexcept
{
    if (m_OwnsName)
        FreeOwnName(m_Name.c_str());
    m_OwnsName = false;
    m_Name.Point(kEmptyName, 0);
}

void CXMLElement::AssignName(const char* name, std::size_t length)
{
    const char* interned = length == 0 ? kEmptyName : InternElementName(name, length);
    if (interned != nullptr) {
        ReleaseName();
        m_Name.Point(interned, static_cast<ZCFixedStringBase::size_type>(length));
        return;
    }
    // The table is full: a copy of this element's own (made before the old
    // name goes, which may be the text handed in).
    std::unique_ptr<char[]> own(new char[element_name_max_length + 1]());
    std::memcpy(own.get(), name, length);
    ReleaseName();
    m_Name.Point(own.release(), static_cast<ZCFixedStringBase::size_type>(length));
    m_OwnsName = true;
}

void CXMLElement::CopyName(const CXMLElement& other)
{
    if (&other == this)
        return;
    if (other.m_OwnsName) {
        AssignName(other.m_Name.c_str(), other.m_Name.size());
        return;
    }
    ReleaseName();
    m_Name.Point(other.m_Name.c_str(), other.m_Name.size());
}

const char* InternElementName(const char* text, std::size_t length) noexcept
{
    return Names().Intern(text, length, NameHash(text, length));
}

CXMLElementAccess::Maker::~Maker()
{
    if (m_Count != 0)
        Pool().Give(m_Slots, m_Count);
}

CXMLElement* CXMLElementAccess::Maker::Make()
{
    if (!kPoolElements) {
        auto* element = new CXMLElement;
        element->SetError(eNoErr);
        return element;
    }
    if (m_Count == 0 && (m_Count = Pool().Take(m_Slots, kBatch)) == 0)
        throw std::bad_alloc();
    auto* element = new (m_Slots[--m_Count]) CXMLElement;
    element->SetError(eNoErr);
    return element;
}

void CXMLElementAccess::AppendAttributes(CXMLElement& element, const char* const* attributes)
{
    if (attributes == nullptr || attributes[0] == nullptr)
        return;
    // The entries' exact length first (a value's "&" and CR are stored as
    // five bytes each), then every byte written once into the grown text.
    std::size_t added = 0;
    for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
        added += std::strlen(a[0]) + 4;
        for (const char* v = a[1]; *v != '\0'; ++v)
            added += (*v == '&' || *v == '\r') ? 5 : 1;
    }
    std::string& text = element.m_Attribs;
    const std::size_t start = text.size();
    text.resize(start + added);
    char* out = text.data() + start;
    for (const char* const* a = attributes; a[0] != nullptr; a += 2) {
        for (const char* n = a[0]; *n != '\0'; ++n)
            *out++ = *n;
        *out++ = '=';
        *out++ = '"';
        for (const char* v = a[1]; *v != '\0'; ++v) {
            if (*v == '&') {
                std::memcpy(out, "&amp;", 5);
                out += 5;
            } else if (*v == '\r') {
                std::memcpy(out, "&#13;", 5);
                out += 5;
            } else {
                *out++ = *v;
            }
        }
        *out++ = '"';
        *out++ = '\r';
    }
}

void CXMLElement::SetText(const char* text)
{
    if (text == nullptr)
        m_Text.clear();
    else
        m_Text = text;
}

void CXMLElement::AddAttrib(const char* name, const char* value)
{
    AddAttrib(name, value, value == nullptr ? 0 : std::strlen(value));
}

void CXMLElement::AddAttrib(const char* name, const char* value, std::size_t length)
{
    if (name == nullptr)
        return;
    AppendEntry(m_Attribs, name, std::strlen(name), value == nullptr ? "" : value, value == nullptr ? 0 : length);
}

void CXMLElement::AddAttrib(const char* name, int value)
{
    detail::NumberText t = detail::Decimal(value);
    AddAttrib(name, t.data(), t.size());
}

void CXMLElement::AddAttrib(const char* name, float value)
{
    detail::NumberText t = detail::Fixed(value, 5);
    AddAttrib(name, t.data(), t.size());
}

void CXMLElement::SetAttrib(const char* name, const char* value)
{
    SetAttrib(name, value, value == nullptr ? 0 : std::strlen(value));
}

void CXMLElement::SetAttrib(const char* name, const char* value, std::size_t length)
{
    if (name == nullptr)
        return;
    std::size_t begin = 0, end = 0;
    if (!FindAttribValuePosition(name, begin, end)) {
        AddAttrib(name, value, length);
        return;
    }
    std::string stored;
    AppendStoredValue(stored, value == nullptr ? "" : value, value == nullptr ? 0 : length);
    m_Attribs.replace(begin, end - begin, stored);
}

void CXMLElement::SetAttrib(const char* name, int value)
{
    detail::NumberText t = detail::Decimal(value);
    SetAttrib(name, t.data(), t.size());
}

void CXMLElement::SetAttrib(const char* name, float value)
{
    detail::NumberText t = detail::Fixed(value, 5);
    SetAttrib(name, t.data(), t.size());
}

bool CXMLElement::FindAttribValuePosition(const char* name, std::size_t& begin, std::size_t& end) const
{
    if (name == nullptr)
        return false;
    const std::size_t nameLength = std::strlen(name);
    bool found = false;
    int status = ForEachEntry(m_Attribs, [&](std::size_t nb, std::size_t nl, std::size_t vb, std::size_t ve) {
        if (nl == nameLength && m_Attribs.compare(nb, nl, name, nameLength) == 0) {
            begin = vb;
            end = ve;
            found = true;
            return false;
        }
        return true;
    });
    return found && status == eNoErr;
}

bool CXMLElement::AttribExists(const char* name) const
{
    std::size_t b = 0, e = 0;
    return FindAttribValuePosition(name, b, e);
}

bool CXMLElement::GetAttrib(const char* name, std::string& out) const
{
    out.clear();
    std::size_t b = 0, e = 0;
    if (!FindAttribValuePosition(name, b, e))
        return false;
    DecodeStoredValue(m_Attribs.data() + b, e - b, out);
    return true;
}

bool CXMLElement::GetAttrib(const char* name, ZCFixedStringBase& out) const
{
    out.clear();
    std::string value;
    if (!GetAttrib(name, value))
        return false;
    out.assign(value.c_str(), static_cast<unsigned>(Utf8CutLength(value.c_str(), value.size(), out.capacity())));
    return true;
}

bool CXMLElement::GetAttrib(const char* name, short& out) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return false;
    short value = 0;
    if (ZUAtoi(text.c_str(), value) != eNoErr)
        return false;
    out = value;
    return true;
}

bool CXMLElement::GetAttrib(const char* name, int& out) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return false;
    int value = 0;
    if (ZUAtoi(text.c_str(), value) != eNoErr)
        return false;
    out = value;
    return true;
}

bool CXMLElement::GetAttrib(const char* name, unsigned int& out) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return false;
    unsigned int value = 0;
    if (ZUAtou(text.c_str(), value) != eNoErr)
        return false;
    out = value;
    return true;
}

bool CXMLElement::GetAttrib(const char* name, float& out) const
{
    ZCFixedString<attrib_text_max_length> text;
    if (!GetAttrib(name, text))
        return false;
    out = static_cast<float>(ZUAtof(text.c_str()));
    return true;
}

int CXMLElement::StringToAttribVec(const std::string& attribText, AttribVec& out)
{
    std::string value;
    return ForEachEntry(attribText, [&](std::size_t nb, std::size_t nl, std::size_t vb, std::size_t ve) {
        value.clear();
        DecodeStoredValue(attribText.data() + vb, ve - vb, value);
        AttribPair pair;
        pair.first.assign(attribText.data() + nb, static_cast<unsigned>(nl));
        pair.second.assign(value.data(), static_cast<unsigned>(value.size()));
        out.push_back(pair);
        return true;
    });
}

int CXMLElement::StringToAttribStdStringVec(const std::string& attribText, AttribStdStringVec& out)
{
    return ForEachEntry(attribText, [&](std::size_t nb, std::size_t nl, std::size_t vb, std::size_t ve) {
        AttribStdStringPair pair;
        pair.first.assign(attribText.data() + nb,
                          static_cast<unsigned>(Utf8CutLength(attribText.data() + nb, nl, attrib_name_max_length)));
        DecodeStoredValue(attribText.data() + vb, ve - vb, pair.second);
        out.push_back(std::move(pair));
        return true;
    });
}

int CXMLElement::AttribVecToString(const AttribVec& pairs, std::string& out)
{
    out.clear();
    for (const AttribPair& p : pairs)
        AppendEntry(out, p.first.c_str(), p.first.size(), p.second.c_str(), p.second.size());
    return eNoErr;
}

int CXMLElement::AttribVecToString(const AttribStdStringVec& pairs, std::string& out)
{
    out.clear();
    for (const AttribStdStringPair& p : pairs)
        AppendEntry(out, p.first.c_str(), p.first.size(), p.second.data(), p.second.size());
    return eNoErr;
}

void CXMLElement::push_back(CXMLElement* element)
{
    if (element != nullptr)
        m_SubElements.push_back(element);
}

CXMLElement* CXMLElement::SubElement(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (CXMLElement* sub : m_SubElements)
        if (std::strcmp(sub->m_Name.c_str(), name) == 0)
            return sub;
    return nullptr;
}

const char* CXMLElement::SubElementText(const char* name) const
{
    CXMLElement* sub = SubElement(name);
    return sub == nullptr ? nullptr : sub->m_Text.c_str();
}

unsigned CXMLElement::CountSubElements(int depth) const
{
    if (depth <= 0)
        return 0;
    unsigned count = static_cast<unsigned>(m_SubElements.size());
    if (depth > 1)
        for (const CXMLElement* sub : m_SubElements)
            count += sub->CountSubElements(depth - 1);
    return count;
}

void CXMLElement::Clear()
{
    ReleaseName();
    m_Text.clear();
    m_Attribs.clear();
    m_CDATA = false;
    DeleteSubElements();
}

void CXMLElement::ClearSubElements()
{
    DeleteSubElements();
}

void CXMLElement::PromoteSubElements()
{
    SubElementVec former = std::move(m_SubElements);
    m_SubElements.clear();
    for (CXMLElement* child : former) {
        for (CXMLElement* grandchild : child->m_SubElements)
            m_SubElements.push_back(grandchild);
        child->m_SubElements.clear();
        delete child;
    }
}

unsigned MoveChildElementsByName(CXMLElement* source, CXMLElement* destination, const char* name)
{
    if (source == nullptr || destination == nullptr || name == nullptr || source == destination)
        return 0;
    CXMLElement::SubElementVec& from = source->GetSubElements();
    CXMLElement::SubElementVec kept;
    // Room first: once an element moves nothing may throw, or it would
    // belong to both trees.
    kept.reserve(from.size());
    destination->GetSubElements().reserve(destination->GetSubElements().size() + from.size());
    unsigned moved = 0;
    for (CXMLElement* sub : from) {
        if (std::strcmp(sub->GetNameText(), name) == 0) {
            destination->GetSubElements().push_back(sub);
            ++moved;
        } else {
            kept.push_back(sub);
        }
    }
    from = std::move(kept);
    return moved;
}

CXMLElement* AppendNewElement(CXMLElement& parent, const char* name, const char* text)
{
    auto child = std::make_unique<CXMLElement>(name, text);
    parent.push_back(child.get());
    return child.release();
}

} // namespace XML
TOLVA_END_NAMESPACE
