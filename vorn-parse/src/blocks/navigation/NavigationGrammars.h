// The grammars of the navigation family: navigation bars and trees, search, tabs, toc, toolbars.
#pragma once

#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> navigation_grammars();

Nav parse_nav(const AttrMap& attrs, std::string_view body, const Span& span);
NavTree parse_nav_tree(const AttrMap& attrs, const Span& span);
Search parse_search(const AttrMap& attrs, const Span& span);
TabBar parse_tab_bar(const AttrMap& attrs, std::string_view body, const Span& span);
Tabs parse_tabs(std::string_view body, const Span& span);
Toc parse_toc(const AttrMap& attrs, const Span& span);
Toolbar parse_toolbar(const AttrMap& attrs, std::string_view body, const Span& span);

}  // namespace vorn_parse::blocks
