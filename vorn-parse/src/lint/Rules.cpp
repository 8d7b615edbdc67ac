#include "vorn-parse/src/lint/DirectiveLineRules.h"
#include "vorn-parse/src/lint/Lint.h"

namespace vorn_parse::lint {

const std::vector<const LintRule*>& all_rules()
{
    static const std::vector<const LintRule*> rules{
        &section_block_used(),     &table_block_used(),     &curly_attr_braces(), &directive_not_on_own_line(),
        &nesting_colon_mismatch(), &unknown_block_name(),   &unknown_layout_value(), &deprecated_desktop_only(),
        &duplicate_block_id(),     &data_source_without_counts(),
    };
    return rules;
}

} // namespace vorn_parse::lint
