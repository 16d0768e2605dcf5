/*
 * Carries only dimensions and bit depth, with no pixels; a default-built record is all zero.
 */
#pragma once
// The plain size record of decoded image data.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCImage {
public:
    ZCImage() = default;
    ZCImage(unsigned w, unsigned h, int bits) : width(w), height(h), bitsPerPixel(bits) {}
    virtual ~ZCImage();

    // Rounds up to whole bytes: 15 bits give 14 / 8 + 1 = 2, while zero or negative depths give 0.
    unsigned BytesPerPixel() const { return bitsPerPixel <= 0 ? 0u : unsigned((bitsPerPixel - 1) / 8 + 1); }
    ZCPoint2D<short> GetImageSize() const { return ZCPoint2D<short>(short(width), short(height)); }

    unsigned width = 0;
    unsigned height = 0;
    int bitsPerPixel = 0;
};

TOLVA_END_NAMESPACE
