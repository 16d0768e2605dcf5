/*
 * Keeps an editable list of marker vertices, sorted by x, and beside it an envelope holding just
 * their positions. Both live in the extension's Data object, which the editing methods fetch
 * through MarkerData and without which they do nothing. Adding or removing a vertex sorts the
 * list, rebuilds the envelope and then flags the parameter for update, in that order; moving one
 * keeps the order and patches a single envelope point. XML carries only the name of the template
 * control, not the vertices.
 */
#include "params/ZCParamExtensionDynamicMarkers.h"

#include "ParamXMLValues.h"
#include "params/ZIParamUpdateMark.h"

#include <algorithm>
#include <new>

TOLVA_BEGIN_NAMESPACE

ZCParamExtensionDynamicMarkers::Data::~Data() = default;

ZCParamExtension::Data* ZCParamExtensionDynamicMarkers::Data::CreateCopy() const
{
    // Copying the vectors can throw as well as the allocation itself; either way the caller gets
    // null.
    try {
        return new Data(*this);
    } catch (...) {
        return nullptr;
    }
}

void ZCParamExtensionDynamicMarkers::Data::CopyContent(ZCParamExtension::Data* target) const
{
    // The cast gives null for a null target and for data of another extension type; both are left
    // untouched, as is copying onto itself.
    auto* other = dynamic_cast<Data*>(target);
    if (other == nullptr || other == this)
        return;
    try {
        other->m_Vertices = m_Vertices;
        other->m_Envelope = m_Envelope;
        other->m_MasterVertex = m_MasterVertex;
    } catch (...) {
        // the target keeps a consistent, if older, content
        other->m_Envelope.clear();
        for (const Vertex& v : other->m_Vertices)
            other->m_Envelope.push_back(v.m_Position);
    }
}

ZCParamExtensionDynamicMarkers::ZCParamExtensionDynamicMarkers(ZTResContainerType*& container)
    : ZCParamExtension(container)
{
}

ZCParamExtensionDynamicMarkers::~ZCParamExtensionDynamicMarkers() = default;

ZCParamExtension* ZCParamExtensionDynamicMarkers::CreateCopy() const
{
    return new (std::nothrow) ZCParamExtensionDynamicMarkers(*this);
}

ZCParamExtension::Data* ZCParamExtensionDynamicMarkers::CreateData() const
{
    return new (std::nothrow) Data();
}

void ZCParamExtensionDynamicMarkers::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Without a TemplateControl child the present name stays.
    if (const XML::CXMLElement* templ = element->SubElement("TemplateControl"))
        templ->GetAttrib("Name", m_TemplateControl);
}

XML::CXMLElement* ZCParamExtensionDynamicMarkers::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    try {
        element->SetAttrib("Type", "DynamicMarkers");
        ParamXML::AddText(element, "TemplateControl", "")->SetAttrib("Name", m_TemplateControl.c_str());
    } catch (...) {
        // what was written stays
    }
    return element;
}

// Null when there is no data or it belongs to another type, so each caller tests the result before
// use.
ZCParamExtensionDynamicMarkers::Data* ZCParamExtensionDynamicMarkers::MarkerData() const
{
    return dynamic_cast<Data*>(m_Data);
}

void ZCParamExtensionDynamicMarkers::MarkForUpdate()
{
    // Without a registration the edit still takes effect, but nobody is told of it.
    if (m_Registration != nullptr)
        m_Registration->SetParamToUpdateFlag();
}

// Makes envelope point i the position of vertex i, so it must run after sorting. With capacity 4
// and 6 vertices the envelope first becomes 4 long, then tries for 6; if that fails, the first 4
// points are still refreshed.
void ZCParamExtensionDynamicMarkers::UpdateEnvelope()
{
    Data* data = MarkerData();
    if (data == nullptr)
        return;
    // Shrinking never allocates; growing past the capacity may fail, and
    // then the envelope keeps the points that fit.
    data->m_Envelope.resize(std::min(data->m_Envelope.capacity(), data->m_Vertices.size()));
    try {
        data->m_Envelope.resize(data->m_Vertices.size());
    } catch (...) {
    }
    for (std::size_t i = 0; i < data->m_Envelope.size(); ++i)
        data->m_Envelope[i] = data->m_Vertices[i].m_Position;
}

namespace {
void SortByX(std::vector<ZCParamExtensionDynamicMarkers::Vertex>& vertices)
{
    using Vertex = ZCParamExtensionDynamicMarkers::Vertex;
    try {
        // A stable sort keeps vertices with equal x in their present order, so a newly appended
        // one goes behind those already at that x.
        std::stable_sort(vertices.begin(), vertices.end(),
                         [](const Vertex& a, const Vertex& b) { return a.m_Position.x < b.m_Position.x; });
    } catch (...) {
    }
}
} // namespace

// The new vertex takes its place by x, which shifts later indices: adding x = 5 between 2 and 9
// gives it index 1 and moves the old index 1 to 2. Indices held by a caller have to be looked up
// again.
void ZCParamExtensionDynamicMarkers::CreateVertex(const ZCPoint2D<double>& point)
{
    Data* data = MarkerData();
    if (data == nullptr)
        return;
    const Vertex vertex(point);
    try {
        data->m_Vertices.push_back(vertex);
    } catch (...) {
        // Nothing has changed at this point, so no update is flagged.
        return;
    }
    SortByX(data->m_Vertices);
    UpdateEnvelope();
    MarkForUpdate();
}

void ZCParamExtensionDynamicMarkers::DisposeVertex(unsigned index)
{
    Data* data = MarkerData();
    if (data == nullptr || index >= data->m_Vertices.size())
        return;
    // A vertex that is not deletable stays, yet the steps below still run and the update is
    // flagged. After a removal, later vertices move down by one index.
    if (data->m_Vertices[index].m_Deletable)
        data->m_Vertices.erase(data->m_Vertices.begin() + index);
    SortByX(data->m_Vertices);
    UpdateEnvelope();
    MarkForUpdate();
}

void ZCParamExtensionDynamicMarkers::UpdateVertex(unsigned index, const ZCPoint2D<double>& point)
{
    Data* data = MarkerData();
    // The envelope is checked separately because it can be shorter than the vertex list after a
    // failed growth.
    if (data == nullptr || index >= data->m_Vertices.size() || index >= data->m_Envelope.size())
        return;
    Vertex& vertex = data->m_Vertices[index];
    // A vertex may not pass its neighbours: between x = 2 and x = 5 it is held to 2 + 1e-10 up to
    // 5 - 1e-10. The first vertex has 0 as its lower bound and the last has 1000 as its upper.
    const double lower = index > 0 ? data->m_Vertices[index - 1].m_Position.x + 1e-10 : 0.0;
    const double upper =
        index + 1 < data->m_Envelope.size() ? data->m_Vertices[index + 1].m_Position.x - 1e-10 : 1000.0;
    ZCPoint2D<double> p(vertex.m_Position.x, std::min(std::max(point.y, 0.0), 1000.0));
    // Neighbours closer than the margins leave no room: the vertex keeps its
    // x, so the list stays sorted and indices keep meaning the same vertex.
    if (!vertex.m_LockX && lower <= upper)
        p.x = std::max(std::min(point.x, upper), lower);
    // Comes after the clamping, so a locked y keeps its exact old value even if that lies outside
    // 0 to 1000.
    if (vertex.m_LockY)
        p.y = vertex.m_Position.y;
    vertex.m_Position = p;
    // The order cannot have changed, so this one point is enough and no sort or full rebuild is
    // needed.
    data->m_Envelope[index] = p;
    MarkForUpdate();
}

// The locks restrict UpdateVertex only; DisposeVertex looks at m_Deletable instead.
void ZCParamExtensionDynamicMarkers::LockVertex(unsigned index, bool lockX, bool lockY)
{
    Data* data = MarkerData();
    if (data == nullptr || index >= data->m_Vertices.size())
        return;
    data->m_Vertices[index].m_LockX = lockX;
    data->m_Vertices[index].m_LockY = lockY;
    MarkForUpdate();
}

void ZCParamExtensionDynamicMarkers::SetDeletable(unsigned index, bool deletable)
{
    Data* data = MarkerData();
    if (data == nullptr || index >= data->m_Vertices.size())
        return;
    data->m_Vertices[index].m_Deletable = deletable;
    MarkForUpdate();
}

// Compares both coordinates exactly, without tolerance, and returns the first match. A miss
// returns the number of vertices, so 3 for a list of three; with no data or an empty list it
// returns 1. Check the result against the list size before using it as an index.
unsigned ZCParamExtensionDynamicMarkers::find(const ZCPoint2D<double>& point) const
{
    const Data* data = MarkerData();
    if (data == nullptr || data->m_Vertices.empty())
        return 1;
    for (std::size_t i = 0; i < data->m_Vertices.size(); ++i)
        if (data->m_Vertices[i].m_Position.x == point.x && data->m_Vertices[i].m_Position.y == point.y)
            return unsigned(i);
    return unsigned(data->m_Vertices.size());
}

unsigned ZCParamExtensionDynamicMarkers::size() const
{
    const Data* data = MarkerData();
    // Counts envelope points, not vertices, which makes it the right bound for GetEnvelopePoint
    // even when the envelope came out shorter.
    return data != nullptr ? unsigned(data->m_Envelope.size()) : 0;
}

void ZCParamExtensionDynamicMarkers::clear()
{
    Data* data = MarkerData();
    if (data == nullptr)
        return;
    data->m_Vertices.clear();
    // The same value GetMasterVertex gives when there is no data.
    data->m_MasterVertex = -1;
    UpdateEnvelope();
    MarkForUpdate();
}

ZCPoint2D<double> ZCParamExtensionDynamicMarkers::GetEnvelopePoint(unsigned index) const
{
    const Data* data = MarkerData();
    // An index out of range gives the origin, which a real point may also hold, so check size()
    // first to tell them apart.
    if (data == nullptr || index >= data->m_Envelope.size())
        return ZCPoint2D<double>(0.0, 0.0);
    return data->m_Envelope[index];
}

const std::vector<ZCPoint2D<double>>& ZCParamExtensionDynamicMarkers::GetEnvelopeVec() const
{
    // A reference must refer to something that outlives the call, hence the static empty list.
    // With data present the caller sees the live envelope, which later edits change.
    static const std::vector<ZCPoint2D<double>> none;
    const Data* data = MarkerData();
    return data != nullptr ? data->m_Envelope : none;
}

const std::vector<ZCParamExtensionDynamicMarkers::Vertex>& ZCParamExtensionDynamicMarkers::GetVertices() const
{
    static const std::vector<Vertex> none;
    const Data* data = MarkerData();
    return data != nullptr ? data->m_Vertices : none;
}

int ZCParamExtensionDynamicMarkers::GetMasterVertex() const
{
    const Data* data = MarkerData();
    return data != nullptr ? data->m_MasterVertex : -1;
}

void ZCParamExtensionDynamicMarkers::SetMasterVertex(int index)
{
    Data* data = MarkerData();
    if (data == nullptr)
        return;
    // Stored as given, without a check against the vertex count; code that uses it as an index has
    // to check the range itself.
    data->m_MasterVertex = index;
    MarkForUpdate();
}

TOLVA_END_NAMESPACE
