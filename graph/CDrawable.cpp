/*
 * Holds the state shared by drawable objects, a hidden flag and a rectangle, and calls
 * GeometryChanged whenever construction by copy, assignment or the setter replaces that rectangle.
 * Drawing writes nothing and reports 0 until a derived class overrides it.
 */
#include "graph/CDrawable.h"

TOLVA_BEGIN_NAMESPACE

std::atomic<uint64_t> CDrawable::s_GeometryEpoch{0};

CDrawable::CDrawable(ZTResContainerType*& container) : RM::ZCResContainerUser(&container) {}

CDrawable::CDrawable(const CDrawable& other)
    : CXMLable(other), RM::ZCResContainerUser(other), m_Hidden(other.m_Hidden), m_DrawableRect(other.m_DrawableRect)
{
    GeometryChanged();
}

CDrawable& CDrawable::operator=(const CDrawable& other)
{
    // Self-assignment changes nothing, so it announces no new geometry.
    if (this != &other) {
        CXMLable::operator=(other);
        RM::ZCResContainerUser::operator=(other);
        m_Hidden = other.m_Hidden;
        m_DrawableRect = other.m_DrawableRect;
        GeometryChanged();
    }
    return *this;
}

CDrawable::~CDrawable() = default;

int CDrawable::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter&)
{
    return 0;
}

void CDrawable::SetDrawableRect(const ZURect<short>& rect)
{
    m_DrawableRect = rect;
    GeometryChanged();
}

bool CDrawable::IsDrawable()
{
    return true;
}

TOLVA_END_NAMESPACE
