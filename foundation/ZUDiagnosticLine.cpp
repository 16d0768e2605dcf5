#include "foundation/ZUDiagnosticLine.h"

#include <cstdio>

TOLVA_BEGIN_NAMESPACE
namespace Detail {

void WriteDiagnosticLine(const char* text) noexcept
{
    if (text == nullptr)
        return;
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void WriteDiagnosticLine(const std::string& text) noexcept
{
    WriteDiagnosticLine(text.c_str());
}

} // namespace Detail
TOLVA_END_NAMESPACE
