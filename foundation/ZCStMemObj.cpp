#include "foundation/ZCStMemObj.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

namespace {

std::atomic<ZTHeapFailureHook> gHeapFailureHook{nullptr};

bool HookSaysFail(uint32_t n)
{
    ZTHeapFailureHook hook = gHeapFailureHook.load(std::memory_order_relaxed);
    return hook != nullptr && hook(n);
}

// Sum of two sizes, or false when it does not fit in 32 bits.
bool AddSizes(uint32_t a, uint32_t b, uint32_t& sum)
{
    uint64_t wide = uint64_t(a) + uint64_t(b);
    if (wide > std::numeric_limits<uint32_t>::max())
        return false;
    sum = uint32_t(wide);
    return true;
}

} // namespace

ZTHeapFailureHook SetHeapFailureHook(ZTHeapFailureHook hook)
{
    return gHeapFailureHook.exchange(hook);
}

ZTPtr NewZTPtr(uint32_t n)
{
    if (n == 0 || HookSaysFail(n))
        return nullptr;
    return static_cast<ZTPtr>(std::malloc(n));
}

ZTPtr NewZTPtrClear(uint32_t n)
{
    if (n == 0 || HookSaysFail(n))
        return nullptr;
    return static_cast<ZTPtr>(std::calloc(n, 1));
}

void DisposeZTPtr(ZTPtr& p)
{
    if (p == nullptr)
        return;
    std::free(p);
    p = nullptr;
}

int ResizeZTPtr(ZTPtr& p, uint32_t n)
{
    if (p == nullptr) {
        if (n == 0)
            return eNoErr;
        p = NewZTPtr(n);
        return p != nullptr ? eNoErr : eMemOutOfMemory;
    }
    if (n == 0) {
        // A zero-sized block is a null pointer.
        DisposeZTPtr(p);
        return eNoErr;
    }
    if (HookSaysFail(n))
        return eMemOutOfMemory;
    void* grown = std::realloc(p, n);
    if (grown == nullptr)
        return eMemOutOfMemory;
    p = static_cast<ZTPtr>(grown);
    return eNoErr;
}

int DuplicateZTPtr(const void* source, uint32_t n, ZTPtr& out)
{
    out = nullptr;
    if (source == nullptr || n == 0)
        return eNoErr;
    out = NewZTPtrClear(n);
    if (out == nullptr)
        return eMemNewFailed;
    std::memcpy(out, source, n);
    return eNoErr;
}

// ---------------------------------------------------------------------------
// ZCStConstMemObj

ZCStConstMemObj::ZCStConstMemObj(uint32_t n) : m_ptr(NewZTPtr(n)), m_size(m_ptr != nullptr ? n : 0) {}

ZCStConstMemObj::ZCStConstMemObj(const void* source, uint32_t n)
{
    if (DuplicateZTPtr(source, n, m_ptr) == eNoErr && m_ptr != nullptr)
        m_size = n;
}

ZCStConstMemObj::ZCStConstMemObj(const ZCStConstMemObj& other) : ZCStConstMemObj(other.m_ptr, other.m_size) {}

ZCStConstMemObj::~ZCStConstMemObj()
{
    DisposeZTPtr(m_ptr);
}

void ZCStConstMemObj::Memset(uint8_t value)
{
    if (m_ptr != nullptr && m_size > 0)
        std::memset(m_ptr, value, m_size);
}

int32_t ZCStConstMemObj::Compare(const ZCStConstMemObj& a, const ZCStConstMemObj& b)
{
    if (a.m_size != b.m_size)
        return int32_t(a.m_size - b.m_size);
    if (a.m_size == 0)
        return 0;
    int diff = std::memcmp(a.m_ptr, b.m_ptr, a.m_size);
    return diff < 0 ? -1 : (diff > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// ZCStMemObj

ZCStMemObj::ZCStMemObj(uint32_t n) : ZCStConstMemObj(n)
{
    m_capacity = m_size;
}

ZCStMemObj::ZCStMemObj(const void* source, uint32_t n) : ZCStConstMemObj(source, n)
{
    m_capacity = m_size;
}

ZCStMemObj::ZCStMemObj(const ZCStConstMemObj& other) : ZCStConstMemObj(other)
{
    m_capacity = m_size;
}

ZCStMemObj::ZCStMemObj(const ZCStMemObj& other) : ZCStConstMemObj(other)
{
    m_capacity = m_size;
}

ZCStMemObj::ZCStMemObj(ZCStMemObj&& other) noexcept
{
    TakeOver(other);
}

void ZCStMemObj::CopyFrom(const ZCStConstMemObj& other)
{
    uint32_t n = other.GetPtrSize();
    if (n > m_capacity && GrowExactly(n) != eNoErr)
        return; // keep the target as it was
    m_size = n;
    if (n > 0)
        std::memmove(m_ptr, other.GetPtr(), n);
}

ZCStMemObj& ZCStMemObj::operator=(const ZCStConstMemObj& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

ZCStMemObj& ZCStMemObj::operator=(const ZCStMemObj& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

ZCStMemObj& ZCStMemObj::operator=(ZCStMemObj&& other) noexcept
{
    if (&other != this)
        TakeOver(other);
    return *this;
}

bool ZCStMemObj::operator==(const ZCStMemObj& other) const
{
    return m_size == other.m_size && (m_size == 0 || std::memcmp(m_ptr, other.m_ptr, m_size) == 0);
}

int ZCStMemObj::GrowExactly(uint32_t capacity)
{
    if (capacity <= m_capacity)
        return eNoErr;
    int err = ResizeZTPtr(m_ptr, capacity);
    if (err == eNoErr)
        m_capacity = capacity;
    return err;
}

// Capacity for needed bytes: doubled when asked, else (or when doubling fails) exact.
int ZCStMemObj::GrowForAppend(uint32_t needed, bool doubling)
{
    if (needed <= m_capacity)
        return eNoErr;
    if (doubling) {
        uint64_t wanted = std::max(2 * uint64_t(m_capacity), 2 * uint64_t(needed));
        wanted = std::min<uint64_t>(wanted, std::numeric_limits<uint32_t>::max());
        if (GrowExactly(uint32_t(wanted)) == eNoErr)
            return eNoErr;
    }
    return GrowExactly(needed);
}

char* ZCStMemObj::AppendRoomSlow(uint32_t n)
{
    uint32_t needed = 0;
    if (n == 0 || !AddSizes(m_size, n, needed) || GrowForAppend(needed, true) != eNoErr)
        return nullptr;
    char* room = m_ptr + m_size;
    m_size = needed;
    return room;
}

int ZCStMemObj::AppendBytes(const void* bytes, uint32_t n, bool doubling)
{
    if (n == 0)
        return eNoErr;
    if (bytes == nullptr)
        return eMemNullPointer;
    uint32_t needed = 0;
    if (!AddSizes(m_size, n, needed))
        return eMemOutOfMemory;
    // The source may lie inside this block, which a reallocation moves.
    const char* src = static_cast<const char*>(bytes);
    const bool inside = m_ptr != nullptr && src >= m_ptr && src < m_ptr + m_capacity;
    const uint32_t offset = inside ? uint32_t(src - m_ptr) : 0;
    if (const int err = GrowForAppend(needed, doubling))
        return err;
    if (inside)
        src = m_ptr + offset;
    std::memmove(m_ptr + m_size, src, n);
    m_size = needed;
    return eNoErr;
}

int ZCStMemObj::Append(const void* bytes, uint32_t n)
{
    return AppendBytes(bytes, n, false);
}

int ZCStMemObj::Append(const ZCStConstMemObj& other)
{
    return AppendBytes(other.GetPtr(), other.GetPtrSize(), false);
}

int ZCStMemObj::AppendAndReserve(const ZCStConstMemObj& other)
{
    return AppendBytes(other.GetPtr(), other.GetPtrSize(), true);
}

int ZCStMemObj::Assign(const void* bytes, uint32_t n)
{
    if (bytes == nullptr || n == 0) {
        m_size = 0;
        return eNoErr;
    }
    const char* src = static_cast<const char*>(bytes);
    const bool inside = m_ptr != nullptr && src >= m_ptr && src < m_ptr + m_capacity;
    const uint32_t offset = inside ? uint32_t(src - m_ptr) : 0;
    int err = GrowExactly(n);
    if (err != eNoErr)
        return err;
    if (inside)
        src = m_ptr + offset;
    std::memmove(m_ptr, src, n);
    m_size = n;
    return eNoErr;
}

int ZCStMemObj::Assign(const void* first, const void* last)
{
    if (first == nullptr || first == last) {
        m_size = 0;
        return eNoErr;
    }
    const char* a = static_cast<const char*>(first);
    const char* b = static_cast<const char*>(last);
    if (b < a || uint64_t(b - a) > std::numeric_limits<uint32_t>::max())
        return eMemOutOfMemory;
    return Assign(first, uint32_t(b - a));
}

int ZCStMemObj::ReservePtr(uint32_t n)
{
    return GrowExactly(n);
}

int ZCStMemObj::ReserveHeadroom(uint32_t n)
{
    if (m_capacity - m_size >= n)
        return eNoErr;
    uint32_t needed = 0;
    if (!AddSizes(m_size, n, needed))
        return eMemOutOfMemory;
    return GrowExactly(needed);
}

int ZCStMemObj::ResizePtr(uint32_t n)
{
    int err = GrowExactly(n);
    if (err == eNoErr)
        m_size = n;
    return err;
}

int ZCStMemObj::ResizePtrDelta(uint32_t n)
{
    uint32_t needed = 0;
    if (!AddSizes(m_size, n, needed))
        return eMemOutOfMemory;
    return ResizePtr(needed);
}

int ZCStMemObj::ResizePtrAlign(uint32_t n, uint8_t fill)
{
    if (n <= 1 || m_size % n == 0)
        return eNoErr;
    uint32_t pad = n - m_size % n;
    uint32_t needed = 0;
    if (!AddSizes(m_size, pad, needed))
        return eMemOutOfMemory;
    int err = GrowExactly(needed);
    if (err != eNoErr)
        return err;
    std::memset(m_ptr + m_size, fill, pad);
    m_size = needed;
    return eNoErr;
}

void ZCStMemObj::DisposePtr()
{
    DisposeZTPtr(m_ptr);
    m_size = 0;
    m_capacity = 0;
}

void ZCStMemObj::GiveAway(ZTPtr& ptr, uint32_t& size)
{
    ptr = m_ptr;
    size = m_size;
    m_ptr = nullptr;
    m_size = 0;
    m_capacity = 0;
}

void ZCStMemObj::TakeOver(ZCStMemObj& other)
{
    if (&other == this)
        return;
    DisposeZTPtr(m_ptr);
    m_ptr = std::exchange(other.m_ptr, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
}

void ZCStMemObj::Swap(ZCStMemObj& a, ZCStMemObj& b)
{
    std::swap(a.m_ptr, b.m_ptr);
    std::swap(a.m_size, b.m_size);
    std::swap(a.m_capacity, b.m_capacity);
}

} // namespace Utils
TOLVA_END_NAMESPACE
