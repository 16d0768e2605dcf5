#include "foundation/ZCRegion.h"

#include <new>
#include <vector>

#include "platform/PlatformRegion.h"

TOLVA_BEGIN_NAMESPACE

namespace {

Platform::Region RectRegion(const ZCRegion::Rect& r)
{
    return Platform::Region::Rectangle(r.left, r.top, r.right, r.bottom);
}

} // namespace

ZCRegion::ZCRegion() : m_handle(new (std::nothrow) Platform::Region) {}

ZCRegion::ZCRegion(const Rect& rect) : m_handle(new (std::nothrow) Platform::Region(RectRegion(rect))) {}

ZCRegion::ZCRegion(short left, short top, short right, short bottom)
    : m_handle(new (std::nothrow) Platform::Region(Platform::Region::Rectangle(left, top, right, bottom)))
{
}

ZCRegion::ZCRegion(const Point* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    try {
        std::vector<Platform::Region::Vertex> vertices;
        vertices.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            vertices.push_back({points[i].x, points[i].y});
        m_handle = new Platform::Region(Platform::Region::Polygon(vertices.data(), vertices.size()));
    } catch (const std::bad_alloc&) {
        m_handle = nullptr;
    }
}

ZCRegion::ZCRegion(const ZCRegion& other)
{
    if (other.m_handle == nullptr)
        return;
    try {
        m_handle = new Platform::Region(*other.m_handle);
    } catch (const std::bad_alloc&) {
        m_handle = nullptr;
    }
}

ZCRegion& ZCRegion::operator=(const ZCRegion& other)
{
    if (&other == this)
        return *this;
    delete m_handle;
    m_handle = nullptr;
    if (other.m_handle != nullptr) {
        try {
            m_handle = new Platform::Region(*other.m_handle);
        } catch (const std::bad_alloc&) {
            m_handle = nullptr;
        }
    }
    return *this;
}

ZCRegion::~ZCRegion()
{
    delete m_handle;
}

ZCRegion& ZCRegion::operator=(const Rect& rect)
{
    if (m_handle != nullptr)
        *m_handle = RectRegion(rect);
    return *this;
}

bool ZCRegion::operator==(const ZCRegion& other) const
{
    return m_handle != nullptr && other.m_handle != nullptr && *m_handle == *other.m_handle;
}

bool ZCRegion::operator==(const Rect& rect) const
{
    return m_handle != nullptr && *m_handle == RectRegion(rect);
}

// A combination that cannot be made leaves no handle.
void ZCRegion::CombineWith(const Platform::Region& other, bool add)
{
    if (m_handle == nullptr)
        return;
    try {
        *m_handle =
            m_handle->Combined(other, add ? Platform::Region::Combine::Union : Platform::Region::Combine::Difference);
    } catch (const std::bad_alloc&) {
        delete m_handle;
        m_handle = nullptr;
    }
}

ZCRegion& ZCRegion::operator+=(const ZCRegion& other)
{
    if (other.m_handle != nullptr)
        CombineWith(*other.m_handle, true);
    return *this;
}

ZCRegion& ZCRegion::operator+=(const Rect& rect)
{
    CombineWith(RectRegion(rect), true);
    return *this;
}

ZCRegion& ZCRegion::operator-=(const ZCRegion& other)
{
    if (other.m_handle != nullptr)
        CombineWith(*other.m_handle, false);
    return *this;
}

ZCRegion& ZCRegion::operator-=(const Rect& rect)
{
    CombineWith(RectRegion(rect), false);
    return *this;
}

void ZCRegion::Clear()
{
    if (m_handle != nullptr)
        *m_handle = Platform::Region();
}

bool ZCRegion::IsEmpty() const
{
    return m_handle == nullptr || m_handle->IsEmpty();
}

void ZCRegion::GetBounds(Rect& bounds) const
{
    bounds.Reset();
    if (m_handle == nullptr)
        return;
    int left, top, right, bottom;
    m_handle->GetBounds(left, top, right, bottom);
    bounds.Set(short(top), short(left), short(bottom), short(right));
}

bool ZCRegion::IsIntersecting(const Rect& rect) const
{
    return m_handle != nullptr && m_handle->IntersectsRectangle(rect.left, rect.top, rect.right, rect.bottom);
}

void ZCRegion::OffsetBy(const Point& delta)
{
    if (m_handle != nullptr)
        m_handle->Offset(delta.x, delta.y);
}

void ZCRegion::Scale(short dx, short dy)
{
    if (m_handle == nullptr || m_handle->IsEmpty())
        return;
    int left, top, right, bottom;
    m_handle->GetBounds(left, top, right, bottom);
    const double width = right - left, height = bottom - top;
    try {
        Platform::Region scaled = m_handle->Scaled((width + dx) / width, (height + dy) / height);
        *m_handle = std::move(scaled);
    } catch (const std::bad_alloc&) {
        // the region stays as it was
    }
}

TOLVA_END_NAMESPACE
