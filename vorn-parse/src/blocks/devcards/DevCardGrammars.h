// The grammars of the developer cards family, and the key/value row reader the manifest cards share.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> devcards_grammars();

// "key: value" rows, both sides trimmed and non-empty; only the first ":" splits.
std::vector<StyleProperty> parse_property_rows(std::string_view body);
// "[numpy, pandas]", "numpy pandas" → numpy, pandas.
std::vector<std::string> parse_package_list(std::string_view text);

InfraDatabase parse_infra_database(const AttrMap& attrs, std::string_view body, const Span& span);
Kernel parse_kernel(const AttrMap& attrs, std::string_view body, const Span& span);
LogStream parse_log_stream(const AttrMap& attrs, const Span& span);
Output parse_output(const AttrMap& attrs, std::string_view body, const Span& span);
Pipeline parse_pipeline(std::string_view body, const Span& span);
Route parse_route(const AttrMap& attrs, std::string_view body, const Span& span);
Site parse_site(const AttrMap& attrs, std::string_view body, const Span& span);
Smoke parse_smoke(const AttrMap& attrs, std::string_view body, const Span& span);
Style parse_style(const AttrMap& attrs, std::string_view body, const Span& span);
Terminal parse_terminal(const AttrMap& attrs, const Span& span);
Use parse_use(const AttrMap& attrs, std::string_view body, const Span& span);
Volumes parse_volumes(std::string_view body, const Span& span);

// The trimmed, non-empty lines of a card's body.
std::vector<std::string_view> card_lines(std::string_view body);

}  // namespace vorn_parse::blocks
