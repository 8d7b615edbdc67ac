// The grammars of the data family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> data_grammars();

Data parse_data(const AttrMap& attrs, std::string_view body, const Span& span);
Chart parse_chart(const AttrMap& attrs, std::string_view body, const Span& span);
Diagram parse_diagram(const AttrMap& attrs, std::string_view body, const Span& span);
Figure parse_figure(const AttrMap& attrs, const Span& span);
std::optional<ChartData> parse_chart_data(std::string_view text);

}  // namespace blocks

}  // namespace vorn_parse
