#pragma once
// A picture from the plug-in's "PNG_" resources, decoded on first use so that
// the GUI can ask for its size and for transparent pixels.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "xml/CXMLable.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCBaseImage : public CXMLable, public RM::ZCResContainerUser {
public:
    explicit ZCBaseImage(ZTResContainerType*& container);
    // Copies binding, resource id and position; pixels are decoded again on demand.
    ZCBaseImage(const ZCBaseImage& other);
    ZCBaseImage& operator=(const ZCBaseImage& other);
    ~ZCBaseImage() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    virtual void UpdateFromXML(const XML::CXMLElement* element);
    virtual bool IsPixelTransparent(const ZCPoint2D<short>& point);
    virtual int LoadPNGFromResource();
    virtual ZCPoint2D<short> GetImageSize();
    virtual unsigned short GetHeight();
    virtual unsigned short GetWidth();
    virtual short GetResID() const;
    virtual ZCBaseImage* Clone() const;

    void SetResID(short id) { m_resID = id; }
    bool IsImageLoadable() const { return m_resID != -1; }
    bool IsImageLoaded() const { return m_pixels != nullptr; }
    ZCPoint2D<short> GetPosition() const { return ZCPoint2D<short>(m_position.left, m_position.top); }
    void UpdateBoundRect(const ZURect<short>& rect) { m_position = rect; }
    const ZURect<short>& GetBoundRect() const { return m_position; }
    unsigned char GetBytesPerPixel() const { return m_bytesPerPixel; }
    // Row y of the decoded pixels, or null when not decoded or out of range.
    const unsigned char* GetRow(unsigned y) const;

protected:
    virtual void Clear();
    void FreePixels();

    short m_resID = -1;
    unsigned short m_width = 0;
    unsigned short m_height = 0;
    unsigned char m_bytesPerPixel = 0;
    unsigned char* m_pixels = nullptr;
    unsigned char** m_rows = nullptr;
    ZURect<short> m_position;
};

class TOLVA_API ZCBaseImageFromFile : public ZCBaseImage {
public:
    using ZCBaseImage::ZCBaseImage;
    ~ZCBaseImageFromFile() override;

    ZCBaseImage* Clone() const override;
    const ZCFixedString<1023>& GetImagePath() const { return m_path; }
    void SetImagePath(const char* path) { m_path = path != nullptr ? path : ""; }

private:
    ZCFixedString<1023> m_path;
};

TOLVA_END_NAMESPACE
