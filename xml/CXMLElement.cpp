#include "xml/CXMLElement.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"
#include "platform/PlatformLifetime.h"
#include "xml/XMLNumberText.h"

#include <cstring>
#include <locale>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>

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

// Element storage: slots carved from blocks of 512, each slot headed by its
// block. Freed slots are reused first; a block whose slots are all free again
// is kept for the next tree while the empty blocks kept stay within 32 MiB,
// and goes back to the heap beyond that, so a large tree once freed does not
// keep its memory from the rest of the process. Every
// allocation through the class carries the header (an empty owner for other
// sizes, which come from the heap), so the deallocation functions need no
// size. Sanitizer builds use the heap alone so that element misuse stays
// visible.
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
    struct Block;
    // Keeps the element at the platform's largest alignment.
    struct alignas(std::max_align_t) SlotHeader {
        Block* owner; // null: a heap allocation of its own
        SlotHeader* nextFree;
    };
    static constexpr std::size_t kHeaderSize = sizeof(SlotHeader);
    static constexpr std::size_t kSlotSize = kHeaderSize + (sizeof(CXMLElement) + alignof(std::max_align_t) - 1) /
                                                               alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr unsigned kSlotsPerBlock = 512;

    struct alignas(std::max_align_t) Block {
        Block* prev = nullptr; // in the list of blocks with free slots
        Block* next = nullptr;
        SlotHeader* free = nullptr;
        unsigned used = 0;
        unsigned carved = 0;
        SlotHeader* Slot(unsigned i)
        {
            return reinterpret_cast<SlotHeader*>(reinterpret_cast<char*>(this + 1) + i * kSlotSize);
        }
    };

    static constexpr std::size_t kBlockSize = sizeof(Block) + kSlotsPerBlock * kSlotSize;
    // Empty blocks kept for the next tree: enough for the elements of a
    // document of about 5 MB, so rebuilding one does not fault its memory in
    // again; beyond that freed blocks go back to the heap.
    static constexpr std::size_t kEmptyBlocksKept = (std::size_t(32) << 20) / kBlockSize;

    // Null when no memory could be had.
    void* Take() noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        Block* block = m_Open;
        if (block == nullptr) {
            void* memory = ::operator new(kBlockSize, std::nothrow);
            if (memory == nullptr)
                return nullptr;
            block = new (memory) Block;
            Link(block);
            ++m_Empty;
        }
        SlotHeader* slot = block->free;
        if (slot != nullptr)
            block->free = slot->nextFree;
        else
            slot = block->Slot(block->carved++);
        slot->owner = block;
        if (block->used++ == 0)
            --m_Empty;
        if (block->used == kSlotsPerBlock)
            Unlink(block);
        return reinterpret_cast<char*>(slot) + kHeaderSize;
    }

    void Give(SlotHeader* slot) noexcept
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        Block* block = slot->owner;
        slot->nextFree = block->free;
        block->free = slot;
        if (block->used-- == kSlotsPerBlock)
            Link(block);
        if (block->used != 0)
            return;
        if (m_Empty < kEmptyBlocksKept) {
            ++m_Empty;
            return;
        }
        Unlink(block);
        block->~Block();
        ::operator delete(block);
    }

private:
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

public:
    // Gives back the empty blocks; a block with elements still alive stays.
    ~ElementPool()
    {
        Block* block = m_Open;
        while (block != nullptr) {
            Block* next = block->next;
            if (block->used == 0) {
                Unlink(block);
                block->~Block();
                ::operator delete(block);
            }
            block = next;
        }
    }

private:
    std::mutex m_Lock;
    Block* m_Open = nullptr; // blocks with free slots, most recently freed into first
    std::size_t m_Empty = 0; // blocks in that list with no slot in use
};

// Made in static storage, so that making it cannot fail, and never destroyed
// by the runtime: elements may outlive every other static object. Freed at
// unload.
ElementPool& Pool() noexcept
{
    return Platform::Defaults::NeverDestroyed<ElementPool>();
}

void* Allocate(std::size_t size) noexcept
{
    if (!kPoolElements)
        return ::operator new(size, std::nothrow);
    if (size == sizeof(CXMLElement))
        return Pool().Take();
    void* memory = ::operator new(ElementPool::kHeaderSize + size, std::nothrow);
    if (memory == nullptr)
        return nullptr;
    ElementPool::SlotHeader* header = new (memory) ElementPool::SlotHeader{nullptr, nullptr};
    return reinterpret_cast<char*>(header) + ElementPool::kHeaderSize;
}

void Deallocate(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    if (!kPoolElements) {
        ::operator delete(pointer);
        return;
    }
    auto* header = reinterpret_cast<ElementPool::SlotHeader*>(static_cast<char*>(pointer) - ElementPool::kHeaderSize);
    if (header->owner == nullptr)
        ::operator delete(header);
    else
        Pool().Give(header);
}

} // namespace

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
    Deallocate(pointer);
}

void CXMLElement::operator delete(void* pointer, std::size_t) noexcept
{
    Deallocate(pointer);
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
    : ZUValidatable(other.GetError()), m_Name(other.m_Name), m_Text(other.m_Text), m_CDATA(other.m_CDATA),
      m_Attribs(other.m_Attribs)
{
    // No destructor runs for a copy that throws: free what it made so far.
    try {
        CopySubElementsFrom(other);
    } catch (...) {
        DeleteSubElements();
        throw;
    }
}

CXMLElement::CXMLElement(CXMLElement&& other) noexcept
    : ZUValidatable(other.GetError()), m_Name(other.m_Name), m_Text(std::move(other.m_Text)), m_CDATA(other.m_CDATA),
      m_SubElements(std::move(other.m_SubElements)), m_Attribs(std::move(other.m_Attribs))
{
    other.m_SubElements.clear();
}

CXMLElement& CXMLElement::operator=(const CXMLElement& other)
{
    if (this == &other)
        return *this;
    SetError(other.GetError());
    m_Name = other.m_Name;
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
    m_Name = other.m_Name;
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
}

void CXMLElement::DeleteSubElements()
{
    // Without recursion or memory, so that any depth can be freed: walk down
    // through the last sub-elements, each taken from its parent and pointing
    // back to it, and free an element once it has none left.
    CXMLElement* current = this;
    while (current != this || !m_SubElements.empty()) {
        if (!current->m_SubElements.empty()) {
            CXMLElement* sub = current->m_SubElements.back();
            current->m_SubElements.pop_back();
            sub->m_Parent = current;
            current = sub;
            continue;
        }
        CXMLElement* parent = current->m_Parent;
        delete current;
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
            copy->m_Name = sub->m_Name;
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
        m_Name.clear();
        return;
    }
    SetName(name, std::strlen(name));
}

void CXMLElement::SetName(const char* name, std::size_t length)
{
    m_Name.clear();
    if (name != nullptr)
        m_Name.assign(name, static_cast<unsigned>(Utf8CutLength(name, length, element_name_max_length)));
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
    m_Name.clear();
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
