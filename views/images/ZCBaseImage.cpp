/*
 * Represents one PNG resource by its id and decodes it on demand. Reading from XML stores just the
 * id and the position; the first query for size or transparency calls LoadPNGFromResource, which
 * keeps the pixels for later queries. Clear, assignment and destruction drop them through
 * FreePixels.
 */
#include "views/ZCBaseImage.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "views/images/PNGDecoder.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstdlib>
#include <new>

TOLVA_BEGIN_NAMESPACE

ZCBaseImage::ZCBaseImage(ZTResContainerType*& container) : RM::ZCResContainerUser(&container) {}

// The decoded pixels are not copied, so two objects never free the same block; the copy decodes
// its own when first queried.
ZCBaseImage::ZCBaseImage(const ZCBaseImage& other)
    : CXMLable(other), RM::ZCResContainerUser(other), m_resID(other.m_resID), m_position(other.m_position)
{
}

ZCBaseImage& ZCBaseImage::operator=(const ZCBaseImage& other)
{
    if (this != &other) {
        RM::ZCResContainerUser::operator=(other);
        // The cached pixels belong to the old id. Left in place, they would make
        // LoadPNGFromResource return at once with the wrong picture.
        FreePixels();
        m_resID = other.m_resID;
        m_position = other.m_position;
    }
    return *this;
}

ZCBaseImage::~ZCBaseImage()
{
    FreePixels();
    m_resID = -1;
}

ZCBaseImage* ZCBaseImage::Clone() const
{
    return new (std::nothrow) ZCBaseImage(*this);
}

// Both blocks come from malloc inside the decoder, hence free. Null pointers make a second call
// harmless and let the next query decode again.
void ZCBaseImage::FreePixels()
{
    std::free(m_pixels);
    std::free(m_rows);
    m_pixels = nullptr;
    m_rows = nullptr;
    m_width = m_height = 0;
    m_bytesPerPixel = 0;
}

void ZCBaseImage::Clear()
{
    FreePixels();
    m_resID = -1;
}

void ZCBaseImage::ReadFromXML(const XML::CXMLElement* element)
{
    Clear();
    if (element == nullptr)
        return;
    ZCFixedString<63> id;
    // Without the attribute the id stays at the -1 set by Clear, which means no image.
    if (element->GetAttrib("ResID", id))
        m_resID = static_cast<short>(ZUAtol(id.c_str()));
    if (const XML::CXMLElement* rect = element->SubElement("PositionRect"))
        XML::ReadFromXML_ZURect(rect, m_position);
}

XML::CXMLElement* ZCBaseImage::WriteToXML(XML::CXMLElement* element) const
{
    // An image without an id writes nothing, not even its position.
    if (element == nullptr || m_resID == -1)
        return element;
    Detail::NoThrowCode([&] {
        element->SetAttrib("ResID", int(m_resID));
        if (!m_position.IsReset())
            XML::WriteToXML_ZURect(m_position, XML::AppendNewElement(*element, "PositionRect"));
        return eNoErr;
    });
    return element;
}

void ZCBaseImage::UpdateFromXML(const XML::CXMLElement* element)
{
    Clear();
    ReadFromXML(element);
}

// Cheap to repeat once loaded. A failure stores nothing, so the next query tries again.
int ZCBaseImage::LoadPNGFromResource()
{
    if (m_pixels != nullptr)
        return eNoErr;
    if (m_resID == -1)
        return eGMInvalidImage;
    // The container is reached through the address of a pointer, so both levels can be null.
    ZTResContainerType** container = ResourceContainer();
    if (container == nullptr || *container == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        // Held only while decoding.
        RM::ZCStRes resource(*container, "PNG_", m_resID);
        int code = eNoErr;
        if (!resource.IsValid(code))
            return code != eNoErr ? code : eGMInvalidImage;
        PNGDecoding::DecodedPNG decoded;
        code = PNGDecoding::DecodePNG(resource.GetResData(), resource.GetResSize(), decoded);
        if (code != eNoErr)
            return code;
        // The decoder limits sides to 32767, which fits here and in the signed short used by
        // GetImageSize.
        m_width = static_cast<unsigned short>(decoded.width);
        m_height = static_cast<unsigned short>(decoded.height);
        m_bytesPerPixel = static_cast<unsigned char>(decoded.bitsPerPixel / 8);
        // Ownership moves from the decoder's smart pointers to this object, after the last step
        // that can fail.
        m_pixels = decoded.pixels.release();
        m_rows = decoded.rows.release();
        return eNoErr;
    });
}

// Does not load anything: before a successful load the result is null, as it is for a row past the
// end.
const unsigned char* ZCBaseImage::GetRow(unsigned y) const
{
    return m_rows != nullptr && y < m_height ? m_rows[y] : nullptr;
}

ZCPoint2D<short> ZCBaseImage::GetImageSize()
{
    // The result code is ignored; a failed load leaves the size at 0 x 0.
    LoadPNGFromResource();
    return ZCPoint2D<short>(short(m_width), short(m_height));
}

unsigned short ZCBaseImage::GetHeight()
{
    LoadPNGFromResource();
    return m_height;
}

unsigned short ZCBaseImage::GetWidth()
{
    LoadPNGFromResource();
    return m_width;
}

short ZCBaseImage::GetResID() const
{
    return m_resID;
}

bool ZCBaseImage::IsPixelTransparent(const ZCPoint2D<short>& point)
{
    // No id, a failed load or a format without 4 bytes per pixel counts as opaque, whereas a point
    // outside a loaded image counts as transparent.
    if (m_resID == -1 || LoadPNGFromResource() != eNoErr || m_bytesPerPixel != 4)
        return false;
    if (point.x < 0 || point.y < 0 || point.x >= m_width || point.y >= m_height)
        return true;
    // Alpha is the last of the pixel's 4 bytes, so x = 5 reads byte 23 of the row. Partly
    // transparent pixels are not reported.
    return m_rows[point.y][std::size_t(point.x) * 4 + 3] == 0;
}

ZCBaseImageFromFile::~ZCBaseImageFromFile() = default;

// Overridden so that cloning through a base pointer keeps the derived type.
ZCBaseImage* ZCBaseImageFromFile::Clone() const
{
    return new (std::nothrow) ZCBaseImageFromFile(*this);
}

TOLVA_END_NAMESPACE
