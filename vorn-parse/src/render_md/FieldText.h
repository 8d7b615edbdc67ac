#pragma once
// The texts of a model or schema field's type and constraints, as the Markdown fallback and the
// native conversion write them.
#include "vorn-parse/src/blocks/models/ModelBlocks.h"

#include <string>

namespace vorn_parse::render_md {

// "uuid", "string", …; "enum(a, b)", "ref(User)", "list(Tag)".
std::string model_field_type_md(const ModelFieldType& type);
// "primary", "max=5", "default=active", "labels=\"low|high\"", …
std::string constraint_md(const FieldConstraint& constraint);

} // namespace vorn_parse::render_md
