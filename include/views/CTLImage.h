#pragma once
// Small holders for renderers built by plug-ins: a "PNG_" resource id and
// the texture an OpenGL renderer made of it. The library creates neither.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

class TOLVA_API CTLImage {
public:
    explicit CTLImage(short id = -1) : m_resID(id) {}
    virtual ~CTLImage();

    short GetResID() const { return m_resID; }
    void SetResID(short id) { m_resID = id; }
    bool IsImageLoadable() const { return m_resID != -1; }
    void* GetImageRef() const { return m_imageRef; }
    void SetImageRef(void* reference) { m_imageRef = reference; }
    bool IsTextureLoaded() const { return m_imageRef != nullptr; }

private:
    short m_resID;
    void* m_imageRef = nullptr;
};

class TOLVA_API CTLImageFromFile : public CTLImage {
public:
    explicit CTLImageFromFile(const char* path = "") : m_path(path != nullptr ? path : "") {}
    ~CTLImageFromFile() override;

    const ZCFixedString<1023>& GetImagePath() const { return m_path; }
    ZCFixedString<1023>& GetImagePath() { return m_path; }

private:
    ZCFixedString<1023> m_path;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
