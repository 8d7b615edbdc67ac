#pragma once
// Recognising the directive lines of a VornDoc: openers ("::callout[type=info]"), colon-only
// closers ("::") and code fences. Shared by the scanner, the container grammars and the lint.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse {

struct OpeningDirective {
    std::string name;
    std::size_t colons = 0;
    std::string attrs_text; // "[…]" with its brackets, the rest from "[" when unbalanced, or empty
};

// A kind name begins with a letter and runs over letters, numbers, "_" and "-". U+FFFD, which
// stands for bytes that were not UTF-8, counts as a letter: a name that holds such bytes stays
// whole (with the attributes after it) and matches no kind, instead of being cut short there.
bool is_name_start(char32_t c);
bool is_name_char(char32_t c);
inline constexpr char32_t kReplacementChar = 0xFFFD;

// `line` is expected trimmed: a line with leading blanks is not an opener.
std::optional<OpeningDirective> opening_directive(std::string_view line);

// The same reading with the name and attribute text left in the line, for readers that copy
// them only when they keep them.
struct OpenerView {
    std::string_view name;
    std::size_t colons = 0;
    std::string_view attrs_text;
};
// Without `read_attrs`, `attrs_text` is left empty: the bracket matching is the costly part.
std::optional<OpenerView> opener_view(std::string_view line, bool read_attrs = true);
// The attribute text of the opener `line` that `view` was read from.
std::string_view opener_attrs_text(std::string_view line, const OpenerView& view);

// The colon count of a trimmed line that opening_directive accepts, else 0; reads no name.
std::size_t opener_colon_count(std::string_view trimmed);

// `pos` plus the bytes of spaces and tabs that follow it.
std::size_t directive_name_start(std::string_view line, std::size_t pos);

// A trimmed line of two or more colons and nothing else; returns the colon count or 0.
std::size_t closer_length(std::string_view trimmed);

// A trimmed line that opens or closes a code fence (three backticks or "~~~").
bool is_fence(std::string_view trimmed);

// A line as the readers of directive lines need it: trimmed when it may be a directive or a fence
// (its first non-blank character is ':', '`', '~' or not ASCII), empty when blank, and otherwise
// only its first character, which is neither. Cheaper than trimming every line of a text.
std::string_view directive_trim(std::string_view line);

} // namespace vorn_parse
