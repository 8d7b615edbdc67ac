/*
 * Cuts short item lines into parts: a pair around a dash, text without its bold marks, or the
 * value of a `key=` inside free text. The functions are independent and return copies, so results
 * outlive the input line. A missing separator or key gives an empty optional, while unbold hands
 * back the trimmed text.
 */
#include "vorn-parse/src/blocks/TextSplitters.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {

std::optional<std::pair<std::string, std::string>> split_dash(std::string_view text)
{
    constexpr std::string_view separators[] = {" \u2014 ", " \u2013 ", " - "};
    std::size_t best = std::string_view::npos;
    std::size_t best_len = 0;
    for (auto sep : separators) {
        const std::size_t at = text.find(sep);
        // The earliest separator wins, whatever its kind: "Ship - now — later" gives "Ship" and
        // "now — later". A separator that is not found yields npos, which is below no position.
        if (at < best) {
            best = at;
            best_len = sep.size();
        }
    }
    if (best == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(text::trim(text.substr(0, best))), std::string(text::trim(text.substr(best + best_len))));
}

std::string unbold(std::string_view raw)
{
    const std::string_view t = text::trim(raw);
    // Four characters are the least that hold two separate marks; without the limit "***" would
    // match with overlapping marks and the length below would wrap around.
    if (t.size() >= 4 && ((t.starts_with("**") && t.ends_with("**")) || (t.starts_with("__") && t.ends_with("__"))))
        return std::string(text::trim(t.substr(2, t.size() - 4)));
    return std::string(t);
}

std::optional<std::string> extract_quoted_attr(std::string_view text, std::string_view key)
{
    std::string needle(key);
    needle.push_back('=');
    const std::size_t at = text.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(at + needle.size());
    if (rest.starts_with("\"")) {
        const std::size_t close = rest.find('"', 1);
        // A quote that is not closed counts as no value. An unquoted value may be empty, so "key="
        // at the end of the text gives an empty string instead.
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(rest.substr(1, close - 1));
    }
    std::size_t end = 0;
    while (end < rest.size()) {
        const auto c = text::decode_at(rest, end);
        if (text::is_white_space(c.code)) break;
        end += c.length;
    }
    return std::string(rest.substr(0, end));
}

} // namespace vorn_parse::blocks
