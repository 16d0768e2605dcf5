#include "foundation/ZUValidatable.h"

TOLVA_BEGIN_NAMESPACE

ZUValidatable::~ZUValidatable() = default;

bool ZUValidatable::IsValidSelf() const
{
    return true;
}

TOLVA_END_NAMESPACE
