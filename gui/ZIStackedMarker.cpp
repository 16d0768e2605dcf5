/*
 * Defines the defaulted destructor of ZIStackedMarker outside its header.
 */
#include "gui/ZIStackedMarker.h"

TOLVA_BEGIN_NAMESPACE

ZIStackedMarker::~ZIStackedMarker() = default;

TOLVA_END_NAMESPACE
