#include "params/ZIParamControl.h"

TOLVA_BEGIN_NAMESPACE

ZIParamControl::~ZIParamControl() = default;

TOLVA_END_NAMESPACE
