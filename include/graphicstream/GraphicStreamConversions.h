#pragma once
// Conversions between graphic-stream records and the library's value types,
// and data payloads as text.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graphicstream/GraphicStreamRecords.h"

#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

// The payload as text: numbers joined by the separator with a line break
// after every 10 values (floats "%.20g"); "char" data replaces out's content.
// 0 elements append nothing; another type appends "unknown data type " and
// the type's four characters. This form reads the payload behind an inline
// head or through the pointer of a by-pointer head: only for records of this
// process. The second form takes the payload and its element count.
TOLVA_API const char* SGSDataToText(const SGSData& data, const char* separator, std::string& out);
TOLVA_API const char* SGSDataToText(const SGSData& data, const void* payload, uint32_t count, const char* separator,
                                    std::string& out);

// Appends "#rrggbb" in lower case; alpha is dropped.
TOLVA_API const char* SGSRGBAColorToHTMLColor(const SGSRGBAColor& color, ZCFixedStringBase& out);

inline ZCRGBAColor SGSRGBAColorToZCRGBAColor(const SGSRGBAColor& c)
{
    return ZCRGBAColor(c.red, c.green, c.blue, c.alpha);
}
inline SGSRGBAColor ZCRGBAColorToSGSRGBAColor(const ZCRGBAColor& c)
{
    return SGSRGBAColor{c.red, c.green, c.blue, c.alpha};
}
inline ZCRGBColor SGSRGBAColorToZCRGBColor(const SGSRGBAColor& c)
{
    return ZCRGBColor(c.red, c.green, c.blue);
}
inline SGSRGBAColor ZCRGBColorToSGSRGBAColor(const ZCRGBColor& c)
{
    return SGSRGBAColor{c.red, c.green, c.blue, 255};
}

// Each field taken as 16 bits; the sums wrap rather than overflow.
inline ZURect<short> SGSRectToZTRects(const SGSRect& r)
{
    return ZURect<short>(short(r.y), short(r.x), short(uint32_t(r.y) + uint32_t(r.h)),
                         short(uint32_t(r.x) + uint32_t(r.w)));
}
// Width and height are 16-bit differences, sign-extended.
inline SGSRect ZTRectsToSGSRect(const ZURect<short>& r)
{
    return SGSRect{r.left, r.top, short(r.right - r.left), short(r.bottom - r.top)};
}

inline ZCSize2D<short> SGSSizeToZCSize2Ds(const SGSSize& s)
{
    return ZCSize2D<short>(short(s.w), short(s.h));
}
inline SGSSize ZCSize2DsToSGSSize(const ZCSize2D<short>& s)
{
    return SGSSize{s.width, s.height};
}
inline ZCPoint2D<short> SGSLocationToZTPoint2s(const SGSLocation& l)
{
    return ZCPoint2D<short>(short(l.x), short(l.y));
}

} // namespace tlGS
TOLVA_END_NAMESPACE
