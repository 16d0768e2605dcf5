#include "views/ZCBaseImage.h"

#include "foundation/ZTErrName.h"
#include "xml/CXMLElement.h"

#include <new>

TOLVA_BEGIN_NAMESPACE

ZCBaseImage::ZCBaseImage(ZTResContainerType*& container) : m_ResContainer(container) {}

ZCBaseImage::ZCBaseImage(const ZCBaseImage& other) : m_ResContainer(other.m_ResContainer), m_ResID(other.m_ResID) {}

ZCBaseImage::~ZCBaseImage() = default;

void ZCBaseImage::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    short id = -1;
    if (element->GetAttrib("ResID", id))
        m_ResID = id;
}

ZCBaseImage* ZCBaseImage::Clone() const
{
    return new (std::nothrow) ZCBaseImage(*this);
}

ZCAnimation::ZCAnimation(ZTResContainerType*& container) : ZCBaseImage(container) {}

ZCAnimation::ZCAnimation(const ZCAnimation& other) : ZCBaseImage(other) {}

ZCAnimation::~ZCAnimation() = default;

ZCBaseImage* ZCAnimation::Clone() const
{
    return new (std::nothrow) ZCAnimation(*this);
}

int ZCAnimation::StartAnimation()
{
    return eNotImplemented;
}

bool ZCAnimation::IsValid() const
{
    return false;
}

ZCBaseImageVector::ZCBaseImageVector(ZTResContainerType*& container, unsigned count) : m_ResContainer(container)
{
    m_Images.reserve(count);
}

ZCBaseImageVector::ZCBaseImageVector(const ZCBaseImageVector& other) : m_ResContainer(other.m_ResContainer)
{
    m_Images.reserve(other.m_Images.size());
    for (const ZCBaseImage* image : other.m_Images)
        AddImage(image->Clone());
}

ZCBaseImageVector& ZCBaseImageVector::operator=(const ZCBaseImageVector& other)
{
    if (this == &other)
        return *this;
    Clear();
    m_ResContainer = other.m_ResContainer;
    m_Images.reserve(other.m_Images.size());
    for (const ZCBaseImage* image : other.m_Images)
        AddImage(image->Clone());
    return *this;
}

ZCBaseImageVector::~ZCBaseImageVector()
{
    Clear();
}

void ZCBaseImageVector::Clear()
{
    for (ZCBaseImage* image : m_Images)
        delete image;
    m_Images.clear();
}

void ZCBaseImageVector::AddImage(ZCBaseImage* image)
{
    if (image == nullptr)
        return;
    try {
        m_Images.push_back(image);
    } catch (...) {
        delete image; // ownership was handed over
    }
}

ZCBaseImage* ZCBaseImageVector::GetImagePtr(int index, int) const
{
    return index >= 0 && std::size_t(index) < m_Images.size() ? m_Images[std::size_t(index)] : nullptr;
}

bool ZCBaseImageVector::IsImageLoadable(int index) const
{
    const ZCBaseImage* image = GetImagePtr(index);
    return image != nullptr && image->GetResID() != -1;
}

TOLVA_END_NAMESPACE
