#pragma once
// Colours of four bytes {red, green, blue, alpha} and three {red, green, blue};
// a three-byte colour becomes opaque when converted.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

struct ZCRGBColor {
    unsigned char red;
    unsigned char green;
    unsigned char blue;

    constexpr ZCRGBColor() : red(0), green(0), blue(0) {}
    constexpr ZCRGBColor(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}

    bool operator==(const ZCRGBColor& o) const { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const ZCRGBColor& o) const { return !(*this == o); }
};

struct ZCRGBAColor {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char alpha;

    constexpr ZCRGBAColor() : red(0), green(0), blue(0), alpha(0) {}
    constexpr ZCRGBAColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
        : red(r), green(g), blue(b), alpha(a)
    {
    }
    constexpr ZCRGBAColor(const ZCRGBColor& c) : red(c.red), green(c.green), blue(c.blue), alpha(255) {}

    // Drops alpha.
    constexpr ZCRGBColor RGB() const { return ZCRGBColor(red, green, blue); }

    bool operator==(const ZCRGBAColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const ZCRGBAColor& o) const { return !(*this == o); }
};

static_assert(sizeof(ZCRGBColor) == 3 && sizeof(ZCRGBAColor) == 4, "byte layouts");

TOLVA_END_NAMESPACE
