// Text utilities the block grammars share beyond the core's Unicode rules: splitting, joining,
// full Unicode case mapping and the strict unsigned reader of field constraints. Every cut is made
// at an ASCII byte or at a whole matched character, so results stay valid UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::blocks::body_text {

inline bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
inline bool ends_with(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_ascii_alnum(char c) { return is_ascii_digit(c) || is_ascii_alpha(c); }

// The text as an optional field: none when it is empty.
inline std::optional<std::string> non_empty(std::string_view s) {
    if (s.empty()) return std::nullopt;
    return std::string(s);
}

// A "## " or "### " line, and the trimmed text after its marks.
inline bool is_heading(std::string_view t) { return starts_with(t, "## ") || starts_with(t, "### "); }
std::string_view heading_text(std::string_view t);

// Splits at every occurrence of `sep`, keeping empty pieces.
std::vector<std::string_view> split(std::string_view text, std::string_view sep);
// Splits at every occurrence of `sep`, each piece trimmed, empty pieces kept.
std::vector<std::string> split_trimmed(std::string_view text, std::string_view sep);
// Splits at runs of Unicode white space; no empty pieces.
std::vector<std::string_view> split_white(std::string_view text);
bool contains_white(std::string_view text);
// Byte position and length of the last Unicode white-space character, or npos.
std::pair<std::size_t, std::size_t> last_white(std::string_view text);

std::string join(const std::vector<std::string_view>& parts, std::string_view sep);

// Full Unicode case mapping (one character may become several).
std::string to_lower_full(std::string_view);
std::string to_upper_full(std::string_view);
// Unicode letters and digits (alphabetic or numeric).
bool is_alphanumeric(char32_t);
// Whole characters, not bytes.
bool is_single_char(std::string_view);

}  // namespace vorn_parse::blocks::body_text
