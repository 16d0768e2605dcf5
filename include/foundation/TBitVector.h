#pragma once
// A bit set over one integer word; bit 0 is the least significant.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

template <class T> class TBitVector {
public:
    static constexpr unsigned kBits = sizeof(T) * 8;

    // A reference to one bit that can be assigned true or false.
    class reference {
    public:
        reference(T& word, unsigned bit) : mWord(word), mMask(bit < kBits ? T(T(1) << bit) : T(0)) {}
        reference& operator=(bool on)
        {
            mWord = on ? T(mWord | mMask) : T(mWord & T(~mMask));
            return *this;
        }
        reference& operator=(const reference& other) { return *this = bool(other); }
        operator bool() const { return (mWord & mMask) != 0; }

    private:
        T& mWord;
        T mMask;
    };

    constexpr TBitVector() : mWord(0) {}
    constexpr TBitVector(T word) : mWord(word) {}

    T Value() const { return mWord; }
    operator T() const { return mWord; }

    // Bits outside the word read as false and ignore writes.
    bool Test(unsigned bit) const { return bit < kBits && (mWord & T(T(1) << bit)) != 0; }
    void Set(unsigned bit, bool on = true) { reference(mWord, bit) = on; }
    void Clear(unsigned bit) { Set(bit, false); }
    void ClearAll() { mWord = 0; }
    bool operator[](unsigned bit) const { return Test(bit); }
    reference operator[](unsigned bit) { return reference(mWord, bit); }

    bool operator==(const TBitVector& o) const { return mWord == o.mWord; }
    bool operator!=(const TBitVector& o) const { return mWord != o.mWord; }

private:
    T mWord;
};

TOLVA_END_NAMESPACE
