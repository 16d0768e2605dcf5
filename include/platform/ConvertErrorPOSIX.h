#pragma once
// POSIX errno values onto the shared error codes, by the same error conditions
// as ConvertErrorWIN: the system layer's failures read alike on every platform.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

// 0 stays 0; a missing file, folder or module gives eFMFileNotFound, a bad
// descriptor -2013, no memory eMemOutOfMemory, an existing file
// eFMFileAllreadyExists, a bad executable format -2012; any other eGenericErr.
TOLVA_API int ConvertErrorPOSIX(int error);

TOLVA_END_NAMESPACE
