#pragma once
// A list of images a control chooses from by state.
#include "params/ZCParamExtension.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCParamExtensionImage : public ZCParamExtension {
public:
    // imageArraySkip: the resource-id step between the copies of a batch.
    explicit ZCParamExtensionImage(ZTResContainerType*& container, int imageArraySkip = 0);
    // Every copy owns its own images.
    ZCParamExtensionImage(const ZCParamExtensionImage& other) = default;
    ~ZCParamExtensionImage() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCParamExtension* CreateCopy() const override;

    ZCBaseImage* GetImagePtr(int index, int subIndex = 0) const;
    unsigned GetImageDataSize() const { return m_Images.GetImagesVectorSize(); }
    int GetImageArraySkip() const { return m_ImageArraySkip; }

private:
    ZCBaseImageVector m_Images;
    int m_ImageArraySkip = 0;
};

TOLVA_END_NAMESPACE
