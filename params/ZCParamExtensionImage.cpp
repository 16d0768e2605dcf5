#include "params/ZCParamExtensionImage.h"

#include "ParamXMLValues.h"
#include "views/ViewServices.h"
#include "views/ZCAnimation.h"

#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE

ZCParamExtensionImage::ZCParamExtensionImage(ZTResContainerType*& container, int imageArraySkip)
    : ZCParamExtension(container), m_Images(container, 0), m_ImageArraySkip(imageArraySkip)
{
}

ZCParamExtensionImage::~ZCParamExtensionImage() = default;

ZCParamExtension* ZCParamExtensionImage::CreateCopy() const
{
    try {
        return new ZCParamExtensionImage(*this);
    } catch (...) {
        return nullptr;
    }
}

void ZCParamExtensionImage::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (std::strcmp(child->GetNameText(), "Image") == 0) {
            ZCBaseImage* image = PluginViewManager::CreateImage(m_ResContainer);
            if (image == nullptr)
                continue;
            image->ReadFromXML(child);
            if (image->GetResID() != -1)
                m_Images.AddImage(image);
            else
                delete image;
        } else if (std::strcmp(child->GetNameText(), "Animation") == 0) {
            ZCAnimation* animation = PluginViewManager::CreateAnimation(m_ResContainer);
            if (animation == nullptr)
                continue;
            animation->ReadFromXML(child);
            animation->StartAnimation();
            if (animation->IsValid())
                m_Images.AddImage(animation);
            else
                delete animation;
        }
    }
}

XML::CXMLElement* ZCParamExtensionImage::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    try {
        element->SetAttrib("Type", "ImageList");
        for (unsigned i = 0; i < m_Images.GetImagesVectorSize(); ++i)
            if (m_Images.IsImageLoadable(i)) {
                // The text is the written form; the attribute is what an image
                // reads back, so a saved list loads again whole.
                const int id = GetImagePtr(int(i), 0)->GetResID();
                if (XML::CXMLElement* image = ParamXML::AddInt(element, "Image", id))
                    image->SetAttrib("ResID", id);
            }
    } catch (...) {
        // what was written stays
    }
    return element;
}

ZCBaseImage* ZCParamExtensionImage::GetImagePtr(int index, int subIndex) const
{
    // The list's getter only reads, but is not declared const.
    return index < 0 ? nullptr : const_cast<ZCBaseImageVector&>(m_Images).GetImagePtr(unsigned(index), unsigned(subIndex));
}

TOLVA_END_NAMESPACE
