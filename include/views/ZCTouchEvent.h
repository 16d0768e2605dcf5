/*
 * Defines a touch record of fixed layout and a growable list view over a byte block. The view
 * holds no count of its own: size and capacity are computed from the block, so several views of
 * one block see the same list. Appending first secures room, then extends the block's used size,
 * then copies the record into the new tail.
 */
#pragma once
// One touch point, and the typed view over a touch list: a byte block that
// holds the records back to back.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "views/ZCEventData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

// Separate bits, so one record can carry several: a primary touch going down is 16 | 2 = 18.
enum ZETouchFlags : uint32_t {
    eTouchMove = 1,
    eTouchDown = 2,
    eTouchUp = 4,
    eTouchInRange = 8,
    eTouchPrimary = 16,
    eTouchLongPress = 32,
};

struct ZCTouchEvent {
    int32_t id = 0;
    uint32_t flags = 0;
    ZCPoint2D<short> location;
    ZCPoint2D<short> parentWindowOffset;
    ZCPoint2D<short> otherWindowEventOffset;
    ZSPluginView* parentView = nullptr;
    bool handled = false;
    bool comingFromOtherWindow = false;
    void* source = nullptr;

    // Assigning a fresh record returns each field to its initializer, including fields added
    // later.
    void Clear() { *this = ZCTouchEvent(); }
};

static_assert(std::is_standard_layout_v<ZCTouchEvent> && std::is_trivially_copyable_v<ZCTouchEvent>);
static_assert(offsetof(ZCTouchEvent, flags) == 4 && offsetof(ZCTouchEvent, location) == 8);
static_assert(offsetof(ZCTouchEvent, parentWindowOffset) == 12 && offsetof(ZCTouchEvent, otherWindowEventOffset) == 16);
static_assert(offsetof(ZCTouchEvent, parentView) == 24 && offsetof(ZCTouchEvent, handled) == 32);
static_assert(offsetof(ZCTouchEvent, comingFromOtherWindow) == 33 && offsetof(ZCTouchEvent, source) == 40);
// With 8-byte pointers, source aligns up from 34 to 40 and ends the record at 48.
static_assert(sizeof(ZCTouchEvent) == 48);

} // namespace PluginViewManager

namespace Utils {

// A typed view over a byte block: size and capacity count whole records.
template <class T> class ZCStMemObjVec {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied as bytes");

public:
    // The view only refers to the block, which must outlive it.
    explicit ZCStMemObjVec(ZCStMemObj& block) : m_block(block) {}

    // Division drops a partial record: 100 bytes of 48-byte records count as 2.
    std::size_t size() const { return m_block.GetPtrSize() / sizeof(T); }
    std::size_t capacity() const { return m_block.GetAllocatedPtrSize() / sizeof(T); }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }
    // Pointers taken here go stale once reserve swaps in a larger block.
    T* begin() { return reinterpret_cast<T*>(m_block.GetPtr()); }
    T* end() { return begin() + size(); }
    const T* begin() const { return reinterpret_cast<const T*>(m_block.GetPtr()); }
    const T* end() const { return begin() + size(); }

    // Grows to max(n, twice the capacity) records; 0 or the allocation error
    // (the block is then unchanged).
    int reserve(std::size_t n)
    {
        const std::size_t current = capacity();
        if (current >= n)
            return eNoErr;
        // Doubling keeps repeated appends cheap: from capacity 4, a request for 5 gets 8, and one
        // for 20 gets 20.
        const std::size_t records = n > 2 * current ? n : 2 * current;
        // Keeps the byte count within the 32-bit size passed to ReservePtr, so the cast below
        // cannot truncate.
        if (records > UINT32_MAX / sizeof(T))
            return eMemNewFailed;
        ZCStMemObj grown;
        int err = grown.ReservePtr(static_cast<uint32_t>(records * sizeof(T)));
        if (err == eNoErr && m_block.GetPtrSize() > 0)
            err = grown.Assign(m_block.GetPtr(), m_block.GetPtrSize());
        if (err != eNoErr)
            return err;
        // Reached only after both allocation and copy succeeded, which is why a failure leaves the
        // caller's block as it was.
        ZCStMemObj::Swap(grown, m_block);
        return eNoErr;
    }

    int push_back(const T& t)
    {
        const std::size_t n = size();
        int err = reserve(n + 1);
        // The used size must grow before the copy, so that the new record lies inside the block
        // and size() counts it.
        if (err == eNoErr)
            err = m_block.ResizePtr(static_cast<uint32_t>((n + 1) * sizeof(T)));
        if (err == eNoErr)
            std::memcpy(m_block.GetPtr() + n * sizeof(T), &t, sizeof(T));
        return err;
    }

private:
    ZCStMemObj& m_block;
};

} // namespace Utils
TOLVA_END_NAMESPACE
