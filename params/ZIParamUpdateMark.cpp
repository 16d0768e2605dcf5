#include "params/ZIParamUpdateMark.h"

TOLVA_BEGIN_NAMESPACE

ZIParamUpdateMark::~ZIParamUpdateMark() = default;

TOLVA_END_NAMESPACE
