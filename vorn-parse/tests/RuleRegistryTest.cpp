/*
 * Checks the rule registry from both ends: the shipped rows with the lookups by code, and
 * load_rule_registry on texts built here. Several of the built texts start from one shared meta
 * header and differ in their rows, which shows which keys may be absent or unknown and which
 * defects end in RegistryLoadError.
 */
#include "vorn-parse/src/registry/BlockRegistry.h"
#include "vorn-parse/src/registry/RuleRegistry.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::lint;

namespace {

TEST(RuleRegistry, ShippedRowsLoadInCodeOrder)
{
    const RegistryFile& registry = RULE_REGISTRY();
    EXPECT_EQ(registry.meta.spec_version, "0.1");
    EXPECT_EQ(registry.meta.total_rules, 24u);
    EXPECT_EQ(registry.meta.registry_updated, "2026-10-01");
    std::string codes;
    // Joining the codes in iteration order lets one comparison check the set of rows, their number
    // and their order.
    for (const auto& [code, row] : registry.rules) codes += code + " ";
    EXPECT_EQ(codes, "L001 L002 L003 L004 L005 L010 L011 L020 L030 L031 L040 L041 L042 L043 L044 L045 L046 L047 "
                     "L048 P001 P002 P003 P005 P006 ");
    for (const auto& [code, row] : registry.rules) {
        EXPECT_EQ(row.layer, code[0] == 'P' ? "syntax" : "style") << code;
        // This pairing is a rule for the shipped rows, not for the loader: X001 below is fixable
        // without a fix_safety and still loads.
        EXPECT_EQ(row.fixable, row.fix_safety.has_value()) << code;
        EXPECT_FALSE(row.description.empty()) << code;
    }
    EXPECT_EQ(registry.rules.at("P001").message, "Unclosed block directive '{name}' opened at line {line}");
    EXPECT_EQ(registry.rules.at("L042").message, "'desktop-only=true' is deprecated — use 'classes=desktop'");
}

TEST(RuleRegistry, SeverityAndFixSafetyLookups)
{
    struct Case {
        const char* code;
        Severity severity;
        bool suggested;
    };
    const Case cases[] = {
        {"L001", Severity::warning, false}, {"L010", Severity::warning, true}, {"L011", Severity::info, false},
        {"L020", Severity::warning, true},  {"L040", Severity::info, false},   {"L042", Severity::warning, false},
        {"L043", Severity::warning, false}, {"L044", Severity::warning, false}, {"L047", Severity::error, false},
        {"P002", Severity::error, false},   {"P006", Severity::warning, false},
        // Codes without a row: V-codes, the unassigned P004, a lower-case spelling.
        {"V010", Severity::warning, false}, {"P004", Severity::warning, false}, {"l047", Severity::warning, false},
    };
    for (const Case& c : cases) {
        // A code without a row falls back to warning and to a fix that is not suggested. Lookup is
        // case-sensitive: L047 is an error, while l047 gets the fallback.
        EXPECT_EQ(rule_severity(c.code), c.severity) << c.code;
        EXPECT_EQ(rule_fix_is_suggested(c.code), c.suggested) << c.code;
    }
}

// total_rules says 1, yet the next test loads two rows under this header, so the count is not held
// against the rows.
constexpr const char* kMeta = "[meta]\nspec_version = \"0.1\"\ntotal_rules = 1\nregistry_updated = \"2026-10-01\"\n";

TEST(RuleRegistry, OptionalAndUnlistedKeys)
{
    const RegistryFile file = load_rule_registry(
        std::string(kMeta) + "extra = 3\n"
        "[rules.X001]\nlayer = \"style\"\nseverity = \"info\"\nfixable = true\nmessage = \"m\"\ndescription = \"d\"\n"
        "new_key = [1]\n"
        "[rules.X002]\nlayer = \"syntax\"\nseverity = \"error\"\nfixable = true\nfix_safety = \"Suggested\"\n"
        "message = \"m\"\ndescription = \"d\"\n");
    EXPECT_FALSE(file.rules.at("X001").fix_safety.has_value());
    EXPECT_EQ(file.rules.at("X001").severity, Severity::info);
    EXPECT_EQ(file.rules.at("X002").fix_safety, "Suggested");
}

TEST(RuleRegistry, TextsThatDoNotLoad)
{
    // Severity is left out so that a case can append its own. The appended keys still belong to
    // rules.X001, because a TOML key goes to the last table header above it.
    const std::string row = "[rules.X001]\nlayer = \"style\"\nfixable = false\nmessage = \"m\"\ndescription = \"d\"\n";
    const std::string cases[] = {
        "[meta\n",
        std::string(kMeta),                                           // no rules table
        "[rules]\n",                                                  // no meta table
        "[meta]\nspec_version = \"0.1\"\ntotal_rules = 1\nregistry_updated = 2026-10-01\n[rules]\n", // bare date
        "[meta]\nspec_version = \"0.1\"\ntotal_rules = -1\nregistry_updated = \"x\"\n[rules]\n",
        std::string(kMeta) + row + "severity = \"fatal\"\n",
        std::string(kMeta) + row + "severity = \"Error\"\n",
        std::string(kMeta) + row,                                     // no severity
        std::string(kMeta) + row + "severity = \"info\"\nfix_safety = 1\n",
        std::string(kMeta) + "[rules.X001]\nlayer = \"style\"\nseverity = \"info\"\nfixable = \"no\"\n"
                             "message = \"m\"\ndescription = \"d\"\n",
        std::string(kMeta) + "[rules.X001]\nlayer = \"style\"\nseverity = \"info\"\nfixable = false\nmessage = \"m\"\n",
    };
    for (const std::string& text : cases) {
        try {
            load_rule_registry(text);
            ADD_FAILURE() << "loaded: " << text;
        } catch (const RegistryLoadError& e) {
            // The prefix is 16 characters long with its blank, so a message must begin with the
            // file it concerns. An exception of another type is not caught here and fails the test
            // at once.
            EXPECT_EQ(std::string_view(e.what()).substr(0, 16), "spec/rules.toml ") << text;
        }
    }
}

} // namespace
