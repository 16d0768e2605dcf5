#pragma once
// An owned, ordered list of images and animations with a current index: the
// states of a button, the frames of a meter.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLable.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCBaseImageVector : public CXMLable, public RM::ZCResContainerUser {
public:
    ZCBaseImageVector(ZTResContainerType*& container, unsigned count = 0);
    ZCBaseImageVector(const ZCBaseImageVector& other);
    ZCBaseImageVector& operator=(const ZCBaseImageVector& other);
    ~ZCBaseImageVector() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* parent) const override;
    virtual void Clear();
    virtual void PopBack();
    // The list owns what it is given; an entry it already holds is not added again.
    virtual int AddImage(ZCBaseImage* image);
    virtual void AddFromXML(const XML::CXMLElement* element);
    virtual void AddFromXML_OneImage(const XML::CXMLElement* element);
    virtual void UpdateFromXML(const XML::CXMLElement* element);
    virtual int InsertImage(ZCBaseImage* image, unsigned index);
    virtual int GetCurrentImageIndex(unsigned& index);
    virtual int SetCurrentImage(unsigned index);
    virtual int SetNextImage();
    virtual short GetCurrentImageResID();
    virtual unsigned GetImagesVectorSize() const;
    virtual bool Empty() const;
    virtual ZCBaseImage* GetCurrentImage();
    virtual ZCBaseImage* GetImagePtr(unsigned index, unsigned unused = 0);
    virtual bool IsImageLoadable(unsigned index) const;

protected:
    virtual int CopyImages(const ZCBaseImageVector& other);
    ZTResContainerType*& ContainerVariable() const;

    unsigned m_current = 0;
    std::vector<ZCBaseImage*> m_images;
};

TOLVA_END_NAMESPACE
