#pragma once
// What the line-based lint rules share: opener lines with the positions of their name and
// attribute text, line spans, line deletions and bracket groups.
#include "vorn-parse/src/lint/ScanLines.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/types/Diagnostic.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::lint {

struct OpenerLine {
    const ScanLine* line = nullptr;
    OpeningDirective directive;
    std::size_t lw = 0;        // leading white-space bytes of the raw line
    std::size_t name_pos = 0;  // in the trimmed text
    std::size_t name_end = 0;  // where the attribute text (or the rest) starts
    std::size_t attrs_end = 0; // after the attribute text

    // Absolute offset of a position in the trimmed text.
    std::size_t at(std::size_t trimmed_pos) const { return line->offset + lw + trimmed_pos; }
    std::string_view after_attrs() const { return line->trimmed.substr(attrs_end); }
};

std::optional<OpenerLine> opener_line(const ScanLine& line);

Span line_span(const ScanLine& line);
TextEdit delete_line(const ScanLine& line, std::string_view source);
TextEdit replace(const ScanLine& line, std::size_t start, std::size_t end, std::string text);

// The index of the bracket that closes the group opened at `open`, or nothing; brackets inside
// double-quoted strings (with backslash escapes) do not count.
std::optional<std::size_t> bracket_group_end(std::string_view text, std::size_t open, char open_char, char close_char);

} // namespace vorn_parse::lint
