#pragma once
// A finding of the parser (codes P…) or of the lint (L…, V…), with an optional automatic fix.
#include "vorn-parse/src/types/Span.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse {

enum class Severity { error, warning, info };

std::string_view severity_word(Severity severity);
// Accepts exactly "error", "warning" and "info".
std::optional<Severity> severity_from_word(std::string_view word);

struct TextEdit {
    Span span;
    std::string new_text;
};

struct Fix {
    std::vector<TextEdit> edits;
    std::string description;
    bool suggested = false;
};

struct Diagnostic {
    std::string code;
    Severity severity = Severity::warning;
    std::string message;
    std::optional<Span> span;
    std::optional<Fix> fix;
};

} // namespace vorn_parse
