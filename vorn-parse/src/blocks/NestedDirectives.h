#pragma once
// Readers for directives nested inside a block body, used by the container grammars.
#include "vorn-parse/src/types/Block.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::blocks {

// A line of at least three colons followed by a name of ASCII letters, digits, "_" and "-":
// (name, everything after the name).
std::optional<std::pair<std::string, std::string>> nested_directive(std::string_view line);

// The body and the closer index of a nested block whose body begins at `start` and whose opener
// has `colons` colons; nothing when the lines run out first.
std::optional<std::pair<std::string, std::size_t>> scan_container_close(
    const std::vector<std::string_view>& lines, std::size_t start, std::size_t colons);

// Appends the pending lines (views of one body, in order) as one trimmed Markdown block (all-zero
// span) unless they are blank, then empties them.
void flush_md_lines(std::vector<std::string_view>& pending, std::vector<Block>& out);

} // namespace vorn_parse::blocks
