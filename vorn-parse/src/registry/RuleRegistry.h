#pragma once
// The embedded rule registry: every syntax- and style-layer diagnostic code with its default
// severity and the safety of its fix, compiled into the library and read once per process on first
// use. The lint engine reads only the severities and the fix safety.
#include "vorn-parse/src/types/Diagnostic.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::lint {

struct RegistryMeta {
    std::string spec_version;
    std::uint64_t total_rules = 0;
    std::string registry_updated;
};

struct RuleMeta {
    std::string layer;
    Severity severity = Severity::warning;
    bool fixable = false;
    std::optional<std::string> fix_safety;
    std::string message;
    std::string description;
};

struct RegistryFile {
    RegistryMeta meta;
    std::map<std::string, RuleMeta, std::less<>> rules;
};

// Reads a registry text; throws RegistryLoadError (BlockRegistry.h) when a required key is missing,
// a value has the wrong type or a severity is not one of the three words.
RegistryFile load_rule_registry(std::string_view toml_text);

// The embedded registry, loaded once on first access and read-only afterwards.
const RegistryFile& RULE_REGISTRY();

// The default severity of a code's diagnostics: its row's, or warning for a code without a row.
Severity rule_severity(std::string_view code);
// Whether a code's fix is only suggested: exactly when its row says fix_safety = "suggested".
bool rule_fix_is_suggested(std::string_view code);

} // namespace vorn_parse::lint
