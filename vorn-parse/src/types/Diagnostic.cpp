/*
 * Turns severities into words and back; both functions must spell each word alike for a round trip
 * to hold.
 */
#include "vorn-parse/src/types/Diagnostic.h"

namespace vorn_parse {

std::string_view severity_word(Severity severity)
{
    switch (severity) {
    case Severity::error: return "error";
    case Severity::warning: return "warning";
    case Severity::info: return "info";
    }
    // Reached only by a value outside the enumerators.
    return "error";
}

std::optional<Severity> severity_from_word(std::string_view word)
{
    if (word == "error") return Severity::error;
    if (word == "warning") return Severity::warning;
    if (word == "info") return Severity::info;
    return std::nullopt;
}

} // namespace vorn_parse
