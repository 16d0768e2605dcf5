#pragma once
// Heap blocks of the process heap and the owning scope classes over them.
// Sizes are unsigned 32-bit byte counts; a size of 0 is a null pointer.
#include <cstdint>
#include <cstring>

#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

using ZTPtr = char*;

namespace Utils {

TOLVA_API ZTPtr NewZTPtr(uint32_t n);
TOLVA_API ZTPtr NewZTPtrClear(uint32_t n);
TOLVA_API void DisposeZTPtr(ZTPtr& p);
// Reallocates p to n bytes; on failure p keeps its old, unchanged block.
TOLVA_API int ResizeZTPtr(ZTPtr& p, uint32_t n);
// A zero-filled copy of n bytes of source; -4001 with a null out when it cannot be allocated.
TOLVA_API int DuplicateZTPtr(const void* source, uint32_t n, ZTPtr& out);

// Typed conveniences over the functions above.
template <typename T> inline void DisposeZTPtr(T*& p)
{
    ZTPtr raw = reinterpret_cast<ZTPtr>(p);
    DisposeZTPtr(raw);
    p = nullptr;
}
template <typename T> inline int ResizeZTPtr(T*& p, uint32_t n)
{
    ZTPtr raw = reinterpret_cast<ZTPtr>(p);
    int err = ResizeZTPtr(raw, n);
    p = reinterpret_cast<T*>(raw);
    return err;
}

// Test hook: when set, every heap allocation of n bytes first asks it and fails when it answers true.
using ZTHeapFailureHook = bool (*)(uint32_t n);
TOLVA_API ZTHeapFailureHook SetHeapFailureHook(ZTHeapFailureHook hook);

class TOLVA_API ZCStConstMemObj {
public:
    explicit ZCStConstMemObj(uint32_t n);
    ZCStConstMemObj(const void* source, uint32_t n);
    ZCStConstMemObj(const ZCStConstMemObj& other);
    ZCStConstMemObj& operator=(const ZCStConstMemObj&) = delete;
    virtual ~ZCStConstMemObj();

    ZTPtr GetPtr() { return m_ptr; }
    const char* GetPtr() const { return m_ptr; }
    uint32_t GetPtrSize() const { return m_size; }
    ZTPtr GetPtrEnd() { return m_ptr + m_size; }
    const char* GetPtrEnd() const { return m_ptr + m_size; }

    bool Empty() const { return m_ptr == nullptr || m_size == 0; }
    void Memset(uint8_t value);

    // Size difference first, then the bytes as unsigned values (-1, 0 or 1).
    static int32_t Compare(const ZCStConstMemObj& a, const ZCStConstMemObj& b);

protected:
    ZCStConstMemObj() = default;

    ZTPtr m_ptr = nullptr;
    uint32_t m_size = 0;
};

class TOLVA_API ZCStMemObj : public ZCStConstMemObj {
public:
    ZCStMemObj() = default;
    explicit ZCStMemObj(uint32_t n);
    ZCStMemObj(const void* source, uint32_t n);
    ZCStMemObj(const ZCStConstMemObj& other);
    ZCStMemObj(const ZCStMemObj& other);
    ZCStMemObj(ZCStMemObj&& other) noexcept;
    ~ZCStMemObj() override = default;

    // On a failed reallocation the target stays unchanged.
    ZCStMemObj& operator=(const ZCStConstMemObj& other);
    ZCStMemObj& operator=(const ZCStMemObj& other);
    ZCStMemObj& operator=(ZCStMemObj&& other) noexcept;

    bool operator==(const ZCStMemObj& other) const;
    bool operator!=(const ZCStMemObj& other) const { return !(*this == other); }

    uint32_t GetAllocatedPtrSize() const { return m_capacity; }

    // Exact growth: reallocates to size + n when the capacity is short.
    int Append(const void* bytes, uint32_t n);
    int Append(const ZCStConstMemObj& other);
    // Doubling growth for writers that append many small pieces.
    int AppendAndReserve(const void* bytes, uint32_t n)
    {
        // Fast path while the capacity suffices (n - 1 wraps for n = 0, which takes the slow path).
        if (bytes != nullptr && n - 1 < m_capacity - m_size) {
            std::memmove(m_ptr + m_size, bytes, n);
            m_size += n;
            return 0;
        }
        return AppendBytes(bytes, n, true);
    }
    int AppendAndReserve(const ZCStConstMemObj& other);
    // Grows the size by n (with AppendAndReserve's doubling) and answers the
    // first of the n new bytes for the caller to fill; null, with the block
    // unchanged, when it cannot grow or n is 0.
    char* AppendRoom(uint32_t n)
    {
        if (n - 1 < m_capacity - m_size) {
            char* room = m_ptr + m_size;
            m_size += n;
            return room;
        }
        return AppendRoomSlow(n);
    }

    int Assign(const void* bytes, uint32_t n);
    int Assign(const void* first, const void* last);

    int ReservePtr(uint32_t n);
    int ReserveHeadroom(uint32_t n);
    int ResizePtr(uint32_t n);
    int ResizePtrDelta(uint32_t n);
    int ResizePtrAlign(uint32_t n, uint8_t fill);

    void DisposePtr();
    // The caller owns the block afterwards and frees it with Utils::DisposeZTPtr.
    void GiveAway(ZTPtr& ptr, uint32_t& size);
    void TakeOver(ZCStMemObj& other);
    static void Swap(ZCStMemObj& a, ZCStMemObj& b);

private:
    int GrowExactly(uint32_t capacity);
    int AppendBytes(const void* bytes, uint32_t n, bool doubling);
    int GrowForAppend(uint32_t needed, bool doubling);
    char* AppendRoomSlow(uint32_t n);
    void CopyFrom(const ZCStConstMemObj& other);

    uint32_t m_capacity = 0;
};

} // namespace Utils

TOLVA_END_NAMESPACE
