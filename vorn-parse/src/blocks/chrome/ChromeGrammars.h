// The grammars of the chrome family: command palette, dropdown select, filter bar and badge.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> chrome_grammars();

Badge parse_badge(const AttrMap& attrs, const Span& span);
CommandPalette parse_command_palette(const AttrMap& attrs, std::string_view body, const Span& span);
DropdownSelect parse_dropdown_select(const AttrMap& attrs, std::string_view body, const Span& span);
FilterBar parse_filter_bar(const AttrMap& attrs, std::string_view body, const Span& span);

// A filter field's key: lower case, every character that is not a letter or digit made "_",
// leading and trailing "_" removed ("Type / Kind" → "type___kind").
std::string filter_field_name(std::string_view label);

}  // namespace vorn_parse::blocks
