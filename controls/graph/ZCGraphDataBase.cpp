/*
 * Gives graph data its neutral defaults. The data pointer is null, the sizes are zero and the
 * stream functions return 0 without writing, yet IsDrawable answers true. Only the type name
 * passes through XML, while the copy constructor also carries over the container, rectangle and
 * colour.
 */
#include "controls/ZCGraphDataBase.h"

#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE

ZCGraphDataBase::ZCGraphDataBase(ZTResContainerType*& container) : m_ResContainer(container) {}

ZCGraphDataBase::ZCGraphDataBase(const ZCGraphDataBase& other)
    : m_ResContainer(other.m_ResContainer), m_DrawableRect(other.m_DrawableRect), m_TypeName(other.m_TypeName),
      m_Color(other.m_Color)
{
}

ZCGraphDataBase::~ZCGraphDataBase() = default;

// A null element leaves the current type name as it was.
void ZCGraphDataBase::ReadFromXML(const XML::CXMLElement* element)
{
    if (element != nullptr)
        element->GetAttrib("Type", m_TypeName);
}

// An empty type name adds no attribute. The element comes back in each case, so a null argument
// returns null.
XML::CXMLElement* ZCGraphDataBase::WriteToXML(XML::CXMLElement* element) const
{
    if (element != nullptr && !m_TypeName.empty())
        element->SetAttrib("Type", m_TypeName.c_str());
    return element;
}

int ZCGraphDataBase::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return 0;
}

void ZCGraphDataBase::SetDrawableRect(const ZURect<short>& rect)
{
    m_DrawableRect = rect;
}

bool ZCGraphDataBase::IsDrawable()
{
    return true;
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

int ZCGraphDataBase::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return 0;
}

void ZCGraphDataBase::FinishCreateSelf() {}

TOLVA_END_NAMESPACE
