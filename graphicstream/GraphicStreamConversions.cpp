#include "graphicstream/GraphicStreamConversions.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

const char* SGSRGBAColorToHTMLColor(const SGSRGBAColor& color, ZCFixedStringBase& out)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[8] = {'#'};
    const uint8_t channels[3] = {color.red, color.green, color.blue};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = kDigits[channels[i] >> 4];
        text[2 + 2 * i] = kDigits[channels[i] & 0xF];
    }
    out.append(text, 7);
    return out.c_str();
}

} // namespace tlGS
TOLVA_END_NAMESPACE
