// The grammars of the models family: typed readers of a block's attributes and body.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"

namespace vorn_parse {

namespace blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> models_grammars();

Model parse_model(const AttrMap& attrs, std::string_view body, const Span& span);
Schema parse_schema(const AttrMap& attrs, std::string_view body, const Span& span);

std::optional<ModelField> parse_model_field_line(std::string_view line);
ModelFieldType parse_model_field_type(std::string_view text);
std::optional<FieldConstraint> bare_constraint(std::string_view word);
std::optional<std::string> unquote_constraint(std::string_view value);
std::optional<ModelFieldType> parse_schema_field_type(std::string_view text);
std::optional<FieldConstraint> parse_schema_constraint(std::string_view word);
std::vector<std::string> split_pipes(std::string_view text);

}  // namespace blocks

}  // namespace vorn_parse
