#include "algorithm/ProcessMemoryConverters.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemory {

int32_t DefaultConvertFracToWord(double value, void* destination)
{
    const float word = static_cast<float>(value);
    std::memcpy(destination, &word, sizeof word);
    return 4;
}

int32_t DefaultConvertIntToWord(int32_t value, void* destination)
{
    std::memcpy(destination, &value, sizeof value);
    return 4;
}

int32_t DefaultConvertDFracToWord(double value, void* destination, int32_t)
{
    std::memcpy(destination, &value, sizeof value);
    return 8;
}

int32_t DefaultConvertWordToFrac(const void* source, double* destination)
{
    float word;
    std::memcpy(&word, source, sizeof word);
    *destination = word;
    return 4;
}

int32_t DefaultConvertWordToInt(const void* source, int32_t* destination)
{
    std::memcpy(destination, source, sizeof *destination);
    return 4;
}

int32_t DefaultConvertWordToDFrac(const void* source, double* destination)
{
    std::memcpy(destination, source, sizeof *destination);
    return 8;
}

} // namespace ProcessMemory
TOLVA_END_NAMESPACE
