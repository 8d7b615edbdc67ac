// The grammars of the text family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> text_grammars();

Callout parse_callout(const AttrMap& attrs, std::string_view body, const Span& span);
Code parse_code(const AttrMap& attrs, std::string_view body, const Span& span);
Decision parse_decision(const AttrMap& attrs, std::string_view body, const Span& span);
Details parse_details(const AttrMap& attrs, std::string_view body, const Span& span);
Footnote parse_footnote(const AttrMap& attrs, std::string_view body, const Span& span);
InfoCard parse_infocard(const AttrMap& attrs, std::string_view body, const Span& span);
AiContext parse_ai_context(const AttrMap& attrs, std::string_view body, const Span& span);
AiGenerated parse_ai_generated(const AttrMap& attrs, std::string_view body, const Span& span);

}  // namespace blocks

}  // namespace vorn_parse
