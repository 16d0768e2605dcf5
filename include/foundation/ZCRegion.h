#pragma once
// A pixel region over the platform's region handle. A region without handle answers empty or
// false to every query and ignores every change. Memory that runs out leaves a new, assigned or
// combined region without handle, and a scaled one as it was.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"

TOLVA_BEGIN_NAMESPACE

namespace Platform {
class Region;
}

class TOLVA_API ZCRegion {
public:
    using Rect = ZURect<short>;
    using Point = ZCPoint2D<short>;

    ZCRegion(); // an empty rectangular region
    explicit ZCRegion(const Rect& rect);
    ZCRegion(short left, short top, short right, short bottom);
    // A closed polygon, even-odd filled; no handle for a null array or fewer than 2 points.
    ZCRegion(const Point* points, int count);
    ZCRegion(const ZCRegion& other);
    ZCRegion& operator=(const ZCRegion& other);
    ~ZCRegion();

    ZCRegion& operator=(const Rect& rect);

    bool operator==(const ZCRegion& other) const;
    bool operator!=(const ZCRegion& other) const { return !(*this == other); }
    bool operator==(const Rect& rect) const;
    bool operator!=(const Rect& rect) const { return !(*this == rect); }

    ZCRegion& operator+=(const ZCRegion& other);
    ZCRegion& operator+=(const Rect& rect);
    ZCRegion& operator-=(const ZCRegion& other);
    ZCRegion& operator-=(const Rect& rect);

    void Clear();
    bool IsEmpty() const;
    void GetBounds(Rect& bounds) const;
    bool IsIntersecting(const Rect& rect) const;
    void OffsetBy(const Point& delta);
    // Scales about the origin by (width + dx) / width and (height + dy) / height of the bounds.
    void Scale(short dx, short dy);

    Platform::Region* GetHandle() const { return m_handle; }

private:
    void CombineWith(const Platform::Region& other, bool add);
    Platform::Region* m_handle = nullptr;
};

TOLVA_END_NAMESPACE
