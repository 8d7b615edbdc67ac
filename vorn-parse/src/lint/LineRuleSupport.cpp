/*
 * Turns scanned lines into byte positions and text edits that line rules can use. opener_line
 * measures the name and attribute text inside the trimmed line, while the edit helpers build spans
 * from absolute source offsets, so a trimmed position has to pass through OpenerLine::at before it
 * reaches replace.
 */
#include "vorn-parse/src/lint/LineRuleSupport.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::lint {

std::optional<OpenerLine> opener_line(const ScanLine& line)
{
    if (line.literal) return std::nullopt;
    auto directive = opening_directive(line.trimmed);
    if (!directive) return std::nullopt;
    OpenerLine out;
    out.line = &line;
    out.lw = line.raw.size() - text::trim_start(line.raw).size();
    out.name_pos = directive_name_start(line.trimmed, directive->colons);
    out.name_end = out.name_pos + directive->name.size();
    out.attrs_end = out.name_end + directive->attrs_text.size();
    // Moved last, because the positions above still read its name and attrs_text.
    out.directive = std::move(*directive);
    return out;
}

Span line_span(const ScanLine& line)
{
    return Span{line.index + 1, line.index + 1, line.offset, line.offset + line.raw.size()};
}

TextEdit delete_line(const ScanLine& line, std::string_view source)
{
    // The newline goes with the line; a last line without one ends the span at the end of the
    // source.
    const std::size_t end = line.offset + line.raw.size();
    return TextEdit{Span{line.index + 1, line.index + 1, line.offset, end < source.size() ? end + 1 : end}, ""};
}

TextEdit replace(const ScanLine& line, std::size_t start, std::size_t end, std::string text)
{
    return TextEdit{Span{line.index + 1, line.index + 1, start, end}, std::move(text)};
}

std::optional<std::size_t> bracket_group_end(std::string_view text, std::size_t open, char open_char, char close_char)
{
    std::size_t depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == open_char) {
            ++depth;
        } else if (c == close_char && depth > 0) {
            // For `[a[b]]` opened at 0 the depth runs 1, 2, 1, 0 and the result is 5.
            if (--depth == 0) return i;
        }
    }
    return std::nullopt;
}

} // namespace vorn_parse::lint
