#pragma once
// Inside the library only: the library keeps no log file of its own; its
// diagnostics are single lines on the standard output.
#include "foundation/TolvaNamespace.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Detail {

// Writes the text and a line end, then flushes, so that a line is whole
// whatever comes after it.
void WriteDiagnosticLine(const char* text) noexcept;
void WriteDiagnosticLine(const std::string& text) noexcept;

} // namespace Detail
TOLVA_END_NAMESPACE
