/*
 * Gives both CTL image classes their defaulted destructors outside the header.
 */
#include "views/CTLImage.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

CTLImage::~CTLImage() = default;
CTLImageFromFile::~CTLImageFromFile() = default;

} // namespace tlGS
TOLVA_END_NAMESPACE
