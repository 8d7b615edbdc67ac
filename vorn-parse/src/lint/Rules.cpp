/*
 * Fixes the order in which check_with runs the style rules, which also decides the order of
 * findings that share an offset and a code.
 */
#include "vorn-parse/src/lint/DirectiveLineRules.h"
#include "vorn-parse/src/lint/DocumentRules.h"
#include "vorn-parse/src/lint/Lint.h"

namespace vorn_parse::lint {

const std::vector<const LintRule*>& all_rules()
{
    // Built once, on the first call. It stores addresses, so each accessor must return a rule
    // object that outlives the list.
    static const std::vector<const LintRule*> rules{
        &section_block_used(),      &table_block_used(),
        &curly_attr_braces(),       &directive_not_on_own_line(),
        &nesting_colon_mismatch(),  &missing_summary(),
        &summary_not_near_top(),    &unknown_block_name(),
        &missing_required_front_matter(), &front_matter_enum_case(),
        &mermaid_construct_skipped(), &unknown_layout_value(),
        &deprecated_desktop_only(), &duplicate_block_id(),
        &data_source_without_counts(), &panels_layout_shape(),
        &backends_shape(),          &video_source_unusable(),
        &video_authoring(),
    };
    return rules;
}

} // namespace vorn_parse::lint
