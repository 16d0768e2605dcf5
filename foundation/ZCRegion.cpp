#include "foundation/ZCRegion.h"

#include <new>
#include <vector>

#include "foundation/ZUNoThrow.h"
#include "platform/PlatformRegion.h"

TOLVA_BEGIN_NAMESPACE

namespace {

Platform::Region RectRegion(const ZCRegion::Rect& r)
{
    return Platform::Region::Rectangle(r.left, r.top, r.right, r.bottom);
}

// A new handle for what `make` answers; none when memory runs out.
template <class Make> Platform::Region* NewRegion(Make&& make)
{
    return Detail::NoThrow<Platform::Region*>(nullptr, [&] { return new Platform::Region(make()); });
}

// Replaces the region with what `make` answers; a region that cannot be
// made leaves no handle.
template <class Make> void ReplaceRegion(Platform::Region*& handle, Make&& make)
{
    if (handle == nullptr)
        return;
    const bool replaced = Detail::NoThrow(false, [&] {
        *handle = make();
        return true;
    });
    if (!replaced) {
        delete handle;
        handle = nullptr;
    }
}

Platform::Region::Combine Operation(bool add)
{
    return add ? Platform::Region::Combine::Union : Platform::Region::Combine::Difference;
}

} // namespace

ZCRegion::ZCRegion() : m_handle(new (std::nothrow) Platform::Region) {}

ZCRegion::ZCRegion(const Rect& rect) : m_handle(NewRegion([&] { return RectRegion(rect); })) {}

ZCRegion::ZCRegion(short left, short top, short right, short bottom)
    : m_handle(NewRegion([&] { return Platform::Region::Rectangle(left, top, right, bottom); }))
{
}

ZCRegion::ZCRegion(const Point* points, int count)
{
    if (points == nullptr || count < 2)
        return;
    m_handle = NewRegion([&] {
        std::vector<Platform::Region::Vertex> vertices;
        vertices.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            vertices.push_back({points[i].x, points[i].y});
        return Platform::Region::Polygon(vertices.data(), vertices.size());
    });
}

ZCRegion::ZCRegion(const ZCRegion& other)
{
    if (other.m_handle != nullptr)
        m_handle = NewRegion([&] { return *other.m_handle; });
}

ZCRegion& ZCRegion::operator=(const ZCRegion& other)
{
    if (&other == this)
        return *this;
    delete m_handle;
    m_handle = nullptr;
    if (other.m_handle != nullptr)
        m_handle = NewRegion([&] { return *other.m_handle; });
    return *this;
}

ZCRegion::~ZCRegion()
{
    delete m_handle;
}

ZCRegion& ZCRegion::operator=(const Rect& rect)
{
    ReplaceRegion(m_handle, [&] { return RectRegion(rect); });
    return *this;
}

bool ZCRegion::operator==(const ZCRegion& other) const
{
    return m_handle != nullptr && other.m_handle != nullptr && *m_handle == *other.m_handle;
}

bool ZCRegion::operator==(const Rect& rect) const
{
    return m_handle != nullptr && Detail::NoThrow(false, [&] { return *m_handle == RectRegion(rect); });
}

// A combination that cannot be made leaves no handle.
void ZCRegion::CombineWith(const Platform::Region& other, bool add)
{
    ReplaceRegion(m_handle, [&] { return m_handle->Combined(other, Operation(add)); });
}

ZCRegion& ZCRegion::operator+=(const ZCRegion& other)
{
    if (other.m_handle != nullptr)
        CombineWith(*other.m_handle, true);
    return *this;
}

ZCRegion& ZCRegion::operator+=(const Rect& rect)
{
    ReplaceRegion(m_handle, [&] { return m_handle->Combined(RectRegion(rect), Operation(true)); });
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
    ReplaceRegion(m_handle, [&] { return m_handle->Combined(RectRegion(rect), Operation(false)); });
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
    // A region that cannot be scaled stays as it was.
    Detail::NoThrow(false, [&] {
        Platform::Region scaled = m_handle->Scaled((width + dx) / width, (height + dy) / height);
        *m_handle = std::move(scaled);
        return true;
    });
}

TOLVA_END_NAMESPACE
