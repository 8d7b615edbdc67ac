/*
 * Walks the bracketed part of an opener line once, reading a key, then an optional "=" and a
 * quoted or bare value, and records where each value lies. For [a=1 b="x y"] the spans are 3 to 4
 * and 8 to 11.
 */
#include "vorn-parse/src/lint/AttrSpans.h"

namespace vorn_parse::lint {
namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace

std::vector<AttrSpan> opener_attr_spans(std::string_view line)
{
    std::vector<AttrSpan> spans;
    const std::size_t open = line.find('[');
    // Taking the last "]" keeps one inside a value from ending the list.
    const std::size_t close = line.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return spans;
    const std::size_t end = close;
    std::size_t i = open + 1;
    while (i < end) {
        while (i < end && is_space(line[i])) ++i;
        if (i >= end) break;
        const std::size_t key_start = i;
        while (i < end && !is_space(line[i]) && line[i] != '=') ++i;
        const std::string_view key = line.substr(key_start, i - key_start);
        if (i >= end || line[i] != '=') continue; // a flag
        ++i;
        if (i < end && line[i] == '"') {
            const std::size_t value_start = ++i;
            while (i < end && !(line[i] == '"' && line[i - 1] != '\\')) ++i;
            // A quote after a backslash does not close the value; an unclosed value runs up to the
            // "]".
            spans.push_back(AttrSpan{std::string(key), value_start, i});
            if (i < end) ++i;
        } else {
            const std::size_t value_start = i;
            while (i < end && !is_space(line[i])) ++i;
            spans.push_back(AttrSpan{std::string(key), value_start, i});
        }
    }
    return spans;
}

} // namespace vorn_parse::lint
