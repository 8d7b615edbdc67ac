#pragma once
// The lint engine: the parser's findings, schema validation and the style rules merged into one
// sorted list, with deterministic fixes where a repair exists. Fixes are data; nothing here
// applies them.
#include "vorn-parse/src/types/Diagnostic.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse {

struct VornDoc;

namespace lint {

struct LintConfig {
    std::map<std::string, Severity, std::less<>> severity_overrides;
    std::set<std::string, std::less<>> disabled; // rules not run and codes removed, any layer
    // Front-matter values that count as valid: the P005 findings about them are removed.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> extra_values;
};

struct CheckReport {
    std::vector<Diagnostic> diagnostics;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t infos = 0;
    std::size_t fixable = 0;
};

// A style rule: stateless, reads the parsed document and its normalised source.
class LintRule {
public:
    virtual ~LintRule() = default;
    virtual std::string_view id() const = 0;
    virtual std::vector<Diagnostic> check(const VornDoc& doc, std::string_view source) const = 0;
};

// The style rules, in the order their findings are gathered.
const std::vector<const LintRule*>& all_rules();

CheckReport check(std::string_view source);
// Never fails: every problem of the source is a diagnostic.
CheckReport check_with(std::string_view source, const LintConfig& config);

// A diagnostic with the registry's severity for its code.
Diagnostic diag_fix(std::string_view code, std::string message, std::optional<Span> span, std::optional<Fix> fix);
// A fix with the registry's safety for its code.
Fix rule_fix(std::string_view code, std::string description, std::vector<TextEdit> edits);

// The fix of L030 for a missing `updated` that copies an existing `created`, or nothing.
std::optional<Fix> derived_updated_fix(std::string_view source);

// The diagnostics of `check` as the compact JSON array of the C boundary: code, column, line,
// message, severity per finding; columns count characters on the line with CR LF read as LF.
std::string diagnostics_json(std::string_view source);

} // namespace lint
} // namespace vorn_parse
