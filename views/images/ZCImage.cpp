/*
 * Defines the defaulted destructor of ZCImage outside its header.
 */
#include "views/ZCImage.h"

TOLVA_BEGIN_NAMESPACE

ZCImage::~ZCImage() = default;

TOLVA_END_NAMESPACE
