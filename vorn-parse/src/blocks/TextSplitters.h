#pragma once
// Small splitters of item lines shared by the grammars.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn_parse::blocks {

// At the first of " — ", " – " and " - "; both halves trimmed.
std::optional<std::pair<std::string, std::string>> split_dash(std::string_view text);
// Trimmed; one surrounding "**…**" or "__…__" removed.
std::string unbold(std::string_view text);
// The value after the first `key=`: up to the closing double quote when quoted, else the next blank.
std::optional<std::string> extract_quoted_attr(std::string_view text, std::string_view key);

} // namespace vorn_parse::blocks
