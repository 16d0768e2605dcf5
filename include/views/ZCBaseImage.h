#pragma once
// Images taken from image resources, as the parameter records hold them: a
// plain image, an animation and an owned list of images. The image list of a
// parameter creates its images through the view services (ViewServices.h).
#include "foundation/TolvaNamespace.h"

#include <vector>

struct ZTResContainerType;

TOLVA_BEGIN_NAMESPACE

namespace XML {
class CXMLElement;
}

class TOLVA_API ZCBaseImage {
public:
    explicit ZCBaseImage(ZTResContainerType*& container);
    ZCBaseImage(const ZCBaseImage& other);
    ZCBaseImage& operator=(const ZCBaseImage&) = delete;
    virtual ~ZCBaseImage();

    // Reads the "ResID" attribute; an image whose id stays -1 has no image.
    virtual void ReadFromXML(const XML::CXMLElement* element);
    // A new copy owned by the caller, or null when none could be allocated.
    virtual ZCBaseImage* Clone() const;

    short GetResID() const { return m_ResID; }

protected:
    ZTResContainerType* m_ResContainer;
    short m_ResID = -1;
};

class TOLVA_API ZCAnimation : public ZCBaseImage {
public:
    explicit ZCAnimation(ZTResContainerType*& container);
    ZCAnimation(const ZCAnimation& other);
    ~ZCAnimation() override;

    ZCBaseImage* Clone() const override;
    // The view layer runs animations; until it is linked in none starts.
    virtual int StartAnimation();
    virtual bool IsValid() const;
};

class TOLVA_API ZCBaseImageVector {
public:
    ZCBaseImageVector(ZTResContainerType*& container, unsigned count = 0);
    // Copies every image through its Clone.
    ZCBaseImageVector(const ZCBaseImageVector& other);
    ZCBaseImageVector& operator=(const ZCBaseImageVector& other);
    virtual ~ZCBaseImageVector();

    // Takes ownership; a null image is not added.
    void AddImage(ZCBaseImage* image);
    unsigned GetImagesVectorSize() const { return unsigned(m_Images.size()); }
    // Null for an index outside the list.
    ZCBaseImage* GetImagePtr(int index, int subIndex = 0) const;
    bool IsImageLoadable(int index) const;

private:
    void Clear();

    ZTResContainerType* m_ResContainer;
    std::vector<ZCBaseImage*> m_Images;
};

TOLVA_END_NAMESPACE
