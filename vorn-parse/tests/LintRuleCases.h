#pragma once
// Table cases of one lint rule: the messages its check gives for a source and the source after
// every edit of its fixes.
#include "vorn-parse/src/lint/Lint.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/LintFixApply.h"

#include <gtest/gtest.h>

namespace vorn_parse::testing {

struct LintRuleCase {
    std::string source;
    std::vector<std::string> messages;
    std::string fixed; // the source after every fix of the rule's findings; "" when no finding has a fix
};

inline void expect_lint_rule(const lint::LintRule& rule, const std::vector<LintRuleCase>& cases)
{
    for (const LintRuleCase& c : cases) {
        const std::vector<Diagnostic> found = rule.check(parse(c.source).doc, c.source);
        std::vector<std::string> messages;
        std::vector<TextEdit> edits;
        for (const Diagnostic& d : found) {
            messages.push_back(d.message);
            EXPECT_EQ(d.code, rule.id());
            if (d.fix) edits.insert(edits.end(), d.fix->edits.begin(), d.fix->edits.end());
        }
        EXPECT_EQ(messages, c.messages) << c.source;
        EXPECT_EQ(edits.empty() ? std::string() : apply_edits(c.source, edits), c.fixed) << c.source;
    }
}

} // namespace vorn_parse::testing
