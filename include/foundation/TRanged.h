/*
 * Setters, steps and range changes that could put the value outside its limits go through one
 * private clamp, so results saturate at the ends instead of failing. Limits come from the
 * constructor or from another object, whose own value the range methods ignore.
 */
#pragma once
// A value kept inside [minimum, maximum] by every operation that sets it.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

template <class T> class TRanged {
public:
    // The range is 0 to 0, so any number assigned stays 0 until a wider range is taken over.
    TRanged() : mMin(0), mMax(0), mValue(0) {}
    // A reversed range gives all 0.
    TRanged(T minimum, T maximum, T value) : mMin(0), mMax(0), mValue(0)
    {
        if (minimum > maximum)
            return;
        mMin = minimum;
        mMax = maximum;
        // Clamp reads both limits, so they must be set first.
        mValue = Clamp(value);
    }
    TRanged(const TRanged&) = default;
    // Takes over the other's limits too, whereas assigning a plain T keeps the present ones.
    TRanged& operator=(const TRanged&) = default;

    void SetValue(T v) { mValue = Clamp(v); }
    TRanged& operator=(T v)
    {
        SetValue(v);
        return *this;
    }
    TRanged& operator++()
    {
        SetValue(T(mValue + 1));
        return *this;
    }
    TRanged& operator--()
    {
        SetValue(T(mValue - 1));
        return *this;
    }
    TRanged operator++(int)
    {
        TRanged before(*this);
        ++*this;
        return before;
    }
    TRanged operator--(int)
    {
        TRanged before(*this);
        --*this;
        return before;
    }
    TRanged& operator+=(T n)
    {
        SetValue(T(mValue + n));
        return *this;
    }
    TRanged& operator-=(T n)
    {
        SetValue(T(mValue - n));
        return *this;
    }

    T Value() const { return mValue; }
    operator T() const { return mValue; }
    T RangeMin() const { return mMin; }
    T RangeMax() const { return mMax; }
    bool InRange(T v) const { return mMin <= v && v <= mMax; }

    void SetRange(const TRanged& o)
    {
        mMin = o.mMin;
        mMax = o.mMax;
        // A value of 8 becomes 5 when the new range is 0 to 5.
        mValue = Clamp(mValue);
    }
    // The value stays where it is.
    void WidenRange(const TRanged& o)
    {
        mMin = o.mMin < mMin ? o.mMin : mMin;
        mMax = o.mMax > mMax ? o.mMax : mMax;
    }
    // Only when the other's minimum or maximum lies inside this range.
    void NarrowRange(const TRanged& o)
    {
        // Disjoint ranges stop here, since intersecting them would put the minimum above the
        // maximum. Narrowing 0 to 10 by 5 to 20 gives 5 to 10, and a value of 3 moves to 5.
        if (!InRange(o.mMin) && !InRange(o.mMax))
            return;
        mMin = o.mMin > mMin ? o.mMin : mMin;
        mMax = o.mMax < mMax ? o.mMax : mMax;
        mValue = Clamp(mValue);
    }

private:
    T Clamp(T v) const { return v < mMin ? mMin : (v > mMax ? mMax : v); }

    T mMin;
    T mMax;
    T mValue;
};

static_assert(sizeof(TRanged<int>) == 12, "minimum, maximum, value");

TOLVA_END_NAMESPACE
