// The grammars of the logic family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> logic_grammars();

// The signatures tell which half of a block each reader can use. From here to parse_schedule only
// the attributes arrive, so a body written in one of these blocks cannot reach the result.
Metric parse_metric(const AttrMap& attrs, const Span& span);
Editor parse_editor(const AttrMap& attrs, const Span& span);
Dashboard parse_dashboard(const AttrMap& attrs, const Span& span);
Feed parse_feed(const AttrMap& attrs, const Span& span);
Compute parse_compute(const AttrMap& attrs, const Span& span);
Schedule parse_schedule(const AttrMap& attrs, const Span& span);
// These three take the body alone, so attributes set on such a block have no way into the result.
Stats parse_stats(std::string_view body, const Span& span);
Steps parse_steps(std::string_view body, const Span& span);
Summary parse_summary(std::string_view body, const Span& span);
Progress parse_progress(const AttrMap& attrs, std::string_view body, const Span& span);
Timeline parse_timeline(const AttrMap& attrs, std::string_view body, const Span& span);
Binding parse_binding(const AttrMap& attrs, std::string_view body, const Span& span);
CodeEditor parse_code_editor(const AttrMap& attrs, std::string_view body, const Span& span);
// The one reader here that takes a ResolveContext. Because it defaults to an empty one, a caller
// that forgets to pass its own context still compiles and silently gets the default.
When parse_when(const AttrMap& attrs, std::string_view body, const Span& span,
                const ResolveContext& context = {});
Picker parse_picker(const AttrMap& attrs, std::string_view body, const Span& span);

}  // namespace blocks

}  // namespace vorn_parse
