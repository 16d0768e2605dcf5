#pragma once
// The library's own number converters into and out of process-memory words,
// used until the host supplies its own.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemory {

// A float32 word; 4 bytes.
TOLVA_API int32_t DefaultConvertFracToWord(double value, void* destination);
// The int32 as it is; 4 bytes.
TOLVA_API int32_t DefaultConvertIntToWord(int32_t value, void* destination);
// The 8 bytes of the double; the third argument is not used.
TOLVA_API int32_t DefaultConvertDFracToWord(double value, void* destination, int32_t reserved);
TOLVA_API int32_t DefaultConvertWordToFrac(const void* source, double* destination);
TOLVA_API int32_t DefaultConvertWordToInt(const void* source, int32_t* destination);
TOLVA_API int32_t DefaultConvertWordToDFrac(const void* source, double* destination);

} // namespace ProcessMemory
TOLVA_END_NAMESPACE
