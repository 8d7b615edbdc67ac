#include "vorn-parse/src/lint/Lint.h"

namespace vorn_parse::lint {

const std::vector<const LintRule*>& all_rules()
{
    static const std::vector<const LintRule*> rules{};
    return rules;
}

} // namespace vorn_parse::lint
