/*
 * Cuts, joins and classifies UTF-8 text for the block grammars. White space is found by decoding
 * whole characters from the front, and case mapping goes through ICU. The functions share no
 * state; those returning string views point into the caller's text, which must outlive them.
 */
#include "vorn-parse/src/blocks/BodyText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks::body_text {

// n separators give n + 1 pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty
// piece. `sep` must not be empty, since `pos` would then never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (true) {
        std::size_t at = text.find(sep, pos);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(pos));
            return out;
        }
        out.push_back(text.substr(pos, at - pos));
        pos = at + sep.size();
    }
}

std::vector<std::string> split_trimmed(std::string_view text, std::string_view sep) {
    std::vector<std::string> out;
    for (std::string_view piece : split(text, sep)) out.emplace_back(vorn_parse::text::trim(piece));
    return out;
}

std::vector<std::string_view> split_white(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0, start = std::string_view::npos;
    while (pos < text.size()) {
        auto ch = vorn_parse::text::decode_at(text, pos);
        if (vorn_parse::text::is_white_space(ch.code)) {
            if (start != std::string_view::npos) out.push_back(text.substr(start, pos - start));
            // Clearing the start keeps a run of white space from producing empty pieces.
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = pos;
        }
        pos += ch.length;
    }
    if (start != std::string_view::npos) out.push_back(text.substr(start));
    return out;
}

// Scans forward and lets each match overwrite the one before, so "a b c" gives (3, 1). The length
// lets a caller step over a white-space character of several bytes.
std::pair<std::size_t, std::size_t> last_white(std::string_view text) {
    std::pair<std::size_t, std::size_t> found{std::string_view::npos, 0};
    for (std::size_t pos = 0; pos < text.size();) {
        auto ch = vorn_parse::text::decode_at(text, pos);
        if (vorn_parse::text::is_white_space(ch.code)) found = {pos, ch.length};
        pos += ch.length;
    }
    return found;
}

bool contains_white(std::string_view text) { return last_white(text).first != std::string_view::npos; }

std::string join(const std::vector<std::string_view>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// The root locale keeps the result independent of the machine's language settings: "I" becomes "i"
// even under a Turkish locale.
std::string to_lower_full(std::string_view s) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string to_upper_full(std::string_view s) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

bool is_alphanumeric(char32_t c) {
    return vorn_parse::text::is_alphabetic(c) || vorn_parse::text::is_numeric(c);
}

// The empty text is ruled out first, so there is always a byte to decode.
bool is_single_char(std::string_view s) {
    return !s.empty() && vorn_parse::text::decode_at(s, 0).length == s.size();
}

// For "## Title" the space is at 2 and the text starts at 3. Without a space, npos + 1 wraps to 0
// and the whole text is trimmed.
std::string_view heading_text(std::string_view t) { return vorn_parse::text::trim(t.substr(t.find(' ') + 1)); }

}  // namespace vorn_parse::blocks::body_text
