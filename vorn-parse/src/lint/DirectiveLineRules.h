#pragma once
// The style rules that read how block directives are written, line by line.
#include "vorn-parse/src/lint/Lint.h"

namespace vorn_parse::lint {

const LintRule& section_block_used();          // L001
const LintRule& table_block_used();            // L002
const LintRule& curly_attr_braces();           // L003
const LintRule& directive_not_on_own_line();   // L004
const LintRule& nesting_colon_mismatch();      // L005
const LintRule& unknown_block_name();          // L020
const LintRule& unknown_layout_value();        // L041
const LintRule& deprecated_desktop_only();     // L042
const LintRule& duplicate_block_id();          // L043
const LintRule& data_source_without_counts();  // L044

// The Markdown heading that replaces a `::section` opener with this attribute text, or nothing.
std::optional<std::string> section_heading(std::string_view attrs_text);

} // namespace vorn_parse::lint
