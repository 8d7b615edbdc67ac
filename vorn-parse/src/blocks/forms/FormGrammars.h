// The grammars of the forms family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> forms_grammars();

Form parse_form(const AttrMap& attrs, std::string_view body, const Span& span);
Action parse_action(const AttrMap& attrs, std::string_view body, const Span& span);
Flow parse_flow(const AttrMap& attrs, std::string_view body, const Span& span,
                const ResolveContext& context = {});
FlowStep flow_step(std::optional<std::string> title, bool repeat,
                   const std::vector<std::string_view>& lines, const ResolveContext& context = {});
FormFieldSpec parse_form_field_spec(std::string_view spec);
bool is_form_type_keyword(std::string_view word);
std::optional<FormField> model_form_field(std::string_view item, std::optional<std::string> group);
std::string humanize_field_name(std::string_view name);
// The machine name of a field derived from its label ("E-mail *" gives "e_mail").
std::string field_name_from_label(std::string_view label);

}  // namespace blocks

}  // namespace vorn_parse
