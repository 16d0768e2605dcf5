/*
 * Keeps what graph items have in common: label, type name, colour, drawable rectangle and the
 * arrays used for drawing. ReadFromXML and WriteToXML move the shared settings between the object
 * and an XML element, and derived classes call them before handling their own children. The data
 * accessors are defaults for a graph without data: null, zero and no output.
 */
#include "graph/ZCGraphDataBase.h"

#include "foundation/ZUNoThrow.h"
#include "graph/GraphXML.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

TOLVA_BEGIN_NAMESPACE

ZCGraphDataBase::ZCGraphDataBase(ZTResContainerType*& container) : CDrawable(container) {}

// Members are copied by hand, so a new one has to be added to this list or clones will start with
// its default.
ZCGraphDataBase::ZCGraphDataBase(const ZCGraphDataBase& other)
    : CDrawable(other), m_Label(other.m_Label), m_TypeName(other.m_TypeName), m_Color(other.m_Color),
      m_GSArrays(other.m_GSArrays)
{
}

ZCGraphDataBase::~ZCGraphDataBase() = default;

void ZCGraphDataBase::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        element->GetAttrib("Type", m_TypeName);
        // Children may come in any order and unknown ones are skipped. A setting without a child
        // keeps its present value.
        for (const XML::CXMLElement* child : element->GetSubElements()) {
            if (child == nullptr)
                continue;
            if (GraphXML::Is(child, "Font"))
                m_Label.ReadFromXML(child);
            else if (GraphXML::Is(child, "GraphColor"))
                XML::ReadFromXML_ZCRGBAColor(child, m_Color);
            else if (GraphXML::Is(child, "PositionRect"))
                XML::ReadFromXML_ZURect(child, m_DrawableRect);
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCGraphDataBase::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    // An exception ends the writing early, and the element is returned with what it had received
    // by then.
    Detail::NoThrowCode([&] {
        element->SetAttrib("Type", m_TypeName.c_str());
        m_Label.WriteToXML(GraphXML::AppendChild(element, "Font"));
        const ZURect<short>& r = m_DrawableRect;
        // A rectangle of four zeros is left out; a read that finds no PositionRect leaves the
        // rectangle untouched.
        if (r.top != 0 || r.left != 0 || r.bottom != 0 || r.right != 0)
            XML::WriteToXML_ZURect(r, GraphXML::AppendChild(element, "PositionRect"));
        return eNoErr;
    });
    return element;
}

void ZCGraphDataBase::ResizeGraph(unsigned) {}

void* ZCGraphDataBase::GetGraphData()
{
    return nullptr;
}

unsigned ZCGraphDataBase::GetGraphSize() const
{
    return 0;
}

unsigned ZCGraphDataBase::GetGraphSizeInBytes() const
{
    return 0;
}

// Writes nothing and reports 0; a derived class that has data to stream overrides this.
int ZCGraphDataBase::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return 0;
}

void ZCGraphDataBase::FinishCreateSelf() {}

TOLVA_END_NAMESPACE
