/*
 * Loads the lint rules from TOML text into typed rows and answers severity and fix-safety lookups
 * by code. Loading is strict: the helpers check presence and type together, and the first problem
 * throws, so no partly filled registry is returned. The two lookups go through RULE_REGISTRY, so
 * whichever runs first triggers the load.
 */
#include "vorn-parse/src/registry/RuleRegistry.h"

#include "vorn-parse/src/registry/BlockRegistry.h"

#include <toml++/toml.h>

namespace vorn_parse::lint {
namespace {

constexpr std::string_view kEmbeddedRules =
#include "vorn-parse/RulesToml.inc"
    ;

// Since this never returns, callers may dereference the pointer or optional they have just tested
// without an else branch.
[[noreturn]] void fail(const std::string& why)
{
    throw RegistryLoadError("spec/rules.toml is embedded at compile time and must parse as valid TOML — "
                            "covered by spec_compliance tests: "
                            + why);
}

// The result refers into `parent`, so the parsed document must outlive it. `where` serves only the
// error text.
const toml::table& table_at(const toml::table& parent, std::string_view key, std::string_view where)
{
    const toml::table* table = parent[key].as_table();
    if (!table) fail(std::string("missing or mistyped table `") + std::string(key) + "` in " + std::string(where));
    return *table;
}

// Returns a copy, so the text stays valid after the parsed document is gone.
std::string text_at(const toml::table& row, std::string_view key, std::string_view where)
{
    const auto* value = row[key].as_string();
    if (!value) fail(std::string("missing or mistyped text `") + std::string(key) + "` in " + std::string(where));
    return value->get();
}

} // namespace

RegistryFile load_rule_registry(std::string_view toml_text)
{
    toml::table doc;
    try {
        doc = toml::parse(toml_text, std::string_view("spec/rules.toml"));
    } catch (const toml::parse_error& e) {
        fail(std::string(e.description()));
    }
    RegistryFile file;
    const toml::table& meta = table_at(doc, "meta", "the document");
    file.meta.spec_version = text_at(meta, "spec_version", "meta");
    // TOML integers are signed, so the sign is tested before the cast: -1 would otherwise become
    // 18446744073709551615. Zero is accepted, and the total is stored without being compared with
    // the number of rows.
    const auto* total = meta["total_rules"].as_integer();
    if (!total || total->get() < 0) fail("missing or mistyped unsigned integer `total_rules` in meta");
    file.meta.total_rules = static_cast<std::uint64_t>(total->get());
    file.meta.registry_updated = text_at(meta, "registry_updated", "meta");

    for (const auto& [code, node] : table_at(doc, "rules", "the document")) {
        const std::string where = "rules." + std::string(code.str());
        const toml::table* row = node.as_table();
        if (!row) fail(where + " is not a table");
        RuleMeta rule;
        rule.layer = text_at(*row, "layer", where);
        const std::string severity = text_at(*row, "severity", where);
        const auto parsed = severity_from_word(severity);
        if (!parsed) fail("unknown severity `" + severity + "` in " + where);
        rule.severity = *parsed;
        const auto* fixable = (*row)["fixable"].as_boolean();
        if (!fixable) fail("missing or mistyped boolean `fixable` in " + where);
        rule.fixable = fixable->get();
        // The one optional key: when absent, fix_safety stays empty, but a value that is present
        // and not a string still fails the load.
        if (const auto node_safety = (*row)["fix_safety"]; node_safety) {
            const auto* safety = node_safety.as_string();
            if (!safety) fail("mistyped text `fix_safety` in " + where);
            rule.fix_safety = safety->get();
        }
        rule.message = text_at(*row, "message", where);
        rule.description = text_at(*row, "description", where);
        file.rules.emplace(std::string(code.str()), std::move(rule));
    }
    return file;
}

// If loading throws, the static stays uninitialised and the next call tries again.
const RegistryFile& RULE_REGISTRY()
{
    static const RegistryFile registry = load_rule_registry(kEmbeddedRules);
    return registry;
}

Severity rule_severity(std::string_view code)
{
    const auto& rules = RULE_REGISTRY().rules;
    // The map's transparent comparison lets the view be looked up without building a string.
    const auto it = rules.find(code);
    return it == rules.end() ? Severity::warning : it->second.severity;
}

bool rule_fix_is_suggested(std::string_view code)
{
    const auto& rules = RULE_REGISTRY().rules;
    const auto it = rules.find(code);
    // An unknown code, a row without fix_safety and a row with another word all give false.
    return it != rules.end() && it->second.fix_safety && *it->second.fix_safety == "suggested";
}

} // namespace vorn_parse::lint
