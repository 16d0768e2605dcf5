// Operations of the shell that are not implemented yet: each answers
// eNotImplemented, null, false or does nothing. Move a body out of this file
// when it is implemented.
#include "algorithm/cALGORITHM.h"

TOLVA_BEGIN_NAMESPACE

TOLVA_END_NAMESPACE
