#pragma once
// The front-matter step of a parse: reads the YAML text between the two "---" lines into a
// FrontMatter, or explains why it cannot (P002, P005).
#include "vorn-parse/src/types/Diagnostic.h"
#include "vorn-parse/src/types/FrontMatter.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vorn_parse {

// Hostile front matter must not cost more than a document's worth of work: the YAML text is
// capped in size, and a value may not expand (through aliases) to more nodes than this.
inline constexpr std::size_t kMaxFrontMatterBytes = 64 * 1024;
inline constexpr std::size_t kMaxFrontMatterNodes = 20'000;

struct FrontMatterOutcome {
    std::optional<FrontMatter> front_matter;
    std::optional<Diagnostic> diagnostic;
};

// `region` spans the opening to the closing "---" line; it is the span of any diagnostic.
FrontMatterOutcome read_front_matter(std::string_view yaml_text, const Span& region);

// The typed read of a loaded YAML value: the record, or the error's description.
std::variant<FrontMatter, std::string> read_front_matter_value(const YAML::Node& value);

// The first top-level entry that cannot be read on its own: (key, printable value).
std::optional<std::pair<std::string, std::string>> offending_front_matter_field(const YAML::Node& value);

std::string p005_message(std::string_view field, std::string_view value);

} // namespace vorn_parse
