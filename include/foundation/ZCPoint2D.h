#pragma once
// Plain points and sizes over one coordinate type; no virtual operations,
// copied by value. Integer arithmetic wraps in the coordinate type.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

template <class T> struct TOLVA_API ZCPoint2D {
    T x;
    T y;

    constexpr ZCPoint2D() : x(0), y(0) {}
    constexpr ZCPoint2D(T x, T y) : x(x), y(y) {}

    T GetX() const { return x; }
    T GetY() const { return y; }
    T& GetX() { return x; }
    T& GetY() { return y; }

    bool operator==(const ZCPoint2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ZCPoint2D& o) const { return !(*this == o); }
    ZCPoint2D operator+(const ZCPoint2D& o) const { return ZCPoint2D(T(x + o.x), T(y + o.y)); }
    ZCPoint2D operator-(const ZCPoint2D& o) const { return ZCPoint2D(T(x - o.x), T(y - o.y)); }
    ZCPoint2D operator-() const { return ZCPoint2D(T(-x), T(-y)); }
    ZCPoint2D& operator+=(const ZCPoint2D& o) { return *this = *this + o; }
    ZCPoint2D& operator-=(const ZCPoint2D& o) { return *this = *this - o; }
    ZCPoint2D& Offset(const ZCPoint2D& o) { return *this += o; }
    ZCPoint2D operator*(T s) const { return ZCPoint2D(T(x * s), T(y * s)); }
    // This point minus the other; with invertY the y difference is other - this.
    ZCPoint2D GetDifference(const ZCPoint2D& o, bool invertY) const
    {
        return ZCPoint2D(T(x - o.x), invertY ? T(o.y - y) : T(y - o.y));
    }
    // The point {|x - other.x|, |y - other.y|}.
    ZCPoint2D GetDistanceFrom(const ZCPoint2D& o) const
    {
        return ZCPoint2D(T(x > o.x ? x - o.x : o.x - x), T(y > o.y ? y - o.y : o.y - y));
    }
};

template <class T> struct ZCSize2D {
    T width;
    T height;

    constexpr ZCSize2D() : width(0), height(0) {}
    constexpr ZCSize2D(T width, T height) : width(width), height(height) {}

    T Width() const { return width; }
    T Height() const { return height; }
    T& Width() { return width; }
    T& Height() { return height; }
};

template <class T> struct ZCPoint3D {
    T x;
    T y;
    T z;

    constexpr ZCPoint3D() : x(0), y(0), z(0) {}
    constexpr ZCPoint3D(T x, T y, T z) : x(x), y(y), z(z) {}
};

static_assert(sizeof(ZCPoint2D<short>) == 4 && sizeof(ZCSize2D<short>) == 4, "plain layout");
static_assert(sizeof(ZCPoint2D<double>) == 16 && sizeof(ZCPoint3D<short>) == 6, "plain layout");

TOLVA_END_NAMESPACE
