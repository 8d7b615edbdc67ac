// The grammars of the lists family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> lists_grammars();

List parse_list(const AttrMap& attrs, std::string_view body, const Span& span);
Row parse_row(const AttrMap& attrs, std::string_view body, const Span& span);
RelatedBlock parse_related(std::string_view body, const Span& span);
RelatedItem parse_related_item(std::string_view line);
std::string strip_bullet(std::string_view line);
std::string derive_initials(std::string_view title);

}  // namespace blocks

}  // namespace vorn_parse
