// The body reader of every container: the body is read again as a small document, its nested
// directives resolved into child blocks and the text between them kept as Markdown children.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"

namespace vorn_parse::blocks {

// Where a body starts in the document: byte offset and 1-based line of its first line.
using BodyBase = std::optional<std::pair<std::size_t, std::size_t>>;

// Children get spans in document coordinates when `base` is given, all-zero spans otherwise;
// Markdown children always have all-zero spans. Nested directives are resolved with `context`,
// which the calling container has already taken one level deeper.
std::vector<Block> parse_page_children_at(std::string_view body, BodyBase base,
                                          const ResolveContext& context = {});

}  // namespace vorn_parse::blocks
