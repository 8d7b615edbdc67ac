#pragma once
// The Unicode rules the markup relies on: UTF-8 stepping, White_Space trimming, the letter and
// number classes of names and keys, and ASCII-only lower-casing of vocabulary words.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vorn_parse::text {

struct DecodedChar {
    char32_t code = 0;
    std::size_t length = 1; // bytes taken; an invalid byte counts as one U+FFFD
};

// The character starting at byte `pos` (pos < text.size()).
DecodedChar decode_at(std::string_view text, std::size_t pos);
// The character ending just before byte `end` (end > 0).
DecodedChar decode_before(std::string_view text, std::size_t end);

void append_utf8(std::string& out, char32_t code);
// Replaces every ill-formed UTF-8 sequence by U+FFFD so that every later cut can fall on a
// character boundary; well-formed text comes back unchanged.
std::string make_valid_utf8(std::string_view bytes);
// The source as the parser reads it: every CR LF pair turned into one LF and every ill-formed
// UTF-8 sequence into U+FFFD, in one pass straight into the result.
std::string normalise_source(std::string_view bytes);
bool is_char_boundary(std::string_view text, std::size_t pos);

bool is_white_space(char32_t c);   // Unicode White_Space
bool is_alphabetic(char32_t c);    // Unicode Alphabetic
bool is_numeric(char32_t c);       // general categories Nd, Nl, No
bool is_control(char32_t c);       // general category Cc

std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
bool is_blank(std::string_view s); // empty after trimming
// Bytes of Unicode white space at the start of `s`.
inline std::size_t leading_white_space(std::string_view s) { return s.size() - trim_start(s).size(); }
// Whether `word` is exactly one of `words`.
inline bool one_of(std::string_view word, std::initializer_list<std::string_view> words)
{
    for (std::string_view w : words)
        if (w == word) return true;
    return false;
}

// Without any double quotes at either end.
inline std::string_view strip_quotes(std::string_view s)
{
    while (!s.empty() && s.front() == '"') s.remove_prefix(1);
    while (!s.empty() && s.back() == '"') s.remove_suffix(1);
    return s;
}

// Only A–Z become small letters; every other character stays.
std::string ascii_lower(std::string_view s);

// Full Unicode case mapping, locale-independent ("ß" upper-cases to "SS").
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);

// Number of characters (not bytes).
std::size_t char_count(std::string_view s);

} // namespace vorn_parse::text
