#pragma once
// The entry point of the parser: VornDoc text in, a document with its diagnostics out. Never fails.
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/types/VornDoc.h"

#include <string_view>
#include <vector>

namespace vorn_parse {

// Normalises line endings (and any ill-formed UTF-8 into U+FFFD), reads the front matter, cuts the
// body into Markdown runs and outermost directive blocks, and resolves every directive block.
ParseResult parse(std::string_view source);

// `parse` without the last step: directive blocks stay raw `Unknown` blocks as the line walk cut
// them out (and no metadata is recorded). For tools that work on the markup itself.
ParseResult scan(std::string_view source);

// The span of lines a to b (0-based) of `text`: from the start of line a to the end of line b,
// before its LF; a line past the end counts as the end of the text.
Span line_span(std::size_t a, std::size_t b, const std::vector<text::Line>& lines, std::size_t text_length);

} // namespace vorn_parse
